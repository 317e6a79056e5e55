#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>

#include "support/printers.h"

namespace tessaro::test {

// Folder of the checked-in test data (tests/data).
QString dataDir();
// An outside validator's files that the repository cannot carry (GSDML schema for xmllint,
// SNMP base MIBs for smilint), looked for in ../shared/validators/<name> beside the
// repository; nullopt when they are not there. Tests use TESSARO_REQUIRE_VALIDATOR.
std::optional<QString> sharedValidator(const QString &name);
// Why a test that needs the validator is skipped: names it and where it was looked for.
QString missingValidatorMessage(const QString &name);
QByteArray readAll(const QString &path);
void writeAll(const QString &path, const QByteArray &data);

// A throw-away workspace: program folder with MASTER, PROJECTS and LANGUAGE.
class TempWorkspace
{
public:
    TempWorkspace();
    QString path() const { return m_dir.path(); }
    // Creates PROJECTS/<name> and PROJECTS/<name>/bin and returns the project folder.
    QString makeProject(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace tessaro::test

// Sets variable to the folder of the named validator, or skips the test naming what is missing:
//   TESSARO_REQUIRE_VALIDATOR(schemaDir, "gsdml-schema");
#define TESSARO_REQUIRE_VALIDATOR(variable, name)                                                                      \
    const std::optional<QString> variable##Found = ::tessaro::test::sharedValidator(QStringLiteral(name));             \
    if (!variable##Found)                                                                                              \
        GTEST_SKIP() << ::tessaro::test::missingValidatorMessage(QStringLiteral(name)).toStdString();                  \
    const QString variable = *variable##Found
