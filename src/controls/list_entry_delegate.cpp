// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/list_entry_delegate.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>

ListEntryDelegate::ListEntryDelegate(int itemHeight, QObject* parent)
    : QStyledItemDelegate(parent)
    , itemHeight_(itemHeight) {}

QSize ListEntryDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), itemHeight_};
}

void ListEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool listHasFocus = option.widget != nullptr && option.widget->hasFocus();
    if ((option.state & QStyle::State_Selected) && !listHasFocus) {
        // The selection of a list without the focus is drawn pale, so that the
        // focused list's entry is the one that stands out.
        QStyleOptionViewItem pale(option);
        const QColor highlight = option.palette.color(QPalette::Highlight);
        const QColor base = option.palette.color(QPalette::Base);
        const QColor mixed = QColor::fromRgbF(0.35f * highlight.redF() + 0.65f * base.redF(),
                                              0.35f * highlight.greenF() + 0.65f * base.greenF(),
                                              0.35f * highlight.blueF() + 0.65f * base.blueF());
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            pale.palette.setColor(group, QPalette::Highlight, mixed);
            pale.palette.setColor(group, QPalette::HighlightedText,
                                  option.palette.color(QPalette::Text));
        }
        QStyledItemDelegate::paint(painter, pale, index);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
    if (!(option.state & QStyle::State_HasFocus)) {
        return;
    }
    // A solid line in the list's text colour: it reads on the highlight of a
    // selected entry and on a plain one, in light and dark palettes.
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}
