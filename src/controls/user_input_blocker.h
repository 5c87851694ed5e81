// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the user's hands off the program while it is busy but alive: while a
// blocker lives, every user input that reaches the program (mouse, keys, wheel,
// touch, tablet, context menus, shortcuts, drag and drop, input methods) is
// dropped at the window it arrives at, so that none acts and none is replayed
// later. Paint, expose and the window manager's messages pass as ever. A box
// opened meanwhile (a modal window, and its popups) takes input as usual.
// A request to close a window is remembered and carried out once no event
// handler runs any more.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

class UserInputBlocker final : public QObject {
    Q_OBJECT
public:
    // Needs a QApplication; installs itself on it.
    UserInputBlocker();
    ~UserInputBlocker() override;
    UserInputBlocker(const UserInputBlocker&) = delete;
    UserInputBlocker& operator=(const UserInputBlocker&) = delete;

    // Whether a blocker lives.
    static bool Active() noexcept;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    std::vector<QPointer<QWidget>> closeRequested_;
};
