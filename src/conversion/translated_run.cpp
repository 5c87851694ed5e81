// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/translated_run.h"

#include "conversion/fast_stage.h"
#include "conversion/mode_passes.h"
#include "conversion/unit_search.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

// Where a round's units enter fresh_ for a twin (a file of bytes reads there):
// behind room for the units awaiting and, for the one-byte fast stage, the
// units of an unfinished pass in front of those.
constexpr std::size_t kFreshFront = kMostUnitsAwaiting + kLongestPass;

} // namespace

void ReserveOutputRoom(ByteOutput& output, std::int64_t inputSize,
                       std::optional<LineBreakStyle> style) {
    const bool onTwin = style && RunsOnTwin(*style);
    output.Reserve(onTwin ? inputSize + inputSize / 2 : inputSize);
}

template <class Unit>
TranslatedRun<Unit>::TranslatedRun(const Start& start, ByteInput& input, ByteOutput& output,
                                   ProgressTeller& progress)
    : mode_(start.mode)
    , style_(start.style)
    , codec_(start.order)
    , blockSize_(start.blockSize)
    , inputSize_(start.inputSize)
    , bytesRead_(start.bytesRead)
    , roomReserved_(start.roomReserved)
    , input_(input)
    , output_(output)
    , progress_(progress)
    , queue_(output) {
    // Bytes come here only once their style has told that they run on a twin.
    assert(kWide || OnTwin());
    // A round takes in a read's worth of units (one more with the bytes of a
    // cut unit), the first one what it is handed, behind those awaiting and
    // those of an unfinished pass.
    const std::size_t freshUnits = std::max(blockSize_, start.handedOver) / sizeof(Unit) +
                                   kMostUnitsAwaiting + kLongestPass + 1;
    // Behind the units held back, their twin is at most twice as long.
    const std::size_t workUnits = kLongestPass + 2 * freshUnits + kBlockSlack;
    // A CR LF round's rest of wide units gets its twin in fresh_ too.
    fresh_ = MakePageAligned<Unit>((kWide ? workUnits : freshUnits) + kSpanSlack);
    // The work starts half a page off the fresh units, whose twin it receives
    // a few units further on: loads of the fresh units then never look to the
    // processor as if they might read what the last stores wrote (addresses
    // alike in their last twelve bits), which stalls them.
    constexpr std::size_t kOffPage = kPageSize / 2 / sizeof(Unit);
    // In place, the output waiting for a whole write unit stands right before
    // the work: room for a unit's worth and a page.
    constexpr std::size_t kQueueRoom = kQueueHeadroom / sizeof(Unit);
    workBuffer_ = MakePageAligned<Unit>(kQueueRoom + kOffPage + workUnits + kSpanSlack);
    work_ = workBuffer_.get() + kQueueRoom + kOffPage;
    // Bytes always run on a twin; wide units run in place until they take
    // theirs, their bytes swapped where they stand (unit_codec.h).
    inPlace_ = kWide && !OnTwin();
    // The output waiting for a whole write unit (also what the block loop hands
    // over, or the mark), then what a round produces, then the file's last bytes.
    out_ = MakePageAligned<unsigned char>(kWriteUnit + sizeof(Unit) + workUnits * sizeof(Unit) +
                                          sizeof(Unit) + kSpanSlack * sizeof(Unit));
    queue_.MoveTo(inPlace_ ? WorkBytes() : out_.get());
}

template <class Unit>
void TranslatedRun<Unit>::Emit(const unsigned char* bytes, std::size_t count) {
    if (inPlace_) {
        // The output waiting in place ends right before the work.
        queue_.MoveTo(WorkBytes() - queue_.Count() - count);
    }
    queue_.Append(bytes, count);
}

// The run goes on a twin from here: the output waiting moves to out_.
template <class Unit> void TranslatedRun<Unit>::LeaveInPlace() {
    queue_.MoveTo(out_.get());
    inPlace_ = false;
}

template <class Unit>
void TranslatedRun<Unit>::Finish(const unsigned char* bytes, std::size_t count, bool inputEnds) {
    try {
        Take(bytes, count, inputEnds);
        while (!inputEnds) {
            if (inPlace_) {
                // The read lands behind the units held back and those awaiting,
                // a cut unit's first bytes right in front of it.
                Unit* const raw = work_ + held_;
                std::copy_n(awaiting_.data(), awaitingCount_, raw);
                auto* const into = reinterpret_cast<unsigned char*>(raw + awaitingCount_);
                const std::size_t cut = codec_.RestoreCutAt(into);
                const std::size_t got = Read(into + cut);
                inputEnds = input_.AtEnd();
                TakeInPlace(cut + got, inputEnds);
            } else {
                // On a twin, reads land where the twin is taken from, a cut
                // unit's first bytes right in front (wide units are made there,
                // in place).
                auto* const from = reinterpret_cast<unsigned char*>(fresh_.get() + kFreshFront);
                const std::size_t cut = codec_.RestoreCutAt(from);
                const std::size_t got = Read(from + cut);
                inputEnds = input_.AtEnd();
                Take(from, cut + got, inputEnds);
            }
        }
    } catch (...) {
        // As in ApplyFilter: what waits goes out first.
        queue_.FlushAfterFailure();
        throw;
    }
}

