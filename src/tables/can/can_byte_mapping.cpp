/*
 * Holds, for one CAN direction, where each data byte of each frame goes in a process image, and
 * reads and writes that mapping as an XML file of row elements with attributes B1 to B8. load
 * takes the image size from ParGen.xml, reads the frames (dimension and COB-ID) from the frame
 * rows, and then reads the places from the info file. store changes one byte from typed text.
 * okFailure first checks that every place is in range, then, for receive only, that no place is
 * used twice. fileBytes and save write the mapping back. The free functions at the end run load,
 * check and save on a fresh mapping built from the session's stored project.
 */
#include "tables/can/can_byte_mapping.h"

#include "common/atomic_file.h"
#include "common/number_conversion.h"
#include "lang/text_table.h"
#include "params/pargen_reader.h"
#include "project/session.h"
#include "project/workspace.h"
#include "tables/table_checks.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tessaro::tables::can {

namespace {

// Text table entries of a direction's mapping window.
struct MappingEntries
{
    int firstLineError; // "Error Byte 1!! Value have to be between 0 to ", one per line
    int orNone;         // " or none"
};

// firstLineError plus byte minus 1 picks a per-byte entry: byte 3 of the receive direction uses
// entry 355.
MappingEntries mappingEntries(CanDirection direction)
{
    return direction == CanDirection::Receive ? MappingEntries{353, 361} : MappingEntries{383, 391};
}

const QString &placeAttribute(int byte)
{
    static const std::array<QString, kMaxDataBytes> names = {
        QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3"), QStringLiteral("B4"),
        QStringLiteral("B5"), QStringLiteral("B6"), QStringLiteral("B7"), QStringLiteral("B8")};
    // Expects byte in 1..kMaxDataBytes. Byte 1 gives "B1". Every caller passes a loop index within
    // that range.
    return names[byte - 1];
}

// Bk of a mapping row: k from 1 to 8, 0 for any other attribute.
int placeByte(QStringView name)
{
    // "B3" gives 3, while "B9", "B10" and "b3" give 0, so those attributes are ignored.
    if (name.size() != 2 || name[0] != u'B' || name[1] < u'1' || name[1] > u'8')
        return 0;
    return name[1].unicode() - u'0';
}

Error fileError(const QString &fileName, const QString &message, int row = -1, const QString &attribute = {})
{
    // The message is prefixed with the file name. Row -1 and an empty attribute mean the error
    // points at no particular cell.
    Error error(fileName + QStringLiteral(": ") + message);
    error.file = fileName;
    error.row = row;
    error.attribute = attribute;
    return error;
}

Error missingAttribute(const QString &fileName, int rowNumber, const QString &attribute)
{
    return fileError(
        fileName,
        QCoreApplication::translate("tessaro", "attribute \"%1\" is missing in row %2").arg(attribute).arg(rowNumber),
        rowNumber, attribute);
}

Error notWholeNumber(const QString &fileName, int rowNumber, const QString &attribute, const QString &text)
{
    return fileError(fileName,
                     QCoreApplication::translate("tessaro", "\"%1\" is not a whole number (attribute \"%2\" in row %3)")
                         .arg(text, attribute)
                         .arg(rowNumber),
                     rowNumber, attribute);
}

// Calls visit with the attributes of every child element of the root of a mapping file.
template <typename Visit>
Status walkInfoRows(const QString &path, Visit visit)
{
    if (!QFileInfo::exists(path))
        return Status::success();
    const QString fileName = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fileError(fileName, file.errorString());
    const QByteArray bytes = file.readAll();
    QXmlStreamReader reader(bytes);
    int depth = 0;
    bool rootSeen = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.hasError())
            break;
        switch (token) {
        case QXmlStreamReader::StartElement:
            // The root element sits at depth 1 and its children at depth 2. Deeper elements are
            // counted but never visited.
            ++depth;
            // The first start element is the root, which is not visited itself.
            if (!rootSeen)
                rootSeen = true;
            else if (depth == 2)
                visit(reader.attributes());
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            // Readers take the first node as the root: a file starting with anything else
            // would be read as empty and then replaced, so it is refused.
            if (!rootSeen)
                return fileError(fileName, QStringLiteral("the file does not begin with its root element"));
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        return fileError(fileName, QCoreApplication::translate("tessaro", "%1 (line %2, column %3)")
                                       .arg(reader.errorString())
                                       .arg(reader.lineNumber())
                                       .arg(reader.columnNumber()));
    return Status::success();
}

} // namespace

