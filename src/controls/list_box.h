// SPDX-License-Identifier: GPL-3.0-or-later
// What the directory list and the file list share: single selection, no
// editing, entries drawn at one fixed height, and the focus by Tab and click.
#pragma once

#include "controls/control.h"
#include "controls/notify_event.h"

#include <QListWidget>

class TForm;

class TListBox : public TControl<QListWidget> {
    Q_OBJECT
public:
    TNotifyEvent OnEnter;

    void SetItemHeight(int height);

protected:
    explicit TListBox(TForm& owner);

    // Tells assistive technology that entry `row` now holds the focus within the
    // list, when the list has the focus. Qt does so itself only when the current
    // entry changes, not when an entry that was current already gets selected.
    void AnnounceEntry(int row);
};
