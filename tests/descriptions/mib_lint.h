#pragma once

// Checks a MIB module with the outside SMI tools: smilint (smitools) and snmptranslate (snmp),
// over the SNMPv2 base modules of ../shared/validators/snmp-base-mibs.

#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaro::test {

inline QString baseMibFolder()
{
    return sharedValidator(QStringLiteral("snmp-base-mibs")).value_or(QString());
}

// Empty when smilint and snmptranslate are installed, else what is missing.
inline QString missingMibTools()
{
    QStringList missing;
    if (QStandardPaths::findExecutable(QStringLiteral("smilint")).isEmpty())
        missing << QStringLiteral("smilint (Debian package smitools)");
    if (QStandardPaths::findExecutable(QStringLiteral("snmptranslate")).isEmpty())
        missing << QStringLiteral("snmptranslate (Debian package snmp)");
    return missing.join(QStringLiteral(", "));
}

#define TESSARO_SKIP_WITHOUT_MIB_TOOLS()                                                                               \
    do {                                                                                                               \
        const QString missingTools = ::tessaro::test::missingMibTools();                                               \
        if (!missingTools.isEmpty())                                                                                   \
            GTEST_SKIP() << "needs " << missingTools.toStdString() << " (./test.sh installs them)";                    \
        if (::tessaro::test::baseMibFolder().isEmpty())                                                                \
            GTEST_SKIP() << ::tessaro::test::missingValidatorMessage(QStringLiteral("snmp-base-mibs")).toStdString();  \
    } while (0)

// The smilint messages of a module (at every level), without those the generated module
// keeps by design: no module name ending in -MIB, the empty descriptions of the fixed
// objects and rows without description, and notifications under a node that SMIv1 cannot
// reverse. Each message is "file:line: [severity] {tag} text".
inline QStringList smilintFindings(const QString &mibPath)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SMIPATH"), baseMibFolder());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("smilint"),
                  {QStringLiteral("-s"), QStringLiteral("-m"), QStringLiteral("-l"), QStringLiteral("6"), mibPath});
    if (!process.waitForFinished(30000))
        return {QStringLiteral("smilint did not finish")};
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    static const QRegularExpression allowed(
        QStringLiteral("\\{(empty-description|module-name-suffix|notification-not-reversible)\\}"));
    QStringList findings;
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts)) {
        if (!allowed.match(line).hasMatch())
            findings << line;
    }
    return findings;
}

// What snmptranslate says while it loads the module and prints its tree: empty when it
// loads cleanly. The tree itself goes to tree when given.
inline QString snmptranslateMessages(const QString &mibPath, QString *tree = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MIBDIRS"), baseMibFolder() + u':' + QFileInfo(mibPath).absolutePath());
    environment.insert(QStringLiteral("MIBS"), QString());
    // Its index and configuration files go to a folder of its own, not the user's home.
    QTemporaryDir persistent;
    environment.insert(QStringLiteral("SNMPCONFPATH"), persistent.path());
    environment.insert(QStringLiteral("SNMP_PERSISTENT_DIR"), persistent.path());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("snmptranslate"),
                  {QStringLiteral("-m"), QStringLiteral("GATEWAY"), QStringLiteral("-Tp")});
    if (!process.waitForFinished(30000))
        return QStringLiteral("snmptranslate did not finish");
    if (tree)
        *tree = QString::fromLocal8Bit(process.readAllStandardOutput());
    QStringList lines = QString::fromLocal8Bit(process.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1StringView("Created directory:")); });
    QString messages = lines.join(u'\n').trimmed();
    if (process.exitCode() != 0 && messages.isEmpty())
        messages = QStringLiteral("exit code %1").arg(process.exitCode());
    return messages;
}

} // namespace tessaro::test
