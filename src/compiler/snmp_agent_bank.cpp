#include "compiler/snmp_agent_bank.h"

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
    if (writer.overflowed() || length != kSnmpAgentBankSize)
        return makeError(QStringLiteral("Internal error: the SNMP agent bank does not fit its image."));
    return QList<BankFile>{{QStringLiteral("bank.bin"), main.prefix(length)}};
}

} // namespace tessaro::compiler
