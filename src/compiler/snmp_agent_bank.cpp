/*
 * Compiles the SNMP agent banks, each ending with the SNMP trap table behind the general block.
 * Each compile obtains the general record, loads the trap table, and writes the table's counts
 * into the record with setSnmpTrapWords. Only then does it append the general block and the trap
 * table, so the block carries the counts. The first two compiles get the record from ParGen.xml,
 * while compileSnmpFrameGroups takes it from the compiled J1939 tables.
 */
#include "compiler/snmp_agent_bank.h"

#include "compiler/can_frame_bank.h"
#include "compiler/frame_group_bank.h"
#include "compiler/general_block.h"
#include "compiler/general_parameters.h"
#include "compiler/image_writer.h"
#include "compiler/snmp_trap_table.h"

#include <QDir>

namespace tessaro::compiler {

Result<QList<BankFile>> compileSnmpAgent(ModelType type, const ProjectState &project)
{
    QString parGenPath = project.filePath(QStringLiteral("ParGen.xml"));
    if (parGenPath.isEmpty())
        parGenPath = QDir(project.folder()).filePath(QStringLiteral("ParGen.xml"));
    auto parameters = readGeneralParameters(type, parGenPath);
    if (!parameters)
        return parameters.error();
    auto traps = loadSnmpTrapTable(type, project, parameters->snmpMapType);
    if (!traps)
        return traps.error();
    setSnmpTrapWords(type, traps.value(), parameters->record);

    Image main(kMainImageSize);
    ImageWriter writer(main);
    qsizetype length = AppendGeneralBlock(0, writer, parameters->record);
    length = AppendSnmpTrapTable(length, writer, traps.value());
    // Both parts have fixed sizes, so any length other than 26624 means the layout constants
    // disagree.
    if (writer.overflowed() || length != kSnmpAgentBankSize)
        return makeError(QStringLiteral("Internal error: the SNMP agent bank does not fit its image."));
    return QList<BankFile>{{QStringLiteral("bank.bin"), main.prefix(length)}};
}

Result<QList<BankFile>> compileSnmpCanFrameBank(ModelType type, const ProjectState &project)
{
    SnmpTrapTable traps;
    CanBank1Tail tail;
    // append writes whatever prepare stored in traps; both lambdas capture locals by reference, so
    // they must not be kept past compileCanFrameBank.
    tail.prepare = [&](GeneralParameters &parameters) -> Status {
        auto loaded = loadSnmpTrapTable(type, project, parameters.snmpMapType);
        if (!loaded)
            return loaded.error();
        traps = loaded.value();
        setSnmpTrapWords(type, traps, parameters.record);
        return Status::success();
    };
    tail.append = [&](qsizetype position, ImageWriter &writer) { return AppendSnmpTrapTable(position, writer, traps); };
    return compileCanFrameBank(type, project, &tail);
}

Result<QList<BankFile>> compileSnmpFrameGroups(ModelType type, const ProjectState &project)
{
    auto compiled = compileFrameGroupTables(type, project);
    if (!compiled)
        return compiled.error();
    // Model 32 reads SNMP_Trap.xml whatever SNMP_MapType says; 1 names the dynamic map.
    auto traps = loadSnmpTrapTable(type, project, 1);
    if (!traps)
        return traps.error();
    // The trap counts go into the record compiled from the J1939 tables before it is laid out
    // below.
    setSnmpTrapWords(type, traps.value(), compiled->record);

    Image main(kMainImageSize);
    ImageWriter writer(main);
    qsizetype length = AppendGeneralBlock(0, writer, compiled->record);
    length = AppendSnmpTrapTable(length, writer, traps.value());
    if (writer.overflowed() || length != kSnmpAgentBankSize)
        return makeError(QStringLiteral("Internal error: the J1939 SNMP bank does not fit its image."));
    // bank2.bin is the frame bank exactly as compileFrameGroupTables built it.
    return QList<BankFile>{{QStringLiteral("bank1.bin"), main.prefix(length)},
                           {QStringLiteral("bank2.bin"), compiled->frameBank}};
}

} // namespace tessaro::compiler