Result<QList<RowAttributes>> readInfoRows(const QString &path)
{
    QList<RowAttributes> rows;
    const Status status = walkInfoRows(path, [&rows](const QXmlStreamAttributes &attributes) {
        // Each child element becomes one row holding all its attributes as strings, whatever their
        // names.
        RowAttributes row;
        for (const QXmlStreamAttribute &attribute : attributes)
            row.set(attribute.qualifiedName().toString(), attribute.value().toString());
        rows.append(row);
    });
    if (!status)
        return status.error();
    return rows;
}

Result<QList<InfoPlaces>> readInfoPlaces(const QString &path)
{
    QList<InfoPlaces> rows;
    const Status status = walkInfoRows(path, [&rows](const QXmlStreamAttributes &attributes) {
        // A row is added even when it has no Bk attributes, so row i keeps matching frame i.
        InfoPlaces &row = rows.emplace_back();
        for (const QXmlStreamAttribute &attribute : attributes) {
            const int byte = placeByte(attribute.qualifiedName());
            if (byte == 0)
                continue;
            // Bit k-1 stands for byte k, so B3 sets 0x04. present records that the attribute
            // exists and numeric that it parsed. badText keeps the unparsed text for the error
            // message.
            const quint8 bit = quint8(1u << (byte - 1));
            row.present |= bit;
            if (const std::optional<qint32> value = parseWholeNumber(attribute.value())) {
                row.numeric |= bit;
                row.value[byte - 1] = *value;
            } else {
                row.badText[byte - 1] = attribute.value().toString();
            }
        }
    });
    if (!status)
        return status.error();
    return rows;
}

RowAttributes unmappedInfoRow()
{
    RowAttributes row;
    // All eight places are written as kNotMappedInFile.
    for (int byte = 1; byte <= kMaxDataBytes; ++byte)
        row.set(placeAttribute(byte), QString::number(kNotMappedInFile));
    return row;
}

QByteArray infoFileBytes(CanDirection direction, const QList<RowAttributes> &rows, const QString &swVersion)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    // The root name depends on the direction, and each row becomes an empty "row" element. The
    // version comment follows the root end, where walkInfoRows accepts comments.
    writer.writeStartElement(direction == CanDirection::Receive ? QStringLiteral("Receive_Frames_Info")
                                                                : QStringLiteral("Send_Frames_Info"));
    for (const RowAttributes &row : rows) {
        writer.writeEmptyElement(QStringLiteral("row"));
        for (const RowAttributes::Item &attribute : row.items())
            writer.writeAttribute(attribute.first, attribute.second);
    }
    writer.writeEndElement();
    if (!swVersion.isEmpty())
        writer.writeComment(QStringLiteral("SW_VERSION = ") + swVersion);
    return bytes;
}

qint32 processImageBytes(ModelType type, CanDirection direction, const QString &parGenPath)
{
    // Type 15 gets a fixed size and skips the clamp below.
    if (type == 15)
        return kSnmpImageBytes;
    qint32 bytes = kDefaultImageBytes;
    // A ParGen.xml that cannot be read counts as a missing one.
    if (auto parGen = ParGenReader::load(parGenPath)) {
        const QString key =
            direction == CanDirection::Receive ? QStringLiteral("PROFINET_NB_OUT") : QStringLiteral("PROFINET_NB_IN");
        bytes = parGen->integer(key, kDefaultImageBytes);
    }
    // Clamped to 1..kDefaultImageBytes. For example, 0 becomes 1, and anything above the default
    // becomes the default.
    return qBound(1, bytes, kDefaultImageBytes);
}

Status CanByteMapping::load(ModelType type, const ProjectState &project)
{
    m_frames.clear();
    // The image size is set before the frames, because later checks on places compare against it.
    m_numByteMax = processImageBytes(type, m_direction, projectFile(project, QStringLiteral("ParGen.xml")));
    auto frames = loadFrameRows(type, m_direction, project);
    if (!frames)
        return frames.error();
    if (Status status = setFrames(frames.value()); !status)
        return status;
    // Without frames, the info file is not read at all.
    if (m_frames.isEmpty())
        return Status::success();
    auto rows = readInfoPlaces(projectFile(project, infoFile(m_direction)));
    if (!rows)
        return rows.error();
    return loadPlaces(rows.value());
}

