#pragma once

// The M-Bus network editor without its window: the node list, the selection, adding,
// modifying, deleting, copying and pasting nodes and variables, the byte count, OK's checks
// and save, the import of a network file and the address map. The window `TFMeter_Bus` and
// the command line both drive this class.

#include "common/result.h"
#include "mbus/mbus_layout.h"
#include "mbus/mbus_network.h"

#include <QStringList>

#include <optional>

namespace tessaro {
class TextTable;
}

namespace tessaro::mbus {

// Copies made by Copy Variable and Copy Node. They are values, never references into a
// network, and live as long as whoever owns them (the window set: the program's life).
struct MBusClipboard
{
    std::optional<TVariabile> variable;
    std::optional<TNodo> node;
};

// The node page as the user filled it: the fields, and the two IDs as typed.
struct NodeForm
{
    TNodo fields; // Var_List and the SNMP fields are not taken from here
    QString primaryId;
    QString secondaryId;
};

// The variable page: the fields, and the numbers that are typed as text.
struct VariableForm
{
    TVariabile fields; // the SNMP fields are not taken from here
    QString storageNumber;
    QString tariff;
    QString length;
    QString position;
};

// What OK would do with the network as it stands.
struct OkReview
{
    std::optional<QString> error;    // nothing may be saved
    QStringList warnings;            // shown, then the save goes on
    std::optional<QString> question; // to be answered Yes before the save goes on
};

enum class Selected { None, Node, Variable };

class MeterBusEditor
{
public:
    MeterBusEditor(ModelType type, const TextTable &texts, MBusClipboard &clipboard);

    ModelType modelType() const { return m_type; }

    // What a showing does: the limits from ParGen.xml (not on model type 21, which has 1024
    // bytes; its working mode is read all the same), then the network from M_Bus.xml when it
    // exists. Returns what should be shown to the user: the reader's error, or the problems
    // that change the network (values outside their lists are kept, so they are only in
    // readProblems). A file that does not load whole is noted, and OK asks before replacing it.
    QStringList open(const QString &networkPath, const QString &parGenPath);
    // Everything the reader reported at the last open or import.
    const QList<ReadProblem> &readProblems() const { return m_problems; }

    const NodeList &nodes() const { return Nodi_List; }
    int selectedNode() const { return IND_NODO; }
    int selectedVariable() const { return IND_VAR; }
    Selected selection() const;
    // -1, -1: the root or nothing; node, -1: a node; node, variable: a variable.
    void select(int node, int variable);

    qint64 numBytesParGen() const { return Num_Byte_Par_Gen; }
    int workingMode() const { return Working_Mode; }
    bool autoCalcBytesUsed() const { return Auto_Calc_Byte_Used; }
    bool isChanged() const { return Is_Change; }
    bool loadedWhole() const { return m_loadedWhole; }
    // False when the file could not be read or a required attribute stopped the reading.
    bool loadedComplete() const { return m_loadedComplete; }
    QString networkPath() const { return m_networkPath; }

    // ADD NODE / MODIFY NODE: modifies when a node is selected, otherwise appends. Returns the
    // index of the node, or the first failing check's text.
    Result<int> applyNode(const NodeForm &form);
    // ADD VARIABLE / MODIFY VARIABLE: modifies when a variable is selected, otherwise appends
    // to the selected node. Returns the variable's index.
    Result<int> applyVariable(const VariableForm &form);

    // Text entry of the confirmation Delete Items asks first (790, 791 or 792).
    int deleteQuestionEntry() const;
    // Deletes what is selected (everything when nothing is); the selection is cleared.
    void deleteSelected();

    Status copyVariable();
    // Appends the copied variable to the selected node; returns its index.
    Result<int> pasteVariable();
    Status copyNode();
    const MBusClipboard &clipboard() const { return m_clipboard; }
    // Appends the copied node with the ID kind and IDs of the New Node ID dialog; returns its index.
    Result<int> pasteNode(int idType, const QString &primaryId, const QString &secondaryId);

    // The layout of the network as it stands, and the count shown (0 shown as 1).
    NetworkLayout layout() const;
    DataArea dataArea() const;
    qint64 bytesUsed() const;
    QString bytesUsedText() const; // "Bytes Used : " + count

    OkReview reviewOk() const;
    // OK's save: PROFINET_NB_OUT into an existing ParGen.xml when auto calculation is on,
    // then M_Bus.xml, each file atomically. Nothing is written when ParGen.xml does not parse.
    Status save();

    bool networkFileExists() const;
    // Import Network: reads the chosen file whole before anything changes. A file that cannot
    // be read, or that misses a required attribute, changes nothing. Otherwise its network
    // replaces the one shown as unsaved changes; M_Bus.xml is replaced only by OK. Returns the
    // reader's problems to show.
    Result<QStringList> importNetwork(const QString &path);

    // Export Add Map: ".csv" appended when the name does not end in it (any case).
    static QString mapFilePath(const QString &chosen);
    QByteArray mapBytes() const;
    Status exportMap(const QString &path) const;

    // Nodes and variables as the tree shows them.
    static QString nodeText(const TNodo &node);
    static QString variableText(const TVariabile &variable);

    // The SNMP access table accepted by the user: its values go back into the trap settings.
    void applySnmpAccess(const QList<QStringList> &rows);

    // For tests and the command line: replaces the network as unsaved changes.
    void setNodes(NodeList nodes);

private:
    std::optional<QString> checkNodeId(const TNodo &candidate, int exceptNode, bool sameKindOnly, int primaryEntry,
                                       int secondaryEntry) const;
    QString text(int entry) const;

    ModelType m_type;
    const TextTable &m_texts;
    MBusClipboard &m_clipboard;

    NodeList Nodi_List;
    int IND_NODO = -1;
    int IND_VAR = -1;
    bool Is_Change = false;
    bool Auto_Calc_Byte_Used = false;
    int Working_Mode = 0;
    qint64 Num_Byte_Par_Gen = 1439;

    bool m_loadedWhole = true;
    bool m_loadedComplete = true;
    QList<ReadProblem> m_problems;
    QString m_networkPath;
    QString m_parGenPath;
};

// The check `table check` runs on a stored M_Bus.xml: the reader's problems when the file did
// not load whole, or OK's error; nullopt when OK would save (warnings pass).
std::optional<QString> checkStoredNetwork(ModelType type, const QString &networkPath, const QString &parGenPath,
                                          const TextTable &texts);
// OK on the stored file (`table save`): load, check, write; the path written or the failure. A
// file that did not load whole is not written over, as nobody can be asked.
Result<QString> saveStoredNetwork(ModelType type, const QString &networkPath, const QString &parGenPath,
                                  const TextTable &texts);

} // namespace tessaro::mbus
