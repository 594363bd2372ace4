/*
 * Runs a modal save dialog built from the filter, suffix and file name kept in the object, and
 * stores the chosen name back for the caller. A helper places the dialog on its anchor's screen as
 * it shows, and activation is handed back once it closes.
 */
#include "app/tsavedialog.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "app/velmoraapplication.h"

namespace velmora {

namespace {

// Moves the dialog into place when it shows, once its size is known.
class Placer : public QObject {
public:
    // Being a child of the dialog, the filter is deleted along with it.
    Placer(QWidget* dialog, QWidget* anchor) : QObject(dialog), anchor_(anchor)
    {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = static_cast<QWidget*>(watched);
            const QScreen* screen = anchor_ != nullptr ? anchor_->screen() : dialog->screen();
            if (screen != nullptr)
                dialog->move(
                    TSaveDialog::PlacementOn(screen->geometry(), dialog->frameGeometry().size()));
        }
        // False lets the dialog still handle the event itself.
        return false;
    }

private:
    QWidget* anchor_;
};

}  // namespace

TSaveDialog::TSaveDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

QPoint TSaveDialog::PlacementOn(const QRect& monitor, const QSize& outer)
{
    // Centred across, a third of the spare height down: a 640 x 480 dialog on a 1920 x 1080
    // monitor at (0, 0) lands at (640, 200).
    return {monitor.left() + (monitor.width() - outer.width()) / 2,
            monitor.top() + (monitor.height() - outer.height()) / 3};
}

QStringList TSaveDialog::NameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts are taken in pairs, so "bmp|*.bmp" gives "bmp (*.bmp)" and a last part without a
    // partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        result << QStringLiteral("%1 (%2)").arg(parts[i], masks.join(QLatin1Char(' ')));
    }
    return result;
}

bool TSaveDialog::Execute()
{
    // Guarded pointers, because widgets may be destroyed while the dialog runs its own event loop.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QWidget* anchor = active != nullptr ? active.data() : owner_;
    const QPointer<QWidget> back = anchor;
    QFileDialog dialog(anchor, Title);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = NameFilters(Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1; a value out of range selects the first filter.
        dialog.selectNameFilter(filters.value(FilterIndex - 1, filters.first()));
    }
    dialog.setDefaultSuffix(DefaultExt);
    if (!FileName.isEmpty()) dialog.selectFile(FileName);
    new Placer(&dialog, anchor);

    const int result = dialog.exec();
    // Comes before the result is checked, so cancelling restores activation too.
    VelmoraApplication::RestoreActivation(back, focus);
    if (result != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    // Changed only on acceptance; the next run preselects this name.
    FileName = chosen.first();
    return true;
}

}  // namespace velmora
