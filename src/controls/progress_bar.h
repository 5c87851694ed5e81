// SPDX-License-Identifier: GPL-3.0-or-later
// A progress bar with a 32-bit range: minimum 0, maximum 100 and position 0 at
// start. Takes no focus by Tab or click (an arrow key from a neighbour can give
// it the focus), and draws a plain frame while it has the focus; Down or Right
// on it moves the focus on to the next tab stop (the mode that is on, in the
// window), so that it is never a dead end.
#pragma once

#include "controls/control.h"
#include <QProgressBar>
#include <cstdint>

class TForm;

class TProgressBar : public TControl<QProgressBar> {
    Q_OBJECT
public:
    explicit TProgressBar(TForm& owner);

    int Min() const noexcept { return min_; }
    int Max() const noexcept { return max_; }
    int Position() const noexcept { return position_; }

    // Raise EPropertyOutOfRange for a maximum below the minimum (and the reverse).
    void SetMin(int minimum);
    void SetMax(int maximum);
    // The position stays within [Min, Max].
    void SetPosition(int position);
    void StepBy(std::int64_t delta);
    // Paints the bar at once, without handling any event.
    void Repaint() { repaint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowRange();

    TForm& owner_;
    // The range and position as set; QProgressBar's own differ from them while
    // the range is empty, which it would draw as a busy bar (see ShowRange).
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};
