// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/radio_button.h"

#include "controls/arrow_navigation.h"
#include "controls/radio_group.h"

#include <QKeyEvent>

TRadioButton::TRadioButton(TForm& owner)
    : TCaptionedControl(owner) {
    setAutoExclusive(true);
    RadioGroup::On(*owner.Canvas()).addButton(this);
    UpdateTabStop(false);
    connect(this, &QRadioButton::toggled, this, &TRadioButton::UpdateTabStop);
}

RadioGroup& TRadioButton::Group() const {
    return *static_cast<RadioGroup*>(group());
}

void TRadioButton::keyPressEvent(QKeyEvent* event) {
    // Qt's own arrow handling would walk the group; the form's tab order rules here.
    if (!MoveFocusByArrow(Owner(), *this, *event)) {
        QRadioButton::keyPressEvent(event);
    }
}

void TRadioButton::UpdateTabStop(bool checked) {
    setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
}
