// The Velmora window, started as the program starts it, quitting after its first paint.
#include "app/tform1.h"
#include "app/velmoraapplication.h"
#include "firstpaint.h"

int main(int argc, char** argv)
{
    velmora::VelmoraApplication application(argc, argv);
    const std::unique_ptr<velmora::TForm1> form = velmora::CreateForm1();
    QuitAfterFirstPaint(form.get());
    form->show();
    return velmora::VelmoraApplication::exec();
}
