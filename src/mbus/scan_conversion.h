#pragma once

// Turns a scan's meters into the project's M-Bus network file M_Bus.xml: one "Nodo" per meter
// and one "Variabile" per record, numbered into registers as the gateway lays them out.

#include "common/result.h"
#include "mbus/mbus_decoder.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tessaro::mbus {

// The conversion's settings, as the scan window fills them.
struct TSaveConfXML
{
    int Append = 0; // 1: add to the existing file; 0: write a new file
    int XML_Code_Dev = 11;
    int Mod_Start = 1;
    int Index_Baud = 3;
    int Index_Par = 1;
    int Node_ID_Type = 0; // 0 primary, 1 secondary
    int SND_NKE = 0;
    int Reset_App = 0;
    int Cut_After = 3; // telegrams per meter, 1 to 250
    int StartModnode = 0;
    QList<int> SMN_Array;
    bool En_NodeState = false;
    bool En_IdeNum = false;
    QString File_Name;
};

// The ticks of the scan window's tree: meters[i] and records[i][j]. A meter or record beyond
// the lists has no tree item and counts as ticked.
struct ScanTicks
{
    std::vector<bool> meters;
    std::vector<std::vector<bool>> records;

    bool meter(std::size_t index) const { return index >= meters.size() || meters[index]; }
    bool record(std::size_t meter, std::size_t index) const
    {
        return meter >= records.size() || index >= records[meter].size() || records[meter][index];
    }
};

// "Dim" (index of the network's dimension list) and the registers a record of the data field
// takes; a variable-length record (data field 13) of `length` bytes takes (length + 1) / 2
// registers rounded half to even.
int dimensionOfDataField(int dataField);
int registersOfRecord(int dataField, int length);

struct ConversionOutcome
{
    bool written = false; // false: no meter, nothing written
    int nodes = 0;
    int variables = 0;
    QStringList warnings; // records left out, nodes disabled, and why
};

// Save_XML_Conf_Wired. With Append 1 the file must be a network file (root "M-Bus_Network");
// its bytes stay as they are and the new nodes go after its last node. With Append 0 a new
// file holds the root alone. The file is written atomically; on an error nothing is written.
Result<ConversionOutcome> Save_XML_Conf_Wired(const std::vector<TSlave_MBus> &meters, const TSaveConfXML &dataIn,
                                              bool checkBcd, const ScanTicks &ticks = {});

// The "Nodo" elements of the meters, as they are written (the text between the root's tags).
QByteArray networkNodesText(const std::vector<TSlave_MBus> &meters, const TSaveConfXML &dataIn, bool checkBcd,
                            const ScanTicks &ticks, ConversionOutcome &outcome);

} // namespace tessaro::mbus
