#!/usr/bin/env python3
"""Writes the fixture tables and the expected banks of the Modbus master (type 4), the Modbus TCP
master (type 11) and the DMX models (types 22 and 29).

Each expected file is laid out here byte by byte from the documented offsets: the general block
from the reset values and the model's constants (no ParGen.xml for 4 and 11), the 32-byte
request records from each fixture row (function codes, Start Bit, data length and flags worked
out by hand from the rules), and the DMX block from its record and section tables. Run from this
folder: python3 make_modbus_dmx_goldens.py
"""
import struct

from make_goldens import Block, reset

# Serial requests of type 4. Each row: attributes as written, then the record fields the rules
# give: (position, bit, poll, slave, function, address, points, max error, length, flags).
SERIAL_READ = [
    ({"Slave_ID": "1", "Type": "Coil Status", "Address": "0", "NPoint": "10", "PollTime": "100",
      "MaxError": "1", "Position": "0", "Bit": "3", "Swap": "N", "Swap_Word": "N", "Mnemonic": "coils"},
     (0, 3, 100, 1, 1, 0, 10, 1, 2, 0)),
    # Type compared trimmed and in upper case; Swap and Swap_Word absent read as "N".
    ({"Slave_ID": "2", "Type": " input status ", "Address": "10", "NPoint": "17", "PollTime": "200",
      "MaxError": "2", "Position": "4", "Bit": "0", "Mnemonic": "inputs"},
     (4, 0, 200, 2, 2, 10, 17, 2, 3, 0)),
    # Hexadecimal address; a register row keeps Bit 0 whatever the cell holds.
    ({"Slave_ID": "3", "Type": "Holding Register", "Address": "0x10", "NPoint": "10", "PollTime": "1000",
      "MaxError": "5", "Position": "10", "Bit": "", "Swap": "Y", "Swap_Word": "N", "Mnemonic": "hr"},
     (10, 0, 1000, 3, 3, 16, 10, 5, 20, 4)),
    # Format_SNMP is not a column of type 4: neither read nor stored.
    ({"Slave_ID": "247", "Type": "Input Register", "Address": "65535", "NPoint": "125", "PollTime": "100000000",
      "MaxError": "100000000", "Position": "100", "Bit": "5", "Swap": "N", "Swap_Word": "Y",
      "Format_SNMP": "Int 2 bytes", "Mnemonic": "ir"},
     (100, 0, 100000000, 247, 4, 65535, 125, 100000000, 250, 8)),
]
SERIAL_WRITE = [
    ({"Slave_ID": "0", "Type": "Coil Status", "Address": "1", "NPoint": "1", "PollTime": "0", "OnChange": "Y",
      "MaxError": "0", "Position": "0", "Bit": "7", "Swap": "N", "Swap_Word": "N", "Force_F16": "N",
      "Mnemonic": "one coil"},
     (0, 7, 0, 0, 5, 1, 1, 0, 1, 1)),
    # Force F16 upper-cases to "Y": 5 becomes 15.
    ({"Slave_ID": "5", "Type": "Coil Status", "Address": "2", "NPoint": "1", "PollTime": "10", "OnChange": "N",
      "MaxError": "1", "Position": "1", "Bit": "2", "Swap": "N", "Swap_Word": "N", "Force_F16": "y",
      "Mnemonic": "forced coil"},
     (1, 2, 10, 5, 15, 2, 1, 1, 1, 0)),
    ({"Slave_ID": "6", "Type": "Coil Status", "Address": "3", "NPoint": "16", "PollTime": "20", "OnChange": "N",
      "MaxError": "1", "Position": "2", "Bit": "0", "Swap": "N", "Swap_Word": "N", "Mnemonic": "coils"},
     (2, 0, 20, 6, 15, 3, 16, 1, 2, 0)),
    ({"Slave_ID": "7", "Type": "Holding Register", "Address": "4", "NPoint": "1", "PollTime": "30",
      "OnChange": "N", "MaxError": "1", "Position": "4", "Bit": "", "Swap": "Y", "Swap_Word": "Y",
      "Force_F16": "N", "Mnemonic": "one register"},
     (4, 0, 30, 7, 6, 4, 1, 1, 2, 12)),
    ({"Slave_ID": "8", "Type": "Holding Register", "Address": "5", "NPoint": "1", "PollTime": "40",
      "OnChange": "Y", "MaxError": "1", "Position": "6", "Bit": "", "Swap": "N", "Swap_Word": "N",
      "Force_F16": "Y", "Mnemonic": "forced register"},
     (6, 0, 40, 8, 16, 5, 1, 1, 2, 1)),
    ({"Slave_ID": "9", "Type": "Holding Register", "Address": "6", "NPoint": "123", "PollTime": "50",
      "OnChange": "N", "MaxError": "1", "Position": "200", "Bit": "", "Swap": "N", "Swap_Word": "N",
      "Force_F16": "N", "Mnemonic": "registers"},
     (200, 0, 50, 9, 16, 6, 123, 1, 246, 0)),
]

