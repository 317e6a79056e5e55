/*
 * Locates the GSDML 2.35 XSD in the shared validators folder and runs xmllint against it, turning
 * the output into "LINE: message" findings. Call gsdmlSchemaFile first: an empty result means the
 * caller should skip the test, with the reason written to skipReason. gsdmlSchemaFindings turns
 * every output line except the verdict into a finding. unexpectedSchemaFindings then removes the
 * findings the template is known to produce, one match per known entry. What remains, plus any
 * known finding that did not show up, is what the test reports.
 */
#include "descriptions/gsdml_schema.h"

#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace tessaro::test {

// skipReason is dereferenced without a check, so it must not be null; it is written only when the
// schema is not found.
QString gsdmlSchemaFile(QString *skipReason)
{
    // The same name is used both to look up the folder and to build the skip message.
    const QString name = QStringLiteral("gsdml-schema");
    const std::optional<QString> folder = sharedValidator(name);
    const QString schema = folder ? QDir(*folder).filePath(QStringLiteral("GSDML-DeviceProfile-v2.35.xsd")) : QString();
    // An absent folder gives an empty path and a folder without the .xsd fails isFile, so both
    // take the skip path.
    if (schema.isEmpty() || !QFileInfo(schema).isFile()) {
        *skipReason = missingValidatorMessage(name);
        return {};
    }
    return schema;
}

QStringList gsdmlSchemaFindings(const QString &schemaFile, const QString &xmlFile)
{
    QProcess xmllint;
    // --noout keeps xmllint from echoing the document, so only diagnostics come back; --nonet
    // keeps it from fetching anything over the network while it resolves the schema.
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                              QStringLiteral("--schema"), schemaFile, xmlFile});
    // A process that never started also lands here, because waitForFinished returns false;
    // errorString then says why. The wait is limited to 30 seconds.
    if (!xmllint.waitForFinished(30000))
        return {QStringLiteral("xmllint did not run: ") + xmllint.errorString()};
    const QString output = QString::fromUtf8(xmllint.readAllStandardError() + xmllint.readAllStandardOutput());
    // The lazy prefix stops at the first ":digits: ", so "/tmp/x.xml:44: element Foo: Schemas
    // validity error : Element 'Foo': bad" becomes "44: Element 'Foo': bad".
    static const QRegularExpression violation(QStringLiteral("^.*?:(\\d+): .*Schemas validity error : (.*)$"));
    QStringList findings;
    for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts)) {
        // The closing verdict is dropped, so a file that validates gives an empty list.
        if (line.endsWith(QStringLiteral(" validates")) || line.endsWith(QStringLiteral(" fails to validate")))
            continue;
        const QRegularExpressionMatch match = violation.match(line);
        // Lines that are not schema violations, such as parser errors, are kept whole, so they
        // still count as unexpected.
        findings << (match.hasMatch() ? match.captured(1) + QStringLiteral(": ") + match.captured(2) : line);
    }
    return findings;
}

QStringList unexpectedSchemaFindings(const QStringList &findings)
{
    // Line of the template and a distinctive part of the message; each is expected exactly once.
    const QList<std::pair<int, QString>> known = {
        {44, QStringLiteral("'MayIssueProcessAlarm' is required but missing")},
        {45, QStringLiteral("The attribute 'IOPS_Length' is not allowed")},
        {45, QStringLiteral("The attribute 'IOCS_Length' is not allowed")},
        {53, QStringLiteral("The attribute 'SupportedMibs' is not allowed")},
        {58, QStringLiteral("MAUTypeList")},
        {59, QStringLiteral("MAUTypeList")},
        {74, QStringLiteral("'MayIssueProcessAlarm' is required but missing")},
        {75, QStringLiteral("The attribute 'IOPS_Length' is not allowed")},
        {75, QStringLiteral("The attribute 'IOCS_Length' is not allowed")},
    };
    // Works on a copy, and each known entry consumes at most one matching finding, so a second
    // identical finding stays unexpected.
    QStringList unexpected = findings;
    for (const auto &[line, text] : known) {
        const QString prefix = QString::number(line) + QStringLiteral(": ");
        const qsizetype at = [&] {
            for (qsizetype i = 0; i < unexpected.size(); ++i) {
                if (unexpected.at(i).startsWith(prefix) && unexpected.at(i).contains(text))
                    return i;
            }
            return qsizetype(-1);
        }();
        // A known finding that xmllint did not report is added as unexpected, so the check fails
        // in both directions.
        if (at < 0)
            unexpected << QStringLiteral("missing known finding %1%2").arg(prefix, text);
        else
            unexpected.removeAt(at);
    }
    return unexpected;
}

} // namespace tessaro::test
