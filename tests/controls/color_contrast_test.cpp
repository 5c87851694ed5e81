// SPDX-License-Identifier: GPL-3.0-or-later
// The text colour that reads on a background: black or white, by the contrast
// ratio of WCAG 2.
#include "controls/color_contrast.h"

#include <QTest>

class TestColorContrast : public QObject {
    Q_OBJECT
private slots:
    void luminanceRunsFromBlackToWhite_data();
    void luminanceRunsFromBlackToWhite();
    void textTakesTheColourThatContrastsMore_data();
    void textTakesTheColourThatContrastsMore();
};

void TestColorContrast::luminanceRunsFromBlackToWhite_data() {
    QTest::addColumn<QColor>("color");
    QTest::addColumn<double>("luminance");
    QTest::newRow("black") << QColor(0, 0, 0) << 0.0;
    QTest::newRow("white") << QColor(255, 255, 255) << 1.0;
    // sRGB's mid grey is a fifth as bright as white, not half.
    QTest::newRow("grey 128") << QColor(128, 128, 128) << 0.2158605;
    // Green counts most, blue least.
    QTest::newRow("green") << QColor(0, 255, 0) << 0.7152;
    QTest::newRow("blue") << QColor(0, 0, 255) << 0.0722;
    QTest::newRow("a colour given by hue") << QColor::fromHsv(0, 255, 255) << 0.2126;
}

void TestColorContrast::luminanceRunsFromBlackToWhite() {
    QFETCH(QColor, color);
    QFETCH(double, luminance);
    QVERIFY2(qAbs(RelativeLuminance(color) - luminance) < 1e-6,
             qPrintable(QString::number(RelativeLuminance(color), 'g', 9)));
}

void TestColorContrast::textTakesTheColourThatContrastsMore_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("the form's sky blue") << QColor(166, 202, 240) << QColor(Qt::black);
    QTest::newRow("a dark desktop's grey") << QColor(53, 53, 53) << QColor(Qt::white);
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
    // Just either side of the luminance where both contrast alike (about 0.179).
    QTest::newRow("grey 118, a little brighter") << QColor(118, 118, 118) << QColor(Qt::black);
    QTest::newRow("grey 117, a little darker") << QColor(117, 117, 117) << QColor(Qt::white);
}

void TestColorContrast::textTakesTheColourThatContrastsMore() {
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QCOMPARE(TextColorOn(background), text);
}

QTEST_APPLESS_MAIN(TestColorContrast)
#include "color_contrast_test.moc"
