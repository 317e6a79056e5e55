#!/usr/bin/env python3
"""Writes the fixture of the SNMP agent models 16, 17 and 20 (ParGen.xml with the dynamic or
the fixed SNMP map, SNMP_Trap.xml) and the bank.bin each compiles to.

bank.bin is the 2048-byte general block at 0 and the 24576-byte SNMP trap table behind it.
The block is built here field by field from the documented offsets: the reset values, the
model's constants, the common PROFINET keys, the family's keys, the SNMP group and the four
trap-table words. The trap table is 256 read then 256 write records of 48 bytes, filled by the
enabled rows in file order with the documented defaults, flags and conversion codes.
Run from this folder: python3 make_goldens.py
"""
import struct

PARGEN_KEYS = [
    ("PROFINET_IP1", "10"), ("PROFINET_IP2", "20"), ("PROFINET_IP3", "30"), ("PROFINET_IP4", "40"),
    ("PROFINET_SM1", "255"), ("PROFINET_SM2", "255"), ("PROFINET_SM3", "0"), ("PROFINET_SM4", "0"),
    ("PROFINET_GAT1", "10"), ("PROFINET_GAT2", "20"), ("PROFINET_GAT3", "30"), ("PROFINET_GAT4", "1"),
    ("PROFINET_EN_GAT", "1"),
    ("PROFINET_NAME_STA", "gatewaystation"),
    # model 16
    ("MODBUS_SLAVE_SERIAL", "0"), ("MODBUS_SLAVE_BAUDRATE", "9"), ("MODBUS_SLAVE_PARITY", "2"),
    ("MODBUS_SLAVE_IDDEVICE", "17"), ("MODBUS_SLAVE_SWAPBYTES", "1"),
    # model 17
    ("Modbus_TCP_Slave_IP1", "172"), ("Modbus_TCP_Slave_IP2", "16"), ("Modbus_TCP_Slave_IP3", "5"),
    ("Modbus_TCP_Slave_IP4", "9"),
    ("Modbus_TCP_Slave_SM1", "255"), ("Modbus_TCP_Slave_SM2", "255"), ("Modbus_TCP_Slave_SM3", "255"),
    ("Modbus_TCP_Slave_SM4", "128"),
    ("Modbus_TCP_Slave_GAT1", "172"), ("Modbus_TCP_Slave_GAT2", "16"), ("Modbus_TCP_Slave_GAT3", "5"),
    ("Modbus_TCP_Slave_GAT4", "1"),
    ("Modbus_TCP_Slave_EN_GAT", "0"),
    ("Modbus_TCP_Slave_Port", "1502"), ("Modbus_TCP_Slave_READ_INPUT_REG", "1"),
    ("Modbus_TCP_Slave_SWAPBYTES", "1"),
    # model 20
    ("SNMP_IP1", "192"), ("SNMP_IP2", "168"), ("SNMP_IP3", "9"), ("SNMP_IP4", "x"),
    ("SNMP_SM1", "255"), ("SNMP_SM2", "255"), ("SNMP_SM3", "255"), ("SNMP_SM4", "0"),
    ("SNMP_GAT1", "192"), ("SNMP_GAT2", "168"), ("SNMP_GAT3", "9"), ("SNMP_GAT4", "254"),
    ("SNMP_EN_GAT", "1"),
    ("SNMP_Name_of_Station", "agentname"),
    # the SNMP group
    ("SNMP_VERSION1", "1"), ("SNMP_VERSION2", "0"), ("SNMP_VERSION3", "1"),
    ("SNMP_VER3_USER", "operator"), ("SNMP_VER3_SECURITY_LEVEL", " auth priv "),
    ("SNMP_VER3_AUTHORITY", "authpass"), ("SNMP_VER3_AUTHORITY_MODE", "sha"),
    ("SNMP_VER3_PRIVACY_MODE", "aes"), ("SNMP_VER3_PRIVACY", "0a1b2c"), ("SNMP_VER3_PRIVACY_HEX", "1"),
    ("SNMP_Contact", "operations"), ("SNMP_Location", "hall2"),
]

