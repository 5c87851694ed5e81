// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/background_run.h"

#include "controls/user_input_blocker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <stdexcept>
#include <thread>

namespace {
// Keeps the calling thread's event loop turning while a worker thread runs the job, with a timer
// calling the tick in between. Exceptions never cross a thread or the event loop directly: each is
// caught where it arises, stored, and rethrown once the waiting code resumes. This flag marks the
// one run allowed at a time.
bool running = false;

class RunningFlag {
public:
    // When this throws, the destructor does not run, so the outer run's flag stays set.
    RunningFlag() {
        if (running) {
            throw std::logic_error("A background run is already going");
        }
        running = true;
    }
    ~RunningFlag() { running = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;
};
} // namespace

void RunInBackground(const std::function<void()>& job, std::chrono::milliseconds interval,
                     const std::function<void()>& tick) {
    const RunningFlag flag;
    const UserInputBlocker blocker;

    std::exception_ptr failure;
    QTimer ticker;
    ticker.setInterval(interval);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Only the first tick failure is kept; it ends the ticking but not the job.
        if (failure) {
            return;
        }
        try {
            tick();
        } catch (...) {
            failure = std::current_exception();
            ticker.stop();
        }
    });

    QEventLoop loop;
    std::atomic<bool> finished = false;
    std::exception_ptr jobFailure;
    {
        // Declared after the loop, so that it is joined before the loop goes.
        const std::jthread worker([&] {
            try {
                job();
            } catch (...) {
                jobFailure = std::current_exception();
            }
            // Set before quit is posted: otherwise the fallback loop below could consume that
            // event, still see false and wait for another that never comes. Being queued, a quit
            // posted before exec() starts is still delivered inside it.
            finished = true;
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        ticker.start();
        loop.exec();
        // Should the loop have been told to end from elsewhere (the program
        // quitting), the events are still handled until the job is done: the
        // job may be waiting for this thread.
        while (!finished) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
    ticker.stop();
    // Read only after the worker is joined at the end of the block above. If both failed, the
    // job's failure wins and the tick's is dropped.
    if (jobFailure) {
        std::rethrow_exception(jobFailure);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void RunOnWindowThread(const std::function<void()>& task) {
    QCoreApplication* application = QCoreApplication::instance();
    // A blocking queued call to the caller's own thread would deadlock, hence the direct call.
    if (application == nullptr || QThread::currentThread() == application->thread()) {
        task();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        application,
        [&] {
            try {
                task();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

bool BackgroundRunActive() noexcept {
    return running;
}
