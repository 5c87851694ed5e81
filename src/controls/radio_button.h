// SPDX-License-Identifier: GPL-3.0-or-later
// A radio button sitting directly on its form; the form's radio buttons form one
// group (told to assistive technology as such). Only the one that is on is a tab
// stop; arrow keys move the focus to the tab-order neighbours.
#pragma once

#include "controls/control.h"
#include "controls/focus_control.h"

#include <QRadioButton>

class RadioGroup;

class TRadioButton : public TCaptionedControl<TFocusControl<QRadioButton>> {
    Q_OBJECT
public:
    explicit TRadioButton(TForm& owner);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    // The group of the form's radio buttons, this one among them.
    RadioGroup& Group() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateTabStop(bool checked);
};
