// SPDX-License-Identifier: GPL-3.0-or-later
// The fast stage built for AVX2 and the bit instructions, on 32-byte vectors.
#include "conversion/fast_stage_build.h"

#if MORVANEX_HAS_FAST_STAGE

namespace avx2_stage {

using StageBytes = ChunkBytes;
template <class Unit> using StageChunk = ChunkOf<Unit>;
#define MORVANEX_STAGE_TARGET MORVANEX_FAST_TARGET
#define MORVANEX_STAGE_CODE MORVANEX_CHUNK_CODE
#define MORVANEX_STAGE_AVX512 0
#include "conversion/fast_stage_passes.inc"

} // namespace avx2_stage

#endif
