// SPDX-License-Identifier: GPL-3.0-or-later
// Every output name the window chose asks before it replaces a file: the
// "1.txt" a failed run left in the output field, and a proposal made for
// another input than the one now chosen. A name the user typed, or a proposal
// taken to Convert, for the input now chosen replaces unasked. Real key and
// mouse events on the real window, both answers where it asks.
#include "support/form1_fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {
// Drives the real window through a table of user steps and checks if moving the focus to Convert
// asks before an existing output file is replaced. Each row starts with a fresh window and the
// same five files; Do plays the steps, and the last one, held back, sets off the run under test.
// QuestionAnswerer watches the application for question boxes, notes them and answers them while
// that step is still going on. Snapshots of the directory and the window's state, taken just
// before the last step, are what the result is compared with.
const QByteArray kChapter1 = QByteArrayLiteral("Chapter one\r\n\r\nends here\r\n");
const QByteArray kOldA = QByteArrayLiteral("an earlier _a.txt\r\n\r\nkept\r\n");
const QByteArray kOldOut = QByteArrayLiteral("an earlier out.txt\r\n");

// Every file of a directory by name, with its bytes.
QMap<QString, QByteArray> Snapshot(const QString& directory) {
    QMap<QString, QByteArray> files;
    const QDir dir(directory);
    // Hidden files count too, so a stray one left by a run shows up as a difference.
    // Subdirectories are not looked into.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(dir.filePath(name));
        // A file that cannot be opened stays in the map under its name, with a marker for its
        // bytes, so it is not mistaken for a missing one.
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    return files;
}

// Answers every question box as a person would, by keys or a click on its
// window, after noting what it asked and what the window showed meanwhile.
class QuestionAnswerer : public QObject {
public:
    QuestionAnswerer(QString answer, std::function<void()> whileAsked)
        : answer_(std::move(answer))
        , whileAsked_(std::move(whileAsked)) {
        // The box is created inside the window's own code, out of the test's reach, so the filter
        // sits on the application and sees the events of every widget.
        qApp->installEventFilter(this);
    }
    ~QuestionAnswerer() override { qApp->removeEventFilter(this); }
    QuestionAnswerer(const QuestionAnswerer&) = delete;
    QuestionAnswerer& operator=(const QuestionAnswerer&) = delete;

    QStringList questions;
    // Starts true and can only turn false, so one box with another default spoils it for good, and
    // a row without a question passes.
    bool noWasTheDefault = true;

    // Works at the box's Show event, before any answer can be given, so what whileAsked_ reads is
    // the state at the time of asking. The answer itself waits for a zero timer tied to the box,
    // which is dropped if the box is gone first. It returns false throughout, so the box is shown
    // as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box == nullptr || event->type() != QEvent::Show) {
            return false;
        }
        questions << box->text();
        noWasTheDefault = noWasTheDefault && box->defaultButton() == box->button(QMessageBox::No);
        whileAsked_();
        // Once the box runs its own loop.
        QTimer::singleShot(0, box, [box, answer = answer_] { Answer(*box, answer); });
        return false;
    }

private:
    // Events go to the box's native window rather than straight to a button, so Qt's own routing
    // picks the receiver: Enter tests the default button, Escape the box's way out.
    static void Answer(QMessageBox& box, const QString& answer) {
        QWindow* window = box.windowHandle();
        const auto click = [&](QMessageBox::StandardButton which) {
            QAbstractButton* button = box.button(which);
            // A click on the window needs window coordinates, so the button's centre is mapped
            // from the button to the box.
            QTest::mouseClick(window, Qt::LeftButton, {},
                              button->mapTo(&box, button->rect().center()));
        };
        if (answer == QStringLiteral("click Yes")) {
            click(QMessageBox::Yes);
        } else if (answer == QStringLiteral("click No")) {
            click(QMessageBox::No);
        } else if (answer == QStringLiteral("Enter")) {
            QTest::keyClick(window, Qt::Key_Return);
        } else {
            // Any answer not matched above ends here, so a new answer word needs its own branch.
            QTest::keyClick(window, Qt::Key_Escape);
        }
    }

    QString answer_;
    std::function<void()> whileAsked_;
};
} // namespace

class TestReplaceQuestion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void asksUnlessTheUserChoseTheName_data();
    void asksUnlessTheUserChoseTheName();

