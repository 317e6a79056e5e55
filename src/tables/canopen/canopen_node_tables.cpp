/*
 * Builds the table schemas for the two CANopen node files, node guarding and node restart, which
 * TableWindow and loadAsShown use to lay out, load, check and save them. Each schema ignores the
 * model type it is given. Node guarding is an ordinary keyed grid of 32 rows whose rows are
 * checked against value ranges. Restart is a fixed grid of 127 rows that is saved whole and offers
 * no row insertion or deletion.
 */
#include "tables/canopen/canopen_tables.h"

namespace tessaro::tables::canopen {

namespace {

// Both files carry the version of the first CANopen gateway, whatever the model.
const QString kNodeFilesVersion = QStringLiteral("1.503");

// Every column built here assigns absentText, even the empty default, so an attribute missing from
// the file loads instead of being required as in the object tables.
ColumnDescriptor optionalColumn(ColumnKind kind, const char *attribute, int headerEntry, const QString &absent = {})
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = QString::fromLatin1(attribute);
    descriptor.headerEntry = headerEntry;
    descriptor.absentText = absent;
    return descriptor;
}

} // namespace

// A row counts as empty when its NodeID cell is blank. Each check names its message entry, so a
// NodeID of 0 or 128, for example, is refused with entry 1712 after prefix 1711.
TableSchema nodeGuardSchema(ModelType)
{
    GridSchema grid;
    grid.objectName = QStringLiteral("ASG_NodeGuard");
    grid.rowCount = kNodeGuardRows;
    grid.numberHeaderEntry = 1706;
    grid.keyColumn = GuardNodeId;
    grid.blankKeyIsEmpty = true;
    grid.columns = {
        optionalColumn(ColumnKind::Number, "NodeID", 1707),
        optionalColumn(ColumnKind::Number, "GuardTime", 1708),
        optionalColumn(ColumnKind::Number, "LifeTimeFactor", 1709),
        optionalColumn(ColumnKind::Mnemonic, "Mnemonic", 1710),
    };
    grid.errorPrefixEntry = 1711;
    grid.checks = {
        rangeCheck(GuardNodeId, 1, 127, 1712),
        rangeCheck(GuardTime, 1, 65535, 1713),
        rangeCheck(GuardLifeTimeFactor, 1, 255, 1714),
    };

    TableSchema schema;
    schema.fileName = kNodeGuardFile;
    schema.rootElement = QStringLiteral("Node_Guarding");
    schema.swVersion = kNodeFilesVersion;
    schema.grids = {grid};
    schema.texts.title = 1700;
    schema.texts.caption = 1701;
    schema.texts.ok = 1702;
    schema.texts.cancel = 1703;
    schema.texts.deleteRow = 1704;
    schema.texts.insertRow = 1705;
    schema.texts.deleteQuestion = 1715;
    schema.windowObjectName = QStringLiteral("FNodeGuard");
    return schema;
}

// With no key column and saveEveryRow set, all 127 rows are written whatever they hold.
TableSchema restartSchema(ModelType)
{
    // Row n is node n: the row-number column shows the node ID and is never edited.
    GridSchema grid;
    grid.objectName = QStringLiteral("ASG_ReStart");
    grid.rowCount = kRestartRows;
    grid.numberHeaderEntry = 1606;
    grid.keyColumn = kNoKeyColumn;
    grid.saveEveryRow = true;
    // An Enable_ReStart attribute missing from the file reads as "N", the same value a new row
    // starts with.
    ColumnDescriptor enable = optionalColumn(ColumnKind::CheckBox, "Enable_ReStart", 1607, QStringLiteral("N"));
    enable.startText = QStringLiteral("N");
    ColumnDescriptor mnemonic = optionalColumn(ColumnKind::Mnemonic, "Mnemonic", 1608);
    mnemonic.width = 300; // fills the window
    grid.columns = {enable, mnemonic};

    TableSchema schema;
    schema.fileName = kRestartFile;
    schema.rootElement = QStringLiteral("Enable_ReStart_CANopen");
    schema.swVersion = kNodeFilesVersion;
    schema.grids = {grid};
    // Without row operations, rows cannot be inserted or deleted, which keeps row n on node n.
    schema.rowOperations = false;
    schema.texts.title = 1600;
    schema.texts.caption = 1601;
    schema.texts.ok = 1602;
    schema.texts.cancel = 1603;
    schema.windowObjectName = QStringLiteral("FReStart_Devices");
    return schema;
}

} // namespace tessaro::tables::canopen
