// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-16 and UTF-32 text, told by its byte-order mark as the file's first bytes:
//
//     FF FE 00 00   UTF-32, little-endian
//     00 00 FE FF   UTF-32, big-endian
//     FF FE         UTF-16, little-endian   (when the two bytes after it are not 00 00)
//     FE FF         UTF-16, big-endian
//
// UTF-32 is asked first, as its little-endian mark starts with the UTF-16 one.
// Such a file is converted in units of its width: the filters test the units
// 0x0D, 0x0A, 0x09, 0x20 and 0x2D as they test those bytes, and the dialogue
// dashes 0x2014 and 0x2013 as one unit each (dialogue_dash.h), and copy every
// other unit (surrogates and values past U+10FFFF included) as it is. The output
// is written in the same byte order, starting with its mark; the 1 to 3 bytes
// that fill no unit at the file's end are copied as they are. Any other file is
// bytes (a UTF-8 mark needs nothing: its bytes are no line break, space or hyphen).
#pragma once

#include <bit>
#include <cstddef>
#include <optional>

enum class ByteOrder { LittleEndian, BigEndian };

// The processor's own byte order.
inline constexpr ByteOrder kHostOrder =
    std::endian::native == std::endian::big ? ByteOrder::BigEndian : ByteOrder::LittleEndian;

// The width and byte order a mark tells; the mark is one unit long.
struct WideText {
    std::size_t unitSize; // 2 or 4
    ByteOrder order;
};

// What the mark at the start of a file, bytes[0, size), tells; nothing for a file of bytes.
std::optional<WideText> WideTextOf(const unsigned char* bytes, std::size_t size);

// bytes[0, count * sizeof(Unit)) as `count` units of `order`, into units[0, count).
// Unit is char16_t or char32_t.
template <class Unit>
void DecodeUnits(const unsigned char* bytes, std::size_t count, ByteOrder order, Unit* units);

// units[0, count), read from or bound for a file of the order that is not the
// processor's, turned in place into the other order (each unit's bytes reversed).
void SwapUnitsInPlace(char16_t* units, std::size_t count);
void SwapUnitsInPlace(char32_t* units, std::size_t count);
