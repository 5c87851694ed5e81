// SPDX-License-Identifier: GPL-3.0-or-later
// Names that are no regular file on a disk: a pipe, a socket, a device or a
// file of the kernel's own file systems (/proc, /sys), reached by name or
// through a link, is refused at once as input and as output, with code 5, and
// nothing is created, waited on, emptied or written.
#include "support/file_fixture.h"

#include "conversion/file_descriptor.h"
#include "errors/in_out_error.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using NonRegularFilesTest = TempDirTest;

const std::string kText = "Hy-\r\nphen\r\n\r\nnext\r\n";

// How a conversion in a child ended: its status as InChild reports it, and the
// message of the EInOutError it raised (empty when none).
struct ChildRun {
    int status;
    std::string message;
};

// Each conversion runs in a child with a time limit, as a name that is waited
// on would hang it, and a file-size limit, as one that gives bytes without end
// would fill the disk.
ChildRun ConvertInChildTelling(const std::string& prefix, const std::string& input,
                               const std::string& output) {
    int ends[2] = {-1, -1};
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0) << std::strerror(errno);
    const FileDescriptor reader(ends[0]);
    FileDescriptor writer(ends[1]);
    const int status = InChild(
        [&] {
            LimitFileSize(rlim_t{1} << 20);
            SilentProgress sink;
            try {
                RunConversion(prefix, input, output, ConversionMode::RemoveFormatting, sink);
            } catch (const EInOutError& error) {
                const std::string_view message = error.what();
                if (::write(writer.Get(), message.data(), message.size()) < 0) {
                    std::_Exit(child_status::SetupFailed);
                }
                throw;
            }
        },
        10);
    writer.Reset(); // the child's end closed with it: the message ends here
    std::string message;
    char buffer[256];
    for (ssize_t got = 0; (got = ::read(reader.Get(), buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(got));
    }
    return {status, message};
}

int ConvertInChild(const std::string& prefix, const std::string& input, const std::string& output) {
    return ConvertInChildTelling(prefix, input, output).status;
}

