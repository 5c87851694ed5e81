// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/notify_event.h"

#include "controls/application.h"

#include <cstdio>
#include <exception>
#include <vector>

namespace {
int handlersRunning = 0;
std::vector<std::function<void()>> afterHandlers;

void RunAfterHandlers() noexcept {
    while (handlersRunning == 0 && !afterHandlers.empty()) {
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
        if (TApplication* application = TApplication::Instance()) {
            application->HandleException(std::current_exception());
        } else {
            // Without an application object there is no box to show; the
            // failure is reported and the program goes on.
            std::fputs("morvanex: an event handler failed with no application to report to\n",
                       stderr);
        }
    }
    --handlersRunning;
    RunAfterHandlers();
}

void AfterEventHandlers(std::function<void()> action) {
    afterHandlers.push_back(std::move(action));
    RunAfterHandlers();
}
