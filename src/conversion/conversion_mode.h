// SPDX-License-Identifier: GPL-3.0-or-later
// What every part of a conversion speaks of: the three correction modes, and
// the sink a run tells its progress.
#pragma once

#include <cstdint>

enum class ConversionMode { RemoveEmptyLines, RemoveFormatting, RemoveHyphens };

// Where a conversion reports how far it has got.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void
    SetMaximum(std::int64_t maximum) = 0; // the input's size in bytes, before the first pass
    virtual void StepBy(std::int64_t passes) = 0; // passes completed since the last call
};
