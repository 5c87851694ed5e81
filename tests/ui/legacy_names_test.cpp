// SPDX-License-Identifier: GPL-3.0-or-later
// Files and directories named in the legacy code pages of old archives: listed,
// opened, picked and converted into "_" followed by exactly the same bytes.
#include "controls/path_text.h"
#include "support/form1_fixture.h"
#include "support/legacy_names.h"

#include <QTest>
#include <dirent.h>
#include <filesystem>
#include <set>

namespace {
// The names in `directory`, by bytes.
std::set<std::string> NamesIn(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        // native() hands over the stored bytes with no decoding, so two names that would look
        // alike once decoded still count as different.
        names.insert(entry.path().filename().native());
    }
    return names;
}
} // namespace

// Lets std::string travel through the test data table: addColumn and QFETCH need the type known to
// Qt's meta-type system, and the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::string)

class TestLegacyNames : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void convertsIntoUnderscoreAndTheSameBytes_data();
    void convertsIntoUnderscoreAndTheSameBytes();
    void editedNameKeepsTheBytesItKeeps();
    void startedInsideALegacyDirectory();
    void listsOfferOnlyWhatCanBeUsed();

private:
    // What the core makes of the file `relative` (bytes) under `mode`.
    QByteArray Converted(const std::string& relative, ConversionMode mode) const;

    // Built in init and dropped in cleanup, which Qt Test calls around every data row, so no row
    // sees the files of another.
    std::unique_ptr<Form1Fixture> f_;
};

void TestLegacyNames::init() {
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->tree->IsValid());
}

void TestLegacyNames::cleanup() {
    f_.reset();
}

QByteArray TestLegacyNames::Converted(const std::string& relative, ConversionMode mode) const {
    class Silent : public ProgressSink {
        void SetMaximum(std::int64_t) override {}
        void StepBy(std::int64_t) override {}
    } silent;
    // Runs the core without the window to get the expected bytes. The scratch output lies in the
    // root of the tree, not beside an input in a subdirectory.
    RunConversion("", f_->tree->PathBytes(relative), f_->tree->PathBytes("reference.out"), mode,
                  silent);
    const std::string result = f_->tree->ReadBytes("reference.out");
    // Removed only after its bytes are read; the root is left without a file that no test asked
    // for.
    std::filesystem::remove(f_->tree->PathBytes("reference.out"));
    return QByteArray::fromStdString(result);
}

void TestLegacyNames::convertsIntoUnderscoreAndTheSameBytes_data() {
    QTest::addColumn<std::string>("directory");
    QTest::addColumn<std::string>("file");
    QTest::newRow("CP1251") << kCp1251Directory << kCp1251File;
    // Two code pages in one path: no single decoding fits the whole of it, so directory and file
    // must each keep their own bytes.
    QTest::newRow("CP866 file in a CP1251 directory") << kCp1251Directory << kCp866File;
    QTest::newRow("KOI8-R") << kCp1251Directory << kKoi8File;
    QTest::newRow("Latin-1") << kLatin1Directory << kLatin1File;
}

void TestLegacyNames::convertsIntoUnderscoreAndTheSameBytes() {
    QFETCH(std::string, directory);
    QFETCH(std::string, file);
    QVERIFY(f_->tree->MakeDirectoryBytes(directory));
    QVERIFY(f_->tree->MakeFileBytes(directory + "/" + file, SampleText().toStdString()));
    QVERIFY(f_->Start());
    TForm1& form = *f_->form;

    // The bytes become text on the way into the window and are turned back for each comparison, so
    // a lossy step in either direction shows up here.
    QVERIFY(f_->OpenDirectory(DecodeName(f_->tree->PathBytes(directory))));
    QCOMPARE(EncodeName(form.FileListBox1->Directory()), f_->tree->PathBytes(directory));
    // Opening a directory in the window also moves the working directory of the process.
    QCOMPARE(std::filesystem::current_path().native(), f_->tree->PathBytes(directory));
    QVERIFY(f_->ClickFile(DecodeName(file)));
    QCOMPARE(EncodeName(form.Edit1->Text()), file);
    // The prefix is compared without EncodeName: it holds bytes already, and ends in a slash.
    QCOMPARE(form.DirPrefix, f_->tree->PathBytes(directory) + "/");
    f_->Click(form.Edit2);
    QCOMPARE(EncodeName(form.Edit2->Text()), "_" + file);
    f_->Click(form.RadioButton2);
    // A second click on the output name must leave it alone: the check of the directory below
    // expects one underscore in front, not two.
    f_->Click(form.Edit2);
    f_->Click(form.Button1);

    QVERIFY(f_->BoxTexts().isEmpty());
    // The whole set is compared, so an output under a re-encoded name fails, and so does any
    // additional file.
    QCOMPARE(NamesIn(f_->tree->PathBytes(directory)), (std::set<std::string>{file, "_" + file}));
    QCOMPARE(QByteArray::fromStdString(f_->tree->ReadBytes(directory + "/_" + file)),
             Converted(directory + "/" + file, ConversionMode::RemoveFormatting));
}

