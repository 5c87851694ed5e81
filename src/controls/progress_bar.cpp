#include "controls/progress_bar.h"

#include "controls/form.h"
#include "controls/property_error.h"

#include <algorithm>

TProgressBar::TProgressBar(TForm& owner)
    : QProgressBar(owner.Canvas()) {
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
