// SPDX-License-Identifier: GPL-3.0-or-later
// The system's error numbers as the program's codes and messages.
#include "support/file_fixture.h"

#include "errors/in_out_error.h"

#include <cerrno>
#include <set>

namespace {

using InOutErrorTest = TempDirTest;

TEST_F(InOutErrorTest, ErrorNumbersMapByMeaning) {
    // Only `here` is made, with no a.txt in it. ENOENT for here/a.txt therefore lacks just the
    // file and expects 2, while gone/a.txt lacks its directory too and expects 3: the error number
    // alone does not settle the code, the state of the disk does.
    std::filesystem::create_directory(dir_ / "here");
    struct Row {
        int osError;
        std::string path;
        // Written as a plain number in nearly every row, so that a changed code constant fails
        // here instead of changing both sides at once.
        int code;
        const char* message;
    };
    const Row rows[] = {
        {ENOENT, PathOf("here/a.txt"), 2, "File not found"},
        {ENOENT, PathOf("gone/a.txt"), 3, "Invalid filename"},
        {ENOENT, "", 2, "File not found"},
        {ENOTDIR, PathOf("a.txt"), 3, "Invalid filename"},
        {ENAMETOOLONG, PathOf("a.txt"), 3, "Invalid filename"},
        {EMFILE, PathOf("a.txt"), 4, "Too many open files"},
        {ENFILE, PathOf("a.txt"), 4, "Too many open files"},
        {EACCES, PathOf("a.txt"), 5, "File access denied"},
        {EPERM, PathOf("a.txt"), 5, "File access denied"},
        {EROFS, PathOf("a.txt"), 5, "File access denied"},
        {EISDIR, PathOf("a.txt"), 5, "File access denied"},
        {ETXTBSY, PathOf("a.txt"), 5, "File access denied"},
        {ELOOP, PathOf("a.txt"), 3, "Invalid filename"},
        {ENXIO, PathOf("a.txt"), 5, "File access denied"},
        {ENOSPC, PathOf("a.txt"), 101, "Disk full"},
        {EDQUOT, PathOf("a.txt"), 101, "Disk full"},
        {EFBIG, PathOf("a.txt"), EFBIG, "I/O error 27"},
        // Numbers that are listed codes of other meanings move out of their way.
        {EIO, PathOf("a.txt"), 1005, "I/O error 1005"},
        {ESRCH, PathOf("a.txt"), 1003, "I/O error 1003"},
        {EINTR, PathOf("a.txt"), 1004, "I/O error 1004"},
        {ENETDOWN, PathOf("a.txt"), 1100, "I/O error 1100"},
        {ENETUNREACH, PathOf("a.txt"), 1101, "I/O error 1101"},
        {EISCONN, PathOf("a.txt"), 1106, "I/O error 1106"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.osError);
        const EInOutError error = InOutErrorFromErrno(row.osError, row.path, FileRole::Output);
        EXPECT_EQ(error.ErrorCode(), row.code);
        EXPECT_STREQ(error.what(), row.message);
        // What the window adds to the message: the system's own number and the file.
        EXPECT_EQ(error.SystemError(), row.osError);
        EXPECT_EQ(error.File().role, FileRole::Output);
        EXPECT_EQ(error.File().path, row.path);
    }
}

// No system error number reads as a listed code unless it means what the code
// means: only the numbers mapped by meaning above may land on one.
TEST_F(InOutErrorTest, NoOtherErrorNumberReadsAsAListedCode) {
    // The numbers whose rows above expect a listed code. EFBIG is left out although it has a row:
    // its code 27 is not in `listed`, so it has to pass the checks below like the rest.
    const std::set<int> byMeaning = {ENOENT,  ENOTDIR, ENAMETOOLONG, ELOOP, EMFILE,
                                     ENFILE,  EACCES,  EPERM,        EROFS, EISDIR,
                                     ETXTBSY, ENXIO,   ENOSPC,       EDQUOT};
    const std::set<int> listed = {2, 3, 4, 5, 100, 101, 106, io_code::SameFile};
    // Zero stands for no error, so the range starts at 1. It also runs over numbers the system
    // gives no name, which must stay clear of the listed codes too.
    for (int osError = 1; osError < 1000; ++osError) {
        if (byMeaning.contains(osError)) {
            continue;
        }
        SCOPED_TRACE(osError);
        const EInOutError error = InOutErrorFromErrno(osError, PathOf("a.txt"));
        EXPECT_FALSE(listed.contains(error.ErrorCode()));
        // The text carries the program's code, not the system's number: for EIO, which is 5, the
        // code is 1005 and so is the number in the message. The std::string on the right makes
        // this a comparison of text, not of pointers.
        EXPECT_EQ(error.what(), "I/O error " + std::to_string(error.ErrorCode()));
    }
}

TEST(InOutErrorMessage, ListedCodesHaveTheirMessages) {
    // No row of the table above expects 100 or 106, so their texts are asked for by code here.
    // 1234 has no text of its own and gets the general form.
    EXPECT_EQ(InOutErrorMessage(100), "Read beyond end of file");
    EXPECT_EQ(InOutErrorMessage(106), "Invalid numeric input");
    EXPECT_EQ(InOutErrorMessage(io_code::SameFile), "Input and output are the same file");
    EXPECT_EQ(InOutErrorMessage(1234), "I/O error 1234");
}

TEST(InOutErrorOfCode, CarriesTheFileAndNoSystemNumber) {
    // Made from a code with no failed system call behind it, hence the 0 from SystemError(), where
    // InOutErrorFromErrno keeps the number it was given.
    const EInOutError error = InOutErrorOfCode(io_code::DiskFull, {FileRole::Input, "/t/a.txt"});
    EXPECT_EQ(error.ErrorCode(), 101);
    EXPECT_STREQ(error.what(), "Disk full");
    EXPECT_EQ(error.SystemError(), 0);
    EXPECT_EQ(error.File().role, FileRole::Input);
    EXPECT_EQ(error.File().path, "/t/a.txt");
}

} // namespace