// The next bytes of the input, read at `into`. Returns how many.
template <class Unit> std::size_t TranslatedRun<Unit>::Read(unsigned char* into) {
    const std::size_t got = input_.Fill(into, blockSize_);
    bytesRead_ += static_cast<std::int64_t>(got);
    return got;
}

// A round's bytes, bytes[0, count): their whole units stand behind room for
// those awaiting from the round before, apart for a twin or behind the units
// held back, and the round takes them with those awaiting in front. Past the
// first round, a twin's bytes were read there; the first bytes, handed in, are
// decoded there (a file of bytes takes them where they stand: they come with
// nothing awaiting).
template <class Unit>
void TranslatedRun<Unit>::Take(const unsigned char* bytes, std::size_t count, bool inputEnds) {
    const std::size_t awaiting = awaitingCount_;
    const std::size_t units = codec_.WholeUnits(bytes, count, inputEnds);
    Unit* const into = OnTwin() ? fresh_.get() + kFreshFront : work_ + held_ + awaiting;
    const Unit* raw = codec_.Decode(bytes, units, into);
    if (awaiting > 0) {
        assert(raw == into);
        std::copy_n(awaiting_.data(), awaiting, into - awaiting);
        raw = into - awaiting;
    }
    Round(raw, awaiting + units, inputEnds);
}

// A read of a wide file in place: its bytes, `count` of them, a cut unit's
// first ones included, stand behind the units awaiting, at work_[held_ +
// awaitingCount_], and become units there (in the processor's order).
template <class Unit> void TranslatedRun<Unit>::TakeInPlace(std::size_t count, bool inputEnds) {
    Unit* const raw = work_ + held_;
    const std::size_t units = codec_.WholeUnits(
        reinterpret_cast<const unsigned char*>(raw + awaitingCount_), count, inputEnds);
    codec_.ToUnitsInPlace(raw + awaitingCount_, units);
    Round(raw, awaitingCount_ + units, inputEnds);
}

template <class Unit>
void TranslatedRun<Unit>::Round(const Unit* raw, std::size_t count, bool inputEnds) {
    const std::size_t awaiting = inputEnds ? 0 : UnitsAwaitingNext(raw, count);
    const std::size_t ready = count - awaiting;
    std::copy_n(raw + ready, awaiting, awaiting_.data());
    awaitingCount_ = awaiting;

    std::size_t size = held_;
    if (OnTwin()) {
        const std::size_t taken = SingleBreakFront(raw, ready); // of raw, by the fast stage
        size = held_ + ToCrLfTwin(raw + taken, ready - taken, work_ + held_);
    } else {
        size += ready; // the units stand behind those held back
        if (!style_) {
            // The text tells its style by its first line break, the units
            // awaiting the next included (CR CR CR starts with a CR alone).
            style_ = FindFirstLineBreak(work_, held_ + count, inputEnds).style;
            if (OnTwin()) {
                if (inPlace_) {
                    LeaveInPlace();
                }
                size = TwinOfAll(size);
            }
        }
    }
    if (!roomReserved_) {
        ReserveOutputRoom(output_, inputSize_, style_);
        roomReserved_ = true;
    }
    if (!OnTwin()) {
        // Only wide units run as CR LF here, and they run in place.
        assert(inPlace_);
        OwnTextRoundInPlace(size, inputEnds);
        progress_.BytesRead(bytesRead_);
        return;
    }
    const BlockResult done = FilterBlock(mode_, work_, size, inputEnds);
    PutBack(work_, done.produced);
    held_ = size - done.consumed;
    std::memmove(work_, work_ + done.consumed, held_ * sizeof(Unit));
    codec_.QueueLast(queue_);

    queue_.WriteWhole(inputEnds);
    queue_.MoveTo(out_.get());
    progress_.BytesRead(bytesRead_);
}

