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
// behind the SNMP trap table for the SNMP Modbus masters (18, 19, 30, 1018), at the start of
// the file otherwise.
qsizetype generalBlockOffset(ModelType type);

// The sections found in a bank file of the model. blockOffset overrides where the general
// block is looked for. A file too short to hold the block is an error. Besides the general
// block the dump knows the DeviceNet tables (1), the request records behind the block (4, 25,
// 18, 30, 1018; all 960 TCP records on 19), the TCP request table of bank2.bin (11), the DMX
// block and channel defaults (22, 29), the trap table of the SNMP agents (behind the block on
// 16, 17, 20 and in bank1.bin of 15 and 32; before it on 18, 19, 30, 1018), and the files told apart by fileName: the
// M-Bus models' "bank.bin" ... "bank3.bin" (10, 21), the J1939 / NMEA 2000 frame bank "bank2.bin" and the CAN frame
// table "bank2.bin" (0, 15, 27).
Result<QList<DumpSection>> describeBank(const QByteArray &bytes, ModelType type,
                                        std::optional<qsizetype> blockOffset = std::nullopt,
                                        const QString &fileName = {});

// A field's value as the dump shows it.
QString dumpFieldValue(const QByteArray &bytes, qsizetype offset, const GeneralBlockField &field);

// The length the dump expects of the file: the DeviceNet master bank of model type 1, a bank
// that is one general block; nullopt where it cannot tell (other layouts, a block offset
// given by the caller).
std::optional<qsizetype> expectedBankLength(const QByteArray &bytes, ModelType type,
                                            std::optional<qsizetype> blockOffset = std::nullopt);

// For a file longer than expectedBankLength: the expected length and the bytes that follow it
// (the first 16 in hexadecimal); nullopt when the file ends where expected.
std::optional<QString> extraBytesMessage(const QByteArray &bytes, ModelType type,
                                         std::optional<qsizetype> blockOffset = std::nullopt);

// The general block at offset, field by field, with whether its checksum holds.
DumpSection describeGeneralBlock(const QByteArray &bytes, qsizetype offset);

// One 48-byte SNMP trap record at `at`, field by field; a write record (read false) leaves
// out the time and IP address it does not use.
QString snmpTrapRecordText(const QByteArray &bytes, qsizetype at, bool read);

// The SNMP trap table at tableOffset: the record counts of the general block at blockOffset
// (+416, +420), then each filled read and write record with its fields.
DumpSection describeSnmpTrapTable(const QByteArray &bytes, qsizetype tableOffset, qsizetype blockOffset);

} // namespace tessaro::compiler
