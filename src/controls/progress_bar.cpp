// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/progress_bar.h"

#include "controls/form.h"
#include "controls/property_error.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

TProgressBar::TProgressBar(TForm& owner)
    : TControl(owner.Canvas())
    , owner_(owner) {
    setFocusPolicy(Qt::NoFocus);
    setTextVisible(false);
    owner.RegisterControl(*this, nullptr);
    ShowRange();
}

void TProgressBar::SetMin(int minimum) {
    if (minimum > max_) {
        throw EPropertyOutOfRange("TProgressBar");
    }
    min_ = minimum;
    position_ = std::max(position_, min_);
    ShowRange();
}

void TProgressBar::SetMax(int maximum) {
    if (maximum < min_) {
        throw EPropertyOutOfRange("TProgressBar");
    }
    max_ = maximum;
    position_ = std::min(position_, max_);
    ShowRange();
}

void TProgressBar::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    setValue(position_);
}

void TProgressBar::StepBy(std::int64_t delta) {
    SetPosition(static_cast<int>(std::clamp<std::int64_t>(position_ + delta, min_, max_)));
}

void TProgressBar::ShowRange() {
    // Qt draws an equal minimum and maximum as a busy indicator; an empty range
    // shows an empty bar instead.
    if (min_ == max_) {
        setRange(0, 1);
        setValue(0);
        return;
    }
    setRange(min_, max_);
    setValue(position_);
}

void TProgressBar::paintEvent(QPaintEvent* event) {
    QProgressBar::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // Two pixels in the text colour of the desktop's palette: they read on the
    // empty bar (base) and on its filled part (highlight) alike.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void TProgressBar::focusInEvent(QFocusEvent* event) {
    QProgressBar::focusInEvent(event);
    update();
}

void TProgressBar::focusOutEvent(QFocusEvent* event) {
    QProgressBar::focusOutEvent(event);
    update();
}

void TProgressBar::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Right)) {
        // Up from the first mode leads here; Down leads back, to the mode that is
        // on (the only one that is a tab stop), without turning another on.
        event->accept();
        owner_.SelectNext(this, true, true);
        return;
    }
    QProgressBar::keyPressEvent(event);
}
