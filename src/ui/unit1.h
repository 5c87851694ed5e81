// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window: its eleven controls as laid out, its five handlers, and
// the handler of a file dropped on it.
#pragma once

#include "controls/button.h"
#include "controls/directory_list_box.h"
#include "controls/edit.h"
#include "controls/file_list_box.h"
#include "controls/form.h"
#include "controls/label.h"
#include "controls/progress_bar.h"
#include "controls/radio_button.h"

#include <optional>
#include <string>

class TForm1 : public TForm {
    Q_OBJECT
public:
    TForm1();

    // Owned by the form (Qt parent ownership), in creation order.
    TLabel* Label1;
    TLabel* Label2;
    TEdit* Edit1;
    TEdit* Edit2;
    TButton* Button1;
    TDirectoryListBox* DirectoryListBox1;
    TFileListBox* FileListBox1;
    TProgressBar* ProgressBar1;
    TRadioButton* RadioButton1;
    TRadioButton* RadioButton2;
    TRadioButton* RadioButton3;

    // The directory of the last selected file followed by "/"; empty after a
    // successful conversion.
    std::string DirPrefix;

    void FormCreate();
    void DirectoryListBox1Change();
    void FileListBox1Click();
    void Edit2Enter();
    void Button1Enter();
    // Chooses a dropped file as a click in the two lists would; a dropped
    // directory is opened.
    void FormDropFile(const QString& path);
    // Shows on both name fields (tool tip and accessible description) the whole
    // path that a run would read and write now; follows DirPrefix, the fields
    // and the current directory.
    void ShowRunPaths();

private:
    // Makes `name` in FileListBox1's directory the input, as a click on it in
    // the list does: the one place that sets DirPrefix to a directory.
    void ChooseInput(const QString& name);

    // The input that Edit2Enter proposed Edit2's text for, as a run would read
    // it; a name the user types over the proposal is typed for that input too.
    // None when the text is 1.txt or empty.
    std::optional<QString> edit2ProposedFor_;
    // Whether the user left Edit2 towards Button1 with that proposal.
    bool edit2Accepted_ = false;
};

// The program's one window, made at start-up.
extern TForm1* Form1;
