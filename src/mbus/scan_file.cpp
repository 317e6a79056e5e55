/*
 * Writes the scan result file from decoded meters and reads such a file back into meters.
 * scanFileBytes emits one Node per meter and one Variable per record, with texts as attributes and
 * child elements and the raw DIF, DIFE, VIF, VIFE and DATA bytes as $-prefixed hex. readScanFile
 * walks the same elements through readNode and readVariable, which rebuild each record's bytes and
 * run them through Decode_Records so the codes are derived afresh, then put back the file's texts.
 * A shared Place carries node and variable numbers so every error names where it lies; the first
 * error ends the read, while a missing plain-text unit is only a warning.
 */
#include "mbus/scan_file.h"

#include "common/atomic_file.h"
#include "common/xml_file.h"
#include "mbus/scan_texts.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <span>

namespace tessaro::mbus {

namespace {

// Records with an empty DIF come from the fixed data structure, so their VIF is not looked at; for
// the others the extension bit is masked off before comparing with 7C.
bool hasPlainTextUnit(const TVariable_MBus &variable)
{
    return !variable.DIF.isEmpty() && (variable.VIF & 0x7F) == 0x7C;
}

} // namespace

QByteArray scanFileBytes(const std::vector<TSlave_MBus> &meters)
{
    QByteArray bytes;
    // No auto-formatting and no writeStartDocument: the bytes are the root element alone, with no
    // XML declaration and no whitespace between elements.
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(false);
    writer.writeStartElement(kScanFileRoot);
    for (const TSlave_MBus &meter : meters) {
        writer.writeStartElement(QStringLiteral("Node"));
        // Primary_Address, Version and Type are written as decimal; readNode accepts each only
        // from 0 to 255.
        writer.writeAttribute(QStringLiteral("Primary_Address"), QString::number(meter.Primary_Addresss));
        writer.writeAttribute(QStringLiteral("Secondary_Address"), meter.Secondary_Addresss);
        // Name and code go into one attribute, e.g. "XYZ (1234)"; readNode splits it again at the
        // last parenthesised number.
        writer.writeAttribute(QStringLiteral("Manufacturer"),
                              meter.descManufacture + QStringLiteral(" (%1)").arg(meter.Manufacture));
        writer.writeAttribute(QStringLiteral("Version"), QString::number(meter.Version));
        writer.writeAttribute(QStringLiteral("Type"), QString::number(meter.Medium));
        for (const TVariable_MBus &v : meter.List_Var) {
            writer.writeStartElement(QStringLiteral("Variable"));
            // readVariable takes none of these three attributes; it reads the child elements below
            // and VIF_ASCII only.
            writer.writeAttribute(QStringLiteral("Value"), v.ValueStr);
            writer.writeAttribute(QStringLiteral("Type"), v.Desc_Type_Data);
            writer.writeAttribute(QStringLiteral("UST"), ustText(v));
            if (hasPlainTextUnit(v))
                writer.writeAttribute(QStringLiteral("VIF_ASCII"), escapeText(v.VIF_ASCII));
            writer.writeTextElement(QStringLiteral("Storage_Number"), QString::number(v.storage_number));
            writer.writeTextElement(QStringLiteral("Tariff"), QString::number(v.tarif));
            writer.writeTextElement(QStringLiteral("Unit"), QString::number(v.device));
            writer.writeTextElement(QStringLiteral("Data_Field"), v.DataFieldStr);
            writer.writeTextElement(QStringLiteral("Function_Field"), v.FunctionFieldStr);
            writer.writeTextElement(QStringLiteral("Type"), v.Desc_Type_Data);
            writer.writeTextElement(QStringLiteral("Value"), v.ValueStr);
            writer.writeTextElement(QStringLiteral("DIF"), v.DIF);
            writer.writeTextElement(QStringLiteral("VIF"), vifText(v));
            writer.writeTextElement(QStringLiteral("DIFE"), v.DIFE);
            writer.writeTextElement(QStringLiteral("VIFE"), v.VIFE);
            // DATA must read back as $ and hexadecimal pairs through dataBytes, so totdati has to
            // hold an even number of hex digits for the file to load again.
            writer.writeTextElement(QStringLiteral("DATA"), QStringLiteral("$") + v.totdati);
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    return bytes;
}

Status Save_XML_File_DLL(const QString &path, const std::vector<TSlave_MBus> &meters)
{
    // The bytes are built in full before anything is written; the status of writeFileAtomically is
    // returned unchanged.
    return writeFileAtomically(path, scanFileBytes(meters));
}

namespace {

// Where in the file a problem lies, for the messages.
struct Place
{
    QString fileName;
    int node = 0;
    int variable = 0; // 0: the node itself

    // Builds e.g. scan.xml: node 2, variable 3: "Tariff" is missing, and records the file and
    // attribute name on the Error.
    Error error(const QString &name, const QString &problem) const
    {
        QString where = QStringLiteral("%1: node %2").arg(fileName).arg(node);
        if (variable > 0)
            where += QStringLiteral(", variable %1").arg(variable);
        Error e(QStringLiteral("%1: \"%2\" %3").arg(where, name, problem));
        e.file = fileName;
        e.attribute = name;
        return e;
    }
};

Result<QString> attribute(const QDomElement &element, const QString &name, const Place &place)
{
    // Only absence is an error here; an empty attribute value comes back as an empty string.
    if (!element.hasAttribute(name))
        return place.error(name, QStringLiteral("is missing"));
    return element.attribute(name);
}

Result<QString> childText(const QDomElement &element, const QString &name, const Place &place)
{
    // The first child of that name is taken; later duplicates are ignored.
    const QDomElement child = element.firstChildElement(name);
    if (child.isNull())
        return place.error(name, QStringLiteral("is missing"));
    return child.text();
}

Result<qint64> number(const QString &text, const QString &name, qint64 maximum, const Place &place)
{
    bool ok = false;
    // Blanks around the digits are allowed: " 7 " gives 7, while "-1", "7a" or a value above
    // maximum give the error.
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > maximum)
        return place.error(name, QStringLiteral("is not a number from 0 to %1: \"%2\"").arg(maximum).arg(text));
    return value;
}

// "$0C" or "$41 $02 " into bytes; an empty text is no byte.
Result<QByteArray> dollarBytes(const QString &text, const QString &name, const Place &place)
{
    QByteArray bytes;
    // SkipEmptyParts lets any number of spaces separate tokens, so the trailing blank of "$41 $02
    // " is harmless; each token must be exactly $ and two hex digits.
    for (const QString &token : text.split(u' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = token.mid(1).toUInt(&ok, 16);
        if (token.size() != 3 || token[0] != u'$' || !ok)
            return place.error(name, QStringLiteral("is not a list of $XX bytes: \"%1\"").arg(text));
        bytes.append(char(value));
    }
    return bytes;
}

// "$" followed by hexadecimal pairs.
Result<QByteArray> dataBytes(const QString &text, const Place &place)
{
    const QString digits = text.trimmed();
    // "$" alone matches and yields no bytes; "$1234" yields 12 34, while "$123" or "1234" fail.
    static const QRegularExpression hexPairs(QStringLiteral("^\\$([0-9A-Fa-f]{2})*$"));
    if (!hexPairs.match(digits).hasMatch())
        return place.error(QStringLiteral("DATA"), QStringLiteral("is not $ and hexadecimal bytes: \"%1\"").arg(text));
    return QByteArray::fromHex(digits.mid(1).toLatin1());
}

// The LVAR byte of a variable-length record from its data coding text.
std::optional<quint8> lvarOf(const QString &dataField)
{
    // Turns the decoder's data field text back into the LVAR byte, e.g. "Positive BCD Number with
    // 8 digits" gives C0 + 8/2 = C4 and "Binary Number with 24 Bytes" gives EC + 24/4 = F2; a
    // count the code range cannot hold gives nullopt.
    static const QRegularExpression pattern(
        QStringLiteral("^Variable Length - (ASCII String with (\\d+)characters|Positive BCD Number with (\\d+) digits|"
                       "Negative BCD Number with (\\d+) digits|Binary Number with (\\d+) Bytes|Reserved)$"));
    const QRegularExpressionMatch match = pattern.match(dataField);
    if (!match.hasMatch())
        return std::nullopt;
    const auto n = [&](int group) { return match.captured(group).toInt(); };
    // ASCII lengths map directly onto LVAR 00 to BF.
    if (match.hasCaptured(2) && n(2) <= 0xBF)
        return quint8(n(2));
    // BCD digit counts must be even, two digits per byte, with at most 15 bytes.
    if (match.hasCaptured(3) && n(3) % 2 == 0 && n(3) / 2 <= 0x0F)
        return quint8(0xC0 + n(3) / 2);
    if (match.hasCaptured(4) && n(4) % 2 == 0 && n(4) / 2 <= 0x0F)
        return quint8(0xD0 + n(4) / 2);
    if (match.hasCaptured(5)) {
        const int bytes = n(5);
        if (bytes <= 0x0F)
            return quint8(0xE0 + bytes);
        // Binary lengths of 16 to 32 bytes exist only in steps of 4: 16 gives F0, 32 gives F4.
        if (bytes >= 16 && bytes <= 32 && bytes % 4 == 0)
            return quint8(0xEC + bytes / 4);
        if (bytes == 48)
            return quint8(0xF5);
        if (bytes == 64)
            return quint8(0xF6);
        return std::nullopt;
    }
    // Only the Reserved alternative is left when none of the counted groups captured.
    if (dataField.endsWith(QStringLiteral("Reserved")))
        return quint8(0xFB); // a reserved length: no data
    return std::nullopt;
}

// A counter of the fixed data structure: it has no DIF, its coding is in the text.
Result<TVariable_MBus> fixedStructureRecord(const QString &dataField, const QByteArray &data, const Place &place)
{
    TVariable_MBus v;
    // Only these two codings are accepted, and both need exactly four DATA bytes.
    if (dataField == u"32 Bit Integer")
        v.dimension = 4;
    else if (dataField == u"8 Digit BCD")
        v.dimension = 12;
    else
        return place.error(QStringLiteral("Data_Field"),
                           QStringLiteral("names no coding of a record without DIF: \"%1\"").arg(dataField));
    if (data.size() != 4)
        return place.error(QStringLiteral("DATA"), QStringLiteral("has %1 bytes, the counter 4").arg(data.size()));
    v.Is_BCD = v.dimension == 12;
    v.nbyte = 4;
    // Kept as upper-case hex, the form scanFileBytes writes back after a $.
    v.totdati = QString::fromLatin1(data.toHex().toUpper());
    return v;
}

Result<TVariable_MBus> readVariable(const QDomElement &element, const Place &place,
                                    const DecodeEnvironment &environment, QStringList &warnings)
{
    // All twelve child elements are required, and the first one missing stops the read with its
    // name. The index is shared by texts and names: 0 to 2 are numbers, 3 to 6 texts, 7 to 11
    // bytes.
    QString texts[12];
    static const QString names[12] = {QStringLiteral("Storage_Number"),
                                      QStringLiteral("Tariff"),
                                      QStringLiteral("Unit"),
                                      QStringLiteral("Data_Field"),
                                      QStringLiteral("Function_Field"),
                                      QStringLiteral("Type"),
                                      QStringLiteral("Value"),
                                      QStringLiteral("DIF"),
                                      QStringLiteral("VIF"),
                                      QStringLiteral("DIFE"),
                                      QStringLiteral("VIFE"),
                                      QStringLiteral("DATA")};
    for (int i = 0; i < 12; ++i) {
        auto text = childText(element, names[i], place);
        if (!text)
            return text.error();
        texts[i] = text.value();
    }
    // The storage number may be any non-negative qint64; tariff and unit are limited to 0xFFFF
    // because they are stored as quint16.
    const auto storage = number(texts[0], names[0], std::numeric_limits<qint64>::max(), place);
    const auto tariff = number(texts[1], names[1], 0xFFFF, place);
    const auto unit = number(texts[2], names[2], 0xFFFF, place);
    if (!storage)
        return storage.error();
    if (!tariff)
        return tariff.error();
    if (!unit)
        return unit.error();
    const QString &dataField = texts[3];
    const auto dif = dollarBytes(texts[7], names[7], place);
    const auto vif = dollarBytes(texts[8], names[8], place);
    const auto difes = dollarBytes(texts[9], names[9], place);
    const auto vifes = dollarBytes(texts[10], names[10], place);
    const auto data = dataBytes(texts[11], place);
    // All five byte fields are parsed before any is used, and the first failing one in DIF, VIF,
    // DIFE, VIFE, DATA order is reported.
    for (const auto *bytes : {&dif, &vif, &difes, &vifes, &data}) {
        if (!*bytes)
            return bytes->error();
    }

    TVariable_MBus v;
    // No DIF means a fixed-structure counter; its date and time come from the environment, that is
    // the time of reading, not from the file.
    if (dif->isEmpty()) {
        auto fixedRecord = fixedStructureRecord(dataField, data.value(), place);
        if (!fixedRecord)
            return fixedRecord.error();
        v = std::move(fixedRecord.value());
        v.datagiorno = environment.dateText();
        v.tempo = environment.timeText();
    } else {
        // A data record needs exactly one DIF and one VIF byte; extensions belong in DIFE and
        // VIFE.
        if (dif->size() != 1 || vif->size() != 1)
            return place.error(dif->size() != 1 ? names[7] : names[8], QStringLiteral("is not one $XX byte"));
        const quint8 difByte = quint8(dif->at(0));
        const quint8 vifByte = quint8(vif->at(0));
        QByteArray record;
        // The record is rebuilt for Decode_Records as DIF, DIFEs, VIF, then the plain-text unit if
        // any, VIFEs, an LVAR byte for variable-length data, and the data.
        record.append(dif.value()).append(difes.value()).append(vif.value());
        QString plainText;
        if ((vifByte & 0x7F) == 0x7C) {
            if (element.hasAttribute(QStringLiteral("VIF_ASCII"))) {
                plainText = unescapeText(element.attribute(QStringLiteral("VIF_ASCII")));
            } else {
                // Reading goes on with an empty unit, so only the length byte 0 is appended.
                warnings << QStringLiteral("%1: node %2, variable %3: the file carries no plain-text unit; it is left "
                                           "empty")
                                .arg(place.fileName)
                                .arg(place.node)
                                .arg(place.variable);
            }
            if (plainText.size() > kMaxPlainTextUnit ||
                std::any_of(plainText.begin(), plainText.end(), [](QChar c) { return c.unicode() > 0xFF; }))
                return place.error(QStringLiteral("VIF_ASCII"), QStringLiteral("is not a unit a meter can send"));
            // Length byte first, then the text reversed: "kWh" becomes 03 'h' 'W' 'k'.
            record.append(char(plainText.size()));
            // The meter sends the text last character first.
            for (qsizetype i = plainText.size() - 1; i >= 0; --i)
                record.append(char(plainText[i].unicode()));
        }
        record.append(vifes.value());
        // Data field 13 in the DIF is variable length, which needs the LVAR byte recovered from
        // the Data_Field text.
        if ((difByte & 0x0F) == 13) {
            const auto lvar = lvarOf(dataField);
            if (!lvar)
                return place.error(names[3], QStringLiteral("names no variable-length coding: \"%1\"").arg(dataField));
            record.append(char(*lvar));
        }
        record.append(data.value());
        VariableList decoded;
        ChainEnd end = ChainEnd::Complete;
        Decode_Records(
            decoded,
            std::span<const quint8>(reinterpret_cast<const quint8 *>(record.constData()), std::size_t(record.size())),
            environment, &end);
        // The rebuilt bytes must decode to exactly one complete record whose data length equals
        // the DATA given; DATA longer or shorter than the codes imply fails here.
        if (decoded.size() != 1 || end == ChainEnd::Truncated || decoded[0].nbyte != data->size())
            return place.error(names[11], QStringLiteral("does not make one record with DIF, DIFE, VIF, VIFE and "
                                                         "Data_Field: \"%1\"")
                                              .arg(texts[11]));
        v = std::move(decoded[0]);
        // The unit text is set from the file rather than taken from the decoded record.
        v.VIF_ASCII = plainText;
    }
    // The texts as the file has them.
    v.storage_number = storage.value();
    v.tarif = quint16(tariff.value());
    v.device = quint16(unit.value());
    v.DataFieldStr = dataField;
    v.FunctionFieldStr = texts[4];
    v.Desc_Type_Data = texts[5];
    v.ValueStr = texts[6];
    return v;
}

// place is shared with readScanFile, which sets the node number; this function sets the variable
// number for each Variable it reads.
Result<TSlave_MBus> readNode(const QDomElement &element, Place &place, const DecodeEnvironment &environment,
                             QStringList &warnings)
{
    TSlave_MBus meter;
    const auto primary = attribute(element, QStringLiteral("Primary_Address"), place);
    if (!primary)
        return primary.error();
    const auto primaryValue = number(primary.value(), QStringLiteral("Primary_Address"), 255, place);
    if (!primaryValue)
        return primaryValue.error();
    const auto secondary = attribute(element, QStringLiteral("Secondary_Address"), place);
    if (!secondary)
        return secondary.error();
    const auto manufacturer = attribute(element, QStringLiteral("Manufacturer"), place);
    if (!manufacturer)
        return manufacturer.error();
    // The greedy first group takes everything up to the last " (digits)": "XYZ (1234)" gives XYZ
    // and 1234; text without such a tail gets code -1 and the error.
    static const QRegularExpression manufacturerPattern(QStringLiteral("^(.*) \\((\\d+)\\)$"));
    const QRegularExpressionMatch match = manufacturerPattern.match(manufacturer.value());
    const qint64 manufacturerCode = match.hasMatch() ? match.captured(2).toLongLong() : -1;
    if (manufacturerCode < 0 || manufacturerCode > 0xFFFF)
        return place.error(QStringLiteral("Manufacturer"),
                           QStringLiteral("is not letters and (code): \"%1\"").arg(manufacturer.value()));
    const auto version = attribute(element, QStringLiteral("Version"), place);
    if (!version)
        return version.error();
    const auto versionValue = number(version.value(), QStringLiteral("Version"), 255, place);
    if (!versionValue)
        return versionValue.error();
    const auto medium = attribute(element, QStringLiteral("Type"), place);
    if (!medium)
        return medium.error();
    const auto mediumValue = number(medium.value(), QStringLiteral("Type"), 255, place);
    if (!mediumValue)
        return mediumValue.error();

    meter.Primary_Addresss = quint16(primaryValue.value());
    meter.Secondary_Addresss = secondary.value();
    meter.descManufacture = match.captured(1);
    meter.Manufacture = qint32(manufacturerCode);
    meter.Version = qint32(versionValue.value());
    meter.Medium = qint32(mediumValue.value());
    // The medium text is not in the file; it is derived from the medium code.
    meter.descmedium = Decode_Medium(meter.Medium);

    // Variables are numbered from 1 within the node, for the messages.
    place.variable = 0;
    for (QDomElement child = element.firstChildElement(QStringLiteral("Variable")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Variable"))) {
        ++place.variable;
        auto variable = readVariable(child, place, environment, warnings);
        if (!variable)
            return variable.error();
        meter.List_Var.push_back(std::move(variable.value()));
    }
    return meter;
}

} // namespace

Result<ScanFileRead> readScanFile(const QByteArray &xml, const QString &fileName)
{
    const auto document = parseXml(xml, fileName);
    if (!document)
        return document.error();
    const QDomElement root = documentRoot(document.value());
    // Any other root name is refused before any node is read.
    if (root.tagName() != kScanFileRoot) {
        Error error(QStringLiteral("%1: the root element is \"%2\"; a scan file's is \"%3\"")
                        .arg(fileName, root.tagName(), kScanFileRoot));
        error.file = fileName;
        return error;
    }
    // One environment serves the whole file: the C locale and the current time are what each
    // record is decoded with and what fixed-structure records get as date and time.
    const DecodeEnvironment environment(QLocale::c(), QDateTime::currentDateTime());
    ScanFileRead read;
    Place place{fileName};
    for (QDomElement node = root.firstChildElement(QStringLiteral("Node")); !node.isNull();
         node = node.nextSiblingElement(QStringLiteral("Node"))) {
        // Nodes are numbered from 1 in document order; the first bad node ends the read and the
        // meters read so far are dropped.
        ++place.node;
        auto meter = readNode(node, place, environment, read.warnings);
        if (!meter)
            return meter.error();
        read.meters.push_back(std::move(meter.value()));
    }
    return read;
}

Result<ScanFileRead> loadScanFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The open error names the full path, while readScanFile is given only the file name,
        // which its messages then carry.
        Error error(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
        error.file = path;
        return error;
    }
    return readScanFile(file.readAll(), QFileInfo(path).fileName());
}

} // namespace tessaro::mbus
