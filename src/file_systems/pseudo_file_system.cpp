// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_systems/pseudo_file_system.h"

#include <linux/magic.h>
#include <sys/statfs.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

// configfs keeps its number inside the kernel's sources, not in linux/magic.h.
constexpr unsigned long kConfigFsMagic = 0x62656570;

// A type missing here counts as on disk. The size must equal the number of entries: a larger one
// would leave zeros at the end, which would match an f_type of 0.
constexpr std::array<unsigned long, 11> kPseudoFileSystems = {
    PROC_SUPER_MAGIC, SYSFS_MAGIC,        DEBUGFS_MAGIC,       TRACEFS_MAGIC,
    SECURITYFS_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, kConfigFsMagic,
    EFIVARFS_MAGIC,   BPF_FS_MAGIC,       PSTOREFS_MAGIC,
};

bool IsPseudo(const struct statfs& info) {
    // f_type is signed on some architectures; the numbers are 32-bit.
    const auto type = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFUL;
    return std::find(kPseudoFileSystems.begin(), kPseudoFileSystems.end(), type) !=
           kPseudoFileSystems.end();
}

} // namespace

bool IsOnPseudoFileSystem(int fd) {
    struct statfs info {};
    int result = 0;
    // A signal can interrupt the call, so EINTR alone repeats it. Any other error leaves result
    // nonzero, and the return then gives false without reading info.
    do {
        result = ::fstatfs(fd, &info);
    } while (result != 0 && errno == EINTR);
    return result == 0 && IsPseudo(info);
}

// Asks by name, so nothing has to be opened first, with the same retry and the same false on
// failure.
bool IsOnPseudoFileSystem(const std::string& path) {
    struct statfs info {};
    int result = 0;
    do {
        result = ::statfs(path.c_str(), &info);
    } while (result != 0 && errno == EINTR);
    return result == 0 && IsPseudo(info);
}
