// SPDX-License-Identifier: GPL-3.0-or-later
// A file dropped from a file manager is chosen as a click in the lists would
// choose it; a dropped directory is opened; a drop never converts, never moves
// the focus, and never lets the file manager move (delete) its file.
#include "controls/path_text.h"
#include "support/form1_fixture.h"

#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <fstream>

namespace {
// A file URL for the bytes of a path, percent-encoded as a file manager sends it.
QUrl FileUrl(const std::string& pathBytes) {
    const QByteArray bytes(pathBytes.data(), static_cast<qsizetype>(pathBytes.size()));
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + bytes.toPercentEncoding("/"));
}
} // namespace

// Drag events are sent straight to the widgets, so no real drag or file manager takes part. Each
// test and data row gets its own window and tree from init.
class TestForm1Drop : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void droppedFileIsChosenAsByClick_data();
    void droppedFileIsChosenAsByClick();
    void unlistedFileIsStillChosen_data();
    void unlistedFileIsStillChosen();
    void droppedDirectoryIsOpened();
    void firstOfSeveralCounts();
    void nameThatIsNotUtf8KeepsItsBytes();
    void dropNeitherConvertsNorMovesFocus();
    void onlyCopyOrLinkIsAccepted_data();
    void onlyCopyOrLinkIsAccepted();
    void whatIsNoLocalFileIsRefused();
    void vanishedFileIsReported();

private:
    // Drags `urls` onto `target` and drops them; returns the drop's action, or
    // Qt::IgnoreAction when the window refused the drag.
    Qt::DropAction Drop(QWidget* target, const QList<QUrl>& urls,
                        Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction);
    QWidget* Target(const QString& name) const;
    // DirPrefix holds bytes, not a QString, so expectations about it are built from the encoded
    // root.
    std::string RootBytes() const { return EncodeName(f_->tree->Root()); }

    std::unique_ptr<Form1Fixture> f_;
    // Counts the calls of the directory list's OnChange since init finished; 0 means that no
    // directory was opened, 1 that it was opened just once.
    int changes_ = 0;
};

void TestForm1Drop::init() {
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->tree->IsValid());
    f_->tree->MakeDirectory(QStringLiteral("books/inner"));
    f_->tree->MakeFile(QStringLiteral("books/alpha.txt"), SampleText());
    f_->tree->MakeFile(QStringLiteral("books/beta.txt"), SampleText());
    f_->tree->MakeFile(QStringLiteral("books/notes.md"), SampleText());
    // A hidden file and one with another extension are made on purpose: the file list shows
    // neither, which unlistedFileIsStillChosen relies on.
    f_->tree->MakeFile(QStringLiteral("books/.hidden.txt"), SampleText());
    f_->tree->MakeFile(QStringLiteral("top.txt"), SampleText());
    QVERIFY(f_->Start());
    // The counter is reset and the handler replaced only after Start, so opening the first
    // directory is not counted.
    changes_ = 0;
    TForm1* form = f_->form;
    // The wrapper stands in for the form's own handler and must therefore call
    // DirectoryListBox1Change itself; otherwise the file list would not follow the directory list.
    // It captures bare pointers, which is sound because cleanup destroys the form before the test
    // object goes.
    form->DirectoryListBox1->OnChange = [this, form] {
        ++changes_;
        form->DirectoryListBox1Change();
    };
}

void TestForm1Drop::cleanup() {
    f_.reset();
}

// A list is a scroll area, so its drag events arrive at the viewport and not at the list widget. A
// name not matched above falls through to the form's surface, which is how the "form" row works.
QWidget* TestForm1Drop::Target(const QString& name) const {
    TForm1* form = f_->form;
    if (name == QStringLiteral("input field")) {
        return form->Edit1;
    }
    if (name == QStringLiteral("file list")) {
        return form->FileListBox1->viewport();
    }
    if (name == QStringLiteral("button")) {
        return form->Button1;
    }
    return form->Canvas();
}

// Plays a whole drag: enter, move, drop. sendEvent returns only after the event has been handled,
// so the mime data can live on the stack. If the enter event is refused, no further event is sent,
// just as a real drag would not drop there.
Qt::DropAction TestForm1Drop::Drop(QWidget* target, const QList<QUrl>& urls,
                                   Qt::DropActions offered) {
    QMimeData data;
    data.setUrls(urls);
    // File managers offer the path as text too, which an edit would take.
    data.setText(urls.isEmpty() ? QString() : urls.first().toString());
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) {
        return Qt::IgnoreAction;
    }
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // An accepted drop reports the action the window chose, which is what a file manager goes by
    // when it decides whether to delete its source.
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

void TestForm1Drop::droppedFileIsChosenAsByClick_data() {
    QTest::addColumn<QString>("target");
    // The same expectations hold for all four targets, so where in the window the file lands makes
    // no difference.
    for (const char* target : {"input field", "file list", "button", "form"}) {
        QTest::newRow(target) << QString::fromLatin1(target);
    }
}

