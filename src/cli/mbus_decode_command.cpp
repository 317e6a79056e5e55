/*
 * Decodes wired M-Bus long frames given as hexadecimal text and prints each meter with its
 * records. decodeTelegrams turns each text into bytes with parseHex, runs the long-frame check,
 * then the decoder. It hands the first decoded meter to printMeter or, in JSON mode, to
 * telegramJson, which builds on meterJson. A telegram that fails is reported and skipped, the rest
 * still run, and the JSON array is printed once at the end. One decode environment, built from the
 * system locale and the current time, serves all telegrams.
 */
#include "cli/mbus_decode_command.h"

#include "mbus/mbus_decoder.h"
#include "mbus/scan_texts.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>

namespace tessaro::cli {

namespace {

using mbus::TSlave_MBus;
using mbus::TVariable_MBus;

// Bytes of a hexadecimal text; blanks anywhere are skipped. nullopt with a reason otherwise.
std::optional<QByteArray> parseHex(const QString &text, QString *reason)
{
    // Digits are gathered first so blanks can sit anywhere: "68 0A" and "680A" both give the bytes
    // 0x68 0x0A.
    QByteArray digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        const char16_t u = c.unicode();
        // Only ASCII digits and a to f in either case pass; reason must be non-null, since it is
        // written on every failure.
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'))) {
            *reason = QStringLiteral("not hexadecimal: '%1'").arg(c);
            return std::nullopt;
        }
        digits += char(c.unicode());
    }
    if (digits.isEmpty()) {
        *reason = QStringLiteral("no bytes");
        return std::nullopt;
    }
    // The bytes are read two digits at a time, so "680" fails here with this reason.
    if (digits.size() % 2 != 0) {
        *reason = QStringLiteral("odd number of hexadecimal digits");
        return std::nullopt;
    }
    return QByteArray::fromHex(digits);
}

// Meters send bytes: neither a terminal nor a JSON reader is handed a raw control character.
QString printable(const QString &text)
{
    return mbus::printableText(text);
}

// Upper-case and zero-padded to at least two digits: 10 gives "0x0A", while 0x1FF gives "0x1FF"
// since rightJustified does not cut.
QString hexByte(int value)
{
    return QStringLiteral("0x%1").arg(QString::number(value, 16).toUpper().rightJustified(2, u'0'));
}

// Same form padded to four digits: 5 gives "0x0005".
QString hexWord(int value)
{
    return QStringLiteral("0x%1").arg(QString::number(value, 16).toUpper().rightJustified(4, u'0'));
}

// One record as a JSON object; value and plain-text unit go through printable, and a VIF of 0x13
// is written "$13".
QJsonObject recordJson(const TVariable_MBus &v)
{
    QJsonObject record{
        {QStringLiteral("dataField"), v.DataFieldStr},
        {QStringLiteral("dataCoding"), v.descdim},
        {QStringLiteral("function"), v.FunctionFieldStr},
        {QStringLiteral("storageNumber"), qint64(v.storage_number)},
        {QStringLiteral("tariff"), v.tarif},
        {QStringLiteral("subunit"), v.device},
        {QStringLiteral("unit"), v.Desc_Type_Data},
        {QStringLiteral("value"), printable(v.ValueStr)},
        {QStringLiteral("typeData"), v.type_data},
        {QStringLiteral("typeDataVife"), v.Type_Data_Vife},
        {QStringLiteral("dif"), v.DIF},
        {QStringLiteral("dife"), v.DIFE},
        {QStringLiteral("vif"),
         v.DIF.isEmpty() // the fixed data structure has no DIF and no VIF
             ? QString()
             : QStringLiteral("$%1").arg(QString::number(v.VIF, 16).toUpper().rightJustified(2, u'0'))},
        {QStringLiteral("vife"), v.VIFE},
        {QStringLiteral("data"), v.totdati},
    };
    // The plain-text unit key appears only when non-empty, and error only when the decoder flagged
    // the record.
    if (!v.VIF_ASCII.isEmpty())
        record.insert(QStringLiteral("plainTextUnit"), printable(v.VIF_ASCII));
    if (v.errata)
        record.insert(QStringLiteral("error"), v.sterror);
    return record;
}

