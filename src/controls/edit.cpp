// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/edit.h"

#include "controls/form.h"

TEdit::TEdit(TForm& owner)
    : TControl(owner.Canvas()) {
    setFocusPolicy(Qt::StrongFocus);
    owner.RegisterControl(*this, &OnEnter);
}
