// SPDX-License-Identifier: MIT
// The main window, driven as a user drives it: start-up state, draw, rejected texts, save through
// the real dialog, size handling, the missing logo, the error box, and the compiled-in pictures;
// what a screen reader finds (QAccessible) and keyboard-only use; pictures read from a drop, the
// clipboard and the open dialog.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QDir>
#include <QScopeGuard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string_view>

#include "faces/qt/resourcelookup.h"
#include "tests/window/accessibletable.h"
#include "faces/qt/imageview.h"
#include "faces/qt/mainwindow.h"
#include "faces/qt/printing.h"
#include "faces/qt/qtext.h"
#include "faces/qt/savedialog.h"
#include "faces/qt/velmoraapplication.h"
#include "faces/qt/windowframe.h"
#include "faces/window/layout.h"
#include "faces/window/texts.h"
#include "engine/barcode/drawing.h"
#include "engine/barcode/failure.h"
#include "engine/barcode/numberentry.h"
#include "engine/codec/bmpencoder.h"
#include "engine/codec/pictureformat.h"
#include "engine/codec/pngencoder.h"

using velmora::ImageView;
using velmora::MainWindow;
using velmora::SaveDialog;
namespace layout = velmora::layout;

Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// What a modal message box showed before it was closed with OK.
struct BoxSeen {
    int count = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    QAccessible::Role role = QAccessible::NoRole;  // as a screen reader gets it
    QString spoken;                                  // its accessible name and value
};

// Runs action; every modal message box that opens meanwhile is recorded and closed with OK.
BoxSeen RunAnsweringBoxes(const std::function<void()>& action)
{
    BoxSeen seen;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        ++seen.count;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->buttons().size();
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box)) {
            seen.role = accessible->role();
            seen.spoken = accessible->text(QAccessible::Name) + '\n' + accessible->text(QAccessible::Value);
        }
        box->button(QMessageBox::Ok)->click();
    });
    timer.start();
    action();
    return seen;
}

// Runs action; every save dialog that opens meanwhile is handed to answer, which must close it.
int RunAnsweringDialogs(const std::function<void()>& action, const std::function<void(QFileDialog*)>& answer)
{
    int count = 0;
    bool answering = false;  // typing runs the event loop, and so this timer, again
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (answering || dialog == nullptr || !dialog->isVisible()) return;
        answering = true;
        ++count;
        answer(dialog);
        if (dialog->isVisible()) dialog->reject();  // an answer that failed must not hang the test
        answering = false;
    });
    timer.start();
    action();
    return count;
}

QAbstractButton* DialogButton(QFileDialog* dialog, QDialogButtonBox::StandardButton which)
{
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return buttons != nullptr ? buttons->button(which) : nullptr;
}

// Types a name into the dialog's name box and confirms it with the Save button.
void TypeAndSave(QFileDialog* dialog, const QString& name)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit != nullptr);
    // As a user types: in the active dialog, into the focused name box.
    dialog->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, name);
    QAbstractButton* save = DialogButton(dialog, QDialogButtonBox::Save);
    QVERIFY(save != nullptr);
    save->click();
}

void Type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

velmora::Bitmap PictureOf(const QString& left, const QString& middle, const QString& right)
{
    return velmora::DrawPicture(
        velmora::BuildBarPattern(left.toStdString(), middle.toStdString(), right.toStdString()));
}

// Runs a program to its end; its standard output, or a failure of the test.
QByteArray RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning("%s: %s", qPrintable(program), process.readAllStandardError().constData());
    return process.readAllStandardOutput();
}

// A page rasterised by Ghostscript at its resolution without smoothing, one byte a dot.
QImage Rasterise(const QString& pdf, int dpi)
{
    const QString pgm = pdf + QStringLiteral(".pgm");
    RunTool(QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pgmraw",
                                   "-r" + QString::number(dpi), "-dGraphicsAlphaBits=1",
                                   "-dTextAlphaBits=1", "-sOutputFile=" + pgm, pdf});
    QImageReader reader(pgm, "PGM");
    reader.setAllocationLimit(1024);  // MB: an A4 page at 600 dpi passes Qt's default limit
    return reader.read();
}

// Every pixel of the picture, as Image1 paints it on screen, equals the engine's.
bool ShowsPicture(ImageView* image, const velmora::Bitmap& expected)
{
    const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
            const velmora::Color colour = expected.Pixel(x, y);
            if (shown.pixel(x, y) != qRgb(colour.red, colour.green, colour.blue)) return false;
        }
    }
    return true;
}

