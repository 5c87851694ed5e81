// SPDX-License-Identifier: GPL-3.0-or-later
// A person converting from the window: select, name, Convert; and what does
// and does not start a conversion.
#include "controls/path_text.h"
#include "support/form1_fixture.h"

#include <QEvent>
#include <QTest>

namespace {
// Notes what Edit2 shows whenever the bar paints, i.e. during a run.
class Edit2Watcher : public QObject {
public:
    explicit Edit2Watcher(TForm1& form)
        : form_(form) {}
    // One entry is added per paint, in order and with repeats, so the first entry is what the
    // output field held when the run first redrew the bar.
    QStringList seen;
    // Installed on the progress bar, so it runs before the bar handles the event. Returning false
    // lets the bar go on to paint as usual.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            seen << form_.Edit2->Text();
        }
        return false;
    }

private:
    // Held by reference: the form must outlive the watcher.
    TForm1& form_;
};
} // namespace

// What the tests pin down together is that a conversion starts when Button1 receives the focus, by
// click or by key, and not from a press on a button that already has it. A run that succeeds
// clears Edit2 and DirPrefix but keeps Edit1, so a later run finds the same name through the
// current directory. Tests therefore move the focus away before they expect another run, and
// remove or rename the output to tell one run from the next.
class TestConversionScenarios : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void selectThenConvertWritesOneTxt_data();
    void selectThenConvertWritesOneTxt();
    void enteringOutputFieldProposesUnderscoreName();
    void secondClickOnConvertDoesNothing_data();
    void secondClickOnConvertDoesNothing();
    void focusAwayAndBackConvertsAgain_data();
    void focusAwayAndBackConvertsAgain();
    void tabTwiceAtStartFailsWithFileNotFound();
    void keyboardAloneConverts();
    void openingAnotherDirectoryKeepsInputName();
    void selectionAtRootDoublesSeparator();

private:
    std::unique_ptr<Form1Fixture> f_;
};

// Leaves the window showing "texts" with nothing picked. The file list then holds other.txt at
// index 0 and story.txt at index 1, an order that a later check relies on.
void TestConversionScenarios::init() {
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->tree->IsValid());
    f_->tree->MakeDirectory(QStringLiteral("texts"));
    f_->tree->MakeFile(QStringLiteral("texts/story.txt"), SampleText());
    f_->tree->MakeFile(QStringLiteral("texts/other.txt"), QByteArrayLiteral("x\r\n\r\ny"));
    f_->tree->MakeDirectory(QStringLiteral("texts/later"));
    // The same name as the file one level up but with other content, so that a result shows which
    // of the two was read.
    f_->tree->MakeFile(QStringLiteral("texts/later/story.txt"),
                       QByteArrayLiteral("new\r\n\r\none"));
    QVERIFY(f_->Start());
    QVERIFY(f_->OpenDirectory(f_->tree->Path(QStringLiteral("texts"))));
}

void TestConversionScenarios::cleanup() {
    // Destroys the window and its tree before the next init() runs. The assignment there would
    // otherwise build the new fixture while the old one still exists.
    f_.reset();
}

void TestConversionScenarios::selectThenConvertWritesOneTxt_data() {
    QTest::addColumn<int>("radio");
    // The enum travels through the table as an int and is cast back where the expected text is
    // made.
    QTest::addColumn<int>("mode");
    QTest::newRow("removal of empty lines") << 1 << int(ConversionMode::RemoveEmptyLines);
    QTest::newRow("removal of formatting") << 2 << int(ConversionMode::RemoveFormatting);
    QTest::newRow("removal of hyphenation") << 3 << int(ConversionMode::RemoveHyphens);
}

