// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/byte_files.h"

#include "errors/in_out_error.h"
#include "file_systems/path_parts.h"
#include "file_systems/pseudo_file_system.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tuple>
#include <utility>

namespace {

// The failure of a system call made on `calledOn` (which tells a missing file
// from a missing directory), reported for the file the user named.
EInOutError FailureOf(int osError, const std::string& calledOn, FileRole role,
                      const std::string& named) {
    const int code = InOutErrorCode(osError, calledOn);
    return EInOutError(code, InOutErrorMessage(code), osError, {role, named});
}

struct stat StatOf(int fd, FileRole role, const std::string& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw InOutErrorFromErrno(errno, path, role);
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
void RefuseUnlessRegular(const struct stat& info, FileRole role, const std::string& path) {
    if (!S_ISREG(info.st_mode)) {
        throw InOutErrorOfCode(io_code::AccessDenied, {role, path});
    }
}

// The kernel's own files are no text either (pseudo_file_system.h), and are
// refused the same way.
void RefuseIfOnPseudoFileSystem(bool onPseudo, FileRole role, const std::string& path) {
    if (onPseudo) {
        throw InOutErrorOfCode(io_code::AccessDenied, {role, path});
    }
}

// What was opened, asked again before the first read or write (a directory
// opens for reading too, and a name may have changed hands since it was asked
// about).
void RefuseUnlessRegularOnDisk(int fd, FileRole role, const std::string& path) {
    RefuseUnlessRegular(StatOf(fd, role, path), role, path);
    RefuseIfOnPseudoFileSystem(IsOnPseudoFileSystem(fd), role, path);
}

// Asked by name before opening, so that a name that already tells it is no
// regular file on disk is refused without being opened at all (opening a
// device can act on it). A name that cannot be asked about is left to the open
// to report. `calledOn` is the name asked about, `named` the one reported.
void RefuseByName(const std::string& calledOn, FileRole role, const std::string& named,
                  const FileIdentity* input = nullptr) {
    struct stat info {};
    if (::stat(calledOn.c_str(), &info) != 0) {
        return;
    }
    if (input != nullptr && IdentityOf(info) == *input) {
        throw InOutErrorOfCode(io_code::SameFile, {role, named});
    }
    RefuseUnlessRegular(info, role, named);
    RefuseIfOnPseudoFileSystem(IsOnPseudoFileSystem(calledOn), role, named);
}

// The files are opened without blocking, so that a name that turned into a
// pipe between the question and the open is refused instead of waited on;
// once the file is known to be regular, its reads and writes block as usual.
constexpr int kOpenWithoutWaiting = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// open(2), again when a signal interrupted it.
FileDescriptor OpenFile(const std::string& path, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return FileDescriptor(fd);
}

void BlockAgain(int fd, FileRole role, const std::string& path) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        throw InOutErrorFromErrno(errno, path, role);
    }
}

// Closes `fd`, reporting a failure: a failed close can mean lost output. Not
// repeated on EINTR: the descriptor is gone by then, and may be another's.
void CloseChecked(FileDescriptor& fd, FileRole role, const std::string& path) {
    if (!fd.IsOpen()) {
        return;
    }
    if (::close(fd.Release()) != 0 && errno != EINTR) {
        throw InOutErrorFromErrno(errno, path, role);
    }
}

// The file `path` ends up as when it is written: `path`, or, while it is a
// link, what the link points to (a dangling link's target too, which writing
// the output creates). The directories on the way stay as they are.
std::string FinalTarget(const std::string& path) {
    constexpr int kMostLinks = 40; // as the system follows them
    std::string target = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return target; // what is missing or cannot be asked about, the open tells
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
        if (length < 0) {
            throw FailureOf(errno, target, FileRole::Output, path);
        }
        if (static_cast<std::size_t>(length) == link.size()) {
            throw FailureOf(ENAMETOOLONG, target, FileRole::Output, path);
        }
        link.resize(static_cast<std::size_t>(length));
        target = link.starts_with('/') ? link : PathIn(DirectoryOf(target), link);
    }
    throw FailureOf(ELOOP, target, FileRole::Output, path);
}

// Failures of making a replacement that leave writing in place as the way:
// the directory may not be written, or takes no such name.
bool MayWriteInPlaceAfter(int osError) {
    return osError == EACCES || osError == EPERM || osError == ENAMETOOLONG || osError == EINVAL;
}

} // namespace

ByteInput::ByteInput(const std::string& path)
    : path_(path) {
    RefuseByName(path, FileRole::Input, path);
    // Read-only: the run never writes its input, so a write-protected file converts.
    fd_ = OpenFile(path, O_RDONLY | kOpenWithoutWaiting);
    if (!fd_.IsOpen()) {
        throw InOutErrorFromErrno(errno, path, FileRole::Input);
    }
    RefuseUnlessRegularOnDisk(fd_.Get(), FileRole::Input, path_);
    BlockAgain(fd_.Get(), FileRole::Input, path_);
}

ByteInput::ByteInput(FileDescriptor fd, std::string path)
    : fd_(std::move(fd))
    , path_(std::move(path)) {}

std::int64_t ByteInput::Size() const {
    return static_cast<std::int64_t>(StatOf(fd_.Get(), FileRole::Input, path_).st_size);
}