QByteArray ReadAll(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray BmpOf(const velmora::Bitmap& bitmap)
{
    const std::vector<std::uint8_t> bytes = velmora::EncodeBmp(bitmap);
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

QByteArray PngOf(const velmora::Bitmap& bitmap)
{
    const std::vector<std::uint8_t> bytes = velmora::EncodePng(bitmap);
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The boxes' texts, left to right.
QStringList BoxTexts(const QList<QLineEdit*>& boxes)
{
    QStringList texts;
    for (const QLineEdit* box : boxes) texts << box->text();
    return texts;
}

quint32 U32(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

quint16 U16(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

// The window's control of that object name; the test stops at once when there is none.
template <typename T>
T* Find(QObject* window, std::string_view name)
{
    T* control = window->findChild<T*>(velmora::toQString(name));
    if (control == nullptr) qFatal("no control %.*s", static_cast<int>(name.size()), name.data());
    return control;
}

// The control of the window description, by the object name the description gives it.
template <typename T>
T* Find(QObject* window, velmora::layout::Control control)
{
    return Find<T>(window, velmora::layout::Info(control).name);
}

// An object whose handler of user events throws what it is given.
class Thrower : public QObject {
public:
    explicit Thrower(std::function<void()> raise) : raise_(std::move(raise)) {}
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User) raise_();
        return QObject::event(event);
    }

private:
    std::function<void()> raise_;
};

}  // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpState();
    void controls_data();
    void controls();
    void keyboard();
    void shortcuts();
    void focusVisible();
    void accessibility_data();
    void accessibility();
    void accessibleDescriptionFollowsDraws();
    void darkPalette();
    void draw_data();
    void draw();
    void rejectedText_data();
    void rejectedText();
    void saveWritesShownPicture_data();
    void saveWritesShownPicture();
    void copyPutsShownPictureOnClipboard();
    void saveRemembersNameAndCancelWritesNothing();
    void saveFailure();
    void printKeyOpensPrintDialog();
    void readDrop_data();
    void readDrop();
    void readClipboard_data();
    void readClipboard();
    void copyThenPasteReadsBack();
    void openKeyReadsChosenFile();
    void printTrueSize_data();
    void printTrueSize();
    void dialogPlacement_data();
    void dialogPlacement();
    void formResize_data();
    void formResize();
    void maximise();
    void fullScreen_data();
    void fullScreen();
    void titleBarAboveTheScreen();
    void wholeOnTheScreen();
    void clientInsideTheFrame_data();
    void clientInsideTheFrame();
    void settingsInTheTestsHome();
    void dialogListInFrench();
    void missingLogo();
    void errorBox_data();
    void errorBox();
    void resourceLookup_data();
    void resourceLookup();
    void logoFormat();
    void iconFormat();

private:
    std::unique_ptr<MainWindow> form_;
    // The controls, found by their object names.
    ImageView* picture_ = nullptr;
    QPushButton* drawButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    SaveDialog* saveDialog_ = nullptr;
    QLineEdit* leftBox_ = nullptr;
    QLineEdit* middleBox_ = nullptr;
    QLineEdit* rightBox_ = nullptr;
    ImageView* logo_ = nullptr;
};

void TestWindow::init()
{
    form_ = velmora::createMainWindow();
    picture_ = Find<ImageView>(form_.get(), layout::kPicture);
    drawButton_ = Find<QPushButton>(form_.get(), layout::kDrawButton);
    saveButton_ = Find<QPushButton>(form_.get(), layout::kSaveButton);
    saveDialog_ = Find<SaveDialog>(form_.get(), "SaveDialog1");
    leftBox_ = Find<QLineEdit>(form_.get(), layout::kLeftBox);
    middleBox_ = Find<QLineEdit>(form_.get(), layout::kMiddleBox);
    rightBox_ = Find<QLineEdit>(form_.get(), layout::kRightBox);
    logo_ = Find<ImageView>(form_.get(), layout::kLogo);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestWindow::cleanup()
{
    form_.reset();
}

void TestWindow::startUpState()
{
    QCOMPARE(velmora::VelmoraApplication::mainWindow(), form_.get());
    QCOMPARE(form_->windowTitle(), QStringLiteral("Velmora"));
    QCOMPARE(form_->frameGeometry(), QRect(248, 122, 326, 356));
    QCOMPARE(leftBox_->text(), QStringLiteral("0"));
    QCOMPARE(middleBox_->text(), QStringLiteral("0"));
    QCOMPARE(rightBox_->text(), QStringLiteral("0"));

    const velmora::Bitmap zeros = velmora::DrawPicture(velmora::CodeNumbers(0, 0, 0));
    QVERIFY(picture_->bitmap() == zeros);
    QVERIFY(*form_->workBitmap() == zeros);
    QVERIFY(ShowsPicture(picture_, zeros));

    const QImage logo = logo_->picture();
    QCOMPARE(logo.size(), QSize(133, 36));
    QCOMPARE(logo.format(), QImage::Format_Indexed8);
    QCOMPARE(logo.colorCount(), 256);
    QCOMPARE(logo_->grab().toImage().pixel(10, 30), logo.pixel(10, 30));  // unscaled, at the corner

    QCOMPARE(QApplication::focusWidget(), drawButton_);
    QVERIFY(!QApplication::windowIcon().isNull());
}

void TestWindow::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");  // a label's: its designed box, which its text must fit
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fontPixels");
    QTest::addColumn<bool>("bold");

    QTest::newRow("Label1") << "QLabel" << QRect(24, 16, 76, 20) << "nombre 1" << 16 << true;
    QTest::newRow("Label2") << "QLabel" << QRect(112, 16, 76, 20) << "nombre 2" << 16 << true;
    QTest::newRow("Label3") << "QLabel" << QRect(208, 16, 76, 20) << "nombre 3" << 16 << true;
    QTest::newRow("code_decimal3") << "QLineEdit" << QRect(40, 40, 41, 21) << "0" << 11 << false;
    QTest::newRow("code_decimal2") << "QLineEdit" << QRect(128, 40, 41, 21) << "0" << 11 << false;
    QTest::newRow("code_decimal1") << "QLineEdit" << QRect(224, 40, 41, 21) << "0" << 11 << false;
    QTest::newRow("Image1") << "velmora::ImageView" << QRect(16, 80, 281, 145) << "" << 11 << false;
    QTest::newRow("BitBtn1") << "QPushButton" << QRect(16, 240, 121, 25) << "Dessiner Velmora" << 11 << false;
    QTest::newRow("Button1") << "QPushButton" << QRect(16, 272, 121, 25) << "Enregistrer" << 11 << false;
    QTest::newRow("Image2") << "velmora::ImageView" << QRect(160, 240, 137, 33) << "" << 11 << false;
    QTest::newRow("Label4") << "QLabel" << QRect(184, 280, 78, 13) << "© Velmora" << 11 << false;
}

void TestWindow::controls()
{
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(int, fontPixels);
    QFETCH(bool, bold);

    auto* control = form_->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control != nullptr);
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), kind);
    QVERIFY(control->isVisible() && control->isEnabled());
    QCOMPARE(control->pos(), geometry.topLeft());
    QCOMPARE(control->font().pixelSize(), fontPixels);
    QCOMPARE(control->font().bold(), bold);
    // A family with the designed font's metrics (fonts-liberation2 on Debian), so that the texts
    // take the room they were designed with.
    const QStringList metricCompatible{"MS Sans Serif", "Microsoft Sans Serif", "Arial",
                                       "Liberation Sans", "Arimo"};
    QVERIFY2(metricCompatible.contains(QFontInfo(control->font()).family()),
             qPrintable(QFontInfo(control->font()).family()));
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // Sized to its text, which fits the box it was designed with.
        QCOMPARE(label->text(), text);
        QCOMPARE(label->size(), label->sizeHint());
        QVERIFY2(label->width() <= geometry.width() && label->height() <= geometry.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(label->width()).arg(label->height())));
    } else {
        QCOMPARE(control->size(), geometry.size());
    }
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(box->text(), text);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), text);
        QVERIFY(!button->isDefault() || button->hasFocus());  // only the focused one takes Enter
    }

    // No two controls overlap.
    const QList<QWidget*> all = control->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(all.size(), 11);
    for (QWidget* other : all) {
        if (other == control) continue;
        QVERIFY2(!other->geometry().intersects(control->geometry()), qPrintable(other->objectName()));
    }
}

void TestWindow::keyboard()
{
    const QList<QWidget*> forward{saveButton_, leftBox_, middleBox_,
                                  rightBox_, drawButton_};
    for (QWidget* expected : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    const QList<QWidget*> backward{rightBox_, middleBox_, leftBox_,
                                   saveButton_, drawButton_};
    for (QWidget* expected : backward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
    // Space and Enter on the focused draw button draw; Enter in a box draws, the focus staying.
    Type(leftBox_, QStringLiteral("255"));
    QTest::keyClick(leftBox_, Qt::Key_Return);
    QVERIFY(picture_->bitmap() == PictureOf("255", "0", "0"));
    QCOMPARE(QApplication::focusWidget(), leftBox_);
    Type(rightBox_, QStringLiteral("1"));
    QTest::keyClick(rightBox_, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(picture_->bitmap() == PictureOf("255", "0", "1"));
    Type(middleBox_, QStringLiteral("7"));
    QTest::keyClick(middleBox_, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), drawButton_);
    QTest::keyClick(drawButton_, Qt::Key_Space);
    QVERIFY(picture_->bitmap() == PictureOf("255", "7", "1"));
    Type(middleBox_, QStringLiteral("8"));
    drawButton_->setFocus();
    QTest::keyClick(drawButton_, Qt::Key_Return);
    QVERIFY(picture_->bitmap() == PictureOf("255", "8", "1"));

    // A rejected text typed and Enter: the error box, closed with Enter; the focus comes back.
    Type(rightBox_, QStringLiteral("z"));
    const BoxSeen seen = RunAnsweringBoxes([&] { QTest::keyClick(rightBox_, Qt::Key_Return); });
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text, QStringLiteral("'z' n'est pas une valeur entière correcte."));
    QVERIFY(picture_->bitmap() == PictureOf("255", "8", "1"));
    QTRY_COMPARE(QApplication::focusWidget(), rightBox_);
}

// Ctrl+S opens the save dialog from any control; what it saves is the picture shown.
void TestWindow::shortcuts()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Type(leftBox_, QStringLiteral("9"));
    QTest::keyClick(leftBox_, Qt::Key_Return);
    for (QWidget* from : QList<QWidget*>{leftBox_, drawButton_, rightBox_}) {
        from->setFocus();
        const QString name = folder.filePath(from->objectName());
        const int dialogs = RunAnsweringDialogs(
            [&] { QTest::keyClick(from, Qt::Key_S, Qt::ControlModifier); },
            [&](QFileDialog* dialog) { TypeAndSave(dialog, name); });
        QCOMPARE(dialogs, 1);
        QCOMPARE(ReadAll(name + ".bmp"), BmpOf(PictureOf("9", "0", "0")));
        QTRY_COMPARE(QApplication::focusWidget(), from);
    }
}

// The control with the focus looks different from itself without it: buttons and boxes.
void TestWindow::focusVisible()
{
    for (QWidget* control : QList<QWidget*>{drawButton_, saveButton_, leftBox_, middleBox_, rightBox_}) {
        control->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control->hasFocus());
        const QImage focused = control->grab().toImage();
        picture_->setFocusPolicy(Qt::StrongFocus);  // somewhere else to put the focus
        picture_->setFocus();
        QTRY_VERIFY(!control->hasFocus());
        const QImage unfocused = control->grab().toImage();
        picture_->setFocusPolicy(Qt::NoFocus);
        QVERIFY2(focused != unfocused, qPrintable(control->objectName()));
    }
}

