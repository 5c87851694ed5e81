// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/directory_list_box.h"

#include "controls/directory_entries.h"
#include "controls/form.h"
#include "controls/notify_event.h"
#include "controls/path_text.h"

#include <QAccessible>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace {
// The entry's path, the text that EncodeName turns into its bytes; the item
// shows its name with U+FFFD for each undecodable byte.
constexpr int kPathRole = Qt::UserRole;
} // namespace

TDirectoryListBox::TDirectoryListBox(TForm& owner)
    : TListBox(owner) {
    Rebuild();
}

// A row without an item gives an empty path, which OpenDirectory ignores.
QString TDirectoryListBox::EntryPath(int row) const {
    const QListWidgetItem* entry = item(row);
    return entry == nullptr ? QString() : entry->data(kPathRole).toString();
}

void TDirectoryListBox::OpenEntry(int row) {
    OpenDirectory(EntryPath(row));
}

void TDirectoryListBox::OpenDirectory(const QString& requested) {
    const QString path = QDir::cleanPath(requested);
    // Compared after cleaning, so "/usr/lib/../" counts as "/usr"; reopening the listed directory
    // neither rebuilds nor fires OnChange.
    if (path.isEmpty() || path == Directory()) {
        return;
    }
    // Comes first because it throws when the directory cannot be entered, leaving the list and its
    // directory as they were.
    ChangeCurrentDirectory(path);
    SetDirectory(path);
    Rebuild();
    // A screen reader announces the entry now highlighted: the opened directory.
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(currentRow());
    QAccessible::updateAccessibility(&selection);
    // Last, so that handlers find the new directory and the rebuilt rows.
    DispatchEvent(OnChange);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentItem() != nullptr) {
        Activated(currentItem());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidgetItem* entry = itemAt(event->position().toPoint());
    // A double-click on empty space or with another button goes to the base class.
    if (event->button() == Qt::LeftButton && entry != nullptr) {
        setCurrentItem(entry);
        Activated(entry);
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void TDirectoryListBox::Activated(QListWidgetItem* entry) {
    // The row is passed on rather than the item, since opening an entry rebuilds the list and
    // deletes its items.
    const int entryRow = row(entry);
    DispatchEvent([this, entryRow] { OpenEntry(entryRow); });
}

// Lists the path from the root down, then the subdirectories one level deeper. For "/usr/lib" the
// rows are "/" at depth 0, "usr" at 1, "lib" at 2, and its subdirectories at 3; for "/" the
// subdirectories start at 1.
void TDirectoryListBox::Rebuild() {
    clear();
    const QString& directory = Directory();
    const QStringList parts = directory.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    AddEntry(path, path, 0, true);
    int depth = 1;
    for (const QString& part : parts) {
        path = ChildPath(path, part);
        AddEntry(path, part, depth++, true);
    }
    // Done before the subdirectories are added, while the last row is still the directory itself.
    setCurrentRow(count() - 1);
    for (const QString& name : ListEntryNames(directory, EntryKind::Directory)) {
        AddEntry(ChildPath(directory, name), name, depth, false);
    }
}

void TDirectoryListBox::AddEntry(const QString& path, const QString& name, int depth, bool open) {
    // Passing the list as parent appends the item and gives the list its ownership. Each level of
    // depth indents the name by one space.
    auto* entry = new QListWidgetItem(
        style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon),
        QString(depth, QLatin1Char(' ')) + ShownText(name), this);
    // The path is stored unaltered because the shown text may have lost undecodable bytes and
    // could not be used to open the entry.
    entry->setData(kPathRole, path);
    entry->setToolTip(ShownText(path));
    // Speech drops the indentation that shows the depth; the path gives it.
    entry->setData(Qt::AccessibleTextRole, ShownText(name));
    entry->setData(Qt::AccessibleDescriptionRole, ShownText(path));
}