void TestForm1Drop::droppedFileIsChosenAsByClick() {
    QFETCH(QString, target);
    TForm1* form = f_->form;
    const QString books = f_->tree->Path(QStringLiteral("books"));
    const Qt::DropAction action =
        Drop(Target(target), {FileUrl(EncodeName(books + QStringLiteral("/beta.txt")))});
    QCOMPARE(action, Qt::CopyAction);
    // The directory list opened it as a double-click would, OnChange included.
    QCOMPARE(changes_, 1);
    QCOMPARE(form->DirectoryListBox1->Directory(), books);
    QCOMPARE(form->FileListBox1->Directory(), books);
    // The file list selected it, and FileListBox1Click ran.
    QCOMPARE(form->FileListBox1->SelectedName(), QStringLiteral("beta.txt"));
    QCOMPARE(form->Edit1->Text(), QStringLiteral("beta.txt"));
    // The edit shows just the name; the directory is kept apart in DirPrefix, with its closing
    // slash, so that joining the two gives the full path.
    QCOMPARE(form->DirPrefix, EncodeName(books) + "/");
    QCOMPARE(form->Edit2->Text(), QString());
    QCOMPARE(QApplication::focusWidget(), form->Edit1);
}

void TestForm1Drop::unlistedFileIsStillChosen_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("another extension") << QStringLiteral("notes.md");
    QTest::newRow("a hidden name") << QStringLiteral(".hidden.txt");
}

void TestForm1Drop::unlistedFileIsStillChosen() {
    QFETCH(QString, name);
    TForm1* form = f_->form;
    const QString books = f_->tree->Path(QStringLiteral("books"));
    QCOMPARE(Drop(form->Canvas(), {FileUrl(EncodeName(books + QLatin1Char('/') + name))}),
             Qt::CopyAction);
    QCOMPARE(form->FileListBox1->Directory(), books);
    // -1 means no entry is selected: the list moved to the directory but has no row for this name,
    // so the choice rests on Edit1 and DirPrefix alone.
    QCOMPARE(form->FileListBox1->ItemIndex(), -1);
    QCOMPARE(form->Edit1->Text(), name);
    QCOMPARE(form->DirPrefix, EncodeName(books) + "/");
    // And it converts like any chosen file.
    f_->Click(form->Button1);
    // The output field was never entered, so the result goes to 1.txt beside the input. The mode
    // is RemoveEmptyLines because the first radio button is on at start.
    QCOMPARE(f_->Read(QStringLiteral("books/1.txt")),
             f_->Converted(QStringLiteral("books/") + name, ConversionMode::RemoveEmptyLines));
    QVERIFY(f_->application->boxes.empty());
}

void TestForm1Drop::droppedDirectoryIsOpened() {
    TForm1* form = f_->form;
    // A file is chosen beforehand so that the test can tell "stays chosen" from "nothing was
    // chosen".
    QVERIFY(f_->ClickFile(QStringLiteral("top.txt")));
    const QString inner = f_->tree->Path(QStringLiteral("books/inner"));
    // The URL ends in a slash, as one for a directory may; the lists must still report the path
    // without it.
    QCOMPARE(Drop(form->FileListBox1->viewport(), {FileUrl(EncodeName(inner) + "/")}),
             Qt::CopyAction);
    QCOMPARE(changes_, 1);
    QCOMPARE(form->DirectoryListBox1->Directory(), inner);
    QCOMPARE(form->FileListBox1->Directory(), inner);
    // As after a double-click: the chosen file stays chosen.
    QCOMPARE(form->Edit1->Text(), QStringLiteral("top.txt"));
    QCOMPARE(form->DirPrefix, RootBytes() + "/");
}

// The dropped order decides, not the alphabet: alpha.txt sorts before beta.txt but comes second in
// the drop. The third file lies in another directory, so taking the last one would show as well.
void TestForm1Drop::firstOfSeveralCounts() {
    const std::string books = EncodeName(f_->tree->Path(QStringLiteral("books")));
    QCOMPARE(Drop(f_->form->Canvas(), {FileUrl(books + "/beta.txt"), FileUrl(books + "/alpha.txt"),
                                       FileUrl(RootBytes() + "/top.txt")}),
             Qt::CopyAction);
    QCOMPARE(f_->form->Edit1->Text(), QStringLiteral("beta.txt"));
    QCOMPARE(f_->form->FileListBox1->SelectedName(), QStringLiteral("beta.txt"));
}

