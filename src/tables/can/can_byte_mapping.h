#pragma once

#include "common/result.h"
#include "project/model_catalogue.h"
#include "tables/can/can_frames.h"
#include "tables/table_schema.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace tessaro {
class ProjectState;
class Session;
class TextTable;
} // namespace tessaro

namespace tessaro::tables::can {

inline constexpr qint32 kDefaultImageBytes = 1439; // largest PROFINET area of the CAN models
inline constexpr qint32 kSnmpImageBytes = 1024;    // the SNMP data area of model type 15
inline constexpr qint32 kNotMapped = -1;
inline constexpr qint32 kNotMappedInFile = 65535;

// Where the data bytes of one frame go: Dim from the frame's Dimension, per data byte the
// place in the process image (0-based) or kNotMapped. Places are kept as read, so a place
// out of range from a hand-edited file is still seen (and refused) rather than cut.
struct TCAN_Info
{
    qint32 Dim = 0;
    QString CobId; // as the frame file has it
    std::array<qint32, kMaxDataBytes> PosB{kNotMapped, kNotMapped, kNotMapped, kNotMapped,
                                           kNotMapped, kNotMapped, kNotMapped, kNotMapped};

    // The data bytes that exist: Dim within 0 to 8.
    int usedBytes() const { return qBound(0, Dim, kMaxDataBytes); }
};

// A check that failed: the frame (from 0) and data byte (from 1) to show, and the message.
struct MappingFailure
{
    int frame = -1;
    int byte = -1;
    QString message;
};

// The rows of a mapping file: every child element of its root in order, with its attributes.
// A missing file has none; a malformed one, or one that does not begin with its root, is an
// error.
Result<QList<RowAttributes>> readInfoRows(const QString &path);

// The places of a mapping row as read: B1 to B8 present or not, and their values when whole
// numbers (the text is kept only for those that are not).
struct InfoPlaces
{
    quint8 present = 0; // bit k - 1 set when Bk is there
    quint8 numeric = 0; // bit k - 1 set when Bk is a whole number
    std::array<qint32, kMaxDataBytes> value{};
    std::array<QString, kMaxDataBytes> badText;
};
// readInfoRows reduced to the places, for the readers that only need them (quicker on large
// files: nothing but the eight attributes is kept).
Result<QList<InfoPlaces>> readInfoPlaces(const QString &path);
// A mapping file: root, the SW_VERSION comment, one row per entry with its attributes.
QByteArray infoFileBytes(CanDirection direction, const QList<RowAttributes> &rows, const QString &swVersion);
// A row that maps nothing: B1 to B8 all 65535.
RowAttributes unmappedInfoRow();

// Size of the process image the bytes of a direction go to or come from: receive
// PROFINET_NB_OUT, send PROFINET_NB_IN of ParGen.xml, 1439 when the file or the value is
// missing or not a number, kept within 1 to 1439 (a hand-edited size cannot reach past the
// area the device has); always 1024 for model type 15.
qint32 processImageBytes(ModelType type, CanDirection direction, const QString &parGenPath);

// The byte mapping of one direction: a record per frame of the frame file, the places from
// the mapping file, the checks of the mapping window's fields and of its OK, and the writer.
// The mapping windows, "table check" and the compile all work through it.
class CanByteMapping
{
public:
    explicit CanByteMapping(CanDirection direction) : m_direction(direction) {}

    CanDirection direction() const { return m_direction; }

    // What the window does when shown: the image size, the records from the stored frame
    // file, then the places from the stored mapping file. A file that cannot be read whole
    // (malformed, a Dimension or place not a whole number, a required attribute absent) is an
    // error naming the file, row and attribute; the records are then not to be saved.
    Status load(ModelType type, const ProjectState &project);
    // The steps of load, for readers that have the frames already.
    void setImageBytes(qint32 bytes) { m_numByteMax = bytes; }
    Status setFrames(const CanFrameRows &frames);
    // Places for the first rows of the mapping file, up to the number of frames; only the
    // attributes of bytes up to each frame's Dim are read (and required); 65535 is not mapped.
    Status loadPlaces(const QList<InfoPlaces> &rows);

    qint32 numByteMax() const { return m_numByteMax; }
    QList<TCAN_Info> &frames() { return m_frames; }
    const QList<TCAN_Info> &frames() const { return m_frames; }

    // What a field of byte `byte` (1 to 8) of a frame shows: the place, or "none".
    QString placeText(int frame, int byte) const;
    // Leaving a field: empty or "none" in any case unmaps, 0 to numByteMax - 1 maps; anything
    // else is refused with the line's message and nothing is stored. Bytes beyond the
    // frame's Dim are never stored.
    std::optional<QString> store(int frame, int byte, QStringView text, const TextTable &texts);
    // The message of a field of byte `byte` refusing its text.
    QString rangeMessage(int byte, const TextTable &texts) const;

    // OK's checks in order: every mapped place within 0 to numByteMax - 1 (in list order),
    // then, for receive only, no place used twice.
    std::optional<MappingFailure> okFailure(const TextTable &texts) const;
    std::optional<MappingFailure> rangeFailure(const TextTable &texts) const;
    // The first mapped place outside 0 to numByteMax - 1: frame (from 0) and byte (from 1).
    std::optional<std::pair<int, int>> firstPlaceOutOfRange() const;
    std::optional<MappingFailure> duplicateFailure(const TextTable &texts) const;

    // Root Receive_Frames_Info / Send_Frames_Info, one row per frame with B1 to B8, 65535
    // for bytes not mapped and bytes beyond Dim.
    QByteArray fileBytes(const QString &swVersion) const;
    Status save(const QString &path, const QString &swVersion) const;

private:
    CanDirection m_direction;
    qint32 m_numByteMax = kDefaultImageBytes;
    QList<TCAN_Info> m_frames;
};

// What the mapping window's OK does, on the stored files, for "table check" and "table save":
// load (an error leaves the file alone), the OK checks, write. check gives the window's
// message or nullopt; save the path written.
std::optional<QString> checkStoredMapping(CanDirection direction, const Session &session);
Result<QString> saveStoredMapping(CanDirection direction, const Session &session);
std::optional<QString> checkStoredReceiveMapping(const Session &session);
std::optional<QString> checkStoredSendMapping(const Session &session);
Result<QString> saveStoredReceiveMapping(const Session &session);
Result<QString> saveStoredSendMapping(const Session &session);

} // namespace tessaro::tables::can
