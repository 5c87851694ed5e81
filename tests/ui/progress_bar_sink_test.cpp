// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion's progress on the window's bar: range, scaling, positions that
// carry on from run to run, and a bar moved by the window's thread while the
// conversion's thread only counts.
#include "controls/background_run.h"
#include "controls/form.h"
#include "controls/property_error.h"
#include "ui/progress_bar_sink.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <atomic>
#include <climits>
#include <thread>

namespace {
// Counts the paint events of the object it is installed on, but only while a background run is
// active; paints from showing the window do not count.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint && BackgroundRunActive()) {
            ++paints;
        }
        // False passes the event on, so the bar still paints itself.
        return false;
    }
};

// Waits on the conversion's side until `done` holds, for at most ten seconds.
bool WaitFor(const std::atomic<bool>& done) {
    // The limit turns a bar that never moves into a failed check instead of a test that hangs.
    for (int i = 0; i < 10000 && !done; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Reads the flag once more, so one set during the last sleep still counts.
    return done;
}
} // namespace

class TestProgressBarSink : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void maximumIsInputSize_data();
    void maximumIsInputSize();
    void positionsCarryOnFromThePreviousRun();
    void negativeMaximumFails_data();
    void negativeMaximumFails();
    void passesShowOnlyWhenTheWindowShowsThem();
    void barMovesDuringTheRun();
    void repaintsAtMostEveryInterval();

private:
    std::unique_ptr<TForm> form_;
    // Made anew by init on the current form; use it only between init and cleanup.
    TProgressBar* bar_ = nullptr;
};

void TestProgressBarSink::init() {
    form_ = std::make_unique<TForm>();
    bar_ = new TProgressBar(*form_);
    bar_->SetBounds(8, 8, 265, 16);
    form_->Show();
    // A window that is not yet exposed gets no paints, so the tests that count them need this
    // wait.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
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
    // 2^31 is one more than INT_MAX, so the size is halved to 2^30.
    QTest::newRow("2 GiB, scaled by 2") << (qint64{1} << 31) << (1 << 30);
    // A third of 6 GiB is 2^31, still one too many, so the divisor is 4: 6 * 2^30 / 4 = 3 * 2^29.
    QTest::newRow("6 GiB, scaled by 4") << (qint64{6} << 30) << (3 << 29);
    // 5 TiB / 2560 is exactly 2^31, one above INT_MAX, so 2561 is the smallest divisor that fits.
    // The division rounds down to 2146645114.
    QTest::newRow("5 TiB") << (qint64{5} << 40) << static_cast<int>((qint64{5} << 40) / 2561);
}

void TestProgressBarSink::maximumIsInputSize() {
    QFETCH(qint64, size);
    QFETCH(int, maximum);
    {
        // The inner scope matters: the sink shows its last count when it is destroyed, and the
        // position is checked after that without a call to Show.
        ProgressBarSink sink(*bar_);
        sink.SetMaximum(size);
        QCOMPARE(bar_->Max(), maximum);
        sink.StepBy(size / 2);
        // The rest, not a second half: for the odd INT_MAX the steps are 1073741823 and
        // 1073741824, which add up to the full size.
        sink.StepBy(size - size / 2);
    }
    // Every pass told reaches the bar: a full run fills it.
    QCOMPARE(bar_->Position(), maximum);
    QCOMPARE(bar_->value(), maximum == 0 ? 0 : maximum);
}

void TestProgressBarSink::positionsCarryOnFromThePreviousRun() {
    // Starting at 1 tells carrying on from starting over: 1 + 30 gives 31, and the next run adds
    // 10 to reach 41.
    bar_->SetPosition(1);
    {
        ProgressBarSink sink(*bar_);
        sink.SetMaximum(100);
        sink.StepBy(30);
    }
    QCOMPARE(bar_->Position(), 31);
    {
        // A failed run ends early; the bar shows what it told.
        ProgressBarSink sink(*bar_);
        sink.SetMaximum(50);
        QCOMPARE(bar_->Position(), 31);
        sink.StepBy(10);
    }
    QCOMPARE(bar_->Position(), 41);
}

