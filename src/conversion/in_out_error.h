// SPDX-License-Identifier: GPL-3.0-or-later
// The failure of a file operation and the mapping of the system's error numbers
// onto the codes and messages the user is shown: a small library of its own,
// which the conversion core and the window's controls both use.
#pragma once

#include <stdexcept>
#include <string>

// A failed file operation: a code and the message the user is shown.
class EInOutError : public std::runtime_error {
public:
    EInOutError(int errorCode, const std::string& message);
    int ErrorCode() const noexcept;

private:
    int errorCode_;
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

// The error for a failed system call on `path`, ready to throw.
EInOutError InOutErrorFromErrno(int osError, const std::string& path);
