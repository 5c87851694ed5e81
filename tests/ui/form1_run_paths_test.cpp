// SPDX-License-Identifier: GPL-3.0-or-later
// Where the run will read and write, shown on both name fields as their tool tip
// and accessible description: the whole path, following DirPrefix, the fields
// and the current directory, so that opening another directory shows that the
// run still reads the file picked before; names in other encodings shown as the
// lists show them.
#include "controls/path_text.h"
#include "support/form1_fixture.h"
#include "support/legacy_names.h"
#include "ui/run_path.h"

#include <QTest>
#include <string>

// Makes std::string usable as a column type, so names reach the tests as raw bytes instead of
// passing through a QString on the way.
Q_DECLARE_METATYPE(std::string)

class TestForm1RunPaths : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void shownRunPath_data();
    void shownRunPath();
    void runPathKeepsTheBytesOfItsNames();
    void fieldsFollowEveryChange();
    void namesInOtherEncodingsShownAsListed_data();
    void namesInOtherEncodingsShownAsListed();

private:
    // Both fields show these paths, as tool tip and as accessible description.
    void ExpectPaths(const QString& input, const QString& output, int line);

    // init() creates it without starting the window: the tests that need one first put their files
    // in the tree and then call Start(), while those on ShownRunPath() and RunPath() do without.
    std::unique_ptr<Form1Fixture> f_;
};

// A failed QVERIFY2 returns only from ExpectPaths(), so the macro asks whether the test has failed
// and then leaves the calling test too; otherwise it would go on clicking in a wrong state.
// __LINE__ is the line where the macro is used, and the do/while makes it a single statement.
#define EXPECT_PATHS(input, output)                                                                \
    do {                                                                                           \
        ExpectPaths(input, output, __LINE__);                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

void TestForm1RunPaths::init() {
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->tree->IsValid());
}

void TestForm1RunPaths::cleanup() {
    f_.reset();
}

// Stops at the first mismatch, input before output and tool tip before description, so a wrong
// input path hides whatever is wrong with the output.
void TestForm1RunPaths::ExpectPaths(const QString& input, const QString& output, int line) {
    const std::pair<TEdit*, QString> expected[] = {{f_->form->Edit1, input},
                                                   {f_->form->Edit2, output}};
    for (const auto& [field, path] : expected) {
        // QVERIFY2 reports its own place in this helper, the same for every call, so the caller's
        // line is added to the message.
        const QString where = QStringLiteral("(checked at line %1)").arg(line);
        QVERIFY2(field->toolTip() == path,
                 qPrintable(field->toolTip() + QStringLiteral(" != ") + path + where));
        QVERIFY2(
            field->accessibleDescription() == path,
            qPrintable(field->accessibleDescription() + QStringLiteral(" != ") + path + where));
    }
}

