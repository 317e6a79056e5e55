#pragma once

// The scan result file ("SCAN_M-Bus_Wired"): every meter of a scan with its records as their
// texts and raw bytes, and the reader that rebuilds the meters from such a file.

#include "common/result.h"
#include "mbus/mbus_decoder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace tessaro::mbus {

inline const QString kScanFileRoot = QStringLiteral("SCAN_M-Bus_Wired");

// The file's text; records with a plain-text unit carry it (escaped, see escapeText) in an
// attribute "VIF_ASCII" after the others.
QByteArray scanFileBytes(const std::vector<TSlave_MBus> &meters);
// Save_XML_File_DLL: the file written atomically.
Status Save_XML_File_DLL(const QString &path, const std::vector<TSlave_MBus> &meters);

struct ScanFileRead
{
    std::vector<TSlave_MBus> meters;
    QStringList warnings; // what the file left open (a plain-text unit it does not carry)
};

// Rebuilds the meters. Texts come from the file as they stand; the codes the conversion needs
// (data field, function, type and VIFE codes, data length, BCD) are derived from the record's
// DIF, DIFE, VIF, VIFE and DATA with the decoder. Malformed XML is an error with its line and
// column; a missing or unreadable attribute or element names its node, variable and name.
Result<ScanFileRead> readScanFile(const QByteArray &xml, const QString &fileName);
Result<ScanFileRead> loadScanFile(const QString &path);

} // namespace tessaro::mbus
