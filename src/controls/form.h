// SPDX-License-Identifier: GPL-3.0-or-later
// A window of fixed layout: controls at absolute places on a canvas inside a
// scroll area (scroll bars appear only when the window is smaller than the
// controls' extent), a tab order of its own, and OnEnter fired when the form's
// focused control changes to another of its controls (never while user input
// is blocked: no handler runs inside another); assistive technology hears of
// the new focus before anything that OnEnter changes. Files dragged from a
// file manager may be dropped anywhere on it.
#pragma once

#include "controls/notify_event.h"

#include <QPointer>
#include <QScrollArea>
#include <functional>
#include <vector>

class Announcement;
class FormCanvas;

class TForm : public QScrollArea {
    Q_OBJECT
public:
    TForm();
    ~TForm() override;

    TNotifyEvent OnCreate;
    // A file or directory dropped on the form, by its path (the first one of
    // several); runs like any handler. Without it the form takes no drops.
    std::function<void(const QString& path)> OnDropFile;

    // Runs OnCreate; called once the derived form has built its layout.
    void DoCreate();

    // The parent of the form's controls.
    QWidget* Canvas() const;

    void SetCaption(const QString& caption);
    // Place and outer size (frame and caption bar included) as laid out.
    void SetBounds(int left, int top, int width, int height);
    // The colour of the form's own surface; the texts drawn straight on it
    // (labels, radio captions) take a colour that reads on it whatever the
    // desktop's palette, while the other controls keep following the palette.
    void SetColor(const QColor& color);

    // Shows the form with the focus on the first tab stop (no OnEnter for it),
    // at its laid-out place when it fits the screen there, else moved onto it
    // and, where it is larger than the screen's free area, made as large as
    // that area (its scroll bars reach the rest).
    void Show();

    // Registers a control that takes the focus; `onEnter` fires when the form's
    // focused control changes to it. The event must live as long as the control.
    void RegisterControl(QWidget& control, const TNotifyEvent* onEnter);

    // The tab order: Tab and Shift+Tab pass the tab stops among `controls` in
    // this order, and the arrow keys of a button or a radio button step to their
    // neighbours in it, tab stop or not. Both walk this list, not Qt's focus
    // chain, since that chain also holds widgets that are none of the form's
    // controls (labels, the canvas, the scroll area's bars and viewport). Qt's
    // chain gets the same order, so that Qt's own walks of it agree.
    void SetTabOrder(const std::vector<QWidget*>& controls);
    const std::vector<QWidget*>& TabOrder() const noexcept { return tabOrder_; }

    // The control after (or before) `from` in the tab order, wrapping around;
    // only tab stops when `checkTabStop`. Returns nullptr when there is none.
    QWidget* FindNextControl(QWidget* from, bool forward, bool checkTabStop) const;
    // Moves the focus there.
    void SelectNext(QWidget* from, bool forward, bool checkTabStop);

    // The control of this form that last had the focus.
    QWidget* ActiveControl() const { return activeControl_; }
    // The one that had it before ActiveControl(), so that a control's OnEnter
    // can tell where the focus came from; nullptr before the first change.
    QWidget* PreviousActiveControl() const { return previousActiveControl_; }

    // Tells assistive technology `text` (a screen reader speaks it) at once, or,
    // from the OnEnter of a control the focus is entering, once that focus is
    // told; the window shows nothing of it.
    void Announce(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Registered {
        QWidget* control;
        const TNotifyEvent* onEnter;
    };

    void FocusChanged(QWidget* previous, QWidget* current);
    // On the focus entering `control`, before it reacts.
    void HoldFocusTelling(QObject& control);
    void FitCanvas();
    void PlaceOnItsScreen();
    // Takes a drag of local files wherever it enters the form; true when handled.
    bool HandleDrag(QEvent& event);

    FormCanvas* canvas_;
    Announcement* announcement_;
    QRect laidOut_;
    std::vector<Registered> registered_;
    std::vector<QWidget*> tabOrder_;
    QPointer<QWidget> activeControl_;
    QPointer<QWidget> previousActiveControl_;
    QMetaObject::Connection focusTracking_;
};
