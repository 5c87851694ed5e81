// The window's handlers.
#include "ui/unit1.h"

void TForm1::FormCreate() {
    RadioButton1->SetChecked(true);
}

void TForm1::DirectoryListBox1Change() {}

void TForm1::FileListBox1Click() {}

void TForm1::Edit2Enter() {}

void TForm1::Button1Enter() {}
