// A window of fixed layout: controls at absolute places on a canvas inside a
// scroll area (scroll bars appear only when the window is smaller than the
// controls' extent), a tab order of its own, and OnEnter fired when the form's
// focused control changes to another of its controls (never while user input
// is blocked: no handler runs inside another).
#pragma once

#include "controls/notify_event.h"

#include <QPointer>
#include <QScrollArea>
#include <vector>

class FormCanvas;

class TForm : public QScrollArea {
    Q_OBJECT
public:
    TForm();
    ~TForm() override;

    TNotifyEvent OnCreate;

    // Runs OnCreate; called once the derived form has built its layout.
    void DoCreate();

    // The parent of the form's controls.
    QWidget* Canvas() const;

    void SetCaption(const QString& caption);
    // Place and outer size (frame and caption bar included) as laid out.
    void SetBounds(int left, int top, int width, int height);
    void SetColor(const QColor& color);

    // Shows the form with the focus on the first tab stop (no OnEnter for it).
    void Show();

    // Registers a control that takes the focus; `onEnter` fires when the form's
    // focused control changes to it. The event must live as long as the control.
    void RegisterControl(QWidget& control, const TNotifyEvent* onEnter);

    // The tab order: the Tab key passes the tab stops among `controls` in this order.
    void SetTabOrder(const std::vector<QWidget*>& controls);
    const std::vector<QWidget*>& TabOrder() const noexcept { return tabOrder_; }

    // The control after (or before) `from` in the tab order, wrapping around;
    // only tab stops when `checkTabStop`. Returns nullptr when there is none.
    QWidget* FindNextControl(QWidget* from, bool forward, bool checkTabStop) const;
    // Moves the focus there.
    void SelectNext(QWidget* from, bool forward, bool checkTabStop);

    // The control of this form that last had the focus.
    QWidget* ActiveControl() const { return activeControl_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Registered {
        QWidget* control;
        const TNotifyEvent* onEnter;
    };

    void FocusChanged(QWidget* previous, QWidget* current);
    void FitCanvas();

    FormCanvas* canvas_;
    std::vector<Registered> registered_;
    std::vector<QWidget*> tabOrder_;
    QPointer<QWidget> activeControl_;
    QMetaObject::Connection focusTracking_;
};