namespace {

QString RoleWord(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::StaticText: return QStringLiteral("label");
    case QAccessible::EditableText: return QStringLiteral("text");
    case QAccessible::PushButton: return QStringLiteral("button");
    case QAccessible::Graphic: return QStringLiteral("image");
    default: return QString::number(role);
    }
}

QString RoleWord(velmora::testing::ExpectedRole role)
{
    using velmora::testing::ExpectedRole;
    switch (role) {
    case ExpectedRole::kLabel: return QStringLiteral("label");
    case ExpectedRole::kText: return QStringLiteral("text");
    case ExpectedRole::kButton: return QStringLiteral("button");
    case ExpectedRole::kImage: return QStringLiteral("image");
    }
    return {};
}

}  // namespace

void TestWindow::accessibility_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("labelledBy");
    for (const auto& row : velmora::testing::kExpectedAccessible) {
        QTest::newRow(row.object.data())
            << RoleWord(row.role) << velmora::toQString(row.name)
            << velmora::toQString(row.description) << velmora::toQString(row.labelledBy);
    }
}

// What a screen reader finds, through the same interfaces the AT-SPI bridge reads.
void TestWindow::accessibility()
{
    QFETCH(QString, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, labelledBy);

    auto* control = form_->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control != nullptr);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible != nullptr && accessible->isValid());
    QCOMPARE(RoleWord(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    QVERIFY(!accessible->state().invisible);
    QCOMPARE(accessible->state().focusable, control->focusPolicy() != Qt::NoFocus);

    // A box is labelled by its label (buddy), which is its label for it.
    QStringList labels;
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label))
        labels << other->object()->objectName();
    QCOMPARE(labels.join(','), labelledBy);
    if (!labelledBy.isEmpty())
        QCOMPARE(Find<QLabel>(form_.get(), labelledBy.toStdString())->buddy(), control);
}

// The picture's description says the numbers of each complete draw, a sensible one before any,
// and is kept by a rejected draw; the change is announced to screen readers.
void TestWindow::accessibleDescriptionFollowsDraws()
{
    auto* accessible = QAccessible::queryAccessibleInterface(picture_);
    QVERIFY(accessible != nullptr);
    Type(leftBox_, QStringLiteral("$FF"));
    Type(middleBox_, QStringLiteral("-7"));
    Type(rightBox_, QStringLiteral(" 12"));
    QTest::keyClick(rightBox_, Qt::Key_Return);
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Code-barres des nombres 255, -7 et 12"));
    Type(middleBox_, QStringLiteral("?"));
    const BoxSeen seen = RunAnsweringBoxes([&] { QTest::keyClick(middleBox_, Qt::Key_Return); });
    QCOMPARE(seen.count, 1);
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Code-barres des nombres 255, -7 et 12"));

    MainWindow fresh;  // built, not yet started: nothing drawn
    auto* freshPicture = Find<ImageView>(&fresh, layout::kPicture);
    QCOMPARE(QAccessible::queryAccessibleInterface(freshPicture)->text(QAccessible::Description),
             QStringLiteral("Aucun code-barres dessiné"));
}

// A dark palette set while the window runs (as a desktop's theme change does): everything but the
// code follows it, the code stays black on white exactly. The screenshot is kept in the folder
// VELMORA_TEST_ARTEFACTS (default: artefacts/ in the current folder).
void TestWindow::darkPalette()
{
    const QPalette light = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
    dark.setColor(QPalette::Text, QColor(0xff, 0xff, 0x00));
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xff, 0xff, 0xff));
    dark.setColor(QPalette::Highlight, QColor(0x00, 0x80, 0xff));
    dark.setColor(QPalette::HighlightedText, QColor(0x00, 0x00, 0x00));
    Type(leftBox_, QStringLiteral("1"));
    QTest::keyClick(leftBox_, Qt::Key_Return);
    QApplication::setPalette(dark);
    const auto restore = qScopeGuard([&light] { QApplication::setPalette(light); });
    QTRY_COMPARE(form_->palette().color(QPalette::Window), dark.color(QPalette::Window));

    const QImage shot = form_->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString folder = qEnvironmentVariable("VELMORA_TEST_ARTEFACTS", QStringLiteral("artefacts"));
    QDir().mkpath(folder);
    QVERIFY(shot.save(folder + QStringLiteral("/window-dark.png")));

    auto colourAt = [this, &shot](QWidget* widget, QPoint point) {
        return QColor(shot.pixel(widget->mapTo(form_.get(), point)));
    };
    // Some pixel of the control within `tolerance` of the colour in every channel (text is smoothed).
    auto has = [this, &shot](QWidget* widget, const QColor& colour, int tolerance = 0) {
        const QRect area(widget->mapTo(form_.get(), QPoint(0, 0)), widget->size());
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor seen(shot.pixel(x, y));
                if (std::abs(seen.red() - colour.red()) <= tolerance &&
                    std::abs(seen.green() - colour.green()) <= tolerance &&
                    std::abs(seen.blue() - colour.blue()) <= tolerance)
                    return true;
            }
        return false;
    };
    QCOMPARE(colourAt(picture_, QPoint(-3, 10)), dark.color(QPalette::Window));  // beside the code
    QCOMPARE(colourAt(picture_, QPoint(280, 20)), dark.color(QPalette::Window));  // its spare column
    QVERIFY(has(Find<QLabel>(form_.get(), layout::kLeftLabel), dark.color(QPalette::WindowText), 0x30));
    QVERIFY(has(middleBox_, dark.color(QPalette::Base)));  // not focused, nothing selected
    QVERIFY(has(middleBox_, dark.color(QPalette::Text), 0x30));
    QVERIFY(has(saveButton_, dark.color(QPalette::ButtonText), 0x30));
    // The code: exactly the picture, black on white.
    const velmora::Bitmap expected = PictureOf("1", "0", "0");
    const QPoint corner = picture_->mapTo(form_.get(), QPoint(0, 0));
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x) {
            const velmora::Color colour = expected.Pixel(x, y);
            QCOMPARE(shot.pixel(corner + QPoint(x, y)), qRgb(colour.red, colour.green, colour.blue));
        }
}

void TestWindow::draw_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("right");

    QTest::newRow("1 2 3") << "1" << "2" << "3";
    QTest::newRow("255 0 0") << "255" << "0" << "0";
    QTest::newRow("blanks, hexadecimal, negative") << "  7" << "$FF" << "-200";
    QTest::newRow("extremes") << "2147483647" << "-2147483648" << "x10";
}

void TestWindow::draw()
{
    QFETCH(QString, left);
    QFETCH(QString, middle);
    QFETCH(QString, right);

    Type(leftBox_, left);
    Type(middleBox_, middle);
    Type(rightBox_, right);
    const BoxSeen seen = RunAnsweringBoxes([&] { QTest::mouseClick(drawButton_, Qt::LeftButton); });

    QCOMPARE(seen.count, 0);
    const velmora::Bitmap expected = PictureOf(left, middle, right);
    QVERIFY(picture_->bitmap() == expected);
    QVERIFY(*form_->workBitmap() == expected);
    QVERIFY(ShowsPicture(picture_, expected));
}

void TestWindow::rejectedText_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty right box") << "5" << "5" << "" << "'' n'est pas une valeur entière correcte.";
    QTest::newRow("blank after digits") << "5" << "12 " << "5"
                                        << "'12 ' n'est pas une valeur entière correcte.";
    QTest::newRow("right box first") << "abc" << "5" << "9x"
                                     << "'9x' n'est pas une valeur entière correcte.";
    QTest::newRow("middle before left") << "abc" << "" << "5" << "'' n'est pas une valeur entière correcte.";
    QTest::newRow("percent sign") << "5%" << "5" << "5" << "'5%' n'est pas une valeur entière correcte.";
    QTest::newRow("out of range") << "2147483648" << "0" << "0"
                                  << "'2147483648' n'est pas une valeur entière correcte.";
    QTest::newRow("non-ASCII") << "5" << "5" << "½" << "'½' n'est pas une valeur entière correcte.";
}

