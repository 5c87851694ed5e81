// SPDX-License-Identifier: GPL-3.0-or-later
// A job on a worker thread while the window's thread stays alive: the window
// repaints and takes no input meanwhile, a close request waits for the job's
// end, failures and window-thread tasks travel between the two threads.
#include "controls/background_run.h"
#include "controls/notify_event.h"
#include "errors/in_out_error.h"
#include "support/recording_application.h"
#include "support/sample_form.h"
#include "support/when_box_opens.h"

#include <QAbstractButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace {
// How often RunInBackground calls its tick function. Only the repaint test does work in it; the
// others pass an empty one.
constexpr std::chrono::milliseconds kTick{40};

// Waits on the job's side until `done` holds, for at most ten seconds.
bool WaitFor(const std::atomic<bool>& done) {
    // The limit turns a window side that never acts into a failed check instead of a hang. The
    // flag is read once more on return, so one set during the last sleep still counts.
    for (int i = 0; i < 10000 && !done; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done;
}

// Notes whether `watched` was painted while a job ran.
class PaintWatcher : public QObject {
public:
    // Set on the window's thread and polled by the job, hence atomic.
    std::atomic<bool> paintedDuringRun = false;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        // Paints before or after the run prove nothing, so they are left out.
        if (event->type() == QEvent::Paint && BackgroundRunActive()) {
            paintedDuringRun = true;
        }
        // False passes the event on, so that the widget still paints itself.
        return false;
    }
};

// Notes whether the job had ended when the window was hidden by its close.
class HideWatcher : public QObject {
public:
    explicit HideWatcher(const std::atomic<bool>& jobDone)
        : jobDone_(jobDone) {}
    int hides = 0;
    bool jobDoneAtHide = false;
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            ++hides;
            // Copied at the moment of hiding: read after the run, the flag would be true however
            // early the window had closed.
            jobDoneAtHide = jobDone_;
        }
        return false;
    }

private:
    const std::atomic<bool>& jobDone_;
};
} // namespace

// init gives each row a new application and a shown form with the focus in edit1, and the tests
// measure changes from that state. Most of them act through DuringRun, which holds the job open
// while something happens on the window's thread.
class TestBackgroundRun : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void inputDuringARunIsDropped_data();
    void inputDuringARunIsDropped();
    void focusChangeDuringARunFiresNoEnter();
    void releaseDuringARunEndsThePress();
    void windowRepaintsDuringARun();
    void closeRequestWaitsForTheJobsEnd_data();
    void closeRequestWaitsForTheJobsEnd();
    void closeRequestWaitsForTheHandlersErrorBox();
    void jobFailureIsRethrownToTheCaller();
    void windowThreadTasksRunThereAndRethrow();
    void boxOpenedFromTheJobTakesInput_data();
    void boxOpenedFromTheJobTakesInput();
    void runsDoNotNest();

private:
    // Runs a job that waits until `act`, called on the window's thread during
    // the run, has returned. Returns whether `act` ran while the job was going.
    bool DuringRun(const std::function<void()>& act);
    // The point of `control`'s `where` in its window, for input sent through
    // the window as the system sends it.
    QPoint InWindow(QWidget* control, QPoint where = QPoint(5, 5)) const {
        return control->mapTo(form_.get(), where);
    }

    // Declared before the form, so that the form is destroyed first, in the same order as in
    // cleanup.
    std::unique_ptr<RecordingApplication> application_;
    std::unique_ptr<SampleForm> form_;
};

void TestBackgroundRun::init() {
    application_ = std::make_unique<RecordingApplication>();
    form_ = std::make_unique<SampleForm>();
    // Input and focus checks need an active window, so a form that does not become active fails
    // here and not in a later, less telling check.
    QVERIFY(form_->ShowActive());
    QCOMPARE(QApplication::focusWidget(), form_->edit1);
}

void TestBackgroundRun::cleanup() {
    form_.reset();
    application_.reset();
}

// The timer is queued first and fires when RunInBackground handles the window's events. The job
// polls acted meanwhile, so the run cannot end before act has returned, unless the wait times out
// and the result is false.
bool TestBackgroundRun::DuringRun(const std::function<void()>& act) {
    // Crosses from the window's thread to the job and is therefore atomic. The plain waited is
    // written by the job but read only after the run has ended.
    std::atomic<bool> acted = false;
    bool actedDuringRun = false;
    QTimer::singleShot(0, this, [&] {
        actedDuringRun = BackgroundRunActive();
        act();
        acted = true;
    });
    bool waited = false;
    RunInBackground([&] { waited = WaitFor(acted); }, kTick, [] {});
    return waited && actedDuringRun;
}

