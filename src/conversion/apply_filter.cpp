// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/apply_filter.h"

#include "conversion/line_breaks.h"
#include "conversion/mode_passes.h"
#include "conversion/output_queue.h"
#include "conversion/page_aligned.h"
#include "conversion/progress_teller.h"
#include "conversion/translated_run.h"
#include "conversion/unit_search.h"
#include "conversion/wide_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

// Room before the read area for the output still waiting (under a unit), the
// units of an unfinished pass and those awaiting the next read.
constexpr std::size_t kHeadroom = kQueueHeadroom;
static_assert(kHeadroom >= kWriteUnit + kLongestPass + kMostUnitsAwaiting);

// A CR LF file of bytes runs here, in place in one block: every read lands at
// the page-aligned `readArea_`; right before it stand
//
//     output of completed passes, not yet written (`queue_`)
//     input units of a pass that needs more (`held_`)
//     the last CRs of the read before, which wait for this one (`awaiting_`)
//
// so that after the read, the unfinished pass and the new units are one run for
// the filter, and its output follows the waiting output without a gap. The
// block's text up to its first line break that is not a CR LF pair is its own
// twin and is filtered where it stands; the rest of such a block goes on its
// twin, in a second block (`twinBlock_`), and the next read comes back here.
//
// The first read tells a UTF-16 or UTF-32 file by its mark, and a file of
// bytes tells its style by its first line break (until then it runs as CR LF,
// which its text so far reads alike in every style): every file but a CR LF
// file of bytes goes on as a TranslatedRun, which reads `twinBlockSize` bytes
// at a time if it runs on a twin.
class BlockRun {
public:
    BlockRun(ConversionMode mode, ByteInput& input, ByteOutput& output, ProgressSink& progress,
             std::size_t blockSize, std::size_t twinBlockSize)
        : mode_(mode)
        , input_(input)
        , output_(output)
        , inputSize_(input.Size())
        , teller_(progress, inputSize_)
        , blockSize_(blockSize)
        , twinBlockSize_(twinBlockSize)
        // Past the read area: the filter's slack, or the room the twin of a file
        // whose style turns out to be LF or CR reads past (unit_search.h).
        , block_(MakePageAligned<unsigned char>(kHeadroom + blockSize +
                                                std::max(kBlockSlack, kSpanSlack)))
        , readArea_(block_.get() + kHeadroom)
        , queue_(output) {}

    void Run();

private:
    bool Round(bool firstRead);
    template <class Unit> void RunWide(ByteOrder order, std::size_t got, bool inputEnds);
    void RunOnTwin(unsigned char* work, std::size_t rawEnd, bool inputEnds, bool firstRead);
    void WriteRestOnTwin(unsigned char* work, std::size_t size, const OwnTextResult& own,
                         bool inputEnds);
    void Keep(const unsigned char* held, std::size_t heldCount);

    ConversionMode mode_;
    ByteInput& input_;
    ByteOutput& output_;
    std::int64_t inputSize_;
    ProgressTeller teller_;
    std::size_t blockSize_;
    std::size_t twinBlockSize_;
    PageAlignedBuffer<unsigned char> block_;
    unsigned char* readArea_;
    PageAlignedBuffer<unsigned char> twinBlock_; // made for the first block that needs it

    // Output of completed passes not written yet: before the read area between
    // rounds, with a round's output behind it while it is written.
    OutputQueue queue_;
    std::size_t held_ = 0;
    std::array<unsigned char, kMostUnitsAwaiting> awaiting_{};
    std::size_t awaitingCount_ = 0;

    std::optional<LineBreakStyle> style_;
    std::int64_t bytesRead_ = 0;
    bool anyPass_ = false;
    // The sink is told passes while every line break has been a CR LF pair,
    // and the bytes read from the first block that took its twin on: passes of
    // a twin may outnumber the file's bytes.
    bool countsPasses_ = true;
};

void BlockRun::Run() {
    try {
        for (bool firstRead = true; !Round(firstRead); firstRead = false) {
        }
    } catch (...) {
        // A failure leaves the output with every completed pass.
        queue_.FlushAfterFailure();
        throw;
    }
}

