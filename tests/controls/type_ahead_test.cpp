// SPDX-License-Identifier: GPL-3.0-or-later
// The typed prefix: characters within 500 ms of each other build it up, timed
// by their events' stamps, or by the program's own clock where a key has none.
#include "controls/type_ahead.h"

#include <QTest>

class TestTypeAhead : public QObject {
    Q_OBJECT
private slots:
    void buildsPrefix_data();
    void buildsPrefix();
};

void TestTypeAhead::buildsPrefix_data() {
    // Steps "<stamp ms>/<program's clock ms>:<char>", with ":\b" for Backspace;
    // the prefix after the last.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("prefix");
    auto row = [](const char* name, std::initializer_list<const char*> steps, const char* prefix) {
        QStringList list;
        for (const char* step : steps) {
            list << QString::fromLatin1(step);
        }
        QTest::newRow(name) << list << QString::fromLatin1(prefix);
    };
    // Stamped keys: the stamps alone count, however late the program sees them.
    row("quick succession", {"1000/0:a", "1200/0:b", "1400/0:c"}, "abc");
    row("exactly 500 ms still extends", {"1000/0:a", "1500/0:b"}, "ab");
    row("501 ms starts anew", {"1000/0:a", "1501/0:b"}, "b");
    row("interval counts from the last character", {"1000/0:a", "1400/0:b", "1800/0:c"}, "abc");
    row("keys seen late still extend", {"1000/0:a", "1400/9000:b"}, "ab");
    row("backspace shortens", {"1000/0:a", "1100/0:b", "1200/0:\b"}, "a");
    row("backspace empties", {"1000/0:a", "1100/0:\b"}, "");
    row("late backspace finds nothing to keep", {"1000/0:a", "2000/0:\b"}, "");
    // Keys without a stamp, as a screen reader relays them: the program's clock.
    row("unstamped in quick succession", {"0/1000:n", "0/1100:o"}, "no");
    row("unstamped: exactly 500 ms still extends", {"0/1000:n", "0/1500:o"}, "no");
    row("unstamped: a pause starts anew", {"0/1000:n", "0/1100:o", "0/2000:o", "0/2100:c"}, "oc");
    row("unstamped backspace after a pause", {"0/1000:a", "0/1100:b", "0/3000:\b"}, "");
    // A stamp before the last one (the window system's clock wrapped or was reset).
    row("stamp gone back, keys close", {"5000/1000:a", "100/1100:b"}, "ab");
    row("stamp gone back after a pause", {"5000/1000:a", "100/2000:b"}, "b");
    // A stamped key next to an unstamped one: the program's clock, read at both.
    row("stamped after unstamped, keys close", {"0/1000:a", "90000/1200:b"}, "ab");
    row("stamped after unstamped, after a pause", {"0/1000:a", "1200/1600:b"}, "b");
    row("unstamped after stamped, keys close", {"90000/1000:a", "0/1200:b"}, "ab");
}

void TestTypeAhead::buildsPrefix() {
    QFETCH(QStringList, steps);
    QFETCH(QString, prefix);
    std::int64_t clockMs = 0;
    TypeAhead typeAhead([&clockMs] { return clockMs; });
    QString result;
    for (const QString& step : steps) {
        const qsizetype slash = step.indexOf(QLatin1Char('/'));
        const qsizetype colon = step.indexOf(QLatin1Char(':'));
        const std::int64_t stampMs = step.left(slash).toLongLong();
        clockMs = step.mid(slash + 1, colon - slash - 1).toLongLong();
        const QString typed = step.mid(colon + 1);
        result = typed == QStringLiteral("\b") ? typeAhead.Backspace(stampMs)
                                               : typeAhead.Type(typed, stampMs);
    }
    QCOMPARE(result, prefix);
}

QTEST_MAIN(TestTypeAhead)
#include "type_ahead_test.moc"