Status CanByteMapping::setFrames(const CanFrameRows &frames)
{
    m_frames.clear();
    m_frames.reserve(frames.count);
    for (int row = 0; row < frames.count; ++row) {
        const QString &dimension = frames.grid.cell(row, ColumnDimension);
        const std::optional<qint32> value = parseWholeNumber(dimension);
        // The first row whose Dimension does not parse aborts the load with its 1-based row
        // number. Rows already added stay in m_frames.
        if (!value)
            return notWholeNumber(framesFile(m_direction), row + 1, QStringLiteral("Dimension"), dimension);
        TCAN_Info &info = m_frames.emplace_back();
        info.Dim = *value;
        info.CobId = frames.grid.cell(row, ColumnCobId);
    }
    return Status::success();
}

Status CanByteMapping::loadPlaces(const QList<InfoPlaces> &rows)
{
    const QString fileName = infoFile(m_direction);
    // Info rows beyond the frame count are ignored. Frames beyond the row count keep the places
    // they were created with.
    for (qsizetype i = 0; i < rows.size() && i < m_frames.size(); ++i) {
        TCAN_Info &info = m_frames[i];
        const InfoPlaces &row = rows.at(i);
        // Only bytes up to usedBytes must be present and numeric. kNotMappedInFile becomes
        // kNotMapped in memory, and any other number is kept unchecked.
        for (int byte = 1; byte <= info.usedBytes(); ++byte) {
            const quint8 bit = quint8(1u << (byte - 1));
            if (!(row.present & bit))
                return missingAttribute(fileName, int(i) + 1, placeAttribute(byte));
            if (!(row.numeric & bit))
                return notWholeNumber(fileName, int(i) + 1, placeAttribute(byte), row.badText[byte - 1]);
            const qint32 place = row.value[byte - 1];
            info.PosB[byte - 1] = place == kNotMappedInFile ? kNotMapped : place;
        }
    }
    return Status::success();
}

QString CanByteMapping::placeText(int frame, int byte) const
{
    // Out-of-range indexes read as "none", just like an unmapped byte.
    if (frame < 0 || frame >= m_frames.size() || byte < 1 || byte > kMaxDataBytes)
        return QStringLiteral("none");
    const qint32 place = m_frames.at(frame).PosB[byte - 1];
    return place == kNotMapped ? QStringLiteral("none") : QString::number(place);
}

QString CanByteMapping::rangeMessage(int byte, const TextTable &texts) const
{
    const MappingEntries entries = mappingEntries(m_direction);
    // With m_numByteMax 32, the line ends in "31" followed by the "or none" text.
    return texts.text(entries.firstLineError + byte - 1) + QString::number(m_numByteMax - 1) +
           texts.text(entries.orNone);
}

std::optional<QString> CanByteMapping::store(int frame, int byte, QStringView text, const TextTable &texts)
{
    // An index outside the frame, or a byte beyond usedBytes, stores nothing and reports no
    // message.
    if (frame < 0 || frame >= m_frames.size() || byte < 1 || byte > m_frames.at(frame).usedBytes())
        return std::nullopt;
    const QStringView trimmed = text.trimmed();
    qint32 place = kNotMapped;
    // Empty text or "none", in any case, unmaps the byte. Otherwise the number must lie in
    // 0..m_numByteMax-1: with 32, "31" is stored and "32" is refused.
    if (!trimmed.isEmpty() && trimmed.compare(u"none", Qt::CaseInsensitive) != 0) {
        const std::optional<qint32> value = parseWholeNumber(text);
        if (!value || *value < 0 || *value >= m_numByteMax)
            return rangeMessage(byte, texts);
        place = *value;
    }
    // Reached only after validation, so a refused text leaves the previous place unchanged.
    m_frames[frame].PosB[byte - 1] = place;
    return std::nullopt;
}

std::optional<std::pair<int, int>> CanByteMapping::firstPlaceOutOfRange() const
{
    // loadPlaces accepts any whole number, so this scan finds the first place outside the image,
    // in frame then byte order. It returns the frame index and the 1-based byte.
    for (qsizetype i = 0; i < m_frames.size(); ++i) {
        const TCAN_Info &info = m_frames.at(i);
        for (int byte = 1; byte <= info.usedBytes(); ++byte) {
            const qint32 place = info.PosB[byte - 1];
            if (place != kNotMapped && (place < 0 || place >= m_numByteMax))
                return std::pair{int(i), byte};
        }
    }
    return std::nullopt;
}