bool IsFifo(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// A socket bound to `path`, open as long as the test keeps it.
FileDescriptor BoundSocket(const std::string& path) {
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(path.size(), sizeof address.sun_path);
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
    EXPECT_EQ(::listen(socket.Get(), 1), 0);
    return socket;
}

TEST_F(NonRegularFilesTest, FifoAsInputIsRefusedAtOnce) {
    ASSERT_EQ(::mkfifo(PathOf("in.txt").c_str(), 0666), 0);
    std::filesystem::create_symlink("in.txt", PathOf("link.txt"));
    for (const char* input : {"in.txt", "link.txt"}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(ConvertInChild(Prefix(), input, "_out.txt"), 5);
        EXPECT_FALSE(Exists("_out.txt"));
    }
    EXPECT_TRUE(IsFifo(PathOf("in.txt")));
}

TEST_F(NonRegularFilesTest, FifoAsOutputIsRefusedWithoutAReader) {
    Write("a.txt", kText);
    ASSERT_EQ(::mkfifo(PathOf("_a.txt").c_str(), 0666), 0);
    EXPECT_EQ(ConvertInChild(Prefix(), "a.txt", "_a.txt"), 5);
    EXPECT_TRUE(IsFifo(PathOf("_a.txt")));
    EXPECT_EQ(Read("a.txt"), kText);
}

// With a reader waiting, a write would go through: the reader gets nothing.
TEST_F(NonRegularFilesTest, FifoAsOutputWithAReaderGetsNothing) {
    Write("a.txt", kText);
    ASSERT_EQ(::mkfifo(PathOf("_a.txt").c_str(), 0666), 0);
    const FileDescriptor reader(::open(PathOf("_a.txt").c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(ConvertInChild(Prefix(), "a.txt", "_a.txt"), 5);
    char byte = 0;
    EXPECT_EQ(::read(reader.Get(), &byte, 1), 0); // no writer left, and nothing written
}

TEST_F(NonRegularFilesTest, SocketIsRefusedAsInputAndAsOutput) {
    Write("a.txt", kText);
    const FileDescriptor socket = BoundSocket(PathOf("sock.txt"));
    EXPECT_EQ(ConvertInChild(Prefix(), "sock.txt", "_sock.txt"), 5);
    EXPECT_FALSE(Exists("_sock.txt"));
    EXPECT_EQ(ConvertInChild(Prefix(), "a.txt", "sock.txt"), 5);
    EXPECT_EQ(Read("a.txt"), kText);
}

// /dev/zero and /dev/urandom give bytes without end: once they filled the disk.
TEST_F(NonRegularFilesTest, DeviceAsInputIsRefusedAndNoOutputCreated) {
    std::filesystem::create_symlink("/dev/zero", PathOf("zero.txt"));
    struct Case {
        std::string prefix;
        std::string input;
    };
    const Case cases[] = {
        {"", "/dev/zero"}, {"", "/dev/urandom"}, {"", "/dev/null"}, {Prefix(), "zero.txt"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.input);
        EXPECT_EQ(ConvertInChild(row.prefix, row.input, PathOf("_out.txt")), 5);
        EXPECT_FALSE(Exists("_out.txt"));
    }
}

TEST_F(NonRegularFilesTest, BlockDeviceAsInputIsRefused) {
    // A node of its own where the system lets root make one, else one of /dev's.
    std::string device = PathOf("disk.txt");
    if (::mknod(device.c_str(), S_IFBLK | 0600, makedev(7, 200)) != 0) {
        device.clear();
        for (const auto& entry : std::filesystem::directory_iterator("/dev")) {
            if (entry.is_block_file()) {
                device = entry.path().string();
                break;
            }
        }
    }
    if (device.empty()) {
        GTEST_SKIP() << "no block device to be had";
    }
    EXPECT_EQ(ConvertInChild("", device, PathOf("_out.txt")), 5);
    EXPECT_FALSE(Exists("_out.txt"));
}

// A link to /dev/null in a text directory looks like any other output name.
TEST_F(NonRegularFilesTest, DeviceAsOutputIsRefused) {
    Write("a.txt", kText);
    std::filesystem::create_symlink("/dev/null", PathOf("null.txt"));
    for (const std::string& output : {PathOf("null.txt"), std::string("/dev/null"),
                                      std::string("/dev/zero"), std::string("/dev/full")}) {
        SCOPED_TRACE(output);
        const ChildRun run = ConvertInChildTelling("", PathOf("a.txt"), output);
        EXPECT_EQ(run.status, 5);
        EXPECT_EQ(run.message, "File access denied");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("null.txt")));
    EXPECT_EQ(Read("a.txt"), kText);
}

// The kernel's files pass for regular ones: /proc/self/pagemap claims some
// hundred GiB and once wrote 74 GB, /proc/kmsg blocks its reader.
struct KernelFileCase {
    const char* name;
    const char* target;
};

void PrintTo(const KernelFileCase& row, std::ostream* out) {
    *out << row.name;
}

class KernelFileAsInputTest : public NonRegularFilesTest,
                              public testing::WithParamInterface<KernelFileCase> {};

TEST_P(KernelFileAsInputTest, IsRefusedAndNoOutputCreated) {
    const KernelFileCase& row = GetParam();
    std::filesystem::create_symlink(row.target, PathOf("kernel.txt"));
    EXPECT_EQ(ConvertInChild(Prefix(), "kernel.txt", "_kernel.txt"), 5);
    EXPECT_FALSE(Exists("_kernel.txt"));
    // Named directly too.
    EXPECT_EQ(ConvertInChild("", row.target, PathOf("_direct.txt")), 5);
    EXPECT_FALSE(Exists("_direct.txt"));
}

INSTANTIATE_TEST_SUITE_P(Proc, KernelFileAsInputTest,
                         testing::Values(KernelFileCase{"pagemap", "/proc/self/pagemap"},
                                         KernelFileCase{"kmsg", "/proc/kmsg"},
                                         KernelFileCase{"status", "/proc/self/status"},
                                         KernelFileCase{"sysfs", "/sys/kernel/uevent_seqnum"}),
                         [](const testing::TestParamInfo<KernelFileCase>& param) {
                             return std::string(param.param.name);
                         });

std::string CommandNameOf(pid_t process) {
    std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
    return {std::istreambuf_iterator<char>(comm), std::istreambuf_iterator<char>()};
}

// An output link into /proc was written and reported as success: here the
// test process's own name would change.
TEST_F(NonRegularFilesTest, KernelFileAsOutputIsRefusedAndNotWritten) {
    Write("a.txt", kText);
    const std::string name = CommandNameOf(::getpid());
    ASSERT_FALSE(name.empty());
    const std::string comm = "/proc/" + std::to_string(::getpid()) + "/comm";
    std::filesystem::create_symlink(comm, PathOf("comm.txt"));
    std::filesystem::create_symlink("/sys/kernel/uevent_seqnum", PathOf("seqnum.txt"));
    for (const std::string& output :
         {PathOf("comm.txt"), comm, PathOf("seqnum.txt"), std::string("/proc/self/new.txt")}) {
        SCOPED_TRACE(output);
        EXPECT_EQ(ConvertInChild("", PathOf("a.txt"), output), 5);
        EXPECT_EQ(CommandNameOf(::getpid()), name);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("comm.txt")));
    EXPECT_EQ(Read("a.txt"), kText);
}

} // namespace
