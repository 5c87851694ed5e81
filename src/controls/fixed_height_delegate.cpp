/*
 * Sizes list entries by keeping the width that QStyledItemDelegate computes and replacing its
 * height with the one given at construction.
 */
#include "controls/fixed_height_delegate.h"

FixedHeightDelegate::FixedHeightDelegate(int itemHeight, QObject* parent)
    : QStyledItemDelegate(parent)
    , itemHeight_(itemHeight) {}

QSize FixedHeightDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), itemHeight_};
}
