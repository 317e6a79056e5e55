/*
 * Turns a scan's meters into the network file. networkNodesText walks each meter and each of its
 * records, writing one Nodo element per meter and one Variabile per kept record as a rootless XML
 * fragment. It numbers registers consecutively from Mod_Start across all meters and records its
 * counts and warnings in the caller's ConversionOutcome. Save_XML_Conf_Wired checks Cut_After and
 * builds the fragment. It then either wraps the fragment in a new root element or, through
 * appendedFile, splices it into the existing file's text before the root's end, and writes the
 * result atomically.
 */
#include "mbus/scan_conversion.h"

#include "common/atomic_file.h"
#include "common/xml_file.h"
#include "mbus/mbus_lists.h"
#include "mbus/mbus_network.h"
#include "mbus/scan_texts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tessaro::mbus {

namespace {

const QString &kNetworkRoot = kNetworkRootElement;
constexpr int kNoDimension = dimension::NoData;

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// A secondary address the network file can hold: one to eight decimal digits.
bool isDecimalIdentification(const QString &identification)
{
    // Anchored at both ends, so the whole text must be digits; an empty identification fails.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,8}$"));
    return digits.match(identification).hasMatch();
}

QString meterName(std::size_t index, const TSlave_MBus &meter)
{
    // The meter number shown is the index plus one, so the first meter reads "Meter 1".
    return QStringLiteral("Meter %1 (primary address %2, identification %3)")
        .arg(index + 1)
        .arg(meter.Primary_Addresss)
        .arg(meter.Secondary_Addresss.isEmpty() ? QStringLiteral("none") : meter.Secondary_Addresss);
}

} // namespace

int dimensionOfDataField(int dataField)
{
    // Only the low four bits of the data field pick the entry, so any int gives an index from 0 to
    // 15; fields 0, 8 and 15 map to kNoDimension.
    static constexpr int dims[16] = {kNoDimension, 0, 1, 4, 2, 6, 5, 3, kNoDimension, 0, 1, 4, 2, 7, 5, kNoDimension};
    return dims[dataField & 0x0F];
}

int registersOfRecord(int dataField, int length)
{
    // Entry 13 is never read: that data field takes the length-based path below.
    static constexpr int registers[16] = {0, 1, 1, 2, 2, 2, 3, 4, 0, 1, 1, 2, 2, 0, 3, 0};
    if ((dataField & 0x0F) != 13)
        return registers[dataField & 0x0F];
    // (length + 1) / 2 to the nearest whole number, a half to the even neighbour.
    const int doubled = length + 1;
    const int half = doubled / 2;
    if (doubled % 2 == 0)
        return half;
    return half % 2 == 0 ? half : half + 1;
}

