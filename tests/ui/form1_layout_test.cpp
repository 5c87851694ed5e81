// SPDX-License-Identifier: GPL-3.0-or-later
// The window as laid out: every control's kind, place, size, text, font and
// tab order; the window's caption, place, colour and scrolling; the start state.
#include "controls/path_text.h"
#include "support/recording_application.h"
#include "support/temporary_tree.h"
#include "ui/unit1.h"

#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>

// Checks the freshly created form against fixed tables of geometry, captions and fonts, then its
// behaviour once shown. Each row gets a new temporary tree, application and form from init(), so a
// resize or a focus change in one test cannot reach the next. The tables carry control names,
// which Control() turns into the widgets of the current form. Tests that depend on focus or on
// visible scroll bars show the window and wait for it first; the others read the form without
// showing it.
class TestForm1Layout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsAsLaidOut_data();
    void controlsAsLaidOut();
    void windowAsLaidOut();
    void startState();
    void noTextIsClipped_data();
    void noTextIsClipped();
    void scrollBarsOnlyWhenSmaller();

private:
    // Throws std::out_of_range for a name missing from its map, so a new control needs an entry
    // there as well as a row in the tables.
    QWidget* Control(const QString& name) const;

    // Declared before application_ so that it is also destroyed after it, the order that cleanup()
    // follows.
    std::unique_ptr<TemporaryTree> tree_;
    std::unique_ptr<RecordingApplication> application_;
    // Not deleted by this class. init() sets it again for each row, and it must not be used once
    // cleanup() has released the application.
    TForm1* form_ = nullptr;
};

// The tree is filled before the form is created: startState() expects both lists to stand on the
// tree's root and the file list to hold its one entry, though nothing calls the form to refresh.
void TestForm1Layout::init() {
    tree_ = std::make_unique<TemporaryTree>();
    QVERIFY(tree_->IsValid());
    // The one file that matches "*.txt". startState() counts exactly one entry and
    // windowAsLaidOut() measures entry 0, so adding or removing a text file here changes both.
    tree_->MakeFile(QStringLiteral("sample.txt"));
    tree_->MakeDirectory(QStringLiteral("sub"));
    application_ = std::make_unique<RecordingApplication>();
    form_ = application_->CreateForm<TForm1>();
}

// The application goes first, so that the tree is not taken away while the application and what it
// holds are still there.
void TestForm1Layout::cleanup() {
    application_.reset();
    tree_.reset();
}

// The map is rebuilt on each call because the widgets differ from row to row; a static one would
// keep pointers into the form of the first row.
QWidget* TestForm1Layout::Control(const QString& name) const {
    const std::map<QString, QWidget*> byName = {
        {QStringLiteral("Label1"), form_->Label1},
        {QStringLiteral("Label2"), form_->Label2},
        {QStringLiteral("Edit1"), form_->Edit1},
        {QStringLiteral("Edit2"), form_->Edit2},
        {QStringLiteral("Button1"), form_->Button1},
        {QStringLiteral("DirectoryListBox1"), form_->DirectoryListBox1},
        {QStringLiteral("FileListBox1"), form_->FileListBox1},
        {QStringLiteral("ProgressBar1"), form_->ProgressBar1},
        {QStringLiteral("RadioButton1"), form_->RadioButton1},
        {QStringLiteral("RadioButton2"), form_->RadioButton2},
        {QStringLiteral("RadioButton3"), form_->RadioButton3}};
    return byName.at(name);
}