void TestBackgroundRun::inputDuringARunIsDropped_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("click into the other edit") << QStringLiteral("click edit2");
    QTest::newRow("press on the button") << QStringLiteral("press button");
    QTest::newRow("click on a radio button") << QStringLiteral("click radio3");
    QTest::newRow("Tab") << QStringLiteral("Tab");
    QTest::newRow("typing") << QStringLiteral("type");
    QTest::newRow("double-click on the root directory") << QStringLiteral("open root");
}

// Sends one input twice, during a run and after it. The second sending proves that the input does
// act when nothing blocks it, so the first part cannot pass merely because the input missed its
// target.
void TestBackgroundRun::inputDuringARunIsDropped() {
    QFETCH(QString, input);
    QWindow* window = form_->windowHandle();
    const auto send = [&] {
        if (input == QStringLiteral("click edit2")) {
            QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(form_->edit2));
        } else if (input == QStringLiteral("press button")) {
            QTest::mousePress(window, Qt::LeftButton, {}, InWindow(form_->button));
            QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(form_->button));
        } else if (input == QStringLiteral("click radio3")) {
            QTest::mouseClick(window, Qt::LeftButton, {}, InWindow(form_->radio3));
        } else if (input == QStringLiteral("Tab")) {
            QTest::keyClick(window, Qt::Key_Tab);
        } else if (input == QStringLiteral("type")) {
            // Typed by both routes, "abc" straight to the widget and "xy" through the window,
            // since a run must drop either. Idle, the two together give "abcxy".
            QTest::keyClicks(form_->edit1, QStringLiteral("abc"));
            for (const char letter : {'x', 'y'}) {
                QTest::keyClick(window, letter);
            }
        } else {
            auto* list = form_->directories;
            // The list's items lie in its viewport, so the point is mapped from there. Item 0 is
            // the root directory, which acted expects to be open afterwards.
            QTest::mouseDClick(
                window, Qt::LeftButton, {},
                InWindow(list->viewport(), list->visualItemRect(list->item(0)).center()));
        }
    };
    // What the same input does when the program is idle.
    const auto acted = [&] {
        if (input == QStringLiteral("click edit2")) {
            return QApplication::focusWidget() == form_->edit2 && form_->entered[form_->edit2] == 1;
        }
        if (input == QStringLiteral("press button")) {
            return form_->entered[form_->button] == 1;
        }
        if (input == QStringLiteral("click radio3")) {
            return form_->radio3->Checked() && form_->entered[form_->radio3] == 1;
        }
        if (input == QStringLiteral("Tab")) {
            return form_->entered[form_->edit2] == 1;
        }
        if (input == QStringLiteral("type")) {
            return form_->edit1->Text() == QStringLiteral("abcxy");
        }
        return form_->directories->Directory() == QStringLiteral("/");
    };
    const QString directory = form_->directories->Directory();

    QVERIFY(DuringRun(send));
    // Dropped, not kept for later: nothing acts after the run either.
    QTest::qWait(100);
    QCOMPARE(QApplication::focusWidget(), form_->edit1);
    // The map may hold entries with a count of zero, so the counts are checked and not only
    // whether it is empty.
    QVERIFY(form_->entered.empty() ||
            std::all_of(form_->entered.begin(), form_->entered.end(),
                        [](const auto& entry) { return entry.second == 0; }));
    QCOMPARE(form_->edit1->Text(), QString());
    QVERIFY(form_->radio1->Checked());
    QCOMPARE(form_->directories->Directory(), directory);

    // The very same input, once the run is over, acts.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // The wait before this is longer than the double-click interval. Otherwise this click could be
    // joined with the dropped one into a double-click.
    send();
    QVERIFY(acted());
}

// setFocus is a call by the program, not input, so the focus does move during the run; only the
// OnEnter event is held back.
void TestBackgroundRun::focusChangeDuringARunFiresNoEnter() {
    QVERIFY(DuringRun([this] { form_->edit2->setFocus(Qt::OtherFocusReason); }));
    QCOMPARE(QApplication::focusWidget(), form_->edit2);
    QCOMPARE(form_->entered[form_->edit2], 0);
    // Later changes fire as ever.
    form_->button->setFocus(Qt::OtherFocusReason);
    // The button's count of 1 shows that the holding back ended with the run.
    QCOMPARE(form_->entered[form_->button], 1);
}

