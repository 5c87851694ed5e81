// SPDX-License-Identifier: GPL-3.0-or-later
// The two parts of a path, taken apart at its last "/" as the system does.
#pragma once

#include <string>

// Everything before the last "/": "." when there is none, "/" for a name in the root.
inline std::string DirectoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// Everything after the last "/".
inline std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `name` inside `directory`.
inline std::string PathIn(const std::string& directory, const std::string& name) {
    return directory.ends_with('/') ? directory + name : directory + "/" + name;
}
