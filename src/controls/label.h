// SPDX-License-Identifier: GPL-3.0-or-later
// A caption at a fixed place; takes no focus.
#pragma once

#include "controls/control.h"
#include <QLabel>

class TForm;

class TLabel : public TCaptionedControl<TControl<QLabel>> {
    Q_OBJECT
public:
    explicit TLabel(TForm& owner);
};
