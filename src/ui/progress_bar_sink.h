// SPDX-License-Identifier: GPL-3.0-or-later
// Shows a conversion's progress on a progress bar while the conversion runs on
// a worker thread: the conversion only adds its passes to a counter, and the
// window's thread moves the bar to it (Show) every kRepaintInterval.
#pragma once

#include "controls/progress_bar.h"
#include "conversion/conversion_mode.h"

#include <atomic>
#include <chrono>
#include <cstdint>

class ProgressBarSink final : public ProgressSink {
public:
    static constexpr std::chrono::milliseconds kRepaintInterval{40};

    // Positions carry on from where the bar stands.
    explicit ProgressBarSink(TProgressBar& bar);
    // Shows every pass told, also when the run ended with a failure.
    ~ProgressBarSink() override;
    ProgressBarSink(const ProgressBarSink&) = delete;
    ProgressBarSink& operator=(const ProgressBarSink&) = delete;

    // From any thread: sets the bar's maximum on the window's thread and waits
    // for it. An input beyond the bar's 32-bit range is scaled down to fit it;
    // a negative maximum fails as the bar's own range failure, in the caller.
    void SetMaximum(std::int64_t maximum) override;
    // From any thread: one addition, nothing shown.
    void StepBy(std::int64_t passes) override;

    // On the window's thread: moves the bar to the passes told so far (the bar
    // repaints at once when the change shows).
    void Show();

private:
    TProgressBar& bar_;
    // Set on the window's thread, read there only.
    std::int64_t passesPerUnit_ = 1;
    std::int64_t start_;
    std::atomic<std::int64_t> passes_ = 0;
};
