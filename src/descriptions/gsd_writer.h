#pragma once

#include "common/result.h"
#include "project/build_settings.h"
#include "project/model_catalogue.h"

#include <QByteArray>
#include <QString>

namespace tessaro {
class TextTable;
}

namespace tessaro::descriptions {

// Model types 3 and 23 describe their PROFIBUS side in a GSD file.
bool hasGsd(ModelType type);

// What a GSD file is made of beyond the model: the maker address and the ident number.
struct GsdIdentity
{
    build::GsdMakerAddress address;
    quint16 identNumber = 0;
};
GsdIdentity gsdIdentityOf(ModelType type);

// Input and output lengths of the DP slave (swapped on model type 23).
struct GsdSizes
{
    int input = 0;
    int output = 0;
};

// Reads the sizes from the project's ParGen.xml. Without the file: entry 336. A size outside
// 0 to 244 stops with the parameter window's own entry (173 or 174); so does a station without
// any input or output byte. A malformed file gives the reader's error.
Result<GsdSizes> readGsdSizes(ModelType type, const QString &parGenPath, const TextTable &texts);

// The file's bytes: one byte per character, lines joined with CR LF.
QByteArray renderGsd(ModelType type, const GsdSizes &sizes, const GsdIdentity &identity);

// The name a chosen file name is saved under: ".gsd" added unless the name, lower-cased,
// already ends in it.
QString gsdFileName(const QString &chosen);

} // namespace tessaro::descriptions
