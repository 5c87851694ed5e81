// SPDX-License-Identifier: GPL-3.0-or-later
// The event type of the control layer and the single point through which every
// event handler runs: a form assigns one of its own handler methods to a
// control's event member; the control calls it through DispatchEvent.
#pragma once

#include <exception>
#include <functional>

using TNotifyEvent = std::function<void()>;

// Receives every failure that leaves an event handler, and never throws. The
// application registers the one that shows it, so the dispatch needs to know
// nothing of the application.
using EventFailureHandler = std::function<void(std::exception_ptr failure)>;

// Makes `handler` the receiver in place of any before; an empty one leaves
// failures to a line on standard error.
void SetEventFailureHandler(EventFailureHandler handler);

// Runs `handler` (if one is assigned). Whatever leaves it goes to the failure
// handler, so that no exception ever crosses Qt's code.
void DispatchEvent(const TNotifyEvent& handler) noexcept;

// Runs `action` once no event handler runs any more (the outermost one has
// returned, its error box included); at once when none runs.
void AfterEventHandlers(std::function<void()> action);
