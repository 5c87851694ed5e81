// SPDX-License-Identifier: GPL-3.0-or-later
// What the line-break translations do to a whole chunk of kChunkSize units (of
// any width) with vector instructions: find the units of one value, as the
// bits of a mask, and copy the chunk. Two builds of them: PlainLanes for any processor
// (on x86-64 the 128-bit vectors every one of them has), and Avx2Lanes with
// the instructions of the fast stage (AVX2's 256-bit vectors: half the
// instructions), whose byte mask it shares (chunk_bytes.h). line_breaks.cpp
// builds the translations once with each and asks the processor which one to
// run.
//
// Avx2Lanes' functions carry their target but are not forced inline, so that
// the translations' loops (forced inline, and built for no target of their
// own) may call them: once a loop is inlined into the AVX2 build's entry
// point, its calls are inlined there as usual. A forced inline into a loop of
// the plain target is what the compilers refuse.
#pragma once

#include "conversion/chunk_bytes.h"
#include "conversion/unit_search.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#define MORVANEX_AVX2_LANES MORVANEX_HAS_FAST_STAGE

struct PlainLanes {
    static std::uint64_t Mask(const unsigned char* chunk, unsigned char value) {
#if defined(__SSE2__)
        const __m128i wanted = _mm_set1_epi8(static_cast<char>(value));
        std::uint64_t mask = 0;
        for (unsigned part = 0; part < 4; ++part) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * part));
            const auto bits =
                static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, wanted)));
            mask |= std::uint64_t{bits} << 16 * part;
        }
        return mask;
#else
        return UnitMask(chunk, kChunkSize, value, value);
#endif
    }

    static std::uint64_t Mask(const char16_t* chunk, char16_t value) {
#if defined(__SSE2__)
        const __m128i wanted = _mm_set1_epi16(static_cast<short>(value));
        const auto hits = [&](const char16_t* at) {
            return _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), wanted);
        };
        std::uint64_t mask = 0;
        for (unsigned part = 0; part < 4; ++part) {
            const char16_t* at = chunk + 16 * part;
            // Each unit's all-ones or zero narrows to one byte, and so to one bit.
            const __m128i hit = _mm_packs_epi16(hits(at), hits(at + 8));
            const auto bits = static_cast<std::uint16_t>(_mm_movemask_epi8(hit));
            mask |= std::uint64_t{bits} << 16 * part;
        }
        return mask;
#else
        return UnitMask(chunk, kChunkSize, value, value);
#endif
    }

    static std::uint64_t Mask(const char32_t* chunk, char32_t value) {
#if defined(__SSE2__)
        const __m128i wanted = _mm_set1_epi32(static_cast<int>(value));
        std::uint64_t mask = 0;
        for (unsigned part = 0; part < 16; ++part) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 4 * part));
            // The sign bit of each unit's all-ones or zero is one bit of the mask.
            const auto bits = static_cast<unsigned>(
                _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, wanted))));
            mask |= std::uint64_t{bits} << 4 * part;
        }
        return mask;
#else
        return UnitMask(chunk, kChunkSize, value, value);
#endif
    }

    template <class Unit> static void Copy(Unit* to, const Unit* from) {
        std::memcpy(to, from, kChunkSize * sizeof(Unit));
    }
};

#if MORVANEX_AVX2_LANES
// (No lambdas here: they would not share their function's target.)
struct Avx2Lanes {
    [[MORVANEX_FAST_TARGET]] static std::uint64_t Mask(const unsigned char* chunk,
                                                       unsigned char value) {
        return ChunkMask(chunk, value);
    }

    [[MORVANEX_FAST_TARGET]] static std::uint64_t Mask(const char16_t* chunk, char16_t value) {
        const __m256i wanted = _mm256_set1_epi16(static_cast<short>(value));
        __m256i hits[4];
        for (unsigned part = 0; part < 4; ++part) {
            const __m256i v =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk + 16 * part));
            hits[part] = _mm256_cmpeq_epi16(v, wanted);
        }
        // Packing narrows each unit's all-ones or zero to a byte, but within
        // each 128-bit half: units 0-7, 16-23, 8-15, 24-31, put in order by
        // the permute.
        const __m256i low = _mm256_permute4x64_epi64(_mm256_packs_epi16(hits[0], hits[1]), 0xD8);
        const __m256i high = _mm256_permute4x64_epi64(_mm256_packs_epi16(hits[2], hits[3]), 0xD8);
        const auto lowBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(low));
        const auto highBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(high));
        return std::uint64_t{lowBits} | std::uint64_t{highBits} << 32;
    }

    [[MORVANEX_FAST_TARGET]] static std::uint64_t Mask(const char32_t* chunk, char32_t value) {
        const __m256i wanted = _mm256_set1_epi32(static_cast<int>(value));
        std::uint64_t mask = 0;
        for (unsigned part = 0; part < 8; ++part) {
            const __m256i v =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk + 8 * part));
            const auto bits = static_cast<unsigned>(
                _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, wanted))));
            mask |= std::uint64_t{bits} << 8 * part;
        }
        return mask;
    }

    // Written out: the compiler's own copy of 64 bytes uses 16-byte moves.
    template <class Unit> [[MORVANEX_FAST_TARGET]] static void Copy(Unit* to, const Unit* from) {
        constexpr std::size_t kBytes = kChunkSize * sizeof(Unit);
        auto* out = reinterpret_cast<unsigned char*>(to);
        const auto* in = reinterpret_cast<const unsigned char*>(from);
        for (std::size_t at = 0; at < kBytes; at += 32) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + at)));
        }
    }
};
#endif
