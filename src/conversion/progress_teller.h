// SPDX-License-Identifier: GPL-3.0-or-later
// What a filter run tells its progress sink. The maximum is the input's size in
// bytes. A CR LF file of bytes is told its passes as the loop makes them (one
// per pass, whatever its length, so the bar may stop short of the maximum),
// until a line break of another kind sends a block on its twin, whose passes
// may outnumber the file's bytes; from then on, and for every other file, the
// sink is told the bytes read, which add up to the file's size exactly, so
// that the bar ends full and never goes past it.
#pragma once

#include "conversion/conversion_mode.h"

#include <algorithm>
#include <cstdint>

class ProgressTeller {
public:
    ProgressTeller(ProgressSink& sink, std::int64_t maximum)
        : sink_(sink)
        , maximum_(maximum) {
        sink_.SetMaximum(maximum);
    }

    void Passes(std::int64_t passes) {
        if (passes > 0) {
            told_ += passes;
            sink_.StepBy(passes);
        }
    }

    // `bytes` is all the run has read so far, counted from the file's start:
    // what of it has not been told yet is told now, up to the maximum.
    void BytesRead(std::int64_t bytes) { Passes(std::min(bytes, maximum_) - told_); }

private:
    ProgressSink& sink_;
    std::int64_t maximum_;
    std::int64_t told_ = 0;
};
