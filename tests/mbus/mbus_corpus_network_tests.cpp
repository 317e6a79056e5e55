// Real meters as hostile input for the network: every wired telegram of the corpus is decoded
// and turned into M_Bus.xml the way the scan window converts a scan (type 65535 where a VIF
// names no kind, dimension 255 for records without data, 64-bit storage numbers, the
// identification as hexadecimal digits). Each network must load, count, save, map and compile,
// or stop with a clear message; never fault.

#include "compiler/mbus/mbus_bank_dump.h"
#include "compiler/mbus/mbus_banks.h"
#include "lang/text_table.h"
#include "mbus/mbus_decoder.h"
#include "mbus/mbus_editor.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

namespace tessaro::mbus {
namespace {

// The wired telegram corpus, one .hex file per telegram, in the shared test data.
QString corpusDir()
{
    return tessaro::test::dataDir() + QStringLiteral("/mbus/frames");
}

QByteArray readTelegram(const QString &path)
{
    QByteArray text = tessaro::test::readAll(path);
    // Everything but hex digits is dropped, so a file may hold blanks and line breaks between
    // bytes; the cast keeps isxdigit within its defined range for bytes above 127.
    text.removeIf([](char c) { return !std::isxdigit(static_cast<unsigned char>(c)); });
    return QByteArray::fromHex(text);
}

// "Dim" and the register count of a data field, as the scan's conversion writes them.
std::pair<int, int> dimensionOfDataField(int dataField, int length)
{
    // Data fields 9 to 12 and 14 share the entry of the field eight below them. Any other value,
    // such as 0, 8 or 15, gives 255 and no registers. For field 13 the register count follows the
    // byte length: 5 bytes give (5 + 1) / 2 = 3 registers.
    switch (dataField) {
    case 1:
    case 9:
        return {0, 1};
    case 2:
    case 10:
        return {1, 1};
    case 3:
    case 11:
        return {4, 2};
    case 4:
    case 12:
        return {2, 2};
    case 5:
        return {6, 2};
    case 6:
    case 14:
        return {5, 3};
    case 7:
        return {3, 4};
    case 13:
        return {7, (length + 1) / 2};
    default:
        return {255, 0};
    }
}

// The scan window's conversion of the meters into a new M_Bus.xml (no version comment).
QByteArray scanNetwork(const std::vector<TSlave_MBus> &meters)
{
    // Writes one Nodo per meter with one Variabile per decoded record, using the attribute names
    // M_Bus.xml uses.
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartElement(QStringLiteral("M-Bus_Network"));
    // reg runs across all meters and is never reset per node, so each ModReg is the sum of all
    // registers before it in the network: records of 2, 1 and 3 registers get 0, 2 and 3.
    int reg = 0;
    for (const TSlave_MBus &meter : meters) {
        w.writeStartElement(QStringLiteral("Nodo"));
        w.writeAttribute(QStringLiteral("Enable_Node"), QStringLiteral("1"));
        w.writeAttribute(QStringLiteral("ID_Primary"), QString::number(meter.Primary_Addresss));
        w.writeAttribute(QStringLiteral("ID_Secondary"), meter.Secondary_Addresss);
        w.writeAttribute(QStringLiteral("Node_ID_Type"), QStringLiteral("1"));
        w.writeAttribute(QStringLiteral("Descrizione"), Trova_Man(quint16(meter.Manufacture)));
        w.writeAttribute(QStringLiteral("Send_SND_NKE"), QStringLiteral("1"));
        w.writeAttribute(QStringLiteral("Reset_App"), QStringLiteral("0"));
        w.writeAttribute(QStringLiteral("Cut_After"), QStringLiteral("249"));
        // Position restarts at 1 in each node.
        int position = 1;
        for (const TVariable_MBus &record : meter.List_Var) {
            const auto [dim, registers] = dimensionOfDataField(record.dimension, record.nbyte);
            // Function values 1 and 2 trade places; every other value passes through unchanged.
            const int function = record.function_fild == 1 ? 2 : (record.function_fild == 2 ? 1 : record.function_fild);
            w.writeEmptyElement(QStringLiteral("Variabile"));
            w.writeAttribute(QStringLiteral("Enable"), QStringLiteral("1"));
            w.writeAttribute(QStringLiteral("Position"), QString::number(position++));
            // For example, description Energy with device 0, storage 1 and tariff 2 gives "Energy
            // (U0S1T2)".
            w.writeAttribute(QStringLiteral("Desc"), QStringLiteral("%1 (U%2S%3T%4)")
                                                         .arg(record.Desc_Type_Data)
                                                         .arg(record.device)
                                                         .arg(record.storage_number)
                                                         .arg(record.tarif));
            w.writeAttribute(QStringLiteral("Type"), QString::number(record.type_data));
            // The ASCII unit text is written only for type 21; other types get an empty attribute.
            w.writeAttribute(QStringLiteral("VIF_ASCII"), record.type_data == 21 ? record.VIF_ASCII : QString());
            w.writeAttribute(QStringLiteral("Fun_Field"), QString::number(function));
            // A length is written only for data field 13; every other field writes 0.
            w.writeAttribute(QStringLiteral("Length"), QString::number(record.dimension == 13 ? record.nbyte : 0));
            w.writeAttribute(QStringLiteral("ModReg"), QString::number(reg));
            w.writeAttribute(QStringLiteral("Dim"), QString::number(dim));
            w.writeAttribute(QStringLiteral("Unit"), QString::number(record.device));
            w.writeAttribute(QStringLiteral("StoNumber"), QString::number(record.storage_number));
            w.writeAttribute(QStringLiteral("Tariff"), QString::number(record.tarif));
            w.writeAttribute(QStringLiteral("VIFE"), QString::number(record.Type_Data_Vife));
            w.writeAttribute(QStringLiteral("ModScale"), QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("BCDtoINT"), record.Is_BCD ? QStringLiteral("1") : QStringLiteral("0"));
            w.writeAttribute(QStringLiteral("SWAP"), QStringLiteral("0"));
            // A record with 255 and no registers leaves reg unchanged, so the next record gets the
            // same address.
            reg += registers;
        }
        // Closes the Nodo; Variabile elements are written empty and need no end tag.
        w.writeEndElement();
    }
    w.writeEndElement();
    return xml;
}

// What a compile may say about a scanned network: the limits and field widths.
bool isMendMessage(const QString &message)
{
    // Only these messages count as a fair refusal; any other compile error fails the test.
    return message.contains(QStringLiteral("does not fit the device's field")) ||
           message.contains(QStringLiteral("so the meter cannot be polled")) ||
           message.contains(QStringLiteral("holds at most")) ||
           message.contains(QStringLiteral("beyond the last address"));
}

TEST(MBusCorpusNetwork, EveryScannedMeterLoadsCountsSavesMapsAndCompiles)
{
    // Sorted by name, so the networks and their traces come in the same order on every run.
    const QStringList files = QDir(corpusDir()).entryList({QStringLiteral("*.hex")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    // A fixed locale and clock make the decoded texts the same on every run.
    const DecodeEnvironment environment(QLocale::c(), QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
    std::vector<TSlave_MBus> all;
    int compiled = 0;
    int stopped = 0;
    TextTable texts;
    for (const QString &name : files) {
        const QByteArray telegram = readTelegram(QDir(corpusDir()).filePath(name));
        const std::span<const quint8> bytes(reinterpret_cast<const quint8 *>(telegram.constData()),
                                            std::size_t(telegram.size()));
        // Telegrams that fail the frame check, or that Store_Wired_Slave refuses, are skipped, and
        // only the first stored meter is kept.
        if (checkLongFrame(bytes) != FrameFault::None)
            continue;
        std::vector<TSlave_MBus> meters;
        if (Store_Wired_Slave(meters, -1, bytes, environment).index < 0)
            continue;
        all.push_back(meters.front());
    }
    // At least 51 meters must survive, so that the combined network is large.
    ASSERT_GT(all.size(), 50u);
    // One network per meter, and one with every meter.
    std::vector<std::vector<TSlave_MBus>> networks;
    for (const TSlave_MBus &meter : all)
        networks.push_back({meter});
    networks.push_back(all);

    // Each network is tried for model types 10 and 21, which go to both the editor and the
    // compiler.
    for (const ModelType type : {10, 21}) {
        for (const auto &meters : networks) {
            SCOPED_TRACE(testing::Message() << type << ": " << meters.size() << " meter(s), first "
                                            << meters.front().Secondary_Addresss.toStdString());
            QTemporaryDir dir;
            const QString networkPath = dir.filePath(QStringLiteral("M_Bus.xml"));
            const QString parGenPath = dir.filePath(QStringLiteral("ParGen.xml"));
            tessaro::test::writeAll(networkPath, scanNetwork(meters));
            // A minimal ParGen.xml with the three Meter_ settings goes beside the network for the
            // editor and the compiler.
            tessaro::test::writeAll(parGenPath, "<Par_Gen><Meter_Baud>3</Meter_Baud><Meter_Par>1</Meter_Par>"
                                                "<Meter_Req_Delay>10</Meter_Req_Delay></Par_Gen>");
            MBusClipboard clipboard;
            MeterBusEditor editor(type, texts, clipboard);
            editor.open(networkPath, parGenPath);
            // Opening must keep every node, one per meter written.
            ASSERT_EQ(editor.nodes().size(), qsizetype(meters.size()));
            const NetworkLayout layout = editor.layout();
            EXPECT_GE(layout.end, layout.start);
            const OkReview review = editor.reviewOk();
            // reviewOk is called only to run it over the scanned network; its verdict is not
            // checked.
            Q_UNUSED(review);
            const QByteArray map = editor.mapBytes();
            // The map text must hold one CRLF-ended line per layout item plus one more.
            EXPECT_EQ(map.count("\r\n"), qsizetype(layoutItems(layout).size()) + 1);

            // A compile must either succeed with every bank dump free of faults, or stop with a
            // message isMendMessage accepts.
            auto banks = compiler::compileMBusFiles(type, networkPath, parGenPath);
            if (banks.ok()) {
                ++compiled;
                for (const compiler::BankFile &bank : banks.value()) {
                    auto sections = compiler::describeMBusBank(bank.bytes, type, bank.name);
                    ASSERT_TRUE(sections.ok());
                    for (const compiler::DumpSection &section : sections.value())
                        EXPECT_TRUE(section.faults.isEmpty()) << section.faults.join(u'\n').toStdString();
                }
            } else {
                ++stopped;
                EXPECT_TRUE(isMendMessage(banks.error().message)) << banks.error().message.toStdString();
            }

            // What is saved reads back as the editor holds it.
            const QString saved = dir.filePath(QStringLiteral("saved.xml"));
            // Saving and reloading must give back equal nodes, whatever the compile said.
            ASSERT_TRUE(saveNetworkFile(saved, editor.nodes(), type).ok());
            auto again = loadNetworkFile(saved, type);
            ASSERT_TRUE(again.ok());
            EXPECT_EQ(again->nodes, editor.nodes());
        }
    }
    // Both outcomes occur: the corpus holds meters that fit and meters that do not.
    EXPECT_GT(compiled, 0);
    // Both counts must be above zero, so the corpus keeps meters that fit and meters that do not.
    EXPECT_GT(stopped, 0);
}

} // namespace
} // namespace tessaro::mbus
