/*
 * Writes and reads comma-separated text as lists of records, each a list of field strings.
 * csvBytes quotes a field only when it must and ends every record with CRLF. parseCsv walks the
 * decoded text one character at a time, tracking whether it is inside quotes and whether the
 * current field was quoted. At the first malformed record it returns an error rather than a
 * partial list.
 */
#include "common/csv.h"

namespace tessaro {

namespace {

QString csvField(const QString &text)
{
    // Example: the text a"b is written as "a""b". Text without these four characters, empty text
    // included, goes out unquoted.
    const bool quoted = text.contains(u',') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!quoted)
        return text;
    QString field = text;
    field.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

} // namespace

QByteArray csvBytes(const QList<QStringList> &records)
{
    QString text;
    for (const QStringList &record : records) {
        QStringList fields;
        fields.reserve(record.size());
        for (const QString &field : record)
            fields << csvField(field);
        // An empty record writes just CRLF, which parseCsv reads back as one record holding one
        // empty field.
        text += fields.join(u',') + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

Result<QList<QStringList>> parseCsv(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    QList<QStringList> records;
    QStringList record;
    QString field;
    bool inQuotes = false;
    bool fieldWasQuoted = false;
    bool recordOpen = false; // something of the current record has been read
    // records.size() + 1 is the 1-based number of the record being read. A line break inside
    // quotes does not advance it, so it counts records, not lines.
    const auto badRecord = [&records](const QString &what) {
        return Error(QStringLiteral("CSV record %1: %2").arg(records.size() + 1).arg(what));
    };
    const auto endRecord = [&] {
        record << field;
        records << record;
        record.clear();
        field.clear();
        fieldWasQuoted = false;
        recordOpen = false;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c != u'"') {
                field += c;
            } else if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += c;
                ++i;
            } else {
                inQuotes = false;
            }
            continue;
        }
        if (c == u',') {
            record << field;
            field.clear();
            fieldWasQuoted = false;
            recordOpen = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
        } else if (c == u'"') {
            if (fieldWasQuoted || !field.isEmpty())
                return badRecord(QStringLiteral("a quote inside a field that is not quoted as a whole"));
            inQuotes = true;
            fieldWasQuoted = true;
            recordOpen = true;
        } else {
            if (fieldWasQuoted)
                return badRecord(QStringLiteral("text after the closing quote of a field"));
            field += c;
            recordOpen = true;
        }
    }
    if (inQuotes)
        return badRecord(QStringLiteral("a quoted field is not closed"));
    // Input that ends in a line break adds no empty last record.
    if (recordOpen || !field.isEmpty())
        endRecord();
    return records;
}

} // namespace tessaro
