// SPDX-License-Identifier: MIT
// The main window: three number boxes, the barcode picture, the draw and save buttons, the logo.
//
// Built from the toolkit-free description in faces/window/layout.h: every control takes its place,
// size, text, font and tab order from there, and its object name (Image1, BitBtn1, Button1,
// code_decimal3 ... Label4, SaveDialog1), by which tests and accessibility tools find it. The box
// names run against the labels: code_decimal3 is the left box, code_decimal1 the right one.
//
// The window opens at (248, 122) with the outer size (frame included) 326 x 356 and keeps that size:
// keepOuterSize() puts it back after every change of size, keeping the top-left corner where it is.
// Scroll bars appear only if the client area is smaller than the controls' extent.
//
// Ctrl+C (the platform's copy keys) copies the picture shown to the clipboard: as an image, and as
// image/png and image/svg+xml with exactly its pixels; the SVG is titled with the three numbers it
// was drawn from. In a number box the keys copy the box's selected text, as in any text box.
//
// Every handler runs through VelmoraApplication::guard, so its exceptions reach the error box.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "faces/qt/resourcelookup.h"
#include "engine/barcode/raster.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace velmora {

class ImageView;
class SaveDialog;

class MainWindow : public QWidget {
    Q_OBJECT

public:
    // Builds the window and its controls; the boxes are empty and no picture is shown yet.
    // Pictures are looked up under resourceRoot.
    explicit MainWindow(const QString& resourceRoot = kResourceRoot, QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The draw command: a new working bitmap with the frame, the chevron band and the bars of the
    // three boxes; the picture control gets its own copy only once the picture is complete. A
    // rejected box text throws ConversionError and leaves the picture shown as it was.
    void drawBarcode();
    // The save command: asks for a name in the save dialog and saves the picture shown under it as
    // a BMP file; throws FileCreateError or WriteError when that fails.
    void saveImage();
    // The copy command: puts the picture shown on the clipboard (see the top of this file).
    void copyPicture();
    // Sets the boxes to "0" (right, middle, left), draws, and loads the logo "live" (ResourceNotFound
    // when the logo is missing: the logo control stays empty).
    void initialize();
    // Sets the outer width to 326, then the outer height to 356. A setter that finds its value in
    // place does nothing; one that changes the size runs keepOuterSize again before it returns, so
    // a change of size leads to at most three runs.
    void keepOuterSize();

    // The bitmap of the latest draw, complete or not; null before the first draw.
    const Bitmap* workBitmap() const noexcept { return workBitmap_.get(); }

    // Showing the window the first time gives it its outer size and place first (placeOnce).
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void placeOnce();
    void setOuterWidth(int width);
    void setOuterHeight(int height);
    QSize frameExtra() const;

    QString resourceRoot_;
    bool placed_ = false;  // given its outer size and place before its first showing
    QSize learntFrame_{0, 0};  // the frame's extra size the window manager announced before mapping
    std::unique_ptr<Bitmap> workBitmap_;
    std::string pictureTitle_;  // the title of the picture shown, for copies
    QScrollArea* scrollArea_ = nullptr;
    QWidget* client_ = nullptr;
    ImageView* picture_ = nullptr;
    QPushButton* drawButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    SaveDialog* saveDialog_ = nullptr;
    QLineEdit* leftBox_ = nullptr;
    QLineEdit* middleBox_ = nullptr;
    QLineEdit* rightBox_ = nullptr;
    ImageView* logo_ = nullptr;
};

// Builds the main window, makes it the application's main window and runs its initialize(); an
// exception of initialize() is shown and the rest of it skipped. The caller shows the window and
// owns it.
std::unique_ptr<MainWindow> createMainWindow(const QString& resourceRoot = kResourceRoot);

}  // namespace velmora
