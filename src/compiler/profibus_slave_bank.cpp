/*
 * Produces the single bank.bin of the PROFINET / PROFIBUS slave. compileProfibusSlave finds
 * ParGen.xml, and readProfibusSlaveRecord fills a ProfibusSlaveRecord from its keys over the reset
 * values. layoutProfibusSlaveRecord writes the record into 1688 bytes, and profibusSlaveBank
 * splits those bytes across a 2048-byte image and ends it with a checksum.
 */
#include "compiler/profibus_slave_bank.h"

#include "compiler/image_writer.h"
#include "params/pargen_reader.h"

#include <QDir>

namespace tessaro::compiler {

namespace {

// Reads the keys prefix1 to prefix4, one octet each, keeping only the low eight bits: a value of
// 300 stores 44.
Octets readOctets(const ParGenReader &reader, const QString &prefix, const Octets &defaults)
{
    Octets octets{};
    for (int i = 0; i < 4; ++i)
        octets[i] = quint8(reader.integer(prefix + QString::number(i + 1), defaults[i]) & 0xFF);
    return octets;
}

} // namespace

Result<ProfibusSlaveRecord> readProfibusSlaveRecord(const QString &parGenPath)
{
    ProfibusSlaveRecord record;
    const auto reader = ParGenReader::load(parGenPath);
    if (!reader)
        return reader.error();
    // A missing file is not an error: the reset record comes back, its address octets all zero,
    // since the octet defaults below apply only to keys missing from an existing file.
    if (!reader->fileExists())
        return record;
    const ParGenReader &keys = reader.value();
    record.ipAddress = readOctets(keys, QStringLiteral("PROFINET_IP"), {192, 168, 0, 5});
    record.subnetMask = readOctets(keys, QStringLiteral("PROFINET_SM"), {255, 255, 255, 0});
    // With the gateway disabled all four octets are 255, whatever PROFINET_GAT holds.
    record.gateway = keys.flag(QStringLiteral("PROFINET_EN_GAT"), false)
                         ? readOctets(keys, QStringLiteral("PROFINET_GAT"), {192, 168, 0, 1})
                         : Octets{255, 255, 255, 255};
    record.slaveAddress = quint8(keys.integer(QStringLiteral("PROFIBUS_SLAVE_ID_DEV"), 0) & 0xFF);
    if (keys.flag(QStringLiteral("PROFIBUS_SLAVE_RESET_DATA"), false))
        record.flags |= 0x40;
    record.stationName = keys.text(QStringLiteral("PROFINET_NAME_STA"), QStringLiteral("devicename1"));
    record.inputSize = quint32(keys.integer(QStringLiteral("PROFIBUS_SLAVE_NB_IN"), 0));
    record.outputSize = quint32(keys.integer(QStringLiteral("PROFIBUS_SLAVE_NB_OUT"), 0));
    return record;
}

QByteArray layoutProfibusSlaveRecord(const ProfibusSlaveRecord &record)
{
    Image image(kProfibusRecordSize);
    ImageWriter w(image);
    w.putU32(0, record.bitRate);
    w.putU32(4, record.bitRate2);
    w.putU32(8, record.serialBitRate);
    for (int i = 0; i < 4; ++i) {
        w.putU8(40 + i, record.ipAddress[i]);
        w.putU8(44 + i, record.subnetMask[i]);
        w.putU8(48 + i, record.gateway[i]);
    }
    w.putU16(52, record.portWordA);
    w.putU16(54, record.portWordB);
    w.putU16(56, record.portWordC);
    w.putU8(58, record.slaveAddress);
    w.putU8(59, record.modelByte);
    w.putU32(60, record.serialBitRate2);
    w.putU32(64, record.constant);
    w.putU32(80, record.flags);
    w.putText(344, 16, record.stationName);
    w.putU32(368, record.inputSize);
    w.putU32(372, record.outputSize);
    return image.bytes();
}

QByteArray profibusSlaveBank(const ProfibusSlaveRecord &record)
{
    const QByteArray bytes = layoutProfibusSlaveRecord(record);
    Image bank(kProfibusImageSize);
    ImageWriter w(bank);
    // Record bytes 0 to 375 go to offset 0 and the other 1312 bytes to 732, ending exactly at the
    // checksum offset 2044 (732 + 1312).
    w.putBytes(0, kProfibusRecordSplit, bytes.left(kProfibusRecordSplit));
    w.putBytes(kProfibusUpperPartOffset, kProfibusRecordSize - kProfibusRecordSplit, bytes.mid(kProfibusRecordSplit));
    // The sum covers offsets 0 to 2043 and is taken after both parts are in place, so it must stay
    // the last write.
    w.putU32(kProfibusChecksumOffset, w.byteSum(0, kProfibusChecksumOffset));
    return bank.bytes();
}

Result<QList<BankFile>> compileProfibusSlave(const ProjectState &project)
{
    QString parGen = project.filePath(QStringLiteral("ParGen.xml"));
    if (parGen.isEmpty())
        parGen = QDir(project.folder()).filePath(QStringLiteral("ParGen.xml"));
    const auto record = readProfibusSlaveRecord(parGen);
    if (!record)
        return record.error();
    return QList<BankFile>{{QStringLiteral("bank.bin"), profibusSlaveBank(record.value())}};
}

} // namespace tessaro::compiler
