// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/wide_text.h"

#include "conversion/chunk_bytes.h"
#include "conversion/processor_dispatch.h"

#include <cstring>
#include <initializer_list>

namespace {

bool StartsWith(const unsigned char* bytes, std::size_t size,
                std::initializer_list<unsigned char> mark) {
    // The length is tested first, so that memcmp never reads past a file shorter than the mark.
    return size >= mark.size() && std::memcmp(bytes, mark.begin(), mark.size()) == 0;
}

// Each unit's bytes reversed, by the compiler's byte swap, which it makes into
// vector byte swaps over the loop.
template <class Unit>
[[gnu::always_inline]] inline void SwapEachUnit(Unit* units, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if constexpr (sizeof(Unit) == 2) {
            units[i] = static_cast<Unit>(__builtin_bswap16(units[i]));
        } else {
            units[i] = static_cast<Unit>(__builtin_bswap32(units[i]));
        }
    }
}

#if MORVANEX_HAS_FAST_STAGE
// The same, 32 bytes at a time, where the fast stage's instructions run.
template <class Unit>
[[MORVANEX_FAST_TARGET]] void SwapEachUnitFast(Unit* units, std::size_t count) {
    SwapEachUnit(units, count);
}
#endif

template <class Unit> void SwapUnits(Unit* units, std::size_t count) {
#if MORVANEX_HAS_FAST_STAGE
    if (FastTargetRuns()) {
        SwapEachUnitFast(units, count);
        return;
    }
#endif
    SwapEachUnit(units, count);
}

} // namespace

std::optional<WideText> WideTextOf(const unsigned char* bytes, std::size_t size) {
    if (StartsWith(bytes, size, {0xFF, 0xFE, 0x00, 0x00})) {
        return WideText{4, ByteOrder::LittleEndian};
    }
    if (StartsWith(bytes, size, {0x00, 0x00, 0xFE, 0xFF})) {
        return WideText{4, ByteOrder::BigEndian};
    }
    if (StartsWith(bytes, size, {0xFF, 0xFE})) {
        return WideText{2, ByteOrder::LittleEndian};
    }
    if (StartsWith(bytes, size, {0xFE, 0xFF})) {
        return WideText{2, ByteOrder::BigEndian};
    }
    return std::nullopt;
}

// The bytes are copied, and swapped where their order is not the host's.
template <class Unit>
void DecodeUnits(const unsigned char* bytes, std::size_t count, ByteOrder order, Unit* units) {
    std::memcpy(units, bytes, count * sizeof(Unit));
    if (order != kHostOrder) {
        SwapUnits(units, count);
    }
}

void SwapUnitsInPlace(char16_t* units, std::size_t count) {
    SwapUnits(units, count);
}

void SwapUnitsInPlace(char32_t* units, std::size_t count) {
    SwapUnits(units, count);
}

template void DecodeUnits(const unsigned char*, std::size_t, ByteOrder, char16_t*);
template void DecodeUnits(const unsigned char*, std::size_t, ByteOrder, char32_t*);
