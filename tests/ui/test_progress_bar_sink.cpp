// The conversion's progress on the window's bar: range, scaling, positions that
// carry on from run to run, and repaints limited in time.
#include "controls/form.h"
#include "controls/property_error.h"
#include "ui/progress_bar_sink.h"

#include <QEvent>
#include <QTest>
#include <climits>

namespace {
// A clock that moves on by a fixed amount each time it is read.
std::chrono::steady_clock::time_point fakeNow{};
std::chrono::milliseconds fakeTick{1};
std::chrono::steady_clock::time_point FakeClock() {
    return fakeNow += fakeTick;
}

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};
} // namespace

class TestProgressBarSink : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void maximumIsInputSize_data();
    void maximumIsInputSize();
    void positionsCarryOnFromThePreviousRun();
    void negativeMaximumFails();
    void repaintsAtMostEveryInterval();
    void barMovesDuringTheRun();

private:
    std::unique_ptr<TForm> form_;
    TProgressBar* bar_ = nullptr;
};

void TestProgressBarSink::init() {
    form_ = std::make_unique<TForm>();
    bar_ = new TProgressBar(*form_);
    bar_->SetBounds(8, 8, 265, 16);
    form_->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    fakeTick = std::chrono::milliseconds{1};
}

void TestProgressBarSink::cleanup() {
    form_.reset();
}

void TestProgressBarSink::maximumIsInputSize_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("maximum");
    QTest::newRow("small") << qint64{1000} << 1000;
    QTest::newRow("empty") << qint64{0} << 0;
    QTest::newRow("largest that fits") << qint64{INT_MAX} << INT_MAX;
    QTest::newRow("2 GiB, scaled by 2") << (qint64{1} << 31) << (1 << 30);
    QTest::newRow("6 GiB, scaled by 4") << (qint64{6} << 30) << (3 << 29);
    QTest::newRow("5 TiB") << (qint64{5} << 40) << static_cast<int>((qint64{5} << 40) / 2561);
}

void TestProgressBarSink::maximumIsInputSize() {
    QFETCH(qint64, size);
    QFETCH(int, maximum);
    {
        ProgressBarSink sink(*bar_, &FakeClock);
        sink.SetMaximum(size);
        QCOMPARE(bar_->Max(), maximum);
        sink.StepBy(size / 2);
        sink.StepBy(size - size / 2);
    }
    // Every pass told reaches the bar: a full run fills it.
    QCOMPARE(bar_->Position(), maximum);
    QCOMPARE(bar_->value(), maximum == 0 ? 0 : maximum);
}

void TestProgressBarSink::positionsCarryOnFromThePreviousRun() {
    bar_->SetPosition(1);
    {
        ProgressBarSink sink(*bar_, &FakeClock);
        sink.SetMaximum(100);
        sink.StepBy(30);
    }
    QCOMPARE(bar_->Position(), 31);
    {
        // A failed run ends early; the bar shows what it told.
        ProgressBarSink sink(*bar_, &FakeClock);
        sink.SetMaximum(50);
        QCOMPARE(bar_->Position(), 31);
        sink.StepBy(10);
    }
    QCOMPARE(bar_->Position(), 41);
}

void TestProgressBarSink::negativeMaximumFails() {
    ProgressBarSink sink(*bar_, &FakeClock);
    try {
        sink.SetMaximum(-5);
        QFAIL("no failure");
    } catch (const EPropertyOutOfRange& error) {
        QCOMPARE(QByteArray(error.what()), QByteArray("TProgressBar property out of range"));
    }
    QCOMPARE(bar_->Max(), 100);
}

void TestProgressBarSink::repaintsAtMostEveryInterval() {
    PaintCounter counter;
    bar_->installEventFilter(&counter);
    constexpr std::int64_t kPasses = std::int64_t{1} << 24;
    // 1 ms per clock read: 1024 reads (one per 16 Ki passes) span about a second.
    fakeTick = std::chrono::milliseconds{1};
    {
        ProgressBarSink sink(*bar_, &FakeClock);
        sink.SetMaximum(kPasses);
        for (std::int64_t i = 0; i < kPasses; ++i) {
            sink.StepBy(1);
        }
    }
    bar_->removeEventFilter(&counter);
    QCOMPARE(bar_->Position(), static_cast<int>(kPasses));
    // About a second of run time: 25 repaints, plus the first and the last.
    QVERIFY2(counter.paints >= 20 && counter.paints <= 30,
             qPrintable(QString::number(counter.paints)));
}

void TestProgressBarSink::barMovesDuringTheRun() {
    PaintCounter counter;
    bar_->installEventFilter(&counter);
    fakeTick = std::chrono::milliseconds{100};
    ProgressBarSink sink(*bar_, &FakeClock);
    sink.SetMaximum(1 << 20);
    const int paintsAtStart = counter.paints;
    sink.StepBy(1 << 19);
    // Shown and painted while the run goes on, with no event handled.
    QCOMPARE(bar_->Position(), 1 << 19);
    QVERIFY(counter.paints > paintsAtStart);
    bar_->removeEventFilter(&counter);
}

QTEST_MAIN(TestProgressBarSink)
#include "test_progress_bar_sink.moc"
