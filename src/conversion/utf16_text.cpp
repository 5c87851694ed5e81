// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/utf16_text.h"

#include <bit>
#include <cstring>

namespace {

constexpr ByteOrder kHostOrder =
    std::endian::native == std::endian::big ? ByteOrder::BigEndian : ByteOrder::LittleEndian;

// Where the high byte of a unit stands in the order that is not the host's.
constexpr std::size_t kSwappedHigh = kHostOrder == ByteOrder::LittleEndian ? 0 : 1;
constexpr std::size_t kSwappedLow = 1 - kSwappedHigh;

} // namespace

std::optional<ByteOrder> Utf16MarkOf(const unsigned char* bytes, std::size_t size) {
    if (size < kUtf16MarkSize) {
        return std::nullopt;
    }
    if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
        return ByteOrder::LittleEndian;
    }
    if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
        return ByteOrder::BigEndian;
    }
    return std::nullopt;
}

// Units in the host's order are copied; the other order is put together by
// shifts, which the compiler makes into vector byte swaps.
void DecodeUtf16(const unsigned char* bytes, std::size_t count, ByteOrder order, char16_t* units) {
    if (order == kHostOrder) {
        std::memcpy(units, bytes, count * sizeof(char16_t));
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        units[i] =
            static_cast<char16_t>(bytes[2 * i + kSwappedHigh] << 8 | bytes[2 * i + kSwappedLow]);
    }
}

void EncodeUtf16(const char16_t* units, std::size_t count, ByteOrder order, unsigned char* bytes) {
    if (order == kHostOrder) {
        std::memcpy(bytes, units, count * sizeof(char16_t));
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        bytes[2 * i + kSwappedHigh] = static_cast<unsigned char>(units[i] >> 8);
        bytes[2 * i + kSwappedLow] = static_cast<unsigned char>(units[i] & 0xFF);
    }
}
