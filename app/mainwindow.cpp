#include "app/mainwindow.h"

#include <QClipboard>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <array>
#include <cstdint>
#include <vector>

#include "app/imageview.h"
#include "app/qtext.h"
#include "app/savedialog.h"
#include "app/velmoraapplication.h"
#include "app/windowlayout.h"
#include "barcode/drawing.h"
#include "barcode/numberentry.h"
#include "export/filesaver.h"
#include "export/pictureoptions.h"
#include "export/pngencoder.h"
#include "export/svgencoder.h"

namespace velmora {

namespace {

using layout::Control;

// The first family of the list that the system has. Looked up in the list of installed families:
// asking the font system about families it lacks costs milliseconds at every start.
QString windowFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        // The designed font first; then families with the metrics of a common narrow sans-serif
        // (Liberation Sans is Debian's, in fonts-liberation2); the last one is on nearly every
        // Linux system.
        for (const std::string_view name : {layout::kFontFamily, std::string_view("Microsoft Sans Serif"),
                                            std::string_view("Arial"), std::string_view("Liberation Sans"),
                                            std::string_view("Arimo"), std::string_view("Nimbus Sans"),
                                            std::string_view("DejaVu Sans")}) {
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
    const bool label = which == layout::Font::Label;
    font.setPixelSize(label ? layout::kLabelFontPixels : layout::kWindowFontPixels);
    font.setBold(label);
    return font;
}

// One control of the description, placed and named; labels size themselves to their text.
QWidget* makeControl(const layout::ControlSpec& spec, QWidget* parent)
{
    const QString text = toQString(spec.text);
    QWidget* control = nullptr;
    switch (spec.kind) {
    case layout::Kind::Label:
        control = new QLabel(text, parent);
        break;
    case layout::Kind::Edit:
        control = new QLineEdit(text, parent);
        break;
    case layout::Kind::Button: {
        auto* button = new QPushButton(text, parent);
        // Neither is the window's default; Enter, like Space, presses the one that has the focus.
        button->setAutoDefault(true);
        control = button;
        break;
    }
    case layout::Kind::Image:
        control = new ImageView(parent);
        break;
    }
    control->setObjectName(toQString(spec.name));
    control->setFont(windowFont(spec.font));
    if (spec.kind == layout::Kind::Label) {
        control->move(spec.left, spec.top);
        control->adjustSize();
    } else {
        control->setGeometry(spec.left, spec.top, spec.width, spec.height);
    }
    if (spec.tabOrder == layout::kNoTabStop) control->setFocusPolicy(Qt::NoFocus);
    return control;
}

}  // namespace

MainWindow::MainWindow(const QString& resourceRoot, QWidget* parent)
    : QWidget(parent), resourceRoot_(resourceRoot)
{
    setWindowTitle(toQString(layout::kTitle));
    setFont(windowFont(layout::Font::Window));
    buildControls();
    move(layout::kLeft, layout::kTop);
    resize(layout::kDescribedWidth, layout::kDescribedHeight);
}

MainWindow::~MainWindow() = default;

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

    std::array<QWidget*, layout::kControls.size()> controls{};
    for (const layout::ControlSpec& spec : layout::kControls)
        controls[static_cast<std::size_t>(spec.control)] = makeControl(spec, client_);
    const auto at = [&controls](Control control) {
        return controls[static_cast<std::size_t>(control)];
    };
    picture_ = static_cast<ImageView*>(at(layout::kPicture));
    drawButton_ = static_cast<QPushButton*>(at(layout::kDrawButton));
    saveButton_ = static_cast<QPushButton*>(at(layout::kSaveButton));
    leftBox_ = static_cast<QLineEdit*>(at(layout::kLeftBox));
    middleBox_ = static_cast<QLineEdit*>(at(layout::kMiddleBox));
    rightBox_ = static_cast<QLineEdit*>(at(layout::kRightBox));
    logo_ = static_cast<ImageView*>(at(layout::kLogo));

    saveDialog_ = new SaveDialog(this);
    saveDialog_->setObjectName(QStringLiteral("SaveDialog1"));
    saveDialog_->setDefaultSuffix(toQString(layout::kSaveDefaultExt));
    saveDialog_->setFilter(toQString(layout::kSaveFilterName) + QLatin1Char('|') +
                           toQString(layout::kSaveFilterPattern));

