/*
 * Sends a compile to each model family's bank writer and writes the resulting bank files. familyOf
 * maps a model type to the bank file names its compile produces and to any layouts the build
 * lacks. Compile checks the type, the project and missing layouts in that order. It then switches
 * to the family's writer and falls back to a bank holding only the general block. WriteBanks is
 * the separate second step that puts those files into a folder.
 */
#include "compiler/compiler.h"

#include "common/atomic_file.h"
#include "compiler/can_frame_bank.h"
#include "compiler/canopen/canopen_bank.h"
#include "compiler/devicenet_master_bank.h"
#include "compiler/dmx_bank.h"
#include "compiler/frame_group_bank.h"
#include "compiler/general_block.h"
#include "compiler/general_parameters.h"
#include "compiler/image_writer.h"
#include "compiler/mbus/mbus_banks.h"
#include "compiler/modbus/modbus_master_bank.h"
#include "compiler/profibus_slave_bank.h"
#include "compiler/snmp_agent_bank.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro::compiler {

namespace {

const QString kBank = QStringLiteral("bank.bin");
const QString kBank1 = QStringLiteral("bank1.bin");
const QString kBank2 = QStringLiteral("bank2.bin");
const QString kBank3 = QStringLiteral("bank3.bin");

// The order of files is the order of Compile's result. A default-constructed Family, with both
// lists empty, stands for an unknown type.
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
        return {{kBank1, kBank2}, {}};
    case 15:
        return {{kBank1, kBank2}, {}};
    case 1:
        return {{kBank}, {}};
    case 3:
        return {{kBank}, {}};
    case 4:
    case 25:
        return {{kBank}, {}};
    case 18:
    case 30:
    case 1018:
        return {{kBank}, {}};
    case 16:
    case 17:
    case 20:
        return {{kBank}, {}};
    case 6:
    case 14:
    case 7:
    case 28:
        return {{kBank1, kBank2}, {}};
    case 32:
        return {{kBank1, kBank2}, {}};
    case 8:
    case 24:
        return {{kBank1, kBank2}, {}};
    case 10:
    case 21:
        return {{kBank, kBank1, kBank2, kBank3}, {}};
    case 11:
        return {{kBank1, kBank2}, {}};
    case 19:
        return {{kBank}, {}};
    case 22:
        return {{kBank}, {}};
    case 29:
        return {{kBank1, kBank2}, {}};
    // None of these types has a case in Compile, so they all get the single bank.bin of
    // compileBlockOnly.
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

// Prefers the path the project records for ParGen.xml; when that path is empty, the file is looked
// for directly in the project folder.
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
    // AppendGeneralBlock returns the end of the block, and the bank is cut to exactly that length.
    // A writer that reports overflow ends the compile instead of returning a partial image.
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
    // Names are joined with " and ", and Compile picks "is" or "are" from the count, so two names
    // give "X and Y are not available yet in this build".
    return names.join(QStringLiteral(" and "));
}

Result<QList<BankFile>> Compile(ModelType type, const ProjectState &project)
{
    // Each failing check returns only an error, and no bank is returned.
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
    // Types that share a case share a writer, which receives the type to tell them apart. Types 1
    // and 3 have writers that take no type.
    switch (type) {
    case 1:
        return compileDeviceNetMaster(project);
    case 0:
    case 27:
        return compileCanFrameBank(type, project);
    case 15:
        return compileSnmpCanFrameBank(type, project);
    case 3:
        return compileProfibusSlave(project);
    case 4:
    case 25:
    case 18:
    case 30:
    case 1018:
        return compileModbusMaster(type, project);
    case 11:
    case 19:
        return compileModbusTcpMaster(type, project);
    case 22:
    case 29:
        return compileDmx(type, project);
    case 16:
    case 17:
    case 20:
        return compileSnmpAgent(type, project);
    case 6:
    case 14:
    case 7:
    case 28:
        return compileFrameGroups(type, project);
    case 32:
        return compileSnmpFrameGroups(type, project);
    case 8:
    case 24:
        return canopen::compileCanopen(type, project);
    case 10:
    case 21:
        return compileMBus(type, project);
    default:
        break;
    }
    return compileBlockOnly(type, project);
}

Status WriteBanks(const QList<BankFile> &banks, const QString &binFolder)
{
    // An empty folder path gets the same message Compile gives for a project that is not open.
    if (binFolder.isEmpty())
        return makeError(QStringLiteral("Error! Project not Valid"));
    if (!QFileInfo(binFolder).isDir()) {
        Error error(QStringLiteral("Cannot write the bank files: the folder %1 does not exist.").arg(binFolder));
        error.file = binFolder;
        return error;
    }
    // Files are written in list order. A failure leaves the earlier files already written and the
    // later ones not written.
    for (const BankFile &bank : banks) {
        const Status written = writeFileAtomically(QDir(binFolder).filePath(bank.name), bank.bytes);
        if (!written)
            return written;
    }
    return Status::success();
}

} // namespace tessaro::compiler
