// SPDX-License-Identifier: GPL-3.0-or-later
// A conversion that fails: the error box, and the window left as the failure
// left it, focus on Convert and no new start when the box closes.
#include "support/form1_fixture.h"
#include "support/when_box_opens.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

// The first test reads errors from the fixture's recorder, which lets many states be checked
// without a modal box. The second runs the application's own box, because only a real box takes
// the focus away and gives it back on closing, which could start Convert again.
class TestFailureScenarios : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void failedConversionLeavesState_data();
    void failedConversionLeavesState();
    void closingRealErrorBoxStartsNoConversion();

private:
    std::unique_ptr<Form1Fixture> f_;
};

void TestFailureScenarios::init() {
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->tree->IsValid());
    f_->tree->MakeFile(QStringLiteral("story.txt"), SampleText());
    // Six bytes: "a", two line ends of two bytes each, and "b". That is the bar's maximum after
    // the first run.
    f_->tree->MakeFile(QStringLiteral("small.txt"), QByteArrayLiteral("a\r\n\r\nb"));
    QVERIFY(f_->Start());
}

void TestFailureScenarios::cleanup() {
    f_.reset();
}

void TestFailureScenarios::failedConversionLeavesState_data() {
    // An empty "output" leaves Edit2 alone, so Convert supplies 1.txt itself; any other value is
    // typed in.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fileLine");
    QTest::newRow("input gone, output named by Convert")
        << QStringLiteral("input gone") << QString() << QStringLiteral("File not found.")
        << QStringLiteral("Input file: story.txt");
    QTest::newRow("output in a missing directory")
        << QStringLiteral("no directory") << QStringLiteral("nowhere/out.txt")
        << QStringLiteral("Invalid filename.") << QStringLiteral("Output file: nowhere/out.txt");
}

void TestFailureScenarios::failedConversionLeavesState() {
    QFETCH(QString, failure);
    QFETCH(QString, output);
    QFETCH(QString, text);
    QFETCH(QString, fileLine);
    TForm1& form = *f_->form;
    // A first run leaves the bar at 1 out of the small file's size.
    QVERIFY(f_->ClickFile(QStringLiteral("small.txt")));
    // This run also creates 1.txt. In the first row that is the second run's default output too,
    // but the missing input is reported before any question about replacing it.
    f_->Click(form.Button1);
    QCOMPARE(form.ProgressBar1->Position(), 1);

    QVERIFY(f_->ClickFile(QStringLiteral("story.txt")));
    const std::string prefix = form.DirPrefix;
    // A successful run empties the prefix. Were it empty already, the later comparison could not
    // tell keeping from clearing.
    QVERIFY(!prefix.empty());
    if (!output.isEmpty()) {
        f_->Click(form.Edit2);
        // Entering the field has proposed "_story.txt", which the typing must replace.
        form.Edit2->selectAll();
        QTest::keyClicks(form.Edit2, output);
    }
    if (failure == QStringLiteral("input gone")) {
        // Removed only after the pick, so that the name and the prefix are already set.
        QVERIFY(QFile::remove(f_->tree->Path(QStringLiteral("story.txt"))));
    }
    f_->Click(form.Button1);

    QCOMPARE(f_->BoxTexts(), QStringList{text + QLatin1Char('\n') + fileLine});
    // The name stays whether it was typed or supplied by Convert.
    QCOMPARE(form.Edit2->Text(), output.isEmpty() ? QStringLiteral("1.txt") : output);
    QCOMPARE(form.Edit1->Text(), QStringLiteral("story.txt"));
    QCOMPARE(form.DirPrefix, prefix);
    QCOMPARE(QApplication::focusWidget(), form.Button1);
    QCOMPARE(form.ProgressBar1->Position(), 1);
    // The first run's output is untouched.
    QCOMPARE(f_->Read(QStringLiteral("1.txt")),
             f_->Converted(QStringLiteral("small.txt"), ConversionMode::RemoveEmptyLines));
    // Clicking Convert again is no new start.
    f_->Click(form.Button1);
    // The focus never left Button1, so the count of boxes stays at one.
    QCOMPARE(f_->BoxTexts().size(), 1);
}

void TestFailureScenarios::closingRealErrorBoxStartsNoConversion() {
    // The real modal box this time, in place of the recorder.
    f_->application.reset();
    TApplication application;
    TForm1* form = application.CreateForm<TForm1>();
    form->Show();
    form->activateWindow();
    // Focus changes are delivered only to an active window, and they are what starts a conversion.
    QVERIFY(QTest::qWaitForWindowActive(form));

    TFileListBox* list = form->FileListBox1;
    const int row = static_cast<int>(
        list->row(list->findItems(QStringLiteral("story.txt"), Qt::MatchExactly).first()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, Form1Fixture::CenterOf(list, row));
    QVERIFY(QFile::remove(f_->tree->Path(QStringLiteral("story.txt"))));
    const QString expected = QStringLiteral("File not found.\nInput file: story.txt");

    QString caption;
    QString text;
    // Prepared before the click, which returns only when the box is closed. The locals captured by
    // reference are therefore still alive when the box opens.
    WhenBoxOpens(this, [&](QMessageBox* box) {
        caption = box->windowTitle();
        text = box->text();
        // Should closing the box start Convert again, this input would now be found.
        f_->tree->MakeFile(QStringLiteral("story.txt"), SampleText());
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(text, expected);
    QCOMPARE(caption, QStringLiteral("failure_scenarios_test"));
    QVERIFY(QTest::qWaitForWindowActive(form));
    // The focus may return a little after the window is active again, so the check is repeated
    // until it holds or times out.
    QTRY_COMPARE(QApplication::focusWidget(), form->Button1);
    // Gives a delayed start the time to happen, so that the missing output below means something.
    QTest::qWait(50);
    QVERIFY(!f_->Exists(QStringLiteral("1.txt")));
    // A second run would have succeeded and cleared this field; the name left in it is that of the
    // failed run.
    QCOMPARE(form->Edit2->Text(), QStringLiteral("1.txt"));
}

QTEST_MAIN(TestFailureScenarios)
#include "failure_scenarios_test.moc"
