// SPDX-License-Identifier: MIT
// A minimal Qt window, one label, quitting after its first paint: the yardstick for start-up.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "firstpaint.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    QLabel label(QStringLiteral("Velmora"), &window);
    QuitAfterFirstPaint(&window);
    window.show();
    return QApplication::exec();
}
