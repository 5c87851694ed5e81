// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns of the window through Qt's accessible
// interfaces: roles, names, relations, descriptions, the mode group, what an
// opened directory and a chosen file change, and the notification that tells
// of a run's end. (That these changes are announced needs a live bridge:
// tests/e2e/screen_reader.sh hears them, tests/e2e/orca.sh has Orca speak them.)
#include "controls/announcement.h"
#include "controls/path_text.h"
#include "support/form1_fixture.h"
#include "support/legacy_names.h"

#include <QAccessible>
#include <QTest>
#include <vector>

namespace {
// Qt keeps one interface per object in its cache and owns it. Asking twice for the same object
// therefore gives the same pointer, which lets the tests compare parents, children and relations
// by address; a caller must not delete what it gets.
QAccessibleInterface* Face(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}
} // namespace

// Qt Test runs init and cleanup around each test function and around each data row, so every case
// starts with a new window and a new directory tree and no order among the tests matters.
class TestForm1Accessibility : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsHaveRolesAndNames_data();
    void controlsHaveRolesAndNames();
    void editsAreLabelledByTheirLabels_data();
    void editsAreLabelledByTheirLabels();
    void radioButtonsFormOneGroupInPlace();
    void groupTogglesLikeTheButtons();
    void treeIsConsistentBothWays();
    void directoryEntriesSpeakNameAndPath();
    void openingDirectoryChangesWhatIsSaid();
    void choosingFileChangesWhatIsSaid();
    void notificationWaitsUnseen();
    void endOfRunIsAnnounced_data();
    void endOfRunIsAnnounced();
    void failedRunAnnouncesNothing();

private:
    int DirectoryRow(const QString& path) const;
    // The notification among the form's accessible objects, or nullptr.
    QAccessibleInterface* Notification() const;

    // Owns the window and the tree under it. Interfaces got through Face belong to objects of this
    // fixture, so none may be kept past cleanup.
    std::unique_ptr<Form1Fixture> f_;
};

void TestForm1Accessibility::init() {
    f_ = std::make_unique<Form1Fixture>();
    QVERIFY(f_->tree->IsValid());
    // The tree is filled before Start, because directoryEntriesSpeakNameAndPath expects to find
    // "books" in the list without opening anything first.
    f_->tree->MakeDirectory(QStringLiteral("books/inner"));
    f_->tree->MakeFile(QStringLiteral("books/alpha.txt"), QByteArrayLiteral("a\r\n"));
    f_->tree->MakeFile(QStringLiteral("books/beta.txt"), QByteArrayLiteral("b\r\n"));
    // This name goes in as raw bytes rather than as a QString, so the directory holds a name that
    // must be decoded before it can be clicked or spoken.
    QVERIFY(f_->tree->MakeFileBytes("books/" + kCp1251File, "c\r\n"));
    QVERIFY(f_->Start());
}

void TestForm1Accessibility::cleanup() {
    f_.reset();
}

// Finds an entry by its full path, since the visible text carries leading spaces and gives only
// the last part. Returns the first match, or -1 when the list has no such entry.
int TestForm1Accessibility::DirectoryRow(const QString& path) const {
    for (int row = 0; row < f_->form->DirectoryListBox1->count(); ++row) {
        if (f_->form->DirectoryListBox1->EntryPath(row) == path) {
            return row;
        }
    }
    return -1;
}

void TestForm1Accessibility::controlsHaveRolesAndNames_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    // The row's tag is also the control's name: the test reads it back and looks the control up by
    // it, so a tag can't be reworded freely. The role travels as an int to match the column's
    // type.
    auto row = [](const char* control, QAccessible::Role role, const QString& name) {
        QTest::newRow(control) << static_cast<int>(role) << name;
    };
    // An edit takes its name from its label, colon included, so a change of the label's text has
    // to be repeated here.
    row("Edit1", QAccessible::EditableText, QStringLiteral("Имя входящего файла:"));
    row("Edit2", QAccessible::EditableText, QStringLiteral("Имя измененного файла:"));
    row("Button1", QAccessible::Button, QStringLiteral("Конвертировать"));
    row("DirectoryListBox1", QAccessible::List, QStringLiteral("Каталоги"));
    row("FileListBox1", QAccessible::List, QStringLiteral("Файлы"));
    row("ProgressBar1", QAccessible::ProgressBar, QStringLiteral("Ход конвертирования"));
    row("RadioButton1", QAccessible::RadioButton, QStringLiteral("Удаление пустых строк"));
    row("RadioButton2", QAccessible::RadioButton, QStringLiteral("Удаление форматирования"));
    row("RadioButton3", QAccessible::RadioButton, QStringLiteral("Удаление переносов"));
}

