// SPDX-License-Identifier: GPL-3.0-or-later
// The error box is wide enough for its caption: centred in a title bar that Qt
// draws itself on Wayland (three 18-pixel buttons, 5 apart, 8 from the right
// edge, inside a 3-pixel frame), the caption must not reach the buttons.
#include "controls/message_box.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    void leavesRoomForItsCaption_data();
    void leavesRoomForItsCaption();
    void isTheStopBoxWithOneButton();
    void showsNamesAsTheyAre();
};

void TestMessageBox::leavesRoomForItsCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("the program's title")
        << QStringLiteral("morvanex") << QStringLiteral("File not found.");
    QTest::newRow("a short title") << QStringLiteral("Conv") << QStringLiteral("Disk full.");
    QTest::newRow("a long title") << QStringLiteral("morvanex-nightly-build-for-testing")
                                  << QStringLiteral("File access denied.");
    QTest::newRow("a Cyrillic title")
        << QStringLiteral("конвертер") << QStringLiteral("File not found.");
    QTest::newRow("a long message")
        << QStringLiteral("morvanex") << QStringLiteral("Input and output are the same file.");
}

void TestMessageBox::leavesRoomForItsCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(
        QMessageBox::Critical, caption, text, QMessageBox::Ok, QMessageBox::Ok, nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QCOMPARE(box->windowTitle(), caption);
    // The decoration draws the caption in the application's font at 14 pixels.
    QFont titleFont = QApplication::font();
    titleFont.setPixelSize(14);
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(caption);
    constexpr int kFrame = 3;
    constexpr int kButtonsAndMargin = 3 * 18 + 2 * 5 + 8 + 5;
    const int outerWidth = box->width() + 2 * kFrame;
    // Centred, the caption's right end stays left of the buttons.
    QVERIFY2((outerWidth + captionWidth) / 2 <= outerWidth - kButtonsAndMargin,
             qPrintable(QStringLiteral("a %1-pixel caption in a %2-pixel box")
                            .arg(captionWidth)
                            .arg(box->width())));
    QVERIFY(box->width() <= box->screen()->availableGeometry().width());
    // The message itself is shown whole.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label != nullptr);
    QVERIFY(label->width() >= QFontMetrics(label->font()).horizontalAdvance(text));
}

void TestMessageBox::isTheStopBoxWithOneButton() {
    const std::unique_ptr<QMessageBox> box =
        MakeMessageBox(QMessageBox::Critical, QStringLiteral("morvanex"),
                       QStringLiteral("Disk full."), QMessageBox::Ok, QMessageBox::Ok, nullptr);
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    QCOMPARE(box->text(), QStringLiteral("Disk full."));
}

void TestMessageBox::showsNamesAsTheyAre() {
    // A file name is no markup, and the file's line stays a line of its own.
    const QString text = QStringLiteral("File not found.\nInput file: <b>1</b>.txt");
    const std::unique_ptr<QMessageBox> box =
        MakeMessageBox(QMessageBox::Critical, QStringLiteral("morvanex"), text, QMessageBox::Ok,
                       QMessageBox::Ok, nullptr);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label != nullptr);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), text);
    const QFontMetrics metrics(label->font());
    QVERIFY(label->height() >= 2 * metrics.lineSpacing());
    QVERIFY(label->width() >=
            metrics.horizontalAdvance(QStringLiteral("Input file: <b>1</b>.txt")));
}

QTEST_MAIN(TestMessageBox)
#include "message_box_test.moc"
