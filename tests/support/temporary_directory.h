// SPDX-License-Identifier: GPL-3.0-or-later
// A private directory for a test or a benchmark, made under a given parent (the
// system's temporary directory unless given) and removed with everything in it
// when its owner goes away: by bytes, whatever the names' encoding, and after
// giving back the permissions a test may have taken away.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class TemporaryDirectory {
public:
    explicit TemporaryDirectory(const std::filesystem::path& parent = {}) {
        const std::filesystem::path base =
            parent.empty() ? std::filesystem::temp_directory_path() : parent;
        std::string pattern = (base / "morvanex-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary directory in " + base.string());
        }
        path_ = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        Unlock(path_);
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const noexcept { return path_; }
    // `name` inside the directory, as a string for the system's calls.
    std::string PathOf(const std::string& name) const { return (path_ / name).string(); }

private:
    // Makes every directory of the tree enterable and writable again, so that
    // what a test made inaccessible can still be removed.
    static void Unlock(const std::filesystem::path& directory) {
        namespace fs = std::filesystem;
        std::error_code failure;
        fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add, failure);
        for (fs::directory_iterator it(directory, failure), end; !failure && it != end;
             it.increment(failure)) {
            if (it->is_directory(failure) && !it->is_symlink(failure)) {
                Unlock(it->path());
            }
        }
    }

    std::filesystem::path path_;
};