void TestForm1Accessibility::controlsHaveRolesAndNames() {
    QFETCH(int, role);
    QFETCH(QString, name);
    // The data tag serves as the lookup key, so no separate column is needed for the control.
    QAccessibleInterface* face =
        Face(f_->ControlNamed(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(face != nullptr);
    QCOMPARE(static_cast<int>(face->role()), role);
    QCOMPARE(face->text(QAccessible::Name), name);
}

void TestForm1Accessibility::editsAreLabelledByTheirLabels_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("edit");
    QTest::newRow("input name") << QStringLiteral("Label1") << QStringLiteral("Edit1");
    QTest::newRow("output name") << QStringLiteral("Label2") << QStringLiteral("Edit2");
}

// Checks the relation from both ends, because a reader may start from the edit or from the label.
// Each end must name exactly one partner, and that partner must be the very interface Face
// returns.
void TestForm1Accessibility::editsAreLabelledByTheirLabels() {
    QFETCH(QString, label);
    QFETCH(QString, edit);
    QAccessibleInterface* labelFace = Face(f_->ControlNamed(label));
    QAccessibleInterface* editFace = Face(f_->ControlNamed(edit));
    // The label is the edit's Label (AT-SPI: "labelled by"), the edit the
    // label's Labelled ("label for").
    const auto labels = editFace->relations(QAccessible::Label);
    // The size is compared first: a failed QCOMPARE leaves the function, so first() is not reached
    // on an empty list.
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first, labelFace);
    const auto labelled = labelFace->relations(QAccessible::Labelled);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.first().first, editFace);
}

// The accessible tree differs from the widget tree here. Widgets: the form's surface holds the
// three buttons. Accessible: the surface holds a group, and the group holds the buttons. The test
// checks that links, geometry and hit testing all follow the second shape.
void TestForm1Accessibility::radioButtonsFormOneGroupInPlace() {
    TForm1* form = f_->form;
    QAccessibleInterface* group = Face(form->RadioButton1)->parent();
    QVERIFY(group != nullptr);
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Режим конвертирования"));
    // The order in this vector is the order expected of the group's children: index 0 is
    // RadioButton1, index 2 is RadioButton3.
    const std::vector<TRadioButton*> radios{form->RadioButton1, form->RadioButton2,
                                            form->RadioButton3};
    QCOMPARE(group->childCount(), 3);
    QRect united;
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* radio = Face(radios[static_cast<std::size_t>(i)]);
        QCOMPARE(radio->parent(), group);
        QCOMPARE(group->child(i), radio);
        QCOMPARE(group->indexOfChild(radio), i);
        // On screen the buttons stay on the form itself.
        QCOMPARE(radios[static_cast<std::size_t>(i)]->parentWidget(), form->Canvas());
        // A null QRect united with another gives the other, so the first pass sets the rectangle
        // and the later ones widen it. Two buttons at y 0 and y 20, each 10 high, would give a
        // height of 30.
        united |= radio->rect();
    }
    QCOMPARE(group->rect(), united);
    // RadioButton1 is the one that is on at start. A button that is off must still report itself
    // as checkable, or a reader could not tell that it can be switched on.
    QVERIFY(Face(form->RadioButton1)->state().checked);
    QVERIFY(!Face(form->RadioButton2)->state().checked);
    QVERIFY(Face(form->RadioButton2)->state().checkable);
    // The group stands on the form's surface in the buttons' place.
    QAccessibleInterface* surface = group->parent();
    QCOMPARE(surface, Face(form->Canvas()));
    QVERIFY(surface->indexOfChild(group) >= 0);
    // The buttons are child widgets of the surface, but it must not list them as its own
    // accessible children as well, or a reader would meet each of them twice.
    for (TRadioButton* radio : radios) {
        QCOMPARE(surface->indexOfChild(Face(radio)), -1);
    }
    // childAt takes screen coordinates, hence mapToGlobal. The hit test goes down one level at a
    // time: the surface answers with the group, and the group with the button under the point.
    const QPoint inSecond = form->RadioButton2->mapToGlobal(QPoint(20, 8));
    QCOMPARE(surface->childAt(inSecond.x(), inSecond.y()), group);
    QCOMPARE(group->childAt(inSecond.x(), inSecond.y()), Face(form->RadioButton2));
}

