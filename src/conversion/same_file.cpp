// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/same_file.h"

#include "conversion/letter_case.h"
#include "file_systems/path_parts.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// The path with every link and every "." and ".." resolved, or nothing when
// the name leads nowhere.
std::optional<std::string> Resolved(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    if (!real) {
        return std::nullopt;
    }
    return std::string(real.get());
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{info.st_dev, info.st_ino};
}

struct DirectoryCloser {
    void operator()(DIR* directory) const noexcept { ::closedir(directory); }
};

// Whether `directory` holds an entry of exactly `name`; false when it cannot be read.
bool ListsExactly(const std::string& directory, const std::string& name) {
    const std::unique_ptr<DIR, DirectoryCloser> stream(::opendir(directory.c_str()));
    if (!stream) {
        return false;
    }
    while (const dirent* entry = ::readdir(stream.get())) {
        if (name == entry->d_name) {
            return true;
        }
    }
    return false;
}

// Whether two resolved paths (absolute, no links) are one entry: the same
// path, the same file, or, part by part from the root, names that a file
// system ignoring letter case takes for one.
bool SameEntry(const std::string& a, const std::string& b) {
    if (a == b) {
        return true;
    }
    const std::optional<FileIdentity> first = IdentityOf(a);
    if (first && first == IdentityOf(b)) {
        return true;
    }
    if (a == "/" || b == "/") {
        return false;
    }
    const std::string nameA = NameOf(a);
    const std::string nameB = NameOf(b);
    if (!EqualIgnoringCase(nameA, nameB)) {
        return false;
    }
    const std::string directoryA = DirectoryOf(a);
    const std::string directoryB = DirectoryOf(b);
    if (!SameEntry(directoryA, directoryB)) {
        return false;
    }
    return nameA == nameB || !ListsExactly(directoryA, nameA) || !ListsExactly(directoryB, nameB);
}

} // namespace

bool NamesTheInput(const std::string& outputPath, const std::string& inputPath,
                   const FileIdentity& input) {
    const std::optional<FileIdentity> output = IdentityOf(outputPath);
    if (!output) {
        return false;
    }
    if (*output == input) {
        return true;
    }
    const std::optional<std::string> resolvedOutput = Resolved(outputPath);
    const std::optional<std::string> resolvedInput = Resolved(inputPath);
    return resolvedOutput && resolvedInput && SameEntry(*resolvedInput, *resolvedOutput);
}
