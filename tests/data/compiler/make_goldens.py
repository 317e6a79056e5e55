#!/usr/bin/env python3
"""Writes the fixture ParGen.xml and DeviceNet tables and the expected bank files of the models
whose bank.bin is the general block alone and of the DeviceNet master.

Each expected block is built here field by field from the documented offsets of the general
block, independently of the program: the reset values, the model's constants, then the values
the fixture keys stand for (list indices turned into bit rates by hand, address octets, the
disabled-gateway rule, the stop-bit rule). Run from this folder: python3 make_goldens.py
"""
import struct

# Fixture keys: every key the block-only models read, none left at its default.
FIXTURE = [
    ("PROFINET_IP1", "10"), ("PROFINET_IP2", "20"), ("PROFINET_IP3", "30"), ("PROFINET_IP4", "40"),
    ("PROFINET_SM1", "255"), ("PROFINET_SM2", "255"), ("PROFINET_SM3", "0"), ("PROFINET_SM4", "0"),
    ("PROFINET_GAT1", "10"), ("PROFINET_GAT2", "20"), ("PROFINET_GAT3", "30"), ("PROFINET_GAT4", "1"),
    ("PROFINET_EN_GAT", "1"),
    ("PROFINET_PORT", "34964"),
    # 24 characters: the block keeps the first 16.
    ("PROFINET_NAME_STA", "gatewaystationnumberabcd"),
    ("PROFINET_NB_IN", "300"), ("PROFINET_NB_OUT", "301"),
    ("DNETS_ID_DEV", "33"), ("DNETS_BAUDRATE", "1"), ("DNETS_NB_IN", "100"), ("DNETS_NB_OUT", "101"),
    ("MODBUS_SLAVE_SERIAL", "0"), ("MODBUS_SLAVE_BAUDRATE", "9"), ("MODBUS_SLAVE_PARITY", "2"),
    ("MODBUS_SLAVE_STOPBITS", "1"), ("MODBUS_SLAVE_IDDEVICE", "17"), ("MODBUS_SLAVE_READ_INPUT_REG", "1"),
    ("MODBUS_SLAVE_NB_IN", "200"), ("MODBUS_SLAVE_NB_OUT", "201"),
    ("SERIAL_SERIAL", "0"), ("SERIAL_BAUDRATE", "6"), ("SERIAL_PARITY", "1"),
    ("Modbus_TCP_Slave_IP1", "172"), ("Modbus_TCP_Slave_IP2", "16"), ("Modbus_TCP_Slave_IP3", "5"),
    ("Modbus_TCP_Slave_IP4", "9"),
    ("Modbus_TCP_Slave_SM1", "255"), ("Modbus_TCP_Slave_SM2", "255"), ("Modbus_TCP_Slave_SM3", "255"),
    ("Modbus_TCP_Slave_SM4", "128"),
    ("Modbus_TCP_Slave_GAT1", "172"), ("Modbus_TCP_Slave_GAT2", "16"), ("Modbus_TCP_Slave_GAT3", "5"),
    ("Modbus_TCP_Slave_GAT4", "1"),
    ("Modbus_TCP_Slave_EN_GAT", "0"),
    ("Modbus_TCP_Slave_Port", "1502"), ("Modbus_TCP_Slave_READ_INPUT_REG", "1"),
    ("MODBUS_TCP_Slave_NB_IN", "250"), ("MODBUS_TCP_Slave_NB_OUT", "251"),
    ("EtherNetIP_IP1", "10"), ("EtherNetIP_IP2", "1"), ("EtherNetIP_IP3", "1"), ("EtherNetIP_IP4", "abc"),
    ("EtherNetIP_SM1", "255"), ("EtherNetIP_SM2", "0"), ("EtherNetIP_SM3", "0"), ("EtherNetIP_SM4", "0"),
    ("EtherNetIP_GAT1", "10"), ("EtherNetIP_GAT2", "1"), ("EtherNetIP_GAT3", "1"), ("EtherNetIP_GAT4", "254"),
    ("EtherNetIP_EN_GAT", "1"),
    ("PROFIBUS_SLAVE_ID_DEV", "42"), ("PROFIBUS_SLAVE_NB_IN", "120"), ("PROFIBUS_SLAVE_NB_OUT", "121"),
    ("Ethernet_IP1", "192"), ("Ethernet_IP2", "168"), ("Ethernet_IP3", "7"), ("Ethernet_IP4", "7"),
    ("Ethernet_SM1", "255"), ("Ethernet_SM2", "255"), ("Ethernet_SM3", "255"), ("Ethernet_SM4", "0"),
    ("Ethernet_GAT1", "192"), ("Ethernet_GAT2", "168"), ("Ethernet_GAT3", "7"), ("Ethernet_GAT4", "1"),
    ("Ethernet_EN_GAT", "1"),
    ("Ethernet_TCP_Port", "6000"), ("Ethernet_UDP_Port", "6001"),
    ("DNETM_ID_DEV", "7"), ("DNETM_BAUDRATE", "0"),
    ("PROFINET_ENABLE_DIAGNOSTIC", "1"), ("PROFINET_DIAGNOSTIC_ADDRESS", "40"),
]

