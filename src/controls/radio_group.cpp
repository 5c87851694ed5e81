// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/radio_group.h"

#include <QWidget>

RadioGroup::RadioGroup(QWidget& surface)
    : QButtonGroup(&surface) {
    setExclusive(true);
}

RadioGroup& RadioGroup::On(QWidget& surface) {
    // Direct children only, so a group on a nested widget is never taken for this surface's own.
    if (auto* group = surface.findChild<RadioGroup*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *group;
    }
    // The surface becomes the parent: it deletes the group, and the next search finds it there.
    return *new RadioGroup(surface);
}
