// SPDX-License-Identifier: GPL-3.0-or-later
// The filter run of every file other than a CR LF file of bytes: its units are
// translated on the way in and back on the way out, round by round:
//
//     read    bytes from the input
//     units   UTF-16 or UTF-32 bytes as units (unit_codec.h): where the read
//             put them (where the passes run while the file runs as CR LF,
//             where the twin is taken from on a twin), swapped there when the
//             file's byte order is not the processor's; the bytes of a unit
//             cut by the read wait for the next one, or are the file's last 1
//             to 3 bytes
//     twin    every line break into one CR LF (line_breaks.h): for LF and CR
//             files, all of a round's units but those the one-unit fast stage
//             takes first (the whole chunks at the round's front up to one
//             holding a unit of the other break, filtered on their own break
//             straight into the output, fast_stage.h; from the second round
//             on, once the first has told the style); for a CR LF file (wide
//             only here) the round's units from its first line break of
//             another kind on, the units before it as they stand
//             (mode_passes.h, FilterOwnText)
//     filter  the passes of mode_passes.h, in place
//     back    LF and CR files: every CR LF of the output into the file's break,
//             written straight behind the output waiting
//     bytes   wide units swapped back into the file's byte order where they
//             stand, if it is not the processor's; then whole write units go to
//             the output
//
// The last CRs of a round wait for the next one, which tells the line break
// they start. A file whose style is not known yet (no line break seen so far)
// runs as a CR LF file up to its first line break, which a CR LF file and its
// twin treat alike; from there on it runs by the style that break tells.
#pragma once

#include "conversion/byte_files.h"
#include "conversion/conversion_mode.h"
#include "conversion/line_breaks.h"
#include "conversion/mode_passes.h"
#include "conversion/output_queue.h"
#include "conversion/page_aligned.h"
#include "conversion/progress_teller.h"
#include "conversion/unit_codec.h"
#include "conversion/wide_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// Unit is unsigned char (a file of bytes with LF or CR line breaks: CR LF files
// of bytes run in place, apply_filter.cpp), or char16_t or char32_t (a UTF-16
// or UTF-32 file, of any style).
template <class Unit> class TranslatedRun {
public:
    struct Start {
        ConversionMode mode;
        std::optional<LineBreakStyle> style;       // empty while the text has not told it
        ByteOrder order = ByteOrder::LittleEndian; // wide units only
        std::size_t blockSize;                     // bytes per read
        std::size_t handedOver;                    // the most bytes Finish is handed
        std::int64_t inputSize;                    // in bytes, as the sink was told
        std::int64_t bytesRead = 0;                // by the run so far, to tell the sink
        bool roomReserved = false;                 // whether the output's room was asked for
    };

    TranslatedRun(const Start& start, ByteInput& input, ByteOutput& output,
                  ProgressTeller& progress);

    // Output the run starts with, written ahead of its own: the mark, or what
    // an earlier part of the run left waiting (under a write unit).
    void Emit(const unsigned char* bytes, std::size_t count);

    // Takes bytes already read, bytes[0, count), the input's next, and goes on
    // to the input's end. A failure leaves with the output of every completed
    // pass written, unless writing is what failed.
    void Finish(const unsigned char* bytes, std::size_t count, bool inputEnds);

private:
    static constexpr bool kWide = UnitCodec<Unit>::kWide;

    std::size_t Read(unsigned char* into);
    void Take(const unsigned char* bytes, std::size_t count, bool inputEnds);
    void TakeInPlace(std::size_t count, bool inputEnds);
    void Round(const Unit* raw, std::size_t count, bool inputEnds);
    std::size_t SingleBreakFront(const Unit* raw, std::size_t ready);
    std::size_t TwinOfAll(std::size_t size);
    void OwnTextRoundInPlace(std::size_t size, bool inputEnds);
    unsigned char* WorkBytes() { return reinterpret_cast<unsigned char*>(work_); }
    void LeaveInPlace();
    void PutBack(const Unit* units, std::size_t produced);
    bool OnTwin() const { return style_ && RunsOnTwin(*style_); }

    ConversionMode mode_;
    std::optional<LineBreakStyle> style_;
    UnitCodec<Unit> codec_;
    std::size_t blockSize_;
    std::int64_t inputSize_;
    std::int64_t bytesRead_;
    bool roomReserved_;
    ByteInput& input_;
    ByteOutput& output_;
    ProgressTeller& progress_;

    // Units read for a twin, behind room for those awaiting; also where a CR
    // LF round's rest gets its twin.
    PageAlignedBuffer<Unit> fresh_;
    PageAlignedBuffer<Unit> workBuffer_;
    Unit* work_ = nullptr; // units the passes run on, half a page into workBuffer_
    std::size_t held_ = 0; // at work_'s front: the units of an unfinished pass
    std::array<Unit, kMostUnitsAwaiting> awaiting_{}; // a round's last units, for the next
    std::size_t awaitingCount_ = 0;
    PageAlignedBuffer<unsigned char> out_;
    // Output waiting for a whole write unit: at out_'s front, or in place
    // right before work_ (a wide file while it runs as CR LF).
    OutputQueue queue_;
    bool inPlace_ = false;
};

// Room asked of the output before its first write, by the style known by then
// (a text that has not told its style yet counts as CR LF): the input's size,
// or half as much again for an LF or CR file, where every pair of line
// breaks may come out as three units (LF LF -> LF SP SP).
void ReserveOutputRoom(ByteOutput& output, std::int64_t inputSize,
                       std::optional<LineBreakStyle> style);
