// SPDX-License-Identifier: GPL-3.0-or-later
// The output name the program gives, 1.txt, never replaces a file unasked:
// the question, both answers by keyboard and mouse, and when it is not asked.
#include "support/form1_fixture.h"
#include "support/when_box_opens.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

namespace {
// Differs from SampleText(), so the bytes in 1.txt tell whether the old chapter is still there or
// a conversion has replaced it.
const QByteArray kChapter1 = QByteArrayLiteral("Chapter one\r\n\r\nends here\r\n");
const QString kQuestion = QStringLiteral("1.txt already exists. Replace it?");

// Counts the message boxes shown, and closes each at once (No).
class BoxCounter : public QObject {
public:
    // One entry per box shown, in order. An empty list is the proof that no question came up.
    QStringList texts;
    // Meant to be installed on the application, where it sees the events of its objects; the cast
    // picks out the message boxes.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* box = qobject_cast<QMessageBox*>(watched); box && event->type() == QEvent::Show) {
            texts << box->text();
            // Queued because the box is still in the middle of being shown. The call runs once the
            // box's event loop turns, and without it a modal box would hold up the test.
            QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }
};
} // namespace

// Boxes reach these tests by two ways. The question is a real QMessageBox, which AnswerQuestion()
// answers or BoxCounter counts and rejects; errors go to the fixture's recorder and are read with
// BoxTexts(). Every test starts in "book", where 1.txt already exists, so that a default output
// name would hit it.
class TestDefaultOutputQuestion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void asksBeforeReplacing_data();
    void asksBeforeReplacing();
    void noQuestionWithoutAnExistingFile();
    void typedOrAcceptedNameReplacesUnasked_data();
    void typedOrAcceptedNameReplacesUnasked();
    void missingInputGivesItsErrorWithoutQuestion();
    void inputNamedOneTxtIsRefusedWithoutQuestion();

private:
    // Answers the question box as a person would, through its window, after
    // checking what it shows; notes what the window showed meanwhile.
    void AnswerQuestion(const QString& answer);

    std::unique_ptr<Form1Fixture> f_;
    // One entry per question answered. Qt Test runs all tests on one object, so init() has to
    // empty the list.
    QStringList questions_;
    // What the output field and the file held while the box was open. Both are overwritten by the
    // next answer, so they describe the latest question only.
    QString edit2DuringQuestion_;
    QByteArray oneTxtDuringQuestion_;
};

void TestDefaultOutputQuestion::init() {
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->tree->IsValid());
    f_->tree->MakeDirectory(QStringLiteral("book"));
    f_->tree->MakeFile(QStringLiteral("book/1.txt"), kChapter1);
    // The file that the tests convert; its default output is the 1.txt beside it.
    f_->tree->MakeFile(QStringLiteral("book/2.txt"), SampleText());
    QVERIFY(f_->Start());
    QVERIFY(f_->OpenDirectory(f_->tree->Path(QStringLiteral("book"))));
    questions_.clear();
}

void TestDefaultOutputQuestion::cleanup() {
    f_.reset();
}

