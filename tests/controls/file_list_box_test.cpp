// SPDX-License-Identifier: GPL-3.0-or-later
// The file list: what it lists, applying a directory, and every selection by
// mouse or keyboard firing OnClick.
#include "controls/directory_entries.h"
#include "controls/path_text.h"
#include "errors/in_out_error.h"
#include "support/legacy_names.h"
#include "support/recording_application.h"
#include "support/sample_form.h"
#include "support/temporary_tree.h"

#include <QTest>
#include <string>

// Runs the file list of a sample form against a real temporary directory tree and checks what it
// lists, what becomes selected and how often OnClick fires. Before every test and data row, init
// builds the tree, application and form anew and hooks OnClick so that each click appends the
// selected name to clicked_. Tests compare clicked_ with the whole expected history, so a missing
// click shows up as clearly as an extra one. Tests of odd names and links first switch the list to
// a directory of their own, and compare names as bytes where the shown text would lose them.
Q_DECLARE_METATYPE(std::string)

class TestFileListBox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsMatchingFilesSortedWithoutCase_data();
    void listsMatchingFilesSortedWithoutCase();
    void applyingDirectoryRereadsWithNothingSelected();
    void applyingVanishedDirectoryFails();
    void mouseSelectionFiresClick();
    void keyboardSelectionFiresClick_data();
    void keyboardSelectionFiresClick();
    void firstArrowWithoutSelectionSelectsFirstEntry_data();
    void firstArrowWithoutSelectionSelectsFirstEntry();
    void typedPrefixSelectsFirstMatch_data();
    void typedPrefixSelectsFirstMatch();
    void pauseStartsNewPrefix();
    void unstampedKeysTimedByProgramClock();
    void fileNameJoinsDirectoryAndEntry();
    void listsEveryNameButOnlyRegularFiles();
    void leavesOutFilesOfTheKernel();
    void selectionGivesBackTheNameBytes_data();
    void selectionGivesBackTheNameBytes();

private:
    // Makes "mixed": files of legacy names, and links to what is no regular
    // file; the list then shows it.
    void ShowMixedDirectory();
    // Gives the text as shown, where undecodable bytes are already replaced by marks; tests that
    // need the exact name go through EntryName and EncodeName instead.
    QStringList Names() const;

    // These three stand in the order init makes them, since the form opens on the tree's root and
    // so needs the tree to exist first.
    std::unique_ptr<TemporaryTree> tree_;
    std::unique_ptr<RecordingApplication> application_;
    std::unique_ptr<SampleForm> form_;
    QStringList clicked_;
    // The program's clock as the list reads it for keys without a stamp; it
    // stands still unless a test moves it.
    std::int64_t clockMs_ = 0;
};

// Qt Test calls this before each data row too, so no row sees the selection, mask or directory
// that another left behind.
void TestFileListBox::init() {
    tree_ = std::make_unique<TemporaryTree>();
    QVERIFY(tree_->IsValid());
    // The names mix upper and lower case, a hidden file and endings other than .txt, so that
    // sorting, mask and hiding each have something to get wrong.
    for (const char* name : {"b.txt", "NOTES.TXT", "apple.txt", "Banana.txt", "bar.txt",
                             ".hidden.txt", "image.png", "readme", "c.txt.bak"}) {
        tree_->MakeFile(QString::fromLatin1(name));
    }
    // A directory whose name fits the mask: it must stay out of the list because of its kind, not
    // its name.
    tree_->MakeDirectory(QStringLiteral("folder.txt"));
    tree_->MakeDirectory(QStringLiteral("sub"));
    tree_->MakeFile(QStringLiteral("sub/only.txt"));
    application_ = std::make_unique<RecordingApplication>();
    form_ = std::make_unique<SampleForm>();
    form_->files->SetMask(QStringLiteral("*.txt"));
    // One test object serves all tests, so the recorded clicks and the clock have to be reset by
    // hand.
    clicked_.clear();
    clockMs_ = 0;
    // The list gets a function rather than a number: it reads clockMs_ at each call, so a test
    // moves time by assigning to the field.
    form_->files->SetTypeAheadClock([this] { return clockMs_; });
    form_->files->OnClick = [this] {
        clicked_ << form_->files->SelectedName();
    };
    // Keys are sent to the focus widget, which exists only while a window is active; without this
    // check the keyboard tests would have no target.
    QVERIFY(form_->ShowActive());
}

