// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/list_box.h"

#include "controls/list_entry_delegate.h"
#include "controls/path_text.h"

#include <QAccessible>

TListBox::TListBox(TForm& owner)
    : TFocusControl(owner) {
    // Goes through the setter so that the accessible description is filled from the start, not
    // only after a first change.
    SetDirectory(CurrentDirectory());
    setFocusPolicy(Qt::StrongFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

void TListBox::SetDirectory(const QString& path) {
    directory_ = path;
    setAccessibleDescription(ShownText(directory_));
}

void TListBox::SetItemHeight(int height) {
    // The view takes no ownership of a delegate; the list, as its parent, deletes it.
    setItemDelegate(new ListEntryDelegate(height, this));
}

void TListBox::AnnounceEntry(int row) {
    // Row 0 up to count() - 1 are valid; a row such as -1 for no entry is dropped.
    if (row < 0 || row >= count() || !hasFocus()) {
        return;
    }
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(row);
    QAccessible::updateAccessibility(&focus);
}
