// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/form_canvas.h"

FormCanvas::FormCanvas(QWidget* parent, MoveFocus moveFocus)
    : QWidget(parent)
    , moveFocus_(std::move(moveFocus)) {
    setFocusPolicy(Qt::NoFocus);
}

QSize FormCanvas::ControlsExtent() const {
    const QRect covered = childrenRect();
    return {covered.right() + 1, covered.bottom() + 1};
}

bool FormCanvas::focusNextPrevChild(bool next) {
    // Tab from any control reaches here; the form's tab order decides where it
    // goes (form.h says why it is not Qt's focus chain).
    moveFocus_(next);
    return true;
}