// Takes things down in the reverse order of init, so the form goes while its application and the
// directory it shows are still there.
void TestFileListBox::cleanup() {
    form_.reset();
    application_.reset();
    tree_.reset();
}

QStringList TestFileListBox::Names() const {
    QStringList names;
    for (int row = 0; row < form_->files->count(); ++row) {
        names << form_->files->item(row)->text();
    }
    return names;
}

// In the expected order "b.txt" precedes "Banana.txt" because the dot sorts before "a", and
// "NOTES.TXT" comes after "bar.txt"; an order by bytes would put both capitalised names ahead of
// "apple.txt".
void TestFileListBox::listsMatchingFilesSortedWithoutCase_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("text files, any case")
        << QStringLiteral("*.txt")
        << QStringList{QStringLiteral("apple.txt"), QStringLiteral("b.txt"),
                       QStringLiteral("Banana.txt"), QStringLiteral("bar.txt"),
                       QStringLiteral("NOTES.TXT")};
    QTest::newRow("upper-case mask")
        << QStringLiteral("B*.TXT")
        << QStringList{QStringLiteral("b.txt"), QStringLiteral("Banana.txt"),
                       QStringLiteral("bar.txt")};
    // "c.txt.bak" appears here but not under "*.txt", as a mask has to fit the whole name.
    // ".hidden.txt", "folder.txt" and "sub" stay out even under "*".
    QTest::newRow("everything but hidden files and directories")
        << QStringLiteral("*")
        << QStringList{QStringLiteral("apple.txt"),  QStringLiteral("b.txt"),
                       QStringLiteral("Banana.txt"), QStringLiteral("bar.txt"),
                       QStringLiteral("c.txt.bak"),  QStringLiteral("image.png"),
                       QStringLiteral("NOTES.TXT"),  QStringLiteral("readme")};
}

void TestFileListBox::listsMatchingFilesSortedWithoutCase() {
    QFETCH(QString, mask);
    QFETCH(QStringList, names);
    form_->files->SetMask(mask);
    // Nothing has applied a directory yet: the form is expected to open on the tree's root by
    // itself.
    QCOMPARE(form_->files->Directory(), tree_->Root());
    QCOMPARE(Names(), names);
}

void TestFileListBox::applyingDirectoryRereadsWithNothingSelected() {
    auto* list = form_->files;
    list->setFocus();
    // Selects an entry first, so that there is a selection to lose and exactly one click on
    // record.
    PressKey(Qt::Key_Down);
    QCOMPARE(clicked_.size(), 1);
    list->ApplyDirectory(tree_->Path(QStringLiteral("sub")));
    QCOMPARE(list->Directory(), tree_->Path(QStringLiteral("sub")));
    // Applying a directory also moves the working directory of the whole process, not just the
    // list.
    QCOMPARE(CurrentDirectory(), tree_->Path(QStringLiteral("sub")));
    QCOMPARE(Names(), QStringList{QStringLiteral("only.txt")});
    QCOMPARE(list->Mask(), QStringLiteral("*.txt"));
    QCOMPARE(list->ItemIndex(), -1);
    QCOMPARE(list->FileName(), QString());
    // Still the one click from the Down key: dropping the selection is not a selection and must
    // not fire OnClick.
    QCOMPARE(clicked_.size(), 1);
}

