// SPDX-License-Identifier: GPL-3.0-or-later
// A new file that takes an existing file's place only once it is complete:
// made beside it, in the same directory and so on the same file system, under
// a hidden name, and renamed over it at the end. Until then the existing file
// stays exactly as it was; a replacement that is not completed is removed.
#pragma once

#include "conversion/file_descriptor.h"

#include <sys/stat.h>

#include <string>
#include <utility>

// The hidden name of a replacement being written: removed when its owner
// goes away, unless the file has taken the other's place by then.
class ReplacementName {
public:
    ReplacementName() = default;
    explicit ReplacementName(std::string path)
        : path_(std::move(path)) {}
    ReplacementName(ReplacementName&& other) noexcept;
    ReplacementName& operator=(ReplacementName&& other) noexcept;
    ReplacementName(const ReplacementName&) = delete;
    ReplacementName& operator=(const ReplacementName&) = delete;
    ~ReplacementName();

    bool IsEmpty() const noexcept { return path_.empty(); }
    const std::string& Path() const noexcept { return path_; }

    // Renames the file over `target`. Returns 0, after which there is nothing
    // left to remove, or the system's error number (the file is then still
    // there, and removed with its name).
    int TakePlaceOf(const std::string& target);

private:
    void Remove() noexcept;

    std::string path_;
};

// Whether a new file in target's directory may be renamed over `target`
// (described by `replaced`): not where target is a mount point of its own, nor
// in a directory with the sticky bit (/tmp) where the file and the directory
// are another user's and the process is not root. Where the directory cannot
// be asked about, the rename is tried.
bool MayTakePlaceOf(const std::string& target, const struct stat& replaced);

// The hidden name a replacement of `target` is made under: ".NAME.XXXXXX" in
// target's directory, the X's for mkostemp, NAME cut where the whole would be
// longer than a file name may be.
std::string ReplacementPattern(const std::string& target);

// Creates an empty replacement of `target`, open for writing, with the
// permission bits of `replaced` (the file it will replace) and, where the
// process may set them, its owner and group. On success `name` owns its name;
// on failure the descriptor is not open and errno tells why.
FileDescriptor CreateReplacement(const std::string& target, const struct stat& replaced,
                                 ReplacementName& name);
