// SPDX-License-Identifier: GPL-3.0-or-later
// The directory list: its entries, opening one, and what does not open one.
#include "controls/path_text.h"
#include "support/legacy_names.h"
#include "support/recording_application.h"
#include "support/sample_form.h"
#include "support/temporary_tree.h"

#include <QTest>
#include <filesystem>

// Drives a real directory list with mouse and keys over a temporary tree on disk, then compares
// its entries, its reports and the process's current directory. Before a test, init() builds the
// tree, the recording application and a shown form, whose OnChange handler counts changes and
// notes both directories at that moment. Tests look up a row by the path behind it and send mouse
// events to the list's viewport. Those that need further directories add them first and then make
// a second form, because the list does not follow the disk by itself. Message boxes are collected
// in the recording application, where tests count them.
class TestDirectoryListBox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsRootAncestorsAndSortedSubdirectories();
    void opensEntry_data();
    void opensEntry();
    void clickAndArrowOnlyMoveHighlight();
    void openingCurrentDirectoryDoesNothing();
    void openingVanishedDirectoryFailsAndChangesNothing();
    void listsEveryNameButOnlyDirectories();
    void opensLegacyNamedDirectory_data();
    void opensLegacyNamedDirectory();
    void startsInLegacyNamedDirectory();

private:
    // Makes "mixed": directories of legacy names, a link to a directory, and
    // links to what is no directory; then opens it.
    void OpenMixedDirectory();
    // A new form, which reads the current directory afresh.
    void MakeForm();
    // Gives -1 for a path that is not listed. Opening a directory refills the list, so a row found
    // before that must be looked up again.
    int RowOf(const QString& path) const { return static_cast<int>(Paths().indexOf(path)); }
    QStringList Paths() const;
    QPoint CenterOf(int row) const;

    std::unique_ptr<TemporaryTree> tree_;
    std::unique_ptr<RecordingApplication> application_;
    std::unique_ptr<SampleForm> form_;
    // Counts OnChange calls since the latest MakeForm().
    int changes_ = 0;
    // The list's own directory as OnChange saw it; the next field holds the process's current
    // directory at the same moment.
    QString directoryAtChange_;
    QString currentAtChange_;
};

void TestDirectoryListBox::init() {
    tree_ = std::make_unique<TemporaryTree>();
    QVERIFY(tree_->IsValid());
    // The mixed case tells a sort without regard to case from byte order, which would put "Beta2"
    // before "beta". The hidden directory and the plain file made below must not be listed.
    for (const char* name : {"beta", "Alpha", "gamma", ".hidden", "Beta2"}) {
        tree_->MakeDirectory(QString::fromLatin1(name));
    }
    // Stays out of the list until "beta" is opened, and is then its last entry.
    tree_->MakeDirectory(QStringLiteral("beta/inner"));
    tree_->MakeFile(QStringLiteral("a-file.txt"));
    application_ = std::make_unique<RecordingApplication>();
    // Comes last because the form reads the current directory when it is made, and the tests
    // expect that to be the finished tree's root.
    MakeForm();
}

void TestDirectoryListBox::MakeForm() {
    // Destroys the old form before the new one is built; with the assignment alone, both would
    // exist for a while.
    form_.reset();
    form_ = std::make_unique<SampleForm>();
    changes_ = 0;
    // Set once the form exists, so the count starts from the filled list and leaves out its first
    // reading.
    form_->directories->OnChange = [this] {
        ++changes_;
        // Both are read inside the call, so a handler that fired before the list or the process
        // had moved would show up in the tests.
        directoryAtChange_ = form_->directories->Directory();
        currentAtChange_ = CurrentDirectory();
    };
    QVERIFY(form_->ShowActive());
}

// Takes things down in the reverse order of init(): the form goes while the application that
// records its boxes and the directories it shows still exist.
void TestDirectoryListBox::cleanup() {
    form_.reset();
    application_.reset();
    tree_.reset();
}

// Collects the paths behind the entries, not their text, in which undecodable bytes are lost to
// marks. It asks the widget and not the disk, so a removed directory remains until the list is
// read again.
QStringList TestDirectoryListBox::Paths() const {
    QStringList paths;
    for (int row = 0; row < form_->directories->count(); ++row) {
        paths << form_->directories->EntryPath(row);
    }
    return paths;
}

QPoint TestDirectoryListBox::CenterOf(int row) const {
    auto* list = form_->directories;
    // A row scrolled out of sight has its rectangle outside the viewport, where a click would miss
    // it; hence scrolling before measuring.
    list->scrollToItem(list->item(row));
    return list->visualItemRect(list->item(row)).center();
}

