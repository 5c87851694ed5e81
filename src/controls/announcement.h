// SPDX-License-Identifier: GPL-3.0-or-later
// A notice for assistive technology only: a screen reader speaks it the moment
// it is announced, while the window shows nothing of it. Told to AT-SPI as a
// notification (no widget of its own) on the surface it belongs to, which
// comes into view with each announcement.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class Announcement : public QObject {
    Q_OBJECT
public:
    // The notice of `surface`, which owns it.
    explicit Announcement(QWidget& surface);

    // What the last announcement said; empty before the first.
    const QString& Text() const noexcept { return text_; }
    // Whether an announcement is in view for assistive technology.
    bool Showing() const noexcept { return showing_; }

    // Tells assistive technology `text` now, even when it repeats the last one.
    void Announce(const QString& text);

private:
    QString text_;
    bool showing_ = false;
};
