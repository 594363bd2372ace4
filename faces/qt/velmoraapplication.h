// SPDX-License-Identifier: MIT
// The application object, and the one place where failures are shown to the user.
//
// Every handler of the program runs through guard() (the window connects its handlers that way),
// and notify() catches whatever still leaves an event handler, so no exception ever crosses Qt's
// event loop. Either way the exception goes to showCurrentException(): a modal message box with the
// caption "Velmora" (the application's title), the critical icon, a single OK button, and as text
// the exception's message with the error box's period rule (velmora::DisplayText). An exhausted
// memory failure (std::bad_alloc) reads "Mémoire insuffisante". When the box closes, Qt gives the
// window and the control that had the focus back, and the event loop goes on.
//
// The constructor also makes every text French, Qt's own dialogs included: it loads Qt's French
// translations when they are installed and goes on without them when they are not.
#pragma once

#include <QApplication>
#include <QWidget>
#include <QString>
#include <QTranslator>
#include <exception>

namespace velmora {

class VelmoraApplication : public QApplication {
    Q_OBJECT

public:
    VelmoraApplication(int& argc, char** argv);
    ~VelmoraApplication() override;

    VelmoraApplication(const VelmoraApplication&) = delete;
    VelmoraApplication& operator=(const VelmoraApplication&) = delete;

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs a handler; an exception that leaves it is shown, never passed on.
    template <typename Handler>
    static void guard(Handler&& handler) noexcept
    {
        try {
            handler();
        } catch (...) {
            showCurrentException();
        }
    }

    // Shows the exception being handled. Call only inside a catch block.
    static void showCurrentException() noexcept;
    // Shows a message in the error box.
    static void showError(const QString& text) noexcept;

    // The application's main window: the parent of an error box shown while no window of the
    // application is active, and the one that gets the activation back afterwards.
    static void setMainWindow(QWidget* window);
    static QWidget* mainWindow();

    // After a modal box or dialog: gives the window that was active, and the control that had the
    // focus, their activation and focus back (either may be null or gone).
    static void restoreActivation(QWidget* window, QWidget* focus);

    // The text the error box shows for an exception.
    static QString messageOf(const std::exception_ptr& failure);

private:
    QTranslator qtTranslator_;
};

}  // namespace velmora
