// SPDX-License-Identifier: GPL-3.0-or-later
// The window and a directory the user may not enter, or a file they may not
// read. Runs as an unprivileged user (root may enter and read anything).
#include "controls/path_text.h"
#include "support/form1_fixture.h"
#include "support/unprivileged_qt_test.h"

#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

class TestForm1InaccessibleDirectory : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lockedDirectoryShowsAccessDenied();
    void unreadableInputShowsAccessDenied();

private:
    static void SetMode(const QString& path, mode_t mode) {
        // chmod needs the name as the file system spells it, hence encodeName instead of a plain
        // text conversion.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode) == 0);
    }

    std::unique_ptr<Form1Fixture> f_;
};

void TestForm1InaccessibleDirectory::init() {
    // Permission bits do not stop root, so under that user neither test would meet a refusal.
    QVERIFY(::geteuid() != 0);
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->tree->IsValid());
    f_->tree->MakeDirectory(QStringLiteral("locked"));
    f_->tree->MakeFile(QStringLiteral("here.txt"), QByteArrayLiteral("a\r\n\r\nb"));
    // Read and write without execute: the directory's names may be listed, but it can't be
    // entered.
    SetMode(f_->tree->Path(QStringLiteral("locked")), S_IRUSR | S_IWUSR);
    QVERIFY(f_->Start());
}

void TestForm1InaccessibleDirectory::cleanup() {
    // init may have stopped before the fixture was made. Otherwise the rights are given back
    // before the reset, while the tree still knows the path and before the directory has to be
    // cleared away.
    if (f_) {
        ::chmod(QFile::encodeName(f_->tree->Path(QStringLiteral("locked"))).constData(), S_IRWXU);
    }
    f_.reset();
}

void TestForm1InaccessibleDirectory::lockedDirectoryShowsAccessDenied() {
    TForm1& form = *f_->form;
    // A chosen file and a known entry count give the refused opening something to disturb.
    QVERIFY(f_->ClickFile(QStringLiteral("here.txt")));
    const int entries = form.DirectoryListBox1->count();
    QVERIFY(f_->OpenDirectory(f_->tree->Path(QStringLiteral("locked"))));
    QCOMPARE(f_->BoxTexts(), QStringList{QStringLiteral("File access denied.")});
    QCOMPARE(form.DirectoryListBox1->Directory(), f_->tree->Root());
    QCOMPARE(form.DirectoryListBox1->count(), entries);
    QCOMPARE(form.FileListBox1->Directory(), f_->tree->Root());
    QCOMPARE(form.FileListBox1->SelectedName(), QStringLiteral("here.txt"));
    // The process's working directory must stay put as well, not just what the lists show.
    QCOMPARE(CurrentDirectory(), f_->tree->Root());
    QCOMPARE(form.Edit1->Text(), QStringLiteral("here.txt"));
}

void TestForm1InaccessibleDirectory::unreadableInputShowsAccessDenied() {
    TForm1& form = *f_->form;
    QVERIFY(f_->ClickFile(QStringLiteral("here.txt")));
    // The rights are taken away only after the click, so the refusal comes when the conversion
    // opens the file.
    SetMode(f_->tree->Path(QStringLiteral("here.txt")), 0);
    f_->Click(form.Button1);
    QCOMPARE(f_->BoxTexts(),
             QStringList{QStringLiteral("File access denied.\nInput file: here.txt")});
    QVERIFY(!f_->Exists(QStringLiteral("1.txt")));
    // The default name was filled in and stays, whereas a successful run empties the field.
    QCOMPARE(form.Edit2->Text(), QStringLiteral("1.txt"));
}

// Takes the place of QTEST_MAIN, because the tests have to run as a user without root's rights.
int main(int argc, char* argv[]) {
    return RunUnprivilegedQtTest<TestForm1InaccessibleDirectory>(argc, argv);
}

#include "form1_inaccessible_directory_test.moc"