// The row's name doubles as the control's name. Bounds are x, y, width and height within the
// canvas, and a tabOrder of -1 means that the control is not in TabOrder() at all.
void TestForm1Layout::controlsAsLaidOut_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("tabOrder");
    auto row = [](const char* name, const char* kind, QRect bounds, const QString& text,
                  int fontPixels, bool bold, int tabOrder) {
        QTest::newRow(name) << QString::fromLatin1(kind) << bounds << text << fontPixels << bold
                            << tabOrder;
    };
    // Each label ends where its field begins: 216 + 16 = 232, the top of Edit1, and 256 + 16 =
    // 272, the top of Edit2. A change to one of these heights or tops has to be carried over to
    // its neighbour.
    row("Label1", "TLabel", {8, 216, 167, 16}, QStringLiteral("Имя входящего файла:"), 13, true,
        -1);
    row("Label2", "TLabel", {8, 256, 188, 16}, QStringLiteral("Имя измененного файла:"), 13, true,
        -1);
    row("Edit1", "TEdit", {8, 232, 417, 21}, QString(), 11, false, 0);
    row("Edit2", "TEdit", {8, 272, 417, 21}, QString(), 11, false, 1);
    row("Button1", "TButton", {320, 376, 99, 25}, QStringLiteral("Конвертировать"), 11, false, 2);
    row("DirectoryListBox1", "TDirectoryListBox", {8, 8, 153, 193}, QString(), 11, false, 3);
    // Ends at 168 + 257 = 425, flush with the edits, which end at 8 + 417 = 425.
    row("FileListBox1", "TFileListBox", {168, 8, 257, 193}, QString(), 11, false, 4);
    row("ProgressBar1", "TProgressBar", {8, 384, 265, 16}, QString(), 11, false, 5);
    row("RadioButton1", "TRadioButton", {8, 304, 161, 17}, QStringLiteral("Удаление пустых строк"),
        11, false, 6);
    row("RadioButton2", "TRadioButton", {8, 328, 169, 17},
        QStringLiteral("Удаление форматирования"), 11, false, 7);
    row("RadioButton3", "TRadioButton", {8, 352, 161, 17}, QStringLiteral("Удаление переносов"), 11,
        false, 8);
}

void TestForm1Layout::controlsAsLaidOut() {
    QFETCH(QString, kind);
    QFETCH(QRect, bounds);
    QFETCH(QString, text);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);
    QFETCH(int, tabOrder);
    QWidget* control = Control(QString::fromLatin1(QTest::currentDataTag()));
    // className() gives the name of the nearest class with Q_OBJECT, so a control class without
    // that macro would report its Qt base class here.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QCOMPARE(control->geometry(), bounds);
    // geometry() is relative to the parent, so the bounds above mean the expected place only if
    // the parent is the canvas.
    QCOMPARE(control->parentWidget(), form_->Canvas());
    // Stays empty for the lists and the progress bar, which match none of the casts; their rows
    // expect an empty text, and a null QString compares equal to an empty one.
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        shown = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        shown = button->text();
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        shown = edit->text();
    }
    QCOMPARE(shown, text);
    QCOMPARE(control->font().pixelSize(), fontPixels);
    QCOMPARE(control->font().bold(), bold);
    // QFontInfo reports the font really used, not the one asked for, so a machine that substitutes
    // another family fails here; the pixel bounds and the clipping checks depend on the family's
    // widths.
    QCOMPARE(QFontInfo(control->font()).family(), QStringLiteral("Liberation Sans"));
    const auto& order = form_->TabOrder();
    const auto at = std::find(order.begin(), order.end(), control);
    // The distance from the beginning is the tab position: Button1, third in the list, gives 2. A
    // control that is not found gives -1, as the label rows expect.
    QCOMPARE(at == order.end() ? -1 : static_cast<int>(at - order.begin()), tabOrder);
}

void TestForm1Layout::windowAsLaidOut() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("MORVANEX 1.2"));
    QCOMPARE(form_->pos(), QPoint(167, 163));
    // 440 x 438 outside, less a 4-pixel frame and a 26-pixel caption bar.
    QCOMPARE(form_->size(), QSize(432, 404));
    QCOMPARE(form_->Canvas()->palette().color(QPalette::Window), QColor(166, 202, 240));
    // The palette alone paints nothing on a plain child widget: without this flag the canvas would
    // have the right colour set and not show it.
    QVERIFY(form_->Canvas()->autoFillBackground());
    QCOMPARE(form_->DirectoryListBox1->visualItemRect(form_->DirectoryListBox1->item(0)).height(),
             16);
    QCOMPARE(form_->FileListBox1->visualItemRect(form_->FileListBox1->item(0)).height(), 13);
}

