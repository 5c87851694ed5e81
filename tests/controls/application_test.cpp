// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: its title, the error box's text and the top-level handler.
#include "controls/application.h"
#include "controls/notify_event.h"
#include "errors/in_out_error.h"
#include "support/recording_application.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>

// RecordingApplication keeps each error box in boxes instead of opening it, so the tests can read
// caption and text without a person answering. A slot ending in _data fills the table for the slot
// of the same name, which then runs once per row.
class TestApplication : public QObject {
    Q_OBJECT
private slots:
    void titleFromExecutableName_data();
    void titleFromExecutableName();
    void errorTextGetsPeriod_data();
    void errorTextGetsPeriod();
    void titleOfThisExecutable();
    void formsShowTitleAsIconName();
    void failureOfHandlerReachesErrorBox_data();
    void failureOfHandlerReachesErrorBox();
    void handlerWithoutFailureShowsNoBox();
    void failuresGoWhereTheApplicationRegisteredItsHandler();
    void programMaySayMoreOfAFailure_data();
    void programMaySayMoreOfAFailure();
    void errorBoxIsModalWithErrorIconAndOneButton();
};

// Traces the title rule: cut the directory, cut at the first dot, keep the first character and
// lower-case the rest. "/opt/CONVERT.EXE" becomes "CONVERT.EXE", then "CONVERT", then "Convert".
void TestApplication::titleFromExecutableName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain name") << QStringLiteral("morvanex") << QStringLiteral("morvanex");
    QTest::newRow("directory dropped")
        << QStringLiteral("/usr/bin/morvanex") << QStringLiteral("morvanex");
    QTest::newRow("upper case with extension")
        << QStringLiteral("/opt/CONVERT.EXE") << QStringLiteral("Convert");
    QTest::newRow("cut at the first dot")
        << QStringLiteral("Tool.v2.bin") << QStringLiteral("Tool");
    QTest::newRow("first character kept as it is")
        << QStringLiteral("mIXED") << QStringLiteral("mixed");
    QTest::newRow("cyrillic lower-cased")
        << QStringLiteral("/x/ПРОГРАММА") << QStringLiteral("Программа");
    // The first dot is the name's first character, so nothing is left before it and the title is
    // empty.
    QTest::newRow("name that starts with a dot") << QStringLiteral("/x/.hidden") << QString();
}

void TestApplication::titleFromExecutableName() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitleFromExeName(path), title);
}

// The rule compares the last byte with the period, 0x2E: a higher byte gets a period added, an
// equal or lower one does not. So "/" (0x2F) gets one, while "-" (0x2D) and "!" (0x21) count as an
// ending already. The columns are bytes because ErrorBoxText works on bytes, not on characters.
void TestApplication::errorTextGetsPeriod_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("letter") << QByteArray("File not found") << QByteArray("File not found.");
    QTest::newRow("digit") << QByteArray("I/O error 27") << QByteArray("I/O error 27.");
    QTest::newRow("slash is above the period") << QByteArray("a/") << QByteArray("a/.");
    QTest::newRow("period") << QByteArray("Done.") << QByteArray("Done.");
    QTest::newRow("exclamation is below the period") << QByteArray("Stop!") << QByteArray("Stop!");
    QTest::newRow("dash is below the period") << QByteArray("a-") << QByteArray("a-");
    // There is no last byte to look at, and the text must stay empty rather than become a lone
    // period.
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // The last byte, 0x8F, is negative where char is signed. Compared that way it would fall below
    // the period and get none, so this row holds the comparison to unsigned values.
    QTest::newRow("byte above 127") << QByteArray("\xd1\x8f") << QByteArray("\xd1\x8f.");
}

void TestApplication::errorTextGetsPeriod() {
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(ErrorBoxText(message.toStdString())), shown);
}

// The title comes from the running executable, so renaming this test's binary changes the expected
// text here and in the caption checks below.
void TestApplication::titleOfThisExecutable() {
    RecordingApplication application;
    QCOMPARE(application.Title(), QStringLiteral("application_test"));
}

