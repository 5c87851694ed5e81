// SPDX-License-Identifier: GPL-3.0-or-later
// A form with one control of each focusable kind, in the tab order
// edit1, edit2, button, directories, files, bar, radio1..3, that counts OnEnter.
#pragma once

#include "controls/button.h"
#include "controls/directory_list_box.h"
#include "controls/edit.h"
#include "controls/file_list_box.h"
#include "controls/form.h"
#include "controls/label.h"
#include "controls/progress_bar.h"
#include "controls/radio_button.h"
#include "support/press_key.h"

#include <QApplication>
#include <QTest>
#include <map>

// Lays out a window of edits, a button, two lists, a progress bar, radio buttons and a label at
// fixed bounds, and hooks counters to OnEnter. Once ShowActive returns true, the focus can be
// moved and the effect read from the entered map, which is keyed by control pointer and runs on
// from construction without a reset. ControlNamed and NameOf translate between those pointers and
// fixed names.
class SampleForm : public TForm {
public:
    TLabel* label = new TLabel(*this);
    TEdit* edit1 = new TEdit(*this);
    TEdit* edit2 = new TEdit(*this);
    TButton* button = new TButton(*this);
    TDirectoryListBox* directories = new TDirectoryListBox(*this);
    TFileListBox* files = new TFileListBox(*this);
    TProgressBar* bar = new TProgressBar(*this);
    TRadioButton* radio1 = new TRadioButton(*this);
    TRadioButton* radio2 = new TRadioButton(*this);
    TRadioButton* radio3 = new TRadioButton(*this);

    // How often each control's OnEnter fired.
    std::map<QWidget*, int> entered;

    SampleForm() {
        SetBounds(10, 10, 440, 438);
        label->SetBounds(8, 216, 167, 16);
        label->SetCaption(QStringLiteral("Label"));
        edit1->SetBounds(8, 232, 417, 21);
        edit2->SetBounds(8, 272, 417, 21);
        button->SetBounds(320, 376, 99, 25);
        button->SetCaption(QStringLiteral("Button"));
        directories->SetBounds(8, 8, 153, 193);
        files->SetBounds(168, 8, 257, 193);
        bar->SetBounds(8, 384, 265, 16);
        radio1->SetBounds(8, 304, 161, 17);
        radio2->SetBounds(8, 328, 169, 17);
        radio3->SetBounds(8, 352, 161, 17);
        radio1->SetChecked(true);
        SetTabOrder({edit1, edit2, button, directories, files, bar, radio1, radio2, radio3});
        // Hooked up last, so that nothing the calls above set off is counted. The bar gets no
        // handler: looking it up in the map with [] gives 0.
        Count(edit1->OnEnter, edit1);
        Count(edit2->OnEnter, edit2);
        Count(button->OnEnter, button);
        Count(directories->OnEnter, directories);
        Count(files->OnEnter, files);
        Count(radio1->OnEnter, radio1);
        Count(radio2->OnEnter, radio2);
        Count(radio3->OnEnter, radio3);
    }

    // Shows the form and waits until it has the focus.
    bool ShowActive() {
        Show();
        activateWindow();
        // Activation is only requested above and arrives later through events, hence the wait;
        // false means it timed out.
        return QTest::qWaitForWindowActive(this);
    }

    // An unknown name makes at() throw std::out_of_range instead of returning null.
    QWidget* ControlNamed(const QString& name) {
        const std::map<QString, QWidget*> byName = {
            {QStringLiteral("edit1"), edit1},   {QStringLiteral("edit2"), edit2},
            {QStringLiteral("button"), button}, {QStringLiteral("directories"), directories},
            {QStringLiteral("files"), files},   {QStringLiteral("bar"), bar},
            {QStringLiteral("radio1"), radio1}, {QStringLiteral("radio2"), radio2},
            {QStringLiteral("radio3"), radio3}, {QStringLiteral("label"), label}};
        return byName.at(name);
    }

    // Tries each name through ControlNamed until the pointers match. A new control belongs in both
    // lists: a name only here makes at() throw, one only in the map is reported as "(none)". Null
    // also gives "(none)".
    QString NameOf(const QWidget* control) {
        for (const char* name : {"edit1", "edit2", "button", "directories", "files", "bar",
                                 "radio1", "radio2", "radio3", "label"}) {
            if (ControlNamed(QString::fromLatin1(name)) == control) {
                return QString::fromLatin1(name);
            }
        }
        return QStringLiteral("(none)");
    }

private:
    void Count(TNotifyEvent& event, QWidget* control) {
        // The pointer is captured by value, since the parameter is gone when the event fires.
        event = [this, control] {
            ++entered[control];
        };
    }
};
