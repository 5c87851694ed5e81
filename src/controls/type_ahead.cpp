// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/type_ahead.h"

#include <chrono>

std::int64_t TypeAhead::SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TypeAhead::TypeAhead(Clock clock)
    : clock_(std::move(clock)) {}

void TypeAhead::ExpireAt(std::int64_t stampMs) {
    const KeyTime now{stampMs, clock_()};
    if (last_) {
        // Two stamps of the window system measure the pause where both exist and
        // run forward; otherwise the program's own clock, read at both keys, does.
        const bool stamped =
            now.stampMs != 0 && last_->stampMs != 0 && now.stampMs >= last_->stampMs;
        const std::int64_t pause =
            stamped ? now.stampMs - last_->stampMs : now.clockMs - last_->clockMs;
        if (pause > kIntervalMs) {
            prefix_.clear();
        }
    }
    last_ = now;
}

QString TypeAhead::Type(const QString& text, std::int64_t stampMs) {
    ExpireAt(stampMs);
    prefix_ += text;
    return prefix_;
}

QString TypeAhead::Backspace(std::int64_t stampMs) {
    ExpireAt(stampMs);
    prefix_.chop(1);
    return prefix_;
}
