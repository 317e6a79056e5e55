/*
 * Builds the CANopen EDS file of models 8 and 24 from the project's PDO and SDO server tables.
 * readEdsInputs loads both tables as the editor shows them into EdsInputs. renderEds checks the
 * PDO counts and dimensions and merges the SDO rows into objects. It then writes the sections in a
 * fixed order: file and device info, the object lists, the fixed communication objects, the PDO
 * communication, mapping and data objects, then the SDO objects. EdsText gathers the lines as
 * Latin-1 joined by CR LF; a refusal comes back as an Error naming file and row, and no bytes are
 * produced.
 */
#include "descriptions/eds_writer.h"

#include "common/number_conversion.h"
#include "project/build_settings.h"
#include "project/workspace.h"
#include "tables/canopen/canopen_tables.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace tessaro::descriptions {

namespace tc = tables::canopen;

namespace {

const char *const kProductName = "Converter PROFINET / CANopen";
const char *const kVendor = "Varnel";

// Variable name stems of the PDO data objects, one per PDO.
const char *const kReceiveStems[kEdsMaxPdos] = {"b",  "c",  "d",  "e",  "f",  "g",  "h",  "j",  "k",  "i",
                                                "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "al",
                                                "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av"};
// Used like the receive stems at the same PDO number, e.g. transmit PDO 11 (n = 10) names its
// entries ca1, ca2 and so on; only entries below the PDO count are read, and checkPdos keeps that
// count within kEdsMaxPdos.
const char *const kTransmitStems[kEdsMaxPdos] = {"l",  "m",  "n",  "o",  "p",  "q",  "r",  "s",  "t",  "u",
                                                 "ca", "cb", "cc", "cd", "ce", "cf", "cg", "ch", "ci", "cl",
                                                 "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv"};

// PDO n (0-based) of each direction gets its data object at base + n; sdoObjects keeps SDO rows
// out of base to base + 0x1D for both bases.
constexpr int kReceiveDataObjects = 0x7000;
constexpr int kTransmitDataObjects = 0x7050;
// Objects from here on belong in [OptionalObjects]; below it they are the manufacturer's.
constexpr int kProfileObjects = 0x6000;

// The value is taken as quint32 and padded but never cut, so hex(0x12345, 4) gives 12345, one
// digit more than asked.
QString hex(qint64 value, int digits)
{
    return QStringLiteral("%1").arg(quint32(value), digits, 16, QLatin1Char('0')).toUpper();
}
QString hex2(qint64 value)
{
    return hex(value, 2);
}
QString hex4(qint64 value)
{
    return hex(value, 4);
}
QString hex8(qint64 value)
{
    return hex(value, 8);
}
// Sub-entry section names: EDS readers take the number after "sub" as hexadecimal.
QString subSection(qint64 index, int sub)
{
    // E.g. index 0x1600 with sub 10 gives [1600subA].
    return QStringLiteral("[%1sub%2]").arg(hex4(index), QString::number(sub, 16).toUpper());
}
// A number in a message: hexadecimal as the user writes indexes, decimal when negative.
QString indexText(qint32 value)
{
    // E.g. 8192 prints as 0x2000 and -3 prints as -3, instead of the wrapped FFFFFFFD that hex
    // would give.
    return value < 0 ? QString::number(value) : QStringLiteral("0x") + hex4(value);
}

// The text of the file, one line at a time, joined with CR LF.
class EdsText
{
public:
    EdsText() { m_bytes.reserve(64 * 1024); }

