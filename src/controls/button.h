// SPDX-License-Identifier: GPL-3.0-or-later
// A push button. It takes the focus at the mouse press (before the press counts
// as a click); arrow keys on it move the focus to its tab-order neighbours.
#pragma once

#include "controls/control.h"
#include "controls/focus_control.h"

#include <QPushButton>

class TButton : public TCaptionedControl<TFocusControl<QPushButton>> {
    Q_OBJECT
public:
    explicit TButton(TForm& owner);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