void TestApplication::formsShowTitleAsIconName() {
    RecordingApplication application;
    TForm* form = application.CreateForm<TForm>();
    form->SetCaption(QStringLiteral("Caption of its own"));
    QCOMPARE(form->windowIconText(), QStringLiteral("application_test"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Caption of its own"));
}

// The column kind picks what the handler throws: 0 an EInOutError, 1 a std::out_of_range, 2 a
// plain int, which carries no message and so gets the fixed text.
void TestApplication::failureOfHandlerReachesErrorBox_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("file error") << 0 << QStringLiteral("File not found.");
    QTest::newRow("other standard failure")
        << 1 << QStringLiteral("TProgressBar property out of range.");
    QTest::newRow("anything else") << 2 << QStringLiteral("Unknown failure.");
}

void TestApplication::failureOfHandlerReachesErrorBox() {
    QFETCH(int, kind);
    QFETCH(QString, text);
    RecordingApplication application;
    bool laterStepDone = false;
    DispatchEvent([&] {
        if (kind == 0) {
            throw EInOutError(2, "File not found");
        }
        if (kind == 1) {
            throw std::out_of_range("TProgressBar property out of range");
        }
        throw 42;
        laterStepDone = true;
    });
    QVERIFY(!laterStepDone);
    // QCOMPARE leaves the function when it fails, so the count is checked before boxes[0] is read.
    QCOMPARE(application.boxes.size(), std::size_t{1});
    QCOMPARE(application.boxes[0].caption, QStringLiteral("application_test"));
    QCOMPARE(application.boxes[0].text, text);
}

void TestApplication::handlerWithoutFailureShowsNoBox() {
    RecordingApplication application;
    int runs = 0;
    DispatchEvent([&] { ++runs; });
    // An event nobody has assigned a handler to must pass silently, not turn into a failure with a
    // box.
    DispatchEvent(TNotifyEvent{});
    QCOMPARE(runs, 1);
    QVERIFY(application.boxes.empty());
}

// Follows one failure handler being replaced by another. The count in seen is 1 after the first
// failure and must stay 1 through the next two.
void TestApplication::failuresGoWhereTheApplicationRegisteredItsHandler() {
    std::vector<std::exception_ptr> seen;
    SetEventFailureHandler([&seen](std::exception_ptr failure) { seen.push_back(failure); });
    DispatchEvent([] { throw EInOutError(2, "File not found"); });
    QCOMPARE(seen.size(), std::size_t{1});
    {
        // The application takes the failures while it lives ...
        RecordingApplication application;
        DispatchEvent([] { throw EInOutError(2, "File not found"); });
        QCOMPARE(application.boxes.size(), std::size_t{1});
        // The application took the handler's place instead of joining it, so the test's own
        // handler hears nothing of this failure.
        QCOMPARE(seen.size(), std::size_t{1});
    }
    // ... and hands none to anyone once it is gone: standard error tells of them.
    DispatchEvent([] { throw EInOutError(2, "File not found"); });
    // The earlier handler is not put back when the application goes. It holds a reference to the
    // local seen, which ends with this function.
    QCOMPARE(seen.size(), std::size_t{1});
}

void TestApplication::programMaySayMoreOfAFailure_data() {
    QTest::addColumn<QString>("hook");
    QTest::addColumn<QString>("text");
    QTest::newRow("its text") << QStringLiteral("text")
                              << QStringLiteral("File not found (code 2)\nInput file: a.txt");
    QTest::newRow("an empty text leaves the message")
        << QStringLiteral("empty") << QStringLiteral("File not found.");
    QTest::newRow("a hook that fails leaves the message")
        << QStringLiteral("fails") << QStringLiteral("File not found.");
}

void TestApplication::programMaySayMoreOfAFailure() {
    QFETCH(QString, hook);
    QFETCH(QString, text);
    RecordingApplication application;
    std::string seen;
    // The hook notes the message before it can throw, so the check of seen below holds for the
    // failing row too. Its own exception must not replace the failure being reported: the box
    // still shows "File not found."
    application.OnErrorText = [&](const std::exception& failure) {
        seen = failure.what();
        if (hook == QStringLiteral("fails")) {
            throw std::runtime_error("no memory for it");
        }
        return hook == QStringLiteral("text")
                   ? QStringLiteral("File not found (code 2)\nInput file: a.txt")
                   : QString();
    };
    DispatchEvent([] { throw EInOutError(2, "File not found"); });
    QCOMPARE(seen, std::string("File not found"));
    QCOMPARE(application.boxes.size(), std::size_t{1});
    QCOMPARE(application.boxes[0].text, text);
    // What is no standard failure has no message to hand it.
    seen.clear();
    // The hook takes a std::exception, which an int is not, so it is not called and seen stays
    // empty.
    DispatchEvent([] { throw 42; });
    QCOMPARE(seen, std::string());
    // This is the second box of the test, hence back() and not boxes[0].
    QCOMPARE(application.boxes.back().text, QStringLiteral("Unknown failure."));
}

// Uses the real TApplication, because the box's own properties are under test. The locals start
// with values other than the expected ones, so a check cannot pass by default.
void TestApplication::errorBoxIsModalWithErrorIconAndOneButton() {
    TApplication application;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    Qt::WindowModality modality = Qt::NonModal;
    bool sawBox = false;
    // Queued before the failure is raised. DispatchEvent does not return while the modal box is
    // open, so this runs from the box's own event loop.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        sawBox = true;
        // The properties are copied out now, as the box is closed before the checks run.
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons().size();
        modality = box->windowModality();
        // Ends the box's event loop; without the click DispatchEvent would go on waiting for an
        // answer.
        box->button(QMessageBox::Ok)->click();
    });
    DispatchEvent([] { throw EInOutError(5, "File access denied"); });
    QVERIFY(sawBox);
    QCOMPARE(caption, QStringLiteral("application_test"));
    QCOMPARE(text, QStringLiteral("File access denied."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, qsizetype{1});
    QCOMPARE(modality, Qt::ApplicationModal);
}

QTEST_MAIN(TestApplication)
#include "application_test.moc"
