// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/form.h"

#include "controls/announcement.h"
#include "controls/color_contrast.h"
#include "controls/dropped_files.h"
#include "controls/focus_first.h"
#include "controls/form_canvas.h"
#include "controls/notify_event.h"
#include "controls/screen_placement.h"
#include "controls/user_input_blocker.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

namespace {
// The frame and caption bar of the platform the layout was made on: its outer
// sizes include them, Qt's sizes do not.
constexpr int kFrameWidth = 4;
constexpr int kCaptionHeight = 26;

// The client area inside an outer size of the layout's platform.
QSize ClientSize(const QSize& outer) {
    return {std::max(1, outer.width() - 2 * kFrameWidth),
            std::max(1, outer.height() - 2 * kFrameWidth - kCaptionHeight)};
}

bool IsTabStop(const QWidget& control) {
    return (control.focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}
} // namespace

TForm::TForm()
    : canvas_(new FormCanvas(
          this, [this](bool forward) { SelectNext(QApplication::focusWidget(), forward, true); }))
    , announcement_(new Announcement(*canvas_)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(canvas_);
    canvas_->setAutoFillBackground(true);
    canvas_->setAcceptDrops(true);
    canvas_->installEventFilter(this);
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

void TForm::Announce(const QString& text) {
    // Said while the focus enters a control (from its OnEnter): after the focus.
    AfterFocusTold([announcement = QPointer<Announcement>(announcement_), text] {
        if (announcement != nullptr) {
            announcement->Announce(text);
        }
    });
}

void TForm::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    laidOut_ = QRect(left, top, width, height);
    move(left, top);
    resize(ClientSize(laidOut_.size()));
}

void TForm::SetColor(const QColor& color) {
    QPalette palette = canvas_->palette();
    palette.setColor(QPalette::Window, color);
    // Only these two roles pass on to the controls, which draw themselves in
    // the desktop's other roles (base, button, text, highlight).
    palette.setColor(QPalette::WindowText, TextColorOn(color));
    canvas_->setPalette(palette);
}

void TForm::Show() {
    FitCanvas();
    PlaceOnItsScreen();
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
    // It tells the form when the focus enters it; an edit takes dragged text,
    // while dragged files still go to the form.
    control.installEventFilter(this);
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

void TForm::PlaceOnItsScreen() {
    if (laidOut_.isNull()) {
        return;
    }
    QScreen* screen = QGuiApplication::screenAt(laidOut_.topLeft());
    if (screen == nullptr) {
        screen = this->screen();
    }
    if (screen != nullptr) {
        // The laid-out outer size stands for the frame, which is not known before
        // the window is shown. Wayland may ignore the place altogether.
        const QRect placed = PlaceOnScreen(laidOut_, screen->availableGeometry());
        move(placed.topLeft());
        if (placed.size() != laidOut_.size()) {
            // Smaller than its controls: the scroll bars reach the rest.
            resize(ClientSize(placed.size()));
        }
    }
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        HoldFocusTelling(*watched);
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (HandleDrag(*event)) {
            return true;
        }
        break;
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void TForm::HoldFocusTelling(QObject& control) {
    const bool registered =
        std::any_of(registered_.begin(), registered_.end(),
                    [&control](const Registered& r) { return r.control == &control; });
    if (!registered || &control == activeControl_ || UserInputBlocker::Active()) {
        return;
    }
    // A screen reader hears of the focus first, before the control reacts to it.
    HoldUntilFocusTold(control);
}

bool TForm::HandleDrag(QEvent& event) {
    auto& drag = static_cast<QDropEvent&>(event);
    if (!OnDropFile || drag.mimeData() == nullptr) {
        return false;
    }
    const QString path = FirstDroppedPath(*drag.mimeData());
    if (path.isEmpty()) {
        return false;
    }
    // Never a move: a file manager deletes the source of a move once it is dropped.
    if (drag.possibleActions() & Qt::CopyAction) {
        drag.setDropAction(Qt::CopyAction);
    } else if (drag.possibleActions() & Qt::LinkAction) {
        drag.setDropAction(Qt::LinkAction);
    } else {
        drag.ignore();
        return true;
    }
    drag.accept();
    if (event.type() == QEvent::Drop) {
        DispatchEvent([this, path] { OnDropFile(path); });
    }
    return true;
}

void TForm::FocusChanged(QWidget* /*previous*/, QWidget* current) {
    if (current == nullptr || current->window() != this || current == activeControl_) {
        // Focus leaving the form, or its focused control getting it back.
        return;
    }
    previousActiveControl_ = activeControl_;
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
    if (entry != registered_.end() && entry->onEnter != nullptr && *entry->onEnter) {
        // A screen reader hears where the focus went before the handler ends,
        // however long it runs.
        TellFocusAhead(*current);
        DispatchEvent(*entry->onEnter);
    }
}
