// SPDX-License-Identifier: GPL-3.0-or-later
// A chunk of 64 16-bit or 32-bit units (UTF-16 or UTF-32 text) held in four or
// eight AVX2 registers, with the masks and moves of ChunkBytes (chunk_bytes.h):
// bit i of a mask stands for unit i. Only loads, compares, splices and stores
// depend on the unit; the fast stage's mask logic takes any of them alike
// through ChunkOf.
#pragma once

#include "conversion/chunk_bytes.h"

#if MORVANEX_HAS_FAST_STAGE
#include <cstddef>
#include <cstdint>
#include <type_traits>

template <class Unit> struct ChunkUnits {
    static_assert(sizeof(Unit) == 2 || sizeof(Unit) == 4);
    static constexpr std::size_t kPerRegister = 32 / sizeof(Unit);
    static constexpr std::size_t kRegisters = kChunkSize / kPerRegister;

    __m256i lanes[kRegisters];

    // at[0, 64) must be readable.
    MORVANEX_CHUNK_CODE static ChunkUnits Load(const Unit* at) noexcept {
        ChunkUnits chunk;
        for (std::size_t r = 0; r < kRegisters; ++r) {
            chunk.lanes[r] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at) + r);
        }
        return chunk;
    }
    MORVANEX_CHUNK_CODE void Store(Unit* at) const noexcept {
        for (std::size_t r = 0; r < kRegisters; ++r) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(at) + r, lanes[r]);
        }
    }
    // All ones at the units equal to `unit`, zero elsewhere.
    MORVANEX_CHUNK_CODE ChunkUnits Equal(Unit unit) const noexcept {
        const __m256i wanted = Broadcast(unit);
        ChunkUnits equal;
        for (std::size_t r = 0; r < kRegisters; ++r) {
            equal.lanes[r] = Equals(lanes[r], wanted);
        }
        return equal;
    }
    // Of Equal's result, the units equal, as a mask.
    MORVANEX_CHUNK_CODE std::uint64_t TopBits() const noexcept {
        std::uint64_t mask = 0;
        if constexpr (sizeof(Unit) == 2) {
            // Packing narrows each unit's all-ones or zero to a byte, within
            // each 128-bit half; the permute puts the halves in order.
            for (std::size_t r = 0; r < kRegisters; r += 2) {
                const __m256i packed =
                    _mm256_permute4x64_epi64(_mm256_packs_epi16(lanes[r], lanes[r + 1]), 0xD8);
                const auto bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(packed));
                mask |= std::uint64_t{bits} << (r * kPerRegister);
            }
        } else {
            for (std::size_t r = 0; r < kRegisters; ++r) {
                const auto bits =
                    static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(lanes[r])));
                mask |= std::uint64_t{bits} << (r * kPerRegister);
            }
        }
        return mask;
    }
    MORVANEX_CHUNK_CODE std::uint64_t Match(Unit unit) const noexcept {
        return Equal(unit).TopBits();
    }
    // The units equal to `unit` whose unit in `next` equals `nextUnit`.
    MORVANEX_CHUNK_CODE std::uint64_t MatchWith(Unit unit, const ChunkUnits& next,
                                                Unit nextUnit) const noexcept {
        ChunkUnits both = Equal(unit);
        const ChunkUnits nextEqual = next.Equal(nextUnit);
        for (std::size_t r = 0; r < kRegisters; ++r) {
            both.lanes[r] = _mm256_and_si256(both.lanes[r], nextEqual.lanes[r]);
        }
        return both.TopBits();
    }
    // All ones at the units all ones in this chunk or in `other`.
    MORVANEX_CHUNK_CODE ChunkUnits Or(const ChunkUnits& other) const noexcept {
        ChunkUnits either;
        for (std::size_t r = 0; r < kRegisters; ++r) {
            either.lanes[r] = _mm256_or_si256(lanes[r], other.lanes[r]);
        }
        return either;
    }
    // Whether no unit equals `unit`.
    MORVANEX_CHUNK_CODE bool Lacks(Unit unit) const noexcept {
        const ChunkUnits equal = Equal(unit);
        __m256i any = _mm256_setzero_si256();
        for (std::size_t r = 0; r < kRegisters; ++r) {
            any = _mm256_or_si256(any, equal.lanes[r]);
        }
        return _mm256_testz_si256(any, any) != 0;
    }
    MORVANEX_CHUNK_CODE bool SameAs(const ChunkUnits& other) const noexcept {
        __m256i apart = _mm256_setzero_si256();
        for (std::size_t r = 0; r < kRegisters; ++r) {
            apart = _mm256_or_si256(apart, _mm256_xor_si256(lanes[r], other.lanes[r]));
        }
        return _mm256_testz_si256(apart, apart) != 0;
    }
    // The units below `from` of this chunk, the rest from `other`.
    MORVANEX_CHUNK_CODE ChunkUnits Splice(const ChunkUnits& other,
                                          std::size_t from) const noexcept {
        const __m256i before = Broadcast(static_cast<Unit>(static_cast<int>(from) - 1));
        ChunkUnits spliced;
        for (std::size_t r = 0; r < kRegisters; ++r) {
            const __m256i index = Indices(r * kPerRegister);
            spliced.lanes[r] = _mm256_blendv_epi8(lanes[r], other.lanes[r], Greater(index, before));
        }
        return spliced;
    }

private:
    MORVANEX_CHUNK_CODE static __m256i Broadcast(Unit unit) noexcept {
        if constexpr (sizeof(Unit) == 2) {
            return _mm256_set1_epi16(static_cast<short>(unit));
        } else {
            return _mm256_set1_epi32(static_cast<int>(unit));
        }
    }
    MORVANEX_CHUNK_CODE static __m256i Equals(__m256i a, __m256i b) noexcept {
        if constexpr (sizeof(Unit) == 2) {
            return _mm256_cmpeq_epi16(a, b);
        } else {
            return _mm256_cmpeq_epi32(a, b);
        }
    }
    // Signed: `before` is -1 (all ones) for a splice from 0.
    MORVANEX_CHUNK_CODE static __m256i Greater(__m256i a, __m256i b) noexcept {
        if constexpr (sizeof(Unit) == 2) {
            return _mm256_cmpgt_epi16(a, b);
        } else {
            return _mm256_cmpgt_epi32(a, b);
        }
    }
    // first, first + 1, ... in the register's lanes.
    MORVANEX_CHUNK_CODE static __m256i Indices(std::size_t first) noexcept {
        if constexpr (sizeof(Unit) == 2) {
            return _mm256_add_epi16(
                _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
                _mm256_set1_epi16(static_cast<short>(first)));
        } else {
            return _mm256_add_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                    _mm256_set1_epi32(static_cast<int>(first)));
        }
    }
};

// The chunk of a unit: ChunkBytes for bytes.
template <class Unit>
using ChunkOf = std::conditional_t<sizeof(Unit) == 1, ChunkBytes, ChunkUnits<Unit>>;
#endif
