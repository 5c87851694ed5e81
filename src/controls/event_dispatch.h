// The single point through which every event handler runs.
#pragma once

#include "controls/notify_event.h"

#include <functional>

// Runs `handler` (if one is assigned). Whatever leaves it goes to the
// application's top-level handler, so that no exception ever crosses Qt's code.
void DispatchEvent(const TNotifyEvent& handler) noexcept;

// Runs `action` once no event handler runs any more (the outermost one has
// returned, its error box included); at once when none runs.
void AfterEventHandlers(std::function<void()> action);