// meterJson plus the telegram's 1-based number and the chain flags from the store step; truncated
// is true only for ChainEnd::Truncated.
QJsonObject telegramJson(int telegram, const TSlave_MBus &meter, const mbus::StoredSlave &stored)
{
    QJsonObject object = meterJson(meter);
    object.insert(QStringLiteral("telegram"), telegram);
    object.insert(QStringLiteral("moreRecords"), stored.moreRecords);
    object.insert(QStringLiteral("truncated"), stored.end == mbus::ChainEnd::Truncated);
    return object;
}

// Text form: one header line per telegram, one line per record numbered from 0, then manufacturer
// data, note and chain remarks when present.
void printMeter(QTextStream &out, int telegram, const TSlave_MBus &meter, const mbus::StoredSlave &stored)
{
    // Only the header fields the telegram's layout has: the fixed data structure names no
    // manufacturer, and a CI that is not decoded gives the primary address alone.
    QStringList header{QStringLiteral("primary address %1").arg(meter.Primary_Addresss)};
    if (!meter.Secondary_Addresss.isEmpty())
        header << QStringLiteral("identification %1").arg(meter.Secondary_Addresss);
    if (!meter.descManufacture.isEmpty())
        header << QStringLiteral("manufacturer %1 (%2), version %3")
                      .arg(meter.descManufacture, hexWord(meter.Manufacture))
                      .arg(meter.Version);
    // Medium, status and access number are shown together, only when the medium has a name.
    if (!meter.descmedium.isEmpty()) {
        header << QStringLiteral("medium %1 %2, status %3, access number %4")
                      .arg(hexByte(meter.Medium), meter.descmedium.trimmed(), hexByte(meter.Status))
                      .arg(meter.accessNumber);
    }
    out << QStringLiteral("telegram %1: %2\n").arg(telegram).arg(header.join(QStringLiteral(", ")));
    int index = 0;
    for (const TVariable_MBus &v : meter.List_Var) {
        // The VIF prints as "$" plus hexByte's digits without "0x", so 0x13 prints "$13"; a record
        // without a DIF shows "-" for DIF and VIF, and empty data shows "-".
        out << QStringLiteral("  record %1: data field \"%2\", function \"%3\", storage %4, tariff %5, subunit %6, "
                              "unit \"%7\", value \"%8\", type %9")
                   .arg(index++)
                   .arg(v.DataFieldStr, v.FunctionFieldStr)
                   .arg(v.storage_number)
                   .arg(v.tarif)
                   .arg(v.device)
                   .arg(v.Desc_Type_Data, printable(v.ValueStr))
                   .arg(v.type_data)
            << QStringLiteral(", VIFE code %1, DIF %2, DIFE \"%3\", VIF %4, VIFE \"%5\", data %6")
                   .arg(v.Type_Data_Vife)
                   .arg(v.DIF.isEmpty() ? QStringLiteral("-") : v.DIF, v.DIFE.trimmed(),
                        v.DIF.isEmpty() ? QStringLiteral("-") : QStringLiteral("$") + hexByte(v.VIF).mid(2),
                        v.VIFE.trimmed(), v.totdati.isEmpty() ? QStringLiteral("-") : v.totdati);
        if (!v.VIF_ASCII.isEmpty())
            out << QStringLiteral(", plain-text unit \"%1\"").arg(printable(v.VIF_ASCII));
        if (v.errata)
            out << QStringLiteral(", error \"%1\"").arg(v.sterror);
        out << '\n';
    }
    if (!meter.manufacturerData.isEmpty())
        out << QStringLiteral("  manufacturer data %1\n").arg(meter.manufacturerData);
    if (!meter.note.isEmpty())
        out << QStringLiteral("  note: %1\n").arg(meter.note);
    if (stored.end == mbus::ChainEnd::Truncated)
        out << QStringLiteral("  (the record chain ends inside a record; that record was left out)\n");
    if (stored.moreRecords)
        out << QStringLiteral("  (more records follow in the next telegram)\n");
}

} // namespace