# TCP requests of type 11: (position, bit, poll, slave, function, address, points, port, ip, max
# error, length, flags).
TCP_READ = [
    ({"IP_Address": "192.168.1.20", "Port": "502", "Slave_ID": "1", "Type": "Coil Status", "Address": "0",
      "NPoint": "8", "PollTime": "100", "MaxError": "1", "Position": "0", "Bit": "2", "Swap": "N",
      "Swap_Word": "N", "Mnemonic": "coils"},
     (0, 2, 100, 1, 1, 0, 8, 502, (192, 168, 1, 20), 1, 1, 0)),
    # An address part in hexadecimal; an empty Start Bit on a register row is 0.
    ({"IP_Address": "0xC0.168.0.1", "Port": "1502", "Slave_ID": "255", "Type": "Input Register",
      "Address": "7", "NPoint": "2", "PollTime": "200", "MaxError": "2", "Position": "10", "Bit": "",
      "Swap": "Y", "Swap_Word": "N", "Mnemonic": "ir"},
     (10, 0, 200, 255, 4, 7, 2, 1502, (192, 168, 0, 1), 2, 4, 4)),
    # No Port attribute: 502. The TCP record keeps the Start Bit of a register row.
    ({"IP_Address": "10.0.0.9", "Slave_ID": "0", "Type": "Holding Register", "Address": "100", "NPoint": "3",
      "PollTime": "300", "MaxError": "3", "Position": "20", "Bit": "4", "Swap": "N", "Swap_Word": "Y",
      "Mnemonic": "hr"},
     (20, 4, 300, 0, 3, 100, 3, 502, (10, 0, 0, 9), 3, 6, 8)),
    ({"IP_Address": "10.0.0.9", "Port": "503", "Slave_ID": "4", "Type": "INPUT STATUS", "Address": "1",
      "NPoint": "20", "PollTime": "400", "MaxError": "4", "Position": "30", "Bit": "7", "Swap": "N",
      "Swap_Word": "N", "Mnemonic": "is"},
     (30, 7, 400, 4, 2, 1, 20, 503, (10, 0, 0, 9), 4, 3, 0)),
    # A Type outside the list: function 0, registers' length.
    ({"IP_Address": "10.0.0.10", "Port": "502", "Slave_ID": "5", "Type": "Analog", "Address": "2",
      "NPoint": "5", "PollTime": "500", "MaxError": "5", "Position": "40", "Bit": "", "Swap": "N",
      "Swap_Word": "N", "Mnemonic": "other"},
     (40, 0, 500, 5, 0, 2, 5, 502, (10, 0, 0, 10), 5, 10, 0)),
]
TCP_WRITE = [
    ({"IP_Address": "172.16.0.9", "Port": "502", "Slave_ID": "1", "Type": "Coil Status", "Address": "9",
      "NPoint": "1", "PollTime": "0", "OnChange": "Y", "MaxError": "0", "Position": "0", "Bit": "5",
      "Swap": "N", "Swap_Word": "N", "Mnemonic": "coil"},
     (0, 5, 0, 1, 5, 9, 1, 502, (172, 16, 0, 9), 0, 1, 1)),
    ({"IP_Address": "172.16.0.9", "Port": "502", "Slave_ID": "2", "Type": "Holding Register", "Address": "10",
      "NPoint": "3", "PollTime": "10", "OnChange": "N", "MaxError": "1", "Position": "2", "Bit": "",
      "Swap": "Y", "Swap_Word": "Y", "Mnemonic": "registers"},
     (2, 0, 10, 2, 16, 10, 3, 502, (172, 16, 0, 9), 1, 6, 12)),
    ({"IP_Address": "172.16.0.10", "Port": "502", "Slave_ID": "3", "Type": "Holding Register", "Address": "11",
      "NPoint": "1", "PollTime": "10", "OnChange": "N", "MaxError": "1", "Position": "8", "Bit": "",
      "Swap": "N", "Swap_Word": "N", "Mnemonic": "register"},
     (8, 0, 10, 3, 6, 11, 1, 502, (172, 16, 0, 10), 1, 2, 0)),
]