# Row attributes in file order; None leaves the attribute out.
READ_ROWS = [
    # every flag, a conversion, a full record
    dict(Enable="Y", Community_Name="Public", Type="Int", On_Change="Y", On_Command="Y", On_Timer="Y",
         Time="500", Position="10", Bit="3", NumBits="12", Description="temperature",
         IP_Address="192.168.1.125", Conversion="Float * 10", Mnemonic="m1"),
    # disabled: takes no record
    dict(Enable="N", Community_Name="Public", Type="Int", Position="1", Bit="0", NumBits="1",
         Description="off", IP_Address="1.1.1.1", Conversion="None", Mnemonic=""),
    # string: NumBits in bytes x 8; texts longer than 16 cut; a bad octet counts 0; a padded conversion
    dict(Enable="y", Community_Name="communitynamelonger", Type="OCTET", On_Change="N", On_Command="n",
         On_Timer="N", Position="0x20", Bit="0", NumBits="4", Description="statusdescription1",
         IP_Address="10.0.0.300", Conversion=" float ", Mnemonic=""),
    # no Enable (enabled); values present but not numbers take the defaults 0, 0, 0 and 1
    dict(Community_Name="Private", Type="INT", Time="abc", Position="zz", Bit="q", NumBits="x",
         Description="", Mnemonic=""),
    # absent NumBits stays 0; absent Time and conversion 0
    dict(Enable="Y", Community_Name="Public", Type="String", Position="1023", Bit="0",
         IP_Address="1.2.3.4"),
]
WRITE_ROWS = [
    # the read-only fields (flags 0-2, Time, IP) stay 0 in a write record
    dict(Enable="Y", Community_Name="Private", Type="INT", On_Change="Y", Time="77", Position="100", Bit="7",
         NumBits="16", Description="setpoint", IP_Address="9.9.9.9", Conversion="Int * 1000", Mnemonic="w"),
    dict(Enable="N", Community_Name="Private", Type="INT", Position="0", Bit="0", NumBits="8"),
    dict(Enable="Y", Community_Name="Private", Type="String", Position="200", Bit="0", NumBits="16",
         Description="label", Conversion="Float / 1000"),
]

# The rows the window test types into model 17's window (dynamic map): the second read row is
# disabled. The window writes every attribute; these are the values that reach the bank.
WINDOW_READ_ROWS = [
    dict(Enable="Y", Community_Name="Public", Type="Int", On_Change="Y", On_Command="Y", On_Timer="Y",
         Time="250", Position="12", Bit="2", NumBits="10", Description="level", IP_Address="192.168.1.125",
         Conversion="Float * 100"),
    dict(Enable="N", Community_Name="Private"),
    dict(Enable="Y", Community_Name="Public", Type="String", On_Change="N", On_Command="N", On_Timer="N",
         Position="100", Bit="0", NumBits="8", Description="name", IP_Address="10.0.0.7", Conversion="None"),
]
WINDOW_WRITE_ROWS = [
    dict(Enable="Y", Community_Name="Private", Type="Int", Position="200", Bit="0", NumBits="16",
         Description="setpoint", Conversion="Int * 1000"),
]

CONVERSIONS = {"FLOAT": 1, "FLOAT * 10": 2, "FLOAT * 100": 3, "FLOAT / 10": 4, "FLOAT / 100": 5,
               "FLOAT * 1000": 6, "FLOAT / 1000": 7, "INT * 1000": 8}


def number(text, unreadable):
    """A whole number as typed: decimal or 0x hexadecimal; absent 0, unreadable the default."""
    if text is None:
        return 0
    t = text.strip()
    try:
        return int(t, 16) if t.lower().startswith("0x") else int(t, 10)
    except ValueError:
        return unreadable


def octet(text):
    try:
        v = int(text)
        return v if 0 <= v <= 255 else 0
    except ValueError:
        return 0


def record(model, row, read):
    rec = bytearray(48)
    is_int = (row.get("Type") or "").upper() == "INT"
    num_bits = number(row.get("NumBits"), 1)
    struct.pack_into("<HHH", rec, 0, number(row.get("Position"), 0), number(row.get("Bit"), 0),
                     num_bits if is_int else num_bits * 8)
    if model in (17, 18, 19, 30, 1018) and row.get("Conversion") is not None:
        rec[6] = CONVERSIONS.get(row["Conversion"].strip().upper(), 0)
    on = lambda key: (row.get(key) or "").upper() == "Y"
    flags = 8 if is_int else 0
    if read:
        flags |= 1 if on("On_Change") else 0
        flags |= 2 if on("On_Command") and model != 20 else 0
        flags |= 4 if on("On_Timer") else 0
        struct.pack_into("<I", rec, 8, number(row.get("Time"), 0))
        if row.get("IP_Address") is not None:
            parts = (row["IP_Address"].split(".") + ["0", "0", "0", "0"])[:4]
            a, b, c, d = (octet(p) for p in parts)
            struct.pack_into("<I", rec, 44, (a << 24) | (b << 16) | (c << 8) | d)
    rec[7] = flags
    for offset, key in ((12, "Community_Name"), (28, "Description")):
        raw = (row.get(key) or "").encode("latin-1")[:16]
        rec[offset:offset + len(raw)] = raw
    return bytes(rec)


def enabled(rows):
    return [r for r in rows if r.get("Enable") is None or r["Enable"].upper() == "Y"]


def trap_table(model, map_type, read_rows, write_rows):
    table = bytearray(24576)
    read, write = [], []
    if model == 20 or map_type == 1:
        read, write = enabled(read_rows), enabled(write_rows)
    for i, row in enumerate(read):
        table[48 * i:48 * i + 48] = record(model, row, True)
    for i, row in enumerate(write):
        table[12288 + 48 * i:12288 + 48 * i + 48] = record(model, row, False)
    return bytes(table), len(read), len(write)


