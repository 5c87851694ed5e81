// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/application.h"

#include "controls/accessibility.h"
#include "controls/message_box.h"
#include "controls/notify_event.h"
#include "controls/path_text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <cstdio>

namespace {
TApplication* instance = nullptr;

// A box over the active window that keeps every window of the program from
// input while it is open; `safe` is the default button and answers Escape.
// Returns the button chosen.
int ShowModalBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton safe) {
    const QPointer<QWidget> owner = QApplication::activeWindow();
    const std::unique_ptr<QMessageBox> box =
        MakeMessageBox(icon, caption, text, buttons, safe, owner);
    const int chosen = box->exec();
    // Give the window back its activation (and so its focused control) even
    // where no window manager does it.
    if (owner != nullptr) {
        owner->activateWindow();
    }
    return chosen;
}
} // namespace

QString ApplicationTitleFromExeName(const QString& exePath) {
    QString name = exePath.mid(exePath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        name.truncate(dot);
    }
    if (name.isEmpty()) {
        return name;
    }
    // The first character may be a surrogate pair; keep it whole.
    const qsizetype firstLength = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(firstLength) + name.mid(firstLength).toLower();
}

std::string ErrorBoxText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

TApplication::TApplication()
    : title_(ApplicationTitleFromExeName(QCoreApplication::applicationFilePath())) {
    instance = this;
    // Before any form is made, so that assistive technology meets every control
    // through our interfaces.
    InstallAccessibleInterfaces();
    SetEventFailureHandler([this](std::exception_ptr failure) { HandleException(failure); });
}

TApplication::~TApplication() {
    forms_.clear();
    SetEventFailureHandler({});
    instance = nullptr;
}

TApplication* TApplication::Instance() noexcept {
    return instance;
}

int TApplication::Run() {
    if (mainForm_ != nullptr) {
        mainForm_->Show();
    }
    return QApplication::exec();
}

void TApplication::HandleException(std::exception_ptr failure) noexcept {
    std::string message = "Unknown failure";
    QString text;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        message = error.what();
        text = OwnErrorText(error);
    } catch (...) {
        // Not a standard failure: it has no message of its own.
    }
    try {
        ShowErrorBox(title_, text.isEmpty() ? DecodeName(ErrorBoxText(message)) : text);
    } catch (...) {
        // The box itself failed (out of memory): say so where it can still be seen.
        std::fprintf(stderr, "%s\n", ErrorBoxText(message).c_str());
    }
}

QString TApplication::OwnErrorText(const std::exception& failure) const noexcept {
    if (!OnErrorText) {
        return {};
    }
    try {
        return OnErrorText(failure);
    } catch (...) {
        // The failure is still shown, by its message alone.
        return {};
    }
}

void TApplication::ShowErrorBox(const QString& caption, const QString& text) {
    ShowModalBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool TApplication::AskYesNo(const QString& text) {
    return ShowModalBox(QMessageBox::Question, title_, text, QMessageBox::Yes | QMessageBox::No,
                        QMessageBox::No) == QMessageBox::Yes;
}