void TestForm1Drop::nameThatIsNotUtf8KeepsItsBytes() {
    TForm1* form = f_->form;
    // "café.txt" in Latin-1: the byte E9 alone is no UTF-8.
    const std::string name = "caf\xE9.txt";
    // The path is put together from bytes and opened through a standard stream, so the name
    // reaches the disk exactly as written and no text conversion can alter it.
    const std::string path = RootBytes() + "/" + name;
    {
        // The inner block closes the stream, so the whole content is on disk before the drop and
        // the conversion read it.
        std::ofstream file(path, std::ios::binary);
        file << "one\r\n\r\ntwo";
    }
    QCOMPARE(Drop(form->Edit1, {FileUrl(path)}), Qt::CopyAction);
    // The text in the edit is turned back into bytes before the comparison: what counts is that
    // the round trip restores E9, not how the name looks.
    QCOMPARE(EncodeName(form->Edit1->Text()), name);
    QCOMPARE(form->DirPrefix, RootBytes() + "/");
    // The conversion reads that very file and writes beside it.
    f_->Click(form->Edit2);
    f_->Click(form->Button1);
    QVERIFY(f_->application->boxes.empty());
    // Clicking the output field proposed "_" plus the input name, so the result lies in the same
    // directory with the odd byte kept.
    std::ifstream output(RootBytes() + "/_" + name, std::ios::binary);
    QVERIFY(output.good());
    const std::string written((std::istreambuf_iterator<char>(output)), {});
    // The empty line between "one" and "two" is gone, and the converted "two" starts with two
    // spaces.
    QCOMPARE(written, std::string("one\r\n  two"));
}

void TestForm1Drop::dropNeitherConvertsNorMovesFocus() {
    TForm1* form = f_->form;
    // The focus is first moved away from where it stands at start, so that a drop which put it
    // back on the input field would be noticed.
    f_->Click(form->Edit2);
    QCOMPARE(QApplication::focusWidget(), form->Edit2);
    form->Edit2->SetText(QStringLiteral("typed.txt"));
    const QString books = f_->tree->Path(QStringLiteral("books"));
    // The button is the hardest target for this rule, since a click on it starts a conversion.
    QCOMPARE(Drop(form->Button1, {FileUrl(EncodeName(books + QStringLiteral("/alpha.txt")))}),
             Qt::CopyAction);
    QCOMPARE(QApplication::focusWidget(), form->Edit2);
    QCOMPARE(form->Edit2->Text(), QStringLiteral("typed.txt"));
    QCOMPARE(form->Edit1->Text(), QStringLiteral("alpha.txt"));
    // Both possible outputs are looked for: typed.txt if the field's text had been used, 1.txt if
    // the default had been.
    QVERIFY(!f_->Exists(QStringLiteral("books/typed.txt")));
    QVERIFY(!f_->Exists(QStringLiteral("books/1.txt")));
    QCOMPARE(form->ProgressBar1->Position(), 0);
}

void TestForm1Drop::onlyCopyOrLinkIsAccepted_data() {
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("taken");
    QTest::newRow("copy or move: copy")
        << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::CopyAction);
    QTest::newRow("link or move: link")
        << int(Qt::LinkAction | Qt::MoveAction) << int(Qt::LinkAction);
    QTest::newRow("move only: refused") << int(Qt::MoveAction) << int(Qt::IgnoreAction);
}

void TestForm1Drop::onlyCopyOrLinkIsAccepted() {
    QFETCH(int, offered);
    QFETCH(int, taken);
    const QString beta = f_->tree->Path(QStringLiteral("books/beta.txt"));
    const Qt::DropAction action =
        Drop(f_->form->Canvas(), {FileUrl(EncodeName(beta))}, Qt::DropActions(offered));
    QCOMPARE(int(action), taken);
    // A refused drag must leave the input field as it was at start, that is empty; an accepted one
    // shows the file's name.
    QCOMPARE(f_->form->Edit1->Text(),
             taken == int(Qt::IgnoreAction) ? QString() : QStringLiteral("beta.txt"));
    // Checked on disk after every row, including those where a move was offered.
    QVERIFY(QFile::exists(beta));
}

void TestForm1Drop::whatIsNoLocalFileIsRefused() {
    QCOMPARE(Drop(f_->form->Canvas(), {QUrl(QStringLiteral("https://example.org/a.txt"))}),
             Qt::IgnoreAction);
    // A drag without any URL takes the same way out as one with a remote URL. Both are refused at
    // the enter event, so the form is still untouched for the checks below.
    QCOMPARE(Drop(f_->form->Canvas(), {}), Qt::IgnoreAction);
    QCOMPARE(f_->form->Edit1->Text(), QString());
    QCOMPARE(changes_, 0);
}

void TestForm1Drop::vanishedFileIsReported() {
    TForm1* form = f_->form;
    // The drop itself is accepted even though the file does not exist; the failure is told by the
    // box afterwards, and no part of the earlier choice changes.
    QCOMPARE(Drop(form->Canvas(), {FileUrl(RootBytes() + "/gone.txt")}), Qt::CopyAction);
    QCOMPARE(f_->BoxTexts(), QStringList{QStringLiteral("File not found.")});
    QCOMPARE(form->Edit1->Text(), QString());
    QCOMPARE(form->DirPrefix, std::string());
    QCOMPARE(changes_, 0);
}

QTEST_MAIN(TestForm1Drop)
#include "form1_drop_test.moc"
