// SPDX-License-Identifier: GPL-3.0-or-later
// The typed prefix: characters within 500 ms of each other build it up.
#include "controls/type_ahead.h"

#include <QTest>

// Replays timed keystrokes into a TypeAhead and checks the prefix it returns after the last one. A
// row's steps are strings that buildsPrefix() splits into a time and a character, so timing is
// simulated and no test waits.
class TestTypeAhead : public QObject {
    Q_OBJECT
private slots:
    void buildsPrefix_data();
    void buildsPrefix();
};

void TestTypeAhead::buildsPrefix_data() {
    // Steps "<ms>:<char>", with "<ms>:\b" for Backspace; the prefix after the last.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("quick succession")
        << QStringList{QStringLiteral("1000:a"), QStringLiteral("1200:b"), QStringLiteral("1400:c")}
        << QStringLiteral("abc");
    QTest::newRow("exactly 500 ms still extends")
        << QStringList{QStringLiteral("1000:a"), QStringLiteral("1500:b")} << QStringLiteral("ab");
    QTest::newRow("501 ms starts anew")
        << QStringList{QStringLiteral("1000:a"), QStringLiteral("1501:b")} << QStringLiteral("b");
    // The c comes 800 ms after the a but only 400 ms after the b, so each character restarts the
    // interval.
    QTest::newRow("interval counts from the last character")
        << QStringList{QStringLiteral("1000:a"), QStringLiteral("1400:b"), QStringLiteral("1800:c")}
        << QStringLiteral("abc");
    QTest::newRow("backspace shortens")
        << QStringList{QStringLiteral("1000:a"), QStringLiteral("1100:b"),
                       QStringLiteral("1200:\b")}
        << QStringLiteral("a");
    QTest::newRow("backspace empties")
        << QStringList{QStringLiteral("1000:a"), QStringLiteral("1100:\b")} << QString();
    // The difference is 100 - 5000 = -4900. Though below 500, a negative gap must not count as a
    // quick succession.
    QTest::newRow("a clock that wrapped starts anew")
        << QStringList{QStringLiteral("5000:a"), QStringLiteral("100:b")} << QStringLiteral("b");
    QTest::newRow("late backspace finds nothing to keep")
        << QStringList{QStringLiteral("1000:a"), QStringLiteral("2000:\b")} << QString();
}

void TestTypeAhead::buildsPrefix() {
    QFETCH(QStringList, steps);
    QFETCH(QString, prefix);
    // A new object for each row, so that no prefix or time carries over.
    TypeAhead typeAhead;
    QString result;
    for (const QString& step : steps) {
        // The first colon separates the two parts: "1200:b" gives 1200 and "b".
        const qsizetype colon = step.indexOf(QLatin1Char(':'));
        const std::int64_t ms = step.left(colon).toLongLong();
        const QString typed = step.mid(colon + 1);
        // Overwritten at each step, so intermediate prefixes go unchecked and only the last is
        // compared.
        result =
            typed == QStringLiteral("\b") ? typeAhead.Backspace(ms) : typeAhead.Type(typed, ms);
    }
    QCOMPARE(result, prefix);
}

QTEST_MAIN(TestTypeAhead)
#include "test_type_ahead.moc"
