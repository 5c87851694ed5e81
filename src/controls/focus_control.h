// SPDX-License-Identifier: GPL-3.0-or-later
// A control that takes the focus: it sits on its form's canvas, and the form
// runs its OnEnter when the form's focused control changes to it.
#pragma once

#include "controls/control.h"
#include "controls/form.h"
#include "controls/notify_event.h"

template <class Widget> class TFocusControl : public TControl<Widget> {
public:
    TNotifyEvent OnEnter;

protected:
    explicit TFocusControl(TForm& owner)
        : TControl<Widget>(owner.Canvas())
        , owner_(owner) {
        owner.RegisterControl(*this, &OnEnter);
    }

    TForm& Owner() const noexcept { return owner_; }

private:
    TForm& owner_;
};