// The current directory matters only when the prefix is empty and the name is relative; in the
// other rows it is a directory that must not turn up in the result.
void TestForm1RunPaths::shownRunPath_data() {
    QTest::addColumn<std::string>("prefix");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("shown");
    QTest::newRow("prefix and name")
        << std::string("/home/u/texts/") << QStringLiteral("a.txt") << QStringLiteral("/elsewhere")
        << QStringLiteral("/home/u/texts/a.txt");
    QTest::newRow("no prefix: the current directory")
        << std::string() << QStringLiteral("a.txt") << QStringLiteral("/home/u")
        << QStringLiteral("/home/u/a.txt");
    // The root already ends in a slash, so none is added: "/" and "a.txt" give "/a.txt", while
    // "/home/u" in the row above needs one.
    QTest::newRow("no prefix at the root") << std::string() << QStringLiteral("a.txt")
                                           << QStringLiteral("/") << QStringLiteral("/a.txt");
    // A prefix is joined as it stands, without tidying: its two slashes remain, because the path
    // shown has to be the one the run uses.
    QTest::newRow("the root's prefix, as the run joins it")
        << std::string("//") << QStringLiteral("a.txt") << QStringLiteral("/x")
        << QStringLiteral("//a.txt");
    QTest::newRow("an absolute name alone") << std::string() << QStringLiteral("/etc/a.txt")
                                            << QStringLiteral("/x") << QStringLiteral("/etc/a.txt");
    QTest::newRow("a relative name with directories")
        << std::string() << QStringLiteral("sub/a.txt") << QStringLiteral("/home/u")
        << QStringLiteral("/home/u/sub/a.txt");
    QTest::newRow("no name: the prefix alone")
        << std::string("/d/") << QString() << QStringLiteral("/x") << QStringLiteral("/d/");
    // With neither prefix nor name the result is empty and not the current directory; this is what
    // keeps the input field without a path until a file is chosen.
    QTest::newRow("nothing: no path")
        << std::string() << QString() << QStringLiteral("/x") << QString();
    // One mark for each byte that is not UTF-8: five for the directory's name and one at the end
    // of "caf".
    QTest::newRow("bytes in another encoding, as the lists show them")
        << "/" + kCp1251Directory + "/" << DecodeName(kLatin1File) << QStringLiteral("/x")
        << QStringLiteral("/\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD/caf\uFFFD.txt");
}

void TestForm1RunPaths::shownRunPath() {
    QFETCH(std::string, prefix);
    QFETCH(QString, name);
    QFETCH(QString, current);
    QFETCH(QString, shown);
    QCOMPARE(ShownRunPath(prefix, name, current), shown);
}

// A replacement mark no longer tells which byte it stands for, so a shown path cannot be turned
// back into a file name. RunPath() therefore has to return a text from which EncodeName() recovers
// the exact bytes, and ShownText() of it must agree with what ShownRunPath() displays.
void TestForm1RunPaths::runPathKeepsTheBytesOfItsNames() {
    const std::string prefix = "/" + kCp1251Directory + "/";
    const QString path = RunPath(prefix, DecodeName(kLatin1File), QStringLiteral("/x"));
    QCOMPARE(EncodeName(path), prefix + kLatin1File);
    QCOMPARE(ShownText(path), ShownRunPath(prefix, DecodeName(kLatin1File), QStringLiteral("/x")));
    // Relative, it resolves against the current directory, which keeps its bytes too.
    const QString current = DecodeName("/" + kCp1251Directory);
    QCOMPARE(EncodeName(RunPath(std::string(), DecodeName(kLatin1File), current)),
             "/" + kCp1251Directory + "/" + kLatin1File);
}