void TestWindow::rejectedText()
{
    QFETCH(QString, left);
    QFETCH(QString, middle);
    QFETCH(QString, right);
    QFETCH(QString, message);

    // A complete picture first, so that "unchanged" means something.
    Type(leftBox_, QStringLiteral("255"));
    QTest::mouseClick(drawButton_, Qt::LeftButton);
    const velmora::Bitmap before = picture_->bitmap();
    QVERIFY(before == PictureOf("255", "0", "0"));

    Type(leftBox_, left);
    Type(middleBox_, middle);
    Type(rightBox_, right);
    middleBox_->setFocus();
    const BoxSeen seen = RunAnsweringBoxes([&] { drawButton_->click(); });

    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, QStringLiteral("Velmora"));
    QCOMPARE(seen.text, message);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);

    QVERIFY(picture_->bitmap() == before);
    QVERIFY(ShowsPicture(picture_, before));
    // The working bitmap stopped before the bars: frame and band only.
    velmora::Bitmap unfinished = velmora::NewPicture();
    velmora::Canvas canvas(unfinished);
    velmora::DrawFrame(canvas);
    velmora::DrawChevronBand(canvas);
    QVERIFY(*form_->workBitmap() == unfinished);

    QCOMPARE(leftBox_->text(), left);
    QCOMPARE(middleBox_->text(), middle);
    QCOMPARE(rightBox_->text(), right);
    QTRY_COMPARE(QApplication::activeWindow(), form_.get());
    QCOMPARE(QApplication::focusWidget(), middleBox_);
}

void TestWindow::copyPutsShownPictureOnClipboard()
{
    Type(leftBox_, QStringLiteral("1"));
    Type(middleBox_, QStringLiteral("2"));
    Type(rightBox_, QStringLiteral("$FF"));
    QTest::mouseClick(drawButton_, Qt::LeftButton);
    const velmora::Bitmap shown = PictureOf("1", "2", "$FF");
    // A rejected draw afterwards leaves the picture shown, and so what is copied, as it was.
    Type(rightBox_, QStringLiteral("x"));
    RunAnsweringBoxes([&] { drawButton_->click(); });
    QTRY_COMPARE(QApplication::activeWindow(), form_.get());
    QGuiApplication::clipboard()->clear();

    drawButton_->setFocus();
    QTest::keyClick(drawButton_, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data != nullptr);
    QVERIFY(data->hasImage());
    const QImage expected = ImageView::toImage(shown).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_RGB32),
             expected);
    const QByteArray png = data->data(QStringLiteral("image/png"));
    const std::vector<std::uint8_t> ourPng = velmora::EncodePng(shown);
    QCOMPARE(png, QByteArray(reinterpret_cast<const char*>(ourPng.data()), std::ssize(ourPng)));
    QCOMPARE(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32), expected);
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    QVERIFY(svg.startsWith("<?xml"));
    QVERIFY(svg.contains("<title>Velmora 1 2 255</title>"));

    // In a number box the keys copy the box's selected text, as in any text box.
    Type(leftBox_, QStringLiteral("42"));
    leftBox_->setFocus();
    leftBox_->selectAll();
    QTest::keyClick(leftBox_, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasImage());
}

// A drop of a local file (the first URL that names one) or of a picture, on the window or on a
// box: the boxes take the code's numbers and the picture is drawn; without a code, the error box.
void TestWindow::readDrop_data()
{
    QTest::addColumn<QStringList>("urls");  // file names in the test's folder, or whole URLs
    QTest::addColumn<QString>("picture");    // image/png data: "code", "blank" or none
    QTest::addColumn<bool>("onBox");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("error");  // %1: the test's folder

    const QStringList read{"12", "34", "56"};
    const QStringList kept{"0", "0", "0"};
    QTest::newRow("file on the window") << QStringList{"code.bmp"} << "" << false << read << "";
    QTest::newRow("file on a box") << QStringList{"code.bmp"} << "" << true << read << "";
    QTest::newRow("first local file")
        << QStringList{"https://exemple.invalid/a.png", "code.bmp", "blank.bmp"} << "" << false << read << "";
    QTest::newRow("picture on a box") << QStringList{} << "code" << true << read << "";
    QTest::newRow("file without a code")
        << QStringList{"blank.bmp"} << "" << false << kept << "%1/blank.bmp : aucun code Velmora trouvé.";
    QTest::newRow("missing file")
        << QStringList{"absent.png"} << "" << true << kept << "%1/absent.png : fichier introuvable.";
    QTest::newRow("picture without a code")
        << QStringList{} << "blank" << false << kept << "Image déposée : aucun code Velmora trouvé.";
}

void TestWindow::readDrop()
{
    QFETCH(QStringList, urls);
    QFETCH(QString, picture);
    QFETCH(bool, onBox);
    QFETCH(QStringList, boxes);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray code = BmpOf(PictureOf("12", "34", "56"));
    const QByteArray blank = PngOf(velmora::Bitmap(280, 140));
    WriteFile(dir.filePath("code.bmp"), code);
    WriteFile(dir.filePath("blank.bmp"), blank);
    QMimeData data;
    QList<QUrl> list;
    for (const QString& url : urls)
        list << (url.contains(':') ? QUrl(url) : QUrl::fromLocalFile(dir.filePath(url)));
    if (!list.isEmpty()) data.setUrls(list);
    if (!picture.isEmpty()) data.setData("image/png", picture == "code" ? PngOf(PictureOf("12", "34", "56")) : blank);

    QWidget* target = onBox ? static_cast<QWidget*>(middleBox_) : form_.get();
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    const BoxSeen seen = RunAnsweringBoxes([&] {
        QApplication::sendEvent(target, &drop);
        QTest::qWait(50);  // the drop is read once it is over
    });
    QVERIFY(drop.isAccepted());
    QCOMPARE(seen.count, error.isEmpty() ? 0 : 1);
    QCOMPARE(seen.text, QString(error).replace("%1", dir.path()));
    QCOMPARE(BoxTexts({leftBox_, middleBox_, rightBox_}), boxes);
    QVERIFY(picture_->bitmap() == PictureOf(boxes[0], boxes[1], boxes[2]));

    // Text dragged onto a box is the box's, as in any text box.
    QMimeData text;
    text.setText("7");
    QDragEnterEvent textEnter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    textEnter.ignore();
    QApplication::sendEvent(form_.get(), &textEnter);
    QVERIFY(!textEnter.isAccepted());
}

// Ctrl+V with a picture on the clipboard reads it, from any control; in a number box, when the
// clipboard also holds text, the box pastes the text. With text alone, a box pastes it.
void TestWindow::readClipboard_data()
{
    QTest::addColumn<QString>("format");  // the picture's MIME type, "image" (a QImage) or none
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("inBox");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("error");

    const QStringList read{"12", "34", "56"};
    const QStringList kept{"0", "0", "0"};
    const QStringList pasted{"0", "7", "0"};
    QTest::newRow("PNG, from a button") << "image/png" << "" << false << read << "";
    QTest::newRow("PNG, in a box") << "image/png" << "" << true << read << "";
    QTest::newRow("BMP, in a box") << "image/bmp" << "" << true << read << "";
    QTest::newRow("image, from a button") << "image" << "" << false << read << "";
    QTest::newRow("PNG and text, in a box") << "image/png" << "7" << true << pasted << "";
    QTest::newRow("PNG and text, from a button") << "image/png" << "7" << false << read << "";
    QTest::newRow("text, in a box") << "" << "7" << true << pasted << "";
    QTest::newRow("text, from a button") << "" << "7" << false << kept << "";
    QTest::newRow("no code") << "blank" << "" << false << kept << "Presse-papiers : aucun code Velmora trouvé.";
}

void TestWindow::readClipboard()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(bool, inBox);
    QFETCH(QStringList, boxes);
    QFETCH(QString, error);

    const velmora::Bitmap code = PictureOf("12", "34", "56");
    auto data = std::make_unique<QMimeData>();
    if (format == "image")
        data->setImageData(ImageView::toImage(code));
    else if (format == "image/bmp")
        data->setData(format, BmpOf(code));
    else if (format == "image/png")
        data->setData(format, PngOf(code));
    else if (format == "blank")
        data->setData("image/png", PngOf(velmora::Bitmap(280, 140)));
    if (!text.isEmpty()) data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data.release());

    QWidget* focus = inBox ? static_cast<QWidget*>(middleBox_) : drawButton_;
    focus->setFocus();
    middleBox_->selectAll();
    const BoxSeen seen = RunAnsweringBoxes([&] { QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier); });
    QCOMPARE(seen.count, error.isEmpty() ? 0 : 1);
    QCOMPARE(seen.text, error);
    QCOMPARE(BoxTexts({leftBox_, middleBox_, rightBox_}), boxes);
    // Read: drawn as if typed; pasted as text: not drawn yet.
    const bool drawn = boxes != QStringList{"0", "7", "0"};
    QVERIFY(picture_->bitmap() == (drawn ? PictureOf(boxes[0], boxes[1], boxes[2]) : PictureOf("0", "0", "0")));
    QTRY_COMPARE(QApplication::focusWidget(), focus);
}

