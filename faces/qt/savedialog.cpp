// SPDX-License-Identifier: MIT
#include "faces/qt/savedialog.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "faces/qt/velmoraapplication.h"
#include "faces/window/layout.h"

namespace velmora {

namespace {

// The file list in the program's locale (French): Qt's own list writes sizes and dates in the
// system's locale, English under LANG=C.UTF-8 ("0 bytes", "KiB"), while every other text is French.
class FileDetailsInFrench : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Changes only the displayed text of the size and date columns; other roles and columns pass
    // through, as does everything when the source is not a QFileSystemModel.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale french;  // the program's default locale
        // Folders keep the text Qt gives them, since a byte count is meaningful only for files.
        if (index.column() == kSizeColumn && !files->isDir(source))
            return french.formattedDataSize(files->size(source));
        if (index.column() == kDateColumn)
            return french.toString(files->lastModified(source), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

private:
    // QFileSystemModel's columns: name, size, type, date of the last change.
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

// Moves the dialog into place when it shows, once its size is known.
class Placer : public QObject {
public:
    // The dialog is the parent, so it deletes this filter along with itself.
    Placer(QWidget* dialog, QWidget* anchor) : QObject(dialog), anchor_(anchor)
    {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = static_cast<QWidget*>(watched);
            const QScreen* screen = anchor_ != nullptr ? anchor_->screen() : dialog->screen();
            if (screen != nullptr) {
                const QRect area = screen->availableGeometry();
                // Shrinking comes before placing, because the position is computed from the outer
                // size.
                fitInto(dialog, area.size());
                dialog->move(SaveDialog::placementOn(area, dialog->frameGeometry().size()));
            }
        }
        // The event is only observed; the dialog must still receive it.
        return false;
    }

    // A dialog larger than the screen's free area (a large scale factor, a small screen) is shrunk
    // to it, below its layout's minimum if need be, so that its buttons stay on the screen.
    static void fitInto(QWidget* dialog, QSize area)
    {
        // The window frame takes its share: with 1000 pixels of free height and a frame adding 30,
        // the dialog itself may have 970.
        const QSize room = area - (dialog->frameGeometry().size() - dialog->size());
        if (dialog->width() <= room.width() && dialog->height() <= room.height()) return;
        // The layout has to let go first, or it could impose its minimum size again and undo the
        // resize.
        if (dialog->layout() != nullptr) dialog->layout()->setSizeConstraint(QLayout::SetNoConstraint);
        dialog->setMinimumSize(0, 0);
        dialog->resize(dialog->size().boundedTo(room));
    }

private:
    // Not owned; when null, the dialog's own screen is used.
    QWidget* anchor_;
};

}  // namespace

SaveDialog::SaveDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

void SaveDialog::dress(QFileDialog& dialog, QWidget* anchor)
{
    // The proxy model works on Qt's own file list, which a native dialog would not show.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new FileDetailsInFrench(&dialog));
    new Placer(&dialog, anchor);
}

QPoint SaveDialog::placementOn(const QRect& monitor, const QSize& outer)
{
    return {layout::DialogLeft(monitor.left(), monitor.width(), outer.width()),
            layout::DialogTop(monitor.top(), monitor.height(), outer.height())};
}

QStringList SaveDialog::nameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Descriptions and patterns alternate; a last part without a partner is dropped, so
    // "bmp|*.bmp|png" gives one filter.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Qt separates masks by spaces: "jpeg|*.jpg;*.jpeg" becomes "jpeg (*.jpg *.jpeg)".
        const QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        result << QStringLiteral("%1 (%2)").arg(parts[i], masks.join(QLatin1Char(' ')));
    }
    return result;
}

QString SaveDialog::suffixOf(const QString& pattern)
{
    const QString first = pattern.section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*."))) return {};
    const QString suffix = first.mid(2);
    // A wildcard left in the extension names no single suffix: "*.jp?g" gives an empty string, and
    // the caller falls back to its default suffix.
    const bool plain = !suffix.isEmpty() && !suffix.contains(QLatin1Char('*')) &&
                       !suffix.contains(QLatin1Char('?')) && !suffix.contains(QLatin1Char('['));
    return plain ? suffix : QString();
}

bool SaveDialog::run(QWidget* owner, const std::function<void(QFileDialog&)>& setUp,
                     QString& fileName)
{
    // Guarded pointers, because either widget may be destroyed while the dialog runs its own event
    // loop; they then read as null.
    const QPointer<QWidget> active = QApplication::activeWindow();
    const QPointer<QWidget> focus = QApplication::focusWidget();
    QWidget* anchor = active != nullptr ? active.data() : owner;
    const QPointer<QWidget> back = anchor;
    QFileDialog dialog(anchor);
    // Dressing precedes setUp() because Qt wants the native dialog ruled out before other
    // properties are set.
    dress(dialog, anchor);
    setUp(dialog);

    const int result = dialog.exec();
    // Done before the result is looked at, so that a cancelled dialog gives the focus back too.
    VelmoraApplication::restoreActivation(back, focus);
    if (result != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    fileName = chosen.first();
    return true;
}

bool SaveDialog::exec()
{
    const QStringList filters = nameFilters(filter_);
    const QStringList parts = filter_.split(QLatin1Char('|'));
    // The captured references stay valid: the dialog and its signal connection are gone before
    // run() returns.
    return run(owner_, [&filters, &parts, this](QFileDialog& dialog) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The suffix a name without extension gets follows the selected type.
        const auto useSuffixOf = [&dialog, &filters, &parts, this](const QString& selected) {
            QString suffix;
            // Filter i was built from parts 2i and 2i + 1, so the second type's pattern is
            // parts[3]. The selection may arrive as the full filter or, with the details hidden,
            // as the bare description; both are compared.
            for (qsizetype i = 0; i < filters.size() && 2 * i + 1 < parts.size(); ++i)
                if (selected == filters[i] || selected == parts[2 * i]) suffix = suffixOf(parts[2 * i + 1]);
            dialog.setDefaultSuffix(suffix.isEmpty() ? defaultSuffix_ : suffix);
        };
        dialog.setDefaultSuffix(defaultSuffix_);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
            dialog.selectNameFilter(filters.first());
            // The signal is connected only afterwards, so the suffix of the type selected at
            // opening is set by a direct call.
            useSuffixOf(filters.first());
            connect(&dialog, &QFileDialog::filterSelected, &dialog, useSuffixOf);
        }
        if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
    }, fileName_);
}

}  // namespace velmora
