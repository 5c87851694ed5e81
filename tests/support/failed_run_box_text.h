// SPDX-License-Identifier: GPL-3.0-or-later
// The error box of a conversion that fails names the failed file when the
// core's error names it (its role and path). Which of the core's failures do
// is the core's business, so a window test that expects the name asks the
// core about the same run first.
#pragma once

#include "conversion/conversion.h"
#include "support/silent_progress.h"

#include <QString>
#include <string>

// The file the core's error names for a run of these names; only for runs that
// fail before they write (a missing input, an output in a missing directory).
inline FailedFile FileNamedByCore(const std::string& prefix, const std::string& input,
                                  const std::string& output) {
    SilentProgress silent;
    try {
        RunConversion(prefix, input, output, ConversionMode::RemoveEmptyLines, silent);
    } catch (const EInOutError& failure) {
        return failure.File();
    }
    return {};
}

// The box's text for such a run: `message`, and `fileLine` under it where the
// core names the file.
inline QString FailedRunBoxText(const QString& message, const QString& fileLine,
                                const std::string& prefix, const std::string& input,
                                const std::string& output) {
    return FileNamedByCore(prefix, input, output).role == FileRole::None
               ? message
               : message + QLatin1Char('\n') + fileLine;
}
