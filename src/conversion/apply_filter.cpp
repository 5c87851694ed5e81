#include "conversion/apply_filter.h"

#include "conversion/filter_steps.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr std::size_t kPageSize = 4096;

// Output is written in whole units of 64 KiB, so that every write starts at a
// file offset that is a multiple of 64 KiB, as a plain copy's writes of whole
// blocks do; what is left of a unit waits in the block for the next one.
constexpr std::size_t kWriteUnit = 16 * kPageSize;

// Room before the read area for the output still waiting (under a unit) and the
// bytes of an unfinished pass: a unit and the longest pass, in whole pages.
constexpr std::size_t kHeadroom = kWriteUnit + kPageSize;
static_assert(kHeadroom >= kWriteUnit + kLongestPass);

struct PageAlignedDelete {
    void operator()(unsigned char* data) const noexcept {
        ::operator delete[](data, std::align_val_t{kPageSize});
    }
};
using PageAlignedBlock = std::unique_ptr<unsigned char[], PageAlignedDelete>;

PageAlignedBlock MakeBlock(std::size_t size) {
    return PageAlignedBlock(
        static_cast<unsigned char*>(::operator new[](size, std::align_val_t{kPageSize})));
}

} // namespace

// The block: every read lands at the page-aligned `readArea` (the system copies
// fastest into aligned memory); right before it stand
//   [readArea - held - pending, readArea - held)  output of told passes, not yet written
//   [readArea - held, readArea)                   input bytes of a pass that needs more
// so that after the read, the unfinished pass and the new bytes are one run for
// the filter, and its output follows the waiting output without a gap.
void ApplyFilter(ConversionMode mode, ByteInput& input, ByteOutput& output, ProgressSink& progress,
                 std::size_t blockSize) {
    static_assert(kMinimumBlockSize >= kLongestPass);
    blockSize = std::max(blockSize, kMinimumBlockSize);

    progress.SetMaximum(input.Size());

    const PageAlignedBlock block = MakeBlock(kHeadroom + blockSize + kBlockSlack);
    unsigned char* const readArea = block.get() + kHeadroom;
    std::size_t pending = 0;
    std::size_t held = 0;
    bool writeFailed = false;
    const auto write = [&](const unsigned char* data, std::size_t count) {
        try {
            output.Write(data, count);
        } catch (...) {
            writeFailed = true;
            throw;
        }
    };

    try {
        bool anyPass = false;
        for (;;) {
            unsigned char* const work = readArea - held;
            unsigned char* const waiting = work - pending;
            const std::size_t size = held + input.Fill(readArea, blockSize);
            const bool inputEnds = input.AtEnd();
            const BlockResult done = FilterBlock(mode, work, size, inputEnds);

            const std::size_t ready = pending + done.produced;
            const std::size_t written = inputEnds ? ready : ready - ready % kWriteUnit;
            write(waiting, written);

            // What waits and what is held move up against the read area again.
            std::array<unsigned char, kLongestPass> tail{};
            const std::size_t newHeld = size - done.consumed;
            std::memcpy(tail.data(), work + done.consumed, newHeld);
            pending = ready - written;
            held = newHeld;
            std::memmove(readArea - held - pending, waiting + written, pending);
            std::memcpy(readArea - held, tail.data(), held);

            std::int64_t passes = done.passes;
            if (inputEnds && !anyPass && passes == 0) {
                passes = 1; // an empty input is one pass that writes nothing
            }
            anyPass = anyPass || passes > 0;
            if (passes > 0) {
                progress.StepBy(passes);
            }
            if (inputEnds) {
                break; // with the end in sight every pass completes
            }
        }
    } catch (...) {
        // A failure leaves the output with every told pass: what waits in the
        // block goes out first, unless writing is what failed. A failure of
        // this last write is not the one to report.
        if (!writeFailed && pending > 0) {
            try {
                output.Write(readArea - held - pending, pending);
            } catch (...) {
            }
        }
        throw;
    }
}
