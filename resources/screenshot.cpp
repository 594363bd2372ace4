// SPDX-License-Identifier: MIT
// Takes a picture of the main window showing the barcode of 1, 2 and 3, as the program shows it:
// the screenshot of the desktop's software centre (AppStream). Runs at build time, without a
// display (Qt's offscreen platform).
// Usage: velmora-screenshot FILE.png
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <cstdio>

#include "faces/qt/mainwindow.h"
#include "faces/qt/qtext.h"
#include "faces/qt/velmoraapplication.h"
#include "faces/window/layout.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Utilisation : velmora-screenshot FICHIER.png\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    velmora::VelmoraApplication application(argc, argv);
    const std::unique_ptr<velmora::MainWindow> window = velmora::createMainWindow();
    window->show();
    namespace layout = velmora::layout;
    const std::pair<layout::Control, const char*> texts[] = {
        {layout::kLeftBox, "1"}, {layout::kMiddleBox, "2"}, {layout::kRightBox, "3"}};
    for (const auto& [box, text] : texts)
        window->findChild<QLineEdit*>(velmora::toQString(layout::Info(box).name))
            ->setText(QString::fromLatin1(text));
    window->drawBarcode();
    // The window's size and layout settle through events, as they do on screen.
    for (int round = 0; round < 3; ++round) QApplication::processEvents();
    if (!window->grab().toImage().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "velmora-screenshot: impossible d'écrire %s\n", argv[1]);
        return 1;
    }
    return 0;
}
