#include "app/tform1.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <utility>

#include "app/timage.h"
#include "app/tsavedialog.h"
#include "app/velmoraapplication.h"
#include "barcode/drawing.h"
#include "barcode/numberentry.h"
#include "export/filesaver.h"

velmora::TForm1* Form1 = nullptr;
std::unique_ptr<velmora::Bitmap> WorkBitmap;

namespace velmora {

namespace {

// The size the window is made with, before FormResize first sets it.
constexpr int kDescribedWidth = 530;
constexpr int kDescribedHeight = 457;

// The first family of the list that the system has. Looked up in the list of installed families:
// asking the font system about families it lacks costs milliseconds at every start.
QString WindowFamily()
{
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        // The first two are the designed font; the next ones have the metrics of a common narrow
        // sans-serif; the last one is on nearly every Linux system.
        for (const char* name : {"MS Sans Serif", "Microsoft Sans Serif", "Arial",
                                 "Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"}) {
            for (const QString& listed : installed) {
                // A family that several foundries make is listed as "Name [foundry]".
                if (listed.section(QStringLiteral(" ["), 0, 0) == QLatin1String(name))
                    return listed;
            }
        }
        return QString();
    }();
    return family;
}

QFont WindowFont(int pixels, bool bold)
{
    QFont font;
    if (!WindowFamily().isEmpty()) font.setFamily(WindowFamily());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, const QFont* font)
{
    auto* label = new QLabel(text, parent);
    if (font != nullptr) label->setFont(*font);
    label->move(x, y);
    label->adjustSize();
    return label;
}

QLineEdit* MakeBox(QWidget* parent, int x)
{
    auto* box = new QLineEdit(parent);
    box->setGeometry(x, 40, 41, 21);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int y)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(16, y, 121, 25);
    // Neither is the window's default; Enter, like Space, presses the one that has the focus.
    button->setAutoDefault(true);
    return button;
}

}  // namespace

TForm1::TForm1(const QString& resourceRoot, QWidget* parent)
    : QWidget(parent), resourceRoot_(resourceRoot)
{
    Form1 = this;
    setWindowTitle(QStringLiteral("Velmora"));
    setFont(WindowFont(11, false));
    BuildControls();
    move(kLeft, kTop);
    resize(kDescribedWidth, kDescribedHeight);
}

TForm1::~TForm1()
{
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidgetResizable(true);
    layout->addWidget(scrollArea_);
    // A child of the window from the start, so that the labels size themselves in its font.
    client_ = new QWidget(scrollArea_);

    const QFont labelFont = WindowFont(16, true);
    Image1 = new TImage(client_);
    Image1->setGeometry(16, 80, 281, 145);
    BitBtn1 = MakeButton(client_, QStringLiteral("Dessiner Velmora"), 240);
    Button1 = MakeButton(client_, QStringLiteral("Enregistrer"), 272);
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->DefaultExt = QStringLiteral("bmp");
    SaveDialog1->Filter = QStringLiteral("bmp|*.bmp");
    code_decimal3 = MakeBox(client_, 40);
    code_decimal2 = MakeBox(client_, 128);
    code_decimal1 = MakeBox(client_, 224);
    Label1 = MakeLabel(client_, QStringLiteral("nombre 1"), 24, 16, &labelFont);
    Label2 = MakeLabel(client_, QStringLiteral("nombre 2"), 112, 16, &labelFont);
    Label3 = MakeLabel(client_, QStringLiteral("nombre 3"), 208, 16, &labelFont);
    Image2 = new TImage(client_);
    Image2->setGeometry(160, 240, 137, 33);
    Label4 = MakeLabel(client_, QStringLiteral("© 2026 Velmora"), 184, 280, nullptr);

    // Scroll bars only when the client area cannot hold every control.
    client_->setMinimumSize(client_->childrenRect().bottomRight().x() + 1,
                            client_->childrenRect().bottomRight().y() + 1);
    scrollArea_->setWidget(client_);

    setTabOrder(BitBtn1, Button1);
    setTabOrder(Button1, code_decimal3);
    setTabOrder(code_decimal3, code_decimal2);
    setTabOrder(code_decimal2, code_decimal1);
    BitBtn1->setFocus();

    // The controls' names, for tests and accessibility tools.
    // clang-format off
    const std::pair<QObject*, const char*> names[] = {
        {Image1, "Image1"}, {BitBtn1, "BitBtn1"}, {Button1, "Button1"},
        {SaveDialog1, "SaveDialog1"}, {code_decimal3, "code_decimal3"},
        {code_decimal2, "code_decimal2"}, {code_decimal1, "code_decimal1"}, {Label1, "Label1"},
        {Label2, "Label2"}, {Label3, "Label3"}, {Image2, "Image2"}, {Label4, "Label4"}};
    // clang-format on
    for (const auto& [control, name] : names) control->setObjectName(QString::fromLatin1(name));

    connect(BitBtn1, &QPushButton::clicked, this,
            [this] { VelmoraApplication::Guard([this] { BitBtn1Click(); }); });
    connect(Button1, &QPushButton::clicked, this,
            [this] { VelmoraApplication::Guard([this] { Button1Click(); }); });
}

void TForm1::BitBtn1Click()
{
    WorkBitmap.reset();
    WorkBitmap = std::make_unique<Bitmap>(NewPicture());
    Canvas canvas(*WorkBitmap);
    DrawFrame(canvas);
    DrawChevronBand(canvas);
    const BarPattern pattern =
        BuildBarPattern(code_decimal3->text().toStdString(), code_decimal2->text().toStdString(),
                        code_decimal1->text().toStdString());
    DrawBars(canvas, pattern);
    Image1->SetBitmap(*WorkBitmap);
}

void TForm1::Button1Click()
{
    if (!SaveDialog1->Execute()) return;
    SavePicture(QFile::encodeName(SaveDialog1->FileName).toStdString(), Image1->PictureBitmap());
}

void TForm1::FormCreate()
{
    code_decimal1->setText(QStringLiteral("0"));
    code_decimal2->setText(QStringLiteral("0"));
    code_decimal3->setText(QStringLiteral("0"));
    BitBtn1Click();
    Image2->SetPicture(LoadBitmapResource(QStringLiteral("live"), resourceRoot_));
}

void TForm1::FormResize()
{
    SetOuterWidth(kOuterWidth);
    SetOuterHeight(kOuterHeight);
}

QSize TForm1::FrameExtra() const
{
    return frameGeometry().size() - size();
}

void TForm1::SetOuterWidth(int width)
{
    const int inner = width - FrameExtra().width();
    if (this->width() != inner) resize(inner, height());
}

void TForm1::SetOuterHeight(int height)
{
    const int inner = height - FrameExtra().height();
    if (this->height() != inner) resize(width(), inner);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    VelmoraApplication::Guard([this] { FormResize(); });
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The frame's size becomes known once the window manager has framed the window; the outer
    // size then has to be set again.
    if (frameGeometry().size() != QSize(kOuterWidth, kOuterHeight))
        VelmoraApplication::Guard([this] { FormResize(); });
}

void TForm1::changeEvent(QEvent* event)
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
            VelmoraApplication::Guard([this] { FormResize(); });
        },
        Qt::QueuedConnection);
}

std::unique_ptr<TForm1> CreateForm1(const QString& resourceRoot)
{
    auto form = std::make_unique<TForm1>(resourceRoot);
    VelmoraApplication::SetMainWindow(form.get());
    VelmoraApplication::Guard([&form] { form->FormCreate(); });
    return form;
}

}  // namespace velmora