void TestFileListBox::applyingVanishedDirectoryFails() {
    const QString gone = tree_->Path(QStringLiteral("gone"));
    try {
        form_->files->ApplyDirectory(gone);
        // Reached only if nothing was thrown; without it a silent success would pass.
        QFAIL("no failure");
    } catch (const EInOutError& error) {
        QCOMPARE(error.ErrorCode(), 2);
    }
    // A failed apply leaves both the list's directory and the process's working directory where
    // they were.
    QCOMPARE(form_->files->Directory(), tree_->Root());
    QCOMPARE(CurrentDirectory(), tree_->Root());
}

void TestFileListBox::mouseSelectionFiresClick() {
    auto* list = form_->files;
    // Row 2 is "Banana.txt" in the sorted list. The rectangle is in viewport coordinates, so the
    // click goes to the viewport and not to the list itself.
    const QPoint third = list->visualItemRect(list->item(2)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
    QCOMPARE(clicked_, QStringList{QStringLiteral("Banana.txt")});
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(0)).center());
    QCOMPARE(clicked_, (QStringList{QStringLiteral("Banana.txt"), QStringLiteral("apple.txt")}));
    // Below the entries: no selection made, none lost.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 180));
    QCOMPARE(clicked_.size(), 2);
    QCOMPARE(list->SelectedName(), QStringLiteral("apple.txt"));
}

void TestFileListBox::keyboardSelectionFiresClick_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("selected");
    QTest::newRow("Down") << int(Qt::Key_Down) << QStringLiteral("bar.txt");
    QTest::newRow("Up") << int(Qt::Key_Up) << QStringLiteral("b.txt");
    QTest::newRow("End") << int(Qt::Key_End) << QStringLiteral("NOTES.TXT");
    QTest::newRow("Home") << int(Qt::Key_Home) << QStringLiteral("apple.txt");
}

void TestFileListBox::keyboardSelectionFiresClick() {
    QFETCH(int, key);
    QFETCH(QString, selected);
    auto* list = form_->files;
    list->setFocus();
    // Starts from "Banana.txt" with neighbours on both sides, so each key leads to a different
    // entry. Setting the row in code fires no click: the comparison below expects only the one
    // from the key.
    list->setCurrentRow(2);
    PressKey(static_cast<Qt::Key>(key));
    QCOMPARE(clicked_, QStringList{selected});
}

void TestFileListBox::firstArrowWithoutSelectionSelectsFirstEntry_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Down") << int(Qt::Key_Down);
    QTest::newRow("Up") << int(Qt::Key_Up);
}

// With nothing selected, Up and Down both land on "apple.txt" instead of moving past it. The
// second key then goes on to "b.txt", which shows that the first entry had really become the
// current one.
void TestFileListBox::firstArrowWithoutSelectionSelectsFirstEntry() {
    QFETCH(int, key);
    auto* list = form_->files;
    list->ApplyDirectory(tree_->Root());
    list->setFocus(Qt::TabFocusReason);
    PressKey(static_cast<Qt::Key>(key));
    QCOMPARE(clicked_, QStringList{QStringLiteral("apple.txt")});
    PressKey(Qt::Key_Down);
    QCOMPARE(clicked_, (QStringList{QStringLiteral("apple.txt"), QStringLiteral("b.txt")}));
}