// One read and its passes. Returns whether the run has ended.
bool BlockRun::Round(bool firstRead) {
    unsigned char* const raw = readArea_ - awaitingCount_;
    unsigned char* const work = raw - held_;
    std::memcpy(raw, awaiting_.data(), awaitingCount_);
    const std::size_t got = input_.Fill(readArea_, blockSize_);
    bytesRead_ += static_cast<std::int64_t>(got);
    const bool inputEnds = input_.AtEnd();

    if (firstRead) {
        if (const std::optional<WideText> wide = WideTextOf(readArea_, got)) {
            if (wide->unitSize == sizeof(char32_t)) {
                RunWide<char32_t>(wide->order, got, inputEnds);
            } else {
                RunWide<char16_t>(wide->order, got, inputEnds);
            }
            return true;
        }
    }
    const std::size_t rawEnd = held_ + awaitingCount_ + got;
    awaitingCount_ = inputEnds ? 0 : UnitsAwaitingNext(raw, rawEnd - held_);
    const std::size_t size = rawEnd - awaitingCount_;
    std::memcpy(awaiting_.data(), work + size, awaitingCount_);
    if (!style_) {
        // The units awaiting the next read may tell it: CR CR CR starts with a CR alone.
        style_ = FindFirstLineBreak(work, rawEnd, inputEnds).style;
        if (style_ && RunsOnTwin(*style_)) {
            RunOnTwin(work, rawEnd, inputEnds, firstRead);
            return true;
        }
    }
    if (firstRead) {
        ReserveOutputRoom(output_, inputSize_, style_);
    }

    const OwnTextResult own = FilterOwnText(mode_, work, size, inputEnds);
    queue_.MoveTo(work - queue_.Count()); // where it stands but before the first round
    queue_.Grow(own.done.produced);
    if (own.twinFrom == size) {
        queue_.WriteWhole(inputEnds);
        Keep(work + own.done.consumed, size - own.done.consumed);
    } else {
        countsPasses_ = false;
        WriteRestOnTwin(work, size, own, inputEnds);
    }

    if (countsPasses_) {
        std::int64_t passes = own.done.passes;
        if (inputEnds && !anyPass_ && passes == 0) {
            passes = 1; // an empty input is one pass that writes nothing
        }
        anyPass_ = anyPass_ || passes > 0;
        teller_.Passes(passes);
    } else {
        teller_.BytesRead(bytesRead_);
    }
    return inputEnds; // with the end in sight every pass completes
}

// The first read of a UTF-16 or UTF-32 file: its mark goes out first.
template <class Unit> void BlockRun::RunWide(ByteOrder order, std::size_t got, bool inputEnds) {
    TranslatedRun<Unit> run({.mode = mode_,
                             .style = std::nullopt,
                             .order = order,
                             .blockSize = blockSize_,
                             .handedOver = blockSize_,
                             .inputSize = inputSize_,
                             .bytesRead = bytesRead_,
                             .roomReserved = false},
                            input_, output_, teller_);
    constexpr std::size_t kMark = UnitCodec<Unit>::kMarkBytes;
    run.Emit(readArea_, kMark);
    run.Finish(readArea_ + kMark, got - kMark, inputEnds);
}

// A file of bytes whose first line break tells LF or CR: the run goes on its
// twin from the units of an unfinished pass on, work[0, rawEnd), with the
// output waiting before them.
void BlockRun::RunOnTwin(unsigned char* work, std::size_t rawEnd, bool inputEnds, bool firstRead) {
    TranslatedRun<unsigned char> run({.mode = mode_,
                                      .style = style_,
                                      .blockSize = twinBlockSize_,
                                      .handedOver = rawEnd,
                                      .inputSize = inputSize_,
                                      .bytesRead = bytesRead_,
                                      .roomReserved = !firstRead},
                                     input_, output_, teller_);
    run.Emit(queue_.Start(), queue_.Count());
    queue_.Clear(); // the run writes it now
    run.Finish(work, rawEnd, inputEnds);
}

// The rest of a block from its first line break that is not a CR LF pair on,
// work[own.twinFrom, size), goes on its twin, behind the units of the pass the
// block's own text left unfinished; its output follows the block's.
void BlockRun::WriteRestOnTwin(unsigned char* work, std::size_t size, const OwnTextResult& own,
                               bool inputEnds) {
    // Room for the block's output under a whole write unit, then the units of
    // an unfinished pass and the twin of a round's units at most (a read's,
    // those held and those awaiting), with the slack of the filter and the
    // translations.
    constexpr std::size_t kBefore = kQueueHeadroom;
    if (!twinBlock_) {
        twinBlock_ = MakePageAligned<unsigned char>(
            kBefore + kLongestPass + 2 * (blockSize_ + kLongestPass + kMostUnitsAwaiting) +
            kBlockSlack + kSpanSlack);
    }
    queue_.WriteWhole(false);
    unsigned char* const rest = twinBlock_.get() + kBefore;
    const RestOnTwinResult twin = FilterRestOnTwin(mode_, work, size, own, rest, inputEnds);

    queue_.MoveTo(rest - queue_.Count());
    queue_.Grow(twin.done.produced);
    queue_.WriteWhole(inputEnds);
    Keep(rest + twin.done.consumed, twin.size - twin.done.consumed);
}

// The output still waiting and the units of an unfinished pass, held[0,
// heldCount), move up against the read area again, before the units awaiting.
void BlockRun::Keep(const unsigned char* held, std::size_t heldCount) {
    std::array<unsigned char, kLongestPass> heldUnits{};
    std::memcpy(heldUnits.data(), held, heldCount);
    held_ = heldCount;
    unsigned char* const heldAt = readArea_ - awaitingCount_ - held_;
    queue_.MoveTo(heldAt - queue_.Count());
    std::memcpy(heldAt, heldUnits.data(), held_);
}

} // namespace

void ApplyFilter(ConversionMode mode, ByteInput& input, ByteOutput& output,
                 ProgressSink& progress) {
    BlockRun(mode, input, output, progress, kDefaultBlockSize, kTwinBlockSize).Run();
}

void ApplyFilter(ConversionMode mode, ByteInput& input, ByteOutput& output, ProgressSink& progress,
                 std::size_t blockSize) {
    static_assert(kMinimumBlockSize >= sizeof(char32_t));
    blockSize = std::max(blockSize, kMinimumBlockSize);
    BlockRun(mode, input, output, progress, blockSize, blockSize).Run();
}
