#include "controls/event_dispatch.h"

#include "controls/application.h"

#include <cstdio>
#include <exception>

void DispatchEvent(const TNotifyEvent& handler) noexcept {
    if (!handler) {
        return;
    }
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
}
