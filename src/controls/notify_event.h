// The event type of the control layer: a form assigns one of its own handler
// methods to a control's event member; the control calls it through DispatchEvent.
#pragma once

#include <functional>

using TNotifyEvent = std::function<void()>;
