// SPDX-License-Identifier: GPL-3.0-or-later
// A long job on a worker thread while the window's thread stays alive: it
// goes on handling events, so that windows repaint what is uncovered and
// answer the window manager, while every user input is dropped
// (UserInputBlocker) and a close request waits for the job's end.
#pragma once

#include <chrono>
#include <functional>

// Runs `job` on a worker thread and returns once it has ended, handling this
// thread's events meanwhile and calling `tick` on this thread every `interval`.
// Whatever leaves `job` (or `tick`) is rethrown here. Needs a QApplication,
// and is called on its thread; runs do not nest.
void RunInBackground(const std::function<void()>& job, std::chrono::milliseconds interval,
                     const std::function<void()>& tick);

// For the job: runs `task` on the application's thread and waits for it; whatever
// leaves `task` is rethrown in the caller. A modal box that `task` opens takes
// input as usual. On the application's thread itself `task` runs at once.
void RunOnWindowThread(const std::function<void()>& task);

// Whether RunInBackground is running a job.
bool BackgroundRunActive() noexcept;
