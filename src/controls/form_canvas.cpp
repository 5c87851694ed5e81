// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/form_canvas.h"

#include "controls/accessibility.h"
#include "controls/form.h"

#include <QApplication>

FormCanvas::FormCanvas(TForm& form, QWidget* parent)
    : QWidget(parent)
    , form_(form) {
    // Before anything asks for this surface's accessible interface.
    InstallAccessibleInterfaces();
    setFocusPolicy(Qt::NoFocus);
}

QSize FormCanvas::ControlsExtent() const {
    const QRect covered = childrenRect();
    return {covered.right() + 1, covered.bottom() + 1};
}

bool FormCanvas::focusNextPrevChild(bool next) {
    form_.SelectNext(QApplication::focusWidget(), next, true);
    return true;
}