// What Ctrl+C puts on the clipboard, Ctrl+V reads back, from a box as from a button.
void TestWindow::copyThenPasteReadsBack()
{
    for (QWidget* focus : {static_cast<QWidget*>(rightBox_), static_cast<QWidget*>(drawButton_)}) {
        Type(leftBox_, QStringLiteral("255"));
        Type(middleBox_, QStringLiteral("$10"));
        Type(rightBox_, QStringLiteral("3"));
        QTest::keyClick(rightBox_, Qt::Key_Return);
        drawButton_->setFocus();
        QTest::keyClick(drawButton_, Qt::Key_C, Qt::ControlModifier);
        Type(leftBox_, QStringLiteral("0"));
        QTest::keyClick(leftBox_, Qt::Key_Return);
        QVERIFY(picture_->bitmap() == PictureOf("0", "$10", "3"));

        focus->setFocus();
        const BoxSeen seen = RunAnsweringBoxes([&] { QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier); });
        QCOMPARE(seen.count, 0);
        QCOMPARE(BoxTexts({leftBox_, middleBox_, rightBox_}), (QStringList{"255", "16", "3"}));
        QVERIFY(picture_->bitmap() == PictureOf("255", "16", "3"));
    }
}

// Ctrl+O: Qt's open dialog, titled and filtered from the window model, listing picture files in
// any case; a name typed and Enter reads the file; cancelling reads nothing.
void TestWindow::openKeyReadsChosenFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WriteFile(dir.filePath("code.BMP"), BmpOf(PictureOf("12", "34", "56")));
    WriteFile(dir.filePath("photo.JPG"), "x");
    WriteFile(dir.filePath("b.png"), "x");
    WriteFile(dir.filePath("notes.txt"), "x");

    QString title;
    QStringList filters;
    QStringList listed;
    const int dialogs = RunAnsweringDialogs(
        [&] {
            middleBox_->setFocus();
            QTest::keyClick(middleBox_, Qt::Key_O, Qt::ControlModifier);
        },
        [&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            QVERIFY(dialog->acceptMode() == QFileDialog::AcceptOpen);
            dialog->setDirectory(dir.path());
            auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
            QVERIFY(view != nullptr);
            QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 3);
            for (int i = 0; i < 3; ++i) listed << view->model()->index(i, 0, view->rootIndex()).data().toString();
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit != nullptr);
            dialog->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), dialog);
            edit->setFocus();
            QTest::keyClicks(edit, dir.filePath("code.BMP"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
    QCOMPARE(dialogs, 1);
    QCOMPARE(title, QStringLiteral("Ouvrir une image…"));
    QCOMPARE(filters, QStringList{QStringLiteral("Images (*.bmp *.png *.jpg *.jpeg)")});
    listed.sort();
    QCOMPARE(listed, (QStringList{"b.png", "code.BMP", "photo.JPG"}));
    QCOMPARE(BoxTexts({leftBox_, middleBox_, rightBox_}), (QStringList{"12", "34", "56"}));
    QVERIFY(picture_->bitmap() == PictureOf("12", "34", "56"));
    QTRY_COMPARE(QApplication::focusWidget(), middleBox_);

    // Cancelled: nothing read, nothing said; the next dialog opens in the folder of the last file.
    Type(leftBox_, QStringLiteral("1"));
    QString folder;
    const BoxSeen seen = RunAnsweringBoxes([&] {
        RunAnsweringDialogs([&] { QTest::keyClick(leftBox_, Qt::Key_O, Qt::ControlModifier); },
                            [&](QFileDialog* dialog) {
                                folder = dialog->directory().absolutePath();
                                QTest::keyClick(dialog, Qt::Key_Escape);
                            });
    });
    QCOMPARE(seen.count, 0);
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QCOMPARE(BoxTexts({leftBox_, middleBox_, rightBox_}), (QStringList{"1", "34", "56"}));
    QVERIFY(picture_->bitmap() == PictureOf("12", "34", "56"));
}

void TestWindow::printKeyOpensPrintDialog()
{
    // Ctrl+P, wherever the focus is, opens the system's print dialog; cancelling it prints nothing
    // and says nothing.
    int dialogs = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&dialogs] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        ++dialogs;
        dialog->reject();
    });
    timer.start();
    for (QWidget* focus : {static_cast<QWidget*>(drawButton_), static_cast<QWidget*>(middleBox_)}) {
        form_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), form_.get());
        focus->setFocus();
        const BoxSeen seen = RunAnsweringBoxes(
            [&] { QTest::keyClick(focus, Qt::Key_P, Qt::ControlModifier); });
        QCOMPARE(seen.count, 0);
    }
    QCOMPARE(dialogs, 2);
}

void TestWindow::printTrueSize_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QPageSize>("paper");
    QTest::addColumn<int>("scale");  // dots a pixel: the picture nearest 70 mm wide
    QTest::newRow("A4 at 600 dpi") << 600 << QPageSize(QPageSize::A4) << 6;
    QTest::newRow("Letter at 300 dpi") << 300 << QPageSize(QPageSize::Letter) << 3;
    QTest::newRow("A6 at 203 dpi") << 203 << QPageSize(QPageSize::A6) << 2;
    QTest::newRow("62 mm roll at 300 dpi, smaller to fit")
        << 300 << QPageSize(QSizeF(62, 40), QPageSize::Millimeter) << 2;
}

