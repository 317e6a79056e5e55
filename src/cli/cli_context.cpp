/*
 * Implements CliContext. It holds a session that is started only on demand, argument helpers that
 * remove what they read, and the failure and result bookkeeping that finish turns into output.
 * Each failure is written to stderr at once and also collected, so that with --json, finish can
 * merge every message and the command's result into one document.
 */
#include "cli/cli_context.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaro::cli {

CliContext::CliContext(QTextStream &out, QTextStream &err, ModelType model, QString workspace, bool json)
    : m_out(out), m_err(err), m_model(model), m_workspace(std::move(workspace)), m_json(json)
{
}

Session &CliContext::session()
{
    // Commands that never ask for the session never read or touch the workspace.
    if (!m_session) {
        m_session = std::make_unique<Session>(m_model, m_workspace);
        m_session->start();
    }
    return *m_session;
}

std::optional<QString> CliContext::takeOption(QStringList &args, const QString &name, bool *missingValue)
{
    // Only the first occurrence is taken; a repeated option leaves its later copy in args.
    const qsizetype index = args.indexOf(name);
    if (index < 0)
        return std::nullopt;
    // The bare name is removed even so; otherwise the caller would see it as a stray word.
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
    // Both are taken before the check, so neither is left in args. When both are given, the folder
    // is opened, but the name must still pass checkProjectName.
    const auto dir = takeOption(args, QStringLiteral("--project-dir"), &missing);
    if (missing || (!name && !dir)) {
        usageError(QStringLiteral("--project NAME or --project-dir DIR is required"));
        return false;
    }
    Session &s = session();
    // A name stays inside PROJECTS, as with new and open; --project-dir names any folder.
    if (name) {
        if (const ProjectNameError refused = checkProjectName(*name); refused != ProjectNameError::None) {
            // The refusal code serves as the index into the session's text table and as the JSON
            // "entry".
            userError(s.text(int(refused)), int(refused));
            return false;
        }
    }
    if (dir) {
        if (!QFileInfo(*dir).isDir()) {
            userError(QStringLiteral("Project folder not found: %1").arg(*dir));
            return false;
        }
        s.openProjectFolder(QFileInfo(*dir).absoluteFilePath());
        return true;
    }
    const QString folder = QDir(s.workspace().projectsFolder()).filePath(*name);
    // The name is resolved inside the workspace's PROJECTS folder and must already exist there.
    if (name->isEmpty() || !QFileInfo(folder).isDir()) {
        userError(QStringLiteral("Project not found: %1").arg(*name));
        return false;
    }
    s.openProject(*name);
    return true;
}

void CliContext::reportFailure(const QString &message, int entry)
{
    m_err << message << Qt::endl;
    // Only the first failure's entry is kept, and finish emits it only when exactly one failure
    // was recorded.
    if (m_failures.isEmpty())
        m_failureEntry = entry;
    m_failures << message;
}

int CliContext::userError(const QString &message, int entry)
{
    reportFailure(message, entry);
    return ExitUserError;
}

int CliContext::usageError(const QString &message)
{
    reportFailure(message);
    m_err << QStringLiteral("Try 'tessaro-cli --help'.") << Qt::endl;
    return ExitUsage;
}

void CliContext::printJson(const QJsonValue &value)
{
    m_result = value;
}

int CliContext::finish(int exitCode)
{
    if (!m_json)
        return exitCode;
    // With no printJson call, this is a null value, and on success nothing is printed.
    QJsonValue document = m_result.value_or(QJsonValue());
    if (exitCode != ExitOk) {
        QJsonObject error{{QStringLiteral("message"), m_failures.isEmpty()
                                                          ? QStringLiteral("failed with exit code %1").arg(exitCode)
                                                          : m_failures.join(QLatin1Char('\n'))}};
        if (m_failureEntry >= 0 && m_failures.size() == 1)
            error.insert(QStringLiteral("entry"), m_failureEntry);
        QJsonObject object;
        // An object result gets "error" added beside its own members. A scalar or array is placed
        // under "results", and a missing result leaves only "error".
        if (document.isObject())
            object = document.toObject();
        else if (!document.isUndefined() && !document.isNull())
            object.insert(QStringLiteral("results"), document);
        object.insert(QStringLiteral("error"), error);
        document = object;
    }
    // A scalar result on success is neither array nor object, so nothing is written for it.
    if (document.isArray())
        m_out << QString::fromUtf8(QJsonDocument(document.toArray()).toJson(QJsonDocument::Indented));
    else if (document.isObject())
        m_out << QString::fromUtf8(QJsonDocument(document.toObject()).toJson(QJsonDocument::Indented));
    m_out.flush();
    return exitCode;
}

} // namespace tessaro::cli
