// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/focus_first.h"

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <vector>

namespace {
bool holding = false;
QPointer<QObject> held;
// The handler the gate stands in for while it holds (Qt's tests install one).
QAccessible::UpdateHandler before = nullptr;
// Our own telling of the focus, which passes without ending the hold.
bool tellingAhead = false;
std::vector<std::function<void()>> afterFocus;

void Gate(QAccessibleEvent* event);

// Hands `event` on as if no gate stood in its way: to the handler installed
// before, or else to the platform's bridge, which Qt calls when none is.
void Pass(QAccessibleEvent* event) {
    if (before != nullptr) {
        before(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&Gate);
}

// Ends the hold and tells `event`, then runs what waited for it.
void Release(QAccessibleEvent* event) {
    holding = false;
    held = nullptr;
    QAccessible::installUpdateHandler(before);
    before = nullptr;
    QAccessible::updateAccessibility(event);
    while (!holding && !afterFocus.empty()) {
        const std::function<void()> action = std::move(afterFocus.front());
        afterFocus.erase(afterFocus.begin());
        action();
    }
}

bool TellsFocusOf(const QAccessibleEvent& event, const QObject* control) {
    return event.type() == QAccessible::Focus && event.object() == control && event.child() < 0;
}

void Gate(QAccessibleEvent* event) {
    if (held.isNull()) {
        // The control went away before Qt told of its focus.
        Release(event);
        return;
    }
    if (event->object() != held || (tellingAhead && TellsFocusOf(*event, held))) {
        Pass(event);
        return;
    }
    if (TellsFocusOf(*event, held)) {
        Release(event);
    }
    // Whatever else the held control tells is read with it once its focus is.
}
} // namespace

void HoldUntilFocusTold(QObject& control) {
    if (!QAccessible::isActive()) {
        // Nobody listens, and Qt hands no event to a handler then.
        return;
    }
    if (!holding) {
        before = QAccessible::installUpdateHandler(&Gate);
        holding = true;
    }
    held = &control;
}

void TellFocusAhead(QObject& control) {
    if (!holding || held != &control) {
        return;
    }
    tellingAhead = true;
    QAccessibleEvent focus(&control, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    tellingAhead = false;
}

void AfterFocusTold(std::function<void()> action) {
    if (!holding) {
        action();
        return;
    }
    afterFocus.push_back(std::move(action));
}
