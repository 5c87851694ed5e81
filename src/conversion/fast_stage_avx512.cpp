// SPDX-License-Identifier: GPL-3.0-or-later
// The fast stage built for AVX-512 besides: a chunk of bytes in one register,
// its masks straight from the compares (chunk_bytes_512.h), and a chunk of
// wide units in two or four (chunk_units_512.h).
#include "conversion/chunk_bytes_512.h"
#include "conversion/chunk_units_512.h"
#include "conversion/fast_stage_build.h"

#include <type_traits>

#if MORVANEX_HAS_FAST_STAGE

namespace avx512_stage {

using StageBytes = ChunkBytes512;
template <class Unit>
using StageChunk = std::conditional_t<sizeof(Unit) == 1, ChunkBytes512, ChunkUnits512<Unit>>;
#define MORVANEX_STAGE_TARGET MORVANEX_AVX512_TARGET
#define MORVANEX_STAGE_CODE MORVANEX_CHUNK_512_CODE
#define MORVANEX_STAGE_AVX512 1
#include "conversion/fast_stage_passes.inc"

} // namespace avx512_stage

#endif
