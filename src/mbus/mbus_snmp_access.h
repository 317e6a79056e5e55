#pragma once

// The SNMP objects of model type 21: one per published item of every stored node (its state,
// its identification number, each enabled variable), with the trap settings kept in the
// network's NS_, IN_ and Var_ fields. The window "Set SNMP Trap Access" edits them as a grid.

#include "mbus/mbus_network.h"
#include "tables/table_schema.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace tessaro {
class TextTable;
}

namespace tessaro::mbus {

// Data columns of the grid (the row-number column "N" is not among them).
namespace snmp_column {
inline constexpr int NodeIndex = 0;     // "N ID", hidden
inline constexpr int VariableIndex = 1; // "V ID", hidden: -1 node state, -2 identification number
inline constexpr int Node = 2;
inline constexpr int Variable = 3;
inline constexpr int CommunityName = 4;
inline constexpr int Type = 5;
inline constexpr int OnChange = 6; // hidden
inline constexpr int OnTimer = 7;
inline constexpr int Time = 8;
inline constexpr int NumBits = 9;
inline constexpr int Description = 10;
inline constexpr int IpAddress = 11;
inline constexpr int Mnemonic = 12;
inline constexpr int Count = 13;
} // namespace snmp_column

inline constexpr int kStateRow = -1;
inline constexpr int kIdentRow = -2;
// The device keeps 15 characters of a description (and of a community name).
inline constexpr int kSnmpNameLength = 15;

// The grid's columns, checks and texts.
const tables::TableSchema &snmpAccessSchema();

// One row per SNMP object, in node order, each row the data columns' texts.
QList<QStringList> snmpAccessRows(const NodeList &nodes);
// The rows as one grid of the schema.
tables::TableData snmpAccessData(const QList<QStringList> &rows);
// The checks of OK in row order: the first failure's message, or nullopt.
std::optional<QString> checkSnmpAccessRows(const QList<QStringList> &rows, const TextTable &texts);
// Copies the accepted rows back into the trap settings ("Type" and "Num Bits/Bytes" are not
// taken back). Rows naming a node or variable that does not exist are left out.
void applySnmpAccessRows(NodeList &nodes, const QList<QStringList> &rows);

} // namespace tessaro::mbus
