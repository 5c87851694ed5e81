// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology hears of a control that the focus enters: first
// that it has the focus, then anything else. Qt tells of the focus only once
// the change is complete, after the control reacted to it (selected its text on
// Tab, took a proposed name from an OnEnter handler, ran a whole conversion), and
// a screen reader that hears of such changes first takes the control for focused
// already and never announces it. So from the moment the focus enters a control
// until Qt tells of it, the control's own accessibility events are dropped (what
// they changed is read with the control then), and announcements wait.
#pragma once

#include <functional>

class QObject;

// Holds back `control`'s accessibility events until Qt tells of its focus, while
// assistive technology listens. Replaces an earlier hold.
void HoldUntilFocusTold(QObject& control);
// Tells of the held `control`'s focus now, ahead of Qt, as a screen reader
// should hear it before a long handler ends; the hold goes on until Qt tells it.
void TellFocusAhead(QObject& control);
// Runs `action` once Qt has told of the held control's focus; at once when none
// is held.
void AfterFocusTold(std::function<void()> action);
