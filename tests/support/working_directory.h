// SPDX-License-Identifier: GPL-3.0-or-later
// Makes a directory the process's current directory for as long as the guard
// lives, and the previous one current again when it goes, however the test
// leaves (a failed assertion included), so that no later test is stranded in a
// directory that was removed.
#pragma once

#include <filesystem>

class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& directory)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory);
    }
    ~WorkingDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};
