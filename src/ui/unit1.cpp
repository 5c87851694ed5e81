// The window's handlers.
#include "ui/unit1.h"

#include "controls/local_string.h"
#include "conversion/conversion.h"
#include "conversion/in_out_error.h"
#include "ui/progress_bar_sink.h"

#include <QDir>
#include <cerrno>
#include <sys/stat.h>

namespace {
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
} // namespace

void TForm1::FormCreate() {
    RadioButton1->SetChecked(true);
}

void TForm1::DirectoryListBox1Change() {
    FileListBox1->ApplyDirectory(DirectoryListBox1->Directory());
}

void TForm1::FileListBox1Click() {
    // Always appends the separator, so that the root gives "//" (harmless).
    DirPrefix = EncodeName(FileListBox1->Directory()) + "/";
    Edit1->SetText(FileListBox1->SelectedName());
}

void TForm1::Edit2Enter() {
    Edit2->SetText(QStringLiteral("_") + Edit1->Text());
}

void TForm1::Button1Enter() {
    if (Edit2->Text().isEmpty()) {
        Edit2->SetText(QStringLiteral("1.txt"));
        // The run handles no events; show the name now.
        Edit2->repaint();
    }
    {
        ProgressBarSink progress(*ProgressBar1);
        RunConversion(DirPrefix, EncodeName(Edit1->Text()), EncodeName(Edit2->Text()),
                      ChosenMode(*this), progress);
    }
    DirPrefix.clear();
    Edit2->SetText(QString());
    ProgressBar1->SetPosition(1);
    ProgressBar1->Repaint();
}

void TForm1::FormDropFile(const QString& path) {
    const std::string localPath = EncodeName(path);
    struct stat status {};
    if (::stat(localPath.c_str(), &status) != 0) {
        throw InOutErrorFromErrno(errno, localPath);
    }
    QString directory = QDir::cleanPath(path);
    QString name;
    if (!S_ISDIR(status.st_mode)) {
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
        DirPrefix = EncodeName(FileListBox1->Directory()) + "/";
        Edit1->SetText(name);
    }
}