void TestForm1Layout::startState() {
    form_->Show();
    form_->activateWindow();
    // QApplication::focusWidget() stays null until one of the application's windows is active, so
    // the focus cannot be checked before this wait.
    QVERIFY(QTest::qWaitForWindowActive(form_));
    QCOMPARE(QApplication::focusWidget(), form_->Edit1);
    QCOMPARE(form_->Edit1->Text(), QString());
    QCOMPARE(form_->Edit2->Text(), QString());
    QVERIFY(form_->RadioButton1->Checked());
    QVERIFY(!form_->RadioButton2->Checked());
    QVERIFY(!form_->RadioButton3->Checked());
    QCOMPARE(form_->ProgressBar1->Position(), 0);
    QCOMPARE(form_->ProgressBar1->Min(), 0);
    QCOMPARE(form_->ProgressBar1->Max(), 100);
    QCOMPARE(form_->DirPrefix, std::string());
    QCOMPARE(form_->DirectoryListBox1->Directory(), tree_->Root());
    QCOMPARE(form_->FileListBox1->Directory(), tree_->Root());
    QCOMPARE(form_->FileListBox1->Mask(), QStringLiteral("*.txt"));
    // Only sample.txt counts: the directory "sub", also made by init(), does not belong in the
    // file list.
    QCOMPARE(form_->FileListBox1->count(), 1);
    QCOMPARE(form_->FileListBox1->ItemIndex(), -1);
    // Nothing has gone wrong on the way to the start state: a failure reported in a box would be
    // recorded here.
    QVERIFY(application_->boxes.empty());
}

void TestForm1Layout::noTextIsClipped_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"Label1", "Label2", "Button1", "RadioButton1", "RadioButton2", "RadioButton3"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

void TestForm1Layout::noTextIsClipped() {
    QFETCH(QString, name);
    QWidget* control = Control(name);
    const QFontMetrics metrics(control->font());
    // For a label the whole widget is available. The two button kinds replace this with the part
    // that the style leaves for the contents, beside the indicator or inside the border.
    QRect room = control->rect();
    QString text;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        text = label->text();
    } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        text = radio->text();
        QStyleOptionButton option;
        // Fills in what every widget has, such as rectangle, state and font metrics, but not the
        // caption, which is therefore set separately.
        option.initFrom(radio);
        option.text = text;
        room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        text = button->text();
        QStyleOptionButton option;
        option.initFrom(button);
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    // A text exactly as wide as its room still passes.
    QVERIFY2(metrics.horizontalAdvance(text) <= room.width(),
             qPrintable(QStringLiteral("%1 wide in %2")
                            .arg(metrics.horizontalAdvance(text))
                            .arg(room.width())));
    QVERIFY(metrics.height() <= room.height());
}

void TestForm1Layout::scrollBarsOnlyWhenSmaller() {
    form_->Show();
    // isVisible() is false for every child of a window not yet shown, so without this wait the two
    // checks below would pass whatever the scroll bars did.
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    QVERIFY(!form_->horizontalScrollBar()->isVisible());
    QVERIFY(!form_->verticalScrollBar()->isVisible());
    // Places relative to the canvas: scrolling moves the canvas and leaves them alone, so a
    // difference at the end means that a control was itself moved or stretched.
    std::vector<QRect> places;
    for (QWidget* control : form_->TabOrder()) {
        places.push_back(control->geometry());
    }
    // Smaller than the form's 432 x 404 both ways. Button1 reaches to 320 + 99 = 419 across and
    // 376 + 25 = 401 down, so it lies outside the view until the form scrolls in both directions.
    form_->resize(300, 250);
    // The bars appear as the resize is processed, hence the retrying check. Once one is there the
    // other is checked straight away.
    QTRY_VERIFY(form_->horizontalScrollBar()->isVisible());
    QVERIFY(form_->verticalScrollBar()->isVisible());
    // The focused control scrolls into view.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    form_->Button1->setFocus(Qt::TabFocusReason);
    // Taken after the focus change, in viewport coordinates, so it includes the scrolling.
    // contains() demands the whole button, not just a corner.
    const QRect shown(form_->Button1->mapTo(form_->viewport(), QPoint(0, 0)),
                      form_->Button1->size());
    QVERIFY(form_->viewport()->rect().contains(shown));
    // Larger than 432 x 404 both ways, so neither bar has a reason to stay.
    form_->resize(600, 500);
    QTRY_VERIFY(!form_->horizontalScrollBar()->isVisible());
    QVERIFY(!form_->verticalScrollBar()->isVisible());
    for (std::size_t i = 0; i < places.size(); ++i) {
        QCOMPARE(form_->TabOrder()[i]->geometry(), places[i]);
    }
}

QTEST_MAIN(TestForm1Layout)
#include "form1_layout_test.moc"