// A file with a one-unit line break: the fast stage takes what it can of the
// units held back and raw[0, ready), and writes its output behind the output
// waiting (wide units swapped into the file's byte order there). Returns how
// many of raw's units it took; when it took any, no units are held back any
// more, and the rest of raw goes on its twin.
template <class Unit>
std::size_t TranslatedRun<Unit>::SingleBreakFront(const Unit* raw, std::size_t ready) {
    using namespace byte_value;
    const Unit lineBreak = *style_ == LineBreakStyle::Lf ? Unit{Lf} : Unit{Cr};
    const Unit otherBreak = lineBreak == Lf ? Unit{Cr} : Unit{Lf};
    // The units held back are a twin's, "-" or CR LF: in the file's own text,
    // "-" or its line break.
    std::array<Unit, kLongestPass> own{};
    std::size_t ownCount = 0;
    for (std::size_t i = 0; i < held_; ++i) {
        if (work_[i] != otherBreak) {
            own[ownCount++] = work_[i];
        }
    }
    // A CR held back would read as one line break with an LF or a CR LF after it.
    const bool joins = ownCount > 0 && own[ownCount - 1] == Cr && ready > 0 &&
                       (raw[0] == Lf || (ready > 1 && raw[0] == Cr && raw[1] == Lf));
    if (joins) {
        return 0;
    }
    const Unit* text = raw;
    if (ownCount > 0) {
        // Past the first round, raw stands in fresh_ with room in front.
        assert(raw >= fresh_.get() + ownCount && raw <= fresh_.get() + kFreshFront);
        Unit* const front = fresh_.get() + (raw - fresh_.get()) - ownCount;
        std::copy_n(own.data(), ownCount, front);
        text = front;
    }
    // The output waiting holds whole units (the mark, and units), so its end
    // is a unit's place.
    assert(queue_.Count() % sizeof(Unit) == 0);
    Unit* const out = reinterpret_cast<Unit*>(queue_.End());
    const SingleBreakResult fast = SingleBreakChunks(mode_, text, ownCount + ready, lineBreak, out);
    if (fast.consumed == 0) {
        return 0;
    }
    codec_.ToBytesInPlace(out, fast.produced);
    queue_.Grow(fast.produced * sizeof(Unit));
    held_ = 0;
    return fast.consumed - ownCount;
}

// The work so far, work_[0, size), the units held back included (the text has
// told no style before, so they hold no line break), gets its twin. Returns how
// many units the work then holds.
template <class Unit> std::size_t TranslatedRun<Unit>::TwinOfAll(std::size_t size) {
    std::memcpy(fresh_.get(), work_, size * sizeof(Unit));
    return ToCrLfTwin(fresh_.get(), size, work_);
}

// A round of a CR LF file in place, work_[0, size): the output of its passes
// stays where they leave it, behind the output waiting, and the output of a
// rest on its twin follows it there; whole write units go out from there, and
// what is left waits before the work for the next round.
template <class Unit>
void TranslatedRun<Unit>::OwnTextRoundInPlace(std::size_t size, bool inputEnds) {
    const OwnTextResult own = FilterOwnText(mode_, work_, size, inputEnds);
    std::size_t produced = own.done.produced;
    const Unit* held = work_ + own.done.consumed;
    std::size_t heldCount = size - own.done.consumed;
    if (own.twinFrom != size) {
        const RestOnTwinResult twin =
            FilterRestOnTwin(mode_, work_, size, own, fresh_.get(), inputEnds);
        std::memcpy(work_ + produced, fresh_.get(), twin.done.produced * sizeof(Unit));
        produced += twin.done.produced;
        held = fresh_.get() + twin.done.consumed;
        heldCount = twin.size - twin.done.consumed;
    }
    std::array<Unit, kLongestPass> heldUnits{};
    std::copy_n(held, heldCount, heldUnits.data());
    codec_.ToBytesInPlace(work_, produced);
    queue_.Grow(produced * sizeof(Unit));
    codec_.QueueLast(queue_);
    queue_.WriteWhole(inputEnds);
    queue_.MoveTo(WorkBytes() - queue_.Count());
    held_ = heldCount;
    std::copy_n(heldUnits.data(), heldCount, work_);
}

// A twin's output units, units[0, produced), go behind the output waiting as
// the file's bytes: each CR LF back into the file's own break, made right
// there (the output waiting ends on a unit's place), and wide units swapped
// into the file's byte order where they stand.
template <class Unit> void TranslatedRun<Unit>::PutBack(const Unit* units, std::size_t produced) {
    assert(queue_.Count() % sizeof(Unit) == 0);
    Unit* const to = reinterpret_cast<Unit*>(queue_.End());
    produced = FromCrLfTwin(units, produced, to, *style_);
    codec_.ToBytesInPlace(to, produced);
    queue_.Grow(produced * sizeof(Unit));
}

template class TranslatedRun<unsigned char>;
template class TranslatedRun<char16_t>;
template class TranslatedRun<char32_t>;
