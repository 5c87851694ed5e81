// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure.h"

#include "conversion/file_descriptor.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <limits>
#include <memory>
#include <stdexcept>

namespace bench {

namespace {

// Copies a file in two ways, through a buffer in this process or inside the kernel, as baselines
// for timing. Both open their files through OpenOrThrow, which turns a failed open into an
// exception, and both empty an existing output first. Failures of the copy itself are thrown too,
// after which the output may hold only part of the input.
FileDescriptor OpenOrThrow(const std::string& path, int flags) {
    FileDescriptor fd(::open(path.c_str(), flags | O_CLOEXEC, 0644));
    if (!fd.IsOpen()) {
        throw std::runtime_error("cannot open " + path);
    }
    return fd;
}

} // namespace

void PlainCopy(const std::string& from, const std::string& to, std::size_t blockSize) {
    const FileDescriptor in = OpenOrThrow(from, O_RDONLY);
    const FileDescriptor out = OpenOrThrow(to, O_WRONLY | O_CREAT | O_TRUNC);
    const auto block = std::make_unique_for_overwrite<char[]>(blockSize);
    ssize_t got = 0;
    while ((got = ::read(in.Get(), block.get(), blockSize)) > 0) {
        // A short write counts as a failure; the rest is not retried.
        if (::write(out.Get(), block.get(), static_cast<std::size_t>(got)) != got) {
            throw std::runtime_error("plain copy failed to write");
        }
    }
    if (got < 0) {
        throw std::runtime_error("plain copy failed to read");
    }
}

void InKernelCopy(const std::string& from, const std::string& to) {
    const FileDescriptor in = OpenOrThrow(from, O_RDONLY);
    const FileDescriptor out = OpenOrThrow(to, O_WRONLY | O_CREAT | O_TRUNC);
    // The calls cat makes: sequential reading announced, then as much as one
    // call takes, until the input is exhausted. Between two file systems, which
    // copy_file_range(2) does not join, sendfile(2) copies inside the kernel.
    (void)::posix_fadvise(in.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    // Clears the low 30 bits, which leaves the largest multiple of 1 GiB that ssize_t can hold.
    constexpr auto kMostPerCall =
        static_cast<std::size_t>(std::numeric_limits<ssize_t>::max()) >> 30 << 30;
    ssize_t copied = 0;
    // The null offsets make each call use and advance the files' own positions, so the next call
    // goes on where the last one stopped.
    while ((copied = ::copy_file_range(in.Get(), nullptr, out.Get(), nullptr, kMostPerCall, 0)) >
           0) {
    }
    // Only EXDEV leads to sendfile; any other error keeps copied negative and reaches the throw
    // below.
    if (copied < 0 && errno == EXDEV) {
        constexpr std::size_t kMostPerSend = std::size_t{1} << 30;
        while ((copied = ::sendfile(out.Get(), in.Get(), nullptr, kMostPerSend)) > 0) {
        }
    }
    if (copied < 0) {
        throw std::runtime_error("in-kernel copy failed");
    }
}

} // namespace bench