void TestProgressBarSink::negativeMaximumFails_data() {
    QTest::addColumn<bool>("fromWorker");
    QTest::newRow("on the window's thread") << false;
    QTest::newRow("from the conversion's thread") << true;
}

void TestProgressBarSink::negativeMaximumFails() {
    QFETCH(bool, fromWorker);
    ProgressBarSink sink(*bar_);
    bool laterStepDone = false;
    const auto run = [&] {
        sink.SetMaximum(-5);
        // Reached only if SetMaximum returns, so the flag stays false when it throws.
        laterStepDone = true;
    };
    try {
        if (fromWorker) {
            // An exception thrown by the work on the other thread has to come out of this call
            // with its type kept, or the catch below would miss it.
            RunInBackground(run, ProgressBarSink::kRepaintInterval, [&sink] { sink.Show(); });
        } else {
            run();
        }
        QFAIL("no failure");
    } catch (const EPropertyOutOfRange& error) {
        QCOMPARE(QByteArray(error.what()), QByteArray("TProgressBar property out of range"));
    }
    QVERIFY(!laterStepDone);
    // The refused value leaves the maximum the bar had before.
    QCOMPARE(bar_->Max(), 100);
}

void TestProgressBarSink::passesShowOnlyWhenTheWindowShowsThem() {
    ProgressBarSink sink(*bar_);
    sink.SetMaximum(100);
    sink.StepBy(40);
    // Counting touches no widget: the conversion's thread may do it.
    QCOMPARE(bar_->Position(), 0);
    sink.Show();
    QCOMPARE(bar_->Position(), 40);
}

void TestProgressBarSink::barMovesDuringTheRun() {
    PaintCounter counter;
    bar_->installEventFilter(&counter);
    // Atomic because the window's thread sets it while the conversion's thread polls it.
    std::atomic<bool> halfShown = false;
    const QMetaObject::Connection watch =
        connect(bar_, &QProgressBar::valueChanged, this, [&halfShown](int value) {
            // 500 is reached exactly: the bar starts at 0, and a maximum of 1000 is small enough
            // to need no scaling.
            if (value == 500) {
                halfShown = true;
            }
        });
    bool shownInTime = false;
    {
        ProgressBarSink sink(*bar_);
        RunInBackground(
            [&] {
                sink.SetMaximum(1000);
                sink.StepBy(500);
                // The conversion goes on only once the window has shown its half.
                shownInTime = WaitFor(halfShown);
                // Done even if the wait ran out, so the run ends normally and the check of
                // shownInTime reports the failure.
                sink.StepBy(500);
            },
            ProgressBarSink::kRepaintInterval, [&sink] { sink.Show(); });
    }
    // The lambda holds a reference to the local halfShown, so it must not outlive this function.
    disconnect(watch);
    bar_->removeEventFilter(&counter);
    QVERIFY(shownInTime);
    QVERIFY(counter.paints > 0);
    QCOMPARE(bar_->Position(), 1000);
}

void TestProgressBarSink::repaintsAtMostEveryInterval() {
    PaintCounter counter;
    bar_->installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    constexpr int kSteps = 300;
    {
        ProgressBarSink sink(*bar_);
        RunInBackground(
            [&] {
                sink.SetMaximum(kSteps);
                for (int i = 0; i < kSteps; ++i) {
                    sink.StepBy(1);
                    // 300 steps of at least 1 ms each stretch the run to 300 ms or more, far more
                    // steps than repaints allowed.
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            },
            ProgressBarSink::kRepaintInterval, [&sink] { sink.Show(); });
    }
    // Taken after the run, so the time covers every paint counted. It is measured, not assumed to
    // be 300 ms, because sleeps may overrun.
    const qint64 elapsed = clock.elapsed();
    bar_->removeEventFilter(&counter);
    QCOMPARE(bar_->Position(), kSteps);
    // One repaint per interval at most, and those of setting the maximum.
    const qint64 most = elapsed / ProgressBarSink::kRepaintInterval.count() + 3;
    QVERIFY2(counter.paints <= most,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(counter.paints).arg(elapsed)));
}

QTEST_MAIN(TestProgressBarSink)
#include "progress_bar_sink_test.moc"
