/*
 * Carries out the PROFINET XML and PROFIBUS GSD steps of the main window for the session's
 * project. Each step reads its inputs from the project and renders the bytes first, then asks for
 * a destination through FileDialogs. confirmAndWrite then asks before an existing file is replaced
 * and writes atomically. A read or write error goes to the Notifier and ends the step with nothing
 * written.
 */
#include "descriptions/description_steps.h"

#include "common/atomic_file.h"
#include "descriptions/gsd_writer.h"
#include "descriptions/gsdml_writer.h"
#include "descriptions/profinet_file_name_dialog.h"
#include "project/session.h"
#include "widgets/file_dialogs.h"
#include "widgets/notifier.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro {

DescriptionSteps::DescriptionSteps(Session &session, Notifier &notifier, FileDialogs &fileDialogs,
                                   TFProfinetFileName &nameDialog, QWidget *parent)
    : m_session(session), m_notifier(notifier), m_fileDialogs(fileDialogs), m_nameDialog(nameDialog), m_parent(parent)
{
}

QString DescriptionSteps::projectFile(const QString &name) const
{
    // When the project gives no path for the name, the file is looked for directly in the project
    // folder.
    const QString path = m_session.project().filePath(name);
    return path.isEmpty() ? QDir(m_session.project().folder()).filePath(name) : path;
}

bool DescriptionSteps::confirmAndWrite(const QString &path, const QByteArray &bytes, int overwriteEntry)
{
    // Declining the overwrite question returns false before anything is written.
    if (QFileInfo::exists(path) && !m_notifier.question(m_parent, m_session.text(overwriteEntry)))
        return false;
    if (const Status written = writeFileAtomically(path, bytes); !written) {
        m_notifier.error(m_parent, written.error().message);
        return false;
    }
    return true;
}

void DescriptionSteps::profinetXml()
{
    if (m_nameDialog.exec() != QDialog::Accepted)
        return;
    const QString name = m_nameDialog.Name_File_XML();
    const ModelType type = m_session.modelType();
    const auto values = descriptions::readGsdmlValues(type, m_session.project().folder());
    if (!values) {
        m_notifier.error(m_parent, values.error().message);
        return;
    }
    // The file is rendered before the save dialog opens, so a read error ends the step without
    // showing that dialog.
    const QByteArray bytes = descriptions::renderGsdml(type, values.value(), descriptions::identityOf(type));

    // The dialog picks the folder; the file always takes the generated name.
    SaveDialogRequest request;
    request.folder = m_session.project().folder();
    request.fileName = name;
    request.filter = QStringLiteral("PROFINET XML (%1)").arg(name);
    const QString chosen = m_fileDialogs.saveFileName(m_parent, request);
    if (chosen.isEmpty())
        return;
    // Only the folder of the chosen path is kept and the name from the name dialog is joined to
    // it, so a different name typed in the save dialog is dropped; 196 is the same overwrite entry
    // the gsdml kind uses.
    confirmAndWrite(QFileInfo(chosen).absoluteDir().filePath(name), bytes, 196);
}

void DescriptionSteps::profibusGsd()
{
    const ModelType type = m_session.modelType();
    const auto sizes = descriptions::readGsdSizes(type, projectFile(QStringLiteral("ParGen.xml")), m_session.texts());
    if (!sizes) {
        m_notifier.error(m_parent, sizes.error().message);
        return;
    }
    const QByteArray bytes = descriptions::renderGsd(type, sizes.value(), descriptions::gsdIdentityOf(type));

    SaveDialogRequest request;
    request.folder = m_session.project().folder();
    request.filter = QStringLiteral("Generic Station Description (*.gsd)");
    const QString chosen = m_fileDialogs.saveFileName(m_parent, request);
    if (chosen.isEmpty())
        return;
    // The path the user picked goes through gsdFileName before it is written; 335 is the overwrite
    // entry of the gsd kind.
    confirmAndWrite(descriptions::gsdFileName(chosen), bytes, 335);
}

} // namespace tessaro
