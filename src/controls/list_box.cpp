// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/list_box.h"

#include "controls/form.h"
#include "controls/list_entry_delegate.h"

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
