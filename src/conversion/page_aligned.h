// SPDX-License-Identifier: GPL-3.0-or-later
// Buffers that start on a page: the system copies fastest into and out of
// aligned memory, and whole pages of output go to the file at page-aligned
// offsets, as a plain copy would write them.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

inline constexpr std::size_t kPageSize = 4096;

// Output is written in whole units of 64 KiB, so that every write starts at a
// file offset that is a multiple of 64 KiB, as a plain copy's writes of whole
// blocks do; what is left of a unit waits for the next one.
inline constexpr std::size_t kWriteUnit = 16 * kPageSize;

struct PageAlignedDelete {
    void operator()(void* data) const noexcept {
        ::operator delete[](data, std::align_val_t{kPageSize});
    }
};

template <class Unit> using PageAlignedBuffer = std::unique_ptr<Unit[], PageAlignedDelete>;

// Room for `count` units, left uninitialised.
template <class Unit> PageAlignedBuffer<Unit> MakePageAligned(std::size_t count) {
    return PageAlignedBuffer<Unit>(
        static_cast<Unit*>(::operator new[](count * sizeof(Unit), std::align_val_t{kPageSize})));
}
