// SPDX-License-Identifier: GPL-3.0-or-later
// A progress sink that takes no notice: for runs whose progress nobody watches.
#pragma once

#include "conversion/conversion_mode.h"

#include <cstdint>

class SilentProgress : public ProgressSink {
public:
    void SetMaximum(std::int64_t /*maximum*/) override {}
    void StepBy(std::int64_t /*passes*/) override {}
};
