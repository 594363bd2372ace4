// The main window: three number boxes, the barcode picture, the draw and save buttons, the logo.
//
// Controls, in the window's client area (x, y, width, height):
//   Label1 "nombre 1" (24, 16)   Label2 "nombre 2" (112, 16)   Label3 "nombre 3" (208, 16)
//       bold 16-pixel labels that size themselves to their text
//   code_decimal3 (40, 40, 41, 21)  code_decimal2 (128, 40, 41, 21)
//   code_decimal1 (224, 40, 41, 21)
//       the left, middle and right number boxes: the box names run against the labels
//   Image1 (16, 80, 281, 145)     the barcode picture
//   BitBtn1 "Dessiner Velmora" (16, 240, 121, 25)   runs BitBtn1Click, the draw command
//   Button1 "Enregistrer" (16, 272, 121, 25)        runs Button1Click, the save command
//   Image2 (160, 240, 137, 33)    the logo
//   Label4 (184, 280)             a one-line credit text
// The window's font is 11 pixels high; Tab steps through BitBtn1, Button1, code_decimal3,
// code_decimal2, code_decimal1. Scroll bars appear only if the client area is smaller than the
// controls' extent.
//
// The window opens at (248, 122) with the outer size (frame included) 326 x 356, and FormResize
// puts that size back after every change of size, keeping the top-left corner where it is.
//
// Every handler runs through VelmoraApplication::Guard, so its exceptions reach the error box.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "app/resourcelookup.h"
#include "barcode/raster.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace velmora {

class TImage;
class TSaveDialog;

class TForm1 : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLeft = 248;
    static constexpr int kTop = 122;
    static constexpr int kOuterWidth = 326;
    static constexpr int kOuterHeight = 356;

    // Builds the window and its controls; the boxes are empty and no picture is shown yet.
    // Pictures are looked up under resourceRoot.
    explicit TForm1(const QString& resourceRoot = kResourceRoot, QWidget* parent = nullptr);
    ~TForm1() override;

    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    TImage* Image1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* Button1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    QLineEdit* code_decimal3 = nullptr;
    QLineEdit* code_decimal2 = nullptr;
    QLineEdit* code_decimal1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    TImage* Image2 = nullptr;
    QLabel* Label4 = nullptr;

    // The draw command: a new WorkBitmap with the frame, the chevron band and the bars of the three
    // boxes; Image1 gets its own copy only once the picture is complete. A rejected box text
    // throws EConvertError and leaves Image1 as it was.
    void BitBtn1Click();
    // The save command: asks for a name in SaveDialog1 and saves Image1's picture under it as a BMP
    // file (velmora::SavePicture); throws EFCreateError or EWriteError when that fails.
    void Button1Click();
    // Sets the boxes to "0", draws, and loads the logo "live" into Image2 (EResNotFound when the
    // logo is missing: Image2 stays empty).
    void FormCreate();
    // Sets the outer width to 326, then the outer height to 356. A setter that finds its value in
    // place does nothing; one that changes the size runs FormResize again before it returns, so a
    // change of size leads to at most three runs.
    void FormResize();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void BuildControls();
    void SetOuterWidth(int width);
    void SetOuterHeight(int height);
    QSize FrameExtra() const;

    QString resourceRoot_;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* client_ = nullptr;
};

// Builds the main window into Form1 and runs its FormCreate; an exception of FormCreate is shown
// and the rest of it skipped. The caller shows the window and owns it.
std::unique_ptr<TForm1> CreateForm1(const QString& resourceRoot = kResourceRoot);

}  // namespace velmora

// The main window, from the moment it is allocated until it is destroyed.
extern velmora::TForm1* Form1;
// The bitmap of the latest draw, complete or not; none before the first draw.
extern std::unique_ptr<velmora::Bitmap> WorkBitmap;