    EdsText &operator<<(const QString &line)
    {
        // The separator goes before every line but the first, so the text ends without a line
        // break unless an empty line is written last.
        if (m_lines++ > 0)
            m_bytes += "\r\n";
        // Characters that Latin-1 cannot hold do not survive toLatin1 (Qt writes '?' for them).
        m_bytes += line.toLatin1();
        return *this;
    }
    EdsText &operator<<(const char *line)
    {
        if (m_lines++ > 0)
            m_bytes += "\r\n";
        m_bytes += line;
        return *this;
    }
    // Lines of a variable: its type lines, then "PDOMapping=..." and an empty line.
    void variable(const char *objectType, const char *dataType, const char *access, const QString &defaultValue,
                  const char *mapping = "PDOMapping=0")
    {
        *this << objectType << dataType << access;
        // A null text leaves out the DefaultValue line; an empty but non-null text writes
        // "DefaultValue=" with nothing after it.
        if (!defaultValue.isNull())
            *this << QStringLiteral("DefaultValue=") + defaultValue;
        *this << mapping << "";
    }
    // Moves the bytes out, so call it once, after the last line.
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
    qsizetype m_lines = 0;
};

// One sub-index of a manufacturer or profile object, after rows giving the same one merged.
struct SdoSub
{
    int sub = 0;
    qint32 byteCount = 0;
    bool write = false;
    // Points into the caller's row list and is valid only while that list lives; it serves only
    // the size-clash message.
    const EdsSdoRow *first = nullptr; // the row that gave it first, for the messages
};

struct SdoObject
{
    int index = 0;
    QList<SdoSub> subs;
};

QString groupRow(const EdsSdoRow &row)
{
    return QStringLiteral("%1 row %2")
        .arg(row.write ? QStringLiteral("SDO_Write") : QStringLiteral("SDO_Read"))
        .arg(row.row);
}

QString rowPlace(const EdsSdoRow &row)
{
    return tc::kSdoServerFile + QStringLiteral(", ") + groupRow(row);
}

// Sets file and row so the caller can point at the row; no attribute is set.
Error rowError(const EdsSdoRow &row, const QString &what)
{
    Error error(rowPlace(row) + QStringLiteral(": ") + what);
    error.file = tc::kSdoServerFile;
    error.row = row.row;
    return error;
}

// The objects of the SDO rows: one per index in the order the indexes first appear, one
// entry per sub-index ("rw" when any row of it is written), sub-indexes ascending.
Result<QList<SdoObject>> sdoObjects(const QList<EdsSdoRow> &rows)
{
    QList<SdoObject> objects;
    // Maps an index to its slot in objects, which keeps the order in which indexes first appear; a
    // hash alone would lose that order.
    QHash<int, qsizetype> positions;
    for (const EdsSdoRow &row : rows) {
        // Rows are checked in order, and the first bad row stops the merge with its error.
        if (row.index < 0x2000 || row.index > 0x7FFF)
            return rowError(row,
                            QStringLiteral("Index %1 must be between 0x2000 and 0x7FFF.").arg(indexText(row.index)));
        // E.g. index 0x7010 or 0x7060 is refused here even though it lies inside 0x2000 to 0x7FFF.
        if ((row.index >= kReceiveDataObjects && row.index <= kReceiveDataObjects + 0x1D) ||
            (row.index >= kTransmitDataObjects && row.index <= kTransmitDataObjects + 0x1D)) {
            return rowError(row, QStringLiteral("Index %1 is one of the PDO data objects (0x7000 to 0x701D, 0x7050 to "
                                                "0x706D).")
                                     .arg(indexText(row.index)));
        }
        if (row.subIndex < 0 || row.subIndex > 255)
            return rowError(row, QStringLiteral("SubIndex %1 must be between 0 and 255.").arg(row.subIndex));
        // A new index gets its slot at the end of objects and is recorded in positions before the
        // sub-index is handled.
        auto found = positions.constFind(row.index);
        if (found == positions.cend()) {
            found = positions.insert(row.index, objects.size());
            objects.append(SdoObject{row.index, {}});
        }
        QList<SdoSub> &subs = objects[*found].subs;
        // A sub-index seen before, in either group, merges into the same entry.
        auto sub = std::find_if(subs.begin(), subs.end(), [&row](const SdoSub &s) { return s.sub == row.subIndex; });
        if (sub == subs.end()) {
            // The new entry takes the row's size and direction and keeps the row's address for
            // later messages.
            subs.append(SdoSub{row.subIndex, row.byteCount, row.write, &row});
            continue;
        }
        // E.g. object 0x2000 sub-index 1 given 2 bytes in SDO_Read row 3 and 4 bytes in SDO_Write
        // row 1 is refused with both places named; error.row is the later row.
        if (sub->byteCount != row.byteCount) {
            Error error(QStringLiteral("%1: object %2 sub-index %3 is given %4 bytes in %5 and %6 bytes in %7; one "
                                       "object has one size.")
                            .arg(tc::kSdoServerFile, indexText(row.index))
                            .arg(row.subIndex)
                            .arg(sub->byteCount)
                            .arg(groupRow(*sub->first))
                            .arg(row.byteCount)
                            .arg(groupRow(row)));
            error.file = tc::kSdoServerFile;
            error.row = row.row;
            return error;
        }
        // With equal sizes the entry becomes writable when any of its rows is a write row; e.g. a
        // read row plus a write row give rw.
        sub->write = sub->write || row.write;
    }
    // Sub-indexes are sorted only after every row is merged, so the objects keep their
    // first-appearance order; sdoObject relies on the sorted subs to take the lowest and highest
    // with first() and last().
    for (SdoObject &object : objects)
        std::sort(object.subs.begin(), object.subs.end(),
                  [](const SdoSub &a, const SdoSub &b) { return a.sub < b.sub; });
    return objects;
}

// Refuses a direction with more PDOs than there are variable stems, then the first PDO whose
// dimension lies outside 1 to 8, naming its 1-based row in the group; the dimension sets how many
// mapping and data entries the PDO gets.
Status checkPdos(const QList<EdsPdo> &pdos, const char *direction, const char *group)
{
    if (pdos.size() > kEdsMaxPdos) {
        Error error(QStringLiteral("%1: %2 %3 PDOs, but the EDS names the variables of at most %4 PDOs in a direction.")
                        .arg(tc::kPdoFile)
                        .arg(pdos.size())
                        .arg(QString::fromLatin1(direction))
                        .arg(kEdsMaxPdos));
        error.file = tc::kPdoFile;
        return error;
    }
    for (qsizetype n = 0; n < pdos.size(); ++n) {
        if (pdos.at(n).dimension >= 1 && pdos.at(n).dimension <= 8)
            continue;
        Error error(QStringLiteral("%1, %2 row %3: Dimension %4 must be between 1 and 8.")
                        .arg(tc::kPdoFile, QString::fromLatin1(group))
                        .arg(n + 1)
                        .arg(pdos.at(n).dimension));
        error.file = tc::kPdoFile;
        error.row = int(n) + 1;
        error.attribute = QStringLiteral("Dimension");
        return error;
    }
    return Status::success();
}

// Writes the communication objects that are the same in every file: the single variables of the
// fixed list, then the records 0x1016, 0x1018, 0x1029 and 0x1280 with their sub-entries.
void fixedObjects(EdsText &t)
{
    struct Fixed
    {
        const char *object;
        const char *name;
        const char *dataType;
        const char *access;
        const char *defaultValue;
    };
    static const Fixed fixed[] = {
        {"[1000]", "ParameterName=Device Type", "DataType=0x0007", "AccessType=const", "0x000101A4"},
        {"[1001]", "ParameterName=Error Register", "DataType=0x0005", "AccessType=ro", "0x00"},
        {"[1005]", "ParameterName=COB-ID SYNC", "DataType=0x0007", "AccessType=rw", "0x80000080"},
        {"[1006]", "ParameterName=Communication Cycle Period", "DataType=0x0007", "AccessType=rw", "0x00000000"},
        {"[1008]", "ParameterName=Manufacturer Device Name", "DataType=0x0009", "AccessType=const", "s1"},
        {"[1014]", "ParameterName=COB-ID EMCY", "DataType=0x0007", "AccessType=ro", "$NODEID+0x80"},
    };
    // Each entry gives its section, its name and then the variable lines; the default text is
    // copied as written, "$NODEID+0x80" of 0x1014 included.
    for (const Fixed &f : fixed) {
        t << f.object << f.name;
        t.variable("ObjectType=0x07", f.dataType, f.access, QString::fromLatin1(f.defaultValue));
    }

    t << "[1016]"
      << "SubNumber=3"
      << "ParameterName=Heartbeat Consumer Entries"
      << "ObjectType=0x08"
      << "";
    t << "[1016sub0]"
      << "ParameterName=Number of Entries";
    t.variable("ObjectType=0x07", "DataType=0x0005", "AccessType=ro", QStringLiteral("0x02"));
    t << "[1016sub1]"
      << "ParameterName=Consumer Heartbeat Time 1";
    t.variable("ObjectType=0x07", "DataType=0x0007", "AccessType=rw", QStringLiteral("0x00000000"));
    t << "[1016sub2]"
      << "ParameterName=Consumer Heartbeat Time 2";
    t.variable("ObjectType=0x07", "DataType=0x0007", "AccessType=rw", QStringLiteral("0x00000000"));

    t << "[1017]"
      << "ParameterName=Producer Heartbeat Time";
    t.variable("ObjectType=0x07", "DataType=0x0006", "AccessType=rw", QStringLiteral("0x000003E8"));

    t << "[1018]"
      << "SubNumber=5"
      << "ParameterName=Identity Object"
      << "ObjectType=0x09"
      << "";
    t << "[1018sub0]"
      << "ParameterName=number of entries";
    t.variable("ObjectType=0x07", "DataType=0x0005", "AccessType=ro", QStringLiteral("0x4"));
    const char *identity[] = {"Vendor Id", "Product Code", "Revision number", "Serial number"};
    for (int s = 1; s <= 4; ++s) {
        t << QStringLiteral("[1018sub%1]").arg(s)
          << QStringLiteral("ParameterName=") + QString::fromLatin1(identity[s - 1]);
        // A null default: the four identity values get no DefaultValue line.
        t.variable("ObjectType=0x07", "DataType=0x0007", "AccessType=ro", QString());
    }

    t << "[1029]"
      << "SubNumber=2"
      << "ParameterName=Error Behaviour"
      << "ObjectType=0x08"
      << "";
    t << "[1029sub0]"
      << "ParameterName=Number of Entries";
    t.variable("ObjectType=0x07", "DataType=0x0005", "AccessType=ro", QStringLiteral("1"));
    t << "[1029sub1]"
      << "ParameterName=Communication Error";
    t.variable("ObjectType=0x07", "DataType=0x0005", "AccessType=rw", QStringLiteral("0x0"));

    t << "[1280]"
      << "SubNumber=4"
      << "ParameterName=Client SDO Parameter 1"
      << "ObjectType=0x09"
      << "";
    t << "[1280sub0]"
      << "ParameterName=Number of Entries";
    t.variable("ObjectType=0x07", "DataType=0x0005", "AccessType=ro", QStringLiteral("0x03"));
    t << "[1280sub1]"
      << "ParameterName=COB-ID Client -> Server";
    // Both COB-ID entries of the client SDO also get no DefaultValue line.
    t.variable("ObjectType=0x07", "DataType=0x0007", "AccessType=rw", QString());
    t << "[1280sub2]"
      << "ParameterName=COB-ID Server -> Client";
    t.variable("ObjectType=0x07", "DataType=0x0007", "AccessType=rw", QString());
    // The last fixed block ends without an empty line.
    t << "[1280sub3]"
      << "ParameterName=Node ID of the SDO Server"
      << "ObjectType=0x07"
      << "DataType=0x0005"
      << "AccessType=rw"
      << "PDOMapping=0";
}

// Writes one PDO communication record with three entries after the count. The COB-ID comes from
// the PDO table as 8 hex digits, e.g. 0x201 gives DefaultValue=0x00000201. Transmission type and
// inhibit time take fixed defaults.
void pdoCommunication(EdsText &t, int index, const QString &name, qint32 cobId)
{
    t << QStringLiteral("[%1]").arg(hex4(index)) << "SubNumber=4" << name << "ObjectType=0x09"
      << "";
    t << subSection(index, 0) << "ParameterName=Number of Entries";
    t.variable("ObjectType=0x07", "DataType=0x0005", "AccessType=ro", QStringLiteral("0x03"));
    t << subSection(index, 1) << "ParameterName=COB-ID";
    t.variable("ObjectType=0x07", "DataType=0x0007", "AccessType=rw", QStringLiteral("0x") + hex8(cobId));
    t << subSection(index, 2) << "ParameterName=Transmission Type";
    t.variable("ObjectType=0x07", "DataType=0x0005", "AccessType=rw", QStringLiteral("0xFE"));
    t << subSection(index, 3) << "ParameterName=Inhibit Time";
    t.variable("ObjectType=0x07", "DataType=0x0006", "AccessType=rw", QStringLiteral("0x0"));
}

// Writes one mapping record with dimension entries, each pointing at sub-index j of the PDO's data
// object with the length byte 08. E.g. data object 0x7000 and j = 2 give 0x70000208, which matches
// the one-byte entries pdoData writes.
void pdoMapping(EdsText &t, int index, const QString &name, int dataObject, int dimension)
{
    t << QStringLiteral("[%1]").arg(hex4(index)) << QStringLiteral("SubNumber=%1").arg(dimension + 1) << name
      << "ObjectType=0x09"
      << "";
    t << subSection(index, 0) << "ParameterName=Number of Entries";
    t.variable("ObjectType=0x07", "DataType=0x0005", "AccessType=ro", QStringLiteral("0x") + hex2(dimension));
    for (int j = 1; j <= dimension; ++j) {
        t << subSection(index, j) << QStringLiteral("ParameterName=Mapping Entry %1").arg(j);
        t.variable("ObjectType=0x07", "DataType=0x0007", "AccessType=ro",
                   QStringLiteral("0x") + hex4(dataObject) + hex2(j) + QStringLiteral("08"));
    }
}

// Writes the data object a PDO maps: a count entry with countAccess, then dimension one-byte
// entries named by stem and number; in this file these are the only entries marked PDOMapping=1.
void pdoData(EdsText &t, int index, const QString &name, int dimension, const char *countAccess, const char *stem,
             const char *entryAccess)
{
    t << QStringLiteral("[%1]").arg(hex4(index)) << QStringLiteral("SubNumber=%1").arg(dimension + 1) << name
      << "ObjectType=0x08"
      << "";
    t << subSection(index, 0) << "ParameterName=Number of Entries";
    t.variable("ObjectType=0x07", "DataType=0x0005", countAccess, QStringLiteral("0x") + hex2(dimension));
    for (int j = 1; j <= dimension; ++j) {
        t << subSection(index, j) << QStringLiteral("ParameterName=%1%2").arg(QString::fromLatin1(stem)).arg(j);
        t.variable("ObjectType=0x07", "DataType=0x0005", entryAccess, QStringLiteral("0x00"), "PDOMapping=1");
    }
}

void sdoObject(EdsText &t, const SdoObject &object)
{
    // subs is never empty, because an object is only made together with its first sub-index. When
    // that lowest sub-index is above 0, a count entry is added at sub 0; when a row gives sub 0
    // itself, that row's entry takes the place and no count entry is made. E.g. subs 1 and 3 give
    // SubNumber=3 and a sub 0 default of 0x03.
    const bool countEntry = object.subs.first().sub != 0;
    t << QStringLiteral("[%1]").arg(hex4(object.index))
      << QStringLiteral("SubNumber=%1").arg(object.subs.size() + (countEntry ? 1 : 0)) << "ParameterName=App Vars"
      << "ObjectType=0x9"
      << "";
    if (countEntry) {
        t << subSection(object.index, 0) << "ParameterName=Largest Sub-Index supported";
        t.variable("ObjectType=0x7", "DataType=0x0005", "AccessType=ro",
                   QStringLiteral("0x") + hex2(object.subs.last().sub));
    }
    for (const SdoSub &sub : object.subs) {
        t << subSection(object.index, sub.sub) << "ParameterName=Application Variable"
          << "ObjectType=0x7";
        // Byte counts 1 and 2 get the 8- and 16-bit types with their full ranges; every other
        // count, 0, 3 or 5 included, falls to the 32-bit type.
        if (sub.byteCount == 1)
            t << "DataType=0x0005"
              << "LowLimit=0x00"
              << "HighLimit=0xFF"
              << "DefaultValue=0x00";
        else if (sub.byteCount == 2)
            t << "DataType=0x0006"
              << "LowLimit=0x0000"
              << "HighLimit=0xFFFF"
              << "DefaultValue=0x0000";
        else
            t << "DataType=0x0007"
              << "LowLimit=0x00000000"
              << "HighLimit=0xFFFFFFFF"
              << "DefaultValue=0x00000000";
        // The entry is rw when any row merged into it came from SDO_Write, else ro.
        t << (sub.write ? "AccessType=rw" : "AccessType=ro") << "PDOMapping=0"
          << "";
    }
}

// Reads the used rows of one PDO grid. A COB-ID cell that does not parse becomes 0 and a Dimension
// cell that does not parse becomes 8. No path returns an error, which readEdsInputs relies on when
// it takes value() directly.
Result<QList<EdsPdo>> readPdoGrid(const tc::ShownTable &shown, int grid)
{
    QList<EdsPdo> pdos;
    const int used = tables::usedRowCount(shown.schema.grids.at(grid), shown.data.at(grid));
    for (int row = 0; row < used; ++row) {
        EdsPdo pdo;
        pdo.cobId = parseWholeNumber(shown.data.at(grid).cell(row, tc::PdoCobId)).value_or(0);
        pdo.dimension = parseWholeNumber(shown.data.at(grid).cell(row, tc::PdoDimension)).value_or(8);
        pdos.append(pdo);
    }
    return pdos;
}

// Like tableNumber, but the message names the grid's group element and the column's attribute from
// the schema, and gives the row 1-based.
Result<qint32> sdoNumber(const tc::ShownTable &shown, int grid, int row, int column)
{
    const QString &text = shown.data.at(grid).cell(row, column);
    if (const auto value = parseWholeNumber(text))
        return *value;
    const QString attribute = shown.schema.grids.at(grid).columns.at(column).attribute;
    Error error(QStringLiteral("%1, %2 row %3, attribute %4: \"%5\" is not a valid whole number.")
                    .arg(tc::kSdoServerFile, shown.schema.grids.at(grid).groupElement)
                    .arg(row + 1)
                    .arg(attribute, text));
    error.file = tc::kSdoServerFile;
    error.row = row + 1;
    error.attribute = attribute;
    return error;
}

} // namespace