void TestLegacyNames::editedNameKeepsTheBytesItKeeps() {
    QVERIFY(f_->tree->MakeFileBytes(kCp1251File, SampleText().toStdString()));
    QVERIFY(f_->Start());
    TForm1& form = *f_->form;
    QVERIFY(f_->ClickFile(DecodeName(kCp1251File)));
    // The proposed name, its ".txt" replaced by ".out" from the keyboard.
    f_->Click(form.Edit2);
    // The cursor goes to the end first, so that the three Backspaces take "txt" and leave the dot,
    // wherever the click put it.
    QTest::keyClick(form.Edit2, Qt::Key_End);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(form.Edit2, Qt::Key_Backspace);
    }
    QTest::keyClicks(form.Edit2, QStringLiteral("out"));
    f_->Click(form.Button1);
    std::string output = "_" + kCp1251File;
    // Works on bytes: the three letters at the end are ASCII, one byte each, so three bytes match
    // the three keys pressed.
    output.replace(output.size() - 3, 3, "out");
    QVERIFY(f_->BoxTexts().isEmpty());
    QVERIFY(f_->tree->ExistsBytes(output));
    // No mode was clicked in this test, so the expected bytes are those of RemoveEmptyLines, the
    // mode the window starts with.
    QCOMPARE(QByteArray::fromStdString(f_->tree->ReadBytes(output)),
             Converted(kCp1251File, ConversionMode::RemoveEmptyLines));
}

void TestLegacyNames::startedInsideALegacyDirectory() {
    QVERIFY(f_->tree->MakeDirectoryBytes(kCp1251Directory));
    QVERIFY(f_->tree->MakeFileBytes(kCp1251Directory + "/" + kKoi8File, "a\r\n\r\nb"));
    // Has to come before Start: the window takes its first directory from the working directory.
    std::filesystem::current_path(f_->tree->PathBytes(kCp1251Directory));
    QVERIFY(f_->Start());
    TForm1& form = *f_->form;
    QCOMPARE(EncodeName(form.DirectoryListBox1->Directory()),
             f_->tree->PathBytes(kCp1251Directory));
    // With a single entry, one press of the Down key can only pick that file.
    QCOMPARE(form.FileListBox1->count(), 1);
    // Picked by keyboard, converted into the default name beside it.
    form.FileListBox1->setFocus();
    PressKey(Qt::Key_Down);
    QCOMPARE(EncodeName(form.Edit1->Text()), kKoi8File);
    f_->Click(form.Button1);
    QVERIFY(f_->BoxTexts().isEmpty());
    // The output field was never touched, and the result goes to 1.txt in the directory of the
    // input.
    QCOMPARE(QByteArray::fromStdString(f_->tree->ReadBytes(kCp1251Directory + "/1.txt")),
             Converted(kCp1251Directory + "/" + kKoi8File, ConversionMode::RemoveEmptyLines));
}

void TestLegacyNames::listsOfferOnlyWhatCanBeUsed() {
    QVERIFY(f_->tree->MakeDirectoryBytes("texts"));
    QVERIFY(f_->tree->MakeFileBytes("story.txt"));
    // Named like a text file, so only its kind can keep it off the list. Opening a FIFO for
    // reading normally blocks until a writer comes.
    QVERIFY(f_->tree->MakeFifo("pipe.txt"));
    QVERIFY(f_->tree->MakeLink("texts", "texts link"));
    QVERIFY(f_->tree->MakeLink("story.txt", "story link.txt"));
    for (const char* device : {"/dev/null", "/dev/zero"}) {
        // substr(5) cuts off "/dev/", so "/dev/null" gets a link called "null.txt".
        QVERIFY(f_->tree->MakeLink(device, std::string(device).substr(5) + ".txt"));
    }
    // A link counts as what it leads to: this one must stay off the list, while the link to
    // story.txt is offered.
    QVERIFY(f_->tree->MakeLink("pipe.txt", "fifo link.txt"));
    QVERIFY(f_->Start());
    TForm1& form = *f_->form;
    QStringList files;
    for (int row = 0; row < form.FileListBox1->count(); ++row) {
        files << form.FileListBox1->EntryName(row);
    }
    QCOMPARE(files, (QStringList{QStringLiteral("story link.txt"), QStringLiteral("story.txt")}));
    QStringList directories;
    for (int row = 0; row < form.DirectoryListBox1->count(); ++row) {
        directories << form.DirectoryListBox1->EntryPath(row);
    }
    // Skips the entries up to and including the root of the tree. If the root were not listed,
    // indexOf would give -1 and the whole list would be compared.
    const QStringList subdirectories = directories.mid(directories.indexOf(f_->tree->Root()) + 1);
    QCOMPARE(subdirectories, (QStringList{f_->tree->Path(QStringLiteral("texts")),
                                          f_->tree->Path(QStringLiteral("texts link"))}));
}

QTEST_MAIN(TestLegacyNames)
#include "legacy_names_test.moc"
