// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/user_input_blocker.h"

#include "controls/notify_event.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>
#include <algorithm>
#include <array>

namespace {

int blockers = 0;

// Every kind of event by which a user acts on the program.
constexpr std::array kUserInput = {
    QEvent::MouseButtonPress,
    QEvent::MouseButtonRelease,
    QEvent::MouseButtonDblClick,
    QEvent::MouseMove,
    QEvent::NonClientAreaMouseButtonPress,
    QEvent::NonClientAreaMouseButtonRelease,
    QEvent::NonClientAreaMouseButtonDblClick,
    QEvent::NonClientAreaMouseMove,
    QEvent::Wheel,
    QEvent::KeyPress,
    QEvent::KeyRelease,
    QEvent::ShortcutOverride,
    QEvent::Shortcut,
    QEvent::TouchBegin,
    QEvent::TouchUpdate,
    QEvent::TouchEnd,
    QEvent::TouchCancel,
    QEvent::TabletPress,
    QEvent::TabletMove,
    QEvent::TabletRelease,
    QEvent::TabletEnterProximity,
    QEvent::TabletLeaveProximity,
    QEvent::ContextMenu,
    QEvent::InputMethod,
    QEvent::DragEnter,
    QEvent::DragMove,
    QEvent::DragLeave,
    QEvent::Drop,
    QEvent::NativeGesture,
    QEvent::Gesture,
    QEvent::GestureOverride,
};

bool IsUserInput(QEvent::Type type) {
    return std::find(kUserInput.begin(), kUserInput.end(), type) != kUserInput.end();
}

// Whether `receiver` is `window` or one of its widgets. Input from the system
// reaches a window's QWindow first, and a widget only through it; Qt moves the
// focus on a press before a widget's own filters see it, so the drop has to
// happen at the QWindow.
bool BelongsTo(const QObject* receiver, const QWidget* window) {
    if (window == nullptr) {
        return false;
    }
    if (const auto* widget = qobject_cast<const QWidget*>(receiver)) {
        return widget->window() == window;
    }
    if (const auto* handle = qobject_cast<const QWindow*>(receiver)) {
        return handle == window->windowHandle();
    }
    return false;
}

// A modal box opened while input is blocked, and any popup of it, take input.
bool TakesInput(const QObject* receiver) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr &&
           (BelongsTo(receiver, modal) || BelongsTo(receiver, QApplication::activePopupWidget()));
}

} // namespace

UserInputBlocker::UserInputBlocker() {
    ++blockers;
    qApp->installEventFilter(this);
}

UserInputBlocker::~UserInputBlocker() {
    qApp->removeEventFilter(this);
    --blockers;
    if (closeRequested_.empty()) {
        return;
    }
    // Not at once: the handler that set up this blocker may still have steps
    // to do, and an error box to show.
    AfterEventHandlers([windows = std::move(closeRequested_)] {
        for (const QPointer<QWidget>& window : windows) {
            if (window != nullptr) {
                QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
            }
        }
    });
}

bool UserInputBlocker::Active() noexcept {
    return blockers > 0;
}

bool UserInputBlocker::eventFilter(QObject* receiver, QEvent* event) {
    if (IsUserInput(event->type())) {
        if (TakesInput(receiver)) {
            return false;
        }
        if (event->type() == QEvent::MouseButtonRelease && receiver->isWindowType()) {
            // The window learns that the button is up (or it would go on sending
            // the mouse to the widget pressed before the run); the widget
            // never sees the release. A release moves no focus.
            return false;
        }
        event->accept(); // consumed: nothing is to handle it further on
        return true;
    }
    if (event->type() == QEvent::Close && receiver->isWidgetType() &&
        static_cast<QWidget*>(receiver)->isWindow() && !TakesInput(receiver)) {
        auto* window = static_cast<QWidget*>(receiver);
        if (std::find(closeRequested_.begin(), closeRequested_.end(), window) ==
            closeRequested_.end()) {
            closeRequested_.emplace_back(window);
        }
        event->ignore(); // the window stays open for now
        return true;
    }
    return false;
}
