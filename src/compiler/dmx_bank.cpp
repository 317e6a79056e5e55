/*
 * Reads a DMX gateway's settings and 512 channel defaults from the project and turns them into
 * bank files. readDmxRecord takes the PROFINET address, mask, gateway, station name and data sizes
 * from ParGen.xml. If that file is absent, it takes the sizes from the new-project values.
 * AppendDmxBlock writes that record into a zeroed general block and ends it with a byte sum.
 * readDmxChannels turns the channel table into 512 bytes. compileDmx runs the two readers in
 * order, stops at the first error, and packs the block and channels into one or two files by model
 * type. dmxBlockFields describes the same layout for the bank dump.
 */
#include "compiler/dmx_bank.h"

#include "common/number_conversion.h"
#include "compiler/general_block.h"
#include "params/pargen_reader.h"
#include "params/pargen_values.h"
#include "tables/dmx/dmx_default_table.h"
#include "tables/table_checks.h"

#include <functional>

namespace tessaro::compiler {

namespace {

// Fallback input size for the OUT direction when PROFINET_NB_IN is missing or not a number.
constexpr int kDefaultChannels = 512;

// Reads four keys, prefix plus "1" to "4", one per octet; a missing key takes the matching
// default. Only the low byte is kept, so a stored 300 becomes 44.
Octets octets(const ParGenReader &reader, const QString &prefix, const Octets &defaults)
{
    Octets result{};
    for (int i = 0; i < 4; ++i)
        result[i] = quint8(reader.integer(prefix + QString::number(i + 1), defaults[i]) & 0xFF);
    return result;
}

// The data sizes by direction: IN (DMX_TYPE exactly "0") receives one byte and sends the
// channel count from PROFINET_NB_OUT; OUT receives the channels from PROFINET_NB_IN.
void setSizes(DmxRecord &record, const std::function<std::optional<QString>(const QString &)> &text)
{
    // A missing key and a value that does not parse both give the fallback, so a bad size never
    // stops the compile.
    auto integer = [&text](const char *key, qint32 fallback) {
        const std::optional<QString> value = text(QString::fromLatin1(key));
        return value ? parseWholeNumber(*value).value_or(fallback) : fallback;
    };
    // A missing DMX_TYPE compares unequal to "0", so the record falls to the OUT direction with
    // 512 input channels by default.
    record.directionIn = text(QStringLiteral("DMX_TYPE")) == QStringLiteral("0");
    if (record.directionIn) {
        record.outputSize = quint32(integer("PROFINET_NB_OUT", 1));
        record.inputSize = 1;
    } else {
        record.inputSize = quint32(integer("PROFINET_NB_IN", kDefaultChannels));
        record.outputSize = 1;
    }
}

} // namespace

Result<DmxRecord> readDmxRecord(ModelType type, const QString &parGenPath)
{
    DmxRecord record;
    auto loaded = ParGenReader::load(parGenPath);
    if (!loaded) {
        // The loader's error may lack a file name; the ParGen path is filled in so the message
        // still names the file.
        Error error = loaded.error();
        if (error.file.isEmpty())
            error.file = parGenPath;
        return error;
    }
    const ParGenReader &reader = loaded.value();
    if (!reader.fileExists()) {
        // The description file of a project without ParGen.xml declares the new-project sizes;
        // the gateway must use the same ones.
        const ParGenValues values = newProjectParGen(type);
        // Here only the sizes are set; address, mask, gateway and station name keep the member
        // defaults of DmxRecord, and the station name stays empty.
        setSizes(record, [&values](const QString &key) -> std::optional<QString> {
            if (!values.contains(key))
                return std::nullopt;
            return values.value(key);
        });
        return record;
    }
    record.ipAddress = octets(reader, QStringLiteral("PROFINET_IP"), {192, 168, 0, 5});
    record.subnetMask = octets(reader, QStringLiteral("PROFINET_SM"), {255, 255, 255, 0});
    // With PROFINET_EN_GAT off or absent, the gateway is written as all ones and the PROFINET_GAT
    // keys are not read.
    record.gateway = reader.flag(QStringLiteral("PROFINET_EN_GAT"), false)
                         ? octets(reader, QStringLiteral("PROFINET_GAT"), {192, 168, 0, 1})
                         : Octets{255, 255, 255, 255};
    record.stationName = reader.text(QStringLiteral("PROFINET_NAME_STA"), QStringLiteral("devicename1"));
    setSizes(record, [&reader](const QString &key) { return reader.text(key); });
    return record;
}

qsizetype AppendDmxBlock(qsizetype position, ImageWriter &writer, const DmxRecord &record)
{
    const qsizetype p = position;
    // Zeroing first means every offset not written below, including those listed in dmxBlockFields
    // but never set here, reads as zero.
    writer.fillZero(p, kGeneralBlockSize);
    writer.putU32(p + 0, 125000);
    writer.putU32(p + 12, 9600);
    writer.putU16(p + 16, 8);
    for (int i = 0; i < 4; ++i) {
        writer.putU8(p + 40 + i, record.ipAddress[i]);
        writer.putU8(p + 44 + i, record.subnetMask[i]);
        writer.putU8(p + 48 + i, record.gateway[i]);
    }
    writer.putU16(p + 52, 5000);
    writer.putU16(p + 54, 10001);
    writer.putU16(p + 56, 10001);
    writer.putU32(p + 60, 9600);
    writer.putU16(p + 64, 8);
    writer.putText(p + 80, 16, record.stationName);
    writer.putU32(p + 116, record.inputSize);
    writer.putU32(p + 120, record.outputSize);
    // The DMX section.
    writer.putU32(p + 404, 38400);
    writer.putU8(p + 431, 1);
    for (int i = 0; i < 8; ++i)
        writer.putU8(p + 436 + i, 8);
    writer.putU16(p + 460, 3671);
    // Only one of the two 16-bit size copies is written, chosen by direction; the other stays zero
    // from the fill.
    if (record.directionIn)
        writer.putU16(p + 476, record.outputSize);
    else
        writer.putU16(p + 478, record.inputSize);
    writer.putU32(p + 480, 0x68800);
    // The sum is written last so it covers every byte written before it in the block.
    writer.putU32(p + kGeneralChecksumOffset, writer.byteSum(p, kGeneralChecksumOffset));
    return p + kGeneralBlockSize;
}

Result<std::array<quint8, kDmxChannelCount>> readDmxChannels(ModelType type, const ProjectState &project)
{
    // Zero-initialised: rows that are skipped, or never reached, leave their channel at 0.
    std::array<quint8, kDmxChannelCount> channels{};
    const tables::ProjectTable table = tables::dmx::loadDmxChannels(type, project);
    // Rows past the universe are left out on purpose; anything else that stopped the loading
    // (a damaged file) stops the compile.
    if (!table.load.status.ok()) {
        Error error(table.load.message());
        error.file = table.load.fileName;
        return error;
    }
    // The loop stops at the shorter of the loaded rows and the 512 channels.
    const int rows = table.loadedRows(0);
    for (int row = 0; row < rows && row < kDmxChannelCount; ++row) {
        const QString cell = table.data.at(0).cell(row, 0);
        const std::optional<qint32> value = parseWholeNumber(cell);
        if (!value)
            continue;
        // Errors report row + 1, so the first table row is row 1.
        if (*value < 0 || *value > 255) {
            Error error(QStringLiteral("%1, row %2, attribute Default_Value: %3 does not fit the range 0 to 255.")
                            .arg(table.load.fileName)
                            .arg(row + 1)
                            .arg(*value));
            error.file = table.load.fileName;
            error.row = row + 1;
            error.attribute = QStringLiteral("Default_Value");
            return error;
        }
        channels[row] = quint8(*value);
    }
    return channels;
}

Result<QList<BankFile>> compileDmx(ModelType type, const ProjectState &project)
{
    // The record is read before the channels, so a ParGen.xml error is reported even if the
    // channel table is also faulty.
    const auto record = readDmxRecord(type, tables::projectFile(project, QStringLiteral("ParGen.xml")));
    if (!record)
        return record.error();
    const auto channels = readDmxChannels(type, project);
    if (!channels)
        return channels.error();
    // The array already holds exactly kDmxChannelCount bytes, so its storage is copied as is.
    const QByteArray channelBytes(reinterpret_cast<const char *>(channels->data()), kDmxChannelCount);

    Image main(kMainImageSize);
    ImageWriter writer(main);
    const qsizetype blockEnd = AppendDmxBlock(0, writer, record.value());
    // Model 22 puts the channels right after the block in one image; the prefix length is the
    // block end plus 512.
    if (type == 22) {
        writer.putBytes(blockEnd, kDmxChannelCount, channelBytes);
        if (writer.overflowed())
            return makeError(QStringLiteral("Internal error: the DMX bank does not fit its image."));
        return QList<BankFile>{{QStringLiteral("bank.bin"), main.prefix(blockEnd + kDmxChannelCount)}};
    }
    // Any other model writes the channels alone at offset 0 of a second image.
    Image second(kSecondImageSize);
    ImageWriter secondWriter(second);
    secondWriter.putBytes(0, kDmxChannelCount, channelBytes);
    if (writer.overflowed() || secondWriter.overflowed())
        return makeError(QStringLiteral("Internal error: the DMX bank does not fit its image."));
    return QList<BankFile>{{QStringLiteral("bank1.bin"), main.prefix(blockEnd)},
                           {QStringLiteral("bank2.bin"), second.prefix(kDmxChannelCount)}};
}

const QList<GeneralBlockField> &dmxBlockFields()
{
    // Built once and kept for the program's life. It contains offsets that AppendDmxBlock never
    // writes (96, 104, 400, 468), so the dump shows them as stored, which is zero for banks from
    // this writer.
    static const QList<GeneralBlockField> fields = {
        {0, 4, FieldKind::U32, "fieldbus bit rate"},
        {12, 4, FieldKind::U32, "serial bit rate"},
        {16, 2, FieldKind::U16, "serial data bits"},
        {40, 4, FieldKind::Address, "IP address"},
        {44, 4, FieldKind::Address, "subnet mask"},
        {48, 4, FieldKind::Address, "gateway"},
        {52, 2, FieldKind::U16, "port word A"},
        {54, 2, FieldKind::U16, "port word B"},
        {56, 2, FieldKind::U16, "port word C"},
        {60, 4, FieldKind::U32, "serial bit rate, copy"},
        {64, 2, FieldKind::U16, "serial data bits, copy"},
        {80, 16, FieldKind::Text, "station name"},
        {96, 4, FieldKind::Bytes, "flag bytes A to D"},
        {104, 2, FieldKind::U16, "tunnelling port"},
        {116, 4, FieldKind::U32, "input data size"},
        {120, 4, FieldKind::U32, "output data size"},
        {400, 4, FieldKind::U32, "DMX word 400"},
        {404, 4, FieldKind::U32, "DMX bit rate"},
        {431, 1, FieldKind::U8, "DMX byte 431"},
        {436, 8, FieldKind::Bytes, "DMX bytes 436 to 443"},
        {460, 2, FieldKind::U16, "DMX word 460"},
        {468, 6, FieldKind::Bytes, "DMX words 468 to 472"},
        {476, 2, FieldKind::U16, "output data size, copy"},
        {478, 2, FieldKind::U16, "input data size, copy"},
        {480, 4, FieldKind::U32, "DMX model word"},
    };
    return fields;
}

} // namespace tessaro::compiler