# DeviceNet master tables: three slaves, offsets with gaps, rows beyond the byte counts and a
# fourth offsets node without a slave (both ignored).
DEVICENET_NET = (
    '<DNET_Net>'
    '<row ID="5" NB_IN="4" NB_OUT="2" Reset_DeviceNet="Y" Reset_PROFINET="N" Mnemonic="drive"/>'
    '<row ID="12" NB_IN="8" NB_OUT="3" Reset_DeviceNet=" y " Reset_PROFINET="Y" Mnemonic="valve"/>'
    '<row ID="63" NB_IN="2" NB_OUT="0" Reset_DeviceNet="" Reset_PROFINET="" Mnemonic=""/>'
    '</DNET_Net><!--SW_VERSION = 1.102-->'
)


def offsets_node(inputs, outputs):
    rows = lambda values: "".join('<row Offset="%s" Mnemonic=""/>' % v for v in values)
    return "<Nodo_DNET><ByteIN>%s</ByteIN><ByteOUT>%s</ByteOUT></Nodo_DNET>" % (rows(inputs), rows(outputs))


DEVICENET_OFFSETS = (
    "<Define_Offset>"
    + offsets_node(["10", "None", "11", "100"], ["0", "None"])
    + offsets_node(["20", "21"], ["None", "5", "6", "7"])
    + offsets_node(["1437", "x", "50"], [])
    + offsets_node(["30"], ["31"])
    + "</Define_Offset><!--SW_VERSION = 1.102-->"
)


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


def reset():
    k = Block()
    k.u32(0, 125000)
    k.u32(12, 9600)
    k.u16(16, 8)
    k.u16(52, 10000)
    k.u16(54, 10001)
    k.u16(56, 10001)
    k.u32(60, 9600)
    k.u16(64, 8)
    k.u8(131, 255)
    return k


def reset31():
    k = Block()
    k.u32(0, 250000)
    k.u32(12, 9600)
    k.octets(40, 192, 168, 2, 205)
    k.octets(44, 255, 255, 255, 0)
    k.octets(48, 255, 255, 255, 255)
    k.u16(52, 5000)
    k.u16(54, 10001)
    k.u16(56, 10001)
    k.u32(60, 9600)
    return k


def profinet_box(k):
    k.octets(40, 10, 20, 30, 40)
    k.octets(44, 255, 255, 0, 0)
    k.octets(48, 10, 20, 30, 1)
    k.text(80, 16, "gatewaystationnu")


def constants(model, k):
    if model == 2:
        k.u16(52, 5000); k.u8(96, 0xC0); k.u8(97, 0); k.u8(99, 4)
    elif model in (5, 26):
        k.u16(52, 5000); k.u8(96, 2); k.u8(97, 0x40)
    elif model == 9:
        k.u8(96, 2); k.u8(97, 8)
    elif model == 12:
        k.u16(52, 5000); k.u8(96, 0x42)
    elif model == 13:
        k.u16(52, 5000); k.u16(54, 0); k.u16(56, 0)
    elif model == 23:
        k.u16(52, 10000)


def defaults(model):
    k = reset31() if model == 31 else reset()
    constants(model, k)
    return k.finish()


