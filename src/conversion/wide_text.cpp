// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/wide_text.h"

#include <bit>
#include <cstring>
#include <initializer_list>

namespace {

constexpr ByteOrder kHostOrder =
    std::endian::native == std::endian::big ? ByteOrder::BigEndian : ByteOrder::LittleEndian;

bool StartsWith(const unsigned char* bytes, std::size_t size,
                std::initializer_list<unsigned char> mark) {
    return size >= mark.size() && std::memcmp(bytes, mark.begin(), mark.size()) == 0;
}

// Where byte k of a unit in the order that is not the host's goes: the high
// byte first on a little-endian host.
template <class Unit> constexpr unsigned kSwappedShift(std::size_t k) {
    return static_cast<unsigned>(
        8 * (kHostOrder == ByteOrder::LittleEndian ? sizeof(Unit) - 1 - k : k));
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

// Units in the host's order are copied; the other order is put together by
// shifts, which the compiler makes into vector byte swaps.
template <class Unit>
void DecodeUnits(const unsigned char* bytes, std::size_t count, ByteOrder order, Unit* units) {
    if (order == kHostOrder) {
        std::memcpy(units, bytes, count * sizeof(Unit));
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        Unit unit = 0;
        for (std::size_t k = 0; k < sizeof(Unit); ++k) {
            unit |= static_cast<Unit>(Unit{bytes[sizeof(Unit) * i + k]} << kSwappedShift<Unit>(k));
        }
        units[i] = unit;
    }
}

namespace {

// By shifts too, which the compiler makes into vector byte swaps: 32 bytes at
// a time where the processor has AVX2, asked once.
template <class Unit>
[[gnu::always_inline]] inline void SwapEachUnit(Unit* units, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Unit unit = units[i];
        Unit swapped = 0;
        for (std::size_t k = 0; k < sizeof(Unit); ++k) {
            swapped |= static_cast<Unit>((unit >> (8 * k) & 0xFF) << (8 * (sizeof(Unit) - 1 - k)));
        }
        units[i] = swapped;
    }
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
template <class Unit>
[[gnu::target("avx2")]] void SwapEachUnitWithAvx2(Unit* units, std::size_t count) {
    SwapEachUnit(units, count);
}

template <class Unit> void SwapUnits(Unit* units, std::size_t count) {
    static const bool hasAvx2 = __builtin_cpu_supports("avx2") != 0;
    if (hasAvx2) {
        SwapEachUnitWithAvx2(units, count);
    } else {
        SwapEachUnit(units, count);
    }
}
#else
template <class Unit> void SwapUnits(Unit* units, std::size_t count) {
    SwapEachUnit(units, count);
}
#endif

} // namespace

void SwapUnitsInPlace(char16_t* units, std::size_t count) {
    SwapUnits(units, count);
}

void SwapUnitsInPlace(char32_t* units, std::size_t count) {
    SwapUnits(units, count);
}

template void DecodeUnits(const unsigned char*, std::size_t, ByteOrder, char16_t*);
template void DecodeUnits(const unsigned char*, std::size_t, ByteOrder, char32_t*);
