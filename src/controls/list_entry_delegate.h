// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a list's entries at one fixed item height, frames the entry that has
// the focus plainly (the style's own focus mark is faint or missing), and draws
// the selection of a list without the focus pale.
#pragma once

#include <QStyledItemDelegate>

class ListEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ListEntryDelegate(int itemHeight, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int itemHeight_;
};
