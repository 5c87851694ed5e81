// SPDX-License-Identifier: GPL-3.0-or-later
// The fast stage of each mode's block filter: the whole 64-byte chunks at the
// front of a block, far enough from its end that every pass sees all the
// bytes it needs, up to the first chunk whose passes could read a line break
// that is not a CR LF pair, done by the bit masks of their CRs or hyphens. The
// general loop of filter_steps.cpp takes the rest of the block from where the
// stage stops. Its contract is written at the top of fast_stage.cpp.
//
// The stage runs on x86-64 processors with AVX2 and the bit instructions; on
// any other it does nothing and the general loop does the whole block.
#pragma once

#include "conversion/filter_steps.h"

#include <cstddef>

// Which stage runs: the best the processor can run, or none at all (the general
// loop alone), so that tests and the benchmark can compare the two.
enum class FastStageBuild { Best, None };
void UseFastStageBuild(FastStageBuild build) noexcept;

// Each starts at data[0], a pass boundary, and returns how far it got:
// `consumed` is where the next pass starts, data[0, produced) is the output of
// the passes before it (for the line-break modes produced == consumed), and
// `passes` counts them. data[consumed, size) is left as it was.
BlockResult RemoveEmptyLinesChunks(unsigned char* data, std::size_t size);
BlockResult RemoveFormattingChunks(unsigned char* data, std::size_t size);
BlockResult RemoveHyphensChunks(unsigned char* data, std::size_t size);
