// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progress_bar_sink.h"

#include "controls/background_run.h"

#include <algorithm>
#include <climits>

// Passes add up in an atomic counter from whichever thread tells them; SetMaximum and Show turn
// the sum into bar positions on the window's thread, counted from where the bar stood when its
// maximum was set.
ProgressBarSink::ProgressBarSink(TProgressBar& bar)
    : bar_(bar)
    , start_(bar.Position()) {}

ProgressBarSink::~ProgressBarSink() {
    try {
        Show();
    } catch (...) {
        // Painting is all that is left to do; a failure there changes no result.
    }
}

void ProgressBarSink::SetMaximum(std::int64_t maximum) {
    RunOnWindowThread([this, maximum] {
        passesPerUnit_ = 1;
        if (maximum > INT_MAX) {
            // Rounded up, so that the quotient fits an int: INT_MAX + 1 passes give 2 per unit and
            // a maximum of 1073741824.
            passesPerUnit_ = (maximum + INT_MAX - 1) / INT_MAX;
        }
        bar_.SetMax(static_cast<int>(std::max<std::int64_t>(maximum / passesPerUnit_, INT_MIN)));
        start_ = bar_.Position();
        Show();
    });
}

void ProgressBarSink::StepBy(std::int64_t passes) {
    passes_.fetch_add(passes, std::memory_order_relaxed);
}

void ProgressBarSink::Show() {
    const std::int64_t position = start_ + passes_.load(std::memory_order_relaxed) / passesPerUnit_;
    bar_.SetPosition(static_cast<int>(std::clamp<std::int64_t>(position, bar_.Min(), bar_.Max())));
}