void TestConversionScenarios::selectThenConvertWritesOneTxt() {
    QFETCH(int, radio);
    QFETCH(int, mode);
    TForm1& form = *f_->form;
    // The table counts radio buttons from 1 and the array from 0, so row value 3 picks buttons[2],
    // RadioButton3.
    TRadioButton* buttons[] = {form.RadioButton1, form.RadioButton2, form.RadioButton3};
    f_->Click(buttons[radio - 1]);
    QVERIFY(buttons[radio - 1]->Checked());
    QVERIFY(f_->ClickFile(QStringLiteral("story.txt")));
    QCOMPARE(form.Edit1->Text(), QStringLiteral("story.txt"));
    // The prefix ends in a separator, so a file name can be appended to it directly.
    QCOMPARE(QString::fromStdString(form.DirPrefix), f_->tree->Path(QStringLiteral("texts/")));

    // Run from elsewhere: the output still goes beside the input.
    QVERIFY(QDir::setCurrent(f_->tree->Root()));
    Edit2Watcher watcher(form);
    // Installed only around the click, so that the watcher collects the paints of this run and no
    // others.
    form.ProgressBar1->installEventFilter(&watcher);
    f_->Click(form.Button1);
    form.ProgressBar1->removeEventFilter(&watcher);

    QVERIFY(f_->BoxTexts().isEmpty());
    const QByteArray expected =
        f_->Converted(QStringLiteral("texts/story.txt"), static_cast<ConversionMode>(mode));
    // Guards the comparison below: if the conversion changed nothing, a plain copy of the input
    // would pass too.
    QVERIFY(expected != SampleText());
    QCOMPARE(f_->Read(QStringLiteral("texts/1.txt")), expected);
    // The current directory is the tree's root at this point, so a name resolved without the
    // prefix would have put the file here.
    QVERIFY(!f_->Exists(QStringLiteral("1.txt")));
    // Checked before first() is called, which must not be used on an empty list.
    QVERIFY(!watcher.seen.isEmpty());
    QCOMPARE(watcher.seen.first(), QStringLiteral("1.txt"));
    // The default name is shown only while the run lasts: "1.txt" at the first paint, empty again
    // afterwards.
    QCOMPARE(form.Edit2->Text(), QString());
    QCOMPARE(form.Edit1->Text(), QStringLiteral("story.txt"));
    QCOMPARE(form.DirPrefix, std::string());
    // The maximum is the input's size in bytes, while the position ends at 1 and not at that
    // maximum.
    QCOMPARE(form.ProgressBar1->Max(), SampleText().size());
    QCOMPARE(form.ProgressBar1->Position(), 1);
    // The focus stays on the button, which is why another click on it is no new start.
    QCOMPARE(QApplication::focusWidget(), form.Button1);
}

// Entering Edit2 while it is empty fills it with "_" and the input name. Convert then uses that
// name, and the default 1.txt is not written.
void TestConversionScenarios::enteringOutputFieldProposesUnderscoreName() {
    TForm1& form = *f_->form;
    QVERIFY(f_->ClickFile(QStringLiteral("story.txt")));
    f_->Click(form.Edit2);
    QCOMPARE(form.Edit2->Text(), QStringLiteral("_story.txt"));
    f_->Click(form.Button1);
    QVERIFY(f_->BoxTexts().isEmpty());
    QCOMPARE(f_->Read(QStringLiteral("texts/_story.txt")),
             f_->Converted(QStringLiteral("texts/story.txt"), ConversionMode::RemoveEmptyLines));
    QVERIFY(!f_->Exists(QStringLiteral("texts/1.txt")));
}

void TestConversionScenarios::secondClickOnConvertDoesNothing_data() {
    QTest::addColumn<QString>("between");
    // An empty value matches none of the branches in the test, so the two clicks on Convert follow
    // each other directly.
    QTest::newRow("nothing") << QString();
    QTest::newRow("background") << QStringLiteral("background");
    QTest::newRow("label") << QStringLiteral("label");
    QTest::newRow("progress bar") << QStringLiteral("bar");
}

