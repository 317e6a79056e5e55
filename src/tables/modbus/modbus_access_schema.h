#pragma once

#include "project/model_catalogue.h"
#include "tables/project_table.h"
#include "tables/table_schema.h"

namespace tessaro::tables::modbus {

// What one grid of a Modbus access table (serial or TCP) looks like: which optional columns it
// has, its header entries, its limits and the suffix entries of its checks. The serial and the
// TCP tables are the same request list; the TCP one leads with the server's address and port.
struct AccessGridSpec
{
    bool write = false;
    bool tcp = false;        // IP address and port columns in front
    bool formatSnmp = false; // the Format SNMP column (SNMP-agent models)
    bool forceF16 = false;   // the Force F16 column (write grid of the serial PROFINET models)
    QString groupElement;    // Modbus_Read / Modbus_Write
    QString objectName;
    int tabEntry = -1;
    int numberHeaderEntry = -1;
    int errorPrefixEntry = -1;
    QStringList types;       // entries of the Type list
    QStringList bitTypes;    // Type texts (trimmed, upper case) of bit objects
    QStringList formatNames; // entries of the Format SNMP list

    // Headers, in column order; -1 where the grid has no such column.
    int ipHeader = -1, portHeader = -1, slaveIdHeader = -1, typeHeader = -1, addressHeader = -1, nPointHeader = -1,
        pollTimeHeader = -1, onChangeHeader = -1, maxErrorHeader = -1, positionHeader = -1, bitHeader = -1,
        swapHeader = -1, swapWordHeader = -1, formatHeader = -1, forceF16Header = -1, mnemonicHeader = -1;

    // Check limits and their suffix entries.
    qint32 slaveIdMinimum = 1;
    qint32 slaveIdMaximum = 247;
    qint32 pollTimeMinimum = 1;
    qint32 bitPointLimit = 2000;     // NPoint limit of bit objects
    qint32 registerPointLimit = 125; // NPoint limit of registers
    int ipMessage = -1, portMessage = -1, slaveIdMessage = -1, typeMessage = -1, addressMessage = -1,
        nPointMessage = -1, pollTimeMessage = -1, maxErrorMessage = -1, positionMessage = -1, bitMessage = -1,
        lastByteMessage = -1, formatMessage = -1;
};

// The data area a grid's requests lie in, as the checks' limits name it.
QString areaSizeLimit(const QString &groupElement);
QString lastPositionLimit(const QString &groupElement);

// The grid with its columns in order and its checks in order.
GridSchema accessGrid(const AccessGridSpec &gridShape, int gridIndex);

// The checks that keep a request inside its data area: Position inside the area, and the
// request's last byte inside it (with the Start Bit a bit object needs). The compiler applies
// the same two to what it lays out.
QList<RowCheck> dataAreaChecks(const GridSchema &grid, const AccessGridSpec &gridShape);

// The data-area checks of every grid over the rows loaded from the file, each grid's rows in
// order, grids in tab order; the first failure with the window's message.
std::optional<CheckFailure> checkRequestAreas(const QList<AccessGridSpec> &specs, const ProjectTable &table);

// Sets each grid's data-area size (and the Position list 0 ... size - 1) for this showing.
void applyAreaSizes(TableSchema &shown, CheckContext &context, const QList<qint32> &areaSizes);

// The Mnemonic column of each grid takes the client width the other shown columns leave.
void fitMnemonicColumns(TableSchema &shown);

// The data column holding an attribute, -1 when the grid has none.
int columnOf(const GridSchema &grid, const QString &attribute);

// SNMP_MapType of the project's ParGen.xml as the Modbus access windows take it: 1 (the
// dynamic map) when the file is absent or cannot be read, 0 when the key is absent, else its
// value; always 1 on model types 30 and 1018.
int accessMapType(ModelType type, const QString &parGenPath);

// A ParGen.xml area size: the key's whole number, the fallback when the file or the key is
// absent, the file unreadable or the text not a whole number.
qint32 parGenAreaSize(const QString &parGenPath, const QString &key, qint32 fallback);

// Whether a Type text names a bit object.
bool isBitType(const QString &typeText, const QStringList &bitTypes);

} // namespace tessaro::tables::modbus
