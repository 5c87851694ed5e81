// SPDX-License-Identifier: GPL-3.0-or-later
// What the directory list and the file list share: single selection, no
// editing, entries drawn at one fixed height, the focus by Tab and click, and
// a directory of their own, by which they describe themselves to assistive
// technology.
#pragma once

#include "controls/focus_control.h"

#include <QListWidget>

class TListBox : public TFocusControl<QListWidget> {
    Q_OBJECT
public:
    void SetItemHeight(int height);

    // No trailing "/" except at the root.
    const QString& Directory() const noexcept { return directory_; }

protected:
    // Starts in the process's current directory.
    explicit TListBox(TForm& owner);

    void SetDirectory(const QString& path);

    // Tells assistive technology that entry `row` now holds the focus within the
    // list, when the list has the focus. Qt does so itself only when the current
    // entry changes, not when an entry that was current already gets selected.
    void AnnounceEntry(int row);

private:
    QString directory_;
};
