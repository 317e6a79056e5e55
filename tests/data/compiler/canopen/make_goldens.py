#!/usr/bin/env python3
"""Writes the CANopen fixture tables and the bank files model types 8 and 24 must make of them.

The fixture is a project without ParGen.xml, so each general block is the reset record with the
model's constants, plus what the CANopen tables put into it: the six counts at +172, and for
model type 8 the restart bits at +540 and the node count at +556. bank2.bin is laid out record
by record from the documented offsets: six tables of 32-byte records (512, 512, 256, 256, 128,
128), each record reset to zeros with eight 0xFFFF places at 12..27 unless a row fills it.
Run from this folder: python3 make_goldens.py
"""
import struct

ROOT = "EtherNetIP_to_SDO_CANopen"


def attrs(pairs):
    return " ".join('%s="%s"' % (k, v) for k, v in pairs)


def sdo_server_row(index, sub, nbyte, places):
    places = list(places) + [""] * (4 - len(places))
    return [("Index", index), ("SubIndex", sub), ("NByte", nbyte)] + \
        [("Address_B%d" % (i + 1), p) for i, p in enumerate(places)] + [("Mnemonic", "")]


def sdo_client_row(device, index, sub, nbyte, poll, places, on_change=None):
    places = list(places) + [""] * (4 - len(places))
    row = [("Device_ID", device), ("Index", index), ("SubIndex", sub), ("NByte", nbyte), ("Poll_Time", poll)]
    if on_change is not None:
        row.append(("On_Change", on_change))
    return row + [("Address_B%d" % (i + 1), p) for i, p in enumerate(places)] + [("Mnemonic", "x")]


def pdo_row(cob, dim, places, time_name, time, on_change=None):
    places = list(places) + [""] * (8 - len(places))
    row = [("COB-ID", cob), ("Dimension", dim)] + [("Address_B%d" % (i + 1), p) for i, p in enumerate(places)]
    row.append((time_name, time))
    if on_change is not None:
        row.append(("On_Change", on_change))
    return row + [("Mnemonic", "")]


def grouped(groups):
    xml = "<%s>" % ROOT
    for name, rows in groups:
        xml += "<%s>%s</%s>" % (name, "".join("<row %s/>" % attrs(r) for r in rows), name)
    return xml + "</%s>" % ROOT


SERVER = [
    ("SDO_Read", [
        sdo_server_row("0x2000", "1", "2", ["10", "11"]),
        # Three bytes store two places; the third cell is never read, whatever it holds.
        sdo_server_row("8193", "0xFF", "3", ["1", "2", "junk"]),
        sdo_server_row("0x7FFF", "0", "4", ["100", "101", "102", "0x5A0"]),
    ]),
    ("SDO_Write", [sdo_server_row("0x3000", "2", "1", ["1439"])]),
]
CLIENT = [
    ("SDO_Read", [sdo_client_row("5", "0x1018", "1", "4", "1000", ["200", "201", "202", "203"])]),
    ("SDO_Write", [
        sdo_client_row("127", "0xFFFF", "0", "2", "0", ["7", "8"], "Y"),
        sdo_client_row("0x10", "0x2000", "3", "1", "100000000", ["9"], "N"),
        sdo_client_row("1", "0x2001", "4", "1", "5", ["12"], ""),
    ]),
]
PDO = [
    ("Receive_PDO", [
        pdo_row("0x181", "3", ["0", "1", "2"], "TimeOut", "500"),
        pdo_row("0x7FF", "8", [str(10 + k) for k in range(8)], "TimeOut", "0"),
    ]),
    ("Transmit_PDO", [
        pdo_row("0x201", "1", ["5"], "Send_Time", "100", "Y"),
        pdo_row("0x202", "2", ["6", "7"], "Send_Time", "0", "N"),
    ]),
]
# Node-list values that are missing or not numbers count as 0.
NODES = [("3", "1000", "3"), ("127", "65535", "255"), ("x", "", "2")]
RESTART = {0, 9, 126}  # rows (node - 1) enabled


def node_guard_xml():
    rows = "".join('<row NodeID="%s" GuardTime="%s" LifeTimeFactor="%s" Mnemonic=""/>' % n for n in NODES)
    return "<Node_Guarding>%s</Node_Guarding><!--SW_VERSION = 1.503-->" % rows


def restart_xml():
    rows = "".join('<row Enable_ReStart="%s" Mnemonic=""/>' % ("Y" if n in RESTART else "N") for n in range(127))
    return "<Enable_ReStart_CANopen>%s</Enable_ReStart_CANopen><!--SW_VERSION = 1.503-->" % rows


def num(text):
    t = text.strip()
    return int(t, 16) if t.lower().startswith("0x") else int(t)


