// SPDX-License-Identifier: GPL-3.0-or-later
// Arrow keys on a push button or a radio button move the focus to the
// neighbour in the form's tab order, tab stop or not: Up and Left backwards,
// Down and Right forwards.
#pragma once

class QKeyEvent;
class QWidget;
class TForm;

// Handles `event` when it is a plain arrow key; returns whether it did.
bool MoveFocusByArrow(TForm& form, QWidget& from, QKeyEvent& event);