void TestForm1Accessibility::groupTogglesLikeTheButtons() {
    TForm1* form = f_->form;
    // The toggle goes through the action interface, the way assistive software operates a control,
    // with neither mouse nor key events.
    QAccessibleActionInterface* action = Face(form->RadioButton3)->actionInterface();
    QVERIFY(action != nullptr);
    QVERIFY(action->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    action->doAction(QAccessibleActionInterface::toggleAction());
    // Polls instead of checking once, so the test also holds if the toggle takes effect only after
    // events have been processed. RadioButton1 was on before, so its going off shows that the
    // buttons still exclude each other.
    QTRY_VERIFY(form->RadioButton3->Checked());
    QVERIFY(!form->RadioButton1->Checked());
    QVERIFY(Face(form->RadioButton3)->state().checked);
    QVERIFY(!Face(form->RadioButton1)->state().checked);
}

// A depth-first walk with an explicit stack: take a node, check each of its children against it,
// then push them for later. A child that names another parent fails at once, and so does one whose
// reported index differs from the place where it was found.
void TestForm1Accessibility::treeIsConsistentBothWays() {
    // A reader walks down by children and up by parents: both must agree.
    std::vector<QAccessibleInterface*> pending{Face(f_->form)};
    int visited = 0;
    while (!pending.empty()) {
        QAccessibleInterface* node = pending.back();
        pending.pop_back();
        ++visited;
        // The list itself is counted and its link to its parent was checked when it was pushed;
        // just its contents are left out.
        if (node->role() == QAccessible::List) {
            continue; // the entries are Qt's own
        }
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            QVERIFY(child != nullptr);
            QVERIFY2(child->parent() == node, qPrintable(child->text(QAccessible::Name) +
                                                         QStringLiteral(" has another parent")));
            QCOMPARE(node->indexOfChild(child), i);
            pending.push_back(child);
        }
    }
    // A lower bound keeps the walk from passing on an almost empty tree: a form reporting no
    // children would end the loop with visited at 1 and no check made.
    QVERIFY(visited > 11);
}

void TestForm1Accessibility::directoryEntriesSpeakNameAndPath() {
    TDirectoryListBox* list = f_->form->DirectoryListBox1;
    QAccessibleTableInterface* table = Face(list)->tableInterface();
    QVERIFY(table != nullptr);
    const int row = DirectoryRow(f_->tree->Path(QStringLiteral("books")));
    // Row 0 is the root "/", as the description check below shows, so "books" has to come after
    // it; -1 for a missing entry fails here too.
    QVERIFY(row > 0);
    // The item's own text begins with a space, while the accessible name below must be plain
    // "books". This line makes sure there is something to strip.
    QVERIFY(list->item(row)->text().startsWith(QLatin1Char(' ')));
    QAccessibleInterface* entry = table->cellAt(row, 0);
    QVERIFY(entry != nullptr);
    QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("books"));
    QCOMPARE(entry->text(QAccessible::Description), f_->tree->Path(QStringLiteral("books")));
    QCOMPARE(table->cellAt(0, 0)->text(QAccessible::Description), QStringLiteral("/"));
    // The list's own description is the directory that is open, which at start is the root of the
    // test tree.
    QCOMPARE(Face(list)->text(QAccessible::Description), f_->tree->Root());
}

void TestForm1Accessibility::openingDirectoryChangesWhatIsSaid() {
    TForm1* form = f_->form;
    const QString books = f_->tree->Path(QStringLiteral("books"));
    QVERIFY(f_->OpenDirectory(books));
    QCOMPARE(form->DirectoryListBox1->Directory(), books);
    // The highlighted entry, which the reader announces, is the opened directory.
    const int opened = DirectoryRow(books);
    // The row is looked up after the opening, so it refers to the list as it stands now and not to
    // the rows shown before.
    QCOMPARE(form->DirectoryListBox1->currentRow(), opened);
    QAccessibleInterface* entry =
        Face(form->DirectoryListBox1)->tableInterface()->cellAt(opened, 0);
    QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("books"));
    QVERIFY(entry->state().selected);
    QCOMPARE(Face(form->DirectoryListBox1)->text(QAccessible::Description), books);
    // The file list must follow the directory list: both describe themselves by the same path once
    // the directory is open.
    QCOMPARE(Face(form->FileListBox1)->text(QAccessible::Description), books);
}

