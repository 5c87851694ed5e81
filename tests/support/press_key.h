// SPDX-License-Identifier: GPL-3.0-or-later
// A key pressed and released where the focus is, as the keyboard would.
#pragma once

#include <QApplication>
#include <QTest>

inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}
