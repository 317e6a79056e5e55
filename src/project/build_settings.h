#pragma once

#include "project/model_catalogue.h"

#include <QList>
#include <QString>

namespace tessaro::build {

// Everything the maker may change per delivery lives here, filled from the configure step
// (CMake cache variables) over the defaults below.

ModelType modelType(); // TESSARO_MODEL_TYPE
QString makerHost();   // scheme and host of the maker's web site
QString makerLinkText();
QString updateServiceHost();

struct ProtectionCodes
{
    QList<int> standard; // codes of the (standard) board
    QList<int> q17;      // codes of the second board of the two-board models
};
// The model's protection codes; type 1018 has those of type 18.
ProtectionCodes protectionCodes(ModelType type);
// "0x" followed by upper-case hexadecimal digits without leading zeros.
QString formatProtectionCode(int code);

// PROFINET identity written into the GSDML files.
quint16 profinetVendorId();
QString profinetVendorName();
// Device identifier of a model's GSDML file (never 0).
quint16 profinetDeviceId(ModelType type);

// Maker address of the GSD file header, each part printable ASCII short enough for its box line.
struct GsdMakerAddress
{
    QString company;
    QString street;
    QString town;   // postal code and town
    QString region; // province and country
    QString phone;
    QString fax;
    QString email;
};
GsdMakerAddress gsdMakerAddress();
// PROFIBUS ident number of a model's GSD file.
quint16 profibusIdentNumber(ModelType type);

} // namespace tessaro::build
