// SPDX-License-Identifier: GPL-3.0-or-later
// The fast stage's two builds (fast_stage_passes.inc): one for processors with
// AVX2 (fast_stage_avx2.cpp) and one for those with AVX-512 besides
// (fast_stage_avx512.cpp). fast_stage.cpp's entry points run the one that
// processor_dispatch.h chooses; each does what the contract at the top of
// fast_stage.cpp says.
#pragma once

#include "conversion/chunk_bytes.h"
#include "conversion/chunk_units.h"
#include "conversion/conversion_mode.h"
#include "conversion/dialogue_dash.h"
#include "conversion/fast_stage.h"
#include "conversion/pass_values.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if MORVANEX_HAS_FAST_STAGE

#define MORVANEX_INLINE [[gnu::always_inline]] inline

#define MORVANEX_DECLARE_STAGE_BUILD(name)                                                         \
    namespace name {                                                                               \
    template <class Unit> BlockResult RemoveEmptyLines(Unit* data, std::size_t size);              \
    template <class Unit> BlockResult RemoveFormatting(Unit* data, std::size_t size);              \
    template <class Unit> BlockResult RemoveHyphens(Unit* data, std::size_t size);                 \
    template <class Unit>                                                                          \
    SingleBreakResult SingleBreak(ConversionMode mode, const Unit* data, std::size_t size,         \
                                  Unit lineBreak, Unit* out);                                      \
    }
MORVANEX_DECLARE_STAGE_BUILD(avx2_stage)
MORVANEX_DECLARE_STAGE_BUILD(avx512_stage)
#undef MORVANEX_DECLARE_STAGE_BUILD

#endif
