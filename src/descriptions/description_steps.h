#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace tessaro {

class FileDialogs;
class Notifier;
class Session;
class TFProfinetFileName;

// What the description steps of the main window do: ask for the file, build it in the core,
// ask before an existing file is replaced, then write it atomically. Nothing is written when
// the user cancels or when the file cannot be built.
class DescriptionSteps
{
public:
    DescriptionSteps(Session &session, Notifier &notifier, FileDialogs &fileDialogs, TFProfinetFileName &nameDialog,
                     QWidget *parent);

    // Btn_PROFINET_XML: the name dialog, then the folder, then the GSDML file under that name.
    void profinetXml();
    // Btn_PROFIBUS_GSD: the GSD file where the user chooses.
    void profibusGsd();

private:
    // Asks with the text entry when path exists, then writes; false when nothing was written.
    bool confirmAndWrite(const QString &path, const QByteArray &bytes, int overwriteEntry);
    QString projectFile(const QString &name) const;

    Session &m_session;
    Notifier &m_notifier;
    FileDialogs &m_fileDialogs;
    TFProfinetFileName &m_nameDialog;
    QWidget *m_parent;
};

} // namespace tessaro
