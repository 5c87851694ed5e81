// SPDX-License-Identifier: GPL-3.0-or-later
// The window's fixed layout: places, sizes, texts, fonts, colours, tab order.
#include "ui/unit1.h"

#include "controls/notify_event.h"
#include "controls/radio_group.h"
#include "program_identity.h"

#include <QFont>

// Builds the whole window in one constructor: the controls, then their places and texts, then the
// event hooks. The hooks come last, so nothing set before them reaches a handler. Each hook also
// arranges for ShowRunPaths to run after its handler, and edits of the two name fields call it
// directly.
TForm1* Form1 = nullptr;

namespace {
// Close in width and height to the laid-out sans-serif font, with Cyrillic glyphs.
const QString kFontFamily = QStringLiteral("Liberation Sans");

QFont LayoutFont(int pixelHeight, bool bold) {
    QFont font(kFontFamily);
    // Pixels, not points: the bounds below are in pixels too, so the text keeps its proportion to
    // them at any font resolution.
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}
} // namespace

TForm1::TForm1()
    : Label1(new TLabel(*this))
    , Label2(new TLabel(*this))
    , Edit1(new TEdit(*this))
    , Edit2(new TEdit(*this))
    , Button1(new TButton(*this))
    , DirectoryListBox1(new TDirectoryListBox(*this))
    , FileListBox1(new TFileListBox(*this))
    , ProgressBar1(new TProgressBar(*this))
    , RadioButton1(new TRadioButton(*this))
    , RadioButton2(new TRadioButton(*this))
    , RadioButton3(new TRadioButton(*this)) {
    SetCaption(QStringLiteral(MORVANEX_WINDOW_CAPTION));
    SetBounds(167, 163, 440, 438);
    SetColor(QColor(166, 202, 240));
    setFont(LayoutFont(11, false));

    // Bounds are left, top, width, height. A label ends where its field begins: 216 + 16 = 232 for
    // Edit1, 256 + 16 = 272 for Edit2.
    Label1->SetBounds(8, 216, 167, 16);
    Label1->SetCaption(QStringLiteral("Имя входящего файла:"));
    Label1->setFont(LayoutFont(13, true));

    Label2->SetBounds(8, 256, 188, 16);
    Label2->SetCaption(QStringLiteral("Имя измененного файла:"));
    Label2->setFont(LayoutFont(13, true));

    Edit1->SetBounds(8, 232, 417, 21);
    Edit2->SetBounds(8, 272, 417, 21);

    Button1->SetBounds(320, 376, 99, 25);
    Button1->SetCaption(QStringLiteral("Конвертировать"));

    DirectoryListBox1->SetBounds(8, 8, 153, 193);
    DirectoryListBox1->SetItemHeight(16);

    FileListBox1->SetBounds(168, 8, 257, 193);
    FileListBox1->SetItemHeight(13);
    // Limits the list only: a dropped file with another extension still becomes the input, through
    // ChooseInput.
    FileListBox1->SetMask(QStringLiteral("*.txt"));

    ProgressBar1->SetBounds(8, 384, 265, 16);

    RadioButton1->SetBounds(8, 304, 161, 17);
    RadioButton1->SetCaption(QStringLiteral("Удаление пустых строк"));
    RadioButton2->SetBounds(8, 328, 169, 17);
    RadioButton2->SetCaption(QStringLiteral("Удаление форматирования"));
    RadioButton3->SetBounds(8, 352, 161, 17);
    RadioButton3->SetCaption(QStringLiteral("Удаление переносов"));

    // What a screen reader says of the controls that show no text of their own.
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    DirectoryListBox1->setAccessibleName(QStringLiteral("Каталоги"));
    FileListBox1->setAccessibleName(QStringLiteral("Файлы"));
    ProgressBar1->setAccessibleName(QStringLiteral("Ход конвертирования"));
    RadioButton1->Group().SetAccessibleName(QStringLiteral("Режим конвертирования"));
    Button1->setAccessibleDescription(
        QStringLiteral("Конвертирует файл, как только получает фокус"));

    // Button1 follows Edit2, so one Tab from the output name starts the conversion and counts as
    // taking the proposed name.
    SetTabOrder({Edit1, Edit2, Button1, DirectoryListBox1, FileListBox1, ProgressBar1, RadioButton1,
                 RadioButton2, RadioButton3});

    // Every handler may change DirPrefix, a field or the current directory: the
    // paths the fields show follow once it has ended, also when it failed.
    const auto showingRunPaths = [this](void (TForm1::*handler)()) {
        // Both captures are copies, because the returned lambda outlives this constructor.
        // AfterEventHandlers is called before the handler, since a throw would skip anything
        // placed behind it.
        return [this, handler] {
            AfterEventHandlers([this] { ShowRunPaths(); });
            (this->*handler)();
        };
    };
    OnCreate = showingRunPaths(&TForm1::FormCreate);
    DirectoryListBox1->OnChange = showingRunPaths(&TForm1::DirectoryListBox1Change);
    FileListBox1->OnClick = showingRunPaths(&TForm1::FileListBox1Click);
    Edit2->OnEnter = showingRunPaths(&TForm1::Edit2Enter);
    // Focus alone starts a conversion; no click handler is set.
    Button1->OnEnter = showingRunPaths(&TForm1::Button1Enter);
    // Written out because this handler takes an argument, which showingRunPaths cannot pass on.
    OnDropFile = [this](const QString& path) {
        AfterEventHandlers([this] { ShowRunPaths(); });
        FormDropFile(path);
    };
    for (TEdit* field : {Edit1, Edit2}) {
        // textChanged fires for SetText as well as for typing. ShowRunPaths changes no text, so it
        // does not set itself off again.
        connect(field, &QLineEdit::textChanged, this, &TForm1::ShowRunPaths);
    }
}
