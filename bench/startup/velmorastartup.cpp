// SPDX-License-Identifier: MIT
// The Velmora window, started as the program starts it, quitting after its first paint.
#include "faces/qt/mainwindow.h"
#include "faces/qt/velmoraapplication.h"
#include "firstpaint.h"

int main(int argc, char** argv)
{
    velmora::VelmoraApplication application(argc, argv);
    const std::unique_ptr<velmora::MainWindow> window = velmora::createMainWindow();
    QuitAfterFirstPaint(window.get());
    window->show();
    return velmora::VelmoraApplication::exec();
}
