// SPDX-License-Identifier: MIT
#include "faces/qt/mainwindow.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QWindow>
#include <QVBoxLayout>
#include <optional>
#include <span>
#include <string>

#include "engine/codec/pictureformat.h"
#include "faces/qt/imageview.h"
#include "faces/qt/opendialog.h"
#include "faces/qt/pictureinput.h"
#include "faces/qt/printing.h"
#include "faces/qt/qtext.h"
#include "faces/qt/savedialog.h"
#include "faces/qt/velmoraapplication.h"
#include "faces/qt/windowframe.h"
#include "faces/window/accessibility.h"
#include "faces/window/layout.h"
#include "faces/window/shortcuts.h"
#include "faces/window/texts.h"

namespace velmora {

namespace {

// The first family of the window's list that the system has. Looked up in the list of installed
// families: asking the font system about families it lacks costs milliseconds at every start.
QString windowFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const std::string_view name : layout::kFontFamilies) {
            const QString wanted = toQString(name);
            for (const QString& listed : installed) {
                // A family that several foundries make is listed as "Name [foundry]".
                if (listed.section(QStringLiteral(" ["), 0, 0) == wanted) return listed;
            }
        }
        return QString();
    }();
    return family;
}

QFont windowFont(layout::Font which)
{
    QFont font;
    if (!windowFamily().isEmpty()) font.setFamily(windowFamily());
    font.setStyleHint(QFont::SansSerif);
    const bool label = which == layout::Font::kLabel;
    font.setPixelSize(label ? layout::kLabelFontPixels : layout::kWindowFontPixels);
    font.setBold(label);
    return font;
}

// One control of the description, placed and named; labels size themselves to their text.
QWidget* makeControl(const layout::ControlInfo& info, QWidget* parent)
{
    const QString text = toQString(info.text);
    QWidget* control = nullptr;
    switch (info.kind) {
    case layout::Kind::kLabel:
        control = new QLabel(text, parent);
        break;
    case layout::Kind::kEdit:
        control = new QLineEdit(text, parent);
        break;
    case layout::Kind::kButton: {
        auto* button = new QPushButton(text, parent);
        // Neither is the window's default; Enter, like Space, presses the one that has the focus.
        button->setAutoDefault(true);
        control = button;
        break;
    }
    case layout::Kind::kImage:
        control = new ImageView(parent);
        break;
    }
    control->setObjectName(toQString(info.name));
    control->setFont(windowFont(info.font));
    if (info.kind == layout::Kind::kLabel) {
        control->move(info.left, info.top);
        control->adjustSize();
    } else {
        control->setGeometry(info.left, info.top, info.width, info.height);
    }
    if (info.tabOrder == layout::kNoTabStop) control->setFocusPolicy(Qt::NoFocus);
    const window::AccessibleInfo& accessible = window::Accessible(info.control);
    control->setAccessibleName(toQString(accessible.name));
    control->setAccessibleDescription(toQString(accessible.description));
    return control;
}

// What a drop on the window can be read from: a local file, or a picture.
bool isReadableDrop(const QMimeData* data)
{
    return data != nullptr && (!droppedFile(*data).isEmpty() || holdsPicture(*data));
}

