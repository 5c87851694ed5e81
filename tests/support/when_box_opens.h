// SPDX-License-Identifier: GPL-3.0-or-later
// Acts on a modal message box once it is open: the window keeps handling
// events while a conversion runs, so a box may open well after the events
// that led to it.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>

// Looks every few milliseconds for an open modal QMessageBox and hands the first
// one found to `act`, once; gives up after `patienceMs`.
inline void WhenBoxOpens(QObject* context, std::function<void(QMessageBox*)> act,
                         int patienceMs = 30000) {
    auto* poll = new QTimer(context);
    poll->setInterval(5);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, context, [poll, waited, act, patienceMs] {
        *waited += poll->interval();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr && *waited < patienceMs) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (box != nullptr) {
            act(box);
        }
    });
    poll->start();
}
