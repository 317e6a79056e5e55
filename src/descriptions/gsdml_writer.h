#pragma once

#include "common/result.h"
#include "project/model_catalogue.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace tessaro::descriptions {

// A description file as written: its file name and its bytes.
struct GeneratedFile
{
    QString fileName;
    QByteArray bytes;
};

// The PROFINET identity the file carries; the build settings give it (identityOf).
struct ProfinetIdentity
{
    quint16 vendorId = 0;
    quint16 deviceId = 0;
    QString vendorName;
};
ProfinetIdentity identityOf(ModelType type);

// Values a project gives the file: the station name and the data sizes of the I/O module
// (0: the module has no data in that direction).
struct GsdmlValues
{
    QString stationName;
    int inputLength = 0;
    int outputLength = 0;
};

// The 24 models with a PROFINET side have a GSDML file; the others have none.
bool hasGsdml(ModelType type);

// The fixed parts of the file name around the user part.
QString gsdmlFirstPart(ModelType type); // "GSDML-V2.31-Varnel-GW-K00"
QString gsdmlLastPart(QDate date);      // "-20240305.xml"
// The user part goes into a file name: path separators, characters file systems refuse,
// control characters and ".." are refused with the reason.
Status checkUserPart(const QString &userPart);
// First part, user part (nothing when blank; "_" put in front unless it starts with one),
// last part.
Result<QString> gsdmlFileName(ModelType type, const QString &userPart, QDate date);

// Reads the station name and sizes of the model from the files of the project folder:
// ParGen.xml, or the J1939 or NMEA 2000 frame tables. Missing files give the defaults; a
// malformed file, a size outside 0 to the model's maximum, or a station name that PROFINET
// refuses is an error.
Result<GsdmlValues> readGsdmlValues(ModelType type, const QString &projectFolder);

// The file's bytes: UTF-8 with a byte-order mark, lines indented with tabs by nesting depth,
// each ended by CR LF. Every filled value is escaped for its XML attribute.
QByteArray renderGsdml(ModelType type, const GsdmlValues &values, const ProfinetIdentity &identity);

// Name and bytes of the model's GSDML file for the project. Nothing is written here.
Result<GeneratedFile> makeGsdml(ModelType type, const QString &projectFolder, QDate date, const QString &userPart,
                                const ProfinetIdentity &identity);

// Whether a station name passes the PROFINET name rule: labels separated by dots, each 1 to 63
// lower-case letters, digits and hyphens, not starting or ending with a hyphen.
bool isValidStationName(const QString &name);

} // namespace tessaro::descriptions
