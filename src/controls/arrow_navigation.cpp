// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/arrow_navigation.h"

#include "controls/form.h"

#include <QKeyEvent>
#include <QRadioButton>

// Maps a plain arrow key to a step in the form's tab order and moves the focus there. The return
// value says whether the key was used up, so a caller passes it on to its base class only on
// false.
bool MoveFocusByArrow(TForm& form, QWidget& from, QKeyEvent& event) {
    // Arrows on the numeric pad carry the keypad modifier, so it is masked out.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    bool forward = false;
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        forward = false;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        forward = true;
        break;
    default:
        return false;
    }
    // Accepted before the search, so an arrow without a neighbour still counts as handled.
    event.accept();
    QWidget* next = form.FindNextControl(&from, forward, false);
    if (next == nullptr) {
        return true;
    }
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // An arrow that lands on a radio button turns it on, as in any radio group.
    if (auto* radio = qobject_cast<QRadioButton*>(next); radio != nullptr && radio->hasFocus()) {
        radio->setChecked(true);
    }
    return true;
}
