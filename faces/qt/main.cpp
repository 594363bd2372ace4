// SPDX-License-Identifier: MIT
// Velmora: draws the barcode of three numbers and saves it as a BMP file.
#include <cstdio>
#include <cstdlib>

#include "faces/qt/commandline.h"
#include "faces/qt/mainwindow.h"
#include "faces/qt/velmoraapplication.h"

int main(int argc, char** argv)
{
    if (const auto status = velmora::handleCommandLine(argc, argv, stdout, stderr)) return *status;
    if (const auto problem = velmora::displayProblem(argv[0], std::getenv)) {
        std::fputs(problem->c_str(), stderr);
        return velmora::kNoDisplayStatus;
    }
    velmora::DisplayFailureGuard displayGuard(argv[0]);
    velmora::VelmoraApplication application(argc, argv);
    displayGuard.release();

    const std::unique_ptr<velmora::MainWindow> window = velmora::createMainWindow();
    window->show();
    return velmora::VelmoraApplication::exec();
}