def row_xml(attributes, element="row"):
    return "<%s %s/>" % (element, " ".join('%s="%s"' % (k, v) for k, v in attributes.items()))


def table_xml(root, reads, writes, version):
    return ("<%s><Modbus_Read>%s</Modbus_Read><Modbus_Write>%s</Modbus_Write></%s><!--SW_VERSION = %s-->"
            % (root, "".join(row_xml(a) for a, _ in reads), "".join(row_xml(a) for a, _ in writes), root, version))


def serial_record(f):
    position, bit, poll, slave, function, address, points, max_error, length, flags = f
    record = bytearray(32)
    struct.pack_into("<HHIBBHH", record, 0, position, bit, poll, slave, function, address, points)
    struct.pack_into("<I", record, 24, max_error)
    struct.pack_into("<BBBB", record, 28, 0, 0, length, flags)
    return bytes(record)


def tcp_record(f):
    position, bit, poll, slave, function, address, points, port, ip, max_error, length, flags = f
    record = bytearray(32)
    struct.pack_into("<HHIBBHHH", record, 0, position, bit, poll, slave, function, address, points, port)
    a, b, c, d = ip
    struct.pack_into("<I", record, 16, (a << 24) | (b << 16) | (c << 8) | d)
    struct.pack_into("<I", record, 24, max_error)
    struct.pack_into("<BBBB", record, 28, 0, 0, length, flags)
    return bytes(record)


def modbus_master_bank():
    k = reset()
    k.u16(52, 5000)
    k.u8(96, 2)
    k.u8(97, 0x10)          # without ParGen.xml the constant stays
    k.u32(72, len(SERIAL_READ) + len(SERIAL_WRITE))
    records = b"".join(serial_record(f) for _, f in SERIAL_READ + SERIAL_WRITE)
    return k.finish() + records


def modbus_tcp_banks():
    k = reset()
    k.u16(52, 5000)
    k.u32(76, 0x58000)
    k.u32(196, 0x58000)
    k.u32(72, len(TCP_READ) + len(TCP_WRITE))
    table = bytearray(960 * 32)
    for i, (_, f) in enumerate(TCP_READ + TCP_WRITE):
        table[32 * i:32 * i + 32] = tcp_record(f)
    return k.finish(), bytes(table)


# DMX: 600 rows, of which the compile takes the first 512. Row i (from 1) holds (7 i) mod 256,
# except a few that show the reading rules.
def dmx_rows():
    rows = []
    for i in range(1, 601):
        rows.append({"Default_Value": str((7 * i) % 256), "Mnemonic": "ch%d" % i})
    rows[0] = {"Default_Value": "255", "Mnemonic": "first"}
    rows[1] = {"Default_Value": "0x10", "Mnemonic": "hex"}
    rows[2] = {"Default_Value": "abc", "Mnemonic": "not a number"}
    rows[3] = {"Mnemonic": "no value"}
    rows[4] = {"Default_Value": " 9", "Mnemonic": "leading blank"}
    rows[599] = {"Default_Value": "999", "Mnemonic": "past the universe"}
    return rows