// The printer's PDF file checked from outside: the picture kept as its 280 x 140 pixels, not
// interpolated; rasterised at the printer's resolution, exactly the picture at k x k dots a pixel,
// centred across the page, the numbers under it.
void TestWindow::printTrueSize()
{
    QFETCH(int, dpi);
    QFETCH(QPageSize, paper);
    QFETCH(int, scale);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    const velmora::Bitmap shown = PictureOf("12", "0", "255");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(dpi);
        printer.setPageSize(paper);
        printer.setPageMargins(QMarginsF(3, 3, 3, 3), QPageLayout::Millimeter);
        printer.setOutputFileName(pdf);
        velmora::printTrueSize(printer, shown, QStringLiteral("12 0 255"));
    }
    const QString images = QString::fromUtf8(RunTool(QStringLiteral("pdfimages"), {"-list", pdf}));
    const QStringList rows = images.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 3);  // two heading lines and the picture
    const QStringList columns = rows[2].simplified().split(' ');
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    QVERIFY2(columns.size() >= 14, qPrintable(images));
    QCOMPARE(columns.mid(3, 2), (QStringList{"280", "140"}));
    QVERIFY2(columns[8] == "image", qPrintable(images));  // stored as it is: no lossy JPEG
    QCOMPARE(columns[9], QStringLiteral("no"));           // interp
    QCOMPARE(columns[12].toInt(), qRound(double(dpi) / scale));  // x-ppi
    QVERIFY(QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {pdf, "-"})).contains("12 0 255"));

    const QImage page = Rasterise(pdf, dpi);
    QVERIFY(!page.isNull());
    const auto black = [&page](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    // The picture's corner: its frame's first black dot, from the top left.
    int top = -1, left = -1;
    for (int y = 0; y < page.height() && top < 0; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (black(x, y)) { top = y; left = x; break; }
    QVERIFY(top >= 0);
    QVERIFY(left + 280 * scale <= page.width() && top + 140 * scale <= page.height());
    int wrong = 0;
    for (int y = 0; y < 140 * scale; ++y)
        for (int x = 0; x < 280 * scale; ++x)
            wrong += black(left + x, top + y) != shown.IsBlack(x / scale, y / scale);
    QCOMPARE(wrong, 0);
    // Bars of 3k and 6k dots.
    for (int bar = 0; bar < 25; ++bar) {
        int width = 0;
        while (black(left + (35 + 9 * bar) * scale + width, top + 30 * scale)) ++width;
        QVERIFY(width == 3 * scale || width == 6 * scale);
    }
    // Centred across the page, within 0.1 mm.
    const double centre = left + 140.0 * scale, middle = page.width() / 2.0;
    QVERIFY2(std::abs(centre - middle) * 25.4 / dpi <= 0.1, qPrintable(QString::number(centre - middle)));
    // Nothing black beside the picture on its rows: no smoothing, no stray marks.
    for (int y = top; y < top + 140 * scale; ++y)
        for (int x : {left - 1, left + 280 * scale})
            QVERIFY(!black(x, y));
}

void TestWindow::saveWritesShownPicture_data()
{
    QTest::addColumn<QString>("folders");   // created in the temporary folder before the save
    QTest::addColumn<QString>("fileType");  // the file type chosen in the dialog ("": as it opens)
    QTest::addColumn<QString>("typed");     // typed into the dialog, after the temporary folder
    QTest::addColumn<QString>("written");   // the file expected, after the temporary folder
    QTest::addColumn<QString>("format");    // the format of its bytes
    QTest::addColumn<int>("existingSize");  // bytes of a file already there under that name

    QTest::newRow("extension appended") << "" << "" << "barcode" << "barcode.bmp" << "bmp" << 0;
    QTest::newRow("png typed") << "" << "" << "barcode.png" << "barcode.png" << "png" << 0;
    QTest::newRow("svg typed") << "" << "" << "barcode.svg" << "barcode.svg" << "svg" << 0;
    QTest::newRow("pdf typed") << "" << "" << "barcode.pdf" << "barcode.pdf" << "pdf" << 0;
    QTest::newRow("other extension kept, bmp") << "" << "" << "barcode.txt" << "barcode.txt" << "bmp" << 0;
    QTest::newRow("png chosen, extension appended") << "" << "png" << "barcode" << "barcode.png" << "png" << 0;
    QTest::newRow("existing file replaced") << "" << "" << "old.bmp" << "old.bmp" << "bmp" << 200000;
    const QString deep = QString(100, 'd') + '/' + QString(100, 'e');
    const QString name = deep + '/' + QString(100, 'f');
    QTest::newRow("name over 260 characters") << deep << "" << name << name + ".bmp" << "bmp" << 0;
}

void TestWindow::saveWritesShownPicture()
{
    QFETCH(QString, folders);
    QFETCH(QString, fileType);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, format);
    QFETCH(int, existingSize);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (!folders.isEmpty()) QVERIFY(QDir(dir.path()).mkpath(folders));
    const QString target = dir.filePath(written);
    if (existingSize > 0) {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(existingSize, 'x'));
    }

    // The picture on screen is the one of start-up, 0 0 0; a draw that fails must not change it.
    Type(rightBox_, QStringLiteral("oops"));
    QCOMPARE(RunAnsweringBoxes([&] { drawButton_->click(); }).count, 1);

    BoxSeen seen;
    const int dialogs = RunAnsweringDialogs(
        [&] { seen = RunAnsweringBoxes([&] { QTest::mouseClick(saveButton_, Qt::LeftButton); }); },
        [&](QFileDialog* dialog) {
            if (!fileType.isEmpty()) {
                // As a user chooses it: the list of types, with the arrow keys.
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                QVERIFY(types != nullptr);
                for (int i = 0; i < types->count() && types->currentText() != fileType; ++i)
                    QTest::keyClick(types, Qt::Key_Down);
                QCOMPARE(types->currentText(), fileType);
            }
            TypeAndSave(dialog, dir.filePath(typed));
        });

    QCOMPARE(dialogs, 1);
    QCOMPARE(seen.count, 0);  // no question, no message
    QCOMPARE(saveDialog_->fileName(), target);
    if (!folders.isEmpty()) QVERIFY(target.size() > 260);
    const std::vector<std::uint8_t> expected = velmora::EncodePicture(
        velmora::CodeNumbers(0, 0, 0), *velmora::ParsePictureFormat(format.toStdString()),
        {.title = "Velmora 0 0 0"});
    QCOMPARE(ReadAll(target), QByteArray(reinterpret_cast<const char*>(expected.data()), std::ssize(expected)));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), folders.isEmpty() ? 1 : 0);
}

void TestWindow::saveRemembersNameAndCancelWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(saveDialog_->fileName().isEmpty());

    QString title;
    QStringList filterTexts;
    RunAnsweringDialogs([&] { saveButton_->click(); },
                        [&](QFileDialog* dialog) {
                            title = dialog->windowTitle();
                            if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                                for (int i = 0; i < types->count(); ++i) filterTexts << types->itemText(i);
                            TypeAndSave(dialog, dir.filePath(QStringLiteral("first")));
                        });
    const QString first = dir.filePath(QStringLiteral("first.bmp"));
    QCOMPARE(saveDialog_->fileName(), first);
    QCOMPARE(title, QStringLiteral("Enregistrer sous"));  // Qt's own texts are French
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
             QStringLiteral("Dossier"));
    QCOMPARE(filterTexts, (QStringList{QStringLiteral("bmp"), QStringLiteral("png"), QStringLiteral("svg"),
                                        QStringLiteral("pdf")}));
    const QByteArray saved = ReadAll(first);

    // The next dialog opens on the remembered name; cancelling it writes nothing and keeps it.
    QString offered;
    QString folder;
    RunAnsweringDialogs([&] { saveButton_->click(); },
                        [&](QFileDialog* dialog) {
                            offered = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                            folder = dialog->directory().absolutePath();
                            auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
                            QTest::keyClicks(edit, "x");
                            DialogButton(dialog, QDialogButtonBox::Cancel)->click();
                        });
    QCOMPARE(offered, QStringLiteral("first.bmp"));
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QCOMPARE(saveDialog_->fileName(), first);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("first.bmp")});

    // Escape cancels too; a second save with no draw between writes the same bytes.
    RunAnsweringDialogs([&] { saveButton_->click(); },
                        [&](QFileDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    QCOMPARE(saveDialog_->fileName(), first);
    RunAnsweringDialogs([&] { saveButton_->click(); },
                        [&](QFileDialog* dialog) { DialogButton(dialog, QDialogButtonBox::Save)->click(); });
    QCOMPARE(ReadAll(first), saved);
}

void TestWindow::saveFailure()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missing = dir.filePath(QStringLiteral("missing/x.bmp"));

    BoxSeen seen;
    RunAnsweringDialogs([&] { seen = RunAnsweringBoxes([&] { saveButton_->click(); }); },
                        [&](QFileDialog* dialog) { TypeAndSave(dialog, missing); });

    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, QStringLiteral("Velmora"));
    QCOMPARE(seen.text, QStringLiteral("Impossible de créer le fichier %1 : dossier introuvable.").arg(missing));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(saveDialog_->fileName(), missing);  // the failed name is offered next time
    QVERIFY(!QFileInfo::exists(missing));
    QTRY_COMPARE(QApplication::activeWindow(), form_.get());
}

void TestWindow::dialogPlacement_data()
{
    QTest::addColumn<QRect>("monitor");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QPoint>("corner");

    QTest::newRow("centred, a third above") << QRect(0, 0, 1024, 768) << QSize(500, 300) << QPoint(262, 156);
    QTest::newRow("shares rounded down") << QRect(0, 0, 1025, 769) << QSize(500, 300) << QPoint(262, 156);
    QTest::newRow("second monitor") << QRect(1920, 100, 1280, 1024) << QSize(600, 424) << QPoint(2260, 300);
}

