// Which of sixty-four bytes hold a given value, as the bits of one word: the
// line-break modes walk a block by these words, so finding the next CR costs a
// bit scan instead of a search call.
#pragma once

#include <cstddef>
#include <cstdint>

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
