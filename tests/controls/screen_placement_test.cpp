// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window goes: its laid-out place when it fits the screen there,
// otherwise moved into the screen's available area, and made as large as that
// area where it is larger (never off the screen).
#include "controls/screen_placement.h"

#include <QTest>

class TestScreenPlacement : public QObject {
    Q_OBJECT
private slots:
    void placesOnScreen_data();
    void placesOnScreen();
};

void TestScreenPlacement::placesOnScreen_data() {
    QTest::addColumn<QRect>("laidOut");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");
    const QRect window(167, 163, 440, 438);
    QTest::newRow("fits: kept") << window << QRect(0, 0, 1024, 768) << window;
    QTest::newRow("fits exactly: kept") << window << QRect(167, 163, 440, 438) << window;
    QTest::newRow("scale 2 on 1920x1080: up")
        << window << QRect(0, 0, 960, 540) << QRect(167, 102, 440, 438);
    QTest::newRow("scale 1.5 on 1280x800: up")
        << window << QRect(0, 0, 853, 533) << QRect(167, 95, 440, 438);
    QTest::newRow("one pixel short: up by one")
        << window << QRect(0, 0, 800, 600) << QRect(167, 162, 440, 438);
    QTest::newRow("narrow: left") << window << QRect(0, 0, 500, 768) << QRect(60, 163, 440, 438);
    QTest::newRow("a panel on top: down")
        << QRect(167, 10, 440, 438) << QRect(0, 32, 1024, 736) << QRect(167, 32, 440, 438);
    QTest::newRow("second screen to the left")
        << window << QRect(-1280, 0, 1280, 1024) << QRect(-440, 163, 440, 438);
    // Too large for the area even when moved: as large as the area allows.
    QTest::newRow("scale 2 on 1280x800: as high as the screen")
        << window << QRect(0, 0, 640, 400) << QRect(167, 0, 440, 400);
    QTest::newRow("scale 2 on 1280x800 under a panel")
        << window << QRect(0, 27, 640, 373) << QRect(167, 27, 440, 373);
    QTest::newRow("too narrow as well") << window << QRect(0, 0, 400, 300) << QRect(0, 0, 400, 300);
    QTest::newRow("larger than a second screen")
        << window << QRect(-320, 0, 320, 240) << QRect(-320, 0, 320, 240);
    QTest::newRow("no screen area: kept") << window << QRect() << window;
}

void TestScreenPlacement::placesOnScreen() {
    QFETCH(QRect, laidOut);
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    const QRect result = PlaceOnScreen(laidOut, available);
    QCOMPARE(result, placed);
    if (!available.isEmpty()) {
        QVERIFY(available.contains(result));
    }
}

QTEST_APPLESS_MAIN(TestScreenPlacement)
#include "screen_placement_test.moc"
