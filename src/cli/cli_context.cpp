#include "cli/cli_context.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro::cli {

CliContext::CliContext(QTextStream &out, QTextStream &err, ModelType model, QString workspace, bool json)
    : m_out(out), m_err(err), m_model(model), m_workspace(std::move(workspace)), m_json(json)
{
}

Session &CliContext::session()
{
    if (!m_session) {
        m_session = std::make_unique<Session>(m_model, m_workspace);
        m_session->start();
    }
    return *m_session;
}

std::optional<QString> CliContext::takeOption(QStringList &args, const QString &name, bool *missingValue)
{
    const qsizetype index = args.indexOf(name);
    if (index < 0)
        return std::nullopt;
    if (index + 1 >= args.size()) {
        if (missingValue)
            *missingValue = true;
        args.removeAt(index);
        return std::nullopt;
    }
    const QString value = args.at(index + 1);
    args.remove(index, 2);
    return value;
}

bool CliContext::takeFlag(QStringList &args, const QString &name)
{
    return args.removeAll(name) > 0;
}

bool CliContext::openProjectFromArgs(QStringList &args)
{
    bool missing = false;
    const auto name = takeOption(args, QStringLiteral("--project"), &missing);
    const auto dir = takeOption(args, QStringLiteral("--project-dir"), &missing);
    if (missing || (!name && !dir)) {
        usageError(QStringLiteral("--project NAME or --project-dir DIR is required"));
        return false;
    }
    Session &s = session();
    if (dir) {
        if (!QFileInfo(*dir).isDir()) {
            userError(QStringLiteral("Project folder not found: %1").arg(*dir));
            return false;
        }
        s.openProjectFolder(QFileInfo(*dir).absoluteFilePath());
        return true;
    }
    const QString folder = QDir(s.workspace().projectsFolder()).filePath(*name);
    if (name->isEmpty() || !QFileInfo(folder).isDir()) {
        userError(QStringLiteral("Project not found: %1").arg(*name));
        return false;
    }
    s.openProject(*name);
    return true;
}

int CliContext::userError(const QString &message)
{
    m_err << message << Qt::endl;
    return ExitUserError;
}

int CliContext::usageError(const QString &message)
{
    m_err << message << Qt::endl << QStringLiteral("Try 'tessaro-cli --help'.") << Qt::endl;
    return ExitUsage;
}

} // namespace tessaro::cli
