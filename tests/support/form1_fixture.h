// SPDX-License-Identifier: GPL-3.0-or-later
// The real window in a temporary directory that is the process's current
// directory, with error boxes recorded, and the steps a person takes.
#pragma once

#include "conversion/run_conversion.h"
#include "support/press_key.h"
#include "support/recording_application.h"
#include "support/silent_progress.h"
#include "support/temporary_tree.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <map>
#include <memory>

class Form1Fixture {
public:
    std::unique_ptr<TemporaryTree> tree = std::make_unique<TemporaryTree>();
    std::unique_ptr<RecordingApplication> application = std::make_unique<RecordingApplication>();
    TForm1* form = nullptr;

    // Builds the window after the files are in place, as the program starts.
    bool Start() {
        form = application->CreateForm<TForm1>();
        form->Show();
        form->activateWindow();
        return QTest::qWaitForWindowActive(form);
    }

    // The window's control of that name ("Edit1", "RadioButton2", ...).
    QWidget* ControlNamed(const QString& name) const {
        const std::map<QString, QWidget*> byName = {
            {QStringLiteral("Label1"), form->Label1},
            {QStringLiteral("Label2"), form->Label2},
            {QStringLiteral("Edit1"), form->Edit1},
            {QStringLiteral("Edit2"), form->Edit2},
            {QStringLiteral("Button1"), form->Button1},
            {QStringLiteral("DirectoryListBox1"), form->DirectoryListBox1},
            {QStringLiteral("FileListBox1"), form->FileListBox1},
            {QStringLiteral("ProgressBar1"), form->ProgressBar1},
            {QStringLiteral("RadioButton1"), form->RadioButton1},
            {QStringLiteral("RadioButton2"), form->RadioButton2},
            {QStringLiteral("RadioButton3"), form->RadioButton3}};
        return byName.at(name);
    }

    static QPoint CenterOf(QListWidget* list, int row) {
        list->scrollToItem(list->item(row));
        return list->visualItemRect(list->item(row)).center();
    }

    // A click on the file list's entry `name`; false when it is not listed.
    bool ClickFile(const QString& name) {
        TFileListBox* list = form->FileListBox1;
        for (int row = 0; row < list->count(); ++row) {
            if (list->EntryName(row) == name) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CenterOf(list, row));
                return true;
            }
        }
        return false;
    }

    // A double-click on the directory list's entry for `path`.
    bool OpenDirectory(const QString& path) {
        TDirectoryListBox* list = form->DirectoryListBox1;
        for (int row = 0; row < list->count(); ++row) {
            if (list->EntryPath(row) == path) {
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, CenterOf(list, row));
                return true;
            }
        }
        return false;
    }

    void Click(QWidget* control, QPoint where = QPoint(5, 5)) {
        QTest::mouseClick(control, Qt::LeftButton, {}, where);
    }

    QByteArray Read(const QString& relative) const {
        QFile file(tree->Path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool Exists(const QString& relative) const { return QFile::exists(tree->Path(relative)); }

    // What the core makes of `input` under `mode`, for comparison.
    QByteArray Converted(const QString& input, ConversionMode mode) const {
        SilentProgress silent;
        const std::string dir = QFile::encodeName(tree->Root()).toStdString() + "/";
        RunConversion(dir, QFile::encodeName(input).toStdString(), "reference.out", mode, silent);
        const QByteArray result = Read(QStringLiteral("reference.out"));
        QFile::remove(tree->Path(QStringLiteral("reference.out")));
        return result;
    }

    QStringList BoxTexts() const {
        QStringList texts;
        for (const auto& box : application->boxes) {
            texts << box.text;
        }
        return texts;
    }
};

// A text that each of the three modes changes in its own way.
inline QByteArray SampleText() {
    return QByteArrayLiteral("First line con-\r\ntinues here\r\n\r\n- a dash line\r\n"
                             "wrapped\r\nparagraph end\r\n\r\n\r\nlast");
}
