// Draws a list's entries at one fixed item height.
#pragma once

#include <QStyledItemDelegate>

class FixedHeightDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    FixedHeightDelegate(int itemHeight, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int itemHeight_;
};
