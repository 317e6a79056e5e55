/*
 * Judges the figures read from the DeviceNet network and offsets files against the fixed sizes of
 * the master's bank, and returns the first breach as an Error naming file, row and attribute.
 * checkDeviceNetLimits checks in this order: the slave count, each slave's MAC ID and byte counts,
 * each slave's running input and output starts, each mapped byte's number and offset, and finally
 * the number of mapped bytes per direction.
 */
#include "tables/devicenet/devicenet_limits.h"

#include "tables/devicenet/devicenet_files.h"

namespace tessaro::tables::devicenet {

namespace {

Error limitError(const QString &file, int row, const QString &attribute, const QString &text)
{
    QString where = file;
    // A row of 0 or less, as the whole-table count passes -1, is left out of the text but is still
    // stored in the error's row field.
    if (row > 0)
        where += QStringLiteral(", row %1").arg(row);
    if (!attribute.isEmpty())
        where += QStringLiteral(", attribute %1").arg(attribute);
    Error error(where + QStringLiteral(": ") + text);
    error.file = file;
    error.row = row;
    error.attribute = attribute;
    return error;
}

// "<what> <value> is outside 0 to <maximum><why>."
std::optional<Error> fieldRange(int row, const char *attribute, const char *what, qint64 value, qint64 maximum,
                                const char *why)
{
    // Both ends are inclusive: a MAC ID of 63 passes, while 64 or -1 fails.
    if (value >= 0 && value <= maximum)
        return std::nullopt;
    return limitError(kNetworkFile, row, QString::fromLatin1(attribute),
                      QStringLiteral("%1 %2 is outside 0 to %3%4.")
                          .arg(QString::fromLatin1(what))
                          .arg(value)
                          .arg(maximum)
                          .arg(QString::fromLatin1(why)));
}

} // namespace

std::optional<Error> checkDeviceNetLimits(const DeviceNetFigures &figures)
{
    // The larger of the counted rows and the read slaves, so rows cut off by the reader still
    // count; row 65 is named as the first one over.
    const qsizetype rows = qMax(figures.slaveRows, figures.slaves.size());
    if (rows > kMaxSlaves) {
        return limitError(kNetworkFile, kMaxSlaves + 1, {},
                          QStringLiteral("%1 slaves are listed, but the DeviceNet scan list holds at most %2.")
                              .arg(rows)
                              .arg(kMaxSlaves));
    }
    qint64 inputStart = 0;
    qint64 outputStart = 0;
    for (int i = 0; i < figures.slaves.size(); ++i) {
        const SlaveFigures &slave = figures.slaves.at(i);
        const int row = i + 1;
        // All three are built before the loop, which then returns the first failing one in list
        // order: ID, then NB_IN, then NB_OUT.
        for (const auto &failure : {fieldRange(row, "ID", "MAC ID", slave.macId, kMaxMacId, ""),
                                    fieldRange(row, "NB_IN", "The input byte count", slave.inputBytes, kMaxFieldValue,
                                               ", the range of its bank field"),
                                    fieldRange(row, "NB_OUT", "The output byte count", slave.outputBytes,
                                               kMaxFieldValue, ", the range of its bank field")}) {
            if (failure)
                return failure;
        }
        // The starts are the sums of the rows before, each stored in a u16 of this slave's record.
        struct Start
        {
            const char *attribute;
            const char *direction;
            qint64 value;
        };
        for (const Start &start : {Start{"NB_IN", "input", inputStart}, Start{"NB_OUT", "output", outputStart}}) {
            if (start.value > kMaxFieldValue) {
                return limitError(kNetworkFile, row, QString::fromLatin1(start.attribute),
                                  QStringLiteral("this slave's %1 start is %2 (the sum of %3 of the rows before it), "
                                                 "above %4, the largest its bank field holds.")
                                      .arg(QString::fromLatin1(start.direction))
                                      .arg(start.value)
                                      .arg(QString::fromLatin1(start.attribute))
                                      .arg(kMaxFieldValue));
            }
        }
        // Added only after the starts are judged, so row 1 always starts at 0; with NB_IN of
        // 40000, 30000 and 10, row 3's input start is 70000 and fails.
        inputStart += slave.inputBytes;
        outputStart += slave.outputBytes;
    }

    qsizetype counts[2] = {0, 0};
    for (const MappedByte &mapped : figures.mapped) {
        const QString direction = mapped.output ? QStringLiteral("ByteOUT") : QStringLiteral("ByteIN");
        // -1 goes into the message when the byte names a slave index beyond the slave list.
        const qint64 macId = mapped.slave < figures.slaves.size() ? figures.slaves.at(mapped.slave).macId : -1;
        // Byte numbers count per slave from 0, so 1023 is the last one accepted.
        if (mapped.byte >= kBytesPerMacId) {
            return limitError(kOffsetsFile, mapped.slave + 1, direction,
                              QStringLiteral("MAC ID %1 maps byte %2, but a slave's byte number must stay below %3 or "
                                             "it would spill into the next MAC ID's range.")
                                  .arg(macId)
                                  .arg(mapped.byte)
                                  .arg(kBytesPerMacId));
        }
        if (mapped.offset > kMaxFieldValue) {
            return limitError(
                kOffsetsFile, mapped.slave + 1, QStringLiteral("Offset"),
                QStringLiteral("%1 byte %2 has the offset %3, above %4, the largest its bank field holds.")
                    .arg(direction)
                    .arg(mapped.byte)
                    .arg(mapped.offset)
                    .arg(kMaxFieldValue));
        }
        // Index 0 counts inputs, index 1 counts outputs.
        ++counts[mapped.output ? 1 : 0];
    }
    // Judged once all bytes are counted, so the message tells how far over the table is.
    for (const bool output : {false, true}) {
        const qsizetype count = counts[output ? 1 : 0];
        if (count > kMaxMappedBytes) {
            const QString name = output ? QStringLiteral("output") : QStringLiteral("input");
            // Row -1 keeps the row out of the message, since the count spans every node; for
            // example, 1600 mapped inputs give "1600 input bytes are mapped...".
            return limitError(kOffsetsFile, -1, output ? QStringLiteral("ByteOUT") : QStringLiteral("ByteIN"),
                              QStringLiteral("%1 %2 bytes are mapped, but the %2 mapping table holds at most %3 "
                                             "entries.")
                                  .arg(count)
                                  .arg(name)
                                  .arg(kMaxMappedBytes));
        }
    }
    return std::nullopt;
}

} // namespace tessaro::tables::devicenet
