// SPDX-License-Identifier: GPL-3.0-or-later
// The surface a form's controls sit on, at fixed places. It hands Tab and
// Shift+Tab to its form, which moves the focus along the form's tab order.
#pragma once

#include <QWidget>
#include <functional>

class FormCanvas : public QWidget {
    Q_OBJECT
public:
    // Moves the focus on from the focused control: forward for Tab, backward for Shift+Tab.
    using MoveFocus = std::function<void(bool forward)>;

    FormCanvas(QWidget* parent, MoveFocus moveFocus);

    // The size that holds every control, from the top-left corner.
    QSize ControlsExtent() const;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    MoveFocus moveFocus_;
};
