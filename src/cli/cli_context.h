#pragma once

#include "project/session.h"

#include <QJsonValue>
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

    // A failure: the message goes to stderr and, with --json, into the error object on stdout
    // ({"error": {"message": ..., "entry": N}}, entry when the text comes from the text table).
    int userError(const QString &message, int entry = -1);
    int usageError(const QString &message);
    // The same without ending the command (for commands that go on after a failure).
    void reportFailure(const QString &message, int entry = -1);

    // The command's machine-readable result. Printed once the command has returned, so that
    // a failure joins the same document: an object gets the "error" member, any other value
    // is put under "results" beside it.
    void printJson(const QJsonValue &value);
    // Prints what --json asks for; run() calls it with the command's exit code.
    int finish(int exitCode);

private:
    QTextStream &m_out;
    QTextStream &m_err;
    ModelType m_model;
    QString m_workspace;
    bool m_json;
    std::unique_ptr<Session> m_session;
    std::optional<QJsonValue> m_result;
    QStringList m_failures;
    int m_failureEntry = -1;
};

} // namespace tessaro::cli
