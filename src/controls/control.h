// SPDX-License-Identifier: GPL-3.0-or-later
// What every control of a form has, whatever Qt widget it is made of: a place
// and a size in the layout's pixels, relative to the form's client area.
#pragma once

#include <QString>

template <class Widget> class TControl : public Widget {
public:
    using Widget::Widget;

    void SetBounds(int left, int top, int width, int height) {
        this->setGeometry(left, top, width, height);
    }
};

// A control (`Base`, a TControl) that shows a caption of its own: a label, a
// button, a radio button.
template <class Base> class TCaptionedControl : public Base {
public:
    using Base::Base;

    void SetCaption(const QString& caption) { this->setText(caption); }
    QString Caption() const { return this->text(); }
};