std::optional<MappingFailure> CanByteMapping::rangeFailure(const TextTable &texts) const
{
    if (const auto spot = firstPlaceOutOfRange())
        return MappingFailure{spot->first, spot->second, rangeMessage(spot->second, texts)};
    return std::nullopt;
}

std::optional<MappingFailure> CanByteMapping::duplicateFailure(const TextTable &texts) const
{
    // Only the receive direction forbids two bytes from sharing a place.
    if (m_direction != CanDirection::Receive)
        return std::nullopt;
    struct FirstUse
    {
        int frame = -1;
        int byte = 0;
    };
    // Fresh at every check and as large as the image; only places within it are looked up.
    QList<FirstUse> used(qMax(m_numByteMax, 0));
    for (qsizetype i = 0; i < m_frames.size(); ++i) {
        const TCAN_Info &info = m_frames.at(i);
        for (int byte = 1; byte <= info.usedBytes(); ++byte) {
            const qint32 place = info.PosB[byte - 1];
            // Places outside the image are skipped here; rangeFailure reports them.
            if (place < 0 || place >= used.size())
                continue;
            FirstUse &first = used[place];
            if (first.frame < 0) {
                first = {int(i), byte};
                continue;
            }
            // For example, if frame 0 byte 2 and frame 1 byte 1 both use place 5, the failure is
            // at (1, 1), and the message names both COB-IDs and both bytes.
            const QString message = texts.text(362) + QString::number(place) + texts.text(363) + info.CobId +
                                    texts.text(364) + QString::number(byte) + texts.text(365) +
                                    m_frames.at(first.frame).CobId + texts.text(366) + QString::number(first.byte);
            return MappingFailure{int(i), byte, message};
        }
    }
    return std::nullopt;
}

std::optional<MappingFailure> CanByteMapping::okFailure(const TextTable &texts) const
{
    // The range check runs first, so only the first failure found is returned, and duplicates are
    // reported only when every place is in range.
    if (std::optional<MappingFailure> failure = rangeFailure(texts))
        return failure;
    return duplicateFailure(texts);
}

QByteArray CanByteMapping::fileBytes(const QString &swVersion) const
{
    QList<RowAttributes> rows;
    rows.reserve(m_frames.size());
    for (const TCAN_Info &info : m_frames) {
        RowAttributes row;
        for (int byte = 1; byte <= kMaxDataBytes; ++byte) {
            // Bytes beyond usedBytes are written as not mapped, so every row carries all eight
            // attributes.
            const qint32 place = byte <= info.usedBytes() ? info.PosB[byte - 1] : kNotMapped;
            row.set(placeAttribute(byte), QString::number(place == kNotMapped ? kNotMappedInFile : place));
        }
        rows.append(row);
    }
    return infoFileBytes(m_direction, rows, swVersion);
}

Status CanByteMapping::save(const QString &path, const QString &swVersion) const
{
    return writeFileAtomically(path, fileBytes(swVersion));
}

std::optional<QString> checkStoredMapping(CanDirection direction, const Session &session)
{
    // The mapping is read fresh from the project files, independent of any window's unsaved edits.
    CanByteMapping mapping(direction);
    if (const Status loaded = mapping.load(session.modelType(), session.project()); !loaded)
        return loaded.error().message;
    if (const std::optional<MappingFailure> failure = mapping.okFailure(session.texts()))
        return failure->message;
    return std::nullopt;
}

Result<QString> saveStoredMapping(CanDirection direction, const Session &session)
{
    CanByteMapping mapping(direction);
    if (const Status loaded = mapping.load(session.modelType(), session.project()); !loaded)
        return loaded.error();
    // The failure becomes a plain Error, with no file, row or attribute set.
    if (const std::optional<MappingFailure> failure = mapping.okFailure(session.texts()))
        return Error(failure->message);
    const QString path = projectFile(session.project(), infoFile(direction));
    if (const Status saved = mapping.save(path, session.model().swVersion); !saved)
        return saved.error();
    // On success the written path is returned to the caller.
    return path;
}

std::optional<QString> checkStoredReceiveMapping(const Session &session)
{
    return checkStoredMapping(CanDirection::Receive, session);
}

std::optional<QString> checkStoredSendMapping(const Session &session)
{
    return checkStoredMapping(CanDirection::Send, session);
}

Result<QString> saveStoredReceiveMapping(const Session &session)
{
    return saveStoredMapping(CanDirection::Receive, session);
}

Result<QString> saveStoredSendMapping(const Session &session)
{
    return saveStoredMapping(CanDirection::Send, session);
}

} // namespace tessaro::tables::can