// Each key that finds a match clicks once, even if the entry stays the same, so a row lists one
// click per key. For "bar" the prefixes "b", "ba" and "bar" select "b.txt", "Banana.txt" and
// "bar.txt"; two backspaces then walk back through "ba" and "b".
void TestFileListBox::typedPrefixSelectsFirstMatch_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("clicks");
    QTest::newRow("one letter") << QStringLiteral("b") << QStringList{QStringLiteral("b.txt")};
    QTest::newRow("prefix without regard to case")
        << QStringLiteral("BA")
        << QStringList{QStringLiteral("b.txt"), QStringLiteral("Banana.txt")};
    QTest::newRow("longer prefix")
        << QStringLiteral("bar")
        << QStringList{QStringLiteral("b.txt"), QStringLiteral("Banana.txt"),
                       QStringLiteral("bar.txt")};
    QTest::newRow("same entry again still clicks")
        << QStringLiteral("no")
        << QStringList{QStringLiteral("NOTES.TXT"), QStringLiteral("NOTES.TXT")};
    QTest::newRow("no match selects nothing") << QStringLiteral("z") << QStringList{};
    // Backspace empties the prefix here, and an empty prefix selects the first entry instead of
    // clearing the selection.
    QTest::newRow("backspace back to the first entry")
        << QStringLiteral("n\b")
        << QStringList{QStringLiteral("NOTES.TXT"), QStringLiteral("apple.txt")};
    QTest::newRow("backspace to a shorter prefix")
        << QStringLiteral("bar\b\b")
        << QStringList{QStringLiteral("b.txt"), QStringLiteral("Banana.txt"),
                       QStringLiteral("bar.txt"), QStringLiteral("Banana.txt"),
                       QStringLiteral("b.txt")};
}

void TestFileListBox::typedPrefixSelectsFirstMatch() {
    QFETCH(QString, typed);
    QFETCH(QStringList, clicks);
    form_->files->setFocus();
    for (const QChar character : typed) {
        // In the data a \b stands for the Backspace key, which is pressed as a key and not typed
        // as a character.
        if (character == QLatin1Char('\b')) {
            PressKey(Qt::Key_Backspace);
        } else {
            QTest::keyClick(QApplication::focusWidget(), character.toLatin1());
        }
    }
    QCOMPARE(clicked_, clicks);
}

// Keys as the window system delivers them, stamped with the time they were typed.
void TypeAt(QWidget* widget, char character, ulong timestampMs) {
    const QString text(QLatin1Char{character});
    // The key code is counted from 'a', so only lower-case letters a to z give the right one: 'b'
    // is one past Key_A, hence Key_B.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (character - 'a'), Qt::NoModifier, text);
    press.setTimestamp(timestampMs);
    QApplication::sendEvent(widget, &press);
}

