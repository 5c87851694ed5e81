// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/list_box.h"

#include "controls/form.h"
#include "controls/list_entry_delegate.h"

#include <QAccessible>

TListBox::TListBox(TForm& owner)
    : TControl(owner.Canvas()) {
    setFocusPolicy(Qt::StrongFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    owner.RegisterControl(*this, &OnEnter);
}

void TListBox::SetItemHeight(int height) {
    setItemDelegate(new ListEntryDelegate(height, this));
}

void TListBox::AnnounceEntry(int row) {
    if (row < 0 || row >= count() || !hasFocus()) {
        return;
    }
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(row);
    QAccessible::updateAccessibility(&focus);
}
