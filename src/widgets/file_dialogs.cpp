/*
 * Shows the program's open and save dialogs: the save dialog is built by hand from a
 * SaveDialogRequest so that it can skip the overwrite prompt and preset a suffix and a name, while
 * the open dialog is the stock static call.
 */
#include "widgets/file_dialogs.h"

#include <QDir>
#include <QFileDialog>

namespace tessaro {

QString FileDialogs::saveFileName(QWidget *parent, const SaveDialogRequest &request)
{
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.fileName.isEmpty())
        dialog.selectFile(QDir(request.folder).filePath(request.fileName));
    // A dialog that is accepted with no selection also counts as cancelled, so callers only need
    // to test for an empty path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString FileDialogs::openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

} // namespace tessaro