// Records keep the order of List_Var; manufacturerData and note are added only when non-empty.
QJsonObject meterJson(const TSlave_MBus &meter)
{
    QJsonArray records;
    for (const TVariable_MBus &v : meter.List_Var)
        records.append(recordJson(v));
    QJsonObject object{
        {QStringLiteral("primaryAddress"), meter.Primary_Addresss},
        {QStringLiteral("identification"), meter.Secondary_Addresss},
        {QStringLiteral("manufacturer"), meter.descManufacture},
        {QStringLiteral("manufacturerCode"), meter.Manufacture},
        {QStringLiteral("version"), meter.Version},
        {QStringLiteral("medium"), meter.Medium},
        {QStringLiteral("mediumName"), meter.descmedium},
        {QStringLiteral("status"), meter.Status},
        {QStringLiteral("accessNumber"), meter.accessNumber},
        {QStringLiteral("records"), records},
    };
    if (!meter.manufacturerData.isEmpty())
        object.insert(QStringLiteral("manufacturerData"), meter.manufacturerData);
    if (!meter.note.isEmpty())
        object.insert(QStringLiteral("note"), meter.note);
    return object;
}

// Telegrams from the command line take precedence; input is read to its end only when none were
// given and it is non-null, skipping blank lines.
int decodeTelegrams(CliContext &context, const QStringList &telegrams, QTextStream *input)
{
    QStringList texts = telegrams;
    if (texts.isEmpty() && input) {
        while (!input->atEnd()) {
            const QString line = input->readLine();
            if (!line.trimmed().isEmpty())
                texts << line;
        }
    }
    if (texts.isEmpty())
        return context.usageError(QStringLiteral("mbus decode: no telegram given"));

    // Built once, so every telegram in the run decodes against the same locale and moment.
    const mbus::DecodeEnvironment environment(QLocale::system(), QDateTime::currentDateTime());
    QJsonArray meters;
    bool failed = false;
    for (int i = 0; i < texts.size(); ++i) {
        // 1-based, so messages name telegrams in the order they were given.
        const int number = i + 1;
        QString reason;
        const std::optional<QByteArray> bytes = parseHex(texts[i], &reason);
        if (!bytes) {
            context.reportFailure(QStringLiteral("telegram %1: %2").arg(number).arg(reason));
            failed = true;
            continue;
        }
        // The span views bytes owned by *bytes, which lives until the end of this iteration.
        const std::span<const quint8> frame(reinterpret_cast<const quint8 *>(bytes->constData()),
                                            std::size_t(bytes->size()));
        const mbus::FrameFault fault = mbus::checkLongFrame(frame);
        if (fault != mbus::FrameFault::None) {
            context.reportFailure(QStringLiteral("telegram %1: not a valid long frame: %2")
                                      .arg(number)
                                      .arg(mbus::frameFaultText(fault, frame)));
            failed = true;
            continue;
        }
        std::vector<TSlave_MBus> decoded;
        // Only the first decoded meter is printed; stored carries the chain end and the
        // more-records flag shown with it.
        const mbus::StoredSlave stored = mbus::Store_Wired_Slave(decoded, -1, frame, environment);
        if (context.json())
            meters.append(telegramJson(number, decoded.at(0), stored));
        else
            printMeter(context.out(), number, decoded.at(0), stored);
    }
    // The array holds only the telegrams that decoded; failures were already reported.
    if (context.json())
        context.printJson(meters);
    context.out().flush();
    context.err().flush();
    // Any failed telegram makes the exit code ExitUserError, even when others decoded.
    return failed ? ExitUserError : ExitOk;
}

} // namespace tessaro::cli
