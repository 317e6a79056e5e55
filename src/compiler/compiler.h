#pragma once

#include "common/result.h"
#include "project/model_catalogue.h"
#include "project/workspace.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tessaro::compiler {

// One bank file as the device loads it: "bank.bin", "bank1.bin", "bank2.bin" or "bank3.bin".
struct BankFile
{
    QString name;
    QByteArray bytes;
};

// Fills the model family's images from the project's ParGen.xml and table files and returns
// the bank files in the order they are written. Nothing is written here; a file that cannot be
// read, a table value that does not convert or a layout this build does not have yet ends
// the compile with its error and no bank at all.
Result<QList<BankFile>> Compile(ModelType type, const ProjectState &project);

// Writes each bank into binFolder, each file whole and atomically; bank files of other names
// already in the folder are left as they are. Stops at the first file that cannot be written
// and names it.
Status WriteBanks(const QList<BankFile> &banks, const QString &binFolder);

// The file names a model's compile writes, in order (empty for an unknown model type).
QStringList bankFileNames(ModelType type);

// Why a model cannot be compiled in this build, naming the table layouts it is missing;
// empty when the model compiles.
QString missingLayouts(ModelType type);

} // namespace tessaro::compiler
