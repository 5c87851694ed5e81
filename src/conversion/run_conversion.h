// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion core: turns an input file into an output file under one of the
// three correction modes. Knows nothing of windows or toolkits.
#pragma once

#include "conversion/conversion_mode.h"
#include "errors/in_out_error.h"

#include <functional>
#include <string>

// Asked once the input is open and before the output is created, when the
// output path names an existing file (not a directory) other than the input:
// whether that file may be replaced.
using ReplaceQuestion = std::function<bool()>;

// Converts dirPrefix + inputName into dirPrefix + outputName (plain concatenation).
// Without a question an existing output is replaced as it is. Returns false when
// the question was answered no: then the run ends with the input closed and
// nothing created, emptied or written.
bool RunConversion(const std::string& dirPrefix, const std::string& inputName,
                   const std::string& outputName, ConversionMode mode, ProgressSink& progress,
                   const ReplaceQuestion& mayReplace = {});
