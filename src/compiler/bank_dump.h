#pragma once

#include "common/result.h"
#include "project/model_catalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tessaro::compiler {

// One field of a bank file as the dump shows it; offsets are from the file's start.
struct DumpField
{
    qsizetype offset = 0;
    QString name;
    QString value;
};

// A block of a bank file: the general block, or a family's tables.
struct DumpSection
{
    QString title;
    qsizetype offset = 0;
    QList<DumpField> fields;
    std::optional<bool> checksumHolds; // set for blocks that carry a checksum
};

// Where the model's banks put the general block: behind the DeviceNet tables for model type 1,
// at the start of the file otherwise.
qsizetype generalBlockOffset(ModelType type);

// The sections found in a bank file of the model. blockOffset overrides where the general
// block is looked for. A file too short to hold the block is an error.
Result<QList<DumpSection>> describeBank(const QByteArray &bytes, ModelType type,
                                        std::optional<qsizetype> blockOffset = std::nullopt);

// describeBank for a file of the given name: bank2.bin of the CAN models (0, 15, 27) is their
// frame table, every other file as describeBank sees it.
Result<QList<DumpSection>> describeBankFile(const QByteArray &bytes, ModelType type, const QString &fileName,
                                            std::optional<qsizetype> blockOffset = std::nullopt);

// The general block at offset, field by field, with whether its checksum holds.
DumpSection describeGeneralBlock(const QByteArray &bytes, qsizetype offset);

} // namespace tessaro::compiler
