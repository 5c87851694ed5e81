// SPDX-License-Identifier: GPL-3.0-or-later
// The filter run of every file other than a CR LF file of bytes: its units are
// translated on the way in and back on the way out, round by round:
//
//     read    bytes from the input
//     decode  UTF-16 bytes into units (in the file's byte order; an odd byte
//             waits for the next read, or is the file's odd last byte)
//     twin    LF and CR files: every line break into one CR LF (line_breaks.h)
//     filter  the passes of filter_steps.h, in place
//     back    LF and CR files: every CR LF of the output into the file's break
//     encode  UTF-16 units into bytes; then whole write units go to the output
//
// A file whose style is not known yet (no line break seen so far) runs as a
// CR LF file up to its first line break, which a CR LF file and its twin treat
// alike; from there on it runs by the style that break tells.
#pragma once

#include "conversion/byte_files.h"
#include "conversion/conversion.h"
#include "conversion/line_breaks.h"
#include "conversion/page_aligned.h"
#include "conversion/progress_teller.h"
#include "conversion/utf16_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// Unit is unsigned char (a file of bytes with LF or CR line breaks) or
// char16_t (a UTF-16 file, of any style).
template <class Unit> class TranslatedRun {
public:
    struct Start {
        ConversionMode mode;
        std::optional<LineBreakStyle> style;       // empty while the text has not told it
        ByteOrder order = ByteOrder::LittleEndian; // UTF-16 only
        std::size_t blockSize;                     // bytes per read
        std::size_t handedOver;                    // the most bytes Finish is handed
        std::int64_t inputSize;                    // in bytes, as the sink was told
        std::int64_t bytesRead = 0;                // by the run so far, to tell the sink
        bool roomReserved = false;                 // whether the output's room was asked for
    };

    // `readArea` (UTF-16 only: where reads land, with a byte of room before it)
    // is the caller's, of `blockSize` bytes at least.
    TranslatedRun(const Start& start, ByteInput& input, ByteOutput& output,
                  ProgressTeller& progress, unsigned char* readArea);

    // Output the run starts with, written ahead of its own: the UTF-16 mark, or
    // what an earlier part of the run left waiting (under a write unit).
    void Emit(const unsigned char* bytes, std::size_t count);

    // Takes bytes already read, bytes[0, count), the input's next, and goes on
    // to the input's end. A failure leaves with the output of every completed
    // pass written, unless writing is what failed.
    void Finish(const unsigned char* bytes, std::size_t count, bool inputEnds);

private:
    void Take(const unsigned char* bytes, std::size_t count, bool inputEnds);
    void Round(const Unit* fresh, std::size_t count, bool inputEnds);
    std::size_t Place(const Unit* fresh, std::size_t count);
    std::size_t Decide(std::size_t& size, bool inputEnds);
    void Put(std::size_t produced);
    void Write(std::size_t count);
    bool OnTwin() const { return style_ && RunsOnTwin(*style_); }

    ConversionMode mode_;
    std::optional<LineBreakStyle> style_;
    ByteOrder order_;
    std::size_t blockSize_;
    std::int64_t inputSize_;
    std::int64_t bytesRead_;
    bool roomReserved_;
    ByteInput& input_;
    ByteOutput& output_;
    ProgressTeller& progress_;
    unsigned char* readArea_;

    PageAlignedBuffer<Unit> fresh_; // units read or decoded, before their twin
    PageAlignedBuffer<Unit> workBuffer_;
    Unit* work_ = nullptr; // units the passes run on, half a page into workBuffer_
    std::size_t held_ = 0; // at work_'s front: the units of an unfinished pass
    bool crAtEnd_ = false; // the twin's carry across reads
    PageAlignedBuffer<unsigned char> out_;
    std::size_t pending_ = 0;              // at out_'s front: output waiting for a whole write unit
    std::optional<unsigned char> carry_;   // UTF-16: a unit's first byte, read last
    std::optional<unsigned char> oddLast_; // UTF-16: the file's odd last byte
    bool writeFailed_ = false;
};

// Room asked of the output before its first write, by the style known by then
// (a text that has not told its style yet counts as CR LF): the input's size,
// or half as much again for an LF or CR file, where every pair of line
// breaks may come out as three units (LF LF -> LF SP SP).
void ReserveOutputRoom(ByteOutput& output, std::int64_t inputSize,
                       std::optional<LineBreakStyle> style);
