// Runs the real filter over bytes held in memory, through anonymous in-memory
// files, and records what the progress sink is told.
#pragma once

#include "conversion/apply_filter.h"
#include "conversion/file_descriptor.h"
#include "reference_filter.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Every mode, in the order of the window's mode buttons.
inline constexpr std::array kModes = {ConversionMode::RemoveEmptyLines,
                                      ConversionMode::RemoveFormatting,
                                      ConversionMode::RemoveHyphens};

// The bytes random texts are made of: those the modes test, the LF they never
// test, and a few they must leave alone.
inline constexpr char kAlphabet[] = {'A', '\r', '\n', ' ', '\t', '-', '\0', '\xff'};

// Remembers every call, in order, and the first breach of the sink's contract.
class RecordingSink : public ProgressSink {
public:
    void SetMaximum(std::int64_t value) override {
        if (maximumCalls > 0 || !steps.empty()) {
            breach = "SetMaximum called again, or after StepBy";
        }
        ++maximumCalls;
        maximum = value;
    }
    void StepBy(std::int64_t passes) override {
        if (maximumCalls == 0) {
            breach = "StepBy before SetMaximum";
        }
        if (passes <= 0) {
            breach = "StepBy with no passes";
        }
        steps.push_back(passes);
        total += passes;
    }

    int maximumCalls = 0;
    std::int64_t maximum = -1;
    std::vector<std::int64_t> steps;
    std::int64_t total = 0;
    std::string breach;
};

inline FileDescriptor MemoryFile(std::string_view bytes) {
    FileDescriptor fd(::memfd_create("filter", MFD_CLOEXEC));
    if (!fd.IsOpen()) {
        throw std::runtime_error("memfd_create failed");
    }
    if (!bytes.empty() &&
        ::write(fd.Get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("memfd write failed");
    }
    ::lseek(fd.Get(), 0, SEEK_SET);
    return fd;
}

inline std::string ContentsOf(int fd) {
    std::string contents;
    ::lseek(fd, 0, SEEK_SET);
    char chunk[4096];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) {
        contents.append(chunk, static_cast<std::size_t>(got));
    }
    return contents;
}

// The real filter's outcome; passes are what the sink was told.
inline FilterOutcome RealFilter(ConversionMode mode, std::string_view input, std::size_t blockSize,
                                RecordingSink& sink) {
    FilterOutcome outcome;
    FileDescriptor outFd(::memfd_create("filtered", MFD_CLOEXEC));
    const int outRaw = outFd.Get();
    {
        ByteInput in(MemoryFile(input), "input");
        ByteOutput out(std::move(outFd), "output");
        try {
            ApplyFilter(mode, in, out, sink, blockSize);
        } catch (const std::exception&) {
            outcome.failed = true;
        }
        outcome.output = ContentsOf(outRaw);
    }
    outcome.passes = sink.total;
    return outcome;
}

inline FilterOutcome RealFilter(ConversionMode mode, std::string_view input,
                                std::size_t blockSize) {
    RecordingSink sink;
    return RealFilter(mode, input, blockSize, sink);
}