    // Scroll bars only when the client area cannot hold every control.
    const QRect extent = client_->childrenRect();
    client_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
    scrollArea_->setWidget(client_);

    for (std::size_t i = 0; i + 1 < layout::kTabOrder.size(); ++i)
        setTabOrder(at(layout::kTabOrder[i]), at(layout::kTabOrder[i + 1]));
    at(layout::kTabOrder.front())->setFocus();

    connect(drawButton_, &QPushButton::clicked, this,
            [this] { VelmoraApplication::guard([this] { drawBarcode(); }); });
    connect(saveButton_, &QPushButton::clicked, this,
            [this] { VelmoraApplication::guard([this] { saveImage(); }); });
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            [this] { VelmoraApplication::guard([this] { copyPicture(); }); });
}

void MainWindow::drawBarcode()
{
    workBitmap_.reset();
    workBitmap_ = std::make_unique<Bitmap>(NewPicture());
    Canvas canvas(*workBitmap_);
    DrawFrame(canvas);
    DrawChevronBand(canvas);
    const std::array<std::int32_t, 3> numbers =
        ParseBoxNumbers(leftBox_->text().toStdString(), middleBox_->text().toStdString(),
                        rightBox_->text().toStdString());
    DrawBars(canvas, CodeNumbers(numbers[0], numbers[1], numbers[2]));
    picture_->setBitmap(*workBitmap_);
    pictureTitle_ = PictureTitle(numbers);
}

void MainWindow::copyPicture()
{
    const Bitmap& shown = picture_->bitmap();
    if (shown.Width() == 0)
        return;  // nothing drawn yet
    const PictureOptions options{.title = pictureTitle_};
    const std::vector<std::uint8_t> png = EncodePng(shown, options);
    const std::vector<std::uint8_t> svg = EncodeSvg(shown, options);
    auto copy = std::make_unique<QMimeData>();
    copy->setImageData(ImageView::toImage(shown));
    copy->setData(QStringLiteral("image/png"),
                  QByteArray(reinterpret_cast<const char*>(png.data()), std::ssize(png)));
    copy->setData(QStringLiteral("image/svg+xml"),
                  QByteArray(reinterpret_cast<const char*>(svg.data()), std::ssize(svg)));
    QGuiApplication::clipboard()->setMimeData(copy.release());
}

void MainWindow::saveImage()
{
    if (!saveDialog_->exec()) return;
    SavePicture(QFile::encodeName(saveDialog_->fileName()).toStdString(), picture_->bitmap());
}

void MainWindow::initialize()
{
    rightBox_->setText(QStringLiteral("0"));
    middleBox_->setText(QStringLiteral("0"));
    leftBox_->setText(QStringLiteral("0"));
    drawBarcode();
    logo_->setPicture(loadBitmapResource(toQString(layout::kLogoResource), resourceRoot_));
}

void MainWindow::keepOuterSize()
{
    setOuterWidth(layout::kOuterWidth);
    setOuterHeight(layout::kOuterHeight);
}

QSize MainWindow::frameExtra() const
{
    return frameGeometry().size() - size();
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

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    VelmoraApplication::guard([this] { keepOuterSize(); });
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The frame's size becomes known once the window manager has framed the window; the outer
    // size then has to be set again.
    if (frameGeometry().size() != QSize(layout::kOuterWidth, layout::kOuterHeight))
        VelmoraApplication::guard([this] { keepOuterSize(); });
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    constexpr Qt::WindowStates kFilling = Qt::WindowMaximized | Qt::WindowFullScreen;
    if ((windowState() & kFilling) == 0) return;
    // A maximised window keeps the corner the system gave it and the window's own size. The state
    // is left once the change has been handled, not inside it.
    QMetaObject::invokeMethod(
        this,
        [this, kFilling] {
            const QPoint corner = frameGeometry().topLeft();
            setWindowState(windowState() & ~kFilling);
            move(corner);
            VelmoraApplication::guard([this] { keepOuterSize(); });
        },
        Qt::QueuedConnection);
}

std::unique_ptr<MainWindow> createMainWindow(const QString& resourceRoot)
{
    auto window = std::make_unique<MainWindow>(resourceRoot);
    VelmoraApplication::setMainWindow(window.get());
    VelmoraApplication::guard([&window] { window->initialize(); });
    return window;
}

}  // namespace velmora
