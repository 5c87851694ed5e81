// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: its title, its forms, the message loop, and the
// top-level handler that shows every failure leaving an event handler (it
// registers itself with the dispatch of notify_event.h). It installs the
// control layer's accessible interfaces, once, before its first form.
#pragma once

#include "controls/form.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The application title from the executable's file name: drops the directory,
// cuts the name at its first "." and lower-cases every character after the
// first ("/opt/CONVERT.EXE" gives "Convert").
QString ApplicationTitleFromExeName(const QString& exePath);

// The text an error box shows for a failure's message: "." appended when the
// message is not empty and its last byte is greater than "." (46), so that
// "File not found" becomes "File not found.", while "Done." or "Stop!" stay.
std::string ErrorBoxText(std::string message);

class TApplication {
public:
    // Needs a QApplication. The title comes from the running executable's file
    // name. One lives at a time; it receives the failures of every event handler.
    TApplication();
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // The one application object, or nullptr when none exists.
    static TApplication* Instance() noexcept;

    const QString& Title() const noexcept { return title_; }

    // Builds a form (its layout), then runs its OnCreate. The first form made is
    // the main form; the application owns every form it makes.
    template <class Form> Form* CreateForm() {
        auto form = std::make_unique<Form>();
        Form* created = form.get();
        // Taskbars and icon boxes show a window's icon name: the program's title,
        // while the window's own caption stays as laid out.
        created->setWindowIconText(title_);
        forms_.push_back(std::move(form));
        if (mainForm_ == nullptr) {
            mainForm_ = created;
        }
        created->DoCreate();
        return created;
    }

    TForm* MainForm() const noexcept { return mainForm_; }

    // Shows the main form and runs the message loop until it is closed.
    int Run();

    // Shows `failure` in the error box; the program then goes on.
    void HandleException(std::exception_ptr failure) noexcept;

    // Makes the error box's text for a failure, where the program knows more
    // than the failure's message (which file it concerns, say). Unset, or when
    // it gives an empty text, the box shows ErrorBoxText of the message.
    std::function<QString(const std::exception& failure)> OnErrorText;

    // A modal question box with `text`, the title as its caption, and the
    // buttons Yes and No; No is the default, so that Enter and Escape answer
    // No. Returns whether Yes was chosen.
    bool AskYesNo(const QString& text);

protected:
    // A modal box with the error icon, one OK button and `caption` as its title.
    // Tests put a recorder in its place.
    virtual void ShowErrorBox(const QString& caption, const QString& text);

private:
    // The text OnErrorText makes of `failure`; empty when it is unset or fails.
    QString OwnErrorText(const std::exception& failure) const noexcept;

    QString title_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
};