void TestFileListBox::pauseStartsNewPrefix() {
    form_->files->setFocus();
    // 500 ms apart still extend the prefix ("ba"); 501 ms start a new one ("a").
    TypeAt(QApplication::focusWidget(), 'b', 10'000);
    TypeAt(QApplication::focusWidget(), 'a', 10'500);
    // This key comes 501 ms after the previous one. Had it extended the prefix, "baa" would match
    // nothing and the third click would be missing.
    TypeAt(QApplication::focusWidget(), 'a', 11'001);
    QCOMPARE(clicked_, (QStringList{QStringLiteral("b.txt"), QStringLiteral("Banana.txt"),
                                    QStringLiteral("apple.txt")}));
}

void TestFileListBox::unstampedKeysTimedByProgramClock() {
    form_->files->setFocus();
    // Keys stamped 0, as a screen reader relays them: the program's clock times
    // them, so a pause ends "no" and "ba" starts anew instead of making "noba".
    clockMs_ = 1'000;
    TypeAt(QApplication::focusWidget(), 'n', 0);
    clockMs_ = 1'200;
    TypeAt(QApplication::focusWidget(), 'o', 0);
    // 501 ms after the "o" at 1'200, so "b" starts a new prefix; the "a" at 2'100 follows 399 ms
    // later and makes it "ba".
    clockMs_ = 1'701;
    TypeAt(QApplication::focusWidget(), 'b', 0);
    clockMs_ = 2'100;
    TypeAt(QApplication::focusWidget(), 'a', 0);
    QCOMPARE(clicked_, (QStringList{QStringLiteral("NOTES.TXT"), QStringLiteral("NOTES.TXT"),
                                    QStringLiteral("b.txt"), QStringLiteral("Banana.txt")}));
}

void TestFileListBox::fileNameJoinsDirectoryAndEntry() {
    auto* list = form_->files;
    list->setFocus();
    QTest::keyClick(QApplication::focusWidget(), 'a');
    QCOMPARE(list->FileName(), tree_->Path(QStringLiteral("apple.txt")));
    // The root already ends in a slash, so joining must not add a second one: an entry "x" there
    // is "/x", not "//x".
    list->ApplyDirectory(QStringLiteral("/"));
    QCOMPARE(list->Directory(), QStringLiteral("/"));
    list->SetMask(QStringLiteral("*"));
    // What the machine's root holds is not up to the test; it may have no regular files, and then
    // there is no name to check.
    if (list->count() > 0) {
        list->setCurrentRow(0);
        QCOMPARE(list->FileName(), QLatin1Char('/') + list->SelectedName());
    }
}

// Nearly every name made here ends in .txt, so the form's mask lets it through and only the kind
// of file can keep it out.
void TestFileListBox::ShowMixedDirectory() {
    QVERIFY(tree_->MakeDirectoryBytes("mixed"));
    for (const std::string& name :
         {kCp1251File, kCp866File, kKoi8File, kLatin1File, std::string("plain.txt")}) {
        // Each file holds its own name, so reading one back proves which file a name led to.
        QVERIFY(tree_->MakeFileBytes("mixed/" + name, "text of " + name));
    }
    QVERIFY(tree_->MakeDirectoryBytes("mixed/folder"));
    QVERIFY(tree_->MakeFifo("mixed/pipe.txt"));
    QVERIFY(tree_->MakeSocket("mixed/socket.txt"));
    // Relative targets are resolved from the directory that holds the link, so "plain.txt" means
    // the one in "mixed".
    QVERIFY(tree_->MakeLink("plain.txt", "mixed/link to plain.txt"));
    QVERIFY(tree_->MakeLink(kCp1251File, "mixed/link to legacy.txt"));
    QVERIFY(tree_->MakeLink("/dev/null", "mixed/null.txt"));
    QVERIFY(tree_->MakeLink("/dev/zero", "mixed/zero.txt"));
    QVERIFY(tree_->MakeLink("pipe.txt", "mixed/fifo link.txt"));
    QVERIFY(tree_->MakeLink("socket.txt", "mixed/socket link.txt"));
    QVERIFY(tree_->MakeLink("folder", "mixed/folder link.txt"));
    // A link can be made without its target existing; the list has to cope with one that leads
    // nowhere.
    QVERIFY(tree_->MakeLink("nowhere.txt", "mixed/dangling.txt"));
    form_->files->ApplyDirectory(DecodeName(tree_->PathBytes("mixed")));
}

void TestFileListBox::listsEveryNameButOnlyRegularFiles() {
    ShowMixedDirectory();
    QByteArrayList listed;
    QStringList shown;
    for (int row = 0; row < form_->files->count(); ++row) {
        // Compares bytes and not shown text, as different undecodable names could look the same
        // once shown.
        listed << QByteArray::fromStdString(EncodeName(form_->files->EntryName(row)));
        shown << form_->files->item(row)->text();
    }
    // Sorted without regard to case; a name's undecodable bytes sort after letters.
    QByteArrayList expected;
    for (const std::string& name :
         {kLatin1File, std::string("link to legacy.txt"), std::string("link to plain.txt"),
          std::string("plain.txt"), kCp866File, kCp1251File, kKoi8File}) {
        expected << QByteArray::fromStdString(name);
    }
    QCOMPARE(listed, expected);
    // Each undecodable byte shows as one visible mark.
    QCOMPARE(shown.at(0), QStringLiteral("caf\uFFFD.txt"));
    // Row 5 is the CP1251 name: five undecodable bytes give five marks, followed by the readable "
    // 1.txt". The comparison of the whole list above ensures that this row exists.
    QCOMPARE(shown.at(5), QString(5, QChar::ReplacementCharacter) + QStringLiteral(" 1.txt"));
}

// /proc and /sys hold "regular files" that are views of the kernel: a *.txt
// link to one is not offered, nor is anything in such a directory.
void TestFileListBox::leavesOutFilesOfTheKernel() {
    QVERIFY(tree_->MakeDirectoryBytes("kernel"));
    QVERIFY(tree_->MakeFileBytes("kernel/plain.txt", "text"));
    // An ordinary file and a link to it sit beside the kernel links, so that leaving out all links
    // would fail too.
    QVERIFY(tree_->MakeLink("plain.txt", "kernel/link to plain.txt"));
    QVERIFY(tree_->MakeLink("/proc/self/pagemap", "kernel/pagemap.txt"));
    QVERIFY(tree_->MakeLink("/proc/kmsg", "kernel/kmsg.txt"));
    QVERIFY(tree_->MakeLink("/proc/self/status", "kernel/status.txt"));
    // /proc/self is itself a link to the process's own directory under /proc, so ".." leads back
    // to /proc and the target is still a kernel file.
    QVERIFY(tree_->MakeLink("/proc/self/../version", "kernel/version.txt"));
    QVERIFY(tree_->MakeLink("/sys/kernel/uevent_seqnum", "kernel/seqnum.txt"));
    form_->files->ApplyDirectory(DecodeName(tree_->PathBytes("kernel")));
    QCOMPARE(Names(),
             QStringList({QStringLiteral("link to plain.txt"), QStringLiteral("plain.txt")}));

    // The kernel's own directories list none of their files, though they are "regular".
    QVERIFY(!ListEntryNames(QStringLiteral("/proc"), EntryKind::Directory).isEmpty());
    // The check for directories just before shows that /proc can be read, so an empty result means
    // its files were left out, not that reading failed.
    QCOMPARE(ListEntryNames(QStringLiteral("/proc"), EntryKind::RegularFile), QStringList());
    QCOMPARE(ListEntryNames(QStringLiteral("/proc/sys/kernel"), EntryKind::RegularFile),
             QStringList());
    QCOMPARE(ListEntryNames(QStringLiteral("/sys/kernel"), EntryKind::RegularFile), QStringList());
    // A link there that leads out onto a disk is a file like any other.
    QCOMPARE(ListEntryNames(QStringLiteral("/proc/self"), EntryKind::RegularFile),
             QStringList({QStringLiteral("exe")}));
}

void TestFileListBox::selectionGivesBackTheNameBytes_data() {
    // The column holds std::string because the names are raw bytes that are not valid text in the
    // usual encoding.
    QTest::addColumn<std::string>("name");
    QTest::newRow("CP1251") << kCp1251File;
    QTest::newRow("CP866") << kCp866File;
    QTest::newRow("KOI8-R") << kKoi8File;
    QTest::newRow("Latin-1") << kLatin1File;
}

void TestFileListBox::selectionGivesBackTheNameBytes() {
    QFETCH(std::string, name);
    ShowMixedDirectory();
    auto* list = form_->files;
    int row = -1;
    for (int i = 0; i < list->count(); ++i) {
        // Looks the row up by its bytes, so the test does not depend on sort order or on how the
        // name is shown.
        if (EncodeName(list->EntryName(i)) == name) {
            row = i;
        }
    }
    QVERIFY(row >= 0);
    // The entry may lie outside the visible part; its rectangle is asked for after scrolling so
    // that the click lands on it.
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
    QCOMPARE(clicked_.size(), 1);
    // The name has gone from bytes to a QString and back; had decoding dropped or merged a byte,
    // it would no longer name the file on disk.
    QCOMPARE(EncodeName(clicked_.first()), name);
    QCOMPARE(EncodeName(list->FileName()), tree_->PathBytes("mixed/" + name));
    QCOMPARE(tree_->ReadBytes("mixed/" + name), "text of " + name);
}

QTEST_MAIN(TestFileListBox)
#include "file_list_box_test.moc"
