// SPDX-License-Identifier: GPL-3.0-or-later
// The progress bar's range, position and its range failure.
#include "controls/form.h"
#include "controls/progress_bar.h"
#include "controls/property_error.h"

#include <QTest>
#include <climits>

// Sets the range and position of a progress bar through its own methods and checks that they stay
// consistent, in several tests also against Qt's value() and maximum(). A position outside the
// range is pulled to the nearest limit, while a maximum below the minimum throws and changes
// nothing. A bar on the stack is declared after the form it is constructed with, and so is
// destroyed before it.
class TestProgressBar : public QObject {
    Q_OBJECT
private slots:
    void startsEmptyOutOfHundred();
    void maximumBelowMinimumFails_data();
    void maximumBelowMinimumFails();
    void takesThe32BitRange();
    void positionStaysInRange_data();
    void positionStaysInRange();
    void loweredMaximumPullsPositionIn();
    void takesNoFocusByClick();
};

void TestProgressBar::startsEmptyOutOfHundred() {
    TForm form;
    TProgressBar bar(form);
    QCOMPARE(bar.Min(), 0);
    QCOMPARE(bar.Max(), 100);
    QCOMPARE(bar.Position(), 0);
    QCOMPARE(bar.value(), 0);
    QCOMPARE(bar.maximum(), 100);
}

void TestProgressBar::maximumBelowMinimumFails_data() {
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("negative maximum") << 0 << -1;
    QTest::newRow("most negative maximum") << 0 << INT_MIN;
    QTest::newRow("below a raised minimum") << 10 << 9;
}

void TestProgressBar::maximumBelowMinimumFails() {
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    TForm form;
    TProgressBar bar(form);
    bar.SetMin(minimum);
    // Moves the position off its default so that an unwanted change would show. In the last row
    // the minimum is 10 and the position 15: the refused maximum of 9 must leave 100 and 15, not
    // pull the position down.
    bar.SetPosition(minimum + 5);
    try {
        bar.SetMax(maximum);
        QFAIL("no failure");
    } catch (const EPropertyOutOfRange& error) {
        QCOMPARE(QByteArray(error.what()), QByteArray("TProgressBar property out of range"));
    }
    QCOMPARE(bar.Max(), 100);
    QCOMPARE(bar.Position(), minimum + 5);
}

void TestProgressBar::takesThe32BitRange() {
    TForm form;
    TProgressBar bar(form);
    // The maximum is raised first; under the default of 100 the next line would be cut to 100. The
    // step then lands exactly on INT_MAX.
    bar.SetMax(INT_MAX);
    bar.SetPosition(INT_MAX - 1);
    bar.StepBy(1);
    QCOMPARE(bar.Position(), INT_MAX);
    QCOMPARE(bar.maximum(), INT_MAX);
    QCOMPARE(bar.value(), INT_MAX);
}

void TestProgressBar::positionStaysInRange_data() {
    QTest::addColumn<int>("start");
    // Row values must have exactly the column's type, hence the qint64 braces in the rows.
    QTest::addColumn<qint64>("step");
    QTest::addColumn<int>("position");
    QTest::newRow("within") << 10 << qint64{5} << 15;
    QTest::newRow("past the maximum") << 90 << qint64{50} << 100;
    QTest::newRow("below the minimum") << 10 << qint64{-20} << 0;
    // The low 32 bits of 2^40 are all zero, so a step narrowed to int would leave the position at
    // 0 instead of 100.
    QTest::newRow("a step beyond 32 bits") << 0 << (qint64{1} << 40) << 100;
}

void TestProgressBar::positionStaysInRange() {
    QFETCH(int, start);
    QFETCH(qint64, step);
    QFETCH(int, position);
    TForm form;
    TProgressBar bar(form);
    bar.SetPosition(start);
    bar.StepBy(step);
    QCOMPARE(bar.Position(), position);
    QCOMPARE(bar.value(), position);
}

void TestProgressBar::loweredMaximumPullsPositionIn() {
    TForm form;
    TProgressBar bar(form);
    bar.SetPosition(80);
    bar.SetMax(50);
    QCOMPARE(bar.Position(), 50);
    // A maximum equal to the minimum is allowed. The range is then 0 to 0, so the position drops
    // from 50 to 0 and the later 7 also becomes 0.
    bar.SetMax(0);
    QCOMPARE(bar.Position(), 0);
    bar.SetPosition(7);
    QCOMPARE(bar.Position(), 0);
}

void TestProgressBar::takesNoFocusByClick() {
    TForm form;
    auto* bar = new TProgressBar(form);
    bar->SetBounds(0, 0, 100, 16);
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(bar, Qt::LeftButton);
    QVERIFY(!bar->hasFocus());
    // NoFocus excludes focus by Tab as well as by click.
    QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
}

QTEST_MAIN(TestProgressBar)
#include "progress_bar_test.moc"