void TestConversionScenarios::secondClickOnConvertDoesNothing() {
    QFETCH(QString, between);
    TForm1& form = *f_->form;
    QVERIFY(f_->ClickFile(QStringLiteral("story.txt")));
    f_->Click(form.Button1);
    // With the output gone, its return would betray a second run.
    QVERIFY(QFile::remove(f_->tree->Path(QStringLiteral("texts/1.txt"))));
    if (between == QStringLiteral("background")) {
        // A bare spot of the form. Like the label and the bar, it is expected not to take the
        // focus from Button1.
        f_->Click(form.Canvas(), QPoint(300, 330));
    } else if (between == QStringLiteral("label")) {
        f_->Click(form.Label1);
    } else if (between == QStringLiteral("bar")) {
        f_->Click(form.ProgressBar1);
    }
    f_->Click(form.Button1);
    // Space and Return are the keys that could press a focused button; neither may start a run.
    PressKey(Qt::Key_Space);
    PressKey(Qt::Key_Return);
    QVERIFY(!f_->Exists(QStringLiteral("texts/1.txt")));
    QVERIFY(f_->BoxTexts().isEmpty());
    // A run that failed would have left 1.txt in this field, so the empty text rules that out as
    // well.
    QCOMPARE(form.Edit2->Text(), QString());
}

void TestConversionScenarios::focusAwayAndBackConvertsAgain_data() {
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("output");
    QTest::newRow("click into the input field")
        << QStringLiteral("Edit1") << QStringLiteral("1.txt");
    QTest::newRow("click on a directory")
        << QStringLiteral("directories") << QStringLiteral("1.txt");
    QTest::newRow("click into the file list's empty part")
        << QStringLiteral("files") << QStringLiteral("1.txt");
    // Both rows that pass through Edit2 expect "_story.txt", because entering the field proposes
    // that name. The other rows leave it empty and get the default name.
    QTest::newRow("click into the output field")
        << QStringLiteral("Edit2") << QStringLiteral("_story.txt");
    QTest::newRow("Up from Convert to the output field")
        << QStringLiteral("Up") << QStringLiteral("_story.txt");
}

void TestConversionScenarios::focusAwayAndBackConvertsAgain() {
    QFETCH(QString, via);
    QFETCH(QString, output);
    TForm1& form = *f_->form;
    QVERIFY(f_->ClickFile(QStringLiteral("story.txt")));
    f_->Click(form.Button1);
    // Needed for the rows that write 1.txt again: with the file still there, the run would stop to
    // ask whether to replace it.
    QVERIFY(QFile::remove(f_->tree->Path(QStringLiteral("texts/1.txt"))));
    // The prefix is gone now: the names resolve against the current directory.
    QCOMPARE(CurrentDirectory(), f_->tree->Path(QStringLiteral("texts")));
    if (via == QStringLiteral("Edit1")) {
        f_->Click(form.Edit1);
    } else if (via == QStringLiteral("directories")) {
        f_->Click(form.DirectoryListBox1->viewport(),
                  Form1Fixture::CenterOf(form.DirectoryListBox1, 0));
    } else if (via == QStringLiteral("files")) {
        // A point below the two names. The click gives the list the focus but leaves story.txt,
        // index 1, selected.
        f_->Click(form.FileListBox1->viewport(), QPoint(20, 180));
        QCOMPARE(form.FileListBox1->ItemIndex(), 1);
    } else if (via == QStringLiteral("Edit2")) {
        f_->Click(form.Edit2);
    } else {
        PressKey(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), form.Edit2);
    }
    // Without a real loss of focus the next click could not start anything, and the test would
    // fail for the wrong reason.
    QVERIFY(QApplication::focusWidget() != form.Button1);
    f_->Click(form.Button1);
    QVERIFY(f_->BoxTexts().isEmpty());
    QCOMPARE(f_->Read(QStringLiteral("texts/") + output),
             f_->Converted(QStringLiteral("texts/story.txt"), ConversionMode::RemoveEmptyLines));
}

void TestConversionScenarios::tabTwiceAtStartFailsWithFileNotFound() {
    // A fresh window: the focus starts in the input field.
    f_.reset();
    // This fixture gets none of the files that init() makes, so its root is empty and no input is
    // chosen.
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->Start());
    TForm1& form = *f_->form;
    QCOMPARE(QApplication::focusWidget(), form.Edit1);
    PressKey(Qt::Key_Tab);
    // The proposal is "_" followed by the input name, which is empty here.
    QCOMPARE(form.Edit2->Text(), QStringLiteral("_"));
    PressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    // The message has no line naming a file, since the input field is empty.
    QCOMPARE(f_->BoxTexts(), QStringList{QStringLiteral("File not found.")});
    QCOMPARE(f_->application->boxes[0].caption, QStringLiteral("conversion_scenarios_test"));
    QVERIFY(!f_->Exists(QStringLiteral("_")));
    // The missing input is found before an output is created, so the run leaves no file behind.
    QCOMPARE(QDir(f_->tree->Root()).entryList(QDir::Files), QStringList{});
    // A failed run keeps the output name, where a successful one clears it.
    QCOMPARE(form.Edit2->Text(), QStringLiteral("_"));
}

