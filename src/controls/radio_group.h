// SPDX-License-Identifier: GPL-3.0-or-later
// The radio buttons that sit directly on one surface and exclude each other.
// On screen nothing shows the group; assistive technology is told of it as one
// named group holding its buttons.
#pragma once

#include <QButtonGroup>
#include <QString>

class QWidget;

class RadioGroup : public QButtonGroup {
    Q_OBJECT
public:
    // The group of the radio buttons on `surface`, made with the first of them.
    static RadioGroup& On(QWidget& surface);

    // What assistive technology calls the group.
    const QString& AccessibleName() const noexcept { return accessibleName_; }
    void SetAccessibleName(const QString& name) { accessibleName_ = name; }

private:
    explicit RadioGroup(QWidget& surface);

    QString accessibleName_;
};
