// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/replacement_file.h"

#include "file_systems/path_parts.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <tuple>
#include <utility>

ReplacementName::ReplacementName(ReplacementName&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

ReplacementName& ReplacementName::operator=(ReplacementName&& other) noexcept {
    if (this != &other) {
        Remove();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

ReplacementName::~ReplacementName() {
    Remove();
}

int ReplacementName::TakePlaceOf(const std::string& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) {
        return errno;
    }
    path_.clear();
    return 0;
}

void ReplacementName::Remove() noexcept {
    if (!path_.empty()) {
        ::unlink(path_.c_str());
        path_.clear();
    }
}

bool MayTakePlaceOf(const std::string& target, const struct stat& replaced) {
    struct stat directory {};
    if (::stat(DirectoryOf(target).c_str(), &directory) != 0) {
        return true;
    }
    if (directory.st_dev != replaced.st_dev) {
        return false; // a file mounted over a name: rename(2) fails with EBUSY
    }
    const uid_t user = ::geteuid();
    const bool sticky = (directory.st_mode & S_ISVTX) != 0;
    return !sticky || user == 0 || replaced.st_uid == user || directory.st_uid == user;
}

std::string ReplacementPattern(const std::string& target) {
    constexpr std::size_t kLongestName = NAME_MAX;
    const std::string hidden = ".", unique = ".XXXXXX";
    std::string name = NameOf(target);
    if (hidden.size() + name.size() + unique.size() > kLongestName) {
        name.resize(kLongestName - hidden.size() - unique.size());
    }
    return PathIn(DirectoryOf(target), hidden + name + unique);
}

FileDescriptor CreateReplacement(const std::string& target, const struct stat& replaced,
                                 ReplacementName& name) {
    const std::string pattern = ReplacementPattern(target);
    std::string path;
    FileDescriptor fd;
    do {
        path = pattern; // mkostemp leaves the pattern undefined when it fails
        fd = FileDescriptor(::mkostemp(path.data(), O_CLOEXEC));
    } while (!fd.IsOpen() && errno == EINTR);
    if (!fd.IsOpen()) {
        return fd;
    }
    name = ReplacementName(std::move(path));
    // The owner first, as a change of owner may clear permission bits. Only
    // root may give a file away, and a member of the replaced file's group may
    // still give it that group; where neither is allowed, the file stays the
    // process's own. The set-id bits are not carried over: a text has no use
    // for them, and a file that did not keep its owner must not gain them.
    // A file system without owners or modes refuses both, which loses no byte.
    if (::fchown(fd.Get(), replaced.st_uid, replaced.st_gid) != 0) {
        std::ignore = ::fchown(fd.Get(), static_cast<uid_t>(-1), replaced.st_gid);
    }
    std::ignore = ::fchmod(fd.Get(), replaced.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
    return fd;
}