def reset_record(b, at):
    b[at:at + 32] = bytes(12) + b"\xff" * 16 + bytes(4)


def sdo_record(b, at, row, client, write):
    r = dict(row)
    nbyte = num(r["NByte"])
    struct.pack_into("<IHBBI", b, at, 0, num(r["Index"]), num(r["SubIndex"]),
                     num(r["Device_ID"]) if client else 0, num(r["Poll_Time"]) if client else 0)
    struct.pack_into("<4H", b, at + 12, 0, 0, 0, 0)
    places = [num(r["Address_B1"]),
              num(r["Address_B2"]) if nbyte >= 2 else 0,
              num(r["Address_B3"]) if nbyte >= 4 else 0,
              num(r["Address_B4"]) if nbyte >= 4 else 0]
    struct.pack_into("<4H", b, at + 20, *places)
    kind = 0
    if write:
        kind = 3 if client and r.get("On_Change") == "Y" else 1
    struct.pack_into("<BBH", b, at + 28, nbyte, kind, 0)


def pdo_record(b, at, row, transmit):
    r = dict(row)
    dim = num(r["Dimension"])
    time = num(r["Send_Time"] if transmit else r["TimeOut"])
    struct.pack_into("<III", b, at, num(r["COB-ID"]), 0, time)
    places = [num(r["Address_B%d" % (k + 1)]) if dim >= k + 1 else 0 for k in range(8)]
    struct.pack_into("<8H", b, at + 12, *places)
    kind = (3 if r["On_Change"] == "Y" else 1) if transmit else 0
    struct.pack_into("<BBH", b, at + 28, dim, kind, 0)


def bank2():
    b = bytearray(57344)
    tables = [  # (first record, records, rows, writer)
        (0, 512, SERVER[0][1], lambda at, r: sdo_record(b, at, r, False, False)),
        (512, 512, SERVER[1][1], lambda at, r: sdo_record(b, at, r, False, True)),
        (1024, 256, CLIENT[0][1], lambda at, r: sdo_record(b, at, r, True, False)),
        (1280, 256, CLIENT[1][1], lambda at, r: sdo_record(b, at, r, True, True)),
        (1536, 128, PDO[0][1], lambda at, r: pdo_record(b, at, r, False)),
        (1664, 128, PDO[1][1], lambda at, r: pdo_record(b, at, r, True)),
    ]
    for first, count, rows, write in tables:
        for i in range(count):
            reset_record(b, (first + i) * 32)
        for i, row in enumerate(rows):
            write((first + i) * 32, row)
    return bytes(b)


def general_block(model):
    k = bytearray(2048)
    # Reset record.
    struct.pack_into("<I", k, 0, 125000)
    struct.pack_into("<I", k, 12, 9600)
    struct.pack_into("<H", k, 16, 8)
    struct.pack_into("<HHH", k, 52, 10000, 10001, 10001)
    struct.pack_into("<I", k, 60, 9600)
    struct.pack_into("<H", k, 64, 8)
    k[131] = 255
    # Constants of models 8 and 24.
    k[96], k[97], k[99] = 2, 0, 2
    if model == 8:
        struct.pack_into("<I", k, 560, 0x68800)
    # The six table counts.
    counts = [len(SERVER[0][1]), len(SERVER[1][1]), len(CLIENT[0][1]), len(CLIENT[1][1]),
              len(PDO[0][1]), len(PDO[1][1])]
    struct.pack_into("<6I", k, 172, *counts)
    if model == 8:
        for n in RESTART:
            k[540 + n // 8] |= 1 << (n % 8)
        struct.pack_into("<I", k, 556, len(NODES))
    struct.pack_into("<I", k, 2044, sum(k[:2044]) & 0xFFFFFFFF)
    return bytes(k)


def lenient(text):
    try:
        return num(text)
    except ValueError:
        return 0


def node_list():
    b = bytearray(512)
    for i, (node, guard, factor) in enumerate(NODES):
        struct.pack_into("<HBB", b, 4 * i, lenient(guard), lenient(node), lenient(factor))
    return bytes(b)


def main():
    files = {
        "SDO_Server_CANopen.xml": grouped(SERVER),
        "SDO_Client_CANopen.xml": grouped(CLIENT),
        "PDO_CANopen.xml": grouped(PDO),
        "NodeGuard.xml": node_guard_xml(),
        "ReStart_CANopen.xml": restart_xml(),
    }
    for name, text in files.items():
        with open(name, "w", newline="") as f:
            f.write(text)
    with open("bank1_8.bin", "wb") as f:
        f.write(general_block(8) + node_list())
    with open("bank1_24.bin", "wb") as f:
        f.write(general_block(24))
    with open("bank2.bin", "wb") as f:
        f.write(bank2())


if __name__ == "__main__":
    main()