void TestBackgroundRun::releaseDuringARunEndsThePress() {
    // A run started by the press on the button; the button is let go meanwhile.
    QWindow* window = form_->windowHandle();
    bool ran = false;
    // The press moves the focus to the button, which fires OnEnter, so the whole run takes place
    // inside the mousePress call below. The release arrives while that press is still being
    // handled.
    form_->button->OnEnter = [&] {
        ran = DuringRun(
            [&] { QTest::mouseRelease(window, Qt::LeftButton, {}, InWindow(form_->button)); });
    };
    QTest::mousePress(window, Qt::LeftButton, {}, InWindow(form_->button));
    QVERIFY(ran);
    // Though input is dropped during a run, a release must still end the press, or the button
    // would stay down and keep receiving the mouse.
    QVERIFY(!form_->button->isDown());
    // The mouse goes on to the widget under it, not to the button pressed before.
    class MoveReceivers : public QObject {
    public:
        QList<QObject*> receivers;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // The QWindow gets the move as well, before any widget. Only widgets are noted, so the
            // first receiver tells where the move was directed.
            if (event->type() == QEvent::MouseMove && watched->isWidgetType()) {
                receivers << watched;
            }
            return false;
        }
    } moves;
    qApp->installEventFilter(&moves);
    QTest::mouseMove(window, InWindow(form_->edit2));
    qApp->removeEventFilter(&moves);
    QVERIFY(!moves.receivers.isEmpty());
    QCOMPARE(moves.receivers.first(), form_->edit2);
}

void TestBackgroundRun::windowRepaintsDuringARun() {
    PaintWatcher watcher;
    form_->Canvas()->installEventFilter(&watcher);
    bool painted = false;
    // Each tick asks for a repaint, and the job ends only when it sees one. A window that did not
    // paint during the run would leave painted false after the ten seconds.
    RunInBackground(
        [&] {
            // The job goes on only once the window has painted meanwhile.
            painted = WaitFor(watcher.paintedDuringRun);
        },
        kTick, [this] { form_->Canvas()->update(); });
    form_->Canvas()->removeEventFilter(&watcher);
    QVERIFY(painted);
}

void TestBackgroundRun::closeRequestWaitsForTheJobsEnd_data() {
    QTest::addColumn<bool>("byTheSystem");
    QTest::newRow("the window manager's close") << true;
    QTest::newRow("the program's close") << false;
}

// The job waits for the close request, then works on for 50 ms. A window that closed too early
// would hide in that time, and HideWatcher would find jobDone still false.
void TestBackgroundRun::closeRequestWaitsForTheJobsEnd() {
    QFETCH(bool, byTheSystem);
    std::atomic<bool> requested = false;
    std::atomic<bool> jobDone = false;
    HideWatcher watcher(jobDone);
    form_->installEventFilter(&watcher);
    bool visibleAfterRequest = false;
    QTimer::singleShot(0, this, [&] {
        if (byTheSystem) {
            form_->windowHandle()->close();
        } else {
            form_->close();
        }
        // Read right after the request, while the job still runs: the close must have been put
        // off, not carried out.
        visibleAfterRequest = form_->isVisible();
        requested = true;
    });
    RunInBackground(
        [&] {
            WaitFor(requested);
            // Some more work after the request.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            jobDone = true;
        },
        kTick, [] {});
    QVERIFY(requested);
    QVERIFY(visibleAfterRequest);
    // The delayed close may need another turn of the event loop, so this check waits for it.
    QTRY_VERIFY(!form_->isVisible());
    form_->removeEventFilter(&watcher);
    // Exactly one hide: the request is neither lost nor carried out twice.
    QCOMPARE(watcher.hides, 1);
    QVERIFY(watcher.jobDoneAtHide);
}

void TestBackgroundRun::closeRequestWaitsForTheHandlersErrorBox() {
    // The window is still there when the handler's failure is shown.
    class VisibilityAtBox : public TApplication {
    public:
        explicit VisibilityAtBox(QWidget& window)
            : window_(window) {}
        std::vector<bool> visibleAtBox;

    protected:
        void ShowErrorBox(const QString& /*caption*/, const QString& /*text*/) override {
            visibleAtBox.push_back(window_.isVisible());
        }

    private:
        QWidget& window_;
    };
    // Removes the recording application first, so that the one below is the only one and receives
    // the failure.
    application_.reset();
    VisibilityAtBox application(*form_);
    // The run ends inside the handler, and the handler fails only afterwards. The delayed close
    // must therefore wait for the handler and its box too, not just for the job.
    DispatchEvent([this] {
        DuringRun([this] { form_->windowHandle()->close(); });
        // Inside the lambda a failed QVERIFY leaves only the lambda. No failure is thrown then, so
        // the check of visibleAtBox below fails as well.
        QVERIFY(form_->isVisible());
        throw EInOutError(101, "Disk full");
    });
    QCOMPARE(application.visibleAtBox, std::vector<bool>{true});
    QTRY_VERIFY(!form_->isVisible());
}

