#pragma once

#include <QString>

class QWidget;

namespace tessaro {

// A save dialog's setup. The filter is in the file dialog's own form ("Text (*.txt)").
struct SaveDialogRequest
{
    QString caption;
    QString folder;   // where the dialog opens
    QString fileName; // the name preset in the dialog
    QString filter;
    QString defaultSuffix; // added by the dialog when the user types none; empty for none
};

// The open and save dialogs of the windows. Every dialog goes through here so that a test can choose a
// path, or cancel, without a modal dialog blocking an offscreen run. The dialogs never ask
// about an existing file: the caller asks with its own text.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // The path the user confirmed; empty when the dialog was cancelled.
    virtual QString saveFileName(QWidget *parent, const SaveDialogRequest &request);
    // An existing file the user chose; empty when the dialog was cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
};

} // namespace tessaro