void TestWindow::dialogPlacement()
{
    QFETCH(QRect, monitor);
    QFETCH(QSize, outer);
    QFETCH(QPoint, corner);
    QCOMPARE(SaveDialog::placementOn(monitor, outer), corner);

    // The real dialog lands there on the window's monitor.
    QRect placed;
    RunAnsweringDialogs([&] { saveButton_->click(); },
                        [&](QFileDialog* dialog) {
                            placed = dialog->frameGeometry();
                            dialog->reject();
                        });
    const QRect screen = form_->screen()->availableGeometry();
    QCOMPARE(placed.topLeft(), SaveDialog::placementOn(screen, placed.size()));
    // Whole on the screen, whatever the scale factor (the test runs at 1 and at 2).
    QVERIFY2(screen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                     .arg(placed.x()).arg(placed.y())
                                                     .arg(placed.width()).arg(placed.height())
                                                     .arg(screen.width()).arg(screen.height())));
}

void TestWindow::formResize_data()
{
    QTest::addColumn<QRect>("changed");  // the outer geometry the user's drag asks for
    QTest::addColumn<QPoint>("corner");  // where the window ends, always 326 x 356

    QTest::newRow("right and bottom edges") << QRect(248, 122, 500, 420) << QPoint(248, 122);
    QTest::newRow("height only") << QRect(248, 122, 326, 300) << QPoint(248, 122);
    QTest::newRow("smaller") << QRect(248, 122, 100, 80) << QPoint(248, 122);
    QTest::newRow("left edge") << QRect(200, 122, 374, 356) << QPoint(200, 122);
    QTest::newRow("top edge") << QRect(248, 100, 326, 378) << QPoint(248, 100);
}

void TestWindow::formResize()
{
    QFETCH(QRect, changed);
    QFETCH(QPoint, corner);

    const QMargins frame(form_->geometry().left() - form_->frameGeometry().left(),
                         form_->geometry().top() - form_->frameGeometry().top(),
                         form_->frameGeometry().right() - form_->geometry().right(),
                         form_->frameGeometry().bottom() - form_->geometry().bottom());
    form_->setGeometry(changed.marginsRemoved(frame));
    QTRY_COMPARE(form_->frameGeometry(), QRect(corner, QSize(326, 356)));
    QCOMPARE(picture_->bitmap() == velmora::DrawPicture(velmora::CodeNumbers(0, 0, 0)), true);
}

// The window is whole on its screen: at 248, 122 where that fits, moved up and left as little as
// needed where it does not (run at twice the scale too).
void TestWindow::wholeOnTheScreen()
{
    const QRect area = form_->screen()->availableGeometry();
    const QRect frame = form_->frameGeometry();
    QCOMPARE(frame.size(), QSize(326, 356));
    QCOMPARE(frame.topLeft(), QPoint(layout::PlaceWithin(248, 326, area.left(), area.width()),
                                     layout::PlaceWithin(122, 356, area.top(), area.height())));
    if (area.width() >= 248 + 326 && area.height() >= 122 + 356)
        QCOMPARE(frame.topLeft(), QPoint(248, 122));
    if (area.width() >= 326 && area.height() >= 356) QVERIFY(area.contains(frame));
}

// Under LANG=C.UTF-8 (as the tests run) the dialog's list gives sizes and dates in French too.
// The client rectangle asked for inside a frame of the window manager's widths (device pixels):
// whole logical pixels, the frame around it inside the outer rectangle (which ends at the screen's
// edge when the window was moved to fit a small screen).
void TestWindow::clientInsideTheFrame_data()
{
    QTest::addColumn<QPoint>("corner");
    QTest::addColumn<QMargins>("frame");  // left, top, right, bottom
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QRect>("client");

    QTest::newRow("no frame") << QPoint(248, 122) << QMargins() << 1.0 << QRect(248, 122, 326, 356);
    QTest::newRow("openbox") << QPoint(248, 122) << QMargins(1, 20, 1, 1) << 1.0 << QRect(249, 142, 324, 335);
    QTest::newRow("twice, even sides") << QPoint(186, 28) << QMargins(2, 20, 2, 2) << 2.0
                                       << QRect(187, 38, 324, 345);
    // Openbox at twice the scale on a 1024 x 768 screen: rounded to the nearest, the frame ended
    // one device pixel past the screen's right and bottom edges.
    QTest::newRow("twice, odd sides") << QPoint(186, 28) << QMargins(1, 20, 1, 1) << 2.0
                                      << QRect(187, 38, 324, 345);
    QTest::newRow("one and a half") << QPoint(0, 0) << QMargins(1, 20, 1, 1) << 1.5 << QRect(1, 14, 324, 341);
}

void TestWindow::clientInsideTheFrame()
{
    QFETCH(QPoint, corner);
    QFETCH(QMargins, frame);
    QFETCH(qreal, dpr);
    QFETCH(QRect, client);

    const QSize outer(layout::kOuterWidth, layout::kOuterHeight);
    const QRect got = velmora::clientGeometry(corner, outer, frame, dpr);
    QCOMPARE(got, client);
    // In device pixels: the frame around the client within the outer rectangle, short of it by
    // less than a logical pixel on each side.
    const QRectF outerDevice(QPointF(corner) * dpr, QSizeF(outer) * dpr);
    const QRectF frameDevice = QRectF(QPointF(got.topLeft()) * dpr, QSizeF(got.size()) * dpr)
                                   .marginsAdded(QMarginsF(frame));
    QVERIFY(outerDevice.contains(frameDevice));
    QVERIFY(frameDevice.width() > outerDevice.width() - 2 * dpr);
    QVERIFY(frameDevice.height() > outerDevice.height() - 2 * dpr);
}

void TestWindow::dialogListInFrench()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("a.bmp"));
    {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(117654, 'x'));
    }
    QString size, date;
    RunAnsweringDialogs([&] { saveButton_->click(); },
                        [&](QFileDialog* dialog) {
                            dialog->setDirectory(dir.path());
                            auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
                            QVERIFY(view != nullptr);
                            QAbstractItemModel* model = view->model();
                            QModelIndex row;
                            QTRY_VERIFY((row = [&] {
                                const QModelIndex root = view->rootIndex();
                                for (int i = 0; i < model->rowCount(root); ++i)
                                    if (model->index(i, 0, root).data().toString() == QStringLiteral("a.bmp"))
                                        return model->index(i, 0, root);
                                return QModelIndex();
                            }()).isValid());
                            size = row.siblingAtColumn(1).data().toString();
                            date = row.siblingAtColumn(3).data().toString();
                            dialog->reject();
                        });
    const QLocale french(QLocale::French, QLocale::France);
    QCOMPARE(size, french.formattedDataSize(117654));
    QVERIFY2(size.contains(QStringLiteral("Kio")), qPrintable(size));
    QCOMPARE(date, french.toString(QFileInfo(name).lastModified(), QLocale::ShortFormat));
}

// The tests write Qt's settings (the file dialog's) into a home folder of their own.
void TestWindow::settingsInTheTestsHome()
{
    QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                .startsWith(QStringLiteral(VELMORA_TEST_HOME)));
    QVERIFY(QDir::homePath().startsWith(QStringLiteral(VELMORA_TEST_HOME)));
}

void TestWindow::maximise()
{
    form_->showMaximized();
    QTRY_VERIFY(!form_->isMaximized());
    QTRY_COMPARE(form_->frameGeometry().size(), QSize(326, 356));
}

// Full screen is left at once, however many times it is asked, back at the window's place: the
// start place, or where it was last moved; whole.
void TestWindow::fullScreen_data()
{
    QTest::addColumn<QPoint>("place");  // where the window is moved first; null: its start place
    QTest::addColumn<int>("requests");
    QTest::addColumn<QPoint>("home");

    QTest::newRow("une fois") << QPoint() << 1 << QPoint(248, 122);
    QTest::newRow("deux fois") << QPoint() << 2 << QPoint(248, 122);
    QTest::newRow("déplacée, deux fois") << QPoint(100, 60) << 2 << QPoint(100, 60);
}

void TestWindow::fullScreen()
{
    QFETCH(QPoint, place);
    QFETCH(int, requests);
    QFETCH(QPoint, home);
    if (!place.isNull()) {
        form_->move(place);
        QTRY_COMPARE(form_->frameGeometry().topLeft(), place);
    }
    for (int i = 0; i < requests; ++i) {
        form_->showFullScreen();
        QTRY_VERIFY(!form_->isFullScreen());
    }
    QTRY_COMPARE(form_->frameGeometry(), QRect(home, QSize(326, 356)));
    QTest::qWait(300);  // and it stays there
    QCOMPARE(form_->frameGeometry(), QRect(home, QSize(326, 356)));
}

