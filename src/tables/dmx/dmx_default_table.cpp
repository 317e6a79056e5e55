/*
 * Describes the DMX default-value table: one grid of a value column and a mnemonic column, every
 * row saved, and the value checked to 0 to 255. At each preparation the row count becomes the
 * channel count from ParGen.xml's PROFINET_NB_IN, found by dmxChannelRows. loadDmxChannels drops
 * that step and reads the file at the full 512 rows.
 */
#include "tables/dmx/dmx_default_table.h"

#include "lang/text_table.h"
#include "params/pargen_reader.h"

namespace tessaro::tables::dmx {

namespace {

constexpr int kWindowWidth = 475;

} // namespace

int dmxChannelRows(const QString &parGenPath)
{
    const auto reader = ParGenReader::load(parGenPath);
    // A ParGen.xml that does not load gives the full universe of 512 channels.
    if (!reader)
        return kDmxChannels;
    // A hand-edited count outside one universe would make the grid empty or enormous.
    return qBound(1, reader->integer(QStringLiteral("PROFINET_NB_IN"), kDmxChannels), kDmxChannels);
}

TableSchema dmxDefaultSchema(ModelType)
{
    ColumnDescriptor value;
    value.kind = ColumnKind::Number;
    value.attribute = QStringLiteral("Default_Value");
    value.headerEntry = 946;
    value.absentText = QStringLiteral("0");
    value.startText = QStringLiteral("0");
    ColumnDescriptor mnemonic;
    mnemonic.kind = ColumnKind::Mnemonic;
    mnemonic.attribute = QStringLiteral("Mnemonic");
    mnemonic.headerEntry = 947;
    mnemonic.absentText = QString();
    mnemonic.width = 246; // what the window's width leaves beside the first two columns

    GridSchema grid;
    grid.objectName = QStringLiteral("ASG_DMX");
    // 512 rows here; prepare narrows this to the channel count at each showing.
    grid.rowCount = kDmxChannels;
    grid.numberHeaderEntry = 945;
    grid.keyColumn = kNoKeyColumn;
    grid.saveEveryRow = true;
    grid.columns = {value, mnemonic};
    grid.errorPrefixEntry = 948;
    grid.checks = {rangeCheck(0, 0, 255, 949)}; // "!! Default Value must be between 0 and 255"

    TableSchema schema;
    schema.fileName = kDmxDefaultFile;
    schema.rootElement = QStringLiteral("DMX_Default_Values");
    schema.rowElement = QStringLiteral("Row");
    schema.grids = {grid};
    schema.prepare = [](TableSchema &shown, CheckContext &, const ProjectState &project) {
        // For example, a PROFINET_NB_IN of 0 gives 1 row and one of 600 gives 512.
        shown.grids[0].rowCount = dmxChannelRows(projectFile(project, QStringLiteral("ParGen.xml")));
    };
    schema.texts.title = 941;
    schema.texts.caption = 942;
    schema.texts.ok = 943;
    schema.texts.cancel = 944;
    schema.rowOperations = false;
    schema.clientWidth = kWindowWidth;
    schema.windowObjectName = QStringLiteral("FDmxDefault");
    return schema;
}

ProjectTable loadDmxChannels(ModelType type, const ProjectState &project)
{
    TableSchema schema = dmxDefaultSchema(type);
    // Without prepare the grid keeps kDmxChannels rows, so all 512 channels are read whatever
    // ParGen.xml says. The texts are a default-built TextTable.
    schema.prepare = nullptr;
    return loadProjectTable(schema, project, TextTable());
}

} // namespace tessaro::tables::dmx