std::span<const std::uint8_t> bytesOf(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

MainWindow::MainWindow(const QString& resourceRoot, QWidget* parent)
    : QWidget(parent), resourceRoot_(resourceRoot)
{
    setWindowTitle(toQString(layout::kTitle));
    setFont(windowFont(layout::Font::kWindow));
    setAcceptDrops(true);
    buildControls();
    homeTimer_.setInterval(kHomeStep);
    connect(&homeTimer_, &QTimer::timeout, this, [this] { stepHome(); });
    // Fixed from the start: a window manager decorates a window it may not resize differently
    // (no resize handles), and answers the frame request of placeOnce for that decoration. The
    // place is given in placeOnce, once the frame is known.
    setFixedSize(layout::kOuterWidth, layout::kOuterHeight);
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::at(layout::Control control) const
{
    return controls_[static_cast<std::size_t>(control)];
}

void MainWindow::buildControls()
{
    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(true);
    windowLayout->addWidget(scrollArea_);
    // A child of the window from the start, so that the labels size themselves in its font.
    client_ = new QWidget(scrollArea_);

    for (const layout::ControlInfo& info : layout::kControls)
        controls_[static_cast<std::size_t>(info.control)] = makeControl(info, client_);
    picture_ = static_cast<ImageView*>(at(layout::kPicture));
    drawButton_ = static_cast<QPushButton*>(at(layout::kDrawButton));
    saveButton_ = static_cast<QPushButton*>(at(layout::kSaveButton));
    leftBox_ = static_cast<QLineEdit*>(at(layout::kLeftBox));
    middleBox_ = static_cast<QLineEdit*>(at(layout::kMiddleBox));
    rightBox_ = static_cast<QLineEdit*>(at(layout::kRightBox));
    logo_ = static_cast<ImageView*>(at(layout::kLogo));

    saveDialog_ = new SaveDialog(this);
    saveDialog_->setObjectName(toQString(layout::kSaveDialogName));
    QStringList filter;
    for (const window::SaveFileType& type : window::SaveFileTypes())
        filter << toQString(type.name) << toQString(type.pattern);
    saveDialog_->setFilter(filter.join(QLatin1Char('|')));
    saveDialog_->setDefaultSuffix(toQString(window::SaveDefaultSuffix()));

    openDialog_ = new OpenDialog(this);
    openDialog_->setTitle(toQString(window::kOpenDialogTitle));
    QStringList patterns;
    for (const std::string& pattern : window::OpenFilePatterns()) patterns << QString::fromStdString(pattern);
    openDialog_->setNameFilter(
        QStringLiteral("%1 (%2)").arg(toQString(window::kOpenFilterName), patterns.join(QLatin1Char(' '))));

    // Scroll bars only when the client area cannot hold every control.
    const QRect extent = client_->childrenRect();
    client_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
    scrollArea_->setWidget(client_);

    for (const window::AccessibleInfo& accessible : window::kAccessible) {
        if (accessible.label != accessible.control)
            static_cast<QLabel*>(at(accessible.label))->setBuddy(at(accessible.control));
    }
    picture_->setAccessibleDescription(toQString(model_.Description()));

    for (std::size_t i = 0; i + 1 < layout::kTabOrder.size(); ++i)
        setTabOrder(at(layout::kTabOrder[i]), at(layout::kTabOrder[i + 1]));
    at(layout::kTabOrder.front())->setFocus();
    connectCommands();
}

void MainWindow::run(window::Command command)
{
    VelmoraApplication::guard([this, command] {
        switch (command) {
        case window::Command::kDraw: drawBarcode(); break;
        case window::Command::kSave: savePicture(); break;
        case window::Command::kCopy: copyPicture(); break;
        case window::Command::kPaste: pastePicture(); break;
        case window::Command::kOpen: openPicture(); break;
        case window::Command::kPrint: printPicture(); break;
        }
    });
}

void MainWindow::connectCommands()
{
    connect(drawButton_, &QPushButton::clicked, this, [this] { run(window::Command::kDraw); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { run(window::Command::kSave); });
    for (QLineEdit* box : {leftBox_, middleBox_, rightBox_}) {
        connect(box, &QLineEdit::returnPressed, this, [this] { run(window::Command::kDraw); });
        box->installEventFilter(this);  // the paste keys and drops of pictures
    }
    for (const window::Shortcut& shortcut : window::kShortcuts) {
        // Copying and pasting also take the platform's other keys for them (Ctrl+Insert,
        // Shift+Insert), Ctrl+C and Ctrl+V among them.
        QShortcut* keys = nullptr;
        if (shortcut.command == window::Command::kCopy)
            keys = new QShortcut(QKeySequence::Copy, this);
        else if (shortcut.command == window::Command::kPaste)
            keys = new QShortcut(QKeySequence::Paste, this);
        else
            keys = new QShortcut(QKeyCombination(Qt::ControlModifier, Qt::Key(shortcut.letter)), this);
        connect(keys, &QShortcut::activated, this, [this, command = shortcut.command] { run(command); });
    }
}

void MainWindow::drawBarcode()
{
    const std::optional<std::string> error = model_.Draw(leftBox_->text().toStdString(),
                                                         middleBox_->text().toStdString(),
                                                         rightBox_->text().toStdString());
    if (error) {
        VelmoraApplication::showError(QString::fromStdString(*error));
        return;
    }
    picture_->setBitmap(model_.Picture());
    picture_->setAccessibleDescription(toQString(model_.Description()));
}

void MainWindow::copyPicture()
{
    const std::optional<window::ClipboardCopy> copy = model_.Copy();
    if (!copy) return;  // nothing drawn yet
    auto mime = std::make_unique<QMimeData>();
    mime->setImageData(ImageView::toImage(model_.Picture()));
    mime->setData(toQString(FormatInfo(PictureFormat::kPng).mime_type),
                  QByteArray(reinterpret_cast<const char*>(copy->png.data()), std::ssize(copy->png)));
    mime->setData(toQString(FormatInfo(PictureFormat::kSvg).mime_type),
                  QByteArray(reinterpret_cast<const char*>(copy->svg.data()), std::ssize(copy->svg)));
    QGuiApplication::clipboard()->setMimeData(mime.release());
}

void MainWindow::pastePicture()
{
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    if (clipboard == nullptr) return;
    const QByteArray bytes = pictureBytes(*clipboard);
    if (bytes.isEmpty()) return;  // no picture: nothing to read
    showRead(window::ReadPicture(bytesOf(bytes), window::kClipboardSource));
}

void MainWindow::openPicture()
{
    if (!openDialog_->exec()) return;
    showRead(window::ReadPictureFile(QFile::encodeName(openDialog_->fileName()).toStdString()));
}

void MainWindow::showRead(const window::PictureRead& read)
{
    if (!read.Succeeded()) {
        VelmoraApplication::showError(QString::fromStdString(read.error));
        return;
    }
    leftBox_->setText(QString::fromStdString(read.box_texts[0]));
    middleBox_->setText(QString::fromStdString(read.box_texts[1]));
    rightBox_->setText(QString::fromStdString(read.box_texts[2]));
    drawBarcode();
}

void MainWindow::takeDrop(const QMimeData& dropped)
{
    const QString file = droppedFile(dropped);
    const QByteArray bytes = file.isEmpty() ? pictureBytes(dropped) : QByteArray();
    // Read once the drop is over: the program it came from waits for its end, which an error box
    // would hold up.
    QMetaObject::invokeMethod(
        this,
        [this, file, bytes] {
            VelmoraApplication::guard([&] {
                showRead(file.isEmpty()
                             ? window::ReadPicture(bytesOf(bytes), window::kDroppedSource)
                             : window::ReadPictureFile(QFile::encodeName(file).toStdString()));
            });
        },
        Qt::QueuedConnection);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (isReadableDrop(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (!isReadableDrop(event->mimeData())) return;
    event->acceptProposedAction();
    VelmoraApplication::guard([this, event] { takeDrop(*event->mimeData()); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A number box: a picture dropped on it is the window's to read; its paste keys read the
    // clipboard's picture, unless the clipboard also holds text, which the box pastes.
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (!isReadableDrop(static_cast<QDropEvent*>(event)->mimeData())) break;
        static_cast<QDropEvent*>(event)->acceptProposedAction();
        return true;
    case QEvent::Drop:
        if (!isReadableDrop(static_cast<QDropEvent*>(event)->mimeData())) break;
        dropEvent(static_cast<QDropEvent*>(event));
        return true;
    case QEvent::KeyPress: {
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) break;
        const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
        if (clipboard == nullptr || clipboard->hasText() || !holdsPicture(*clipboard)) break;
        run(window::Command::kPaste);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::printPicture()
{
    if (model_.Picture().Width() == 0) return;  // nothing drawn yet
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(toQString(model_.Title()));
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    printTrueSize(printer, model_.Picture(), toQString(model_.NumbersText()));
}

void MainWindow::savePicture()
{
    if (!saveDialog_->exec()) return;
    model_.Save(QFile::encodeName(saveDialog_->fileName()).toStdString());
}

void MainWindow::initialize()
{
    for (const layout::Control box : window::kStartOrder)
        static_cast<QLineEdit*>(at(box))->setText(toQString(window::kStartText));
    drawBarcode();
    logo_->setPicture(loadBitmapResource(toQString(layout::kLogoResource), resourceRoot_));
}

void MainWindow::keepOuterSize()
{
    // The size hint that window managers honour (minimum = maximum: they offer no resizing), then
    // the size itself for whatever still changed it.
    const QSize inner = QSize(layout::kOuterWidth, layout::kOuterHeight) - frameExtra();
    if (minimumSize() != inner || maximumSize() != inner) setFixedSize(inner);
    setOuterWidth(layout::kOuterWidth);
    setOuterHeight(layout::kOuterHeight);
}

QSize MainWindow::frameExtra() const
{
    // Qt knows the frame once the window is mapped; before, the one the window manager announced.
    const QSize known = frameGeometry().size() - size();
    return known.isNull() ? learntFrame_ : known;
}

void MainWindow::setOuterWidth(int width)
{
    const int inner = width - frameExtra().width();
    if (this->width() != inner) resize(inner, height());
}

void MainWindow::setOuterHeight(int height)
{
    const int inner = height - frameExtra().height();
    if (this->height() != inner) resize(width(), inner);
}

void MainWindow::setVisible(bool visible)
{
    if (visible && !placed_) placeOnce();
    QWidget::setVisible(visible);
}

void MainWindow::placeOnce()
{
    // Before the native window exists: with the frame the window manager will draw, the window is
    // made with its outer size and place, and nothing is painted at another size or place.
    const QSize outer(layout::kOuterWidth, layout::kOuterHeight);
    QPoint corner(layout::kLeft, layout::kTop);
    // Moved up and left as little as needed to be whole on a small screen (a large scale factor).
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        corner = {layout::PlaceWithin(corner.x(), outer.width(), area.left(), area.width()),
                  layout::PlaceWithin(corner.y(), outer.height(), area.top(), area.height())};
    }
    if (const std::optional<QMargins> frame = frameOfFixedWindow(outer)) {
        const QRect client = clientGeometry(corner, outer, *frame, devicePixelRatioF());
        learntFrame_ = outer - client.size();
        setFixedSize(client.size());
        setGeometry(client);
    } else {
        // The frame is not known before the showing (no window manager, or one that does not
        // say; Wayland, where the compositor places windows): the platform puts the frame's
        // corner there if it can, and keepOuterSize gives the size once the frame is known.
        move(corner);
    }
    home_ = corner;
    placed_ = true;
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before its first showing the window's size is set once, with its frame, in placeOnce.
    if (!placed_ || leftFullScreen()) return;
    VelmoraApplication::guard([this] { keepOuterSize(); });
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (!placed_ || leftFullScreen()) return;
    // The frame's size becomes known once the window manager has framed the window; the outer
    // size then has to be set again.
    if (frameGeometry().size() != QSize(layout::kOuterWidth, layout::kOuterHeight))
        VelmoraApplication::guard([this] { keepOuterSize(); });
    keepTitleBarOnScreen();
}

void MainWindow::keepTitleBarOnScreen()
{
    const bool maximisedOrFullScreen =
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    if (homeTimer_.isActive() || maximisedOrFullScreen) return;
    const QRect frame = frameGeometry();
    // Without a frame (none yet, none at all, or none in full screen) the title bar's place is not
    // known.
    if (frame == geometry()) return;
    if (titleBarOnScreen(frame)) {
        home_ = frame.topLeft();
        return;
    }
    goHome();
}

bool MainWindow::titleBarOnScreen(const QRect& frame) const
{
    const QScreen* screen = this->screen();
    return screen == nullptr || frame.top() >= screen->geometry().top();
}

bool MainWindow::leftFullScreen()
{
    // Qt may not report the state when the window manager, not the program, sets it (a second
    // time, or on a window of fixed size), so the window manager's own list is read.
    const QWindow* window = windowHandle();
    if ((windowState() & Qt::WindowFullScreen) == 0 &&
        (window == nullptr || !isFullScreenForWindowManager(*window)))
        return false;
    goHome();
    return true;
}

void MainWindow::goHome()
{
    homeSteps_ = 0;
    stepsAtHome_ = 0;
    if (!homeTimer_.isActive()) homeTimer_.start();
}

void MainWindow::stepHome()
{
    if (++homeSteps_ > kMostHomeSteps) {  // a window manager that insists is not fought for ever
        homeTimer_.stop();
        return;
    }
    if ((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0)
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    // Asked again at each step while the window manager still lists the state: one may drop a
    // request that comes while it is still entering it.
    const QWindow* window = windowHandle();
    if (window != nullptr && isFullScreenForWindowManager(*window)) {
        askToLeaveFullScreen(*window);
        stepsAtHome_ = 0;
        return;
    }
    // Without a frame known yet (the window manager frames it again after full screen), the
    // window is moved and measured again at the next step, once framed.
    if (frameGeometry().topLeft() != home_) move(home_);
    VelmoraApplication::guard([this] { keepOuterSize(); });
    if (frameGeometry().topLeft() != home_)
        stepsAtHome_ = 0;
    else if (++stepsAtHome_ >= kStepsAtHome)
        homeTimer_.stop();
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    const Qt::WindowStates state = windowState();
    if ((state & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) return;
    // The state is left once its change has been handled, not inside it (stepHome). A full-screen
    // window goes back where it was (leftFullScreen: its corner on the screen has no frame around
    // it, so the title bar would end off the screen); a maximised one keeps its own size, and the
    // corner the system gave it where the title bar is on the screen there.
    if (leftFullScreen()) return;
    const QRect frame = frameGeometry();
    if (frame != geometry() && titleBarOnScreen(frame)) home_ = frame.topLeft();
    goHome();
}

std::unique_ptr<MainWindow> createMainWindow(const QString& resourceRoot)
{
    auto window = std::make_unique<MainWindow>(resourceRoot);
    VelmoraApplication::setMainWindow(window.get());
    VelmoraApplication::guard([&window] { window->initialize(); });
    return window;
}

}  // namespace velmora