// Only arms the answer and returns. It must be called before the action that opens the box,
// because that action does not return until the box is closed, and once more for a further
// question.
void TestDefaultOutputQuestion::AnswerQuestion(const QString& answer) {
    WhenBoxOpens(this, [this, answer](QMessageBox* box) {
        // Noted before the checks: a QCOMPARE that fails leaves the lambda at once, and the caller
        // can still see that the question came.
        questions_ << box->text();
        QCOMPARE(box->windowTitle(), QStringLiteral("default_output_question_test"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        // With No as the default button, a hasty Enter keeps the file.
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
        edit2DuringQuestion_ = f_->form->Edit2->Text();
        // Read while the box is open, so that the caller can tell whether the file was touched
        // before the answer.
        oneTxtDuringQuestion_ = f_->Read(QStringLiteral("book/1.txt"));
        QWindow* window = box->windowHandle();
        // The event goes to the box's window, so the centre of the button is first mapped from the
        // button's coordinates to those of the box.
        const auto click = [&](QMessageBox::StandardButton which) {
            QAbstractButton* button = box->button(which);
            QTest::mouseClick(window, Qt::LeftButton, {},
                              button->mapTo(box, button->rect().center()));
        };
        if (answer == QStringLiteral("Enter")) {
            QTest::keyClick(window, Qt::Key_Return);
        } else if (answer == QStringLiteral("Escape")) {
            QTest::keyClick(window, Qt::Key_Escape);
        } else if (answer == QStringLiteral("click No")) {
            click(QMessageBox::No);
        } else if (answer == QStringLiteral("click Yes")) {
            click(QMessageBox::Yes);
        } else if (answer == QStringLiteral("Shift+Tab, Space")) {
            // The focus starts on the default button No; one step back reaches Yes, and Space
            // presses it.
            QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
            QTest::keyClick(window, Qt::Key_Space);
        } else {
            box->close(); // the title bar's close button
        }
    });
}

void TestDefaultOutputQuestion::asksBeforeReplacing_data() {
    QTest::addColumn<QString>("convertBy");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("click Convert, Enter keeps")
        << QStringLiteral("click") << QStringLiteral("Enter") << false;
    QTest::newRow("click Convert, Escape keeps")
        << QStringLiteral("click") << QStringLiteral("Escape") << false;
    QTest::newRow("click Convert, click No keeps")
        << QStringLiteral("click") << QStringLiteral("click No") << false;
    // "close" is none of the answers that AnswerQuestion() compares with, so it takes the last
    // branch and closes the box by its window.
    QTest::newRow("click Convert, closing the box keeps")
        << QStringLiteral("click") << QStringLiteral("close") << false;
    // Here Convert is reached by key alone, to show that the question belongs to the button's
    // gaining focus and not to the mouse click.
    QTest::newRow("Shift+Tab from the directory list, Escape keeps")
        << QStringLiteral("Shift+Tab") << QStringLiteral("Escape") << false;
    QTest::newRow("click Convert, click Yes replaces")
        << QStringLiteral("click") << QStringLiteral("click Yes") << true;
    QTest::newRow("Shift+Tab from the directory list, Shift+Tab and Space on Yes replaces")
        << QStringLiteral("Shift+Tab") << QStringLiteral("Shift+Tab, Space") << true;
}

void TestDefaultOutputQuestion::asksBeforeReplacing() {
    QFETCH(QString, convertBy);
    QFETCH(QString, answer);
    QFETCH(bool, replaced);
    TForm1& form = *f_->form;
    // Chapter 2 picked; chapter 1 is the file that the default name would hit.
    QVERIFY(f_->ClickFile(QStringLiteral("2.txt")));
    // Prefix and bar are noted before the attempt, since a refusal has to bring back exactly these
    // values.
    const std::string prefix = form.DirPrefix;
    const int position = form.ProgressBar1->Position();
    const int maximum = form.ProgressBar1->Max();
    AnswerQuestion(answer);
    if (convertBy == QStringLiteral("click")) {
        f_->Click(form.Button1);
    } else {
        // Clicking the first directory gives the list the focus without opening it. Shift+Tab then
        // moves to Button1.
        f_->Click(form.DirectoryListBox1->viewport(),
                  Form1Fixture::CenterOf(form.DirectoryListBox1, 0));
        PressKey(Qt::Key_Tab, Qt::ShiftModifier);
    }
    QCOMPARE(questions_, QStringList{kQuestion});
    // The default name is already in the field while the question is open.
    QCOMPARE(edit2DuringQuestion_, QStringLiteral("1.txt"));
    // Asked before anything was written.
    QCOMPARE(oneTxtDuringQuestion_, kChapter1);
    QVERIFY(f_->BoxTexts().isEmpty());
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    // Empty after either answer: a finished run clears the name, and a refusal takes the default
    // name back.
    QCOMPARE(form.Edit2->Text(), QString());
    QCOMPARE(form.Edit1->Text(), QStringLiteral("2.txt"));
    if (replaced) {
        QCOMPARE(f_->Read(QStringLiteral("book/1.txt")),
                 f_->Converted(QStringLiteral("book/2.txt"), ConversionMode::RemoveEmptyLines));
        QCOMPARE(form.DirPrefix, std::string());
        QCOMPARE(form.ProgressBar1->Position(), 1);
        return;
    }
    // No: everything as before the button received the focus.
    QCOMPARE(f_->Read(QStringLiteral("book/1.txt")), kChapter1);
    // The prefix survives a refusal, unlike a completed run, so the second attempt below still
    // finds book/2.txt.
    QCOMPARE(form.DirPrefix, prefix);
    QCOMPARE(form.ProgressBar1->Position(), position);
    QCOMPARE(form.ProgressBar1->Max(), maximum);

    // Asked again on the next try, which the same prefix leads to the same files.
    f_->Click(form.Edit1);
    // Armed anew for the second box. The click on Edit1 has taken the focus off Button1, without
    // which the next click would start nothing.
    AnswerQuestion(QStringLiteral("click Yes"));
    f_->Click(form.Button1);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QCOMPARE(questions_, (QStringList{kQuestion, kQuestion}));
    QCOMPARE(f_->Read(QStringLiteral("book/1.txt")),
             f_->Converted(QStringLiteral("book/2.txt"), ConversionMode::RemoveEmptyLines));
}

void TestDefaultOutputQuestion::noQuestionWithoutAnExistingFile() {
    // The default name is now free, so the conversion has nothing to ask about.
    QVERIFY(QFile::remove(f_->tree->Path(QStringLiteral("book/1.txt"))));
    BoxCounter boxes;
    qApp->installEventFilter(&boxes);
    QVERIFY(f_->ClickFile(QStringLiteral("2.txt")));
    f_->Click(f_->form->Button1);
    // Removed as soon as the click returns, so that the list holds only boxes shown up to the end
    // of the conversion.
    qApp->removeEventFilter(&boxes);
    QCOMPARE(boxes.texts, QStringList{});
    QCOMPARE(f_->Read(QStringLiteral("book/1.txt")),
             f_->Converted(QStringLiteral("book/2.txt"), ConversionMode::RemoveEmptyLines));
}

void TestDefaultOutputQuestion::typedOrAcceptedNameReplacesUnasked_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("output");
    // An empty "typed" means that the proposal made on entering the field is left as it is.
    QTest::newRow("the proposed name, accepted") << QString() << QStringLiteral("_2.txt");
    QTest::newRow("1.txt, typed") << QStringLiteral("1.txt") << QStringLiteral("1.txt");
}

void TestDefaultOutputQuestion::typedOrAcceptedNameReplacesUnasked() {
    QFETCH(QString, typed);
    QFETCH(QString, output);
    // Both rows need an existing target: _2.txt is made here, and 1.txt comes from init().
    f_->tree->MakeFile(QStringLiteral("book/_2.txt"), QByteArrayLiteral("old"));
    TForm1& form = *f_->form;
    BoxCounter boxes;
    qApp->installEventFilter(&boxes);
    QVERIFY(f_->ClickFile(QStringLiteral("2.txt")));
    f_->Click(form.Edit2);
    if (!typed.isEmpty()) {
        // Entering the field has put "_2.txt" there; with it selected, the typed name replaces it
        // instead of joining it.
        form.Edit2->selectAll();
        QTest::keyClicks(form.Edit2, typed);
    }
    f_->Click(form.Button1);
    qApp->removeEventFilter(&boxes);
    // The second row uses the very name that raises the question as a default. What counts is that
    // the user gave it, not what it is.
    QCOMPARE(boxes.texts, QStringList{});
    QCOMPARE(f_->Read(QStringLiteral("book/") + output),
             f_->Converted(QStringLiteral("book/2.txt"), ConversionMode::RemoveEmptyLines));
}

void TestDefaultOutputQuestion::missingInputGivesItsErrorWithoutQuestion() {
    BoxCounter boxes;
    qApp->installEventFilter(&boxes);
    QVERIFY(f_->ClickFile(QStringLiteral("2.txt")));
    // Removed after the pick, so the name stays in the input field while the file is gone. As
    // 1.txt exists, this shows that the input is checked before the question is put.
    QVERIFY(QFile::remove(f_->tree->Path(QStringLiteral("book/2.txt"))));
    f_->Click(f_->form->Button1);
    qApp->removeEventFilter(&boxes);
    QCOMPARE(boxes.texts, QStringList{});
    QCOMPARE(f_->BoxTexts(), QStringList{QStringLiteral("File not found.\nInput file: 2.txt")});
    QCOMPARE(f_->Read(QStringLiteral("book/1.txt")), kChapter1);
    // A failed run leaves the default name in the field, where a refusal would have cleared it.
    QCOMPARE(f_->form->Edit2->Text(), QStringLiteral("1.txt"));
}

void TestDefaultOutputQuestion::inputNamedOneTxtIsRefusedWithoutQuestion() {
    BoxCounter boxes;
    qApp->installEventFilter(&boxes);
    // Input and default output are both 1.txt here. The output exists, yet the outcome is the
    // error about one and the same file and not an offer to replace it.
    QVERIFY(f_->ClickFile(QStringLiteral("1.txt")));
    f_->Click(f_->form->Button1);
    qApp->removeEventFilter(&boxes);
    QCOMPARE(boxes.texts, QStringList{});
    QCOMPARE(f_->BoxTexts(), QStringList{QStringLiteral(
                                 "Input and output are the same file.\nOutput file: 1.txt")});
    // The input must come through the refused run byte for byte.
    QCOMPARE(f_->Read(QStringLiteral("book/1.txt")), kChapter1);
}

QTEST_MAIN(TestDefaultOutputQuestion)
#include "default_output_question_test.moc"
