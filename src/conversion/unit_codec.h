// SPDX-License-Identifier: GPL-3.0-or-later
// How a run's units stand in the file's bytes. A file of bytes is its own
// units. UTF-16 and UTF-32 units (wide_text.h) are the file's bytes where a
// read put them, swapped there when the file's byte order is not the
// processor's, and go out the same way, swapped back where they stand; the
// bytes of a unit that a read cuts wait for the next read, or, at the input's
// end, go out last as they are.
#pragma once

#include "conversion/output_queue.h"
#include "conversion/wide_text.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

// Unit is unsigned char, char16_t or char32_t.
template <class Unit> class UnitCodec {
public:
    static constexpr bool kWide = sizeof(Unit) > 1;
    // A wide file starts with its mark, one unit long.
    static constexpr std::size_t kMarkBytes = kWide ? sizeof(Unit) : 0;

    explicit UnitCodec(ByteOrder order)
        : order_(order) {}

    // Units that a read put at units[0, count), in the file's byte order, as the
    // processor's units, where they stand.
    void ToUnitsInPlace(Unit* units, std::size_t count) const {
        if constexpr (kWide) {
            if (order_ != kHostOrder) {
                SwapUnitsInPlace(units, count);
            }
        }
    }

    // Output units units[0, count) as the file's bytes, where they stand.
    void ToBytesInPlace(Unit* units, std::size_t count) const { ToUnitsInPlace(units, count); }

    // Of a read's bytes[0, count): how many whole units they hold. The bytes
    // after those are the first of a cut unit, kept for the next read or, when
    // the input ends, for QueueLast.
    std::size_t WholeUnits(const unsigned char* bytes, std::size_t count, bool inputEnds) {
        const std::size_t units = count / sizeof(Unit);
        cutCount_ = count % sizeof(Unit);
        cutIsLast_ = inputEnds;
        if (cutCount_ > 0) {
            std::memcpy(cut_.data(), bytes + units * sizeof(Unit), cutCount_);
        }
        return units;
    }

    // How many bytes of a unit the last read cut.
    std::size_t CutCount() const { return cutCount_; }

    // Puts the first bytes of a unit cut by the last read at `at`, where the
    // next read follows them. Returns how many.
    std::size_t RestoreCutAt(unsigned char* at) {
        const std::size_t cut = cutCount_;
        std::memcpy(at, cut_.data(), cut);
        cutCount_ = 0;
        return cut;
    }

    // Units bytes[0, units * sizeof(Unit)) where the run takes them: a file of
    // bytes where they stand, wide units at `into` (made where they stand when
    // the read put them there, else decoded into it).
    const Unit* Decode(const unsigned char* bytes, std::size_t units, Unit* into) const {
        if constexpr (kWide) {
            if (bytes == reinterpret_cast<const unsigned char*>(into)) {
                ToUnitsInPlace(into, units); // read where they are wanted
            } else {
                DecodeUnits(bytes, units, order_, into);
            }
            return into;
        } else {
            static_cast<void>(units);
            static_cast<void>(into);
            return bytes;
        }
    }

    // At the input's end, the bytes of a cut unit go to the output last.
    void QueueLast(OutputQueue& queue) {
        if (cutIsLast_ && cutCount_ > 0) {
            queue.Append(cut_.data(), cutCount_);
            cutCount_ = 0;
        }
    }

private:
    ByteOrder order_;
    std::array<unsigned char, sizeof(Unit)> cut_{};
    std::size_t cutCount_ = 0;
    bool cutIsLast_ = false; // those bytes are the file's last
};
