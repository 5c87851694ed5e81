// SPDX-License-Identifier: GPL-3.0-or-later
// The prefix a list builds from characters typed in quick succession. A key is
// timed by the window system's stamp on its event; a key without one (stamped 0,
// as every key is while a screen reader relays the keyboard) or stamped before
// the previous key is timed by the program's own monotonic clock instead, so
// that a pause always starts a new prefix.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class TypeAhead {
public:
    // Characters typed at most this long after the previous one extend the prefix.
    static constexpr std::int64_t kIntervalMs = 500;

    // A monotonic clock in milliseconds.
    using Clock = std::function<std::int64_t()>;
    // The program's steady clock.
    static std::int64_t SteadyMilliseconds();

    explicit TypeAhead(Clock clock = &SteadyMilliseconds);

    // Adds `text`, typed at the window system's `stampMs` (0: none); returns
    // the prefix to look for.
    QString Type(const QString& text, std::int64_t stampMs);
    // Removes the prefix's last character; returns what is left (empty: the first entry).
    QString Backspace(std::int64_t stampMs);

    // Tests put a clock of their own here.
    void SetClock(Clock clock) { clock_ = std::move(clock); }

private:
    struct KeyTime {
        std::int64_t stampMs;
        std::int64_t clockMs;
    };

    void ExpireAt(std::int64_t stampMs);

    Clock clock_;
    QString prefix_;
    std::optional<KeyTime> last_;
};
