// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/type_ahead.h"

void TypeAhead::ExpireAt(std::int64_t nowMs) {
    // A time before the last one (the window system's clock wrapped) starts anew too.
    if (nowMs - lastMs_ > kIntervalMs || nowMs < lastMs_) {
        prefix_.clear();
    }
    lastMs_ = nowMs;
}

QString TypeAhead::Type(const QString& text, std::int64_t nowMs) {
    ExpireAt(nowMs);
    prefix_ += text;
    return prefix_;
}

QString TypeAhead::Backspace(std::int64_t nowMs) {
    ExpireAt(nowMs);
    prefix_.chop(1);
    return prefix_;
}
