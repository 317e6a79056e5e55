#pragma once

// SNMP_Trap.xml with 256 enabled read and 256 enabled write objects, each with every
// attribute the window writes, as the SNMP benchmarks load it.

#include <QByteArray>

namespace tessaro::bench {

inline QByteArray fullSnmpTrapFile()
{
    QByteArray xml = "<SNMP_Trap><SNMP_Trap_Read>";
    for (int i = 0; i < 256; ++i) {
        xml += "<row Enable=\"Y\" Community_Name=\"Public\" Type=\"" + QByteArray(i % 2 ? "Int" : "String") +
               "\" On_Change=\"Y\" On_Command=\"N\" On_Timer=\"Y\" Time=\"1000\" Position=\"" +
               QByteArray::number(i * 4) + "\" Bit=\"0\" NumBits=\"" + QByteArray(i % 2 ? "32" : "4") +
               "\" Description=\"inval" + QByteArray::number(i + 1) +
               "\" IP_Address=\"192.168.1.125\" Conversion=\"None\" Mnemonic=\"read value\"/>";
    }
    xml += "</SNMP_Trap_Read><SNMP_Trap_Write>";
    for (int i = 0; i < 256; ++i) {
        xml += "<row Enable=\"Y\" Community_Name=\"Private\" Type=\"Int\" Position=\"" + QByteArray::number(i * 4) +
               "\" Bit=\"0\" NumBits=\"16\" Description=\"outval" + QByteArray::number(i + 1) +
               "\" Conversion=\"None\" Mnemonic=\"write value\"/>";
    }
    return xml + "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.200-->";
}

} // namespace tessaro::bench
