// The system's error numbers as the program's codes and messages.
#include "file_fixture.h"

#include "conversion/in_out_error.h"

#include <cerrno>

namespace {

using InOutErrorTest = TempDirTest;

TEST_F(InOutErrorTest, ErrorNumbersMapByMeaning) {
    // Only "here" exists, which lets the ENOENT rows differ by directory alone: here/a.txt gives
    // 2, gone/a.txt gives 3.
    std::filesystem::create_directory(dir_ / "here");
    struct Row {
        int osError;
        std::string path;
        int code;
        const char* message;
    };
    // ENOENT is the one number listed with two codes, so its result depends on the path too; an
    // empty path counts as a missing file, code 2. EFBIG has no code of its own and passes through
    // as 27, the number in its message.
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
        {ENOSPC, PathOf("a.txt"), 101, "Disk full"},
        {EDQUOT, PathOf("a.txt"), 101, "Disk full"},
        {EFBIG, PathOf("a.txt"), EFBIG, "I/O error 27"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.osError);
        // The error number is handed in directly, so no system call has to fail and a.txt need not
        // exist.
        const EInOutError error = InOutErrorFromErrno(row.osError, row.path);
        EXPECT_EQ(error.ErrorCode(), row.code);
        EXPECT_STREQ(error.what(), row.message);
    }
}

TEST(InOutErrorMessage, ListedCodesHaveTheirMessages) {
    EXPECT_EQ(InOutErrorMessage(100), "Read beyond end of file");
    EXPECT_EQ(InOutErrorMessage(106), "Invalid numeric input");
    EXPECT_EQ(InOutErrorMessage(io_code::SameFile), "Input and output are the same file");
    // A code without a listed message falls back to its number, in the same form as the EFBIG row
    // above.
    EXPECT_EQ(InOutErrorMessage(1234), "I/O error 1234");
}

} // namespace
