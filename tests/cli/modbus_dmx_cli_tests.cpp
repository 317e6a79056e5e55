// The command line on the Modbus master, Modbus TCP master and DMX projects: compile against
// the goldens, the bank dump of requests and channels, table check and table save.

#include "cli/commands.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

// Captured result of one command-line run; code keeps -1 unless cli::run returned a value into it.
struct Outcome
{
    int code = -1;
    QString out;
    QString err;
};

// Both QTextStreams write into the returned strings; flushing before the return is what moves any
// text still buffered in the streams into out and err.
Outcome runCli(const QStringList &arguments)
{
    Outcome outcome;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    outcome.code = cli::run(arguments, out, err);
    out.flush();
    err.flush();
    return outcome;
}

// Path of a fixture or golden file under the compiler folder of the test data, e.g.
// "modbus/ModbusM_SetAccess.xml" becomes dataDir()/compiler/modbus/ModbusM_SetAccess.xml.
QString golden(const QString &name)
{
    return QDir(test::dataDir()).filePath(QStringLiteral("compiler/") + name);
}

class ModbusDmxCli : public ::testing::Test
{
protected:
    // Prefixes every command with the fixture's workspace and the model number, so cases pass only
    // the command words.
    Outcome run(ModelType type, QStringList arguments) const
    {
        return runCli(QStringList{QStringLiteral("--workspace"), workspace.path(), QStringLiteral("--model"),
                                  QString::number(type)} +
                      arguments);
    }
    // Path of a file inside the current project folder; it follows folder when a test recreates
    // the project.
    QString file(const QString &name) const { return QDir(folder).filePath(name); }

    // workspace is declared before folder, so it is constructed first and makeProject has a
    // workspace to create P in; swapping the two declarations would call makeProject on an
    // unconstructed member.
    test::TempWorkspace workspace;
    QString folder = workspace.makeProject(QStringLiteral("P"));
};

TEST_F(ModbusDmxCli, CompileWritesTheGoldenBanks)
{
    // One model's compile expectation: the table files it needs, the bank files it must write, and
    // the exact stdout.
    struct Case
    {
        ModelType type;
        QStringList fixtures; // copied from tests/data/compiler into the project
        QStringList banks;    // bank file = golden file
        // Exact stdout of compile: one line per bank file giving the name, a tab and the size in
        // bytes, e.g. "bank1.bin\t2048\nbank2.bin\t30720\n" for a project with two banks.
        const char *listing;
    };
    const Case cases[] = {
        {4,
         {QStringLiteral("modbus/ModbusM_SetAccess.xml")},
         {QStringLiteral("bank.bin=modbus_master_4.bin")},
         "bank.bin\t2368\n"},
        {11,
         {QStringLiteral("modbus/ModbusTCPM_SetAccess.xml")},
         {QStringLiteral("bank1.bin=modbus_tcp_master_11_bank1.bin"),
          QStringLiteral("bank2.bin=modbus_tcp_master_11_bank2.bin")},
         "bank1.bin\t2048\nbank2.bin\t30720\n"},
        {22,
         {QStringLiteral("dmx/DMX_Default_Values.xml"), QStringLiteral("dmx/ParGen.xml")},
         {QStringLiteral("bank.bin=dmx_22.bin")},
         "bank.bin\t2560\n"},
        {29,
         {QStringLiteral("dmx/DMX_Default_Values.xml")},
         {QStringLiteral("bank1.bin=dmx_29_bank1.bin"), QStringLiteral("bank2.bin=dmx_29_bank2.bin")},
         "bank1.bin\t2048\nbank2.bin\t512\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // Each case starts from an empty project P, so fixtures and bin files left by the previous
        // model cannot affect this one.
        QDir(folder).removeRecursively();
        folder = workspace.makeProject(QStringLiteral("P"));
        // Only the file name is kept in the project, so "dmx/ParGen.xml" lands as P/ParGen.xml.
        for (const QString &fixture : c.fixtures)
            ASSERT_TRUE(QFile::copy(golden(fixture), file(QFileInfo(fixture).fileName())));
        const Outcome outcome =
            run(c.type, {QStringLiteral("compile"), QStringLiteral("--project"), QStringLiteral("P")});
        ASSERT_EQ(outcome.code, 0) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, QString::fromLatin1(c.listing));
        // Each entry "written=golden" splits at '=' into the name under P/bin and the golden file
        // it must equal byte for byte.
        for (const QString &pair : c.banks) {
            const QStringList names = pair.split(u'=');
            const QByteArray written = test::readAll(file(QStringLiteral("bin/") + names[0]));
            const QByteArray expected = test::readAll(golden(names[1]));
            // Sizes are compared first so the byte loop never indexes past either array; the loop
            // then stops at the first differing offset, with bytes cast to quint8 so they print as
            // numbers 0 to 255.
            ASSERT_EQ(written.size(), expected.size()) << names[0].toStdString();
            for (qsizetype i = 0; i < expected.size(); ++i)
                ASSERT_EQ(quint8(written[i]), quint8(expected[i])) << names[0].toStdString() << " offset " << i;
        }
    }
}

