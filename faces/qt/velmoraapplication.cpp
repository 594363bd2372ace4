// SPDX-License-Identifier: MIT
#include "faces/qt/velmoraapplication.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <cstdio>

#include "faces/qt/qtext.h"
#include "faces/qt/resourcelookup.h"
#include "faces/window/layout.h"
#include "engine/barcode/failure.h"
#include "faces/window/texts.h"

namespace velmora {

namespace {

// The window that error boxes belong to when no window of the application is active.
QPointer<QWidget> theMainWindow;

// Texts of Qt's file dialog that Qt's French translation file lacks (the file types of its list).
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        if (qstrcmp(sourceText, "Folder") == 0) return QStringLiteral("Dossier");
        if (qstrcmp(sourceText, "Drive") == 0) return QStringLiteral("Lecteur");
        if (qstrcmp(sourceText, "Shortcut") == 0) return QStringLiteral("Raccourci");
        if (qstrcmp(sourceText, "Unknown") == 0) return QStringLiteral("Inconnu");
        return {};
    }
};

}  // namespace

VelmoraApplication::VelmoraApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("velmora"));
    setApplicationDisplayName(toQString(layout::kTitle));
    setDesktopFileName(QStringLiteral("velmora"));

    // French whatever the system's language; without the translation files Qt's own texts stay
    // English and the program still runs.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (qtTranslator_.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&qtTranslator_);
    installTranslator(new MissingQtTexts(this));

    // The program's icon, for every window; without it the desktop's default icon shows.
    try {
        setWindowIcon(loadIconResource(toQString(layout::kIconResource)));
    } catch (const window::ResourceNotFound&) {
    }
}

VelmoraApplication::~VelmoraApplication() = default;

bool VelmoraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
        return false;
    }
}

QString VelmoraApplication::messageOf(const std::exception_ptr& failure)
{
    return QString::fromStdString(window::ErrorBoxText(failure));
}

void VelmoraApplication::setMainWindow(QWidget* window)
{
    theMainWindow = window;
}

QWidget* VelmoraApplication::mainWindow()
{
    return theMainWindow;
}

void VelmoraApplication::restoreActivation(QWidget* window, QWidget* focus)
{
    if (window != nullptr && window->isVisible()) window->activateWindow();
    if (focus != nullptr && focus->isVisible()) focus->setFocus(Qt::OtherFocusReason);
}

void VelmoraApplication::showCurrentException() noexcept
{
    try {
        showError(messageOf(std::current_exception()));
    } catch (...) {
        std::fwrite(window::kErrorNotShown.data(), 1, window::kErrorNotShown.size(), stderr);
    }
}

void VelmoraApplication::showError(const QString& text) noexcept
{
    try {
        const QPointer<QWidget> owner = QApplication::activeWindow() != nullptr
                                            ? QApplication::activeWindow()
                                            : theMainWindow.data();
        const QPointer<QWidget> focus = QApplication::focusWidget();
        QMessageBox box(QMessageBox::Critical, toQString(layout::kTitle), text, QMessageBox::Ok,
                        owner);
        box.exec();
        restoreActivation(owner, focus);
    } catch (...) {
        // Not even the box could be made (memory exhausted): the message goes to standard error.
        std::fwrite(window::kErrorNotShown.data(), 1, window::kErrorNotShown.size(), stderr);
    }
}

}  // namespace velmora
