// The modal error box: the error (stop) icon, one OK button, the application
// title as its caption, and wide enough that the caption is never cut where the
// toolkit draws the title bar itself (Wayland without server-side decorations).
#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

std::unique_ptr<QMessageBox> MakeErrorBox(const QString& caption, const QString& text,
                                          QWidget* owner);

// The width a box needs for `caption`: the caption as a title bar draws it,
// centred, with room on either side for the bar's three buttons.
int CaptionRoomWidth(const QString& caption);
