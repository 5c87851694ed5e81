// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/edit.h"

TEdit::TEdit(TForm& owner)
    : TFocusControl(owner) {
    // StrongFocus includes TabFocus, which the form's IsTabStop requires of a tab stop.
    setFocusPolicy(Qt::StrongFocus);
}
