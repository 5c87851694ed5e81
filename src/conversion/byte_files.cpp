// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/byte_files.h"

#include "conversion/in_out_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>
#include <utility>

namespace {

struct stat StatOf(int fd, const std::string& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw InOutErrorFromErrno(errno, path);
    }
    return info;
}

FileIdentity IdentityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino};
}

// Only a regular file is text to convert or a place for its output: a pipe or a
// socket may never end and blocks whoever waits for it, and a device gives
// bytes without end (/dev/zero) or swallows them (/dev/null). Such a name is
// refused as access denied, whatever link leads to it.
void RefuseUnlessRegular(const struct stat& info) {
    if (!S_ISREG(info.st_mode)) {
        throw EInOutError(io_code::AccessDenied, InOutErrorMessage(io_code::AccessDenied));
    }
}

// Asked by name before opening, so that a name that already tells it is no
// regular file is refused without being opened at all (opening a device can
// act on it). A name that cannot be asked about is left to the open to report.
void RefuseUnlessRegularByName(const std::string& path, const FileIdentity* input = nullptr) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        return;
    }
    if (input != nullptr && IdentityOf(named) == *input) {
        throw EInOutError(io_code::SameFile, InOutErrorMessage(io_code::SameFile));
    }
    RefuseUnlessRegular(named);
}

// The files are opened without blocking, so that a name that turned into a
// pipe between the question and the open is refused instead of waited on;
// once the file is known to be regular, its reads and writes block as usual.
constexpr int kOpenWithoutWaiting = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

void BlockAgain(int fd, const std::string& path) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        throw InOutErrorFromErrno(errno, path);
    }
}

// Closes `fd`, reporting a failure: a failed close can mean lost output.
void CloseChecked(FileDescriptor& fd, const std::string& path) {
    if (!fd.IsOpen()) {
        return;
    }
    if (::close(fd.Release()) != 0 && errno != EINTR) {
        throw InOutErrorFromErrno(errno, path);
    }
}

} // namespace

ByteInput::ByteInput(const std::string& path)
    : path_(path) {
    RefuseUnlessRegularByName(path);
    // Read-only: the run never writes its input, so a write-protected file converts.
    fd_ = FileDescriptor(::open(path.c_str(), O_RDONLY | kOpenWithoutWaiting));
    if (!fd_.IsOpen()) {
        throw InOutErrorFromErrno(errno, path);
    }
    // What was opened is asked again before the first read (a directory opens
    // for reading too, and is no input either).
    RefuseUnlessRegular(StatOf(fd_.Get(), path_));
    BlockAgain(fd_.Get(), path_);
}

ByteInput::ByteInput(FileDescriptor fd, std::string path)
    : fd_(std::move(fd))
    , path_(std::move(path)) {}

std::int64_t ByteInput::Size() const {
    return static_cast<std::int64_t>(StatOf(fd_.Get(), path_).st_size);
}

FileIdentity ByteInput::Identity() const {
    return IdentityOf(StatOf(fd_.Get(), path_));
}

std::size_t ByteInput::Fill(unsigned char* data, std::size_t capacity) {
    std::size_t filled = 0;
    while (filled < capacity && !atEnd_) {
        const ssize_t got = ::read(fd_.Get(), data + filled, capacity - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw InOutErrorFromErrno(errno, path_);
        }
        if (got == 0) {
            atEnd_ = true;
        }
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

void ByteInput::Close() {
    CloseChecked(fd_, path_);
}

ByteOutput::ByteOutput(const std::string& path, const FileIdentity& input)
    : path_(path) {
    // Asked first by name, so that a write-protected input typed as the output is
    // still reported as what it is.
    RefuseUnlessRegularByName(path, &input);
    // Opened without O_TRUNC: the file is emptied only once it is known to be a
    // regular file other than the input, which emptying would destroy. A pipe
    // without a reader, or a socket, fails the open with ENXIO.
    fd_ = FileDescriptor(::open(path.c_str(), O_WRONLY | O_CREAT | kOpenWithoutWaiting, 0666));
    if (!fd_.IsOpen()) {
        throw InOutErrorFromErrno(errno, path);
    }
    // Asked again of what was opened, in case the name changed hands meanwhile.
    const struct stat info = StatOf(fd_.Get(), path_);
    if (IdentityOf(info) == input) {
        throw EInOutError(io_code::SameFile, InOutErrorMessage(io_code::SameFile));
    }
    RefuseUnlessRegular(info);
    BlockAgain(fd_.Get(), path_);
    // A new file is not truncated: some file systems would then flush all of it
    // on close, as if an old file were being replaced.
    if (info.st_size > 0 && ::ftruncate(fd_.Get(), 0) != 0) {
        throw InOutErrorFromErrno(errno, path);
    }
}

ByteOutput::ByteOutput(FileDescriptor fd, std::string path)
    : fd_(std::move(fd))
    , path_(std::move(path)) {}

ByteOutput::~ByteOutput() {
    GiveBackRoom();
}

void ByteOutput::Reserve(std::int64_t bytes) {
    struct stat info {};
    if (bytes <= 0 || ::fstat(fd_.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return;
    }
    const off_t from = ::lseek(fd_.Get(), 0, SEEK_CUR);
    if (from < 0) {
        return;
    }
    reserved_ = true;
    if (::fallocate(fd_.Get(), FALLOC_FL_KEEP_SIZE, from, bytes) != 0) {
        GiveBackRoom(); // a refusal for want of space may have allocated part of it
    }
}

void ByteOutput::GiveBackRoom() noexcept {
    if (!reserved_ || !fd_.IsOpen()) {
        return;
    }
    reserved_ = false;
    // Truncating to the size the file has frees the blocks past its end. Should that fail, they
    // stay allocated past the file's end: room is lost, no data.
    struct stat info {};
    if (::fstat(fd_.Get(), &info) == 0) {
        std::ignore = ::ftruncate(fd_.Get(), info.st_size);
    }
}

void ByteOutput::Write(const unsigned char* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    ssize_t put = 0;
    do {
        put = ::write(fd_.Get(), data, size);
    } while (put < 0 && errno == EINTR);
    if (put < 0) {
        throw InOutErrorFromErrno(errno, path_);
    }
    if (static_cast<std::size_t>(put) != size) {
        throw EInOutError(io_code::DiskFull, InOutErrorMessage(io_code::DiskFull));
    }
}

void ByteOutput::Close() {
    GiveBackRoom();
    CloseChecked(fd_, path_);
}
