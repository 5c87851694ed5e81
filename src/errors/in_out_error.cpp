// SPDX-License-Identifier: GPL-3.0-or-later
#include "errors/in_out_error.h"

#include "file_systems/path_parts.h"

#include <cerrno>
#include <sys/stat.h>

#include <utility>

// The message goes to std::runtime_error and comes back through what(); `file` is taken by value,
// so it can be moved into place.
EInOutError::EInOutError(int errorCode, const std::string& message, int systemError,
                         FailedFile file)
    : std::runtime_error(message)
    , errorCode_(errorCode)
    , systemError_(systemError)
    , file_(std::move(file)) {}

int EInOutError::ErrorCode() const noexcept {
    return errorCode_;
}

int EInOutError::SystemError() const noexcept {
    return systemError_;
}

// The reference is into the exception itself, so a handler that needs the file after the catch
// block has to copy it.
const FailedFile& EInOutError::File() const noexcept {
    return file_;
}

std::string InOutErrorMessage(int code) {
    switch (code) {
    case io_code::FileNotFound:
        return "File not found";
    case io_code::PathNotFound:
        return "Invalid filename";
    case io_code::TooManyOpenFiles:
        return "Too many open files";
    case io_code::AccessDenied:
        return "File access denied";
    case io_code::ReadBeyondEnd:
        return "Read beyond end of file";
    case io_code::DiskFull:
        return "Disk full";
    case io_code::InvalidNumericInput:
        return "Invalid numeric input";
    case io_code::SameFile:
        return "Input and output are the same file";
    // A code without a text of its own shows its number: 1234, if unlisted, reads "I/O error
    // 1234".
    default:
        return "I/O error " + std::to_string(code);
    }
}

namespace {

// The codes the table lists with a meaning of their own: a system error number
// that is not one of those meanings must not read as one.
bool IsListedCode(int code) {
    // These are the codes InOutErrorMessage has a text for; a code added there belongs here too,
    // or a system error of the same number would borrow its text.
    switch (code) {
    case io_code::FileNotFound:
    case io_code::PathNotFound:
    case io_code::TooManyOpenFiles:
    case io_code::AccessDenied:
    case io_code::ReadBeyondEnd:
    case io_code::DiskFull:
    case io_code::InvalidNumericInput:
    case io_code::SameFile:
        return true;
    default:
        return false;
    }
}

// Follows symbolic links; a stat that fails for whatever reason counts as no directory. It may
// change errno, which is why callers hand the error number over as a value.
bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

int InOutErrorCode(int osError, const std::string& path) {
    switch (osError) {
    case ENOENT:
        // ENOENT comes for a missing file and for a missing directory on the way alike, so the
        // parent is looked up: for "a/b.txt", FileNotFound if "a" is a directory, else
        // PathNotFound.
        return IsDirectory(DirectoryOf(path)) ? io_code::FileNotFound : io_code::PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: // too many links on the way: no path to a file
        return io_code::PathNotFound;
    case EMFILE:
    case ENFILE:
        return io_code::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case ENXIO: // a pipe without a reader, or a socket, opened for writing
        return io_code::AccessDenied;
    case ENOSPC:
    case EDQUOT:
        return io_code::DiskFull;
    default:
        // Other system errors keep their number, moved up by UnmatchedSystemError only where it
        // would collide with a listed code.
        return IsListedCode(osError) ? io_code::UnmatchedSystemError + osError : osError;
    }
}

EInOutError InOutErrorFromErrno(int osError, const std::string& path, FileRole role) {
    const int code = InOutErrorCode(osError, path);
    return EInOutError(code, InOutErrorMessage(code), osError, {role, path});
}

// System error 0 marks a failure that was given as a code, not taken from errno.
EInOutError InOutErrorOfCode(int code, FailedFile file) {
    return EInOutError(code, InOutErrorMessage(code), 0, std::move(file));
}
