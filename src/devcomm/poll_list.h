#pragma once

#include "common/result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaro {

class ProjectState;
class TextTable;

// One Modbus poll of the gateway as the Modbus master table lists it. The device numbers its
// polls from 1: the read rows in file order, then the write rows.
struct PollRow
{
    bool write = false;
    QString slaveId;
    QString type;
    QString address;
    QString nPoint;
    QString mnemonic;
};

// The polls of a ModbusM_SetAccess.xml, at most 1024 (rows beyond are left out). A missing
// file gives no polls; a malformed file or a row without one of the five attributes is the
// reader's error. Only what the device services need is read, so the table window's own
// reader can take this place once it reads these attributes.
Result<QList<PollRow>> readModbusMasterPolls(const QString &path);

// "Read; Slave ID = 3; Type = Coil Status; ..." with the trailing "; ", in the language in use.
QString pollDescription(const PollRow &poll, const TextTable &texts);
QStringList pollDescriptions(const QList<PollRow> &polls, const TextTable &texts);

// The project's poll table file.
QString modbusMasterTablePath(const ProjectState &project);

// The address of the device's services: "192.168.0.5", or the PROFINET address of the
// project's ParGen.xml when that file exists (a part that does not read keeps its part of
// 192.168.0.5). A malformed ParGen.xml is the reader's error.
Result<QString> deviceAddressOfProject(const ProjectState &project);

} // namespace tessaro