void TestConversionScenarios::keyboardAloneConverts() {
    TForm1& form = *f_->form;
    // From the input field Shift+Tab wraps to the radio button that is on.
    form.Edit1->setFocus();
    PressKey(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.RadioButton1);
    PressKey(Qt::Key_Down);
    QVERIFY(form.RadioButton2->Checked());
    PressKey(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.FileListBox1);
    // Typing a letter selects the first name that begins with it, which skips other.txt, and the
    // selection fills Edit1 as a click would.
    QTest::keyClick(QApplication::focusWidget(), 's');
    QCOMPARE(form.Edit1->Text(), QStringLiteral("story.txt"));
    // The first step back lands on the directory list, the second on Button1, and gaining the
    // focus there runs the conversion without any press.
    PressKey(Qt::Key_Tab, Qt::ShiftModifier);
    PressKey(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    QVERIFY(f_->BoxTexts().isEmpty());
    // The expected mode is that of RadioButton2, so this also proves that the choice made with
    // Down was used.
    QCOMPARE(f_->Read(QStringLiteral("texts/1.txt")),
             f_->Converted(QStringLiteral("texts/story.txt"), ConversionMode::RemoveFormatting));
}

void TestConversionScenarios::openingAnotherDirectoryKeepsInputName() {
    TForm1& form = *f_->form;
    QVERIFY(f_->ClickFile(QStringLiteral("story.txt")));
    QVERIFY(f_->OpenDirectory(f_->tree->Path(QStringLiteral("texts/later"))));
    QCOMPARE(form.Edit1->Text(), QStringLiteral("story.txt"));
    QCOMPARE(form.FileListBox1->Directory(), f_->tree->Path(QStringLiteral("texts/later")));
    // Opening a directory drops the selection, although Edit1 and DirPrefix keep the earlier pick.
    QCOMPARE(form.FileListBox1->ItemIndex(), -1);

    // The prefix still names the old directory: its file is read, beside it written.
    f_->Click(form.Button1);
    QCOMPARE(f_->Read(QStringLiteral("texts/1.txt")),
             f_->Converted(QStringLiteral("texts/story.txt"), ConversionMode::RemoveEmptyLines));
    QVERIFY(!f_->Exists(QStringLiteral("texts/later/1.txt")));

    // Cleared by that run: now the new current directory's file of that name.
    f_->Click(form.Edit1);
    // The focus has just left the button, so this click is a new start, now with an empty prefix
    // and texts/later as the current directory.
    f_->Click(form.Button1);
    QVERIFY(f_->BoxTexts().isEmpty());
    QCOMPARE(
        f_->Read(QStringLiteral("texts/later/1.txt")),
        f_->Converted(QStringLiteral("texts/later/story.txt"), ConversionMode::RemoveEmptyLines));
}

void TestConversionScenarios::selectionAtRootDoublesSeparator() {
    TForm1& form = *f_->form;
    // A pick in "texts" first, so that the prefix and the input name hold values which the handler
    // must replace.
    QVERIFY(f_->ClickFile(QStringLiteral("story.txt")));
    form.FileListBox1->ApplyDirectory(QStringLiteral("/"));
    QCOMPARE(form.FileListBox1->ItemIndex(), -1);
    // What a selection there runs: the separator is appended even after "/".
    form.FileListBox1Click();
    // The directory "/" plus the separator gives "//". With no item selected, the input name
    // becomes empty.
    QCOMPARE(form.DirPrefix, std::string("//"));
    QCOMPARE(form.Edit1->Text(), QString());
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
QTEST_MAIN(TestConversionScenarios)
#include "conversion_scenarios_test.moc"