class Block:
    def __init__(self):
        self.b = bytearray(2048)

    def u8(self, off, v):
        struct.pack_into("<B", self.b, off, v)

    def u16(self, off, v):
        struct.pack_into("<H", self.b, off, v)

    def u32(self, off, v):
        struct.pack_into("<I", self.b, off, v)

    def octets(self, off, a, b, c, d):
        self.b[off:off + 4] = bytes([a, b, c, d])

    def text(self, off, width, s):
        raw = s.encode("latin-1")[:width]
        self.b[off:off + width] = raw + bytes(width - len(raw))

    def finish(self):
        self.u32(2044, sum(self.b[:2044]) & 0xFFFFFFFF)
        return bytes(self.b)


def general_block(model, read_count, write_count):
    k = Block()
    # reset
    k.u32(0, 125000); k.u32(12, 9600); k.u16(16, 8); k.u16(52, 10000); k.u16(54, 10001); k.u16(56, 10001)
    k.u32(60, 9600); k.u16(64, 8); k.u8(131, 255)
    # constants (+96, +99 are 0 on all three)
    if model == 16:
        k.u16(52, 10000)
    elif model == 17:
        k.u16(52, 10000); k.u32(356, 2)
    elif model == 20:
        k.u16(52, 5000); k.u16(54, 44818); k.u16(56, 44818)
    # common PROFINET keys; the SNMP agents 16 and 17 keep the station name at +440
    k.octets(40, 10, 20, 30, 40)
    k.octets(44, 255, 255, 0, 0)
    k.octets(48, 10, 20, 30, 1)
    if model == 20:
        k.text(80, 16, "gatewaystation")
    else:
        k.text(440, 16, "gatewaystation")
    # family keys
    k.u32(116, 1024); k.u32(120, 1024); k.u32(300, 0)
    if model == 16:
        k.u8(97, 0x40 | 1 | 8)                   # Modbus slave, RS-485 ("0"), swap
        k.u32(12, 460800); k.u32(60, 460800)     # slave bit-rate index 9
        k.u16(18, 2); k.u16(66, 2)
        k.u32(24, 17)
    elif model == 17:
        k.octets(304, 172, 16, 5, 9)
        k.octets(308, 255, 255, 255, 128)
        k.octets(312, 255, 255, 255, 255)        # gateway not enabled
        k.u16(54, 1502)
        k.u16(58, 1)
        k.u8(97, 8)                              # swap
        k.u16(104, 0)
    elif model == 20:
        k.u16(104, 0)
        k.octets(304, 192, 168, 9, 5)            # fourth octet present but not a number: 5
        k.octets(308, 255, 255, 255, 0)
        k.octets(312, 192, 168, 9, 254)
        k.text(440, 16, "agentname")
    # the SNMP group: v1 and v3, AUTH PRIV (bits 4, 5), SHA (bit 7), AES (bit 9)
    k.u32(432, (1 << 0) | (1 << 2) | (1 << 4) | (1 << 5) | (1 << 7) | (1 << 9))
    k.text(488, 20, "operator")
    k.text(508, 16, "authpass")
    k.b[524:527] = bytes([0x0A, 0x1B, 0x2C])     # hexadecimal privacy password
    k.text(456, 16, "operations")
    k.text(472, 16, "hall2")
    # trap-table words
    k.u32(416, read_count); k.u32(420, write_count); k.u32(424, 0x68800); k.u32(428, 0x6B800)
    return k.finish()


def bank(model, map_type, read_rows=READ_ROWS, write_rows=WRITE_ROWS):
    table, read_count, write_count = trap_table(model, map_type, read_rows, write_rows)
    return general_block(model, read_count, write_count) + table


def pargen(map_type):
    body = "".join("<%s>%s</%s>" % (key, value, key) for key, value in PARGEN_KEYS)
    body += "<SNMP_MapType>%d</SNMP_MapType>" % map_type
    return "<Par_Gen>%s</Par_Gen><!--SW_VERSION = 1.100-->" % body


def trap_file():
    def row(attributes):
        return "<row %s/>" % " ".join('%s="%s"' % (k, v) for k, v in attributes.items())
    return ("<SNMP_Trap><SNMP_Trap_Read>" + "".join(row(r) for r in READ_ROWS)
            + "</SNMP_Trap_Read><SNMP_Trap_Write>" + "".join(row(r) for r in WRITE_ROWS)
            + "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.100-->")


def main():
    for map_type in (0, 1):
        with open("ParGen_map%d.xml" % map_type, "w", newline="") as f:
            f.write(pargen(map_type))
    with open("SNMP_Trap.xml", "w", newline="") as f:
        f.write(trap_file())
    for model, map_type in ((16, 1), (17, 1), (17, 0), (20, 1)):
        with open("bank_%d_map%d.bin" % (model, map_type), "wb") as f:
            f.write(bank(model, map_type))
    with open("bank_17_window.bin", "wb") as f:
        f.write(bank(17, 1, WINDOW_READ_ROWS, WINDOW_WRITE_ROWS))


if __name__ == "__main__":
    main()