private:
    // One step as a person takes it: "pick NAME" in the file list, "click
    // Edit1", "click Edit2", "type NAME" over the focused field's text, "keys
    // TEXT" where the focus is, "Tab",
    // "Shift+Tab", "click Convert", "remove NAME", "restore NAME".
    void Do(const QString& step);

    std::unique_ptr<Form1Fixture> f_;
    // Bytes saved by "remove" for a later "restore" in the same row; init empties it.
    QMap<QString, QByteArray> removed_;
};

void TestReplaceQuestion::init() {
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->tree->IsValid());
    // 1.txt, _a.txt and out.txt are the names the rows write to, and they exist beforehand so that
    // each run has something to replace. a.txt and b.txt are the inputs.
    f_->tree->MakeFile(QStringLiteral("1.txt"), kChapter1);
    f_->tree->MakeFile(QStringLiteral("a.txt"), SampleText());
    f_->tree->MakeFile(QStringLiteral("b.txt"), QByteArrayLiteral("Bee\r\n\r\nline-\r\nend\r\n"));
    f_->tree->MakeFile(QStringLiteral("_a.txt"), kOldA);
    f_->tree->MakeFile(QStringLiteral("out.txt"), kOldOut);
    QVERIFY(f_->Start());
    removed_.clear();
}

void TestReplaceQuestion::cleanup() {
    f_.reset();
}

void TestReplaceQuestion::Do(const QString& step) {
    TForm1& form = *f_->form;
    const QString what = step.section(QLatin1Char(' '), 0, 0);
    // Everything after the first space, so "type out.txt" gives "type" and "out.txt", and a name
    // with spaces would stay whole. For "Tab" it is empty.
    const QString name = step.section(QLatin1Char(' '), 1);
    if (what == QStringLiteral("pick")) {
        QVERIFY2(f_->ClickFile(name), qPrintable(step));
    } else if (step == QStringLiteral("click Edit1")) {
        f_->Click(form.Edit1);
    } else if (step == QStringLiteral("click Edit2")) {
        f_->Click(form.Edit2);
    } else if (step == QStringLiteral("click Convert")) {
        f_->Click(form.Button1);
    } else if (what == QStringLiteral("type")) {
        // Ctrl+A selects the old text, so the first character typed replaces it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), name);
    } else if (what == QStringLiteral("keys")) {
        // Nothing is selected first: in the file list these keys are type-ahead, and "keys b"
        // moves the choice to b.txt.
        QTest::keyClicks(QApplication::focusWidget(), name);
    } else if (step == QStringLiteral("Tab")) {
        PressKey(Qt::Key_Tab);
    } else if (step == QStringLiteral("Shift+Tab")) {
        PressKey(Qt::Key_Tab, Qt::ShiftModifier);
    } else if (what == QStringLiteral("remove")) {
        // Read before the removal, or there would be nothing to restore.
        removed_[name] = f_->Read(name);
        QVERIFY(QFile::remove(f_->tree->Path(name)));
    } else if (what == QStringLiteral("restore")) {
        f_->tree->MakeFile(name, removed_.value(name));
    } else {
        // A misspelt step fails the row instead of being passed over.
        QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
    }
}

