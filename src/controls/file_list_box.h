// SPDX-License-Identifier: GPL-3.0-or-later
// The file list: the regular files of its directory (links to regular files
// among them; never devices, FIFOs or sockets) that match its mask (without
// regard to case) and are not hidden, by name only, sorted without regard to
// case. Names in any encoding are listed (undecodable bytes shown as U+FFFD);
// SelectedName() gives them back for EncodeName to turn into the same bytes.
// OnClick fires for every selection made by mouse or keyboard, typed prefixes
// included. For assistive technology the list describes itself by its directory.
#pragma once

#include "controls/list_box.h"
#include "controls/notify_event.h"
#include "controls/type_ahead.h"

class TForm;

class TFileListBox : public TListBox {
    Q_OBJECT
public:
    // Starts in the process's current directory with the mask "*".
    explicit TFileListBox(TForm& owner);

    TNotifyEvent OnClick;

    // Makes `path` the list's and the process's current directory and lists it
    // anew with nothing selected (no OnClick).
    void ApplyDirectory(const QString& path);

    const QString& Mask() const noexcept { return mask_; }
    void SetMask(const QString& mask);

    // Selects the entry `name` as a click on it would (OnClick fires) and returns
    // true; without such an entry clears the selection (no OnClick), false.
    bool SelectName(const QString& name);

    // The selected entry's row, or -1.
    int ItemIndex() const;
    // The selected entry's own name, or empty.
    QString SelectedName() const;
    // The own name of entry `row`, or empty.
    QString EntryName(int row) const;
    // The directory, a "/" unless it already ends with one, and the selected
    // entry; empty when nothing is selected.
    QString FileName() const;

    // The clock that times typed keys without a stamp of the window system;
    // tests put one of their own here.
    void SetTypeAheadClock(TypeAhead::Clock clock) { typeAhead_.SetClock(std::move(clock)); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Read();
    void SelectForUser(int row);
    // After the user selected an entry: tells assistive technology (unless Qt
    // did) and fires OnClick. `currentBefore` is the current row before.
    void Selected(int currentBefore);
    void SelectByPrefix(const QString& prefix);

    QString mask_;
    TypeAhead typeAhead_;
};
