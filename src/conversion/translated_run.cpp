// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/translated_run.h"

#include "conversion/filter_steps.h"
#include "conversion/unit_search.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

template <class Unit> constexpr bool kIsUtf16 = std::is_same_v<Unit, char16_t>;

} // namespace

void ReserveOutputRoom(ByteOutput& output, std::int64_t inputSize,
                       std::optional<LineBreakStyle> style) {
    const bool onTwin = style && RunsOnTwin(*style);
    output.Reserve(onTwin ? inputSize + inputSize / 2 : inputSize);
}

template <class Unit>
TranslatedRun<Unit>::TranslatedRun(const Start& start, ByteInput& input, ByteOutput& output,
                                   ProgressTeller& progress, unsigned char* readArea)
    : mode_(start.mode)
    , style_(start.style)
    , order_(start.order)
    , blockSize_(start.blockSize)
    , inputSize_(start.inputSize)
    , bytesRead_(start.bytesRead)
    , roomReserved_(start.roomReserved)
    , input_(input)
    , output_(output)
    , progress_(progress)
    , readArea_(readArea) {
    // A round takes in a read's worth of units (one more with a byte carried
    // over), the first one what it is handed, the units of an unfinished
    // pass included.
    const std::size_t freshUnits =
        std::max(blockSize_, start.handedOver) / sizeof(Unit) + kLongestPass + 1;
    // Behind the units held back, their twin is at most twice as long.
    const std::size_t workUnits = kLongestPass + 2 * freshUnits + kBlockSlack;
    // UTF-16 units also come back from their twin into fresh_, to be encoded.
    fresh_ = MakePageAligned<Unit>((kIsUtf16<Unit> ? workUnits : freshUnits) + kSpanSlack);
    // The work starts half a page off the fresh units, whose twin it receives
    // a few units further on: loads of the fresh units then never look to the
    // processor as if they might read what the last stores wrote (addresses
    // alike in their last twelve bits), which stalls them.
    constexpr std::size_t kOffPage = kPageSize / 2 / sizeof(Unit);
    workBuffer_ = MakePageAligned<Unit>(kOffPage + workUnits + kSpanSlack);
    work_ = workBuffer_.get() + kOffPage;
    // The output waiting for a whole write unit (also what the block loop hands
    // over), then what a round produces.
    out_ = MakePageAligned<unsigned char>(kWriteUnit + kUtf16MarkSize + 1 +
                                          workUnits * sizeof(Unit) + kSpanSlack);
}

template <class Unit>
void TranslatedRun<Unit>::Emit(const unsigned char* bytes, std::size_t count) {
    std::memcpy(out_.get() + pending_, bytes, count);
    pending_ += count;
}

template <class Unit>
void TranslatedRun<Unit>::Finish(const unsigned char* bytes, std::size_t count, bool inputEnds) {
    try {
        Take(bytes, count, inputEnds);
        while (!inputEnds) {
            if constexpr (kIsUtf16<Unit>) {
                // A unit cut by the last read gets its first byte back in front.
                const std::size_t carried = carry_ ? 1 : 0;
                if (carry_) {
                    readArea_[-1] = *carry_;
                    carry_.reset();
                }
                const std::size_t got = input_.Fill(readArea_, blockSize_);
                bytesRead_ += static_cast<std::int64_t>(got);
                inputEnds = input_.AtEnd();
                Take(readArea_ - carried, carried + got, inputEnds);
            } else {
                const std::size_t got = input_.Fill(fresh_.get(), blockSize_);
                bytesRead_ += static_cast<std::int64_t>(got);
                inputEnds = input_.AtEnd();
                Take(fresh_.get(), got, inputEnds);
            }
        }
    } catch (...) {
        // As in ApplyFilter: what waits goes out first, unless writing failed.
        if (!writeFailed_ && pending_ > 0) {
            try {
                output_.Write(out_.get(), pending_);
            } catch (...) {
            }
        }
        throw;
    }
}

