#include "ui/progress_bar_sink.h"

#include <algorithm>
#include <climits>

ProgressBarSink::ProgressBarSink(TProgressBar& bar, Clock clock)
    : bar_(bar)
    , clock_(clock)
    , start_(bar.Position())
    , lastShown_(clock_()) {}

ProgressBarSink::~ProgressBarSink() {
    try {
        Show();
    } catch (...) {
        // Painting is all that is left to do; a failure there changes no result.
    }
}

void ProgressBarSink::SetMaximum(std::int64_t maximum) {
    passesPerUnit_ = 1;
    if (maximum > INT_MAX) {
        passesPerUnit_ = (maximum + INT_MAX - 1) / INT_MAX;
    }
    bar_.SetMax(static_cast<int>(std::max<std::int64_t>(maximum / passesPerUnit_, INT_MIN)));
    start_ = bar_.Position();
    Show();
}

void ProgressBarSink::StepBy(std::int64_t passes) {
    passes_ += passes;
    if (passes_ < nextClockRead_) {
        return;
    }
    nextClockRead_ = passes_ + kPassesPerClockRead;
    if (const auto now = clock_(); now - lastShown_ >= kRepaintInterval) {
        lastShown_ = now;
        Show();
    }
}

void ProgressBarSink::Show() {
    const std::int64_t position = start_ + passes_ / passesPerUnit_;
    // Setting the position repaints the bar at once when the change is visible.
    bar_.SetPosition(static_cast<int>(std::clamp<std::int64_t>(position, bar_.Min(), bar_.Max())));
}
