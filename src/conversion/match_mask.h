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

// Bytes i of kSpliceMask + 64 - from are all ones for i >= from: the lanes a
// splice takes.
alignas(64) inline constexpr unsigned char kSpliceMask[2 * kMaskSpan] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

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
    bool Has(unsigned char byte) const noexcept {
        const __m128i wanted = _mm_set1_epi8(static_cast<char>(byte));
        const __m128i any = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(part[0], wanted), _mm_cmpeq_epi8(part[1], wanted)),
            _mm_or_si128(_mm_cmpeq_epi8(part[2], wanted), _mm_cmpeq_epi8(part[3], wanted)));
        return _mm_movemask_epi8(any) != 0;
    }
    WordBytes64 Splice(const WordBytes64& other, std::size_t from) const noexcept {
        const unsigned char* const taken = kSpliceMask + kMaskSpan - from;
        WordBytes64 word;
        for (unsigned i = 0; i < 4; ++i) {
            const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(taken + 16 * i));
            word.part[i] =
                _mm_or_si128(_mm_and_si128(mask, other.part[i]), _mm_andnot_si128(mask, part[i]));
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
    [[gnu::always_inline, gnu::target("avx2")]] bool Has(unsigned char byte) const noexcept {
        const __m256i wanted = _mm256_set1_epi8(static_cast<char>(byte));
        const __m256i any =
            _mm256_or_si256(_mm256_cmpeq_epi8(low, wanted), _mm256_cmpeq_epi8(high, wanted));
        return _mm256_testz_si256(any, any) == 0;
    }
    [[gnu::always_inline, gnu::target("avx2")]] WordBytes64Avx2
    Splice(const WordBytes64Avx2& other, std::size_t from) const noexcept {
        const unsigned char* const taken = kSpliceMask + kMaskSpan - from;
        return {
            _mm256_blendv_epi8(low, other.low,
                               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taken))),
            _mm256_blendv_epi8(high, other.high,
                               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taken + 32)))};
    }
};
#endif
