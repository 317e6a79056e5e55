#include "compiler/compiler.h"

#include "common/atomic_file.h"
#include "compiler/devicenet_master_bank.h"
#include "compiler/frame_group_bank.h"
#include "compiler/general_block.h"
#include "compiler/general_parameters.h"
#include "compiler/image_writer.h"
#include "compiler/mbus/mbus_banks.h"
#include "compiler/profibus_slave_bank.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro::compiler {

namespace {

const QString kBank = QStringLiteral("bank.bin");
const QString kBank1 = QStringLiteral("bank1.bin");
const QString kBank2 = QStringLiteral("bank2.bin");
const QString kBank3 = QStringLiteral("bank3.bin");

// Table layouts the families need beyond the general block, named as the user knows them.
const char *const kCanFrames = "CAN frame bank (CAN_Rec_Frames.xml, CAN_Send_Frames.xml, CAN_Rec_Info.xml, "
                               "CAN_Send_Info.xml)";
const char *const kSnmpTraps = "SNMP trap table (SNMP_Trap.xml)";
const char *const kModbusAccess = "Modbus access table (ModbusM_SetAccess.xml)";
const char *const kModbusTcpAccess = "Modbus TCP access table (ModbusTCPM_SetAccess.xml)";
const char *const kCanopen = "CANopen bank (SDO_Server_CANopen.xml, SDO_Client_CANopen.xml, PDO_CANopen.xml, "
                             "ReStart_CANopen.xml, NodeGuard.xml)";
const char *const kDmx = "DMX bank (DMX_Default_Values.xml)";

struct Family
{
    QStringList files;
    QList<const char *> missing; // layouts not in this build; empty when the model compiles
};

Family familyOf(ModelType type)
{
    switch (type) {
    case 0:
    case 27:
        return {{kBank1, kBank2}, {kCanFrames}};
    case 15:
        return {{kBank1, kBank2}, {kCanFrames, kSnmpTraps}};
    case 1:
        return {{kBank}, {}};
    case 3:
        return {{kBank}, {}};
    case 4:
    case 25:
        return {{kBank}, {kModbusAccess}};
    case 18:
    case 30:
    case 1018:
        return {{kBank}, {kModbusAccess, kSnmpTraps}};
    case 16:
    case 17:
    case 20:
        return {{kBank}, {kSnmpTraps}};
    case 6:
    case 14:
    case 7:
    case 28:
        return {{kBank1, kBank2}, {}};
    case 32:
        return {{kBank1, kBank2}, {kSnmpTraps}};
    case 8:
    case 24:
        return {{kBank1, kBank2}, {kCanopen}};
    case 10:
    case 21:
        return {{kBank, kBank1, kBank2, kBank3}, {}};
    case 11:
        return {{kBank1, kBank2}, {kModbusTcpAccess}};
    case 19:
        return {{kBank}, {kModbusTcpAccess, kSnmpTraps}};
    case 22:
        return {{kBank}, {kDmx}};
    case 29:
        return {{kBank1, kBank2}, {kDmx}};
    case 2:
    case 5:
    case 9:
    case 12:
    case 13:
    case 23:
    case 26:
    case 31:
        return {{kBank}, {}};
    default:
        return {};
    }
}

QString parGenPath(const ProjectState &project)
{
    const QString path = project.filePath(QStringLiteral("ParGen.xml"));
    return path.isEmpty() ? QDir(project.folder()).filePath(QStringLiteral("ParGen.xml")) : path;
}

// The models whose bank holds nothing but the general block at 0.
Result<QList<BankFile>> compileBlockOnly(ModelType type, const ProjectState &project)
{
    auto parameters = readGeneralParameters(type, parGenPath(project));
    if (!parameters)
        return parameters.error();
    Image main(kMainImageSize);
    ImageWriter writer(main);
    const qsizetype length = AppendGeneralBlock(0, writer, parameters->record);
    if (writer.overflowed())
        return makeError(QStringLiteral("Internal error: the general block does not fit its image."));
    return QList<BankFile>{{kBank, main.prefix(length)}};
}

} // namespace

QStringList bankFileNames(ModelType type)
{
    return familyOf(type).files;
}

QString missingLayouts(ModelType type)
{
    const Family family = familyOf(type);
    QStringList names;
    for (const char *name : family.missing)
        names << QString::fromLatin1(name);
    return names.join(QStringLiteral(" and "));
}

Result<QList<BankFile>> Compile(ModelType type, const ProjectState &project)
{
    if (!catalogue::isValidModelType(type))
        return makeError(QStringLiteral("Unknown model type %1.").arg(type));
    if (!project.isOpen())
        return makeError(QStringLiteral("Error! Project not Valid"));
    const QString missing = missingLayouts(type);
    if (!missing.isEmpty()) {
        return makeError(
            QStringLiteral("Model type %1 cannot be compiled: the %2 not available yet in this build.")
                .arg(type)
                .arg(missing + (familyOf(type).missing.size() > 1 ? QStringLiteral(" are") : QStringLiteral(" is"))));
    }
    if (type == 1)
        return compileDeviceNetMaster(project);
    if (type == 3)
        return compileProfibusSlave(project);
    if (type == 6 || type == 14 || type == 7 || type == 28)
        return compileFrameGroups(type, project);
    if (type == 10 || type == 21)
        return compileMBus(type, project);
    return compileBlockOnly(type, project);
}

Status WriteBanks(const QList<BankFile> &banks, const QString &binFolder)
{
    if (binFolder.isEmpty())
        return makeError(QStringLiteral("Error! Project not Valid"));
    if (!QFileInfo(binFolder).isDir()) {
        Error error(QStringLiteral("Cannot write the bank files: the folder %1 does not exist.").arg(binFolder));
        error.file = binFolder;
        return error;
    }
    for (const BankFile &bank : banks) {
        const Status written = writeFileAtomically(QDir(binFolder).filePath(bank.name), bank.bytes);
        if (!written)
            return written;
    }
    return Status::success();
}

} // namespace tessaro::compiler
