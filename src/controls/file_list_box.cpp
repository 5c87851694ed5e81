// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/file_list_box.h"

#include "controls/directory_entries.h"
#include "controls/form.h"
#include "controls/notify_event.h"
#include "controls/path_text.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>

namespace {
// The entry's own name, the text that EncodeName turns into its bytes; the item
// shows it with U+FFFD for each undecodable byte.
constexpr int kNameRole = Qt::UserRole;

// When a key was typed: the window system's time of the event, in milliseconds
// (0 when it gave none), so that a prefix is made of keys typed close together,
// however late the list gets to see them.
std::int64_t TypedAt(const QKeyEvent& event) {
    return static_cast<std::int64_t>(event.timestamp());
}
} // namespace

TFileListBox::TFileListBox(TForm& owner)
    : TListBox(owner)
    , mask_(QStringLiteral("*")) {
    Read();
}

void TFileListBox::ApplyDirectory(const QString& path) {
    ChangeCurrentDirectory(path);
    // Textual only: no name is decoded on the way.
    SetDirectory(QDir::cleanPath(path));
    Read();
}

void TFileListBox::SetMask(const QString& mask) {
    mask_ = mask;
    Read();
}

bool TFileListBox::SelectName(const QString& name) {
    for (int entryRow = 0; entryRow < count(); ++entryRow) {
        if (EntryName(entryRow) == name) {
            SelectForUser(entryRow);
            return true;
        }
    }
    clearSelection();
    return false;
}

int TFileListBox::ItemIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

QString TFileListBox::SelectedName() const {
    return EntryName(ItemIndex());
}

QString TFileListBox::EntryName(int row) const {
    const QListWidgetItem* entry = item(row);
    return entry == nullptr ? QString() : entry->data(kNameRole).toString();
}

QString TFileListBox::FileName() const {
    const QString name = SelectedName();
    if (name.isEmpty()) {
        return name;
    }
    return ChildPath(Directory(), name);
}

void TFileListBox::Read() {
    clear();
    // The mask is matched on the name as shown, without regard to case: an
    // undecodable byte is matched by a wildcard only.
    const QRegularExpression mask = QRegularExpression::fromWildcard(mask_, Qt::CaseInsensitive);
    for (const QString& name : ListEntryNames(Directory(), EntryKind::RegularFile)) {
        const QString shown = ShownText(name);
        if (mask.match(shown).hasMatch()) {
            auto* entry = new QListWidgetItem(shown, this);
            entry->setData(kNameRole, name);
        }
    }
}

void TFileListBox::SelectForUser(int entryRow) {
    const int current = currentRow();
    setCurrentRow(entryRow, QItemSelectionModel::ClearAndSelect);
    Selected(current);
}

void TFileListBox::Selected(int currentBefore) {
    // A screen reader speaks the entry that gets the focus within the list; Qt
    // tells it so only when the current entry moved.
    if (currentRow() == currentBefore) {
        AnnounceEntry(currentRow());
    }
    DispatchEvent(OnClick);
}

void TFileListBox::SelectByPrefix(const QString& prefix) {
    if (prefix.isEmpty()) {
        if (count() > 0) {
            SelectForUser(0);
        }
        return;
    }
    for (int entryRow = 0; entryRow < count(); ++entryRow) {
        if (item(entryRow)->text().startsWith(prefix, Qt::CaseInsensitive)) {
            SelectForUser(entryRow);
            return;
        }
    }
}

void TFileListBox::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    if (plain && event->key() == Qt::Key_Backspace) {
        SelectByPrefix(typeAhead_.Backspace(TypedAt(*event)));
        event->accept();
        return;
    }
    if (plain && !event->text().isEmpty() && event->text().at(0).isPrint()) {
        SelectByPrefix(typeAhead_.Type(event->text(), TypedAt(*event)));
        event->accept();
        return;
    }
    const bool stepKey = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down ||
                         event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if (plain && stepKey && ItemIndex() < 0 && count() > 0) {
        // Nothing selected yet: the first step selects the first entry (Qt would
        // step on from the row it quietly made current and skip it).
        SelectForUser(0);
        event->accept();
        return;
    }
    const int before = ItemIndex();
    const int current = currentRow();
    QListWidget::keyPressEvent(event);
    if (ItemIndex() != before && ItemIndex() >= 0) {
        Selected(current);
    }
}

void TFileListBox::mousePressEvent(QMouseEvent* event) {
    if (itemAt(event->position().toPoint()) == nullptr) {
        // The empty part below the entries: the focus moves here, the selection stays.
        event->accept();
        return;
    }
    const int current = currentRow();
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && ItemIndex() >= 0) {
        Selected(current);
    }
}

void TFileListBox::mouseMoveEvent(QMouseEvent* event) {
    const int before = ItemIndex();
    const int current = currentRow();
    QListWidget::mouseMoveEvent(event);
    if (ItemIndex() != before && ItemIndex() >= 0) {
        Selected(current);
    }
}
