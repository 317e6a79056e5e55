#!/usr/bin/env python3
"""Writes the EDS fixture tables and the EDS file the generator must make of them.

The expected file is built line by line from the documented steps of the generator, for the
instant 3 July 2024 12:30 (local), product number "008" and order code "GW-K08". Beside the
steps it applies the mends: sub-entry section names carry the sub-index in upper-case
hexadecimal, one entry per (index, sub-index) ("rw" when any row of it is written), objects
from 0x6000 on are listed under [OptionalObjects] after the PDO entries, and the time is on the
12-hour clock. Lines are joined with CR LF. Run from this folder: python3 make_golden.py
"""

RECEIVE = [("0x201", "2"), ("0x181", "1")]
TRANSMIT = [("0x281", "3")]
SDO_READ = [("0x2000", "2", "1"), ("0x2000", "1", "2"), ("0x2100", "0", "4"), ("0x6000", "10", "4")]
SDO_WRITE = [("0x2000", "1", "2"), ("0x3000", "255", "1")]
RX_STEMS = ["b", "c", "d", "e", "f", "g", "h", "j", "k", "i", "aa", "ab", "ac", "ad", "ae", "af", "ag",
            "ah", "ai", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av"]
TX_STEMS = ["l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "ca", "cb", "cc", "cd", "ce", "cf", "cg",
            "ch", "ci", "cl", "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv"]


def num(t):
    return int(t, 16) if t.lower().startswith("0x") else int(t)


def h(v, d):
    return "%0*X" % (d, v)


def sub(index, s):
    return "[%ssub%X]" % (h(index, 4), s)


def table_files():
    def pdo(cob, dim, time_name, on_change):
        places = "".join(' Address_B%d="%d"' % (k, k) for k in range(1, 9))
        extra = ' On_Change="N"' if on_change else ""
        return '<row COB-ID="%s" Dimension="%s"%s %s="0"%s Mnemonic=""/>' % (cob, dim, places, time_name, extra)

    def sdo(index, s, n):
        return ('<row Index="%s" SubIndex="%s" NByte="%s" Address_B1="0" Address_B2="1" Address_B3="2" '
                'Address_B4="3" Mnemonic=""/>' % (index, s, n))

    pdo_xml = ("<EtherNetIP_to_SDO_CANopen><Receive_PDO>%s</Receive_PDO><Transmit_PDO>%s</Transmit_PDO>"
               "</EtherNetIP_to_SDO_CANopen>" % ("".join(pdo(c, d, "TimeOut", False) for c, d in RECEIVE),
                                                 "".join(pdo(c, d, "Send_Time", True) for c, d in TRANSMIT)))
    sdo_xml = ("<EtherNetIP_to_SDO_CANopen><SDO_Read>%s</SDO_Read><SDO_Write>%s</SDO_Write>"
               "</EtherNetIP_to_SDO_CANopen>" % ("".join(sdo(*r) for r in SDO_READ), "".join(sdo(*r) for r in SDO_WRITE)))
    return pdo_xml, sdo_xml


def eds():
    rx = [(num(c), num(d)) for c, d in RECEIVE]
    tx = [(num(c), num(d)) for c, d in TRANSMIT]
    # SDO objects: index list in order of appearance, one entry per sub-index.
    objects = {}
    order = []
    for rows, write in ((SDO_READ, False), (SDO_WRITE, True)):
        for i, s, n in rows:
            i, s, n = num(i), num(s), num(n)
            if i not in objects:
                objects[i] = {}
                order.append(i)
            if s in objects[i]:
                assert objects[i][s][0] == n
                objects[i][s] = (n, objects[i][s][1] or write)
            else:
                objects[i][s] = (n, write)
    manufacturer = [i for i in order if i < 0x6000]
    profile = [i for i in order if i >= 0x6000]

    L = []
    time, date = "12:30PM", "07-03-2024"
    L += ["[FileInfo]", "FileName=PROFINET_CANopen.eds", "FileVersion=1", "FileRevision=0", "EDSVersion=4.0",
          "Description=Converter PROFINET / CANopen", "CreationTime=" + time, "CreationDate=" + date,
          "CreatedBy=Varnel", "ModificationTime=" + time, "ModificationDate=" + date, "ModifiedBy=Varnel", ""]
    L += ["[DeviceInfo]", "VendorName=Varnel", "VendorNumber=0x00", "ProductName=Converter PROFINET / CANopen",
          "ProductNumber=008", "RevisionNumber=0x0", "OrderCode=GW-K08", "BaudRate_10=1", "BaudRate_20=1",
          "BaudRate_50=1", "BaudRate_125=1", "BaudRate_250=1", "BaudRate_500=1", "BaudRate_800=0",
          "BaudRate_1000=1", "DynamicChannelsSupported=0", "GroupMessaging=0", "LSS_Supported=0", "Granularity=0",
          "SimpleBootUpSlave=1", "SimpleBootUpMaster=0", "NrOfRXPDO=%d" % len(rx), "NrOfTXPDO=%d" % len(tx), ""]
    L += ["[Comments]", "Lines=0", ""]
    L += ["[DummyUsage]"] + ["Dummy000%d=0" % d for d in range(1, 8)] + [""]
    L += ["[MandatoryObjects]", "SupportedObjects=3", "1=0x1000", "2=0x1001", "3=0x1018", ""]
    optional = [0x1005, 0x1006, 0x1008, 0x1014, 0x1016, 0x1017, 0x1029, 0x1280]
    optional += [0x1400 + n for n in range(len(rx))] + [0x1600 + n for n in range(len(rx))]
    optional += [0x1800 + n for n in range(len(tx))] + [0x1A00 + n for n in range(len(tx))]
    optional += [0x7000 + n for n in range(len(rx))] + [0x7050 + n for n in range(len(tx))]
    optional += profile
    L += ["[OptionalObjects]", "SupportedObjects=%d" % len(optional)]
    L += ["%d=0x%s" % (k + 1, h(i, 4)) for k, i in enumerate(optional)] + [""]
    L += ["[ManufacturerObjects]", "SupportedObjects=%d" % len(manufacturer)]
    L += ["%d=0x%s" % (k + 1, h(i, 4)) for k, i in enumerate(manufacturer)] + [""]

    def var(lines, mapping="PDOMapping=0"):
        return lines + [mapping, ""]

    fixed = [("1000", "Device Type", "0x0007", "const", "0x000101A4"),
             ("1001", "Error Register", "0x0005", "ro", "0x00"),
             ("1005", "COB-ID SYNC", "0x0007", "rw", "0x80000080"),
             ("1006", "Communication Cycle Period", "0x0007", "rw", "0x00000000"),
             ("1008", "Manufacturer Device Name", "0x0009", "const", "s1"),
             ("1014", "COB-ID EMCY", "0x0007", "ro", "$NODEID+0x80")]
    for o, name, dt, acc, dv in fixed:
        L += var(["[%s]" % o, "ParameterName=" + name, "ObjectType=0x07", "DataType=" + dt, "AccessType=" + acc,
                  "DefaultValue=" + dv])
    L += ["[1016]", "SubNumber=3", "ParameterName=Heartbeat Consumer Entries", "ObjectType=0x08", ""]
    L += var(["[1016sub0]", "ParameterName=Number of Entries", "ObjectType=0x07", "DataType=0x0005",
              "AccessType=ro", "DefaultValue=0x02"])
    for k in (1, 2):
        L += var(["[1016sub%d]" % k, "ParameterName=Consumer Heartbeat Time %d" % k, "ObjectType=0x07",
                  "DataType=0x0007", "AccessType=rw", "DefaultValue=0x00000000"])
    L += var(["[1017]", "ParameterName=Producer Heartbeat Time", "ObjectType=0x07", "DataType=0x0006",
              "AccessType=rw", "DefaultValue=0x000003E8"])
    L += ["[1018]", "SubNumber=5", "ParameterName=Identity Object", "ObjectType=0x09", ""]
    L += var(["[1018sub0]", "ParameterName=number of entries", "ObjectType=0x07", "DataType=0x0005",
              "AccessType=ro", "DefaultValue=0x4"])
    for k, name in enumerate(["Vendor Id", "Product Code", "Revision number", "Serial number"], 1):
        L += var(["[1018sub%d]" % k, "ParameterName=" + name, "ObjectType=0x07", "DataType=0x0007", "AccessType=ro"])
    L += ["[1029]", "SubNumber=2", "ParameterName=Error Behaviour", "ObjectType=0x08", ""]
    L += var(["[1029sub0]", "ParameterName=Number of Entries", "ObjectType=0x07", "DataType=0x0005",
              "AccessType=ro", "DefaultValue=1"])
    L += var(["[1029sub1]", "ParameterName=Communication Error", "ObjectType=0x07", "DataType=0x0005",
              "AccessType=rw", "DefaultValue=0x0"])
    L += ["[1280]", "SubNumber=4", "ParameterName=Client SDO Parameter 1", "ObjectType=0x09", ""]
    L += var(["[1280sub0]", "ParameterName=Number of Entries", "ObjectType=0x07", "DataType=0x0005",
              "AccessType=ro", "DefaultValue=0x03"])
    L += var(["[1280sub1]", "ParameterName=COB-ID Client -> Server", "ObjectType=0x07", "DataType=0x0007",
              "AccessType=rw"])
    L += var(["[1280sub2]", "ParameterName=COB-ID Server -> Client", "ObjectType=0x07", "DataType=0x0007",
              "AccessType=rw"])
    L += ["[1280sub3]", "ParameterName=Node ID of the SDO Server", "ObjectType=0x07", "DataType=0x0005",
          "AccessType=rw", "PDOMapping=0"]

    def communication(x, name, cob):
        out = ["[%s]" % h(x, 4), "SubNumber=4", "ParameterName=" + name, "ObjectType=0x09", ""]
        out += var([sub(x, 0), "ParameterName=Number of Entries", "ObjectType=0x07", "DataType=0x0005",
                    "AccessType=ro", "DefaultValue=0x03"])
        out += var([sub(x, 1), "ParameterName=COB-ID", "ObjectType=0x07", "DataType=0x0007", "AccessType=rw",
                    "DefaultValue=0x" + h(cob, 8)])
        out += var([sub(x, 2), "ParameterName=Transmission Type", "ObjectType=0x07", "DataType=0x0005",
                    "AccessType=rw", "DefaultValue=0xFE"])
        out += var([sub(x, 3), "ParameterName=Inhibit Time", "ObjectType=0x07", "DataType=0x0006",
                    "AccessType=rw", "DefaultValue=0x0"])
        return out

    def mapping(x, name, data, d):
        out = ["[%s]" % h(x, 4), "SubNumber=%d" % (d + 1), "ParameterName=" + name, "ObjectType=0x09", ""]
        out += var([sub(x, 0), "ParameterName=Number of Entries", "ObjectType=0x07", "DataType=0x0005",
                    "AccessType=ro", "DefaultValue=0x" + h(d, 2)])
        for j in range(1, d + 1):
            out += var([sub(x, j), "ParameterName=Mapping Entry %d" % j, "ObjectType=0x07", "DataType=0x0007",
                        "AccessType=ro", "DefaultValue=0x" + h(data, 4) + h(j, 2) + "08"])
        return out

    def data_object(x, name, d, count_access, stem, access):
        out = ["[%s]" % h(x, 4), "SubNumber=%d" % (d + 1), "ParameterName=" + name, "ObjectType=0x08", ""]
        out += var([sub(x, 0), "ParameterName=Number of Entries", "ObjectType=0x07", "DataType=0x0005",
                    "AccessType=" + count_access, "DefaultValue=0x" + h(d, 2)])
        for j in range(1, d + 1):
            out += var([sub(x, j), "ParameterName=%s%d" % (stem, j), "ObjectType=0x07", "DataType=0x0005",
                        "AccessType=" + access, "DefaultValue=0x00"], "PDOMapping=1")
        return out

    for n, (cob, d) in enumerate(rx):
        L += communication(0x1400 + n, "Receive PDO Communication Parameter %d" % (n + 1), cob)
    for n, (cob, d) in enumerate(rx):
        L += mapping(0x1600 + n, "Receive PDO Mapping Parameter", 0x7000 + n, d)
    for n, (cob, d) in enumerate(tx):
        L += communication(0x1800 + n, "Transmit PDO Communication Parameter %d" % (n + 1), cob)
    for n, (cob, d) in enumerate(tx):
        L += mapping(0x1A00 + n, "Transmit PDO Mapping Parameter %d" % (n + 1), 0x7050 + n, d)
    for n, (cob, d) in enumerate(rx):
        L += data_object(0x7000 + n, "RPDO%d" % (n + 1), d, "ro", RX_STEMS[n], "rww")
    for n, (cob, d) in enumerate(tx):
        L += data_object(0x7050 + n, "TPDO%d" % (n + 1), d, "rw", TX_STEMS[n], "rwr")

    for i in order:
        subs = sorted(objects[i].items())
        first_not_zero = subs[0][0] != 0
        L += ["[%s]" % h(i, 4), "SubNumber=%d" % (len(subs) + (1 if first_not_zero else 0)),
              "ParameterName=App Vars", "ObjectType=0x9", ""]
        if first_not_zero:
            L += var([sub(i, 0), "ParameterName=Largest Sub-Index supported", "ObjectType=0x7", "DataType=0x0005",
                      "AccessType=ro", "DefaultValue=0x" + h(subs[-1][0], 2)])
        for s, (n, write) in subs:
            L += [sub(i, s), "ParameterName=Application Variable", "ObjectType=0x7"]
            if n == 1:
                L += ["DataType=0x0005", "LowLimit=0x00", "HighLimit=0xFF", "DefaultValue=0x00"]
            elif n == 2:
                L += ["DataType=0x0006", "LowLimit=0x0000", "HighLimit=0xFFFF", "DefaultValue=0x0000"]
            else:
                L += ["DataType=0x0007", "LowLimit=0x00000000", "HighLimit=0xFFFFFFFF", "DefaultValue=0x00000000"]
            L += ["AccessType=" + ("rw" if write else "ro"), "PDOMapping=0", ""]
    L += [""]
    return "\r\n".join(L).encode("ascii")


def main():
    pdo_xml, sdo_xml = table_files()
    with open("PDO_CANopen.xml", "w", newline="") as f:
        f.write(pdo_xml)
    with open("SDO_Server_CANopen.xml", "w", newline="") as f:
        f.write(sdo_xml)
    with open("expected.eds", "wb") as f:
        f.write(eds())


if __name__ == "__main__":
    main()
