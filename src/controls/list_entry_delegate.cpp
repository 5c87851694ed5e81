#include "controls/list_entry_delegate.h"

#include <QPainter>
#include <QStyle>

ListEntryDelegate::ListEntryDelegate(int itemHeight, QObject* parent)
    : QStyledItemDelegate(parent)
    , itemHeight_(itemHeight) {}

QSize ListEntryDelegate::sizeHint(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), itemHeight_};
}

void ListEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (!(option.state & QStyle::State_HasFocus)) {
        return;
    }
    // A solid line in the entry's own text colour: it reads on a selected and
    // on a plain entry alike, in light and dark palettes.
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->save();
    painter->setPen(
        QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1,
             Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}