QByteArray networkNodesText(const std::vector<TSlave_MBus> &meters, const TSaveConfXML &dataIn, bool checkBcd,
                            const ScanTicks &ticks, ConversionOutcome &outcome)
{
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(false);
    // The register counter is not reset per node, so each meter's records continue after the
    // previous meter's last register.
    int reg = dataIn.Mod_Start;
    const bool secondary = dataIn.Node_ID_Type == 1;
    for (std::size_t m = 0; m < meters.size(); ++m) {
        const TSlave_MBus &meter = meters[m];
        // A meter with no tick entry counts as ticked, by ScanTicks::meter.
        bool enabled = ticks.meter(m);
        // The check applies only when the nodes are written as secondary-addressed; the warning is
        // added only for a ticked meter, but the node is written disabled either way and still
        // counts in outcome.nodes.
        if (secondary && !isDecimalIdentification(meter.Secondary_Addresss)) {
            if (enabled)
                outcome.warnings << meterName(m, meter) +
                                        QStringLiteral(": the identification is not 1 to 8 decimal digits, which a "
                                                       "node addressed by its secondary address needs; the node is "
                                                       "written disabled");
            enabled = false;
        }
        writer.writeStartElement(QStringLiteral("Nodo"));
        writer.writeAttribute(QStringLiteral("Enable_Node"), flag(enabled));
        writer.writeAttribute(QStringLiteral("ID_Primary"), QString::number(meter.Primary_Addresss));
        writer.writeAttribute(QStringLiteral("ID_Secondary"), meter.Secondary_Addresss);
        writer.writeAttribute(QStringLiteral("Node_ID_Type"), QString::number(dataIn.Node_ID_Type));
        writer.writeAttribute(QStringLiteral("Descrizione"), meter.descManufacture);
        writer.writeAttribute(QStringLiteral("Send_SND_NKE"), flag(dataIn.SND_NKE == 1));
        writer.writeAttribute(QStringLiteral("Reset_App"), flag(dataIn.Reset_App == 1));
        // The file holds the index of the "Cut after" list: 0 is one telegram.
        writer.writeAttribute(QStringLiteral("Cut_After"), QString::number(dataIn.Cut_After - 1));
        ++outcome.nodes;
        for (std::size_t r = 0; r < meter.List_Var.size(); ++r) {
            const TVariable_MBus &v = meter.List_Var[r];
            // A skipped record takes no register and adds no variable, but Position still uses the
            // record index, so its position number is left unused.
            if (v.storage_number > kMaxStorageNumber) {
                outcome.warnings << meterName(m, meter) +
                                        QStringLiteral(", record %1: the storage number %2 is more than the network "
                                                       "file holds (%3); the record is left out")
                                            .arg(r + 1)
                                            .arg(v.storage_number)
                                            .arg(kMaxStorageNumber);
                continue;
            }
            // The data field is the low nibble of the record's dimension byte; it drives both
            // Length and the register count.
            const int dataField = v.dimension & 0x0F;
            writer.writeStartElement(QStringLiteral("Variabile"));
            // An unticked record is still written, with Enable 0, and still takes its registers.
            writer.writeAttribute(QStringLiteral("Enable"), flag(ticks.record(m, r)));
            writer.writeAttribute(QStringLiteral("Position"), QString::number(r + 1));
            writer.writeAttribute(QStringLiteral("Desc"), v.Desc_Type_Data + u' ' + ustText(v));
            writer.writeAttribute(QStringLiteral("Type"), QString::number(v.type_data));
            // VIF_ASCII carries text only for the VifAscii type; every other type writes an empty
            // attribute.
            writer.writeAttribute(QStringLiteral("VIF_ASCII"),
                                  v.type_data == data_type::VifAscii ? printableText(v.VIF_ASCII) : QString());
            writer.writeAttribute(QStringLiteral("Fun_Field"), QString::number(deviceFunctionCode(v.function_fild)));
            // Only a variable-length record (data field 13) writes its byte count; every other
            // record writes 0.
            writer.writeAttribute(QStringLiteral("Length"), QString::number(dataField == 13 ? v.nbyte : 0));
            writer.writeAttribute(QStringLiteral("ModReg"), QString::number(reg));
            writer.writeAttribute(QStringLiteral("Dim"), QString::number(dimensionOfDataField(dataField)));
            writer.writeAttribute(QStringLiteral("Unit"), QString::number(v.device));
            writer.writeAttribute(QStringLiteral("StoNumber"), QString::number(v.storage_number));
            writer.writeAttribute(QStringLiteral("Tariff"), QString::number(v.tarif));
            writer.writeAttribute(QStringLiteral("VIFE"), QString::number(v.Type_Data_Vife));
            writer.writeAttribute(QStringLiteral("ModScale"), QStringLiteral("0"));
            // BCD conversion is set only when the record is BCD and the caller asked for the
            // check.
            writer.writeAttribute(QStringLiteral("BCDtoINT"), flag(v.Is_BCD && checkBcd));
            writer.writeAttribute(QStringLiteral("SWAP"), QStringLiteral("0"));
            writer.writeEndElement();
            // The counter advances after the element is written, so ModReg holds the record's
            // first register.
            reg += registersOfRecord(dataField, v.nbyte);
            ++outcome.variables;
        }
        writer.writeEndElement();
    }
    // No start document is written, so the text has no XML declaration; it is meant to sit between
    // the root's tags.
    return text;
}

