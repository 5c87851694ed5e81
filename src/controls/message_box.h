// SPDX-License-Identifier: GPL-3.0-or-later
// The program's modal boxes (the error box, the question before a file is
// replaced): application-modal, plain text (file names are no markup), the safe
// button the default and the answer to Escape, and wide enough that the caption
// is never cut where the toolkit draws the title bar itself (Wayland without
// server-side decorations).
#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

class QWidget;

std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const QString& caption,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton safe, QWidget* owner);

// The width a box needs for `caption`: the caption as a title bar draws it,
// centred, with room on either side for the bar's three buttons.
int CaptionRoomWidth(const QString& caption);
