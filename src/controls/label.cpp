// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/label.h"

#include "controls/form.h"

TLabel::TLabel(TForm& owner)
    : TCaptionedControl(owner.Canvas()) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    // Keeps a caption such as "<b>1</b>" as typed; Qt's default would detect markup.
    setTextFormat(Qt::PlainText);
}