FileIdentity ByteInput::Identity() const {
    return IdentityOf(StatOf(fd_.Get(), FileRole::Input, path_));
}

std::size_t ByteInput::Fill(unsigned char* data, std::size_t capacity) {
    std::size_t filled = 0;
    while (filled < capacity && !atEnd_) {
        const ssize_t got = ::read(fd_.Get(), data + filled, capacity - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw InOutErrorFromErrno(errno, path_, FileRole::Input);
        }
        if (got == 0) {
            atEnd_ = true;
        }
        filled += static_cast<std::size_t>(got);
    }
    return filled;
}

void ByteInput::Close() {
    CloseChecked(fd_, FileRole::Input, path_);
}

ByteOutput::ByteOutput(const std::string& path, const FileIdentity& input)
    : path_(path)
    , target_(FinalTarget(path)) {
    // Asked first by name, so that a write-protected input typed as the output is
    // still reported as what it is, and nothing is created in a directory of
    // the kernel's.
    RefuseByName(target_, FileRole::Output, path_, &input);
    RefuseIfOnPseudoFileSystem(IsOnPseudoFileSystem(DirectoryOf(target_)), FileRole::Output, path_);
    // The name may come and go between the question and the open: asked a few
    // times, it has settled, or the last open's failure is reported.
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        struct stat existing {};
        const bool exists = ::stat(target_.c_str(), &existing) == 0;
        if (exists ? ReplaceExisting(input) : CreateNew()) {
            return;
        }
    }
    throw FailureOf(EEXIST, target_, FileRole::Output, path_);
}

bool ByteOutput::ReplaceExisting(const FileIdentity& input) {
    // Opened for writing, without O_TRUNC, to learn whether it may be written
    // (a write-protected file is refused, as it always was) and to have it at
    // hand should it have to be written in place. A pipe without a reader, or
    // a socket, fails the open with ENXIO.
    FileDescriptor existing = OpenFile(target_, O_WRONLY | kOpenWithoutWaiting);
    if (!existing.IsOpen()) {
        if (errno == ENOENT) {
            return false;
        }
        throw FailureOf(errno, target_, FileRole::Output, path_);
    }
    // Asked again of what was opened, in case the name changed hands meanwhile.
    const struct stat info = StatOf(existing.Get(), FileRole::Output, path_);
    if (IdentityOf(info) == input) {
        throw InOutErrorOfCode(io_code::SameFile, {FileRole::Output, path_});
    }
    RefuseUnlessRegularOnDisk(existing.Get(), FileRole::Output, path_);

    if (MayTakePlaceOf(target_, info)) {
        FileDescriptor replacement = CreateReplacement(target_, info, replacement_);
        if (replacement.IsOpen()) {
            fd_ = std::move(replacement);
            return true; // `existing` closes untouched
        }
        if (const int failure = errno; !MayWriteInPlaceAfter(failure)) {
            throw FailureOf(failure, ReplacementPattern(target_), FileRole::Output, path_);
        }
    }
    BlockAgain(existing.Get(), FileRole::Output, path_);
    // An empty file is not truncated: some file systems would then flush all
    // of it on close, as if an old file were being replaced.
    if (info.st_size > 0 && ::ftruncate(existing.Get(), 0) != 0) {
        throw FailureOf(errno, target_, FileRole::Output, path_);
    }
    fd_ = std::move(existing);
    return true;
}

bool ByteOutput::CreateNew() {
    // O_EXCL: only a file this run made is written directly. One that another
    // made meanwhile is an existing file, and replaced as such.
    FileDescriptor created =
        OpenFile(target_, O_WRONLY | O_CREAT | O_EXCL | kOpenWithoutWaiting, 0666);
    if (!created.IsOpen()) {
        if (errno == EEXIST) {
            return false;
        }
        throw FailureOf(errno, target_, FileRole::Output, path_);
    }
    RefuseUnlessRegularOnDisk(created.Get(), FileRole::Output, path_);
    BlockAgain(created.Get(), FileRole::Output, path_);
    fd_ = std::move(created);
    return true;
}

ByteOutput::ByteOutput(FileDescriptor fd, std::string path)
    : fd_(std::move(fd))
    , path_(std::move(path)) {}

ByteOutput::~ByteOutput() {
    if (replacement_.IsEmpty()) {
        GiveBackRoom();
        return;
    }
    // A replacement still named here was not completed: closed first, so that
    // no file system keeps it for an open descriptor (FUSE hides an open file
    // that is removed under a name of its own), then removed with its name.
    fd_.Reset();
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
    while (size > 0) {
        const ssize_t put = ::write(fd_.Get(), data, size);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw InOutErrorFromErrno(errno, path_, FileRole::Output);
        }
        if (put == 0) {
            throw InOutErrorOfCode(io_code::DiskFull, {FileRole::Output, path_});
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

void ByteOutput::Close() {
    GiveBackRoom();
    CloseChecked(fd_, FileRole::Output, path_);
    if (!replacement_.IsEmpty()) {
        if (const int failure = replacement_.TakePlaceOf(target_); failure != 0) {
            throw FailureOf(failure, target_, FileRole::Output, path_);
        }
    }
}
