#pragma once

#include "common/result.h"
#include "project/model_catalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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
    QStringList faults;                // what does not hold beyond the checksum (positions outside the file)
};

struct GeneralBlockField;

// Where the model's banks put the general block: behind the DeviceNet tables for model type 1,
// at the start of the file otherwise.
qsizetype generalBlockOffset(ModelType type);

// The sections found in a bank file of the model. blockOffset overrides where the general
// block is looked for. A file too short to hold the block is an error. The M-Bus models
// (10, 21) tell their four files apart by fileName ("bank.bin" ... "bank3.bin"); the J1939 and
// NMEA 2000 models tell their frame bank by it ("bank2.bin").
Result<QList<DumpSection>> describeBank(const QByteArray &bytes, ModelType type,
                                        std::optional<qsizetype> blockOffset = std::nullopt,
                                        const QString &fileName = {});

// A field's value as the dump shows it.
QString dumpFieldValue(const QByteArray &bytes, qsizetype offset, const GeneralBlockField &field);

// The general block at offset, field by field, with whether its checksum holds.
DumpSection describeGeneralBlock(const QByteArray &bytes, qsizetype offset);

} // namespace tessaro::compiler
