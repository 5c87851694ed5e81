// Which of sixty-four bytes hold a given value, as the bits of one word: the
// line-break modes walk a block by these words, so finding the next CR costs a
// bit scan instead of a search call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

inline constexpr std::size_t kMaskSpan = 64;

// Bit i is set when at[i] == byte, for i in [0, 64); all 64 bytes must be readable.
inline std::uint64_t MatchMask64(const unsigned char* at, unsigned char byte) noexcept {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
    const auto part = [&](unsigned index) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * index));
        const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        return std::uint64_t{bits} << (16 * index);
    };
    return part(0) | part(1) | part(2) | part(3);
#else
    std::uint64_t mask = 0;
    for (unsigned i = 0; i < kMaskSpan; ++i) {
        mask |= std::uint64_t{at[i] == byte} << i;
    }
    return mask;
#endif
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// The same with the 256-bit compares of AVX2: half the instructions. Only for
// code built for such processors (it is inlined into them).
[[gnu::always_inline, gnu::target("avx2")]] inline std::uint64_t
MatchMask64Avx2(const unsigned char* at, unsigned char byte) noexcept {
    const __m256i wanted = _mm256_set1_epi8(static_cast<char>(byte));
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    const auto lowBits =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
    const auto highBits =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
    return std::uint64_t{lowBits} | std::uint64_t{highBits} << 32;
}
#endif

// Clears the bits below `from` (which may lie past the word).
inline std::uint64_t MaskFrom(std::uint64_t mask, std::size_t from) noexcept {
    return from >= kMaskSpan ? 0 : mask & (~std::uint64_t{0} << from);
}

// A 64-byte word held in registers, for stages that test a word's bytes and
// then write it elsewhere: the masks come from the same loads as the store.
// `Splice` keeps the bytes below `from` and takes the rest from `other`.
struct WordBytes64 {
#if defined(__SSE2__)
    __m128i part[4];

    static WordBytes64 Load(const unsigned char* at) noexcept {
        WordBytes64 word;
        for (unsigned i = 0; i < 4; ++i) {
            word.part[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
        }
        return word;
    }
    void Store(unsigned char* at) const noexcept {
        for (unsigned i = 0; i < 4; ++i) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 16 * i), part[i]);
        }
    }
    std::uint64_t Match(unsigned char byte) const noexcept {
        const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
        std::uint64_t mask = 0;
        for (unsigned i = 0; i < 4; ++i) {
            const auto bits =
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(part[i], wanted)));
            mask |= std::uint64_t{bits} << (16 * i);
        }
        return mask;
    }
    // Bits of the bytes equal to `byte` whose byte in `next` equals `nextByte`.
    std::uint64_t MatchWith(unsigned char byte, const WordBytes64& next,
                            unsigned char nextByte) const noexcept {
        const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
        const __m128i nextWanted = _mm_set1_epi8(static_cast<char>(nextByte));
        std::uint64_t mask = 0;
        for (unsigned i = 0; i < 4; ++i) {
            const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(part[i], wanted),
                                               _mm_cmpeq_epi8(next.part[i], nextWanted));
            mask |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(both))} << (16 * i);
        }
        return mask;
    }
    WordBytes64 Splice(const WordBytes64& other, std::size_t from) const noexcept {
        const __m128i before = _mm_set1_epi8(static_cast<char>(static_cast<int>(from) - 1));
        const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        WordBytes64 word;
        for (unsigned i = 0; i < 4; ++i) {
            const __m128i index = _mm_add_epi8(lanes, _mm_set1_epi8(static_cast<char>(16 * i)));
            const __m128i taken = _mm_cmpgt_epi8(index, before);
            word.part[i] =
                _mm_or_si128(_mm_and_si128(taken, other.part[i]), _mm_andnot_si128(taken, part[i]));
        }
        return word;
    }
#else
    unsigned char bytes[kMaskSpan];

    static WordBytes64 Load(const unsigned char* at) noexcept {
        WordBytes64 word;
        std::memcpy(word.bytes, at, kMaskSpan);
        return word;
    }
    void Store(unsigned char* at) const noexcept {
        std::memcpy(at, bytes, kMaskSpan);
    }
    std::uint64_t Match(unsigned char byte) const noexcept {
        return MatchMask64(bytes, byte);
    }
    std::uint64_t MatchWith(unsigned char byte, const WordBytes64& next,
                            unsigned char nextByte) const noexcept {
        return Match(byte) & next.Match(nextByte);
    }
    WordBytes64 Splice(const WordBytes64& other, std::size_t from) const noexcept {
        WordBytes64 word = *this;
        std::memcpy(word.bytes + from, other.bytes + from, kMaskSpan - from);
        return word;
    }
#endif
};

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// The same by two 256-bit halves, for code built for AVX2 processors.
struct WordBytes64Avx2 {
    __m256i low;
    __m256i high;

    [[gnu::always_inline, gnu::target("avx2")]] static WordBytes64Avx2
    Load(const unsigned char* at) noexcept {
        return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32))};
    }
    [[gnu::always_inline, gnu::target("avx2")]] void Store(unsigned char* at) const noexcept {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 32), high);
    }
    [[gnu::always_inline, gnu::target("avx2")]] std::uint64_t
    Match(unsigned char byte) const noexcept {
        const __m256i wanted = _mm256_set1_epi8(static_cast<char>(byte));
        const auto lowBits =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, wanted)));
        const auto highBits =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, wanted)));
        return std::uint64_t{lowBits} | std::uint64_t{highBits} << 32;
    }
    [[gnu::always_inline, gnu::target("avx2")]] std::uint64_t
    MatchWith(unsigned char byte, const WordBytes64Avx2& next,
              unsigned char nextByte) const noexcept {
        const __m256i wanted = _mm256_set1_epi8(static_cast<char>(byte));
        const __m256i nextWanted = _mm256_set1_epi8(static_cast<char>(nextByte));
        const __m256i lowBoth = _mm256_and_si256(_mm256_cmpeq_epi8(low, wanted),
                                                 _mm256_cmpeq_epi8(next.low, nextWanted));
        const __m256i highBoth = _mm256_and_si256(_mm256_cmpeq_epi8(high, wanted),
                                                  _mm256_cmpeq_epi8(next.high, nextWanted));
        return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(lowBoth))} |
               std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(highBoth))} << 32;
    }
    [[gnu::always_inline, gnu::target("avx2")]] WordBytes64Avx2
    Splice(const WordBytes64Avx2& other, std::size_t from) const noexcept {
        const __m256i before = _mm256_set1_epi8(static_cast<char>(static_cast<int>(from) - 1));
        const __m256i index =
            _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
                             20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31);
        const __m256i upper = _mm256_add_epi8(index, _mm256_set1_epi8(32));
        return {_mm256_blendv_epi8(low, other.low, _mm256_cmpgt_epi8(index, before)),
                _mm256_blendv_epi8(high, other.high, _mm256_cmpgt_epi8(upper, before))};
    }
};
#endif
