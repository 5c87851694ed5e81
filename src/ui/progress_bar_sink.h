// Shows a conversion's progress on a progress bar, cheaply: the bar is updated
// (and so repainted) at most once every kRepaintInterval, without handling any event
// (no click or key can arrive during a run).
#pragma once

#include "controls/progress_bar.h"
#include "conversion/conversion.h"

#include <chrono>
#include <cstdint>

class ProgressBarSink final : public ProgressSink {
public:
    using Clock = std::chrono::steady_clock::time_point (*)();
    static constexpr std::chrono::milliseconds kRepaintInterval{40};

    // Positions carry on from where the bar stands.
    explicit ProgressBarSink(TProgressBar& bar, Clock clock = &std::chrono::steady_clock::now);
    // Shows every pass told, also when the run ended with a failure.
    ~ProgressBarSink() override;
    ProgressBarSink(const ProgressBarSink&) = delete;
    ProgressBarSink& operator=(const ProgressBarSink&) = delete;

    // An input beyond the bar's 32-bit range is scaled down to fit it; a
    // negative maximum fails as the bar's own range failure.
    void SetMaximum(std::int64_t maximum) override;
    void StepBy(std::int64_t passes) override;

private:
    // The clock is read once per this many passes, so that a pass costs an addition.
    static constexpr std::int64_t kPassesPerClockRead = std::int64_t{1} << 14;

    void Show();

    TProgressBar& bar_;
    Clock clock_;
    std::int64_t passesPerUnit_ = 1;
    std::int64_t start_;
    std::int64_t passes_ = 0;
    std::int64_t nextClockRead_ = kPassesPerClockRead;
    std::chrono::steady_clock::time_point lastShown_;
};
