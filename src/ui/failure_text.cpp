// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/failure_text.h"

#include "controls/application.h"
#include "controls/path_text.h"
#include "errors/in_out_error.h"

#include <cstring>

namespace {

// The message under the box's period rule. The number of an "I/O error N"
// tells a user nothing, so the system's words for its error follow it.
QString MessageLine(const std::exception& failure) {
    const std::string message = failure.what();
    const auto* error = dynamic_cast<const EInOutError*>(&failure);
    if (error != nullptr && error->SystemError() != 0 &&
        message == InOutErrorMessage(error->ErrorCode()) && message.starts_with("I/O error ")) {
        // Read on the window's thread only, so the system's shared buffer is safe.
        const QString explanation = QString::fromLocal8Bit(std::strerror(error->SystemError()));
        return DecodeName(message) + QStringLiteral(" (") + explanation + QLatin1Char(')');
    }
    return DecodeName(ErrorBoxText(message));
}

// "Input file: NAME" or "Output file: NAME", NAME as the field shows it; empty
// when the failure concerns neither file or names none.
QString FileLine(const std::exception& failure, const std::string& dirPrefix) {
    const auto* error = dynamic_cast<const EInOutError*>(&failure);
    if (error == nullptr) {
        return {};
    }
    const FailedFile& file = error->File();
    QString role;
    switch (file.role) {
    case FileRole::Input:
        role = QStringLiteral("Input file: ");
        break;
    case FileRole::Output:
        role = QStringLiteral("Output file: ");
        break;
    case FileRole::None:
        return {};
    }
    std::string name = file.path;
    if (!dirPrefix.empty() && name.starts_with(dirPrefix)) {
        name.erase(0, dirPrefix.size());
    }
    if (name.empty()) {
        // An empty field: its line would name nothing.
        return {};
    }
    return role + ShownText(DecodeName(name));
}

} // namespace

QString FailureText(const std::exception& failure, const std::string& dirPrefix) {
    const QString fileLine = FileLine(failure, dirPrefix);
    const QString messageLine = MessageLine(failure);
    return fileLine.isEmpty() ? messageLine : messageLine + QLatin1Char('\n') + fileLine;
}
