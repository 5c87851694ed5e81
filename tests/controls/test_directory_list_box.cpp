// The directory list: its entries, opening one, and what does not open one.
#include "controls/current_directory.h"
#include "controls/recording_application.h"
#include "controls/sample_form.h"
#include "controls/temporary_tree.h"

#include <QTest>

// Exercises the form's directory list against a real temporary tree that is also the process's
// current directory. init() builds the tree, then the form, and hooks OnChange to count changes
// and note both the list's and the process's directory at that moment. The tests find rows by full
// path, act on them with mouse or keys, and compare the entries, the count and the current
// directory. The form must come after the tree, because the list starts from the current
// directory.
class TestDirectoryListBox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listsRootAncestorsAndSortedSubdirectories();
    void opensEntry_data();
    void opensEntry();
    void clickAndArrowOnlyMoveHighlight();
    void openingCurrentDirectoryDoesNothing();
    void openingVanishedDirectoryFailsAndChangesNothing();

private:
    QStringList Paths() const;
    QPoint CenterOf(int row) const;

    std::unique_ptr<TemporaryTree> tree_;
    std::unique_ptr<RecordingApplication> application_;
    std::unique_ptr<SampleForm> form_;
    int changes_ = 0;
    QString directoryAtChange_;
    QString currentAtChange_;
};

void TestDirectoryListBox::init() {
    tree_ = std::make_unique<TemporaryTree>();
    QVERIFY(tree_->IsValid());
    // Mixed case shows that sorting ignores it: Alpha, beta, Beta2, gamma. The entry .hidden and
    // the plain file made below must not be listed.
    for (const char* name : {"beta", "Alpha", "gamma", ".hidden", "Beta2"}) {
        tree_->MakeDirectory(QString::fromLatin1(name));
    }
    tree_->MakeDirectory(QStringLiteral("beta/inner"));
    tree_->MakeFile(QStringLiteral("a-file.txt"));
    application_ = std::make_unique<RecordingApplication>();
    form_ = std::make_unique<SampleForm>();
    // Qt Test uses one object for all test functions, so the count has to be reset here.
    changes_ = 0;
    // Both directories are read inside the handler, which proves that the process had already
    // moved when OnChange ran, not just some time later. Being set before the form is shown, it
    // would also count a change made while showing.
    form_->directories->OnChange = [this] {
        ++changes_;
        directoryAtChange_ = form_->directories->Directory();
        currentAtChange_ = CurrentDirectory();
    };
    QVERIFY(form_->ShowActive());
}

void TestDirectoryListBox::cleanup() {
    form_.reset();
    application_.reset();
    // The tree goes last: its destructor first restores the previous current directory, and only
    // then is the temporary one removed.
    tree_.reset();
}

QStringList TestDirectoryListBox::Paths() const {
    QStringList paths;
    for (int row = 0; row < form_->directories->count(); ++row) {
        paths << form_->directories->EntryPath(row);
    }
    return paths;
}

// The row must exist. It is scrolled into view first, because visualItemRect() depends on the
// scroll position and the point is used for mouse events on the viewport.
QPoint TestDirectoryListBox::CenterOf(int row) const {
    auto* list = form_->directories;
    list->scrollToItem(list->item(row));
    return list->visualItemRect(list->item(row)).center();
}

void TestDirectoryListBox::listsRootAncestorsAndSortedSubdirectories() {
    const QString root = tree_->Root();
    QCOMPARE(form_->directories->Directory(), root);
    QStringList expected{QStringLiteral("/")};
    QString path;
    // For a root of /tmp/x this gives /, /tmp and /tmp/x, so the current directory is itself the
    // last ancestor. Skipping empty parts drops the one before the leading slash.
    for (const QString& part : root.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + part;
        expected << path;
    }
    for (const char* name : {"Alpha", "beta", "Beta2", "gamma"}) {
        expected << tree_->Path(QString::fromLatin1(name));
    }
    QCOMPARE(Paths(), expected);
}

void TestDirectoryListBox::opensEntry_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("double-click") << false;
    QTest::newRow("Enter") << true;
}

void TestDirectoryListBox::opensEntry() {
    QFETCH(bool, byEnter);
    auto* list = form_->directories;
    const int row = static_cast<int>(Paths().indexOf(tree_->Path(QStringLiteral("beta"))));
    // indexOf() gives -1 for a missing path, and row 0 is the file system's root, so beta must lie
    // above both.
    QVERIFY(row > 0);
    if (byEnter) {
        list->setFocus();
        list->setCurrentRow(row);
        PressKey(Qt::Key_Return);
    } else {
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, CenterOf(row));
    }
    const QString beta = tree_->Path(QStringLiteral("beta"));
    QCOMPARE(changes_, 1);
    QCOMPARE(directoryAtChange_, beta);
    QCOMPARE(currentAtChange_, beta);
    // beta holds one subdirectory, so that is the last entry and beta, now the last ancestor,
    // comes just before it.
    QCOMPARE(Paths().last(), tree_->Path(QStringLiteral("beta/inner")));
    QCOMPARE(Paths().at(Paths().size() - 2), beta);

    // Up again, to the parent among the ancestors.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       CenterOf(static_cast<int>(Paths().indexOf(tree_->Root()))));
    QCOMPARE(changes_, 2);
    QCOMPARE(CurrentDirectory(), tree_->Root());
    QVERIFY(application_->boxes.empty());
}

void TestDirectoryListBox::clickAndArrowOnlyMoveHighlight() {
    auto* list = form_->directories;
    const int row = static_cast<int>(Paths().indexOf(tree_->Path(QStringLiteral("gamma"))));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CenterOf(row));
    QCOMPARE(list->currentRow(), row);
    PressKey(Qt::Key_Up);
    // gamma is the last entry, so Up lands on Beta2, and moving there opens nothing.
    QCOMPARE(list->currentRow(), row - 1);
    QCOMPARE(changes_, 0);
    QCOMPARE(list->Directory(), tree_->Root());
    QCOMPARE(CurrentDirectory(), tree_->Root());
}

void TestDirectoryListBox::openingCurrentDirectoryDoesNothing() {
    auto* list = form_->directories;
    const QStringList before = Paths();
    // The current directory is listed as the last ancestor and can be double-clicked like the
    // others, yet no change may be reported.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       CenterOf(static_cast<int>(before.indexOf(tree_->Root()))));
    QCOMPARE(changes_, 0);
    QCOMPARE(Paths(), before);
}

void TestDirectoryListBox::openingVanishedDirectoryFailsAndChangesNothing() {
    auto* list = form_->directories;
    const int row = static_cast<int>(Paths().indexOf(tree_->Path(QStringLiteral("gamma"))));
    QVERIFY(QDir(tree_->Path(QStringLiteral("gamma"))).removeRecursively());
    // Taken after the removal: the list still shows gamma, so the row found earlier stays valid,
    // and the failed opening must not drop it either.
    const QStringList before = Paths();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, CenterOf(row));
    // QCOMPARE leaves the function on failure, so the first box is read only when there is one.
    QCOMPARE(application_->boxes.size(), std::size_t{1});
    QCOMPARE(application_->boxes[0].text, QStringLiteral("File not found."));
    QCOMPARE(changes_, 0);
    QCOMPARE(list->Directory(), tree_->Root());
    QCOMPARE(CurrentDirectory(), tree_->Root());
    QCOMPARE(Paths(), before);
}

QTEST_MAIN(TestDirectoryListBox)
#include "test_directory_list_box.moc"
