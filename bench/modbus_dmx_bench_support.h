/*
 * Builds in memory, as XML bytes, a serial Modbus master table with 512 read and 512 write rows
 * and a Modbus TCP master table with 480 of each. Every number in a row is derived from its index,
 * so each call returns the same content. The compile, window and load-check-save benchmarks write
 * these bytes into a project folder under the table's file name.
 */
#pragma once

// Full Modbus master and Modbus TCP master tables for the benchmarks: every row of both grids
// used, as a file the window writes.

#include <QByteArray>

namespace tessaro::bench {

inline QByteArray fullSerialTable()
{
    QByteArray xml = "<EtherNetIP_to_Modbus><Modbus_Read>";
    // Read rows: slave IDs cycle 1 to 247 (row 246 gives 247, row 247 gives 1 again), addresses
    // step by 4 from 0 to 2044, and positions wrap at 500.
    for (int row = 0; row < 512; ++row)
        xml += "<row Slave_ID=\"" + QByteArray::number(row % 247 + 1) + "\" Type=\"Holding Register\" Address=\"" +
               QByteArray::number(row * 4) + "\" NPoint=\"2\" PollTime=\"100\" MaxError=\"3\" Position=\"" +
               QByteArray::number(row % 500) +
               "\" Bit=\"\" Swap=\"N\" Swap_Word=\"Y\" Force_F16=\"N\" Mnemonic=\"read " + QByteArray::number(row) +
               "\"/>";
    xml += "</Modbus_Read><Modbus_Write>";
    // Write rows: slave IDs cycle 0 to 247, so rows 0 and 248 both use 0; addresses run 0 to 511
    // and positions wrap at 500.
    for (int row = 0; row < 512; ++row)
        xml += "<row Slave_ID=\"" + QByteArray::number(row % 248) + "\" Type=\"Coil Status\" Address=\"" +
               QByteArray::number(row) + "\" NPoint=\"8\" PollTime=\"0\" OnChange=\"Y\" MaxError=\"0\" Position=\"" +
               QByteArray::number(row % 500) +
               "\" Bit=\"3\" Swap=\"N\" Swap_Word=\"N\" Force_F16=\"Y\" Mnemonic=\"write " + QByteArray::number(row) +
               "\"/>";
    return xml + "</Modbus_Write></EtherNetIP_to_Modbus><!--SW_VERSION = 1.807-->";
}

inline QByteArray fullTcpTable()
{
    QByteArray xml = "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>";
    // The third part of the IP address is row / 250 and the fourth row % 250 + 1: row 0 gives 0
    // and 1, row 249 gives 0 and 250, row 250 gives 1 and 1, so the 480 read rows span two
    // third-part values.
    for (int row = 0; row < 480; ++row)
        xml += "<row IP_Address=\"192.168." + QByteArray::number(row / 250) + "." + QByteArray::number(row % 250 + 1) +
               "\" Port=\"502\" Slave_ID=\"1\" Type=\"Input Register\" Address=\"" + QByteArray::number(row) +
               "\" NPoint=\"2\" PollTime=\"100\" MaxError=\"3\" Position=\"" + QByteArray::number(row % 500) +
               "\" Bit=\"\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"read\"/>";
    xml += "</Modbus_Read><Modbus_Write>";
    // Write rows take only 250 distinct fourth parts, so rows 0 and 250 share an address; the
    // slave ID is fixed at 2.
    for (int row = 0; row < 480; ++row)
        xml += "<row IP_Address=\"10.0.0." + QByteArray::number(row % 250 + 1) +
               "\" Port=\"502\" Slave_ID=\"2\" Type=\"Holding Register\" Address=\"" + QByteArray::number(row) +
               "\" NPoint=\"1\" PollTime=\"10\" OnChange=\"N\" MaxError=\"0\" Position=\"" +
               QByteArray::number(row % 500) + "\" Bit=\"\" Swap=\"N\" Swap_Word=\"N\" Mnemonic=\"write\"/>";
    return xml + "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.107-->";
}

} // namespace tessaro::bench
