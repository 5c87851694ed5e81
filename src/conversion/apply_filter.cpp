#include "conversion/apply_filter.h"

#include "conversion/filter_steps.h"

#include <algorithm>
#include <cstring>
#include <memory>

void ApplyFilter(ConversionMode mode, ByteInput& input, ByteOutput& output, ProgressSink& progress,
                 std::size_t blockSize) {
    static_assert(kMinimumBlockSize >= kLongestPass);
    blockSize = std::max(blockSize, kMinimumBlockSize);

    progress.SetMaximum(input.Size());

    const auto block = std::make_unique_for_overwrite<unsigned char[]>(blockSize + kBlockSlack);
    std::size_t held = 0; // bytes of a pass left over from the block before
    bool anyPass = false;
    for (;;) {
        const std::size_t size = held + input.Fill(block.get() + held, blockSize - held);
        const BlockResult done = FilterBlock(mode, block.get(), size, input.AtEnd());

        // Written before progress is told: a sink that throws leaves the output
        // with every pass it has heard of, and none it has not.
        output.Write(block.get(), done.produced);
        std::int64_t passes = done.passes;
        if (input.AtEnd() && !anyPass && passes == 0) {
            passes = 1; // an empty input is one pass that writes nothing
        }
        anyPass = anyPass || passes > 0;
        if (passes > 0) {
            progress.StepBy(passes);
        }

        held = size - done.consumed;
        if (input.AtEnd()) {
            break; // with the end in sight every pass completes
        }
        std::memmove(block.get(), block.get() + done.consumed, held);
    }
}
