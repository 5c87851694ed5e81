// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/notify_event.h"

#include <cstdio>
#include <vector>

namespace {
// Nesting depth, not a flag: a handler may open a box whose events run further handlers.
int handlersRunning = 0;
EventFailureHandler failureHandler;
std::vector<std::function<void()>> afterHandlers;

void ReportFailure(std::exception_ptr failure) noexcept {
    if (failureHandler) {
        failureHandler(std::move(failure));
        return;
    }
    // Without an application object there is no box to show; the failure is
    // reported and the program goes on.
    std::fputs("morvanex: an event handler failed with no application to report to\n", stderr);
}

void RunAfterHandlers() noexcept {
    while (handlersRunning == 0 && !afterHandlers.empty()) {
        // Taken off the queue before it runs: DispatchEvent ends by calling this function again,
        // and that inner call must find the next action at the front, not this one.
        const std::function<void()> action = std::move(afterHandlers.front());
        afterHandlers.erase(afterHandlers.begin());
        DispatchEvent(action);
    }
}
} // namespace

void DispatchEvent(const TNotifyEvent& handler) noexcept {
    if (!handler) {
        return;
    }
    ++handlersRunning;
    try {
        handler();
    } catch (...) {
        ReportFailure(std::current_exception());
    }
    // Lowered only after ReportFailure, so handlers run from within an error box still count as
    // nested and queued actions wait.
    --handlersRunning;
    RunAfterHandlers();
}

void SetEventFailureHandler(EventFailureHandler handler) {
    failureHandler = std::move(handler);
}

void AfterEventHandlers(std::function<void()> action) {
    // Queued even when nothing runs, so it cannot overtake earlier actions.
    afterHandlers.push_back(std::move(action));
    RunAfterHandlers();
}
