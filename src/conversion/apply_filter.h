// SPDX-License-Identifier: GPL-3.0-or-later
// One mode's filter from an open input to an open output.
#pragma once

#include "conversion/byte_files.h"
#include "conversion/conversion_mode.h"

#include <cstddef>

// Bytes read from the input at a time; the output is written from the same block.
inline constexpr std::size_t kDefaultBlockSize = std::size_t{256} * 1024;
// Bytes read at a time from an LF or CR file of bytes (translated_run.h), once
// its first line break has told its style: measured faster with the larger
// reads while every block ran on its CR LF twin (twin, filter, back); with the
// one-byte fast stage taking most of each block, 256 KiB measured no faster.
inline constexpr std::size_t kTwinBlockSize = 2 * kDefaultBlockSize;
// The smallest block: one unit of UTF-32 text, so that every read brings a
// round a unit at least. A pass longer than a block (kLongestPass) waits for as
// many reads as it needs, its units held from one to the next.
inline constexpr std::size_t kMinimumBlockSize = 4;

// Copies `input` into `output` under `mode` (the passes of mode_passes.h) until
// the input is exhausted: a file of bytes, UTF-16 or UTF-32 (wide_text.h), with
// the line breaks its first one tells (line_breaks.h). Asks `output` for room
// before the first write. Tells `progress` the input's size first, then, as
// each block is written, the passes in it (a CR LF file of bytes while every
// line break so far has been a CR LF pair) or the bytes read (from there on,
// and for any other file; they add up to the size, which the passes never pass).
// When a failure leaves the filter, the output holds exactly the output of the
// passes completed before it: for a CR LF file of bytes that told passes, of
// the passes told.
void ApplyFilter(ConversionMode mode, ByteInput& input, ByteOutput& output, ProgressSink& progress);

// The same with every read of `blockSize` bytes (at least kMinimumBlockSize),
// for tests that want every pattern to fall across a block boundary.
void ApplyFilter(ConversionMode mode, ByteInput& input, ByteOutput& output, ProgressSink& progress,
                 std::size_t blockSize);