void TestDirectoryListBox::listsRootAncestorsAndSortedSubdirectories() {
    const QString root = tree_->Root();
    QCOMPARE(form_->directories->Directory(), root);
    QStringList expected{QStringLiteral("/")};
    QString path;
    // For a root of "/tmp/x" this adds "/tmp" and "/tmp/x" after "/". Without SkipEmptyParts the
    // empty piece before the first slash would add a second "/".
    for (const QString& part : root.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        expected << path;
    }
    for (const char* name : {"Alpha", "beta", "Beta2", "gamma"}) {
        expected << tree_->Path(QString::fromLatin1(name));
    }
    QCOMPARE(Paths(), expected);
}

void TestDirectoryListBox::opensEntry_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("double-click") << false;
    QTest::newRow("Enter") << true;
}

void TestDirectoryListBox::opensEntry() {
    QFETCH(bool, byEnter);
    auto* list = form_->directories;
    const int row = static_cast<int>(Paths().indexOf(tree_->Path(QStringLiteral("beta"))));
    // Rules out both -1, not found, and 0, which is the entry "/".
    QVERIFY(row > 0);
    if (byEnter) {
        // PressKey names no widget, so the list needs the focus first. Moving the highlight here
        // must not count as a change: one is expected in all.
        list->setFocus();
        list->setCurrentRow(row);
        PressKey(Qt::Key_Return);
    } else {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, CenterOf(row));
    }
    const QString beta = tree_->Path(QStringLiteral("beta"));
    QCOMPARE(changes_, 1);
    QCOMPARE(directoryAtChange_, beta);
    QCOMPARE(currentAtChange_, beta);
    QCOMPARE(Paths().last(), tree_->Path(QStringLiteral("beta/inner")));
    // The opened directory stands right before its subdirectories, as the last of the ancestors.
    QCOMPARE(Paths().at(Paths().size() - 2), beta);

    // Up again, to the parent among the ancestors.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       CenterOf(static_cast<int>(Paths().indexOf(tree_->Root()))));
    QCOMPARE(changes_, 2);
    QCOMPARE(CurrentDirectory(), tree_->Root());
    QVERIFY(application_->boxes.empty());
}

void TestDirectoryListBox::clickAndArrowOnlyMoveHighlight() {
    auto* list = form_->directories;
    const int row = static_cast<int>(Paths().indexOf(tree_->Path(QStringLiteral("gamma"))));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CenterOf(row));
    QCOMPARE(list->currentRow(), row);
    // "gamma" is the last row, so Up leads to "Beta2".
    PressKey(Qt::Key_Up);
    QCOMPARE(list->currentRow(), row - 1);
    QCOMPARE(changes_, 0);
    QCOMPARE(list->Directory(), tree_->Root());
    QCOMPARE(CurrentDirectory(), tree_->Root());
}

void TestDirectoryListBox::openingCurrentDirectoryDoesNothing() {
    auto* list = form_->directories;
    const QStringList before = Paths();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       CenterOf(static_cast<int>(before.indexOf(tree_->Root()))));
    QCOMPARE(changes_, 0);
    QCOMPARE(Paths(), before);
}

void TestDirectoryListBox::openingVanishedDirectoryFailsAndChangesNothing() {
    auto* list = form_->directories;
    const int row = static_cast<int>(Paths().indexOf(tree_->Path(QStringLiteral("gamma"))));
    // Removed behind the list's back: the row found above stays valid because the entry is still
    // shown.
    QVERIFY(QDir(tree_->Path(QStringLiteral("gamma"))).removeRecursively());
    // Taken after the removal and still holding "gamma", so the last comparison proves that a
    // failed opening does not reread the list.
    const QStringList before = Paths();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, CenterOf(row));
    // A failed comparison leaves the test, so the box is looked at only if there is one.
    QCOMPARE(application_->boxes.size(), std::size_t{1});
    QCOMPARE(application_->boxes[0].text, QStringLiteral("File not found."));
    QCOMPARE(changes_, 0);
    QCOMPARE(list->Directory(), tree_->Root());
    QCOMPARE(CurrentDirectory(), tree_->Root());
    QCOMPARE(Paths(), before);
}

void TestDirectoryListBox::OpenMixedDirectory() {
    QVERIFY(tree_->MakeDirectoryBytes("mixed"));
    for (const std::string& name : {kCp1251Directory, kLatin1Directory, std::string("plain")}) {
        QVERIFY(tree_->MakeDirectoryBytes("mixed/" + name));
    }
    QVERIFY(tree_->MakeFileBytes("mixed/file.txt"));
    QVERIFY(tree_->MakeFifo("mixed/pipe"));
    QVERIFY(tree_->MakeSocket("mixed/socket"));
    // The first argument is the target, read from the link's own directory: "plain" means
    // "mixed/plain". Of the links here, this one alone leads to a directory.
    QVERIFY(tree_->MakeLink("plain", "mixed/link to plain"));
    QVERIFY(tree_->MakeLink("/dev/null", "mixed/null.txt"));
    QVERIFY(tree_->MakeLink("/dev/zero", "mixed/zero.txt"));
    QVERIFY(tree_->MakeLink("pipe", "mixed/fifo.txt"));
    QVERIFY(tree_->MakeLink("socket", "mixed/socket.txt"));
    QVERIFY(tree_->MakeLink("file.txt", "mixed/file link.txt"));
    QVERIFY(tree_->MakeLink("nowhere", "mixed/dangling"));
    // The first form was filled before "mixed" existed. The new one also sets the count back to 0,
    // so opening "mixed" below is change 1 for the callers.
    MakeForm();
    QTest::mouseDClick(form_->directories->viewport(), Qt::LeftButton, {},
                       CenterOf(RowOf(tree_->Path(QStringLiteral("mixed")))));
    QCOMPARE(form_->directories->Directory(), tree_->Path(QStringLiteral("mixed")));
}

