#include "conversion/line_breaks.h"

#include "conversion/unit_search.h"

#include <cstring>

namespace {

// CR and LF in either width of unit.
template <class Unit> constexpr Unit kCr = '\r';
template <class Unit> constexpr Unit kLf = '\n';

template <class Unit>
FirstLineBreak FirstLineBreakOf(const Unit* units, std::size_t size, bool inputEnds) {
    TwoUnitFinder<Unit> breaks(units, size, kCr<Unit>, kLf<Unit>);
    FirstLineBreak found{breaks.Next(0), std::nullopt};
    const std::size_t at = found.at;
    if (at == size) {
        if (inputEnds) {
            found.style = LineBreakStyle::CrLf; // no line break at all
        }
        return found;
    }
    if (units[at] == kLf<Unit>) {
        found.style = LineBreakStyle::Lf;
        return found;
    }
    // A CR: the unit after it decides, or after CR CR the one after that.
    std::size_t next = at + 1;
    if (next < size && units[next] == kCr<Unit>) {
        ++next;
    }
    if (next < size) {
        found.style = units[next] == kLf<Unit> ? LineBreakStyle::CrLf : LineBreakStyle::Cr;
    } else if (inputEnds) {
        found.style = LineBreakStyle::Cr; // CR, or CR CR, at the very end
    }
    return found;
}

// The text between line breaks is copied in spans found by unit search.
template <class Unit>
std::size_t TwinOf(const Unit* units, std::size_t size, Unit* twin, bool& crAtEnd) {
    if (size == 0) {
        return 0;
    }
    std::size_t from = crAtEnd && units[0] == kLf<Unit> ? 1 : 0; // the rest of a CR LF
    crAtEnd = units[size - 1] == kCr<Unit>;
    TwoUnitFinder<Unit> breaks(units, size, kCr<Unit>, kLf<Unit>);
    std::size_t put = 0;
    for (;;) {
        const std::size_t at = breaks.Next(from);
        std::memcpy(twin + put, units + from, (at - from) * sizeof(Unit));
        put += at - from;
        if (at == size) {
            return put;
        }
        twin[put++] = kCr<Unit>;
        twin[put++] = kLf<Unit>;
        from = at + 1;
        if (units[at] == kCr<Unit> && from < size && units[from] == kLf<Unit>) {
            ++from; // CR LF is one line break
        }
    }
}

template <class Unit>
std::size_t BackFromTwin(const Unit* twin, std::size_t size, Unit* out, LineBreakStyle style) {
    const Unit dropped = style == LineBreakStyle::Lf ? kCr<Unit> : kLf<Unit>;
    std::size_t from = 0;
    std::size_t put = 0;
    for (;;) {
        const std::size_t at = FindUnit(twin, from, size, dropped);
        std::memmove(out + put, twin + from, (at - from) * sizeof(Unit));
        put += at - from;
        if (at == size) {
            return put;
        }
        from = at + 1;
    }
}

} // namespace

FirstLineBreak FindFirstLineBreak(const unsigned char* units, std::size_t size, bool inputEnds) {
    return FirstLineBreakOf(units, size, inputEnds);
}

FirstLineBreak FindFirstLineBreak(const char16_t* units, std::size_t size, bool inputEnds) {
    return FirstLineBreakOf(units, size, inputEnds);
}

std::size_t ToCrLfTwin(const unsigned char* units, std::size_t size, unsigned char* twin,
                       bool& crAtEnd) {
    return TwinOf(units, size, twin, crAtEnd);
}

std::size_t ToCrLfTwin(const char16_t* units, std::size_t size, char16_t* twin, bool& crAtEnd) {
    return TwinOf(units, size, twin, crAtEnd);
}

std::size_t FromCrLfTwin(const unsigned char* twin, std::size_t size, unsigned char* out,
                         LineBreakStyle style) {
    return BackFromTwin(twin, size, out, style);
}

std::size_t FromCrLfTwin(const char16_t* twin, std::size_t size, char16_t* out,
                         LineBreakStyle style) {
    return BackFromTwin(twin, size, out, style);
}
