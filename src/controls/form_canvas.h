// SPDX-License-Identifier: GPL-3.0-or-later
// The surface a form's controls sit on, at fixed places. It hands Tab and
// Shift+Tab to its form, which moves the focus along the form's tab order.
#pragma once

#include <QWidget>

class TForm;

class FormCanvas : public QWidget {
    Q_OBJECT
public:
    FormCanvas(TForm& form, QWidget* parent);

    // The size that holds every control, from the top-left corner.
    QSize ControlsExtent() const;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    TForm& form_;
};
