// SPDX-License-Identifier: GPL-3.0-or-later
// The start of a Qt test that runs as the unprivileged user "nobody", for what
// root could do anyway (enter any directory, read any file), even when the
// tests run as root, as CI does.
#pragma once

#include "support/unprivileged.h"

#include <QApplication>
#include <QTest>
#include <cstdio>

// Becomes nobody before anything else runs, then runs the test slots of `Test`.
template <class Test> int RunUnprivilegedQtTest(int argc, char* argv[]) {
    if (!BecomeUnprivileged()) {
        std::perror("setuid nobody");
        return 1;
    }
    QApplication application(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
