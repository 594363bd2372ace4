// Velmora: draws the barcode of three numbers and saves it as a BMP file.
#include "app/mainwindow.h"
#include "app/velmoraapplication.h"

int main(int argc, char** argv)
{
    velmora::VelmoraApplication application(argc, argv);
    const std::unique_ptr<velmora::MainWindow> window = velmora::createMainWindow();
    window->show();
    return velmora::VelmoraApplication::exec();
}