namespace {

Error fileError(const QString &fileName, const QString &message)
{
    // Every message built here ends by saying nothing was written, and the error carries the
    // file's name.
    Error error(QStringLiteral("%1: %2; nothing was written").arg(fileName, message));
    error.file = fileName;
    return error;
}

// The existing network file with the nodes added after its last node, its other bytes as they
// were.
Result<QByteArray> appendedFile(const QByteArray &existing, const QByteArray &nodes, const QString &fileName)
{
    // The whole document is parsed first, so malformed XML fails here before any splicing.
    const auto document = parseXml(existing, fileName);
    if (!document)
        return document.error();
    const QString rootName = document->documentElement().tagName();
    if (rootName != kNetworkRoot)
        return fileError(
            fileName,
            QStringLiteral("the document element is \"%1\", a network file's is \"%2\"").arg(rootName, kNetworkRoot));

    static constexpr char kBom[] = "\xEF\xBB\xBF";
    // A UTF-8 byte order mark is cut off before decoding and put back unchanged at the front of
    // the result.
    const qsizetype bomSize = existing.startsWith(kBom) ? 3 : 0;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Stateless decoding of the whole file at once; invalid UTF-8 sets hasError below.
    const QString text = decoder(QByteArrayView(existing).sliced(bomSize));
    if (decoder.hasError())
        return fileError(fileName, QStringLiteral("the file is not UTF-8 text"));

    // The reader works on the decoded text, so characterOffset counts characters of text, the same
    // units as text.left and text.mid below; the result is rebuilt from text and encoded to UTF-8
    // again.
    QXmlStreamReader reader(text);
    int depth = 0;
    qint64 rootStartEnd = -1;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartDocument) {
            const QString encoding = reader.documentEncoding().toString();
            // The bytes were decoded as UTF-8, so a declaration naming any other encoding is
            // refused; a file without a declaration passes.
            if (!encoding.isEmpty() && encoding.compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) != 0)
                return fileError(fileName,
                                 QStringLiteral("the file declares the encoding %1, not UTF-8").arg(encoding));
        } else if (token == QXmlStreamReader::StartElement) {
            // Only the root's start tag records its end offset; nested elements just raise the
            // depth.
            if (depth++ == 0)
                rootStartEnd = reader.characterOffset();
        } else if (token == QXmlStreamReader::EndElement && --depth == 0) {
            const qint64 end = reader.characterOffset();
            QByteArray result = existing.left(bomSize);
            // Equal offsets mean the root is an empty element such as <M-Bus_Network/>, whose
            // start and end tokens end at the same place.
            if (end == rootStartEnd) {
                // <M-Bus_Network/>: opened and closed around the new nodes.
                const qsizetype slash = text.lastIndexOf(u'/', end - 1);
                result += text.left(slash).toUtf8() + '>' + nodes + "</" + kNetworkRoot.toUtf8() + '>' +
                          text.mid(end).toUtf8();
            } else {
                // The last "</" before the end offset starts the root's end tag, so the nodes land
                // after the root's last child and any text inside it, just before the tag.
                const qsizetype close = text.lastIndexOf(QStringLiteral("</"), end - 1);
                result += text.left(close).toUtf8() + nodes + text.mid(close).toUtf8();
            }
            return result;
        }
    }
    // Reached when the text ends before the root closes.
    return fileError(fileName, QStringLiteral("the file's XML could not be read: %1").arg(reader.errorString()));
}

} // namespace

Result<ConversionOutcome> Save_XML_Conf_Wired(const std::vector<TSlave_MBus> &meters, const TSaveConfXML &dataIn,
                                              bool checkBcd, const ScanTicks &ticks)
{
    ConversionOutcome outcome;
    // With no meters the outcome stays written false and no file is read or touched.
    if (meters.empty())
        return outcome;
    // Only the base name goes into messages; File_Name is still used for reading and writing.
    const QString fileName = QFileInfo(dataIn.File_Name).fileName();
    // Checked before any text is built, so a bad value writes nothing.
    if (dataIn.Cut_After < 1 || dataIn.Cut_After > kCutAfterCount)
        return fileError(fileName, QStringLiteral("Cut After %1 is not 1 to 250 telegrams").arg(dataIn.Cut_After));
    const QByteArray nodes = networkNodesText(meters, dataIn, checkBcd, ticks, outcome);

    QByteArray fileText;
    // Only 1 appends; any other value writes a new file, replacing an existing one.
    if (dataIn.Append == 1) {
        QFile file(dataIn.File_Name);
        if (!file.open(QIODevice::ReadOnly))
            return fileError(fileName, QStringLiteral("cannot be read: %1").arg(file.errorString()));
        auto appended = appendedFile(file.readAll(), nodes, fileName);
        if (!appended)
            return appended.error();
        fileText = std::move(appended.value());
    } else {
        const QByteArray root = kNetworkRoot.toUtf8();
        // A new file has no XML declaration and no byte order mark.
        fileText = '<' + root + '>' + nodes + "</" + root + '>';
    }
    // A failed write returns its error, and the counts and warnings gathered so far are not
    // returned.
    if (const Status written = writeFileAtomically(dataIn.File_Name, fileText); !written)
        return written.error();
    outcome.written = true;
    return outcome;
}

} // namespace tessaro::mbus