def with_fixture(model):
    if model == 31:
        k = reset31()
        profinet_box(k)
        k.u32(120, 300)          # PROFINET_NB_IN goes to +120 on this model
        k.u32(116, 301)
        k.octets(304, 192, 168, 7, 7)
        k.octets(308, 255, 255, 255, 0)
        k.octets(312, 192, 168, 7, 1)
        k.u16(54, 6000)
        k.u16(104, 6001)
        return k.finish()
    k = reset()
    constants(model, k)
    profinet_box(k)
    if model == 2:
        k.u32(28, 33)
        k.u32(0, 250000)         # DeviceNet index 1
        k.u32(116, 100)
        k.u32(120, 101)
    elif model in (5, 26):
        k.u8(97, 0x41)           # RS-485 ("0") adds bit 0 to 0x40
        k.u32(12, 460800); k.u32(60, 460800)   # slave index 9
        k.u16(18, 2); k.u16(66, 2)
        k.u32(24, 17)
        k.u32(20, 2); k.u32(68, 2)             # one stop bit is coded 2
        k.u16(58, 1)
        k.u32(116, 200)
        k.u32(120, 201)
    elif model == 9:
        k.u8(97, 9)
        k.u32(116, 300)
        k.u32(120, 301)
        k.u32(12, 57600); k.u32(60, 57600)     # serial index 6
        k.u16(18, 1); k.u16(66, 1)
    elif model == 12:
        k.octets(304, 172, 16, 5, 9)
        k.octets(308, 255, 255, 255, 128)
        k.octets(312, 255, 255, 255, 255)      # gateway not enabled
        k.u16(54, 1502)
        k.u16(58, 1)
        k.u32(116, 250)
        k.u32(120, 251)
    elif model == 13:
        k.u32(120, 300)
        k.u32(116, 301)
        k.octets(304, 10, 1, 1, 5)             # fourth octet present but not a number
        k.octets(308, 255, 0, 0, 0)
        k.octets(312, 10, 1, 1, 254)
    elif model == 23:
        k.u8(129, 42)
        k.u32(120, 120)
        k.u32(116, 121)
    return k.finish()


def devicenet_bank(with_files):
    bank = bytearray(16384)
    for off in range(2048, 14336):
        bank[off] = 0xFF
    k = reset()
    k.u16(52, 5000)
    k.u32(212, 0x65000)
    k.u32(216, 0x66800)
    k.u32(220, 0x64800)
    if with_files:
        # slave records: MAC ID, bytes in, bytes out, flags, input start, output start
        slaves = [(5, 4, 2, 1, 0, 0), (12, 8, 3, 3, 4, 2), (63, 2, 0, 0, 12, 5)]
        for i, (mac, nin, nout, flags, istart, ostart) in enumerate(slaves):
            base = 16 * i
            struct.pack_into("<B", bank, base, mac)
            struct.pack_into("<HH", bank, base + 4, nin, nout)
            struct.pack_into("<HHH", bank, base + 10, flags, istart, ostart)
        inputs = [(5 * 1024 + 0, 10), (5 * 1024 + 2, 11), (5 * 1024 + 3, 100),
                  (12 * 1024 + 0, 20), (12 * 1024 + 1, 21), (63 * 1024 + 0, 1437)]
        outputs = [(5 * 1024 + 0, 0), (12 * 1024 + 1, 5), (12 * 1024 + 2, 6)]
        for i, (source, offset) in enumerate(inputs):
            struct.pack_into("<HH", bank, 2048 + 4 * i, source, offset)
        for i, (source, offset) in enumerate(outputs):
            struct.pack_into("<HH", bank, 8192 + 4 * i, source, offset)
        k.u32(124, len(slaves))
        k.u32(136, len(inputs))
        k.u32(140, len(outputs))
        profinet_box(k)
        k.u32(116, 300)
        k.u32(120, 301)
        k.u32(300, 41)           # diagnostics on at address 40
        k.u8(128, 7)
        k.u32(0, 125000)         # DeviceNet index 0
    bank[14336:16384] = k.finish()
    return bytes(bank)


def main():
    body = "".join("<%s>%s</%s>" % (key, value, key) for key, value in FIXTURE)
    with open("pargen_full.xml", "w", newline="") as f:
        f.write("<Par_Gen>%s</Par_Gen><!--SW_VERSION = 1.000-->" % body)
    for model in (2, 5, 9, 12, 13, 23, 26, 31):
        with open("block_only_%d_defaults.bin" % model, "wb") as f:
            f.write(defaults(model))
        with open("block_only_%d_fixture.bin" % model, "wb") as f:
            f.write(with_fixture(model))
    with open("devicenet/DNETM_Net.xml", "w", newline="") as f:
        f.write(DEVICENET_NET)
    with open("devicenet/DNETM_DefOff.xml", "w", newline="") as f:
        f.write(DEVICENET_OFFSETS)
    with open("devicenet_master_empty.bin", "wb") as f:
        f.write(devicenet_bank(False))
    with open("devicenet_master_fixture.bin", "wb") as f:
        f.write(devicenet_bank(True))


if __name__ == "__main__":
    main()
