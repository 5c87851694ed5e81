// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/announcement.h"

#include <QAccessible>
#include <QWidget>

Announcement::Announcement(QWidget& surface)
    : QObject(&surface) {}

void Announcement::Announce(const QString& text) {
    if (showing_) {
        // Screen readers speak a notification as it comes into view: the last
        // one leaves it first, so that a repeated text is heard again.
        showing_ = false;
        QAccessibleEvent hide(this, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&hide);
    }
    text_ = text;
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    showing_ = true;
    QAccessibleEvent show(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&show);
}
