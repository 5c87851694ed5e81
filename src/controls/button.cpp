// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button.h"

#include "controls/arrow_navigation.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

TButton::TButton(TForm& owner)
    : TCaptionedControl(owner) {
    // Click focus is given at the press, before the button sees it.
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    if (!MoveFocusByArrow(Owner(), *this, *event)) {
        QPushButton::keyPressEvent(event);
    }
}

void TButton::mousePressEvent(QMouseEvent* event) {
    // OnEnter runs before the press reaches the button; when it showed an error
    // box, the mouse button was let go meanwhile and the press must not leave
    // the button held down.
    if (!(QGuiApplication::mouseButtons() & event->button())) {
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}