def dmx_channels():
    values = []
    for i, row in enumerate(dmx_rows()[:512], start=1):
        text = row.get("Default_Value")
        if text == "255":
            values.append(255)
        elif text == "0x10":
            values.append(16)
        elif text is None or text == "abc":
            values.append(0)
        elif text == " 9":
            values.append(9)
        else:
            values.append((7 * i) % 256)
    return bytes(values)


DMX_PARGEN = [
    ("PROFINET_IP1", "10"), ("PROFINET_IP2", "20"), ("PROFINET_IP3", "30"), ("PROFINET_IP4", "40"),
    ("PROFINET_SM1", "255"), ("PROFINET_SM2", "255"), ("PROFINET_SM3", "0"), ("PROFINET_SM4", "0"),
    ("PROFINET_GAT1", "10"), ("PROFINET_GAT2", "20"), ("PROFINET_GAT3", "30"), ("PROFINET_GAT4", "1"),
    ("PROFINET_EN_GAT", "1"),
    ("PROFINET_NAME_STA", "dmxgateway"),
    ("PROFINET_NB_IN", "1"), ("PROFINET_NB_OUT", "24"), ("DMX_TYPE", "0"),
]


def dmx_block(ip, mask, gateway, name, in_size, out_size, direction_in):
    k = Block()
    k.u32(0, 125000)
    k.u32(12, 9600)
    k.u16(16, 8)
    k.octets(40, *ip)
    k.octets(44, *mask)
    k.octets(48, *gateway)
    k.u16(52, 5000)
    k.u16(54, 10001)
    k.u16(56, 10001)
    k.u32(60, 9600)
    k.u16(64, 8)
    k.text(80, 16, name)
    k.u32(116, in_size)
    k.u32(120, out_size)
    k.u32(404, 38400)
    k.u8(431, 1)
    for off in range(436, 444):
        k.u8(off, 8)
    k.u16(460, 3671)
    if direction_in:
        k.u16(476, out_size)
    else:
        k.u16(478, in_size)
    k.u32(480, 0x68800)
    return k.finish()


def main():
    with open("modbus/ModbusM_SetAccess.xml", "w", newline="") as f:
        f.write(table_xml("EtherNetIP_to_Modbus", SERIAL_READ, SERIAL_WRITE, "1.807"))
    with open("modbus_master_4.bin", "wb") as f:
        f.write(modbus_master_bank())
    with open("modbus/ModbusTCPM_SetAccess.xml", "w", newline="") as f:
        f.write(table_xml("PROFINET_Master_to_Modbus_TCP_Master", TCP_READ, TCP_WRITE, "1.107"))
    block, table = modbus_tcp_banks()
    with open("modbus_tcp_master_11_bank1.bin", "wb") as f:
        f.write(block)
    with open("modbus_tcp_master_11_bank2.bin", "wb") as f:
        f.write(table)

    with open("dmx/DMX_Default_Values.xml", "w", newline="") as f:
        f.write("<DMX_Default_Values>%s</DMX_Default_Values><!--SW_VERSION = 1.002-->"
                % "".join(row_xml(r, "Row") for r in dmx_rows()))
    body = "".join("<%s>%s</%s>" % (key, value, key) for key, value in DMX_PARGEN)
    with open("dmx/ParGen.xml", "w", newline="") as f:
        f.write("<Par_Gen>%s</Par_Gen><!--SW_VERSION = 1.002-->" % body)
    channels = dmx_channels()
    # 22 with the fixture ParGen.xml: direction IN, 24 channels out.
    with open("dmx_22.bin", "wb") as f:
        f.write(dmx_block((10, 20, 30, 40), (255, 255, 0, 0), (10, 20, 30, 1), "dmxgateway", 1, 24, True) + channels)
    # 29 without ParGen.xml: reset addresses, no name, the new project's sizes (OUT, 512 channels).
    with open("dmx_29_bank1.bin", "wb") as f:
        f.write(dmx_block((192, 168, 2, 205), (255, 255, 255, 0), (255, 255, 255, 255), "", 512, 1, False))
    with open("dmx_29_bank2.bin", "wb") as f:
        f.write(channels)


if __name__ == "__main__":
    main()