void TestReplaceQuestion::asksUnlessTheUserChoseTheName_data() {
    QTest::addColumn<QStringList>("steps"); // the last one moves the focus to Convert
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("question"); // empty: none may be asked
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("edit2After");
    QTest::addColumn<int>("errorBoxes"); // of the steps before the last

    const QString askA = u"_a.txt already exists. Replace it?"_s;
    const QString ask1 = u"1.txt already exists. Replace it?"_s;
    const QString askOut = u"out.txt already exists. Replace it?"_s;
    const QString a = u"a.txt"_s;
    const QString b = u"b.txt"_s;
    // Entering Edit2 with a.txt chosen brings up "_a.txt"; choosing b.txt afterwards leaves that
    // name standing for the wrong input.
    const QStringList stale = {u"pick a.txt"_s, u"click Edit2"_s, u"pick b.txt"_s,
                               u"click Convert"_s};
    // From the start in the input field to Convert with no input: fails, leaves 1.txt.
    const QStringList leftover = {u"Shift+Tab"_s, u"Shift+Tab"_s,  u"Shift+Tab"_s,
                                  u"Shift+Tab"_s, u"pick b.txt"_s, u"click Convert"_s};
    // Typing a name counts only for the input chosen at the time: out.txt was typed for a.txt, so
    // with b.txt it asks.
    const QStringList typedForA = {u"pick a.txt"_s, u"click Edit2"_s, u"type out.txt"_s,
                                   u"pick b.txt"_s, u"click Convert"_s};
    // The input stays a.txt, but the proposal is left for Edit1 and not taken to Convert, so it
    // does not count as the user's choice.
    const QStringList leftForEdit1 = {u"pick a.txt"_s, u"click Edit2"_s, u"click Edit1"_s,
                                      u"click Convert"_s};

    QTest::newRow("proposal for another input, Escape keeps")
        << stale << u"Escape"_s << askA << u"_a.txt"_s << b << false << u"_a.txt"_s << 0;
    QTest::newRow("proposal for another input, Enter keeps")
        << stale << u"Enter"_s << askA << u"_a.txt"_s << b << false << u"_a.txt"_s << 0;
    QTest::newRow("proposal for another input, click Yes replaces")
        << stale << u"click Yes"_s << askA << u"_a.txt"_s << b << true << u""_s << 0;
    QTest::newRow("proposal for another input by type-ahead, click No keeps")
        << QStringList{u"pick a.txt"_s, u"click Edit2"_s, u"Shift+Tab"_s,    u"Shift+Tab"_s,
                       u"Shift+Tab"_s,  u"keys b"_s,      u"click Convert"_s}
        << u"click No"_s << askA << u"_a.txt"_s << b << false << u"_a.txt"_s << 0;
    // The one error box comes from the failed run in the set-up steps, not from the last step.
    QTest::newRow("1.txt left by a failed run, click No keeps")
        << leftover << u"click No"_s << ask1 << u"1.txt"_s << b << false << u"1.txt"_s << 1;
    QTest::newRow("1.txt left by a failed run, click Yes replaces")
        << leftover << u"click Yes"_s << ask1 << u"1.txt"_s << b << true << u""_s << 1;
    QTest::newRow("name typed for another input, Escape keeps")
        << typedForA << u"Escape"_s << askOut << u"out.txt"_s << b << false << u"out.txt"_s << 0;
    QTest::newRow("name typed for another input, click Yes replaces")
        << typedForA << u"click Yes"_s << askOut << u"out.txt"_s << b << true << u""_s << 0;
    QTest::newRow("proposal left for the input field, Escape keeps")
        << leftForEdit1 << u"Escape"_s << askA << u"_a.txt"_s << a << false << u"_a.txt"_s << 0;
    QTest::newRow("proposal left for the input field, click Yes replaces")
        << leftForEdit1 << u"click Yes"_s << askA << u"_a.txt"_s << a << true << u""_s << 0;

    // No question is expected from here on. Escape is still given, so a box that did appear would
    // be closed and the row would fail on the comparison instead of waiting.
    QTest::newRow("name typed for this input replaces unasked")
        << QStringList{u"pick b.txt"_s, u"click Edit2"_s, u"type out.txt"_s, u"click Convert"_s}
        << u"Escape"_s << u""_s << u"out.txt"_s << b << true << u""_s << 0;
    // Unlike a proposal, a typed name keeps its standing when the focus goes back to Edit1 on the
    // way to Convert.
    QTest::newRow("name typed for this input, by way of the input field, replaces unasked")
        << QStringList{u"pick b.txt"_s, u"click Edit2"_s, u"type out.txt"_s, u"click Edit1"_s,
                       u"click Convert"_s}
        << u"Escape"_s << u""_s << u"out.txt"_s << b << true << u""_s << 0;
    QTest::newRow("1.txt typed replaces unasked")
        << QStringList{u"pick b.txt"_s, u"click Edit2"_s, u"type 1.txt"_s, u"Tab"_s} << u"Escape"_s
        << u""_s << u"1.txt"_s << b << true << u""_s << 0;
    QTest::newRow("proposal clicked to Convert replaces unasked")
        << QStringList{u"pick a.txt"_s, u"click Edit2"_s, u"click Convert"_s} << u"Escape"_s
        << u""_s << u"_a.txt"_s << a << true << u""_s << 0;
    // Three Tabs lead from the file list to Edit2, the fourth to Convert.
    QTest::newRow("proposal tabbed to Convert replaces unasked")
        << QStringList{u"pick a.txt"_s, u"Tab"_s, u"Tab"_s, u"Tab"_s, u"Tab"_s} << u"Escape"_s
        << u""_s << u"_a.txt"_s << a << true << u""_s << 0;
    // The first Convert fails because a.txt is gone, yet it has already made the proposal the
    // user's choice. Going through Edit1 afterwards does not undo that, in contrast to the rows
    // where the proposal was left for the input field first.
    QTest::newRow("proposal taken to Convert stays taken after a failed run")
        << QStringList{u"pick a.txt"_s,    u"click Edit2"_s, u"remove a.txt"_s, u"click Convert"_s,
                       u"restore a.txt"_s, u"click Edit1"_s, u"click Convert"_s}
        << u"Escape"_s << u""_s << u"_a.txt"_s << a << true << u""_s << 1;
}

