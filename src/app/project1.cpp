// Project1: the program's start. Initialises the application, creates the
// window and runs the message loop until the window is closed.
#include "controls/application.h"
#include "ui/unit1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qtApplication(argc, argv);
    TApplication application;
    Form1 = application.CreateForm<TForm1>();
    const int exitCode = application.Run();
    Form1 = nullptr;
    return exitCode;
}
