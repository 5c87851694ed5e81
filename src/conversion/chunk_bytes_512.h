// SPDX-License-Identifier: GPL-3.0-or-later
// A 64-byte chunk in one AVX-512 register, with the masks and moves of
// ChunkBytes (chunk_bytes.h): the fast stage's second build
// (fast_stage_avx512.cpp) takes it where the processor has AVX-512. Its
// compares give the bit masks the stage walks on directly, a mask picks the
// bytes a store writes, and a compress takes removed bytes out of a chunk in
// one instruction.
//
// The same rules as ChunkBytes: only for x86-64 code built with its
// instructions (MORVANEX_AVX512_TARGET), always inlined into the stage.
#pragma once

#include "conversion/chunk_bytes.h"

#if MORVANEX_HAS_FAST_STAGE
#include <bit>
#include <cstddef>
#include <cstdint>

// The fast stage's instructions and AVX-512's: its byte and word
// instructions (BW), the 128- and 256-bit forms (VL), and the byte compress
// (VBMI2). The processor is asked once whether it has them all
// (processor_dispatch.cpp).
#define MORVANEX_AVX512_TARGET                                                                     \
    gnu::target("avx2,bmi,bmi2,lzcnt,popcnt,avx512f,avx512bw,avx512vl,avx512vbmi2")
#define MORVANEX_CHUNK_512_CODE [[gnu::always_inline, MORVANEX_AVX512_TARGET]] inline

// The bytes of a chunk equal to one value, as ChunkBytes::Equal gives them:
// here already the mask.
struct ChunkMatch {
    std::uint64_t bits;
    MORVANEX_CHUNK_512_CODE std::uint64_t TopBits() const noexcept { return bits; }
    MORVANEX_CHUNK_512_CODE bool SameAs(const ChunkMatch& other) const noexcept {
        return bits == other.bits;
    }
    MORVANEX_CHUNK_512_CODE ChunkMatch Or(const ChunkMatch& other) const noexcept {
        return {bits | other.bits};
    }
};

struct ChunkBytes512 {
    using Equality = ChunkMatch;

    __m512i bytes;

    // at[0, 64) must be readable.
    MORVANEX_CHUNK_512_CODE static ChunkBytes512 Load(const unsigned char* at) noexcept {
        return {_mm512_loadu_si512(at)};
    }
    MORVANEX_CHUNK_512_CODE void Store(unsigned char* at) const noexcept {
        _mm512_storeu_si512(at, bytes);
    }
    // The bytes equal to `byte`.
    MORVANEX_CHUNK_512_CODE std::uint64_t Match(unsigned char byte) const noexcept {
        return _mm512_cmpeq_epi8_mask(bytes, Broadcast(byte));
    }
    MORVANEX_CHUNK_512_CODE ChunkMatch Equal(unsigned char byte) const noexcept {
        return {Match(byte)};
    }
    // The bytes equal to `byte` whose byte in `next` equals `nextByte`.
    MORVANEX_CHUNK_512_CODE std::uint64_t MatchWith(unsigned char byte, const ChunkBytes512& next,
                                                    unsigned char nextByte) const noexcept {
        return _mm512_mask_cmpeq_epi8_mask(Match(byte), next.bytes, Broadcast(nextByte));
    }
    // Whether no byte equals `byte`.
    MORVANEX_CHUNK_512_CODE bool Lacks(unsigned char byte) const noexcept {
        return Match(byte) == 0;
    }
    // The bytes whose entry in `table`, by their low four bits, is the byte
    // itself. A byte with its top bit set looks up 0.
    MORVANEX_CHUNK_512_CODE std::uint64_t MatchInTable(__m128i table) const noexcept {
        // (Broadcast from its halves: GCC's own broadcast warns of the upper
        // lanes it starts from.)
        const long long low = _mm_cvtsi128_si64(table);
        const long long high = _mm_extract_epi64(table, 1);
        const __m512i tables = _mm512_set4_epi64(high, low, high, low);
        return _mm512_cmpeq_epi8_mask(_mm512_shuffle_epi8(tables, bytes), bytes);
    }
    // The chunk without the bytes of `removed`: the others in order from byte
    // 0 on, zeros after them.
    MORVANEX_CHUNK_512_CODE ChunkBytes512 Without(std::uint64_t removed) const noexcept {
        return {_mm512_maskz_compress_epi8(~removed, bytes)};
    }
    // Writes the bytes that `removed` leaves to out[0, n) and returns n, in one
    // 64-byte store (zeros past n).
    MORVANEX_CHUNK_512_CODE std::size_t StoreWithout(unsigned char* out,
                                                     std::uint64_t removed) const noexcept {
        Without(removed).Store(out);
        return kChunkSize - static_cast<std::size_t>(std::popcount(removed));
    }
    // Writes `byte` at the places of `places` in at[0, 64), and nothing else.
    MORVANEX_CHUNK_512_CODE static void Fill(unsigned char* at, std::uint64_t places,
                                             unsigned char byte) noexcept {
        _mm512_mask_storeu_epi8(at, places, Broadcast(byte));
    }

private:
    MORVANEX_CHUNK_512_CODE static __m512i Broadcast(unsigned char byte) noexcept {
        return _mm512_set1_epi8(static_cast<char>(byte));
    }
};
#endif
