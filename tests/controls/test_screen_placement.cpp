// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window goes: its laid-out place when it fits the screen there,
// otherwise moved (never resized) into the screen's available area.
#include "controls/screen_placement.h"

#include <QTest>

// Checks PlaceOnScreen() as pure rectangle arithmetic: each row gives a laid-out window and an
// available area, and the test compares the returned top-left corner with the expected one.
class TestScreenPlacement : public QObject {
    Q_OBJECT
private slots:
    void placesOnScreen_data();
    void placesOnScreen();
};

void TestScreenPlacement::placesOnScreen_data() {
    QTest::addColumn<QRect>("laidOut");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");
    const QRect window(167, 163, 440, 438);
    QTest::newRow("fits: kept") << window << QRect(0, 0, 1024, 768) << QPoint(167, 163);
    QTest::newRow("fits exactly: kept") << window << QRect(167, 163, 440, 438) << QPoint(167, 163);
    // The bottom would be at 163 + 438 = 601, beyond 540, so the top becomes 540 - 438 = 102.
    QTest::newRow("scale 2 on 1920x1080: up")
        << window << QRect(0, 0, 960, 540) << QPoint(167, 102);
    QTest::newRow("one pixel short: up by one")
        << window << QRect(0, 0, 800, 600) << QPoint(167, 162);
    QTest::newRow("narrow: left") << window << QRect(0, 0, 500, 768) << QPoint(60, 163);
    QTest::newRow("a panel on top: down")
        << QRect(167, 10, 440, 438) << QRect(0, 32, 1024, 736) << QPoint(167, 32);
    // This area ends at x = 0, so the window's left edge moves to 0 - 440 = -440.
    QTest::newRow("second screen to the left")
        << window << QRect(-1280, 0, 1280, 1024) << QPoint(-440, 163);
    // Aligning the far edges would give 320 - 440 = -120 and 240 - 438 = -198. The near edges win,
    // so the corner stays at 0,0.
    QTest::newRow("larger than the screen: top-left corner on it")
        << window << QRect(0, 0, 320, 240) << QPoint(0, 0);
    // A default QRect is empty and offers nothing to fit into.
    QTest::newRow("no screen area: kept") << window << QRect() << QPoint(167, 163);
}

void TestScreenPlacement::placesOnScreen() {
    QFETCH(QRect, laidOut);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    QCOMPARE(PlaceOnScreen(laidOut, available), placed);
}

QTEST_APPLESS_MAIN(TestScreenPlacement)
#include "test_screen_placement.moc"
