#!/usr/bin/env python3
"""Writes the J1939 (model type 6) and NMEA 2000 (model type 7) fixture projects and the bank
files expected from them, plus the banks of model type 14 without any file.

Each expected record is placed here byte by byte at its documented offset from what the fixture
rows stand for, worked out by hand in the comments: the identifier composed field by field, the
running data offsets, the sending-mode and packet flags. The general blocks reuse the block
builder of ../make_goldens.py. Run from this folder: python3 make_frame_goldens.py
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from make_goldens import Block, reset  # noqa: E402

RECORDS = 512
RECORD = 32

PROFINET_KEYS = [
    ("PROFINET_IP1", "10"), ("PROFINET_IP2", "20"), ("PROFINET_IP3", "30"), ("PROFINET_IP4", "40"),
    ("PROFINET_SM1", "255"), ("PROFINET_SM2", "255"), ("PROFINET_SM3", "0"), ("PROFINET_SM4", "0"),
    ("PROFINET_GAT1", "10"), ("PROFINET_GAT2", "20"), ("PROFINET_GAT3", "30"), ("PROFINET_GAT4", "1"),
    ("PROFINET_EN_GAT", "1"), ("PROFINET_NAME_STA", "framegateway"),
]

J1939_KEYS = PROFINET_KEYS + [
    ("J1939_BAUDRATE", "6"),          # 500000 bit/s
    ("J1939_TIMEOUT", "3"),           # 3000 ms in the records of "Cancel Data" rows
    ("J1939_PEER_TO_PEER", "1"),      # receive identifiers without source address
    ("J1939_ID", "17"),
    ("J1939_EN_NOT_STANDARD_CANCEL_DATA", "1"), ("J1939_NOT_STANDARD_CANCEL_DATA_VALUE", "254"),
]

NMEA_KEYS = PROFINET_KEYS + [
    ("NMEA2000_BAUDRATE", "4"),       # 125000 bit/s
    ("NMEA2000_TIMEOUT", "2"),        # 2000 ms
    ("NMEA2000_PEER_TO_PEER", "0"),   # receive identifiers keep the source address
]


def row(**attributes):
    return "<row %s/>" % " ".join('%s="%s"' % (k, v) for k, v in attributes.items())


# J1939 receive rows, with what each gives (peer to peer on: the source address is left out).
J1939_RECEIVE = [
    # single frame, whole: id 0x00FEEE00, time-out 3000, offset 0, start 0, 8 bytes
    row(DP="0", PGN="65262", SA="5", TP="N", TP_Start="", TP_NByte="", Delete="Y", Mnemonic="engine temp"),
    # transport protocol, hexadecimal PGN: id 0x01FECA00, offset 8, start 2, 20 bytes, multi-packet
    row(DP="1", PGN="0xFECA", SA="3", TP="Y", TP_Start="2", TP_NByte="20", Delete="N", Mnemonic="dm1"),
    # single frame, part of it: id 0x00F00400, time-out 3000, offset 28, start 3, 5 bytes
    row(DP="0", PGN="61444", SA="0", TP="N", TP_Start="3", TP_NByte="5", Delete="Y", Mnemonic="eec1"),
    # transport protocol, TP_Start absent (0), SA not a number (0 anyway): offset 33, 100 bytes
    row(DP="0", PGN="65265", SA="x", TP="Y", TP_NByte="100", Delete="N", Mnemonic=""),
    # single frame of 0 bytes: offset 133, start 0, 0 bytes
    row(DP="0", PGN="65000", SA="7", TP="N", TP_Start="0", TP_NByte="0", Delete="N", Mnemonic=""),
]
J1939_RECEIVE_RECORDS = [
    # identifier, timeout, offset, start, count, multi-packet, flags
    (0x00FEEE00, 3000, 0, 0, 8, 0, 0),
    (0x01FECA00, 0, 8, 2, 20, 1, 0),
    (0x00F00400, 3000, 28, 3, 5, 0, 0),
    (0x00FEF100, 0, 33, 0, 100, 1, 0),
    (0x00FDE800, 0, 133, 0, 0, 0, 0),
]

# J1939 transmit rows: every sending mode, the older T_Type forms, multi-packet sizes.
J1939_TRANSMIT = [
    # on request, empty Num Byte (8): 6<<26 | 0xFF00<<8 | 1 = 0x18FF0001; flags 0x41
    row(Priority="6", DP="0", PGN="65280", SA="1", TP_NByte="", On_Request="Y", On_Data_Change="N",
        On_Timer="N", SendTimer="", Mnemonic="request"),
    # data page 1 with a PGN that holds the page bit already: 3<<26 | 1<<24 | 0x1FF00<<8 | 2
    # = 0x0C000000 | 0x01000000 | 0x01FF0000 | 2 = 0x0DFF0002 (a sum would give 0x0EFF0002);
    # data change and timer 250 ms, 20 bytes: multi-packet; flags 0x31
    row(Priority="3", DP="1", PGN="0x1FF00", SA="2", TP_NByte="20", On_Request="N", On_Data_Change="Y",
        On_Timer="Y", SendTimer="250", Mnemonic="both"),
    # older form, data change in lower case: period 0, flags 0x21; 7<<26 | 0xF003<<8 = 0x1CF00300
    row(Priority="7", DP="0", PGN="61443", SA="0", T_Type="on data change", SendTimer="500", TP_NByte="8"),
    # older form, any other text: timer with SendTimer 1000, flags 0x11; 9 bytes: multi-packet;
    # 2<<26 | 0xFDE8<<8 | 9 = 0x08FDE809
    row(Priority="2", DP="0", PGN="65000", SA="9", T_Type="Cyclic", SendTimer="1000", TP_NByte="9"),
    # older form "On Timer": timer 10 ms, flags 0x11, 1 byte; 0<<26 | 0 | 255 = 0x000000FF
    row(Priority="0", DP="0", PGN="0", SA="255", T_Type="On Timer", SendTimer="10", TP_NByte="1"),
    # all three modes, 100 bytes: flags 0x71, period 65535; 5<<26 | 0xFEF1<<8 | 4 = 0x14FEF104
    row(Priority="5", DP="0", PGN="65265", SA="4", TP_NByte="100", On_Request="Y", On_Data_Change="Y",
        On_Timer="Y", SendTimer="65535", Mnemonic="all"),
    # no sending mode, 8 bytes: flags 0x01; 4<<26 | 0xEA00<<8 | 8 = 0x10EA0008
    row(Priority="4", DP="0", PGN="59904", SA="8", TP_NByte="8", On_Request="N", On_Data_Change="N",
        On_Timer="N", SendTimer="", Mnemonic=""),
]
J1939_TRANSMIT_RECORDS = [
    # identifier, period, offset, count, multi-packet, flags
    (0x18FF0001, 0, 0, 8, 0, 0x41),
    (0x0DFF0002, 250, 8, 20, 1, 0x31),
    (0x1CF00300, 0, 28, 8, 0, 0x21),
    (0x08FDE809, 1000, 36, 9, 1, 0x11),
    (0x000000FF, 10, 45, 1, 0, 0x11),
    (0x14FEF104, 65535, 46, 100, 1, 0x71),
    (0x10EA0008, 0, 146, 8, 0, 0x01),
]

# NMEA 2000 receive rows (peer to peer off: identifiers keep the source address).
NMEA_RECEIVE = [
    # single frame, whole: 127250<<8 | 1 = 0x01F11201; time-out 2000; offset 0, 8 bytes
    row(PGN="127250", SA="1", TP="N", FP="N", TP_Start="", TP_NByte="", Delete="Y", Mnemonic="heading"),
    # fast packet: 129029<<8 | 2 = 0x01F80502; offset 8, 43 bytes, multi-packet, flags 0x04
    row(PGN="129029", SA="2", TP="N", FP="Y", TP_Start="0", TP_NByte="43", Delete="N", Mnemonic="gnss"),
    # transport protocol: 126464<<8 | 3 = 0x01EE0003; offset 51, start 10, 100 bytes, flags 0x02
    row(PGN="126464", SA="3", TP="Y", FP="N", TP_Start="10", TP_NByte="100", Delete="N", Mnemonic=""),
    # both ticked: 130306<<8 | 4 = 0x01FD0204; offset 151, 50 bytes, flags 0x06
    row(PGN="130306", SA="4", TP="Y", FP="Y", TP_Start="0", TP_NByte="50", Delete="Y", Mnemonic="wind"),
    # single frame, part: 127488<<8 | 5 = 0x01F20005; offset 201, start 2, 6 bytes
    row(PGN="127488", SA="5", TP="N", FP="N", TP_Start="2", TP_NByte="6", Delete="N", Mnemonic=""),
]
NMEA_RECEIVE_RECORDS = [
    (0x01F11201, 2000, 0, 0, 8, 0, 0x00),
    (0x01F80502, 0, 8, 0, 43, 1, 0x04),
    (0x01EE0003, 0, 51, 10, 100, 1, 0x02),
    (0x01FD0204, 2000, 151, 0, 50, 1, 0x06),
    (0x01F20005, 0, 201, 2, 6, 0, 0x00),
]

NMEA_TRANSMIT = [
    # on request, 8 bytes, single frame: 2<<26 | 127250<<8 | 10 = 0x09F1120A; flags 0x41
    row(Priority="2", PGN="127250", SA="10", FP="N", TP_NByte="8", On_Request="Y", On_Data_Change="N",
        On_Timer="N", SendTimer="", Mnemonic=""),
    # fast packet of 240 bytes (over 233): flags 0x01|0x02|0x04|0x10 = 0x17, timer 1000 ms;
    # 3<<26 | 129029<<8 | 10 = 0x0DF8050A
    row(Priority="3", PGN="129029", SA="10", FP="Y", TP_NByte="240", On_Request="N", On_Data_Change="N",
        On_Timer="Y", SendTimer="1000", Mnemonic="gnss"),
    # fast packet of 233 bytes: flags 0x01|0x04|0x20 = 0x25; 6<<26 | 130306<<8 | 10 = 0x19FD020A
    row(Priority="6", PGN="130306", SA="10", FP="Y", TP_NByte="233", On_Request="N", On_Data_Change="Y",
        On_Timer="N", SendTimer="", Mnemonic=""),
    # 9 bytes without fast packet: multi-packet, flags 0x03; 7<<26 | 126720<<8 | 10 = 0x1DEF000A
    row(Priority="7", PGN="126720", SA="10", FP="N", TP_NByte="9", On_Request="N", On_Data_Change="N",
        On_Timer="N", SendTimer="", Mnemonic=""),
    # 0 bytes: flags 0x01; 0<<26 | 60928<<8 | 10 = 0x00EE000A
    row(Priority="0", PGN="60928", SA="10", FP="N", TP_NByte="0", On_Request="N", On_Data_Change="N",
        On_Timer="N", SendTimer="", Mnemonic=""),
    # T_Type means nothing in NMEA 2000 files: the check boxes rule, data change, flags 0x21;
    # 4<<26 | 65280<<8 | 10 = 0x10FF000A
    row(Priority="4", PGN="65280", SA="10", FP="N", TP_NByte="8", T_Type="On Timer", On_Request="N",
        On_Data_Change="Y", On_Timer="N", SendTimer="", Mnemonic=""),
]
NMEA_TRANSMIT_RECORDS = [
    (0x09F1120A, 0, 0, 8, 0, 0x41),
    (0x0DF8050A, 1000, 8, 240, 1, 0x17),
    (0x19FD020A, 0, 248, 233, 1, 0x25),
    (0x1DEF000A, 0, 481, 9, 1, 0x03),
    (0x00EE000A, 0, 490, 0, 0, 0x01),
    (0x10FF000A, 0, 490, 8, 0, 0x21),
]


def frame_bank(receive, transmit):
    bank = bytearray(2 * RECORDS * RECORD)
    for table in range(2):
        for i in range(RECORDS):
            at = (table * RECORDS + i) * RECORD
            struct.pack_into("<III", bank, at, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF)
            bank[at + 30] = table  # 0 receive, 1 transmit
    for i, (ident, timeout, offset, start, count, multi, flags) in enumerate(receive):
        at = i * RECORD
        struct.pack_into("<IIIHHH", bank, at, ident, 0, timeout, offset, start, count)
        struct.pack_into("<HB", bank, at + 28, multi, flags)
    for i, (ident, period, offset, count, multi, flags) in enumerate(transmit):
        at = (RECORDS + i) * RECORD
        struct.pack_into("<IIIHHH", bank, at, ident, period, 0xFFFFFFFF, offset, 0, count)
        struct.pack_into("<HB", bank, at + 28, multi, flags)
    return bytes(bank)


def profinet_box(k):
    k.octets(40, 10, 20, 30, 40)
    k.octets(44, 255, 255, 0, 0)
    k.octets(48, 10, 20, 30, 1)
    k.text(80, 16, "framegateway")


def frame_block(model, with_files):
    k = reset()
    k.u16(52, 5000)
    k.u8(96, 2)
    k.u8(99, 0x10 if model in (6, 14) else 0x30)
    if model in (6, 14):
        k.u8(131, 255)
    if not with_files:
        # No ParGen.xml and no tables: both areas empty, each stored as 1.
        k.u32(116, 1)
        k.u32(120, 1)
        return k.finish()
    profinet_box(k)
    if model == 6:
        k.u32(0, 500000)
        k.u32(28, 17)
        k.u8(131, 254)
        k.u32(152, 1)
        receive, transmit = J1939_RECEIVE_RECORDS, J1939_TRANSMIT_RECORDS
        transmit_sizes = [r[3] for r in transmit]
    else:
        k.u32(0, 125000)
        receive, transmit = NMEA_RECEIVE_RECORDS, NMEA_TRANSMIT_RECORDS
        transmit_sizes = [r[3] for r in transmit]
    k.u32(116, sum(r[4] for r in receive))   # J1939 133, NMEA 2000 207
    k.u32(120, sum(transmit_sizes))          # J1939 154, NMEA 2000 498
    k.u32(144, len(receive))
    k.u32(148, len(transmit))
    return k.finish()


def write(path, data, mode="w"):
    with open(path, mode, **({"newline": ""} if mode == "w" else {})) as f:
        f.write(data)


def table_file(root, rows, version):
    return "<%s>%s</%s><!--SW_VERSION = %s-->" % (root, "".join(rows), root, version)


def par_gen(keys):
    body = "".join("<%s>%s</%s>" % (key, value, key) for key, value in keys)
    return "<Par_Gen>%s</Par_Gen><!--SW_VERSION = 1.000-->" % body


def main():
    os.makedirs("j1939_6", exist_ok=True)
    os.makedirs("nmea_7", exist_ok=True)
    write("j1939_6/ParGen.xml", par_gen(J1939_KEYS))
    write("j1939_6/J1939_Rec_Frames.xml", table_file("Receive_J1939", J1939_RECEIVE, "1.203"))
    write("j1939_6/J1939_Send_Frames.xml", table_file("Receive_J1939", J1939_TRANSMIT, "1.203"))
    write("nmea_7/ParGen.xml", par_gen(NMEA_KEYS))
    write("nmea_7/NMEA_Rec_Frames.xml", table_file("Receive_NMEA_2000", NMEA_RECEIVE, "1.003"))
    write("nmea_7/NMEA_Send_Frames.xml", table_file("Receive_NMEA_2000", NMEA_TRANSMIT, "1.003"))
    write("j1939_6_bank1.bin", frame_block(6, True), "wb")
    write("j1939_6_bank2.bin", frame_bank(J1939_RECEIVE_RECORDS, J1939_TRANSMIT_RECORDS), "wb")
    write("nmea_7_bank1.bin", frame_block(7, True), "wb")
    write("nmea_7_bank2.bin", frame_bank(NMEA_RECEIVE_RECORDS, NMEA_TRANSMIT_RECORDS), "wb")
    write("empty_14_bank1.bin", frame_block(14, False), "wb")
    write("empty_bank2.bin", frame_bank([], []), "wb")


if __name__ == "__main__":
    main()