// Walks one window through opening, picking, naming, running and opening again, with both fields
// checked after each step. Each step builds on the state left by the one before, so they cannot be
// reordered.
void TestForm1RunPaths::fieldsFollowEveryChange() {
    f_->tree->MakeDirectory(QStringLiteral("texts/later"));
    f_->tree->MakeFile(QStringLiteral("texts/story.txt"), SampleText());
    // The same name in both directories: after the run the input field can then be seen to mean
    // the other file, though its text is still story.txt.
    f_->tree->MakeFile(QStringLiteral("texts/later/story.txt"), QByteArrayLiteral("new\r\n"));
    QVERIFY(f_->Start());
    TForm1& form = *f_->form;
    const QString texts = f_->tree->Path(QStringLiteral("texts"));
    const QString later = f_->tree->Path(QStringLiteral("texts/later"));

    // Nothing chosen: no input; the output would be 1.txt where the window is.
    EXPECT_PATHS(QString(), f_->tree->Path(QStringLiteral("1.txt")));
    // Opening a directory moves the proposed output, but with no file picked there is still no
    // input.
    QVERIFY(f_->OpenDirectory(texts));
    EXPECT_PATHS(QString(), texts + QStringLiteral("/1.txt"));
    QVERIFY(f_->ClickFile(QStringLiteral("story.txt")));
    EXPECT_PATHS(texts + QStringLiteral("/story.txt"), texts + QStringLiteral("/1.txt"));
    // Clicking the output field proposes the input's name with an underscore in front: 1.txt gives
    // way to _story.txt.
    f_->Click(form.Edit2);
    EXPECT_PATHS(texts + QStringLiteral("/story.txt"), texts + QStringLiteral("/_story.txt"));
    // Selects the proposed name so that typing replaces it; otherwise the typed letters would be
    // added to _story.txt.
    QTest::keyClick(form.Edit2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.Edit2, QStringLiteral("mine.txt"));
    EXPECT_PATHS(texts + QStringLiteral("/story.txt"), texts + QStringLiteral("/mine.txt"));

    // Another directory open: the run still reads and writes beside the file picked.
    QVERIFY(f_->OpenDirectory(later));
    EXPECT_PATHS(texts + QStringLiteral("/story.txt"), texts + QStringLiteral("/mine.txt"));
    f_->Click(form.Button1);
    // Compares the path shown with what happened on disk: the output is beside the file picked,
    // and the next check makes sure that none was written in the directory open at the time.
    QVERIFY(f_->Exists(QStringLiteral("texts/mine.txt")));
    QVERIFY(!f_->Exists(QStringLiteral("texts/later/mine.txt")));
    // The run cleared DirPrefix: the same name now resolves where the window is.
    EXPECT_PATHS(later + QStringLiteral("/story.txt"), later + QStringLiteral("/1.txt"));
    // With DirPrefix empty the input follows the open directory again, and the output is back at
    // 1.txt: the typed mine.txt did not outlast the run.
    QVERIFY(f_->OpenDirectory(texts));
    EXPECT_PATHS(texts + QStringLiteral("/story.txt"), texts + QStringLiteral("/1.txt"));
}

void TestForm1RunPaths::namesInOtherEncodingsShownAsListed_data() {
    QTest::addColumn<std::string>("directory");
    QTest::addColumn<std::string>("file");
    QTest::newRow("CP1251") << kCp1251Directory << kCp1251File;
    QTest::newRow("Latin-1") << kLatin1Directory << kLatin1File;
}

void TestForm1RunPaths::namesInOtherEncodingsShownAsListed() {
    QFETCH(std::string, directory);
    QFETCH(std::string, file);
    // The names are not valid UTF-8, so they are created from bytes; the check stops the test here
    // if the directory cannot be made.
    QVERIFY(f_->tree->MakeDirectoryBytes(directory));
    QVERIFY(f_->tree->MakeFileBytes(directory + "/" + file, "text\r\n"));
    QVERIFY(f_->Start());
    TForm1& form = *f_->form;
    // DecodeName() keeps the bytes recoverable, so the directory can be found by this text; the
    // form with marks, made by ShownText() below, serves only for comparison.
    QVERIFY(f_->OpenDirectory(DecodeName(f_->tree->PathBytes(directory))));
    QVERIFY(f_->ClickFile(DecodeName(file)));
    f_->Click(form.Edit2);
    const QString shownDirectory = ShownText(DecodeName(f_->tree->PathBytes(directory)));
    // Each byte that is not UTF-8 shows as one mark, as the file list shows the name.
    const QString listed = form.FileListBox1->currentItem()->text();
    // Makes sure that the row really tests something: a name listed without any mark would satisfy
    // the comparison below even if such bytes were never handled.
    QVERIFY(listed.contains(QChar::ReplacementCharacter));
    // The output adds only an underscore to the listed name, so the proposal, too, has to carry
    // over the bytes that cannot be shown.
    EXPECT_PATHS(shownDirectory + QLatin1Char('/') + listed,
                 shownDirectory + QStringLiteral("/_") + listed);
}

QTEST_MAIN(TestForm1RunPaths)
#include "form1_run_paths_test.moc"
