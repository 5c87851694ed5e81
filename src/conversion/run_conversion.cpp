// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion/run_conversion.h"
#include "conversion/apply_filter.h"
#include "conversion/same_file.h"

#include <sys/stat.h>

namespace {

// Whether `path` names a file the output would replace: one that exists, is no
// directory (creating it fails with its own error) and is not the input (that
// refusal comes first, unasked).
bool WouldReplace(const std::string& path, const FileIdentity& input) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) != 0 || S_ISDIR(existing.st_mode)) {
        return false;
    }
    return FileIdentity{existing.st_dev, existing.st_ino} != input;
}

} // namespace

bool RunConversion(const std::string& dirPrefix, const std::string& inputName,
                   const std::string& outputName, ConversionMode mode, ProgressSink& progress,
                   const ReplaceQuestion& mayReplace) {
    // Paths as typed: the prefix carries its own separator.
    const std::string inputPath = dirPrefix + inputName;
    const std::string outputPath = dirPrefix + outputName;

    ByteInput input(inputPath); // on failure nothing else happens
    // Refused before anything is asked, created or opened for writing.
    if (NamesTheInput(outputPath, inputPath, input.Identity())) {
        throw InOutErrorOfCode(io_code::SameFile, {FileRole::Output, outputPath});
    }
    if (mayReplace && WouldReplace(outputPath, input.Identity()) && !mayReplace()) {
        return false;
    }
    ByteOutput output(outputPath, input.Identity());
    ApplyFilter(mode, input, output, progress); // which asks for the output's room
    // A failure anywhere above closes both files on the way out. A new output
    // keeps what was written, as each block is written before the next is
    // read; a file that was to be replaced stays as it was. Only a complete
    // output replaces it, when it is closed.
    input.Close();
    output.Close();
    return true;
}
