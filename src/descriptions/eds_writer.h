#pragma once

#include "common/result.h"
#include "descriptions/gsdml_writer.h"
#include "project/model_catalogue.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

namespace tessaro::descriptions {

// The file name the EDS of models 8 and 24 carries and is written under by default.
inline const QString kEdsFileName = QStringLiteral("PROFINET_CANopen.eds");
// The stem lists name 30 PDO variables per direction.
inline constexpr int kEdsMaxPdos = 30;

// What identifies the product in the file: the product number (a build setting) and the
// order code (the device code of the model).
struct EdsIdentity
{
    QString productNumber;
    QString orderCode;
};
EdsIdentity edsIdentityOf(ModelType type);

// One PDO row: its COB-ID and its number of mapped bytes, as the file holds them (0 and 8
// where the text is not a number).
struct EdsPdo
{
    qint32 cobId = 0;
    qint32 dimension = 8;
};

// One row of the SDO server table, in file order (the SDO_Read rows first).
struct EdsSdoRow
{
    bool write = false; // from SDO_Write
    int row = 0;        // 1-based within its group
    qint32 index = 0;
    qint32 subIndex = 0;
    qint32 byteCount = 0;
};

struct EdsInputs
{
    QList<EdsPdo> receive;
    QList<EdsPdo> transmit;
    QList<EdsSdoRow> sdo;
};

// Reads PDO_CANopen.xml and SDO_Server_CANopen.xml of the project folder as their windows
// show them; a missing file gives no rows. An SDO Index, SubIndex or NByte that is not a
// number stops it, naming file, group, row and attribute.
Result<EdsInputs> readEdsInputs(ModelType type, const QString &projectFolder);

// The EDS text, CR LF line ends, ASCII. Stops, naming the limit or the row, when the rows
// would give a malformed file: more than 30 PDOs in a direction, a PDO of other than 1 to 8
// bytes, an SDO index outside 0x2000 to 0x7FFF or on the PDO objects (0x7000 to 0x701D,
// 0x7050 to 0x706D), a sub-index outside 0 to 255, or one object given two sizes.
Result<QByteArray> renderEds(const EdsInputs &inputs, const EdsIdentity &identity, const QDateTime &now);

// The creation date and time lines: "07-03-2024" and "12:30PM".
QString edsDate(QDate date);
QString edsTime(QTime time);

// The whole generator: read the project's tables, render at the instant `now`.
Result<GeneratedFile> makeEds(ModelType type, const QString &projectFolder, const QDateTime &now,
                              const QString &fileName = kEdsFileName);

} // namespace tessaro::descriptions
