// Velmora: draws the barcode of three numbers and saves it as a BMP file.
#include "app/tform1.h"
#include "app/velmoraapplication.h"

int main(int argc, char** argv)
{
    velmora::VelmoraApplication application(argc, argv);
    const std::unique_ptr<velmora::TForm1> form = velmora::CreateForm1();
    form->show();
    return velmora::VelmoraApplication::exec();
}
