// SPDX-License-Identifier: GPL-3.0-or-later
// A push button. It takes the focus at the mouse press (before the press counts
// as a click); arrow keys on it move the focus to its tab-order neighbours.
#pragma once

#include "controls/control.h"
#include "controls/notify_event.h"

#include <QPushButton>

class TForm;

class TButton : public TControl<QPushButton> {
    Q_OBJECT
public:
    explicit TButton(TForm& owner);

    TNotifyEvent OnEnter;

    void SetCaption(const QString& caption) { setText(caption); }
    QString Caption() const { return text(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TForm& owner_;
};
