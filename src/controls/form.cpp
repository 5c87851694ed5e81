#include "controls/form.h"

#include "controls/event_dispatch.h"
#include "controls/form_canvas.h"
#include "controls/user_input_blocker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace {
// The frame and caption bar of the platform the layout was made on: its outer
// sizes include them, Qt's sizes do not.
constexpr int kFrameWidth = 4;
constexpr int kCaptionHeight = 26;

bool IsTabStop(const QWidget& control) {
    return (control.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}
} // namespace

TForm::TForm()
    : canvas_(new FormCanvas(*this, this)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(canvas_);
    canvas_->setAutoFillBackground(true);
    focusTracking_ = connect(qApp, &QApplication::focusChanged, this, &TForm::FocusChanged);
}

TForm::~TForm() {
    // Destroying the controls moves the focus; by then this is no TForm any more.
    disconnect(focusTracking_);
}

void TForm::DoCreate() {
    DispatchEvent(OnCreate);
}

QWidget* TForm::Canvas() const {
    return canvas_;
}

void TForm::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    move(left, top);
    resize(width - 2 * kFrameWidth, height - 2 * kFrameWidth - kCaptionHeight);
}

void TForm::SetColor(const QColor& color) {
    QPalette palette = canvas_->palette();
    palette.setColor(QPalette::Window, color);
    canvas_->setPalette(palette);
}

void TForm::Show() {
    FitCanvas();
    if (QWidget* first = FindNextControl(nullptr, true, true)) {
        // The first tab stop starts with the focus; that is no change of the
        // form's focused control, so no OnEnter fires for it.
        activeControl_ = first;
        first->setFocus(Qt::OtherFocusReason);
    }
    show();
}

void TForm::RegisterControl(QWidget& control, const TNotifyEvent* onEnter) {
    registered_.push_back({&control, onEnter});
}

void TForm::SetTabOrder(const std::vector<QWidget*>& controls) {
    tabOrder_ = controls;
    for (std::size_t i = 1; i < tabOrder_.size(); ++i) {
        QWidget::setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
    }
}

QWidget* TForm::FindNextControl(QWidget* from, bool forward, bool checkTabStop) const {
    const auto count = static_cast<std::ptrdiff_t>(tabOrder_.size());
    if (count == 0) {
        return nullptr;
    }
    const auto found = std::find(tabOrder_.begin(), tabOrder_.end(), from);
    // From outside the order, forward starts at the first control, backward at the last.
    std::ptrdiff_t index =
        found == tabOrder_.end() ? (forward ? -1 : count) : std::distance(tabOrder_.begin(), found);
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        index = ((forward ? index + 1 : index - 1) % count + count) % count;
        QWidget* candidate = tabOrder_[static_cast<std::size_t>(index)];
        if (candidate == from) {
            break;
        }
        if (candidate->isEnabled() && candidate->isVisibleTo(this) &&
            (!checkTabStop || IsTabStop(*candidate))) {
            return candidate;
        }
    }
    return nullptr;
}

void TForm::SelectNext(QWidget* from, bool forward, bool checkTabStop) {
    if (QWidget* next = FindNextControl(from, forward, checkTabStop)) {
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }
}

void TForm::keyPressEvent(QKeyEvent* event) {
    // Keys a control leaves alone (an arrow at an edit's end) do not scroll the form.
    event->ignore();
}

void TForm::showEvent(QShowEvent* event) {
    FitCanvas();
    QScrollArea::showEvent(event);
}

void TForm::FitCanvas() {
    canvas_->setMinimumSize(canvas_->ControlsExtent());
}

void TForm::FocusChanged(QWidget* /*previous*/, QWidget* current) {
    if (current == nullptr || current->window() != this || current == activeControl_) {
        // Focus leaving the form, or its focused control getting it back.
        return;
    }
    activeControl_ = current;
    // In a window made smaller than its controls, the focused one scrolls into view.
    ensureWidgetVisible(current, 0, 0);
    if (UserInputBlocker::Active()) {
        // The program is busy in a handler: no other handler runs inside it.
        return;
    }
    const auto entry =
        std::find_if(registered_.begin(), registered_.end(),
                     [current](const Registered& r) { return r.control == current; });
    if (entry != registered_.end() && entry->onEnter != nullptr) {
        DispatchEvent(*entry->onEnter);
    }
}
