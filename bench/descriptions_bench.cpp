/*
 * Times building the description files and the model 3 bank from one fixed project folder. One
 * benchmark reads the folder on every iteration; the other times rendering alone from values read
 * before the loop, so the gap between them is the read cost. DescriptionProject writes ParGen.xml
 * and four frame tables into a temporary folder. Both benchmarks run the GSDML generator for each
 * model in kProfinetModels, the GSD renderer for models 3 and 23, and the PROFIBUS slave bank.
 * Each sums the output sizes into a byte count and reports the time per file.
 */
#include "compiler/profibus_slave_bank.h"
#include "descriptions/gsd_writer.h"
#include "descriptions/gsdml_writer.h"
#include "lang/text_table.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tessaro;

// 24 models; kFiles counts on this number, so a change to the list must change kFiles too.
const QList<ModelType> kProfinetModels = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                          12, 13, 14, 20, 22, 24, 25, 26, 27, 28, 29, 31};

// A project folder whose ParGen.xml sets every key the description files read, with filled
// J1939 and NMEA 2000 frame tables.
struct DescriptionProject
{
    QTemporaryDir dir;

    DescriptionProject()
    {
        write(
            QStringLiteral("ParGen.xml"),
            "<Par_Gen><PROFINET_IP1>10</PROFINET_IP1><PROFINET_IP2>1</PROFINET_IP2><PROFINET_IP3>2</PROFINET_IP3>"
            "<PROFINET_IP4>3</PROFINET_IP4><PROFINET_EN_GAT>1</PROFINET_EN_GAT>"
            "<PROFINET_NAME_STA>plant-7.area</PROFINET_NAME_STA><PROFINET_NB_IN>100</PROFINET_NB_IN>"
            "<PROFINET_NB_OUT>200</PROFINET_NB_OUT><DNETS_NB_IN>11</DNETS_NB_IN><DNETS_NB_OUT>12</DNETS_NB_OUT>"
            "<PROFIBUS_SLAVE_ID_DEV>42</PROFIBUS_SLAVE_ID_DEV><PROFIBUS_SLAVE_NB_IN>130</PROFIBUS_SLAVE_NB_IN>"
            "<PROFIBUS_SLAVE_NB_OUT>70</PROFIBUS_SLAVE_NB_OUT><PROFIBUS_SLAVE_RESET_DATA>1</PROFIBUS_SLAVE_RESET_DATA>"
            "<MODBUS_MASTER_NB_IN>15</MODBUS_MASTER_NB_IN><MODBUS_MASTER_NB_OUT>16</MODBUS_MASTER_NB_OUT>"
            "<MODBUS_SLAVE_NB_IN>17</MODBUS_SLAVE_NB_IN><MODBUS_SLAVE_NB_OUT>18</MODBUS_SLAVE_NB_OUT>"
            "<MODBUS_TCP_MASTER_NB_IN>19</MODBUS_TCP_MASTER_NB_IN><MODBUS_TCP_MASTER_NB_OUT>20</"
            "MODBUS_TCP_MASTER_NB_OUT>"
            "<MODBUS_TCP_Slave_NB_IN>21</MODBUS_TCP_Slave_NB_IN><MODBUS_TCP_Slave_NB_OUT>22</MODBUS_TCP_Slave_NB_OUT>"
            "<DMX_TYPE>0</DMX_TYPE></Par_Gen>");
        QByteArray rows;
        // 62 rows alternate, starting at row 0 with a TP="Y" row with 12 bytes, so 31 of each
        // kind.
        for (int i = 0; i < 62; ++i)
            rows += i % 2 ? R"(<row TP="N"/>)" : R"(<row TP="Y" TP_NByte="12"/>)";
        // All four tables receive the same rows under the same root element.
        for (const char *table :
             {"J1939_Rec_Frames.xml", "J1939_Send_Frames.xml", "NMEA_Rec_Frames.xml", "NMEA_Send_Frames.xml"})
            write(QString::fromLatin1(table), "<Receive>" + rows + "</Receive>");
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(dir.path()).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
    QString parGen() const { return QDir(dir.path()).filePath(QStringLiteral("ParGen.xml")); }
};

// 24 GSDML files, 2 GSD files and 1 bank, matching what each iteration builds.
constexpr int kFiles = 24 + 2 + 1;

// Every description file of the family and the model 3 bank as the steps build them: each
// generator reads the project folder (ParGen.xml, the frame tables) and produces its bytes in
// memory; nothing is written. 24 GSDML files, 2 GSD files and 1 bank per iteration; "per_file"
// is the mean CPU time of one.
void BM_DescriptionFilesFromProject(benchmark::State &state)
{
    DescriptionProject project;
    const TextTable texts;
    // A fixed date keeps each iteration's input, and so its output, the same.
    const QDate date(2024, 3, 5);
    // Summed over all iterations, because SetBytesProcessed expects the total and divides it by
    // the whole run time.
    qint64 bytes = 0;
    for (auto _ : state) {
        for (const ModelType type : kProfinetModels) {
            auto file = descriptions::makeGsdml(type, project.dir.path(), date, QStringLiteral("plant"),
                                                descriptions::identityOf(type));
            if (!file) {
                state.SkipWithError("GSDML failed");
                return;
            }
            bytes += file->bytes.size();
        }
        for (const ModelType type : {3, 23}) {
            // Sizes are read again for each model here, while the in-memory variant reads them
            // once and reuses them.
            auto sizes = descriptions::readGsdSizes(type, project.parGen(), texts);
            if (!sizes) {
                state.SkipWithError("GSD failed");
                return;
            }
            bytes += descriptions::renderGsd(type, sizes.value(), descriptions::gsdIdentityOf(type)).size();
        }
        auto record = compiler::readProfibusSlaveRecord(project.parGen());
        if (!record) {
            state.SkipWithError("bank failed");
            return;
        }
        bytes += compiler::profibusSlaveBank(record.value()).size();
    }
    state.SetBytesProcessed(bytes);
    // With both flags, the counter is kFiles times the iterations divided by the time, then
    // inverted, so it reads as seconds per file: 2700 µs per iteration over 27 files gives 100 µs.
    state.counters["per_file"] =
        benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DescriptionFilesFromProject)->Unit(benchmark::kMicrosecond);

// The same 27 files from the project's values already in memory: the file texts and the bank
// image alone.
void BM_DescriptionFilesInMemory(benchmark::State &state)
{
    DescriptionProject project;
    const TextTable texts;
    QList<descriptions::GsdmlValues> values;
    // values is filled in the order of kProfinetModels, so values.at(i) below pairs with
    // kProfinetModels.at(i).
    for (const ModelType type : kProfinetModels)
        values.append(descriptions::readGsdmlValues(type, project.dir.path()).value());
    // Read once, for model 3, and passed to both the model 3 and the model 23 renders.
    const descriptions::GsdSizes sizes = descriptions::readGsdSizes(3, project.parGen(), texts).value();
    const compiler::ProfibusSlaveRecord record = compiler::readProfibusSlaveRecord(project.parGen()).value();
    qint64 bytes = 0;
    for (auto _ : state) {
        for (qsizetype i = 0; i < kProfinetModels.size(); ++i) {
            const ModelType type = kProfinetModels.at(i);
            bytes += descriptions::renderGsdml(type, values.at(i), descriptions::identityOf(type)).size();
        }
        for (const ModelType type : {3, 23})
            bytes += descriptions::renderGsd(type, sizes, descriptions::gsdIdentityOf(type)).size();
        bytes += compiler::profibusSlaveBank(record).size();
    }
    state.SetBytesProcessed(bytes);
    state.counters["per_file"] =
        benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DescriptionFilesInMemory)->Unit(benchmark::kMicrosecond);

} // namespace
