// SPDX-License-Identifier: GPL-3.0-or-later
// The prefix a list builds from characters typed in quick succession.
#pragma once

#include <QString>
#include <cstdint>

class TypeAhead {
public:
    // Characters typed at most this long after the previous one extend the prefix.
    static constexpr std::int64_t kIntervalMs = 500;

    // Adds `text` typed at `nowMs`; returns the prefix to look for.
    QString Type(const QString& text, std::int64_t nowMs);
    // Removes the prefix's last character; returns what is left (empty: the first entry).
    QString Backspace(std::int64_t nowMs);

private:
    void ExpireAt(std::int64_t nowMs);

    QString prefix_;
    std::int64_t lastMs_ = 0;
};
