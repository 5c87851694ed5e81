// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/path_text.h"

#include "errors/in_out_error.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Carries names between the system's bytes and UTF-16 text, and makes the file-system calls that
// need the byte form. DecodeName walks the bytes with ValidSequenceAt and turns each byte rejected
// there into one lone low surrogate; EncodeName reverses this, writing characters through
// AppendUtf8. IsDirectoryPath and ChangeCurrentDirectory encode their path before the system call,
// and CurrentDirectory decodes what comes back. The only lasting state is the current directory,
// which belongs to the whole process.
constexpr char16_t kEscapeBase = 0xDC00; // U+DC80..U+DCFF stand for the bytes 0x80..0xFF

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at bytes[at], or 0 when none starts there.
std::size_t ValidSequenceAt(std::string_view bytes, std::size_t at, char32_t& code) {
    // `at` must lie inside `bytes`. On a result of 0, `code` may hold a partial value and must not
    // be used.
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    // Subtracting keeps this from wrapping, since `at` is below the size; a sequence cut off by
    // the end is rejected before the loop reads past it.
    if (bytes.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if (!IsContinuation(next)) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
    if (code < minimum || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
        // C0 AF would give 0x2F, below the minimum 0x80. ED B2 80 would give U+DC80, which must
        // stay free to mean the single byte 0x80.
        return 0;
    }
    return length;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

QString DecodeName(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t code = 0;
        const std::size_t length = ValidSequenceAt(bytes, at, code);
        if (length == 0) {
            // Only bytes from 0x80 up get here, as ASCII is always valid: 0xE9 becomes U+DCE9.
            text +=
                QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[at])));
            // Steps one byte, not the length the lead promised, so E9 41 still yields the "A".
            ++at;
            continue;
        }
        if (code >= 0x10000) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(static_cast<char16_t>(code));
        }
        at += length;
    }
    return text;
}

std::string EncodeName(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // Must come before the surrogate tests, which would turn these units into U+FFFD. The low
        // half of a real pair never arrives here, because the pair branch skips it.
        if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapeBase);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
                   QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
            ++i;
        } else if (QChar::isSurrogate(unit)) {
            AppendUtf8(bytes, QChar::ReplacementCharacter); // no byte stands behind it
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

QString ShownText(const QString& text) {
    QString shown = text;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar unit = shown.at(i);
        if (unit.isHighSurrogate() && i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate()) {
            ++i; // a character outside the BMP
        } else if (unit.isSurrogate()) {
            // Replaces one unit by one, so positions in the result match those in `text`.
            shown[i] = QChar::ReplacementCharacter;
        }
    }
    return shown;
}

QString ChildPath(const QString& directory, const QString& name) {
    return directory.endsWith(QLatin1Char('/')) ? directory + name
                                                : directory + QLatin1Char('/') + name;
}

bool IsDirectoryPath(const QString& path) {
    const std::string localPath = EncodeName(path);
    struct stat status {};
    // An embedded NUL in the path would end it here, as c_str() is read up to the first one.
    if (::stat(localPath.c_str(), &status) != 0) {
        throw InOutErrorFromErrno(errno, localPath);
    }
    return S_ISDIR(status.st_mode);
}

QString CurrentDirectory() {
    // The system's bytes, not Qt's decoding of them: a directory named in a
    // legacy encoding keeps its name.
    std::error_code failure;
    const std::filesystem::path current = std::filesystem::current_path(failure);
    // Failure gives an empty string, where the two functions around it throw.
    return failure ? QString() : DecodeName(current.native());
}

void ChangeCurrentDirectory(const QString& path) {
    const std::string localPath = EncodeName(path);
    if (::chdir(localPath.c_str()) != 0) {
        throw InOutErrorFromErrno(errno, localPath);
    }
}
