// SPDX-License-Identifier: GPL-3.0-or-later
// The failure of a file operation and the mapping of the system's error numbers
// onto the codes and messages the user is shown: a small library of its own,
// which the conversion core and the window's controls both use.
#pragma once

#include <stdexcept>
#include <string>

// Which of a conversion's two files an operation failed on.
enum class FileRole { None, Input, Output };

// The file a failure concerns, as the failing operation named it: the path
// that was opened (for the output, the name the user gave, not a temporary
// name behind it). Empty role and path when the failure concerns no one file.
struct FailedFile {
    FileRole role = FileRole::None;
    std::string path;
};

// A failed file operation: a code and the message the user is shown, and for
// the window, which may say more, the system's error number behind it and the
// file it concerns.
class EInOutError : public std::runtime_error {
public:
    EInOutError(int errorCode, const std::string& message, int systemError = 0,
                FailedFile file = {});
    int ErrorCode() const noexcept;
    // The errno the system reported, or 0 when the failure is the program's own
    // finding (a short write, a refused kind of file, the same file twice).
    int SystemError() const noexcept;
    const FailedFile& File() const noexcept;

private:
    int errorCode_;
    int systemError_;
    FailedFile file_;
};

// Codes the program reports (the first four are the classic open/create codes).
namespace io_code {
inline constexpr int FileNotFound = 2;
inline constexpr int PathNotFound = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int ReadBeyondEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int InvalidNumericInput = 106;
// The output path names the input file itself; above every system error number.
inline constexpr int SameFile = 200;
// A system error number that no row matches by meaning is shown as itself,
// "I/O error N", unless N is one of the codes above: then as this plus N, so
// that EIO (5) reads "I/O error 1005", not "File access denied", and
// ENETDOWN (100) "I/O error 1100", not "Read beyond end of file".
inline constexpr int UnmatchedSystemError = 1000;
} // namespace io_code

// The message shown for a code: "File not found", ..., "I/O error 27".
std::string InOutErrorMessage(int code);

// The code for a failed system call on `path` that set errno to `osError`, by
// meaning. ENOENT tells apart a missing file (2) from a missing directory on
// the path (3).
int InOutErrorCode(int osError, const std::string& path);

// The error for a failed system call on `path`, ready to throw; `role` tells
// which file of the conversion `path` is.
EInOutError InOutErrorFromErrno(int osError, const std::string& path,
                                FileRole role = FileRole::None);

// The error of one of the codes above with its own message, for a failure the
// program finds itself, concerning `file`.
EInOutError InOutErrorOfCode(int code, FailedFile file = {});
