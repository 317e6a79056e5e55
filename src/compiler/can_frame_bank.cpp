/*
 * Reads a project's CAN receive and send frame tables, checks every row, attaches each frame's
 * byte places from the info files, and lays the frames out as 32-byte records of bank2.bin beside
 * a general block in bank1.bin. compileCanFrameBank drives the path: readCanFrames calls
 * readDirection for receive then send, which calls frameRecord per row and then a CanByteMapping
 * for the places. The frame count goes into the general parameters before the block is laid out,
 * and an optional tail runs after. describeCanFrameBank reads the same record layout back into
 * dump text.
 */
#include "compiler/can_frame_bank.h"

#include "compiler/general_block.h"
#include "compiler/general_parameters.h"
#include "compiler/table_reading.h"
#include "lang/text_table.h"
#include "tables/can/can_byte_mapping.h"
#include "tables/can/can_frames.h"
#include "tables/table_checks.h"

namespace tessaro::compiler {

namespace {

using tables::can::CanByteMapping;
using tables::can::CanDirection;
using tables::can::CanFrameRows;
using tables::can::CanFrameType;

// Builds an Error whose message and file, row and attribute fields agree; row is the 1-based
// number the caller passes, and allowed is the range wording shown to the user.
Error rangeError(const QString &fileName, int row, const QString &attribute, const QString &text,
                 const QString &allowed)
{
    Error error(QStringLiteral("%1, row %2, attribute %3: %4 is outside %5.")
                    .arg(fileName)
                    .arg(row)
                    .arg(attribute, text, allowed));
    error.file = fileName;
    error.row = row;
    error.attribute = attribute;
    return error;
}

// The window's own message for a frame without type: "Error row N!! Cob-Id Type must be ...".
Error missingTypeError(CanDirection direction, int row)
{
    // The message is the frame file's name, then TextTable text 308 (receive) or 328 (send), the
    // row number, then text 309 or 329.
    const bool receive = direction == CanDirection::Receive;
    const TextTable texts;
    Error error(QStringLiteral("%1: %2%3%4")
                    .arg(tables::can::framesFile(direction), texts.text(receive ? 308 : 328))
                    .arg(row)
                    .arg(texts.text(receive ? 309 : 329)));
    error.file = tables::can::framesFile(direction);
    error.row = row;
    error.attribute = QStringLiteral("Type");
    return error;
}

// One frame row checked against the record: type, Cob-ID for the type, Dimension, time.
Result<CanFrameRecord> frameRecord(CanDirection direction, const tables::TableGrid &grid, int row)
{
    using namespace tables::can;
    const QString fileName = framesFile(direction);
    // Grid rows are 0-based; every message uses the 1-based row number.
    const int rowNumber = row + 1;
    const CanFrameType type = canFrameType(grid.cell(row, ColumnType));
    if (type == CanFrameType::None)
        return missingTypeError(direction, rowNumber);

    const QString cobIdName = QStringLiteral("Cob_Id");
    auto cobId = tableNumber(grid.cell(row, ColumnCobId), cobIdName, fileName, rowNumber);
    if (!cobId)
        return cobId.error();
    const bool extended = type == CanFrameType::Extended;
    // The bound depends on the frame type, so Type must be read first: 0x7FF for a standard frame,
    // 0x1FFFFFFF for an extended one.
    if (cobId.value() < 0 || cobId.value() > (extended ? kMaxExtendedCobId : kMaxStandardCobId))
        return rangeError(fileName, rowNumber, cobIdName, grid.cell(row, ColumnCobId),
                          extended ? QStringLiteral("0 to 0x1FFFFFFF of a 2.0B (29 bits) frame")
                                   : QStringLiteral("0 to 0x7FF of a 2.0A (11 bits) frame"));

    const QString dimensionName = QStringLiteral("Dimension");
    auto dimension = tableNumber(grid.cell(row, ColumnDimension), dimensionName, fileName, rowNumber);
    if (!dimension)
        return dimension.error();
    if (dimension.value() < 0 || dimension.value() > kMaxDataBytes)
        return rangeError(fileName, rowNumber, dimensionName, grid.cell(row, ColumnDimension),
                          QStringLiteral("0 to 8 data bytes"));

    const bool receive = direction == CanDirection::Receive;
    const QString timeName = receive ? QStringLiteral("TimeOut") : QStringLiteral("Timer_Send");
    auto time = tableNumber(grid.cell(row, timeColumn(direction)), timeName, fileName, rowNumber);
    if (!time)
        return time.error();
    // Only negative times are rejected here; the message names 2147483647 as the top of the range.
    if (time.value() < 0)
        return rangeError(fileName, rowNumber, timeName, grid.cell(row, timeColumn(direction)),
                          QStringLiteral("0 to 2147483647 ms"));

    CanFrameRecord record;
    // Bit 31 marks a 29-bit frame and lies above the largest Cob-ID, so the two never overlap:
    // extended Cob-ID 0x123 gives 0x80000123.
    record.identifier = quint32(cobId.value()) | (extended ? kExtendedFrameBit : 0u);
    record.dimension = quint8(dimension.value());
    // A receive frame keeps direction 0 and period 0; a send frame gets direction 1 and keeps
    // timeOut 0.
    if (receive) {
        record.timeOut = quint32(time.value());
    } else {
        record.direction = 1;
        // Send type is compared case-insensitively; on data change the period is 0 whatever the
        // time cell holds, though that cell must still be a valid number.
        const bool onDataChange = grid.cell(row, ColumnSendType).toUpper() == QStringLiteral("ON DATA CHANGE");
        record.period = onDataChange ? 0u : quint32(time.value());
    }
    return record;
}

// The frames of one direction with their places.
Status readDirection(ModelType type, CanDirection direction, const ProjectState &project, QList<CanFrameRecord> &frames)
{
    auto rows = tables::can::loadFrameRows(type, direction, project);
    if (!rows)
        return rows.error();
    // Index in frames where this direction's records begin, so the places found below land on
    // frames[first + i].
    const qsizetype first = frames.size();
    for (int row = 0; row < rows->count; ++row) {
        auto record = frameRecord(direction, rows->grid, row);
        if (!record)
            return record.error();
        frames.append(record.value());
    }

    // With no rows the mapping and info file are not read at all.
    if (rows->count == 0)
        return Status::success(); // no frame takes a place from the mapping file
    // The mapping needs the process image size from ParGen.xml and the frame rows before places
    // can be loaded and range-checked.
    CanByteMapping mapping(direction);
    mapping.setImageBytes(
        tables::can::processImageBytes(type, direction, tables::projectFile(project, QStringLiteral("ParGen.xml"))));
    if (Status status = mapping.setFrames(rows.value()); !status)
        return status;
    auto infoRows = tables::can::readInfoPlaces(tables::projectFile(project, tables::can::infoFile(direction)));
    if (!infoRows)
        return infoRows.error();
    if (Status status = mapping.loadPlaces(infoRows.value()); !status)
        return status;
    // spot->first is the frame index and spot->second the 1-based byte number, so the place is
    // PosB[second - 1] and the attribute reads B1 to B8.
    if (const auto spot = mapping.firstPlaceOutOfRange()) {
        const qint32 place = mapping.frames().at(spot->first).PosB[spot->second - 1];
        return rangeError(
            tables::can::infoFile(direction), spot->first + 1, QStringLiteral("B%1").arg(spot->second),
            QString::number(place),
            QStringLiteral("0 to %1 of the process image (65535 for a byte not mapped)").arg(mapping.numByteMax() - 1));
    }
    // This relies on mapping.frames() being in the same order as the rows read above; bytes past
    // usedBytes keep the 0xFFFF default of the record.
    for (qsizetype i = 0; i < mapping.frames().size(); ++i) {
        const tables::can::TCAN_Info &info = mapping.frames().at(i);
        CanFrameRecord &record = frames[first + i];
        for (int byte = 0; byte < info.usedBytes(); ++byte)
            record.places[byte] = info.PosB[byte] == tables::can::kNotMapped ? 0xFFFF : quint16(info.PosB[byte]);
    }
    return Status::success();
}

} // namespace

Result<QList<CanFrameRecord>> readCanFrames(ModelType type, const ProjectState &project)
{
    QList<CanFrameRecord> frames;
    // Receive frames come first, so they take the lowest records of bank2.bin.
    for (const CanDirection direction : {CanDirection::Receive, CanDirection::Send})
        if (Status status = readDirection(type, direction, project, frames); !status)
            return status.error();
    // Capacity is checked over both directions together, after every row has passed its own
    // checks.
    if (frames.size() > kCanFrameCapacity)
        return makeError(QStringLiteral("%1 CAN frames are listed in %2 and %3, but the CAN frame bank holds at most "
                                        "%4.")
                             .arg(frames.size())
                             .arg(tables::can::kReceiveFramesFile, tables::can::kSendFramesFile)
                             .arg(kCanFrameCapacity));
    return frames;
}

// Record layout: +0 identifier, +4 period, +8 time-out, +12 zero, +13 direction, +14 dimension,
// +15 zero, +16 to +31 eight 16-bit places. Writes past the image are not refused here; the caller
// checks the writer's overflow flag.
qsizetype AppendCanFrames(qsizetype position, ImageWriter &writer, const QList<CanFrameRecord> &frames)
{
    for (const CanFrameRecord &frame : frames) {
        writer.putU32(position + 0, frame.identifier);
        writer.putU32(position + 4, frame.period);
        writer.putU32(position + 8, frame.timeOut);
        writer.putU8(position + 12, 0);
        writer.putU8(position + 13, frame.direction);
        writer.putU8(position + 14, frame.dimension);
        writer.putU8(position + 15, 0);
        for (int byte = 0; byte < 8; ++byte)
            writer.putU16(position + 16 + 2 * byte, frame.places[byte]);
        position += kCanFrameRecordSize;
    }
    return position;
}

Result<QList<BankFile>> compileCanFrameBank(ModelType type, const ProjectState &project, const CanBank1Tail *tail)
{
    auto frames = readCanFrames(type, project);
    if (!frames)
        return frames.error();
    auto parameters = readGeneralParameters(type, tables::projectFile(project, QStringLiteral("ParGen.xml")));
    if (!parameters)
        return parameters.error();
    // Set before prepare and AppendGeneralBlock so the count is inside the block when its checksum
    // is taken.
    parameters->record.canCount = quint32(frames->size());
    // The tail may change further words of the record; an error here returns before any image
    // exists.
    if (tail && tail->prepare) {
        const Status prepared = tail->prepare(parameters.value());
        if (!prepared)
            return prepared.error();
    }

    Image main(kMainImageSize);
    ImageWriter mainWriter(main);
    qsizetype mainLength = AppendGeneralBlock(0, mainWriter, parameters->record);
    if (tail && tail->append)
        mainLength = tail->append(mainLength, mainWriter);
    Image second(kSecondImageSize);
    ImageWriter secondWriter(second);
    const qsizetype secondLength = AppendCanFrames(0, secondWriter, frames.value());
    // Checked once after both layouts; either overflow discards both files.
    if (mainWriter.overflowed() || secondWriter.overflowed())
        return makeError(QStringLiteral("Internal error: the CAN frame bank does not fit its image."));
    // prefix cuts each image to what was written, so a project without frames yields an empty
    // bank2.bin.
    return QList<BankFile>{{QStringLiteral("bank1.bin"), main.prefix(mainLength)},
                           {QStringLiteral("bank2.bin"), second.prefix(secondLength)}};
}

Result<DumpSection> describeCanFrameBank(const QByteArray &bytes)
{
    // Length must be a whole number of 32-byte records and at most 1024 of them; an empty file
    // passes and gives a section with no fields.
    if (bytes.size() % kCanFrameRecordSize != 0 || bytes.size() > kCanFrameCapacity * kCanFrameRecordSize)
        return makeError(QStringLiteral("A CAN frame bank holds up to %1 records of %2 bytes; this file has %3 bytes.")
                             .arg(kCanFrameCapacity)
                             .arg(kCanFrameRecordSize)
                             .arg(bytes.size()));
    DumpSection section;
    section.title = QStringLiteral("CAN frames");
    for (qsizetype at = 0; at < bytes.size(); at += kCanFrameRecordSize) {
        const quint32 identifier = readU32(bytes, at);
        // The extended bit chooses the digits shown: 8 for a 29-bit Cob-ID, 3 for an 11-bit one.
        const bool extended = (identifier & kExtendedFrameBit) != 0;
        const quint32 dimension = readU8(bytes, at + 14);
        QStringList places;
        for (int byte = 0; byte < 8; ++byte) {
            const quint32 place = readU16(bytes, at + 16 + 2 * byte);
            places << (place == 0xFFFF ? QStringLiteral("-") : QString::number(place));
        }
        auto hex = [](quint32 number, int digits) {
            return QStringLiteral("0x") +
                   QString::number(number, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
        };
        // Direction byte 0 reads as receive and any other value as send; identifier 0x80000123
        // shows as Cob-ID 0x00000123 (29 bits, identifier 0x80000123).
        const QString value =
            QStringLiteral("%1 Cob-ID %2 (%3, identifier %4), dimension %5, time-out %6, "
                           "period %7, places %8")
                .arg(readU8(bytes, at + 13) == 0 ? QStringLiteral("receive") : QStringLiteral("send"),
                     hex(identifier & ~kExtendedFrameBit, extended ? 8 : 3),
                     extended ? QStringLiteral("29 bits") : QStringLiteral("11 bits"), hex(identifier, 8),
                     QString::number(dimension), QString::number(readU32(bytes, at + 8)),
                     QString::number(readU32(bytes, at + 4)), places.join(u' '));
        // Frames are numbered from 1: the record at offset 64 is frame 3.
        section.fields.append({at, QStringLiteral("frame %1").arg(at / kCanFrameRecordSize + 1), value});
    }
    return section;
}

} // namespace tessaro::compiler
