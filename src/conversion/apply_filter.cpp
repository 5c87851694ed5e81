// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/apply_filter.h"

#include "conversion/filter_steps.h"
#include "conversion/line_breaks.h"
#include "conversion/page_aligned.h"
#include "conversion/progress_teller.h"
#include "conversion/translated_run.h"
#include "conversion/unit_search.h"
#include "conversion/utf16_text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

// Room before the read area for the output still waiting (under a unit) and the
// units of an unfinished pass: a unit and the longest pass, in whole pages.
constexpr std::size_t kHeadroom = kWriteUnit + kPageSize;
static_assert(kHeadroom >= kWriteUnit + kLongestPass);

// A CR LF file of bytes runs here, in place in one block: every read lands at
// the page-aligned `readArea`; right before it stand
//   [readArea - held - pending, readArea - held)  output of told passes, not yet written
//   [readArea - held, readArea)                   input bytes of a pass that needs more
// so that after the read, the unfinished pass and the new bytes are one run for
// the filter, and its output follows the waiting output without a gap.
// The first read tells a UTF-16 file by its mark, and a file of bytes tells
// its style by its first line break (until then it runs as CR LF, which its
// text so far reads alike in every style): every file but a CR LF file of
// bytes goes on as a TranslatedRun, which reads `twinBlockSize` bytes at a
// time if it runs on a twin.
void Filter(ConversionMode mode, ByteInput& input, ByteOutput& output, ProgressSink& progress,
            std::size_t blockSize, std::size_t twinBlockSize) {
    const std::int64_t inputSize = input.Size();
    ProgressTeller teller(progress, inputSize);

    // Past the read area: the filter's slack, or the room the twin of a file
    // whose style turns out to be LF or CR reads past (unit_search.h).
    const PageAlignedBuffer<unsigned char> block =
        MakePageAligned<unsigned char>(kHeadroom + blockSize + std::max(kBlockSlack, kSpanSlack));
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
        std::optional<LineBreakStyle> style;
        std::int64_t bytesRead = 0;
        bool anyPass = false;
        for (bool firstRead = true;; firstRead = false) {
            unsigned char* const work = readArea - held;
            unsigned char* const waiting = work - pending;
            const std::size_t got = input.Fill(readArea, blockSize);
            bytesRead += static_cast<std::int64_t>(got);
            const std::size_t size = held + got;
            const bool inputEnds = input.AtEnd();

            if (firstRead) {
                if (const std::optional<ByteOrder> order = Utf16MarkOf(readArea, got)) {
                    TranslatedRun<char16_t> run({.mode = mode,
                                                 .style = std::nullopt,
                                                 .order = *order,
                                                 .blockSize = blockSize,
                                                 .handedOver = blockSize,
                                                 .inputSize = inputSize,
                                                 .bytesRead = bytesRead,
                                                 .roomReserved = false},
                                                input, output, teller, readArea);
                    run.Emit(readArea, kUtf16MarkSize);
                    run.Finish(readArea + kUtf16MarkSize, got - kUtf16MarkSize, inputEnds);
                    return;
                }
            }
            std::size_t limit = size;
            if (!style) {
                const FirstLineBreak first = FindFirstLineBreak(work, size, inputEnds);
                style = first.style;
                limit = style ? size : first.at; // a line break that cannot tell yet waits
                if (style && RunsOnTwin(*style)) {
                    TranslatedRun<unsigned char> run({.mode = mode,
                                                      .style = style,
                                                      .blockSize = twinBlockSize,
                                                      .handedOver = held + blockSize,
                                                      .inputSize = inputSize,
                                                      .bytesRead = bytesRead,
                                                      .roomReserved = !firstRead},
                                                     input, output, teller, readArea);
                    run.Emit(waiting, pending);
                    pending = 0; // the run writes it now
                    run.Finish(work, size, inputEnds);
                    return;
                }
            }
            if (firstRead) {
                ReserveOutputRoom(output, inputSize, style);
            }

            const BlockResult done = FilterBlock(mode, work, limit, inputEnds);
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
            teller.Passes(passes);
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

} // namespace

void ApplyFilter(ConversionMode mode, ByteInput& input, ByteOutput& output,
                 ProgressSink& progress) {
    Filter(mode, input, output, progress, kDefaultBlockSize, kTwinBlockSize);
}

void ApplyFilter(ConversionMode mode, ByteInput& input, ByteOutput& output, ProgressSink& progress,
                 std::size_t blockSize) {
    static_assert(kMinimumBlockSize >= kLongestPass);
    blockSize = std::max(blockSize, kMinimumBlockSize);
    Filter(mode, input, output, progress, blockSize, blockSize);
}
