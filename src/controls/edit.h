// SPDX-License-Identifier: GPL-3.0-or-later
// A single-line edit. It keeps the arrow keys for itself.
#pragma once

#include "controls/control.h"
#include "controls/notify_event.h"

#include <QLineEdit>

class TForm;

class TEdit : public TControl<QLineEdit> {
    Q_OBJECT
public:
    explicit TEdit(TForm& owner);

    TNotifyEvent OnEnter;

    QString Text() const { return text(); }
    void SetText(const QString& value) { setText(value); }
    // Whether the user changed the text (typed, pasted, dropped) since the
    // program last set it.
    bool Modified() const { return isModified(); }
};
