// SPDX-License-Identifier: GPL-3.0-or-later
#include "corpus.h"

#include "conversion/file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <string_view>

namespace bench {
namespace {

// Builds reproducible text from a seeded generator that picks words from this list, one paragraph
// at a time, as CR LF bytes. CorpusText gathers the paragraphs in memory; WriteCorpus makes them
// in pieces, turns each piece into the wanted form and writes it out. Both stop by the same count
// of CR LF bytes, so equal sizes and seeds give the same text. Every random draw advances one
// shared state, so adding, dropping or reordering a draw changes all the text after it.
constexpr std::array<std::string_view, 16> kWords = {
    "the",   "conversion", "of",     "a",      "plain",   "text",  "file", "keeps",
    "every", "byte",       "except", "breaks", "between", "lines", "and",  "paragraphs"};

// A xorshift generator: zero would map to itself for ever, so the seed's lowest bit is set. Seeds
// 2 and 3 therefore give the same sequence. `bound` must not be zero.
class Random {
public:
    explicit Random(std::uint32_t seed)
        : state_(seed | 1u) {}
    std::uint32_t Below(std::uint32_t bound) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ % bound;
    }

private:
    std::uint32_t state_;
};

// `piece` without any `dropped` byte.
std::string Without(const std::string& piece, char dropped) {
    std::string bytes;
    bytes.reserve(piece.size());
    for (const char byte : piece) {
        if (byte != dropped) {
            bytes += byte;
        }
    }
    return bytes;
}

// `piece` with each byte widened to a unit of `unitBytes` bytes in the form's
// byte order: the byte first for little-endian units, last for big-endian ones.
std::string Widened(const std::string& piece, unsigned unitBytes, bool bigEndian) {
    if (unitBytes == 1) {
        return piece;
    }
    std::string units(piece.size() * unitBytes, '\0');
    const std::size_t place = bigEndian ? unitBytes - 1 : 0;
    for (std::size_t at = 0; at < piece.size(); ++at) {
        units[at * unitBytes + place] = piece[at];
    }
    return units;
}

// The mark U+FEFF as a unit of the form.
std::string MarkOf(CorpusForm form) {
    const std::string padding(form.unitBytes - 2, '\0');
    return form.bigEndian ? padding + "\xFE\xFF" : "\xFF\xFE" + padding;
}

// The CR LF text `piece` in `form`.
std::string InForm(const std::string& piece, CorpusForm form) {
    switch (form.breaks) {
    case LineBreaks::CrLf:
        return Widened(piece, form.unitBytes, form.bigEndian);
    case LineBreaks::Lf: // the text has a CR only before its LF
        return Widened(Without(piece, '\r'), form.unitBytes, form.bigEndian);
    case LineBreaks::Cr: // and an LF only after its CR
        return Widened(Without(piece, '\n'), form.unitBytes, form.bigEndian);
    }
    throw std::invalid_argument("unknown line breaks");
}

void WriteAll(int fd, const std::string& bytes) {
    // One call must take the whole piece; a short write counts as a failure and is not resumed.
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("cannot write the corpus");
    }
}

// One hard-wrapped paragraph, sometimes a list item or an indented block.
void AppendParagraph(std::string& text, Random& random) {
    const std::uint32_t lines = 2 + random.Below(9);
    const std::uint32_t opening = random.Below(8); // 0: "- ", 1: space, 2: tab, else plain
    for (std::uint32_t line = 0; line < lines; ++line) {
        if (opening == 0) {
            text += "- ";
        } else if (opening == 1) {
            text += ' ';
        } else if (opening == 2) {
            text += '\t';
        }
        std::size_t width = 0;
        const std::size_t target = 50 + random.Below(25);
        // The width leaves out the opening and "hyphen-". A target of 74 can end at 84, when an
        // 11-byte word and space follow 73.
        while (width < target) {
            const std::string_view word = kWords[random.Below(kWords.size())];
            text += word;
            text += ' ';
            width += word.size() + 1;
        }
        if (random.Below(6) == 0) {
            text += "hyphen-"; // the word goes on at the next line
        }
        text += "\r\n";
    }
    text += "\r\n";
    if (random.Below(4) == 0) {
        text += "\r\n"; // now and then two empty lines
    }
}

} // namespace

std::string CorpusText(std::size_t bytes, std::uint32_t seed) {
    Random random(seed);
    std::string text;
    while (text.size() < bytes) {
        AppendParagraph(text, random);
    }
    return text;
}

void WriteCorpus(const std::string& path, std::int64_t bytes, CorpusForm form, std::uint32_t seed) {
    if (form.unitBytes != 1 && form.unitBytes != 2 && form.unitBytes != 4) {
        throw std::invalid_argument("a corpus unit has 1, 2 or 4 bytes");
    }
    const FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.IsOpen()) {
        throw std::runtime_error("cannot create " + path);
    }
    const int fd = file.Get();
    if (form.unitBytes > 1) {
        WriteAll(fd, MarkOf(form));
    }
    Random random(seed);
    std::string piece;
    std::int64_t written = 0;
    while (written < bytes) {
        piece.clear();
        while (piece.size() < (std::size_t{1} << 20) &&
               written + static_cast<std::int64_t>(piece.size()) < bytes) {
            AppendParagraph(piece, random);
        }
        WriteAll(fd, InForm(piece, form));
        written += static_cast<std::int64_t>(piece.size());
    }
}

} // namespace bench
