// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/message_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>

namespace {
// Title bars draw their caption bold or at 14 pixels (Qt's own Wayland decoration).
constexpr int kTitlePixels = 14;
// Minimise, maximise and close with their spacing and margin, on each side of
// the centred caption.
constexpr int kTitleButtonsWidth = 96;

QFont TitleFont() {
    QFont font = QApplication::font();
    font.setBold(true);
    if (QFontInfo(font).pixelSize() < kTitlePixels) {
        font.setPixelSize(kTitlePixels);
    }
    return font;
}
} // namespace

int CaptionRoomWidth(const QString& caption) {
    return QFontMetrics(TitleFont()).horizontalAdvance(caption) + 2 * kTitleButtonsWidth;
}

std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const QString& caption,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton safe, QWidget* owner) {
    auto box = std::make_unique<QMessageBox>(icon, caption, text, buttons, owner);
    // The texts carry file names, which are no markup: "<b>1</b>.txt" shows as typed.
    box->setTextFormat(Qt::PlainText);
    box->setDefaultButton(safe);
    box->setEscapeButton(safe);
    box->setWindowModality(Qt::ApplicationModal);
    // QMessageBox fixes its own size from its layout, so the room goes into the layout.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        int room = CaptionRoomWidth(caption);
        if (const QScreen* screen = owner != nullptr ? owner->screen() : box->screen()) {
            room = std::min(room, screen->availableGeometry().width());
        }
        const QMargins margins = grid->contentsMargins();
        grid->addItem(new QSpacerItem(room - margins.left() - margins.right(), 0,
                                      QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}