template <class Unit>
void TranslatedRun<Unit>::Take(const unsigned char* bytes, std::size_t count, bool inputEnds) {
    if constexpr (kIsUtf16<Unit>) {
        if (count % 2 != 0) {
            (inputEnds ? oddLast_ : carry_) = bytes[count - 1];
        }
        // Units that get a twin are decoded apart; the others straight behind
        // the units held back, where the passes take them.
        Unit* const units = OnTwin() ? fresh_.get() : work_ + held_;
        DecodeUtf16(bytes, count / 2, order_, units);
        Round(units, count / 2, inputEnds);
    } else {
        Round(bytes, count, inputEnds);
    }
}

template <class Unit>
void TranslatedRun<Unit>::Round(const Unit* fresh, std::size_t count, bool inputEnds) {
    std::size_t size = Place(fresh, count);
    const std::size_t limit = Decide(size, inputEnds);
    if (!roomReserved_) {
        ReserveOutputRoom(output_, inputSize_, style_);
        roomReserved_ = true;
    }
    const BlockResult done = FilterBlock(mode_, work_, limit, inputEnds);
    Put(done.produced);
    held_ = size - done.consumed;
    std::memmove(work_, work_ + done.consumed, held_ * sizeof(Unit));

    const std::size_t written = inputEnds ? pending_ : pending_ - pending_ % kWriteUnit;
    Write(written);
    std::memmove(out_.get(), out_.get() + written, pending_ - written);
    pending_ -= written;
    progress_.BytesRead(bytesRead_);
}

// Puts this round's units behind those held back: as their twin when the file
// runs on one. Returns how many units the work then holds.
template <class Unit> std::size_t TranslatedRun<Unit>::Place(const Unit* fresh, std::size_t count) {
    Unit* const behind = work_ + held_;
    if (OnTwin()) {
        return held_ + ToCrLfTwin(fresh, count, behind, crAtEnd_);
    }
    if (fresh != behind) {
        std::memcpy(behind, fresh, count * sizeof(Unit));
    }
    return held_ + count;
}

// While the style is not known, looks for the line break that tells it.
// Returns how much of the work the passes may take this round: short of a
// first line break that cannot tell yet, so that it waits for the next round.
template <class Unit> std::size_t TranslatedRun<Unit>::Decide(std::size_t& size, bool inputEnds) {
    if (style_) {
        return size;
    }
    const FirstLineBreak first = FindFirstLineBreak(work_, size, inputEnds);
    style_ = first.style;
    if (!style_) {
        return first.at;
    }
    if (RunsOnTwin(*style_)) {
        // The work so far, the units held back included, gets its twin now.
        std::memcpy(fresh_.get(), work_, size * sizeof(Unit));
        size = ToCrLfTwin(fresh_.get(), size, work_, crAtEnd_);
    }
    return size;
}

// The passes' output, work_[0, produced), behind the output waiting: with the
// file's own line break, and as UTF-16 bytes.
template <class Unit> void TranslatedRun<Unit>::Put(std::size_t produced) {
    unsigned char* const to = out_.get() + pending_;
    if constexpr (kIsUtf16<Unit>) {
        const Unit* units = work_;
        if (OnTwin()) {
            produced = FromCrLfTwin(units, produced, fresh_.get(), *style_);
            units = fresh_.get(); // the fresh units are all in the twin by now
        }
        EncodeUtf16(units, produced, order_, to);
        pending_ += produced * sizeof(Unit);
        if (oddLast_) { // the input has ended: it goes last
            out_[pending_++] = *oddLast_;
            oddLast_.reset();
        }
    } else if (OnTwin()) {
        pending_ += FromCrLfTwin(work_, produced, to, *style_);
    } else {
        std::memcpy(to, work_, produced);
        pending_ += produced;
    }
}

template <class Unit> void TranslatedRun<Unit>::Write(std::size_t count) {
    try {
        output_.Write(out_.get(), count);
    } catch (...) {
        writeFailed_ = true;
        throw;
    }
}

template class TranslatedRun<unsigned char>;
template class TranslatedRun<char16_t>;