void TestDirectoryListBox::listsEveryNameButOnlyDirectories() {
    OpenMixedDirectory();
    const QString mixed = tree_->Path(QStringLiteral("mixed"));
    const QStringList paths = Paths();
    // What follows the opened directory's own entry is its subdirectories.
    const QStringList subdirectories = paths.mid(paths.indexOf(mixed) + 1);
    QByteArrayList names;
    for (const QString& path : subdirectories) {
        // Cuts off the directory and its slash, then turns the name back into bytes, so the
        // comparison is made on what the disk holds.
        names << QByteArray::fromStdString(EncodeName(path.mid(mixed.size() + 1)));
    }
    QCOMPARE(names, (QByteArrayList{QByteArray::fromStdString(kLatin1Directory), "link to plain",
                                    "plain", QByteArray::fromStdString(kCp1251Directory)}));
    // Each undecodable byte shows as one visible mark.
    const QListWidgetItem* legacy = form_->directories->item(static_cast<int>(paths.size()) - 1);
    // The CP1251 name sorts last and has five bytes, none decodable, hence five marks.
    QCOMPARE(legacy->text().trimmed(), QString(5, QChar::ReplacementCharacter));
}

void TestDirectoryListBox::opensLegacyNamedDirectory_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("CP1251") << QByteArray::fromStdString(kCp1251Directory);
    QTest::newRow("Latin-1") << QByteArray::fromStdString(kLatin1Directory);
}

void TestDirectoryListBox::opensLegacyNamedDirectory() {
    QFETCH(QByteArray, name);
    OpenMixedDirectory();
    const std::string bytes = "mixed/" + name.toStdString();
    // Made before the double-click, since the list reads the subdirectories at the moment of
    // opening.
    QVERIFY(tree_->MakeDirectoryBytes(bytes + "/inner"));
    // Decoding must give the very string that the list holds, or RowOf finds no row.
    const QString path = DecodeName(tree_->PathBytes(bytes));
    QTest::mouseDClick(form_->directories->viewport(), Qt::LeftButton, {}, CenterOf(RowOf(path)));
    QVERIFY(application_->boxes.empty());
    QCOMPARE(changes_, 2); // "mixed", then the legacy-named directory
    QCOMPARE(EncodeName(directoryAtChange_), tree_->PathBytes(bytes));
    // The process's current directory is that very directory, by its bytes.
    QCOMPARE(std::filesystem::current_path().native(), tree_->PathBytes(bytes));
    QCOMPARE(EncodeName(currentAtChange_), tree_->PathBytes(bytes));
    QCOMPARE(EncodeName(Paths().last()), tree_->PathBytes(bytes + "/inner"));
}

void TestDirectoryListBox::startsInLegacyNamedDirectory() {
    QVERIFY(tree_->MakeDirectoryBytes(kCp1251Directory));
    QVERIFY(tree_->MakeDirectoryBytes(kCp1251Directory + "/inner"));
    QVERIFY(tree_->MakeFileBytes(kCp1251File));
    // The current directory has to change before the form is made, as the list takes its start
    // from there.
    std::filesystem::current_path(tree_->PathBytes(kCp1251Directory));
    MakeForm();
    auto* list = form_->directories;
    QCOMPARE(EncodeName(list->Directory()), tree_->PathBytes(kCp1251Directory));
    QCOMPARE(EncodeName(CurrentDirectory()), tree_->PathBytes(kCp1251Directory));
    QCOMPARE(EncodeName(Paths().last()), tree_->PathBytes(kCp1251Directory + "/inner"));
    // Its own entry shows the name, a mark for each byte; the file list reads it too.
    QCOMPARE(list->item(list->count() - 2)->text().trimmed(),
             QString(5, QChar::ReplacementCharacter));
    QCOMPARE(EncodeName(form_->files->Directory()), tree_->PathBytes(kCp1251Directory));
}

// Widgets need a QApplication, which this macro creates before the first test runs.
QTEST_MAIN(TestDirectoryListBox)
#include "directory_list_box_test.moc"