EdsIdentity edsIdentityOf(ModelType type)
{
    // The product number and order code of [DeviceInfo] come from the build settings and the
    // catalogue device code.
    return {build::edsProductNumber(type), catalogue::record(type).deviceCode};
}

QString edsDate(QDate date)
{
    // Month, day and four-digit year, joined by dashes.
    return date.toString(QStringLiteral("MM-dd-yyyy"));
}

QString edsTime(QTime time)
{
    // The 12-hour clock: 00:05 is 12:05AM, noon 12:00PM, 12:30 is 12:30PM.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    // E.g. 13:07 gives 01:07PM; the hour always takes two digits.
    return QStringLiteral("%1:%2%3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

Result<EdsInputs> readEdsInputs(ModelType type, const QString &projectFolder)
{
    ProjectState project;
    const QFileInfo folder(projectFolder);
    // The tables are read through a ProjectState of their own, opened on the folder's parent path
    // and its name.
    project.open(folder.absolutePath(), folder.fileName());

    EdsInputs inputs;
    auto pdos = tc::loadAsShown(type, tc::kPdoFile, project);
    if (!pdos)
        return pdos.error();
    // Grid 0 of the PDO table is the receive list and grid 1 the transmit list.
    inputs.receive = readPdoGrid(pdos.value(), 0).value();
    inputs.transmit = readPdoGrid(pdos.value(), 1).value();

    auto sdo = tc::loadAsShown(type, tc::kSdoServerFile, project);
    if (!sdo)
        return sdo.error();
    // Grid 0 holds SDO_Read rows and grid 1 SDO_Write rows. Row numbers restart at 1 in each grid,
    // and read rows come first in inputs.sdo, which sets the object order in sdoObjects.
    for (int grid = 0; grid < 2; ++grid) {
        const int used = tables::usedRowCount(sdo->schema.grids.at(grid), sdo->data.at(grid));
        for (int row = 0; row < used; ++row) {
            EdsSdoRow entry;
            entry.write = grid == 1;
            entry.row = row + 1;
            // Index, SubIndex and NByte are required; the first cell that does not parse stops the
            // reading and names its place.
            const std::pair<int, qint32 *> fields[] = {{tc::ServerIndex, &entry.index},
                                                       {tc::ServerSubIndex, &entry.subIndex},
                                                       {tc::ServerNByte, &entry.byteCount}};
            for (const auto &[column, target] : fields) {
                auto value = sdoNumber(sdo.value(), grid, row, column);
                if (!value)
                    return value.error();
                *target = value.value();
            }
            inputs.sdo.append(entry);
        }
    }
    return inputs;
}

Result<QByteArray> renderEds(const EdsInputs &inputs, const EdsIdentity &identity, const QDateTime &now)
{
    // The counts are checked before any text is built, so the stem arrays and the data object
    // indexes base + n stay in range.
    if (const Status pdos = checkPdos(inputs.receive, "receive", "Receive_PDO"); !pdos)
        return pdos.error();
    if (const Status pdos = checkPdos(inputs.transmit, "transmit", "Transmit_PDO"); !pdos)
        return pdos.error();
    auto objects = sdoObjects(inputs.sdo);
    if (!objects)
        return objects.error();
    const qsizetype r = inputs.receive.size();
    const qsizetype x = inputs.transmit.size();
    QList<int> manufacturer;
    QList<int> profile;
    // Indexes below 0x6000 go to [ManufacturerObjects], 0x6000 and above to [OptionalObjects];
    // sdoObjects has already held every index to 0x2000 to 0x7FFF.
    for (const SdoObject &object : objects.value())
        (object.index < kProfileObjects ? manufacturer : profile).append(object.index);

    const QString date = edsDate(now.date());
    const QString time = edsTime(now.time());
    const QString product = QString::fromLatin1(kProductName);
    const QString vendor = QString::fromLatin1(kVendor);

    EdsText t;
    t << "[FileInfo]" << QStringLiteral("FileName=") + kEdsFileName << "FileVersion=1"
      << "FileRevision=0"
      << "EDSVersion=4.0" << QStringLiteral("Description=") + product << QStringLiteral("CreationTime=") + time
      << QStringLiteral("CreationDate=") + date << QStringLiteral("CreatedBy=") + vendor
      << QStringLiteral("ModificationTime=") + time << QStringLiteral("ModificationDate=") + date
      << QStringLiteral("ModifiedBy=") + vendor << "";

    t << "[DeviceInfo]" << QStringLiteral("VendorName=") + vendor << "VendorNumber=0x00"
      << QStringLiteral("ProductName=") + product << QStringLiteral("ProductNumber=") + identity.productNumber
      << "RevisionNumber=0x0" << QStringLiteral("OrderCode=") + identity.orderCode << "BaudRate_10=1"
      << "BaudRate_20=1"
      << "BaudRate_50=1"
      << "BaudRate_125=1"
      << "BaudRate_250=1"
      << "BaudRate_500=1"
      << "BaudRate_800=0"
      << "BaudRate_1000=1"
      << "DynamicChannelsSupported=0"
      << "GroupMessaging=0"
      << "LSS_Supported=0"
      << "Granularity=0"
      << "SimpleBootUpSlave=1"
      << "SimpleBootUpMaster=0" << QStringLiteral("NrOfRXPDO=%1").arg(r) << QStringLiteral("NrOfTXPDO=%1").arg(x) << "";

    t << "[Comments]"
      << "Lines=0"
      << "";
    t << "[DummyUsage]";
    for (int d = 1; d <= 7; ++d)
        t << QStringLiteral("Dummy000%1=0").arg(d);
    t << "";

    t << "[MandatoryObjects]"
      << "SupportedObjects=3"
      << "1=0x1000"
      << "2=0x1001"
      << "3=0x1018"
      << "";

    // Device profile objects of the SDO table (0x6000 on) join the optional ones after the PDOs.
    t << "[OptionalObjects]" << QStringLiteral("SupportedObjects=%1").arg(3 * r + 3 * x + 8 + profile.size());
    // SupportedObjects counts the 8 fixed entries listed next, three per receive and per transmit
    // PDO (communication, mapping, data) and the profile objects. E.g. 2 receive and 1 transmit
    // PDOs with no profile objects give 3x2 + 3x1 + 8 = 17.
    const char *optional[] = {"0x1005", "0x1006", "0x1008", "0x1014", "0x1016", "0x1017", "0x1029", "0x1280"};
    // number keeps counting across all entries, so the keys run 1, 2, 3 and so on without a gap.
    int number = 0;
    for (const char *object : optional)
        t << QStringLiteral("%1=%2").arg(++number).arg(QString::fromLatin1(object));
    auto list = [&t, &number](int base, qsizetype count) {
        for (int n = 0; n < count; ++n)
            t << QStringLiteral("%1=0x%2").arg(++number).arg(hex4(base + n));
    };
    // The order is receive communication, receive mapping, transmit communication, transmit
    // mapping, then the receive and transmit data objects; e.g. r = 2 lists 0x1400, 0x1401, then
    // 0x1600, 0x1601.
    list(0x1400, r);
    list(0x1600, r);
    list(0x1800, x);
    list(0x1A00, x);
    list(kReceiveDataObjects, r);
    list(kTransmitDataObjects, x);
    for (const int index : std::as_const(profile))
        t << QStringLiteral("%1=0x%2").arg(++number).arg(hex4(index));
    t << "";

    // Manufacturer objects are numbered from 1 in their own section, in first-appearance order.
    t << "[ManufacturerObjects]" << QStringLiteral("SupportedObjects=%1").arg(manufacturer.size());
    for (qsizetype k = 0; k < manufacturer.size(); ++k)
        t << QStringLiteral("%1=0x%2").arg(k + 1).arg(hex4(manufacturer.at(k)));
    t << "";

    // The object sections follow the order of the lists above, and the SDO objects of both
    // sections come last, in first-appearance order.
    fixedObjects(t);
    for (int n = 0; n < r; ++n)
        pdoCommunication(t, 0x1400 + n,
                         QStringLiteral("ParameterName=Receive PDO Communication Parameter %1").arg(n + 1),
                         inputs.receive.at(n).cobId);
    for (int n = 0; n < r; ++n)
        pdoMapping(t, 0x1600 + n, QStringLiteral("ParameterName=Receive PDO Mapping Parameter"),
                   kReceiveDataObjects + n, inputs.receive.at(n).dimension);
    for (int n = 0; n < x; ++n)
        pdoCommunication(t, 0x1800 + n,
                         QStringLiteral("ParameterName=Transmit PDO Communication Parameter %1").arg(n + 1),
                         inputs.transmit.at(n).cobId);
    for (int n = 0; n < x; ++n)
        pdoMapping(t, 0x1A00 + n, QStringLiteral("ParameterName=Transmit PDO Mapping Parameter %1").arg(n + 1),
                   kTransmitDataObjects + n, inputs.transmit.at(n).dimension);
    // Receive data entries take access rww and transmit entries rwr; the count entry is ro for
    // receive and rw for transmit.
    for (int n = 0; n < r; ++n)
        pdoData(t, kReceiveDataObjects + n, QStringLiteral("ParameterName=RPDO%1").arg(n + 1),
                inputs.receive.at(n).dimension, "AccessType=ro", kReceiveStems[n], "AccessType=rww");
    for (int n = 0; n < x; ++n)
        pdoData(t, kTransmitDataObjects + n, QStringLiteral("ParameterName=TPDO%1").arg(n + 1),
                inputs.transmit.at(n).dimension, "AccessType=rw", kTransmitStems[n], "AccessType=rwr");
    for (const SdoObject &object : objects.value())
        sdoObject(t, object);
    // Ends the text with a line break. After a section's closing empty line this leaves CR LF CR
    // LF. After the fixed block alone (no PDOs and no SDO objects) it leaves a single CR LF.
    t << "";
    return t.take();
}

Result<GeneratedFile> makeEds(ModelType type, const QString &projectFolder, const QDateTime &now,
                              const QString &fileName)
{
    // Only models 8 and 24 get an EDS; any other type is refused before the project is read.
    if (type != 8 && type != 24)
        return makeError(QStringLiteral("Model type %1 has no CANopen EDS file.").arg(type));
    auto inputs = readEdsInputs(type, projectFolder);
    if (!inputs)
        return inputs.error();
    auto text = renderEds(inputs.value(), edsIdentityOf(type), now);
    if (!text)
        return text.error();
    // The caller's file name is used as given, while FileName= in the text is always kEdsFileName.
    return GeneratedFile{fileName, text.value()};
}

} // namespace tessaro::descriptions
