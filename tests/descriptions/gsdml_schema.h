#pragma once

#include <QString>
#include <QStringList>

namespace tessaro::test {

// The GSDML 2.35 schema beside the repository (../shared/validators/gsdml-schema); empty when
// the folder is absent, and the reason to skip in skipReason.
QString gsdmlSchemaFile(QString *skipReason);

// What xmllint finds in a file against the schema: one "LINE: message" per violation, plus any
// other line it prints that is not the final verdict. Empty when the file validates.
QStringList gsdmlSchemaFindings(const QString &schemaFile, const QString &xmlFile);

// The findings the 2.35 schema has with the 2.31 template itself, which the files keep as
// written; every other finding is a fault of the file.
QStringList unexpectedSchemaFindings(const QStringList &findings);

} // namespace tessaro::test
