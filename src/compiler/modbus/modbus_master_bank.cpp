/*
 * Builds the bank files of the serial and TCP Modbus masters from ParGen.xml, the request table
 * and, on the SNMP models, the SNMP trap table. Each compile reads the general parameters first
 * and stores the request count in their record. The trap table then sets its words in that same
 * record, and only after that is the record laid out, so the general block carries the final
 * counts. Parts go one behind the other through an ImageWriter, each Append returning the next
 * free position. Overflow is checked once after all appends, and each file is its image cut to the
 * last position.
 */
#include "compiler/modbus/modbus_master_bank.h"

#include "compiler/general_block.h"
#include "compiler/general_parameters.h"
#include "compiler/image_writer.h"
#include "compiler/modbus/modbus_requests.h"
#include "compiler/snmp_trap_table.h"
#include "tables/table_checks.h"

namespace tessaro::compiler {

namespace {

QString parGenPath(const ProjectState &project)
{
    return tables::projectFile(project, QStringLiteral("ParGen.xml"));
}

Error layoutFault(const char *bank)
{
    return makeError(QStringLiteral("Internal error: the %1 does not fit its image.").arg(QString::fromLatin1(bank)));
}

// The SNMP Modbus masters (18, 30, 1018 serial, 19 TCP) put the trap table at 0 of the main
// image, the general block behind it and the request table behind that.
bool hasTrapTable(ModelType type)
{
    return type == 18 || type == 30 || type == 1018 || type == 19;
}

} // namespace

Result<QList<BankFile>> compileModbusMaster(ModelType type, const ProjectState &project)
{
    auto parameters = readGeneralParameters(type, parGenPath(project));
    if (!parameters)
        return parameters.error();
    const auto requests = readSerialRequests(type, project, parameters->snmpMapType);
    if (!requests)
        return requests.error();
    // Must come before AppendGeneralBlock below, which lays out this record with the count in it.
    parameters->record.accessTableCount = quint32(requests->size());
    SnmpTrapTable traps;
    if (hasTrapTable(type)) {
        auto loaded = loadSnmpTrapTable(type, project, parameters->snmpMapType);
        if (!loaded)
            return loaded.error();
        // Types without a trap table keep the empty default table and leave the record's trap
        // words as ParGen.xml gave them.
        traps = loaded.value();
        setSnmpTrapWords(type, traps, parameters->record);
    }

    Image main(kMainImageSize);
    ImageWriter writer(main);
    // Without a trap table the general block starts at 0.
    qsizetype position = hasTrapTable(type) ? AppendSnmpTrapTable(0, writer, traps) : 0;
    position = AppendGeneralBlock(position, writer, parameters->record);
    position = AppendSerialRequestTable(position, writer, requests.value());
    // Checked once after all three appends: any part that ran past kMainImageSize fails the whole
    // bank.
    if (writer.overflowed())
        return layoutFault("Modbus master bank");
    // prefix(position) drops the unused tail of the image, so the file is exactly as long as the
    // parts appended.
    return QList<BankFile>{{QStringLiteral("bank.bin"), main.prefix(position)}};
}

Result<QList<BankFile>> compileModbusTcpMaster(ModelType type, const ProjectState &project)
{
    auto parameters = readGeneralParameters(type, parGenPath(project));
    if (!parameters)
        return parameters.error();
    const auto requests = readTcpRequests(type, project, parameters->snmpMapType);
    if (!requests)
        return requests.error();
    parameters->record.accessTableCount = quint32(requests->size());

    // Model 19 puts all three parts in one bank.bin, in the same order as the serial SNMP masters.
    if (hasTrapTable(type)) {
        auto traps = loadSnmpTrapTable(type, project, parameters->snmpMapType);
        if (!traps)
            return traps.error();
        setSnmpTrapWords(type, traps.value(), parameters->record);
        Image main(kMainImageSize);
        ImageWriter writer(main);
        qsizetype position = AppendSnmpTrapTable(0, writer, traps.value());
        position = AppendGeneralBlock(position, writer, parameters->record);
        position = AppendTcpRequestTable(position, writer, requests.value());
        if (writer.overflowed())
            return layoutFault("Modbus TCP master bank");
        return QList<BankFile>{{QStringLiteral("bank.bin"), main.prefix(position)}};
    }

    // Without a trap table the general block and the request table go to two separate images, each
    // starting at 0, giving bank1.bin and bank2.bin.
    Image main(kMainImageSize);
    ImageWriter mainWriter(main);
    const qsizetype mainLength = AppendGeneralBlock(0, mainWriter, parameters->record);
    Image second(kSecondImageSize);
    ImageWriter secondWriter(second);
    // AppendTcpRequestTable always writes its full fixed-size table, so bank2.bin has the same
    // length whatever the request count.
    const qsizetype secondLength = AppendTcpRequestTable(0, secondWriter, requests.value());
    if (mainWriter.overflowed() || secondWriter.overflowed())
        return layoutFault("Modbus TCP master bank");
    return QList<BankFile>{{QStringLiteral("bank1.bin"), main.prefix(mainLength)},
                           {QStringLiteral("bank2.bin"), second.prefix(secondLength)}};
}

} // namespace tessaro::compiler
