// SPDX-License-Identifier: GPL-3.0-or-later
// Each of the kernel's own file systems, mounted for the test: a file there is
// refused as input, and nothing is created there as output, by the program's
// own finding (no system error behind the code 5), before any open.
#include "support/file_fixture.h"
#include "support/private_mounts.h"

#include "errors/in_out_error.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct KernelFileSystem {
    const char* type;
    const char* options;
    const char* file; // a harmless file to read when the file system has one
};

void PrintTo(const KernelFileSystem& row, std::ostream* out) {
    *out << row.type;
}

constexpr int kRefusedUnopened = io_code::AccessDenied;
constexpr int kOtherwise = 1;

class KernelFileSystemTest : public TempDirTest,
                             public testing::WithParamInterface<KernelFileSystem> {
protected:
    void SetUp() override {
        ASSERT_EQ(EnterPrivateMountNamespace(), "");
        fs::create_directory(dir_ / "kernel");
        const KernelFileSystem& row = GetParam();
        mount_ = std::make_unique<ScopedMount>(row.type, PathOf("kernel"), row.type, row.options);
        if (mount_->Error() != 0) {
            GTEST_SKIP() << row.type << " cannot be mounted on this machine: "
                         << std::strerror(mount_->Error());
        }
    }
    void TearDown() override { mount_.reset(); }

    // Code 5 when the run is refused without a system error behind it, in a
    // child with a time limit, as a kernel file may block whoever reads it.
    int Convert(const std::string& input, const std::string& output) {
        return InChild(
            [&] {
                LimitFileSize(rlim_t{1} << 20);
                SilentProgress sink;
                try {
                    RunConversion("", input, output, ConversionMode::RemoveFormatting, sink);
                } catch (const EInOutError& error) {
                    std::_Exit(error.ErrorCode() == io_code::AccessDenied &&
                                       error.SystemError() == 0
                                   ? kRefusedUnopened
                                   : kOtherwise);
                }
            },
            10);
    }

    // Asked without following a link, and without taking a refused question
    // (bpf refuses to look up a missing name) for an answer.
    bool Created(const std::string& name) const {
        struct stat info {};
        return ::lstat(PathOf(name).c_str(), &info) == 0;
    }

    std::unique_ptr<ScopedMount> mount_;
};

TEST_P(KernelFileSystemTest, NoOutputIsMadeThere) {
    Write("a.txt", "Hy-\r\nphen\r\n");
    EXPECT_EQ(Convert(PathOf("a.txt"), PathOf("kernel/new.txt")), kRefusedUnopened);
    EXPECT_FALSE(Created("kernel/new.txt"));
}

TEST_P(KernelFileSystemTest, ItsFilesAreNoInput) {
    const KernelFileSystem& row = GetParam();
    if (row.file == nullptr || !fs::is_regular_file(PathOf(std::string("kernel/") + row.file))) {
        GTEST_SKIP() << row.type << " holds no known file here to read";
    }
    fs::create_symlink(PathOf(std::string("kernel/") + row.file), PathOf("kernel.txt"));
    EXPECT_EQ(Convert(PathOf("kernel.txt"), PathOf("_kernel.txt")), kRefusedUnopened);
    EXPECT_FALSE(Created("_kernel.txt"));
}

const KernelFileSystem kFileSystems[] = {
    {"proc", "", "version"},
    {"sysfs", "", "kernel/uevent_seqnum"},
    {"debugfs", "", nullptr},
    {"tracefs", "", "README"},
    {"securityfs", "", "lsm"},
    {"cgroup", "none,name=morvanex-test", "cgroup.procs"},
    {"cgroup2", "", "cgroup.controllers"},
    {"configfs", "", nullptr},
    {"efivarfs", "", nullptr},
    {"bpf", "", nullptr},
    {"pstore", "", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Kinds, KernelFileSystemTest, testing::ValuesIn(kFileSystems),
                         [](const testing::TestParamInfo<KernelFileSystem>& param) {
                             return std::string(param.param.type);
                         });

} // namespace
