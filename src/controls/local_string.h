// Conversions between Qt's strings and the 8-bit strings of paths, names and
// messages that the conversion core works with.
#pragma once

#include <QString>
#include <string>

std::string ToLocal8Bit(const QString& text);
QString FromLocal8Bit(const std::string& text);
