#include "descriptions/frame_table_sizes.h"

#include "common/xml_file.h"
#include "compiler/table_reading.h"

#include <QFileInfo>

namespace tessaro::descriptions {

namespace {

constexpr qint64 kSingleFrameBytes = 8;

bool isTicked(const QDomElement &row, const QString &attribute)
{
    return row.attribute(attribute).trimmed().compare(u"Y", Qt::CaseInsensitive) == 0;
}

// Whether a row without a byte count stands for a whole single frame.
bool countsWholeFrame(FrameTable table, const QDomElement &row)
{
    switch (table) {
    case FrameTable::J1939Receive:
        return !isTicked(row, QStringLiteral("TP"));
    case FrameTable::NmeaReceive:
        return !isTicked(row, QStringLiteral("TP")) && !isTicked(row, QStringLiteral("FP"));
    case FrameTable::J1939Transmit:
    case FrameTable::NmeaTransmit:
        return true;
    }
    return false;
}

} // namespace

QString frameTableFileName(FrameTable table)
{
    switch (table) {
    case FrameTable::J1939Receive:
        return QStringLiteral("J1939_Rec_Frames.xml");
    case FrameTable::J1939Transmit:
        return QStringLiteral("J1939_Send_Frames.xml");
    case FrameTable::NmeaReceive:
        return QStringLiteral("NMEA_Rec_Frames.xml");
    case FrameTable::NmeaTransmit:
        return QStringLiteral("NMEA_Send_Frames.xml");
    }
    return {};
}

Result<qint64> frameTableBytes(FrameTable table, const QString &path)
{
    if (!QFileInfo::exists(path))
        return qint64(0);
    auto document = readXmlFile(path);
    if (!document)
        return document.error();
    const QString fileName = frameTableFileName(table);
    const QString attribute = QStringLiteral("TP_NByte");
    qint64 total = 0;
    int rowNumber = 0;
    const QDomElement root = documentRoot(document.value());
    for (QDomElement row = root.firstChildElement(); !row.isNull(); row = row.nextSiblingElement()) {
        ++rowNumber;
        if (row.attribute(attribute).trimmed().isEmpty() && countsWholeFrame(table, row)) {
            total += kSingleFrameBytes;
            continue;
        }
        const auto bytes = compiler::tableNumber(row, attribute, fileName, rowNumber);
        if (!bytes)
            return bytes.error();
        if (bytes.value() < 0) {
            Error error(QStringLiteral("%1, row %2, attribute %3: a byte count cannot be negative (%4).")
                            .arg(fileName)
                            .arg(rowNumber)
                            .arg(attribute)
                            .arg(bytes.value()));
            error.file = fileName;
            error.row = rowNumber;
            error.attribute = attribute;
            return error;
        }
        total += bytes.value();
    }
    return total;
}

} // namespace tessaro::descriptions