// A place with the title bar above the screen's top (where some window managers put a window of
// fixed size asked to fill the screen) is undone: the window goes back to its last place.
void TestWindow::titleBarAboveTheScreen()
{
    form_->move(100, 60);
    QTRY_COMPARE(form_->frameGeometry().topLeft(), QPoint(100, 60));
    form_->move(100, -20);
    QTRY_COMPARE(form_->frameGeometry(), QRect(100, 60, 326, 356));
}

void TestWindow::missingLogo()
{
    form_.reset();
    std::unique_ptr<MainWindow> form;
    const BoxSeen seen = RunAnsweringBoxes([&] { form = velmora::createMainWindow(QStringLiteral(":/nowhere")); });

    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, QStringLiteral("Velmora"));
    QCOMPARE(seen.text, QStringLiteral("Ressource live non trouvée."));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QVERIFY(Find<ImageView>(form.get(), layout::kLogo)->picture().isNull());
    QVERIFY(Find<ImageView>(form.get(), layout::kPicture)->bitmap() == velmora::DrawPicture(velmora::CodeNumbers(0, 0, 0)));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestWindow::errorBox_data()
{
    QTest::addColumn<std::function<void()>>("raise");
    QTest::addColumn<QString>("text");

    using Raise = std::function<void()>;
    using velmora::ConversionError;
    QTest::newRow("period added")
        << Raise([] { throw ConversionError("'a' n'est pas une valeur entière correcte"); })
        << "'a' n'est pas une valeur entière correcte.";
    QTest::newRow("ends in a period") << Raise([] { throw std::runtime_error("Fin."); }) << "Fin.";
    QTest::newRow("ends below the period")
        << Raise([] { throw std::runtime_error("Attention !"); }) << "Attention !";
    QTest::newRow("ends in a slash") << Raise([] { throw std::runtime_error("/tmp/"); }) << "/tmp/.";
    QTest::newRow("empty") << Raise([] { throw std::runtime_error(""); }) << "";
    QTest::newRow("memory exhausted") << Raise([] { throw std::bad_alloc(); })
                                      << "Mémoire insuffisante.";
    QTest::newRow("not an exception class") << Raise([] { throw 42; }) << "Erreur inattendue.";
}

void TestWindow::errorBox()
{
    QFETCH(std::function<void()>, raise);
    QFETCH(QString, text);

    // Through the event dispatch, as any handler's failure comes.
    Thrower thrower(raise);
    rightBox_->setFocus();
    QEvent event(QEvent::User);
    BoxSeen seen = RunAnsweringBoxes([&] { QCoreApplication::sendEvent(&thrower, &event); });
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, QStringLiteral("Velmora"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, 1);
    // A screen reader reads it as an alert, with its text.
    QCOMPARE(seen.role, QAccessible::AlertMessage);
    QVERIFY2(seen.spoken.contains(text), qPrintable(seen.spoken));
    QTRY_COMPARE(QApplication::activeWindow(), form_.get());
    QCOMPARE(QApplication::focusWidget(), rightBox_);

    // Through Guard, as the window's handlers run.
    seen = RunAnsweringBoxes([&] { velmora::VelmoraApplication::guard(raise); });
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text, text);
}

void TestWindow::resourceLookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("error");

    QTest::newRow("lower case") << "live" << velmora::kResourceRoot << "";
    QTest::newRow("upper case") << "LIVE" << velmora::kResourceRoot << "";
    QTest::newRow("mixed case") << "mAinIcon" << velmora::kResourceRoot << "";
    QTest::newRow("unknown name") << "absent" << velmora::kResourceRoot << "Ressource absent non trouvée";
    QTest::newRow("no such root") << "live" << ":/nowhere" << "Ressource live non trouvée";
}

void TestWindow::resourceLookup()
{
    QFETCH(QString, name);
    QFETCH(QString, root);
    QFETCH(QString, error);

    try {
        const QByteArray bytes = velmora::resourceBytes(name, root);
        QVERIFY(error.isEmpty());
        QVERIFY(!bytes.isEmpty());
    } catch (const velmora::window::ResourceNotFound& failure) {
        QCOMPARE(QString::fromStdString(failure.what()), error);
    }
}

void TestWindow::logoFormat()
{
    const QByteArray bmp = velmora::resourceBytes(QStringLiteral("LIVE"));
    QVERIFY(bmp.startsWith("BM"));
    const quint32 rowSize = 136;  // 133 rounded up to a multiple of 4
    QCOMPARE(U32(bmp, 2), quint32(bmp.size()));
    QCOMPARE(U32(bmp, 10), quint32(14 + 40 + 256 * 4));
    QCOMPARE(U32(bmp, 14), 40u);
    QCOMPARE(U32(bmp, 18), 133u);
    QCOMPARE(U32(bmp, 22), 36u);
    QCOMPARE(U16(bmp, 26), 1u);
    QCOMPARE(U16(bmp, 28), 8u);
    QCOMPARE(U32(bmp, 30), 0u);  // uncompressed
    QCOMPARE(U32(bmp, 46), 256u);
    QCOMPARE(bmp.size(), qsizetype(14 + 40 + 256 * 4 + rowSize * 36));

    // A lettering: some dark ink in the shown part (the top 33 rows), and white around it.
    const QImage logo = velmora::loadBitmapResource(QStringLiteral("live"));
    int ink = 0;
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 133; ++x) ink += qGray(logo.pixel(x, y)) < 128 ? 1 : 0;
    QVERIFY(ink > 300);
    QCOMPARE(logo.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(logo.pixel(132, 35), qRgb(255, 255, 255));
}

void TestWindow::iconFormat()
{
    const QByteArray ico = velmora::resourceBytes(QStringLiteral("MAINICON"));
    QCOMPARE(U16(ico, 0), 0u);
    QCOMPARE(U16(ico, 2), 1u);  // an icon
    QCOMPARE(U16(ico, 4), 1u);  // one image
    QCOMPARE(quint8(ico[6]), 32u);
    QCOMPARE(quint8(ico[7]), 32u);
    QCOMPARE(quint8(ico[8]), 16u);  // colours
    QCOMPARE(U16(ico, 12), 4u);     // bits per pixel
    const quint32 offset = U32(ico, 18);
    QCOMPARE(U32(ico, 14) + offset, quint32(ico.size()));
    QCOMPARE(U32(ico, offset + 4), 32u);
    QCOMPARE(U32(ico, offset + 8), 64u);  // colour rows and mask rows
    QCOMPARE(U16(ico, offset + 14), 4u);
    QCOMPARE(U32(ico, offset + 16), 0u);

    const qsizetype palette = offset + 40;
    const qsizetype pixels = palette + 16 * 4;
    const qsizetype mask = pixels + 16 * 32;
    QCOMPARE(ico.size(), mask + 4 * 32);
    const QList<int> black{0, 1, 5, 8, 9, 12, 15, 16, 19, 21, 23, 26, 27, 30, 31};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const qsizetype at = pixels + (31 - y) * 16 + x / 2;
            const int index = x % 2 == 0 ? quint8(ico[at]) >> 4 : quint8(ico[at]) & 0x0F;
            const QByteArray colour = ico.mid(palette + index * 4, 3);
            const bool isBlack = y < 30 && black.contains(x);
            QCOMPARE(colour, isBlack ? QByteArray(3, '\0') : QByteArray(3, '\xFF'));
        }
    }
    QCOMPARE(ico.mid(mask), QByteArray(4 * 32, '\0'));  // fully opaque
    // The program's own reading of the icon gives what Qt's icon reader gives, fully opaque.
    const QImage loaded = velmora::loadIconResource(QStringLiteral("mainicon")).pixmap(32, 32).toImage();
    const QImage reference = QImage::fromData(ico, "ICO");
    QCOMPARE(loaded.size(), QSize(32, 32));
    QCOMPARE(reference.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            QCOMPARE(loaded.pixel(x, y), reference.pixel(x, y));
            QCOMPARE(qAlpha(loaded.pixel(x, y)), 255);
        }
    }
}

int main(int argc, char** argv)
{
    velmora::VelmoraApplication application(argc, argv);
    TestWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window.moc"