TEST_F(ModbusDmxCli, BankDumpShowsRequestsDmxBlockAndChannels)
{
    // One golden bank file, the model whose layout it uses, and substrings the dump must contain.
    struct Case
    {
        ModelType type;
        const char *file;
        QStringList expected;
    };
    const Case cases[] = {
        {4,
         "modbus_master_4.bin",
         {QStringLiteral("General block at offset 0"), QStringLiteral("Modbus request table at offset 2048"),
          QStringLiteral("2048  request 1"),
          QStringLiteral("position 10, bit 0, poll time 1000, slave 3, function 3, address 16, count 10, max error 5, "
                         "SNMP code 0, length 20, flags 0x04"),
          QStringLiteral("request 10"), QStringLiteral("checksum holds")}},
        {11,
         "modbus_tcp_master_11_bank2.bin",
         {QStringLiteral("Modbus TCP request table at offset 0"),
          QStringLiteral("port 1502, IP 192.168.0.1, max error 2"), QStringLiteral("request 8")}},
        {22,
         "dmx_22.bin",
         {QStringLiteral("DMX block at offset 0"), QStringLiteral("\"dmxgateway\""),
          QStringLiteral("476  output data size, copy            24 (0x18)"), QStringLiteral("checksum holds"),
          QStringLiteral("DMX channel defaults at offset 2048"),
          QStringLiteral("channels 1 to 16                  255 16 0 0 9 42")}},
        {29, "dmx_29_bank2.bin", {QStringLiteral("0  channels 1 to 16"), QStringLiteral("channels 497 to 512")}},
    };
    // Each golden bank is dumped directly by its path, with no project involved; every expected
    // line only needs to appear somewhere in stdout.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const Outcome outcome =
            run(c.type, {QStringLiteral("bank"), QStringLiteral("dump"), golden(QString::fromLatin1(c.file))});
        EXPECT_EQ(outcome.code, 0) << outcome.err.toStdString();
        for (const QString &expected : c.expected)
            EXPECT_TRUE(outcome.out.contains(expected)) << expected.toStdString() << "\n" << outcome.out.toStdString();
        // Checked in every case, so none of the four dumps may print "request 11".
        EXPECT_FALSE(outcome.out.contains(QStringLiteral("request 11")));
    }
}

TEST_F(ModbusDmxCli, TableCheckAndSaveCoverTheThreeFiles)
{
    // A table file written into P, content that fails its check, and the line table check prints
    // for it.
    struct Case
    {
        ModelType type;
        const char *table;
        QByteArray content;
        QString checked; // the line "table check" prints
    };
    const Case cases[] = {
        {18, "ModbusM_SetAccess.xml",
         "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" "
         "PollTime=\"1\" MaxError=\"0\" Position=\"1023\" Bit=\"\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"\"/>"
         "</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>",
         QStringLiteral("ModbusM_SetAccess.xml: Error row 1!! [Modbus Read] Too many bytes to save starting from the "
                        "Position indicate\n")},
        {19, "ModbusTCPM_SetAccess.xml",
         "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read/><Modbus_Write><row IP_Address=\"1.2.3\" Port=\"502\" "
         "Slave_ID=\"1\" Type=\"Coil Status\" Address=\"0\" NPoint=\"1\" PollTime=\"1\" OnChange=\"N\" "
         "MaxError=\"0\" Position=\"0\" Bit=\"0\" "
         "Mnemonic=\"\"/></Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>",
         QStringLiteral(
             "ModbusTCPM_SetAccess.xml: Error row 1!! [Modbus Write] Slave IP Address must be a valid TCP IP "
             "Address (Ex. 192.168.1.125)\n")},
        {22, "DMX_Default_Values.xml", "<DMX_Default_Values><Row Default_Value=\"\"/></DMX_Default_Values>",
         QStringLiteral("DMX_Default_Values.xml: Error row 1!! Default Value must be between 0 and 255\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        const QString path = file(QString::fromLatin1(c.table));
        // Overwrites whatever file of that name the previous case left in P.
        test::writeAll(path, c.content);
        const QStringList project{QStringLiteral("--project"), QStringLiteral("P")};
        // table check reports the failing row on stdout, not stderr, and exits 1.
        Outcome outcome = run(c.type, QStringList{QStringLiteral("table"), QStringLiteral("check")} + project);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_TRUE(outcome.out.contains(c.checked)) << outcome.out.toStdString();
        const QStringList save = QStringList{QStringLiteral("table"), QStringLiteral("save")} + project +
                                 QStringList{QStringLiteral("--table"), QString::fromLatin1(c.table)};
        // table save of the same invalid file also exits 1 and must leave the file exactly as
        // written.
        outcome = run(c.type, save);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(test::readAll(path), c.content);
    }

    // A DMX file saved as OK saves it: one Row per channel of the project.
    test::writeAll(file(QStringLiteral("ParGen.xml")), "<Par_Gen><PROFINET_NB_IN>3</PROFINET_NB_IN></Par_Gen>");
    // With PROFINET_NB_IN 3 in ParGen.xml and one stored row, the save writes three rows: the
    // stored 9 first, then two rows of 0. Each row gains an empty Mnemonic attribute, and the
    // version comment follows the root element.
    test::writeAll(file(QStringLiteral("DMX_Default_Values.xml")),
                   "<DMX_Default_Values><Row Default_Value=\"9\"/></DMX_Default_Values>");
    const Outcome saved =
        run(22, {QStringLiteral("table"), QStringLiteral("save"), QStringLiteral("--project"), QStringLiteral("P"),
                 QStringLiteral("--table"), QStringLiteral("DMX_Default_Values.xml")});
    EXPECT_EQ(saved.code, 0) << saved.err.toStdString();
    EXPECT_EQ(test::readAll(file(QStringLiteral("DMX_Default_Values.xml"))),
              QByteArray("<DMX_Default_Values><Row Default_Value=\"9\" Mnemonic=\"\"/><Row Default_Value=\"0\" "
                         "Mnemonic=\"\"/><Row Default_Value=\"0\" Mnemonic=\"\"/></DMX_Default_Values>"
                         "<!--SW_VERSION = 1.002-->"));
}

} // namespace
