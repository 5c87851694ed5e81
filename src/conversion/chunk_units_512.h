// SPDX-License-Identifier: GPL-3.0-or-later
// A chunk of 64 16-bit or 32-bit units in two or four AVX-512 registers, with
// the masks and moves of ChunkUnits (chunk_units.h) for the fast stage's
// AVX-512 build: compares give each register's bits of the mask directly, and
// a compress takes removed units out of each register.
#pragma once

#include "conversion/chunk_bytes_512.h"

#if MORVANEX_HAS_FAST_STAGE
#include <bit>
#include <cstddef>
#include <cstdint>

template <class Unit> struct ChunkUnits512 {
    static_assert(sizeof(Unit) == 2 || sizeof(Unit) == 4);
    static constexpr std::size_t kPerRegister = 64 / sizeof(Unit);
    static constexpr std::size_t kRegisters = kChunkSize / kPerRegister;
    static constexpr std::uint64_t kRegisterBits = (std::uint64_t{1} << kPerRegister) - 1;

    __m512i lanes[kRegisters];

    // at[0, 64) must be readable.
    MORVANEX_CHUNK_512_CODE static ChunkUnits512 Load(const Unit* at) noexcept {
        ChunkUnits512 chunk;
        for (std::size_t r = 0; r < kRegisters; ++r) {
            chunk.lanes[r] = _mm512_loadu_si512(at + r * kPerRegister);
        }
        return chunk;
    }
    MORVANEX_CHUNK_512_CODE void Store(Unit* at) const noexcept {
        for (std::size_t r = 0; r < kRegisters; ++r) {
            _mm512_storeu_si512(at + r * kPerRegister, lanes[r]);
        }
    }
    // The units equal to `unit`.
    MORVANEX_CHUNK_512_CODE std::uint64_t Match(Unit unit) const noexcept {
        const __m512i wanted = Broadcast(unit);
        std::uint64_t mask = 0;
        for (std::size_t r = 0; r < kRegisters; ++r) {
            mask |= Equals(lanes[r], wanted) << (r * kPerRegister);
        }
        return mask;
    }
    MORVANEX_CHUNK_512_CODE ChunkMatch Equal(Unit unit) const noexcept { return {Match(unit)}; }
    // Whether no unit equals `unit`.
    MORVANEX_CHUNK_512_CODE bool Lacks(Unit unit) const noexcept { return Match(unit) == 0; }
    // Writes the units that `removed` leaves to out[0, n) and returns n; each
    // register's units go out in one store right behind the last's, so that
    // past n up to one register's units are written over.
    MORVANEX_CHUNK_512_CODE std::size_t StoreWithout(Unit* out,
                                                     std::uint64_t removed) const noexcept {
        std::size_t count = 0;
        for (std::size_t r = 0; r < kRegisters; ++r) {
            const std::uint64_t kept = ~removed >> (r * kPerRegister) & kRegisterBits;
            _mm512_storeu_si512(out + count, Compress(kept, lanes[r]));
            count += static_cast<std::size_t>(std::popcount(kept));
        }
        return count;
    }

private:
    MORVANEX_CHUNK_512_CODE static __m512i Broadcast(Unit unit) noexcept {
        if constexpr (sizeof(Unit) == 2) {
            return _mm512_set1_epi16(static_cast<short>(unit));
        } else {
            return _mm512_set1_epi32(static_cast<int>(unit));
        }
    }
    MORVANEX_CHUNK_512_CODE static std::uint64_t Equals(__m512i a, __m512i b) noexcept {
        if constexpr (sizeof(Unit) == 2) {
            return _mm512_cmpeq_epi16_mask(a, b);
        } else {
            return _mm512_cmpeq_epi32_mask(a, b);
        }
    }
    MORVANEX_CHUNK_512_CODE static __m512i Compress(std::uint64_t kept, __m512i units) noexcept {
        if constexpr (sizeof(Unit) == 2) {
            return _mm512_maskz_compress_epi16(static_cast<__mmask32>(kept), units);
        } else {
            return _mm512_maskz_compress_epi32(static_cast<__mmask16>(kept), units);
        }
    }
};
#endif
