// SPDX-License-Identifier: GPL-3.0-or-later
// A directory the user may not enter: the lists raise "File access denied" and
// change nothing. Runs as an unprivileged user (root may enter anything).
#include "controls/path_text.h"
#include "errors/in_out_error.h"
#include "support/recording_application.h"
#include "support/sample_form.h"
#include "support/temporary_tree.h"
#include "support/unprivileged_qt_test.h"

#include <QFile>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

// Locks a directory inside a temporary tree and checks that neither list can enter it: the
// directory list by a double click, the file list by a direct call. The first failure surfaces as
// a recorded message box, the second as an exception the test catches. After both, the lists and
// the process's working directory must still be at the tree's root.
class TestInaccessibleDirectory : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void directoryListCannotOpenIt();
    void fileListCannotApplyIt();

private:
    std::unique_ptr<TemporaryTree> tree_;
    std::unique_ptr<RecordingApplication> application_;
    std::unique_ptr<SampleForm> form_;
};

void TestInaccessibleDirectory::init() {
    QVERIFY(::geteuid() != 0);
    tree_ = std::make_unique<TemporaryTree>();
    QVERIFY(tree_->IsValid());
    tree_->MakeDirectory(QStringLiteral("locked"));
    // Read and write without the execute bit: the entry still shows in its parent, but entering a
    // directory needs that bit.
    QVERIFY(::chmod(QFile::encodeName(tree_->Path(QStringLiteral("locked"))).constData(),
                    S_IRUSR | S_IWUSR) == 0);
    application_ = std::make_unique<RecordingApplication>();
    form_ = std::make_unique<SampleForm>();
    QVERIFY(form_->ShowActive());
}

void TestInaccessibleDirectory::cleanup() {
    form_.reset();
    application_.reset();
    // The tree is null if init stopped at its user check. Otherwise full rights come back first,
    // so that removing the tree can enter the directory.
    if (tree_) {
        ::chmod(QFile::encodeName(tree_->Path(QStringLiteral("locked"))).constData(), S_IRWXU);
    }
    tree_.reset();
}

void TestInaccessibleDirectory::directoryListCannotOpenIt() {
    auto* list = form_->directories;
    int changes = 0;
    list->OnChange = [&changes] {
        ++changes;
    };
    int row = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->EntryPath(i) == tree_->Path(QStringLiteral("locked"))) {
            row = i;
        }
    }
    QVERIFY(row >= 0);
    // Opening a directory would refill the list, so an unchanged count helps to show that it was
    // left alone.
    const int entries = list->count();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualItemRect(list->item(row)).center());
    QCOMPARE(application_->boxes.size(), std::size_t{1});
    QCOMPARE(application_->boxes[0].text, QStringLiteral("File access denied."));
    QCOMPARE(changes, 0);
    QCOMPARE(list->Directory(), tree_->Root());
    QCOMPARE(list->count(), entries);
    QCOMPARE(CurrentDirectory(), tree_->Root());
}

void TestInaccessibleDirectory::fileListCannotApplyIt() {
    try {
        form_->files->ApplyDirectory(tree_->Path(QStringLiteral("locked")));
        QFAIL("no failure");
    } catch (const EInOutError& error) {
        // Code 5 is a refusal, as distinct from a directory that is not there.
        QCOMPARE(error.ErrorCode(), 5);
        QCOMPARE(QByteArray(error.what()), QByteArray("File access denied"));
    }
    QCOMPARE(form_->files->Directory(), tree_->Root());
    QCOMPARE(CurrentDirectory(), tree_->Root());
}

int main(int argc, char* argv[]) {
    // init fails under effective user 0, so a plain QTEST_MAIN, which keeps the user who started
    // the program, would not do for root.
    return RunUnprivilegedQtTest<TestInaccessibleDirectory>(argc, argv);
}

#include "inaccessible_directory_test.moc"
