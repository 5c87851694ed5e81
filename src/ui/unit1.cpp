// SPDX-License-Identifier: GPL-3.0-or-later
// The window's handlers.
#include "ui/unit1.h"

#include "controls/application.h"
#include "controls/background_run.h"
#include "controls/path_text.h"
#include "conversion/run_conversion.h"
#include "ui/failure_text.h"
#include "ui/progress_bar_sink.h"
#include "ui/run_path.h"

#include <QDir>
#include <QPointer>

namespace {
// The name the program gives the output when the user gave none.
const QString kDefaultOutputName = QStringLiteral("1.txt");

// The mode of the radio button that is on, tested in their order.
ConversionMode ChosenMode(const TForm1& form) {
    if (form.RadioButton1->Checked()) {
        return ConversionMode::RemoveEmptyLines;
    }
    if (form.RadioButton2->Checked()) {
        return ConversionMode::RemoveFormatting;
    }
    if (form.RadioButton3->Checked()) {
        return ConversionMode::RemoveHyphens;
    }
    return ConversionMode::RemoveEmptyLines;
}

// Asked from the conversion's thread before an output name that the user did
// not choose replaces an existing file; the box itself is the window's.
bool MayReplace(const QString& shownName) {
    bool yes = false;
    RunOnWindowThread([&yes, &shownName] {
        TApplication* application = TApplication::Instance();
        yes = application != nullptr &&
              application->AskYesNo(shownName + QStringLiteral(" already exists. Replace it?"));
    });
    return yes;
}

// The input a run would read now: DirPrefix and Edit1's name, or without a
// prefix the name in the current directory, which follows the lists.
QString InputToRead(const TForm1& form) {
    return RunPath(form.DirPrefix, form.Edit1->Text(), CurrentDirectory());
}
} // namespace

void TForm1::FormCreate() {
    RadioButton1->SetChecked(true);
    // The error box says which of a conversion's files failed, by its field's name.
    if (TApplication* application = TApplication::Instance()) {
        application->OnErrorText = [form = QPointer<TForm1>(this)](const std::exception& failure) {
            return FailureText(failure, form != nullptr ? form->DirPrefix : std::string());
        };
    }
}

void TForm1::DirectoryListBox1Change() {
    FileListBox1->ApplyDirectory(DirectoryListBox1->Directory());
}

void TForm1::FileListBox1Click() {
    ChooseInput(FileListBox1->SelectedName());
}

void TForm1::ChooseInput(const QString& name) {
    // Always appends the separator, so that the root gives "//" (harmless).
    DirPrefix = EncodeName(FileListBox1->Directory()) + "/";
    Edit1->SetText(name);
}

void TForm1::Edit2Enter() {
    Edit2->SetText(QStringLiteral("_") + Edit1->Text());
    // The user takes the proposal by leaving for Convert with it.
    edit2ProposedFor_ = InputToRead(*this);
    edit2Accepted_ = false;
}

void TForm1::Button1Enter() {
    // Only a name the user typed, or a proposal taken to Convert, for the input
    // now in Edit1 replaces an existing file unasked. Any other name the window
    // chose (1.txt, a proposal for another input) asks first.
    const bool forThisInput = edit2ProposedFor_ == InputToRead(*this);
    if (forThisInput && PreviousActiveControl() == Edit2) {
        edit2Accepted_ = true;
    }
    const bool namedByProgram = Edit2->Text().isEmpty();
    const bool chosenByUser =
        !namedByProgram && forThisInput && (edit2Accepted_ || Edit2->Modified());
    if (namedByProgram) {
        Edit2->SetText(kDefaultOutputName);
        edit2ProposedFor_.reset();
        edit2Accepted_ = false;
    }
    const std::string prefix = DirPrefix;
    const std::string input = EncodeName(Edit1->Text());
    const std::string output = EncodeName(Edit2->Text());
    const QString shownOutput = ShownText(Edit2->Text());
    const ConversionMode mode = ChosenMode(*this);
    const ReplaceQuestion question = chosenByUser ? ReplaceQuestion() : [shownOutput] {
        return MayReplace(shownOutput);
    };
    bool converted = false;
    {
        // The window stays alive meanwhile but takes no input.
        ProgressBarSink progress(*ProgressBar1);
        RunInBackground(
            [&] { converted = RunConversion(prefix, input, output, mode, progress, question); },
            ProgressBarSink::kRepaintInterval, [&progress] { progress.Show(); });
    }
    if (!converted) {
        // The existing file is kept, and everything is as before the run.
        if (namedByProgram) {
            Edit2->SetText(QString());
        }
        return;
    }
    // Heard, not shown: the window itself says nothing of a run's end.
    Announce(QStringLiteral("Конвертирование завершено: ") + ShownText(Edit2->Text()));
    DirPrefix.clear();
    Edit2->SetText(QString());
    edit2ProposedFor_.reset();
    edit2Accepted_ = false;
    ProgressBar1->SetPosition(1);
    ProgressBar1->Repaint();
}

void TForm1::FormDropFile(const QString& path) {
    const bool isDirectory = IsDirectoryPath(path);
    QString directory = QDir::cleanPath(path);
    QString name;
    if (!isDirectory) {
        const qsizetype slash = directory.lastIndexOf(QLatin1Char('/'));
        name = directory.mid(slash + 1);
        directory = slash <= 0 ? QStringLiteral("/") : directory.left(slash);
    }
    // As a double-click on it would: DirectoryListBox1Change re-reads the file list.
    DirectoryListBox1->OpenDirectory(directory);
    if (name.isEmpty() || FileListBox1->Directory() != directory) {
        return;
    }
    // As a click on it would (FileListBox1Click); a file the list does not show
    // (another extension, a hidden name) is still the one the user chose.
    if (!FileListBox1->SelectName(name)) {
        ChooseInput(name);
    }
}

void TForm1::ShowRunPaths() {
    const QString directory = CurrentDirectory();
    const QString input = ShownRunPath(DirPrefix, Edit1->Text(), directory);
    const QString output = ShownRunPath(
        DirPrefix, Edit2->Text().isEmpty() ? kDefaultOutputName : Edit2->Text(), directory);
    for (const auto& [field, path] : {std::pair{Edit1, input}, std::pair{Edit2, output}}) {
        field->setToolTip(path);
        field->setAccessibleDescription(path);
    }
}