void TestForm1Accessibility::choosingFileChangesWhatIsSaid() {
    TForm1* form = f_->form;
    QVERIFY(f_->OpenDirectory(f_->tree->Path(QStringLiteral("books"))));
    QVERIFY(f_->ClickFile(QStringLiteral("beta.txt")));
    QAccessibleInterface* files = Face(form->FileListBox1);
    const QList<QAccessibleInterface*> selected = files->tableInterface()->selectedCells();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first()->text(QAccessible::Name), QStringLiteral("beta.txt"));
    // An edit's content is its Value; its Name stays the text of the label, so the two must not be
    // mixed up.
    QCOMPARE(Face(form->Edit1)->text(QAccessible::Value), QStringLiteral("beta.txt"));
}

// Searches the direct children of the form's surface by role, since the object has no widget that
// could be looked up by name. Callers ask again after a run instead of keeping an earlier pointer.
QAccessibleInterface* TestForm1Accessibility::Notification() const {
    QAccessibleInterface* surface = Face(f_->form->Canvas());
    for (int i = 0; i < surface->childCount(); ++i) {
        if (surface->child(i)->role() == QAccessible::Notification) {
            return surface->child(i);
        }
    }
    return nullptr;
}

void TestForm1Accessibility::notificationWaitsUnseen() {
    QAccessibleInterface* notification = Notification();
    QVERIFY(notification != nullptr);
    // No widget: the window shows nothing of it, and nothing is said before a run.
    QVERIFY(qobject_cast<QWidget*>(notification->object()) == nullptr);
    // Though it has no widget, it must hang in the tree under the surface, or a walk from the form
    // would not find it. Until a run ends it is invisible, nameless and without area.
    QCOMPARE(notification->parent(), Face(f_->form->Canvas()));
    QVERIFY(notification->state().invisible);
    QCOMPARE(notification->text(QAccessible::Name), QString());
    QVERIFY(notification->rect().isEmpty());
}

// The second column decides the output name. Clicking the output field makes the program propose
// "_" plus the input name, so beta.txt becomes _beta.txt; left alone, the field stays empty and
// the run writes 1.txt.
void TestForm1Accessibility::endOfRunIsAnnounced_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("enterOutputField");
    QTest::addColumn<QString>("said");
    QTest::newRow("the proposed name") << QStringLiteral("beta.txt") << true
                                       << QStringLiteral("Конвертирование завершено: _beta.txt");
    QTest::newRow("the program's own name") << QStringLiteral("beta.txt") << false
                                            << QStringLiteral("Конвертирование завершено: 1.txt");
    // The file is picked by its decoded name, but the announcement is expected to carry that name
    // passed through ShownText, so the two strings need not be equal.
    QTest::newRow("a name in CP1251, as the list shows it")
        << DecodeName(kCp1251File) << true
        << QStringLiteral("Конвертирование завершено: _") + ShownText(DecodeName(kCp1251File));
}

void TestForm1Accessibility::endOfRunIsAnnounced() {
    QFETCH(QString, file);
    QFETCH(bool, enterOutputField);
    QFETCH(QString, said);
    TForm1* form = f_->form;
    QVERIFY(f_->OpenDirectory(f_->tree->Path(QStringLiteral("books"))));
    QVERIFY(f_->ClickFile(file));
    if (enterOutputField) {
        f_->Click(form->Edit2);
    }
    f_->Click(form->Button1);
    // An empty list of boxes shows that the run succeeded, so what follows describes a finished
    // conversion and not an error.
    QCOMPARE(f_->BoxTexts(), QStringList());
    QAccessibleInterface* notification = Notification();
    QCOMPARE(notification->text(QAccessible::Name), said);
    QVERIFY(!notification->state().invisible);
    // What the window shows is as after any run: the output field emptied.
    QCOMPARE(form->Edit2->Text(), QString());
    // The announcement must not take the focus away: it stays on the button that was clicked.
    QCOMPARE(QApplication::focusWidget(), form->Button1);
}

void TestForm1Accessibility::failedRunAnnouncesNothing() {
    // At start, Tab, Tab converts an empty input name: the error box tells of it.
    PressKey(Qt::Key_Tab);
    PressKey(Qt::Key_Tab);
    // The box proves that a run was really tried and failed. Without this check a silent
    // notification would prove nothing, since it is silent before a run as well.
    QCOMPARE(f_->BoxTexts(), QStringList{QStringLiteral("File not found.")});
    QAccessibleInterface* notification = Notification();
    QVERIFY(notification->state().invisible);
    QCOMPARE(notification->text(QAccessible::Name), QString());
}

QTEST_MAIN(TestForm1Accessibility)
#include "form1_accessibility_test.moc"