// The exception has to be carried from the worker to the calling thread with its type kept: the
// catch takes EInOutError and reads its code.
void TestBackgroundRun::jobFailureIsRethrownToTheCaller() {
    std::thread::id jobThread;
    try {
        RunInBackground(
            [&] {
                jobThread = std::this_thread::get_id();
                throw EInOutError(101, "Disk full");
            },
            kTick, [] {});
        QFAIL("no failure");
    } catch (const EInOutError& error) {
        QCOMPARE(error.ErrorCode(), 101);
    }
    // A default id belongs to no thread, so this shows that the job ran at all; the next check
    // shows that it ran elsewhere.
    QVERIFY(jobThread != std::thread::id());
    QVERIFY(jobThread != std::this_thread::get_id());
}

// The second task's failure crosses threads twice: from the window's thread into the job, where
// RunOnWindowThread throws it, then out of the job to the caller of RunInBackground.
void TestBackgroundRun::windowThreadTasksRunThereAndRethrow() {
    std::thread::id taskThread;
    bool laterStepDone = false;
    try {
        RunInBackground(
            [&] {
                RunOnWindowThread([&] { taskThread = std::this_thread::get_id(); });
                RunOnWindowThread(
                    [] { throw std::out_of_range("TProgressBar property out of range"); });
                laterStepDone = true;
            },
            kTick, [] {});
        QFAIL("no failure");
    } catch (const std::out_of_range& error) {
        QCOMPARE(QByteArray(error.what()), QByteArray("TProgressBar property out of range"));
    }
    QCOMPARE(taskThread, std::this_thread::get_id());
    // Still false, because the failure surfaced in the job at the call itself and skipped the rest
    // of the job.
    QVERIFY(!laterStepDone);
}

// Covers both ways to refuse and both ways to agree. A bare Enter must mean No, so that nothing is
// replaced by a key pressed without reading.
void TestBackgroundRun::boxOpenedFromTheJobTakesInput_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter: No, the default") << QStringLiteral("Enter") << false;
    QTest::newRow("Escape") << QStringLiteral("Escape") << false;
    QTest::newRow("click on Yes") << QStringLiteral("click Yes") << true;
    QTest::newRow("Shift+Tab to Yes and Space") << QStringLiteral("keys to Yes") << true;
}

void TestBackgroundRun::boxOpenedFromTheJobTakesInput() {
    QFETCH(QString, answer);
    QFETCH(bool, yes);
    // The real box this time, answered through its window as a person would.
    application_.reset();
    TApplication application;
    QString caption;
    // Set up before the run, because the call that opens the box returns only once the box is
    // answered.
    WhenBoxOpens(this, [&](QMessageBox* box) {
        caption = box->windowTitle();
        // Input goes to the box's own window: the run blocks the form's input but must let the
        // box's through.
        QWindow* window = box->windowHandle();
        if (answer == QStringLiteral("Enter")) {
            QTest::keyClick(window, Qt::Key_Return);
        } else if (answer == QStringLiteral("Escape")) {
            QTest::keyClick(window, Qt::Key_Escape);
        } else if (answer == QStringLiteral("click Yes")) {
            QAbstractButton* button = box->button(QMessageBox::Yes);
            QTest::mouseClick(window, Qt::LeftButton, {},
                              button->mapTo(box, button->rect().center()));
        } else {
            // The focus starts on No, the default. Shift+Tab moves it back to Yes, and Space
            // presses the focused button.
            QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
            QTest::keyClick(window, Qt::Key_Space);
        }
    });
    // Starts as the opposite of the expected answer, so a question that was never asked fails the
    // comparison.
    bool chosen = !yes;
    RunInBackground(
        [&] {
            RunOnWindowThread(
                [&] { chosen = application.AskYesNo(QStringLiteral("Replace it?")); });
        },
        kTick, [] {});
    QCOMPARE(chosen, yes);
    QCOMPARE(caption, QStringLiteral("background_run_test"));
}

// The inner run is started on the window's thread while the outer one is going. Its
// std::logic_error travels through the job to the outer caller, by the same path as any failed
// window task.
void TestBackgroundRun::runsDoNotNest() {
    QVERIFY_THROWS_EXCEPTION(
        std::logic_error,
        RunInBackground([] { RunOnWindowThread([] { RunInBackground([] {}, kTick, [] {}); }); },
                        kTick, [] {}));
}

QTEST_MAIN(TestBackgroundRun)
#include "background_run_test.moc"
