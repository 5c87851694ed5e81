// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-16 text, told by its byte-order mark: FF FE (little-endian) or FE FF
// (big-endian) as the file's first two bytes. Such a file is converted in
// 16-bit units: the filters test the units 0x000D, 0x000A, 0x0009, 0x0020 and
// 0x002D as they test those bytes, and copy every other unit (surrogates
// included) as it is. The output is written in the same byte order, starting
// with its mark; an odd last byte is copied as it is. Any other file is bytes
// (a UTF-8 mark needs nothing: its bytes are no line break, space or hyphen).
#pragma once

#include <cstddef>
#include <optional>

enum class ByteOrder { LittleEndian, BigEndian };

inline constexpr std::size_t kUtf16MarkSize = 2;

// The byte order of a file whose first bytes are bytes[0, size), when they are
// a UTF-16 mark.
std::optional<ByteOrder> Utf16MarkOf(const unsigned char* bytes, std::size_t size);

// bytes[0, 2 * count) as `count` units of `order`, into units[0, count).
void DecodeUtf16(const unsigned char* bytes, std::size_t count, ByteOrder order, char16_t* units);

// units[0, count) as 2 * count bytes of `order`, into bytes[0, 2 * count).
void EncodeUtf16(const char16_t* units, std::size_t count, ByteOrder order, unsigned char* bytes);
