// SPDX-License-Identifier: MIT
// The main window: three number boxes, the barcode picture, the draw and save buttons, the logo.
//
// Built from the toolkit-free description in faces/window/layout.h: every control takes its place,
// size, text, font, tab order and object name from there (tests and accessibility tools find the
// controls by those names). What the commands do is the window model's
// (faces/window/windowmodel.h); this class shows it.
//
// The window opens at (248, 122), moved up and left as little as needed to be whole on a screen too
// small for that place (a large scale factor), with the outer size (frame included) 326 x 356 and
// keeps that size: keepOuterSize() puts it back after every change of size, keeping the top-left corner where
// it is. Full screen is left at once, however it was asked and however often, back at the window's
// place (the start place, or where it was last seen with its title bar on the screen); so is a
// place with the title bar above the screen's top. Scroll bars appear only if the client area is
// smaller than the controls' extent.
//
// Keyboard: the shortcuts of faces/window/shortcuts.h (Ctrl+S saves, Ctrl+C copies, Ctrl+V pastes,
// Ctrl+O opens, Ctrl+P prints) anywhere in the window; Enter in a number box draws, Enter and Space
// press the focused button.
// Ctrl+C copies the picture shown to the clipboard: as an image, and as image/png and
// image/svg+xml with exactly its pixels; the SVG is titled with the three numbers it was drawn
// from. In a number box the keys copy the box's selected text, as in any text box.
//
// Reading a picture (the window model's Read): a local file or a picture dropped anywhere on the
// window, boxes included; Ctrl+V (and the platform's other paste keys) when the clipboard holds a
// picture, except in a number box while the clipboard also holds text, which the box pastes as any
// text box does; Ctrl+O, « Ouvrir une image… » (faces/qt/opendialog.h). The boxes take the code's
// numbers and the window draws; when no code is read the error box says why.
//
// Accessibility: every control's name and description come from faces/window/accessibility.h;
// each label is its box's buddy; the picture's description follows each draw.
//
// Every handler runs through VelmoraApplication::guard, so its exceptions reach the error box.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <chrono>
#include <memory>

#include "engine/barcode/raster.h"
#include "faces/qt/resourcelookup.h"
#include "faces/window/shortcuts.h"
#include "faces/window/windowmodel.h"

class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QLineEdit;
class QMimeData;
class QPushButton;
class QScrollArea;

namespace velmora {

class ImageView;
class OpenDialog;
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

    // The draw command, with the three boxes' texts; a rejected text is shown in the error box and
    // leaves the picture shown as it was.
    void drawBarcode();
    // The save command: asks for a name in the save dialog and saves the picture shown under it;
    // throws FileCreateError or WriteError when that fails.
    void savePicture();
    // The copy command: puts the picture shown on the clipboard (see the top of this file).
    void copyPicture();
    // The print command (Ctrl+P): the system's print dialog, then the picture shown printed at
    // true size (faces/qt/printing.h); nothing when the dialog is cancelled. Throws Exception when
    // printing fails.
    void printPicture();
    // The paste command (Ctrl+V): reads the clipboard's picture; nothing when it holds none.
    void pastePicture();
    // The open command (Ctrl+O): asks for a picture file in the open dialog and reads it; nothing
    // when the dialog is cancelled.
    void openPicture();
    // The start state: the boxes' start texts, a first draw, and the logo "live"
    // (ResourceNotFound when the logo is missing: the logo control stays empty).
    void initialize();
    // Sets the outer width to 326, then the outer height to 356. A setter that finds its value in
    // place does nothing; one that changes the size runs keepOuterSize again before it returns, so
    // a change of size leads to at most three runs.
    void keepOuterSize();

    // The picture of the latest draw, complete or not; null before the first draw.
    const Bitmap* workBitmap() const noexcept { return model_.WorkingPicture(); }

    // Showing the window the first time gives it its outer size and place first (placeOnce).
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectCommands();
    void run(window::Command command);
    QWidget* at(layout::Control control) const;
    void takeDrop(const QMimeData& dropped);
    void showRead(const window::PictureRead& read);
    void placeOnce();
    void setOuterWidth(int width);
    void setOuterHeight(int height);
    QSize frameExtra() const;
    void keepTitleBarOnScreen();
    bool titleBarOnScreen(const QRect& frame) const;
    bool leftFullScreen();
    void goHome();
    void stepHome();

    QString resourceRoot_;
    bool placed_ = false;  // given its outer size and place before its first showing
    // Where the frame's corner belongs: the start place, then wherever it was last seen with its
    // title bar on the screen outside full screen and maximised. Full screen, or a place with the
    // title bar above the screen's top (where some window managers put a window of fixed size asked
    // to fill the screen), is undone step by step (stepHome, every kHomeStep): out of full screen,
    // then back home once framed again, until the window has been seen at home, whole, kStepsAtHome
    // steps in a row; at most kMostHomeSteps steps.
    QPoint home_;
    QTimer homeTimer_;
    int homeSteps_ = 0;
    int stepsAtHome_ = 0;
    static constexpr std::chrono::milliseconds kHomeStep{100};
    static constexpr int kStepsAtHome = 2;
    static constexpr int kMostHomeSteps = 30;
    QSize learntFrame_{0, 0};  // the frame's extra size the window manager announced before mapping
    window::WindowModel model_;
    std::array<QWidget*, layout::kControls.size()> controls_{};  // by role
    QScrollArea* scrollArea_ = nullptr;
    QWidget* client_ = nullptr;
    ImageView* picture_ = nullptr;
    QPushButton* drawButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    SaveDialog* saveDialog_ = nullptr;
    OpenDialog* openDialog_ = nullptr;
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
