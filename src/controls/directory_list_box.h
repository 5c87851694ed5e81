// SPDX-License-Identifier: GPL-3.0-or-later
// The directory list: the root, the ancestors of its directory, the directory
// itself and its subdirectories (links to directories among them, hidden ones
// left out), sorted without regard to case. Names in any encoding are listed
// (undecodable bytes shown as U+FFFD) and entered as the bytes they are.
// Opening an entry (double-click or Enter) makes it the list's and the
// process's current directory, rebuilds the list, then fires OnChange; a single
// click or an arrow key only moves the highlight. For assistive technology each
// entry names its directory without the indentation and describes itself by its
// full path; the list describes itself by its directory.
#pragma once

#include "controls/list_box.h"
#include "controls/notify_event.h"

class TForm;

class TDirectoryListBox : public TListBox {
    Q_OBJECT
public:
    // Starts in the process's current directory.
    explicit TDirectoryListBox(TForm& owner);

    TNotifyEvent OnChange;

    // The directory that entry `row` stands for.
    QString EntryPath(int row) const;

    // What a double-click or Enter on entry `row` does; raises the I/O error of a
    // directory that cannot be entered and then changes nothing.
    void OpenEntry(int row);
    // The same for any directory `path`, as when one is dropped on the window.
    void OpenDirectory(const QString& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Rebuild();
    void AddEntry(const QString& path, const QString& name, int depth, bool open);
    void Activated(QListWidgetItem* item);
};
