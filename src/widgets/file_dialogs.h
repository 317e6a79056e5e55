#pragma once

#include <QString>

class QWidget;

namespace tessaro {

// The open and save dialogs of the windows. Every file dialog goes through here so that a test
// can give the chosen name without a modal dialog blocking an offscreen run. An empty name
// means the user cancelled.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
};

} // namespace tessaro
