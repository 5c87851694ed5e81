// SPDX-License-Identifier: GPL-3.0-or-later
// What the error box says of a failure: the message as always, the system's
// words after an "I/O error N", and a line naming the failed file as the
// fields show it; on the real window, through the application's error box.
#include "errors/in_out_error.h"
#include "support/form1_fixture.h"
#include "ui/failure_text.h"

#include <QTest>
#include <cerrno>
#include <clocale>
#include <stdexcept>

namespace {
// The failures of the table: an EInOutError of a code, with the errno behind it
// and its file, or a failure of another kind.
struct Failure {
    // Passed on both as the error's code and to InOutErrorMessage(), so the message and the code
    // of a row cannot disagree. Ignored, like the fields below it, when otherMessage is set.
    int code = 0;
    // Zero means that no system error lies behind the failure: code 1005 with 0 here gives "I/O
    // error 1005.", while with EIO it gives "I/O error 1005 (Input/output error)".
    int systemError = 0;
    FileRole role = FileRole::None;
    std::string path;
    std::string otherMessage; // set: a std::out_of_range with this message instead
};
} // namespace

// Lets the test table store a Failure in a QVariant, which addColumn<Failure>() and QFETCH rely
// on. It specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Failure)

class TestFailureText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void formatsFailure_data();
    void formatsFailure();
    void windowsBoxNamesTheFileOfItsFields();
    void missingInputIsNamed();

private:
    // Built anew by init() before each test function and each row of a table, so no row sees the
    // boxes or the files of another.
    std::unique_ptr<Form1Fixture> f_;
};

// Runs once, after QTEST_MAIN has made the application. On Unix QApplication takes over the user's
// locale when it is constructed, so setting the category earlier would be undone and "File too
// large" could come out translated.
void TestFailureText::initTestCase() {
    // The system's explanations in the words the table expects.
    std::setlocale(LC_MESSAGES, "C");
}

// A failed QVERIFY returns from init(), and Qt Test then leaves out the test function, so the
// tests may use f_->form without checking it.
void TestFailureText::init() {
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->tree->IsValid());
    f_->tree->MakeDirectory(QStringLiteral("texts"));
    f_->tree->MakeFile(QStringLiteral("texts/notes.txt"), SampleText());
    QVERIFY(f_->Start());
}

void TestFailureText::cleanup() {
    f_.reset();
}

// The prefix ends in a slash, so what is left of a path after it is the name as typed:
// "/home/u/texts/nowhere/out.txt" becomes "nowhere/out.txt". A path that does not begin with the
// prefix stays as it is.
void TestFailureText::formatsFailure_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("text");
    const QString prefix = QStringLiteral("/home/u/texts/");
    QTest::newRow("a message of its own, no file")
        << Failure{io_code::FileNotFound, ENOENT, FileRole::None, {}, {}} << prefix
        << QStringLiteral("File not found.");
    QTest::newRow("the input, as its field shows it")
        << Failure{io_code::FileNotFound, ENOENT, FileRole::Input, "/home/u/texts/notes.txt", {}}
        << prefix << QStringLiteral("File not found.\nInput file: notes.txt");
    QTest::newRow("the output, as its field shows it")
        << Failure{io_code::DiskFull, ENOSPC, FileRole::Output, "/home/u/texts/_notes.txt", {}}
        << prefix << QStringLiteral("Disk full.\nOutput file: _notes.txt");
    QTest::newRow("a finding of the program's own, with its file")
        << Failure{io_code::SameFile, 0, FileRole::Output, "/home/u/texts/notes.txt", {}} << prefix
        << QStringLiteral("Input and output are the same file.\nOutput file: notes.txt");
    // EIO is 5 on Linux, so the sum is the 1005 written out in the expected text. With an
    // explanation the first line ends in the bracket, without the full stop that the unexplained
    // form has.
    QTest::newRow("EIO, above the listed codes, explained")
        << Failure{io_code::UnmatchedSystemError + EIO, EIO, FileRole::None, {}, {}} << prefix
        << QStringLiteral("I/O error 1005 (Input/output error)");
    // Here the code is the errno value itself, 27 on Linux, with nothing added: a number without a
    // message of its own is explained in the same way as one above UnmatchedSystemError.
    QTest::newRow("EFBIG, explained, with the output")
        << Failure{EFBIG, EFBIG, FileRole::Output, "/home/u/texts/_notes.txt", {}} << prefix
        << QStringLiteral("I/O error 27 (File too large)\nOutput file: _notes.txt");
    QTest::newRow("an I/O error without the system's number: nothing to explain")
        << Failure{1005, 0, FileRole::None, {}, {}} << prefix << QStringLiteral("I/O error 1005.");
    QTest::newRow("a name typed with a path of its own keeps it")
        << Failure{io_code::PathNotFound,
                   ENOENT,
                   FileRole::Output,
                   "/home/u/texts/nowhere/out.txt",
                   {}}
        << prefix << QStringLiteral("Invalid filename.\nOutput file: nowhere/out.txt");
    QTest::newRow("no prefix: the name as given")
        << Failure{io_code::FileNotFound, ENOENT, FileRole::Input, "notes.txt", {}} << QString()
        << QStringLiteral("File not found.\nInput file: notes.txt");
    QTest::newRow("a path outside the prefix is shown whole")
        << Failure{io_code::AccessDenied, EACCES, FileRole::Output, "/elsewhere/out.txt", {}}
        << prefix << QStringLiteral("File access denied.\nOutput file: /elsewhere/out.txt");
    // The path is the prefix and no more, so nothing remains to be named and the second line is
    // left out altogether, instead of ending in a bare "Input file: ".
    QTest::newRow("an empty field names nothing")
        << Failure{io_code::FileNotFound, ENOENT, FileRole::Input, "/home/u/texts/", {}} << prefix
        << QStringLiteral("File not found.");
    // None of the three bytes forms a UTF-8 sequence with the one after it, so each gives a
    // replacement mark of its own: three bytes, three marks.
    QTest::newRow("bytes that are not UTF-8 show as the field shows them")
        << Failure{io_code::FileNotFound,
                   ENOENT,
                   FileRole::Input,
                   "/home/u/texts/\xcf\xf0\xe8.txt",
                   {}}
        << prefix << QStringLiteral("File not found.\nInput file: \uFFFD\uFFFD\uFFFD.txt");
    QTest::newRow("another kind of failure: its message")
        << Failure{0, 0, FileRole::None, {}, "TProgressBar property out of range"} << prefix
        << QStringLiteral("TProgressBar property out of range.");
}