void TestReplaceQuestion::asksUnlessTheUserChoseTheName() {
    QFETCH(QStringList, steps);
    QFETCH(QString, answer);
    QFETCH(QString, question);
    QFETCH(QString, output);
    QFETCH(QString, input);
    QFETCH(bool, replaced);
    QFETCH(QString, edit2After);
    QFETCH(int, errorBoxes);
    TForm1& form = *f_->form;
    // Declared ahead of the answerer, whose callback writes to both by reference.
    QByteArray outputWhileAsked;
    QString edit2WhileAsked;
    QuestionAnswerer answerer(answer, [&] {
        outputWhileAsked = f_->Read(output);
        edit2WhileAsked = form.Edit2->Text();
    });

    // Stops one short of the end: with four steps it plays 0 to 2 and leaves the fourth for after
    // the snapshot.
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        Do(steps[i]);
    }
    // The set-up must not ask, even where it includes a failed run.
    QCOMPARE(answerer.questions, QStringList{});
    QCOMPARE(f_->BoxTexts().size(), errorBoxes);
    // Taken after the set-up, since its steps may remove and restore files.
    const QMap<QString, QByteArray> before = Snapshot(f_->tree->Root());
    const QString edit2Before = form.Edit2->Text();
    const std::string prefixBefore = form.DirPrefix;
    const int positionBefore = form.ProgressBar1->Position();
    const int maximumBefore = form.ProgressBar1->Max();
    // Returns once the question, if any, has been answered and its outcome carried out, so the
    // checks below need no waiting.
    Do(steps.last());

    QCOMPARE(QApplication::focusWidget(), form.Button1);
    // The same count as before the last step: neither a refusal nor a finished run may bring up an
    // error box.
    QCOMPARE(f_->BoxTexts().size(), errorBoxes);
    QCOMPARE(answerer.questions, question.isEmpty() ? QStringList{} : QStringList{question});
    QVERIFY(answerer.noWasTheDefault);
    if (!question.isEmpty()) {
        // Asked before anything was written, with the name as the field shows it.
        QCOMPARE(outputWhileAsked, before.value(output));
        QCOMPARE(edit2WhileAsked, output);
    }
    const QMap<QString, QByteArray> after = Snapshot(f_->tree->Root());
    QCOMPARE(form.Edit2->Text(), edit2After);
    if (!replaced) {
        // No: nothing written, and the window as before Convert took the focus.
        QCOMPARE(after, before);
        QCOMPARE(form.DirPrefix, prefixBefore);
        QCOMPARE(form.ProgressBar1->Position(), positionBefore);
        QCOMPARE(form.ProgressBar1->Max(), maximumBefore);
        // Holds the table to its own rule: a row that keeps the file must also expect the output
        // field unchanged.
        QCOMPARE(edit2After, edit2Before);
        return;
    }
    // Begins as a copy of the earlier state with only the output changed, so the comparison also
    // catches any other file touched, added or lost.
    QMap<QString, QByteArray> expected = before;
    expected[output] = f_->Converted(input, ConversionMode::RemoveEmptyLines);
    // If the old bytes equalled the converted ones, a run that wrote nothing would pass as a
    // replacement.
    QVERIFY(expected[output] != before.value(output));
    QCOMPARE(after, expected);
    QCOMPARE(form.DirPrefix, std::string());
    QCOMPARE(form.ProgressBar1->Position(), 1);
}

// The moc include after it is needed because the Q_OBJECT class is defined in this source file,
// not in a header.
QTEST_MAIN(TestReplaceQuestion)
#include "replace_question_test.moc"
