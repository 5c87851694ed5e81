// SPDX-License-Identifier: GPL-3.0-or-later
// A single-line edit. It keeps the arrow keys for itself.
#pragma once

#include "controls/focus_control.h"

#include <QLineEdit>

class TEdit : public TFocusControl<QLineEdit> {
    Q_OBJECT
public:
    explicit TEdit(TForm& owner);

    QString Text() const { return text(); }
    void SetText(const QString& value) { setText(value); }
    // Whether the user changed the text (typed, pasted, dropped) since the
    // program last set it.
    bool Modified() const { return isModified(); }
};