void TestFailureText::formatsFailure() {
    QFETCH(Failure, failure);
    QFETCH(QString, prefix);
    QFETCH(QString, text);
    // Paths in a failure are bytes, so the prefix is turned into bytes too before the two are
    // compared.
    const std::string prefixBytes = EncodeName(prefix);
    // Any exception other than EInOutError carries neither code nor file: only its message is
    // expected, with a full stop added.
    if (!failure.otherMessage.empty()) {
        QCOMPARE(FailureText(std::out_of_range(failure.otherMessage), prefixBytes), text);
        return;
    }
    const EInOutError error(failure.code, InOutErrorMessage(failure.code), failure.systemError,
                            {failure.role, failure.path});
    QCOMPARE(FailureText(error, prefixBytes), text);
}

void TestFailureText::windowsBoxNamesTheFileOfItsFields() {
    // A failure of the output after a pick, raised where the window's handlers
    // run: the box names it by the output field's name, not its full path.
    QVERIFY(f_->OpenDirectory(f_->tree->Path(QStringLiteral("texts"))));
    QVERIFY(f_->ClickFile(QStringLiteral("notes.txt")));
    // Read after the pick, because DirPrefix is empty when the window starts. Building the path
    // from it makes the prefix match, which is what shortens the name in the box.
    const std::string path = f_->form->DirPrefix + "_notes.txt";
    DispatchEvent([&path] { throw InOutErrorFromErrno(EIO, path, FileRole::Output); });
    QCOMPARE(f_->BoxTexts(), QStringList{QStringLiteral("I/O error 1005 (Input/output error)\n"
                                                        "Output file: _notes.txt")});
}

void TestFailureText::missingInputIsNamed() {
    TForm1& form = *f_->form;
    QVERIFY(f_->OpenDirectory(f_->tree->Path(QStringLiteral("texts"))));
    QVERIFY(f_->ClickFile(QStringLiteral("notes.txt")));
    // Removed only after the pick: the fields still name the file, so it is the run started by
    // Button1 that finds it missing.
    QVERIFY(QFile::remove(f_->tree->Path(QStringLiteral("texts/notes.txt"))));
    f_->Click(form.Button1);
    // Checked first because first() must not be called on an empty list; a failed QCOMPARE leaves
    // the function here.
    QCOMPARE(f_->BoxTexts().size(), 1);
    QCOMPARE(f_->BoxTexts().first().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("File not found."));
    QCOMPARE(f_->BoxTexts().first(), QStringLiteral("File not found.\nInput file: notes.txt"));
}

// The Q_OBJECT class is defined in a .cpp, so its generated code has to be included below, after
// the class is complete.
QTEST_MAIN(TestFailureText)
#include "failure_text_test.moc"
