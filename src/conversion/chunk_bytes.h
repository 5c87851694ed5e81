// SPDX-License-Identifier: GPL-3.0-or-later
// A 64-byte chunk of a block held in two AVX2 registers, and the bit masks of
// its bytes: bit i of a mask stands for byte i of the chunk. The fast stage
// (fast_stage.cpp) walks a block chunk by chunk on these masks, so finding the
// next CR or hyphen costs a bit scan instead of a search call.
//
// Only for x86-64 code built with the fast stage's instructions: every function
// here carries them (MORVANEX_FAST_TARGET) and is always inlined into the stage
// that calls it, so that its values stay in vector registers.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MORVANEX_HAS_FAST_STAGE 1
#else
#define MORVANEX_HAS_FAST_STAGE 0
#endif

#include "conversion/chunk_mask.h"

#include <cstddef>
#include <cstdint>

#if MORVANEX_HAS_FAST_STAGE
#include <immintrin.h>

// The instructions the fast stage is built for: AVX2 and the bit instructions
// (tzcnt, lzcnt, popcnt, and BMI's shifts and bit clears). The processor is
// asked once whether it has them all (fast_stage.cpp).
#define MORVANEX_FAST_TARGET gnu::target("avx2,bmi,bmi2,lzcnt,popcnt")
#define MORVANEX_CHUNK_CODE [[gnu::always_inline, MORVANEX_FAST_TARGET]] inline

struct ChunkBytes {
    // What Equal gives: all ones at the bytes equal, in vectors.
    using Equality = ChunkBytes;

    __m256i low;
    __m256i high;

    // data[0, 64) must be readable.
    MORVANEX_CHUNK_CODE static ChunkBytes Load(const unsigned char* at) noexcept {
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32))};
    }
    MORVANEX_CHUNK_CODE void Store(unsigned char* at) const noexcept {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 32), high);
    }
    // The bytes equal to `byte`.
    MORVANEX_CHUNK_CODE std::uint64_t Match(unsigned char byte) const noexcept {
        return Equal(byte).TopBits();
    }
    // The bytes equal to `byte` whose byte in `next` equals `nextByte`.
    MORVANEX_CHUNK_CODE std::uint64_t MatchWith(unsigned char byte, const ChunkBytes& next,
                                                unsigned char nextByte) const noexcept {
        const __m256i wanted = _mm256_set1_epi8(static_cast<char>(byte));
        const __m256i nextWanted = _mm256_set1_epi8(static_cast<char>(nextByte));
        return MaskOf(_mm256_and_si256(_mm256_cmpeq_epi8(low, wanted),
                                       _mm256_cmpeq_epi8(next.low, nextWanted)),
                      _mm256_and_si256(_mm256_cmpeq_epi8(high, wanted),
                                       _mm256_cmpeq_epi8(next.high, nextWanted)));
    }
    // All ones at the bytes equal to `byte`, zero elsewhere.
    MORVANEX_CHUNK_CODE ChunkBytes Equal(unsigned char byte) const noexcept {
        const __m256i wanted = _mm256_set1_epi8(static_cast<char>(byte));
        return {_mm256_cmpeq_epi8(low, wanted), _mm256_cmpeq_epi8(high, wanted)};
    }
    // Whether no byte equals `byte`.
    MORVANEX_CHUNK_CODE bool Lacks(unsigned char byte) const noexcept {
        const ChunkBytes equal = Equal(byte);
        const __m256i any = _mm256_or_si256(equal.low, equal.high);
        return _mm256_testz_si256(any, any) != 0;
    }
    // The top bits of the bytes, as a mask: of Equal's result, the bytes equal.
    MORVANEX_CHUNK_CODE std::uint64_t TopBits() const noexcept { return MaskOf(low, high); }
    MORVANEX_CHUNK_CODE bool SameAs(const ChunkBytes& other) const noexcept {
        const __m256i apart =
            _mm256_or_si256(_mm256_xor_si256(low, other.low), _mm256_xor_si256(high, other.high));
        return _mm256_testz_si256(apart, apart) != 0;
    }
    // The bytes below `from` of this chunk, the rest from `other`.
    MORVANEX_CHUNK_CODE ChunkBytes Splice(const ChunkBytes& other,
                                          std::size_t from) const noexcept {
        const __m256i before = _mm256_set1_epi8(static_cast<char>(static_cast<int>(from) - 1));
        const __m256i index =
            _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                             20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
        const __m256i upper = _mm256_add_epi8(index, _mm256_set1_epi8(32));
        return {_mm256_blendv_epi8(low, other.low, _mm256_cmpgt_epi8(index, before)),
                _mm256_blendv_epi8(high, other.high, _mm256_cmpgt_epi8(upper, before))};
    }

private:
    MORVANEX_CHUNK_CODE static std::uint64_t MaskOf(__m256i lowBytes, __m256i highBytes) noexcept {
        const auto lowBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(lowBytes));
        const auto highBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(highBytes));
        return std::uint64_t{lowBits} | std::uint64_t{highBits} << 32;
    }
};

// The bytes of data[0, 64) equal to `byte`.
MORVANEX_CHUNK_CODE std::uint64_t ChunkMask(const unsigned char* at, unsigned char byte) noexcept {
    return ChunkBytes::Load(at).Match(byte);
}
#endif
