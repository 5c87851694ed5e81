// SPDX-License-Identifier: GPL-3.0-or-later
// Project1: the program's start. Initialises the application, creates the
// window and runs the message loop until the window is closed.
#include "controls/application.h"
#include "program_identity.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QIcon>
#include <csignal>

int main(int argc, char* argv[]) {
    // A write past the file-size limit (ulimit -f) then fails with EFBIG and
    // shows its error box, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication qtApplication(argc, argv);
    // Ties the window to its installed menu entry and icon, so that docks and
    // window lists show the program's own icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(MORVANEX_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(MORVANEX_APP_ID)));
    TApplication application;
    Form1 = application.CreateForm<TForm1>();
    const int exitCode = application.Run();
    Form1 = nullptr;
    return exitCode;
}
