#pragma once

#include "project/session.h"

#include <QStringList>
#include <QTextStream>

#include <memory>
#include <optional>

namespace tessaro::cli {

// Exit codes of every command.
enum ExitCode { ExitOk = 0, ExitUserError = 1, ExitUsage = 2 };

// What a command gets: its arguments, the global options and the two output streams.
class CliContext
{
public:
    CliContext(QTextStream &out, QTextStream &err, ModelType model, QString workspace, bool json);

    QTextStream &out() { return m_out; }
    QTextStream &err() { return m_err; }
    bool json() const { return m_json; }
    ModelType modelType() const { return m_model; }

    // The session over the chosen workspace, started on first use.
    Session &session();

    // Takes "--project NAME" or "--project-dir DIR" out of args and opens that project.
    // Prints the reason and returns false when neither is given or the folder does not exist.
    bool openProjectFromArgs(QStringList &args);

    // Removes "--name VALUE" from args; nullopt when absent. Sets missingValue when the
    // option is the last word.
    static std::optional<QString> takeOption(QStringList &args, const QString &name, bool *missingValue = nullptr);
    static bool takeFlag(QStringList &args, const QString &name);

    int userError(const QString &message);
    int usageError(const QString &message);

private:
    QTextStream &m_out;
    QTextStream &m_err;
    ModelType m_model;
    QString m_workspace;
    bool m_json;
    std::unique_ptr<Session> m_session;
};

} // namespace tessaro::cli
