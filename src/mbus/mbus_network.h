#pragma once

// The M-Bus network of a project (model types 10 and 21): the meters ("nodes") the gateway
// polls and the values ("variables") it takes from each, kept in M_Bus.xml. One reader and one
// writer serve the editor, the compiler, the parameter window's byte count and the scan.

#include "common/result.h"
#include "project/model_catalogue.h"

#include <QList>
#include <QString>

class QByteArray;

namespace tessaro::mbus {

inline const QString kNetworkFileName = QStringLiteral("M_Bus.xml");
inline const QString kNetworkRootElement = QStringLiteral("M-Bus_Network");
inline const QString kNetworkSwVersion = QStringLiteral("1.305");

// SNMP trap settings of one published value (model type 21 only). A node has two of them
// (`NS_...` for its state, `IN_...` for its identification number), a variable one (`Var_...`).
struct TrapSettings
{
    QString CommName;
    bool OnChange = false;
    bool OnTimer = false;
    qint32 Timer = 0;
    QString Desc;
    QString IP_Add;
    QString Mnemonic;

    bool operator==(const TrapSettings &) const = default;
};

// One value taken from a meter's telegram. List fields hold list indexes (mbus_lists.h); a
// value read from a file is kept as it stands even when it lies outside its list (the scan
// writes `Dimension` 255 and `Type_Of_Data` 65535), and the wide fields are 64-bit so that
// nothing a file holds is cut on the way through.
struct TVariabile
{
    bool Enable = true;
    QString Description;
    qint32 Type_Of_Data = 0;
    qint32 Function_Field = 0;
    qint32 Dimension = 0;
    qint32 Unita = 0;
    bool Scale = false;
    qint64 Storage_Number = 0;
    qint64 Tariff = 0;
    qint32 VIFE = 0;
    bool BCDtoINT = false;
    qint32 SWAP = 0;
    qint32 Length = 0;
    QString VIF_ASCII;
    bool TP_Mod_Regs = false;
    qint32 Position = 1;
    bool ForceInteger32 = false;
    qint32 Post_Operation = 0;
    TrapSettings Var; // Var_CommName, Var_OnChange, ...

    bool operator==(const TVariabile &) const = default;
};

// One meter. `Node_ID_Type` 0 addresses it by its primary address, anything else by its
// secondary address (identification number), as the device reads the stored byte.
struct TNodo
{
    bool Enable = true;
    QString Description;
    qint64 Node_ID_Primary = 1;
    qint64 Node_ID_Secondary = 1;
    qint32 Send_SNK = 0;
    qint32 Reset_App = 0;
    QList<TVariabile> Var_List;
    qint32 Node_State = 0;
    qint32 Ident_Num = 0;
    qint32 BCDtoINT_IN = 0;
    qint32 Swap_Ident = 0;
    qint32 Node_ID_Type = 0;
    qint32 Var_List_Type = 0; // 0 "By Type", 1 "By Position"
    qint32 Cut_After = 0;     // index of "1" ... "250" frames
    TrapSettings NS;          // NS_CommName, NS_OnChange, ... (node state)
    TrapSettings IN;          // IN_CommName, IN_OnChange, ... (identification number)

    bool usesSecondaryId() const { return Node_ID_Type != 0; }
    // The address the gateway polls the meter by.
    qint64 activeId() const { return usesSecondaryId() ? Node_ID_Secondary : Node_ID_Primary; }
    // The node as the device takes it: enabled, with at least one enabled variable.
    bool isStored() const;

    bool operator==(const TNodo &) const = default;
};

using NodeList = QList<TNodo>;

// What the reader met that the file does not say plainly.
enum class ReadProblemKind {
    MissingRequired, // a required attribute is absent or does not convert: the reading stopped
    NotConverting,   // a value is present but not a number; the default was taken
    OutsideList,     // a list value outside its list; it is kept as it stands
};

struct ReadProblem
{
    ReadProblemKind kind = ReadProblemKind::NotConverting;
    int node = -1;     // index from 0
    int variable = -1; // index from 0, -1 for a node attribute
    QString attribute;
    QString value;
    QString message; // names the file, node, variable and attribute
};

struct NetworkRead
{
    NodeList nodes;
    QList<ReadProblem> problems;
    bool fileExists = false;

    // False when a required attribute stopped the reading: the nodes after it are missing.
    bool complete() const;
    // True when saving the nodes back gives the file's content: nothing missing, nothing
    // defaulted (values outside their lists are kept, so they do not count).
    bool lossless() const;
    // The problems one per line.
    QString problemText() const;
};

// Reads a network from M_Bus.xml text: the first node of the document is the root, every
// child element of the root a node and every child element of a node a variable, whatever
// their names. The SNMP attributes are read on model type 21 only. Malformed XML is an error;
// everything else is reported in NetworkRead::problems.
Result<NetworkRead> readNetwork(const QByteArray &xml, ModelType type, const QString &fileName = kNetworkFileName);
// The same from a file; a missing file is an empty network with fileExists false.
Result<NetworkRead> loadNetworkFile(const QString &path, ModelType type);

// The file text: root "M-Bus_Network", "Nodo" and "Variabile" elements with every attribute
// in writing order (SNMP attributes on model type 21 only), then the comment
// "SW_VERSION = 1.305" at document level; no declaration, no indentation.
QByteArray networkBytes(const NodeList &nodes, ModelType type);
// networkBytes written atomically.
Status saveNetworkFile(const QString &path, const NodeList &nodes, ModelType type);

} // namespace tessaro::mbus
