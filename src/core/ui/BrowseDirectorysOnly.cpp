/*
 * Shows a folder picker without blocking and hands the outcome to a callback. The finished handler
 * serves both accepting and cancelling, so the caller gets its answer there and not from the
 * return value.
 */
#include "core/ui/BrowseDirectorysOnly.h"

#include <QDir>
#include <QFileDialog>

namespace BrowseDirectorysOnly {

QFileDialog* BrowseForFolder(QWidget* owner, const QString& title, const QString& initialFolder,
                             std::function<void(const QString& folder)> chosen)
{
    QString start = initialFolder;
    start.replace(QLatin1Char('\\'), QLatin1Char('/'));

    auto* dialog = new QFileDialog(owner, title, start);
    dialog->setObjectName(QStringLiteral("BrowseForFolder"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);

    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
        QString folder;
        // On cancel the folder stays empty. An accepted "C:/Data/" is cleaned to "C:/Data", then
        // given the platform's separators.
        if (result == QDialog::Accepted) {
            const QStringList files = dialog->selectedFiles();
            if (!files.isEmpty())
                folder = QDir::toNativeSeparators(QDir::cleanPath(files.first()));
        }
        if (chosen)
            chosen(folder);
    });
    dialog->open();
    return dialog;
}

} // namespace BrowseDirectorysOnly
