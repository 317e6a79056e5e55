#!/usr/bin/env python3
"""Writes the M-Bus fixture projects (M_Bus.xml and ParGen.xml for model types 10 and 21) and
the bank files expected from them: bank.bin, bank1.bin, bank2.bin and bank3.bin.

Every byte is placed here from the documented layout of the M-Bus banks, independently of the
program: blocks A and B field by field, the meter network stream (header, 23-byte node records,
26-byte variable records, reversed plain-text units, 26-byte parameter tail) and the 48-byte
SNMP object records; data addresses are walked by hand over the stored nodes (enabled, with at
least one enabled variable). Run from this folder: python3 make_mbus_goldens.py
"""
import struct

U8, U16, U32 = "<B", "<H", "<I"


def put(image, offset, fmt, value):
    struct.pack_into(fmt, image, offset, value)


def put_text(image, offset, width, text):
    data = text.encode("latin-1")[:width]
    image[offset:offset + width] = data + bytes(width - len(data))


def checksum(image):
    put(image, 2044, U32, sum(image[:2044]) & 0xFFFFFFFF)


# --- Fixture networks -------------------------------------------------------------------
# Each node: its attributes (as the file holds them) and its variables.
VAR_ATTRS = ["Enable", "Desc", "Type", "Fun_Field", "Dim", "Unit", "Scale", "StoNumber", "Tariff", "VIFE",
             "BCDtoINT", "SWAP", "VIF_ASCII", "Length", "TP_Mod_Regs", "ForceInteger32", "Position", "Post_Operation"]


def var(**kw):
    v = {"Enable": "1", "Desc": "v", "Type": "0", "Fun_Field": "0", "Dim": "0", "Unit": "0", "Scale": "0",
         "StoNumber": "0", "Tariff": "0", "VIFE": "0", "BCDtoINT": "0", "SWAP": "0", "VIF_ASCII": "",
         "Length": "0", "TP_Mod_Regs": "0", "ForceInteger32": "0", "Position": "1", "Post_Operation": "0"}
    v.update(kw)
    return v


def network(snmp):
    trap = {"Var_Community_Name": "Public", "Var_OnChange": "0", "Var_OnTimer": "1", "Var_Timer": "2000",
            "Var_Desc": "averyveryverylongdescription", "Var_IP_Add": "10.1.2.3", "Var_Mnemonic": "m"} if snmp else {}
    meter_vars = [
        var(Desc="Energy", Fun_Field="1", Dim="2", Unit="3", Scale="1", StoNumber="4294967295", Tariff="7",
            VIFE="12", BCDtoINT="1", SWAP="1", Position="3", **trap),
        var(Enable="0", Desc="Off", Dim="3"),
        var(Desc="Text", Type="21", VIF_ASCII="abc", Dim="7", Length="10", Fun_Field="2"),
        var(Desc="Date", Type="20", TP_Mod_Regs="1", Dim="5"),
        var(Desc="Forced", ForceInteger32="1", Dim="3"),
        var(Desc="Scan", Type="65535", Dim="255", Fun_Field="3", StoNumber="9"),
    ]
    meter = {"Enable_Node": "1", "ID_Primary": "5", "ID_Secondary": "1", "Descrizione": "Meter",
             "Send_SND_NKE": "1", "Reset_App": "0", "Node_State": "1", "Ident_Num": "1", "BCDtoINT_IN": "1",
             "Swap_IN": "1", "Node_ID_Type": "0", "Var_List_Type": "0", "Cut_After": "4"}
    if snmp:
        meter.update({"NS_Community_Name": "Private", "NS_OnChange": "1", "NS_OnTimer": "0", "NS_Timer": "0",
                      "NS_Desc": "meterstate", "NS_IP_Add": "192.168.0.300", "NS_Mnemonic": "",
                      "IN_Community_Name": "", "IN_OnChange": "0", "IN_OnTimer": "1", "IN_Timer": "500",
                      "IN_Desc": "meterident", "IN_IP_Add": "192.168.1.2", "IN_Mnemonic": ""})
    disabled = {"Enable_Node": "0", "ID_Primary": "6", "Descrizione": "Disabled"}
    silent = {"Enable_Node": "1", "ID_Primary": "7", "Descrizione": "Silent", "Node_State": "1"}
    listed = {"ID": "12345678", "Node_ID_Type": "1", "Descrizione": "Listed", "Var_List_Type": "1",
              "Cut_After": "249"}
    return [
        (meter, meter_vars),
        (disabled, [var(Desc="x", Dim="2")]),
        (silent, [var(Enable="0", Desc="y", Dim="2")]),
        # By position: the six-byte time point is only for type 20, so this one takes its 2 bytes.
        (listed, [var(Desc="Position7", Dim="1", TP_Mod_Regs="1", Position="7", Fun_Field="3", Type="4")]),
    ]


def xml_attr(value):
    return value.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")


def network_xml(nodes):
    out = "<M-Bus_Network>"
    for attrs, variables in nodes:
        out += "<Nodo" + "".join(' %s="%s"' % (k, xml_attr(v)) for k, v in attrs.items()) + ">"
        for v in variables:
            out += "<Variabile" + "".join(' %s="%s"' % (k, xml_attr(x)) for k, x in v.items()) + "/>"
        out += "</Nodo>"
    return out + "</M-Bus_Network><!--SW_VERSION = 1.305-->"


PARGEN = {
    10: [("PROFINET_IP1", "10"), ("PROFINET_IP2", "20"), ("PROFINET_IP3", "30"), ("PROFINET_IP4", "40"),
         ("PROFINET_SM1", "255"), ("PROFINET_SM2", "255"), ("PROFINET_SM3", "0"), ("PROFINET_SM4", "0"),
         ("PROFINET_GAT1", "10"), ("PROFINET_GAT2", "20"), ("PROFINET_GAT3", "30"), ("PROFINET_GAT4", "1"),
         ("PROFINET_EN_GAT", "0"), ("PROFINET_NAME_STA", "gatewaystationnumberabcd"),
         ("PROFINET_NB_OUT", "2000"), ("PROFINET_AUTO_CALC_BYTE", "0"), ("Working_mode", "1"),
         ("Meter_Baud", "6"), ("Meter_Par", "2"), ("Meter_Req_Delay", "100"), ("Meter_NS_Error_Code", "170")],
    21: [("PROFINET_IP1", "192"), ("PROFINET_IP2", "168"), ("PROFINET_IP3", "5"), ("PROFINET_IP4", "9"),
         ("PROFINET_SM1", "255"), ("PROFINET_SM2", "255"), ("PROFINET_SM3", "255"), ("PROFINET_SM4", "0"),
         ("PROFINET_GAT1", "192"), ("PROFINET_GAT2", "168"), ("PROFINET_GAT3", "5"), ("PROFINET_GAT4", "1"),
         ("PROFINET_EN_GAT", "1"), ("PROFINET_NAME_STA", "mbusagent"),
         ("SNMP_VERSION1", "1"), ("SNMP_VERSION2", "0"), ("SNMP_VERSION3", "1"), ("SNMP_VER3_USER", "operator"),
         ("SNMP_VER3_SECURITY_LEVEL", "AUTH PRIV"), ("SNMP_VER3_AUTHORITY", "authpass"),
         ("SNMP_VER3_AUTHORITY_MODE", "SHA"), ("SNMP_VER3_PRIVACY_MODE", "AES"), ("SNMP_VER3_PRIVACY_HEX", "1"),
         ("SNMP_VER3_PRIVACY", "0102A0FF"),
         ("PROFINET_NB_OUT", "1024"), ("PROFINET_AUTO_CALC_BYTE", "0"), ("Working_mode", "0"),
         ("Meter_Baud", "9"), ("Meter_Par", "0"), ("Meter_Req_Delay", "864000"), ("Meter_NS_Error_Code", "0"),
         ("SNMP_AUX_INT_DIM", "2")],
}


def pargen_xml(keys):
    return "<Par_Gen>" + "".join("<%s>%s</%s>" % (k, v, k) for k, v in keys) + "</Par_Gen><!--SW_VERSION = 1.305-->"


# --- The layout, by hand ----------------------------------------------------------------
BIT_RATES = [300, 600, 1200, 2400, 4800, 9600, 19200, 38400]
SIZE_CODE = {0: 1, 1: 2, 2: 4, 3: 7, 4: 3, 5: 6, 6: 5, 7: 13}
DIM_BYTES = {0: 1, 1: 2, 2: 4, 3: 8, 4: 3, 5: 6, 6: 4}


def stored(nodes):
    result = []
    for attrs, variables in nodes:
        if attrs.get("Enable_Node", "1") == "0":
            continue
        enabled = [v for v in variables if v["Enable"] == "1"]
        if enabled:
            result.append((attrs, enabled))
    return result


def value_size(model, v):
    if model == 21:
        return 20
    if v["Type"] == "20" and v["TP_Mod_Regs"] == "1":
        return 6
    if v["ForceInteger32"] == "1":
        return 4
    dim = int(v["Dim"])
    if dim == 7:
        return int(v["Length"])
    return DIM_BYTES.get(dim, 2)


def addresses(model, nodes, start):
    """Per stored node: (state address, ident address, [(address, end address, scale)])."""
    a = start
    result = []
    for attrs, variables in nodes:
        state = a
        if attrs.get("Node_State") == "1":
            a += 3 if model == 21 else 1
        ident = a
        if attrs.get("Ident_Num") == "1":
            a += 8 if model == 21 else 4
        slots = []
        for v in variables:
            size = value_size(model, v)
            scale = model == 10 and v["Scale"] == "1"
            slots.append((a, a + size, scale))
            a += size + (1 if scale else 0)
        result.append((state, ident, slots))
    return result


def node_id(attrs):
    if "ID" in attrs:
        return int(attrs["ID"])
    return int(attrs["ID_Secondary"] if attrs.get("Node_ID_Type", "0") != "0" else attrs["ID_Primary"])


def stream(image, b, model, nodes, keys):
    k = dict(keys)
    start = 4 if k["Working_mode"] == "1" else 0
    places = addresses(model, nodes, start)
    image[b - 1] = 0xC0
    node_table = b + 8
    var_pos = node_table + 23 * len(nodes)
    text_pos = var_pos + 26 * sum(len(v) for _, v in nodes)
    put(image, b, U32, node_table)
    for i, ((attrs, variables), (state, ident, slots)) in enumerate(zip(nodes, places)):
        r = node_table + 23 * i
        put(image, r + 0, U8, int(attrs.get("Node_ID_Type", "0")))
        image[r + 1:r + 5] = struct.pack(">I", node_id(attrs))
        put(image, r + 5, U16, len(variables))
        put(image, r + 7, U32, var_pos)
        put(image, r + 11, U8, int(attrs.get("Send_SND_NKE", "0")))
        put(image, r + 12, U8, int(attrs.get("Reset_App", "0")))
        put(image, r + 13, U8, int(attrs.get("Node_State", "0")))
        put(image, r + 14, U16, state)
        put(image, r + 16, U8, int(attrs.get("Ident_Num", "0")))
        put(image, r + 17, U16, ident)
        put(image, r + 19, U8, int(attrs.get("BCDtoINT_IN", "0")))
        put(image, r + 20, U8, int(attrs.get("Swap_IN", "0")))
        put(image, r + 21, U8, int(attrs.get("Var_List_Type", "0")))
        put(image, r + 22, U8, int(attrs.get("Cut_After", "0")) + 1)
        for v, (address, end, scale) in zip(variables, slots):
            p = var_pos
            t = int(v["Type"])
            put(image, p + 0, U8, 255 if t == 65535 else t)
            put(image, p + 1, U8, {1: 2, 2: 1}.get(int(v["Fun_Field"]), int(v["Fun_Field"])))
            put(image, p + 2, U8, SIZE_CODE.get(int(v["Dim"]), 2))
            put(image, p + 3, U16, address)
            put(image, p + 5, U8, 1 if scale else 0)
            put(image, p + 6, U16, end)
            put(image, p + 8, U8, int(v["Unit"]))
            put(image, p + 9, U32, int(v["StoNumber"]))
            put(image, p + 13, U32, int(v["Tariff"]))
            put(image, p + 17, U8, int(v["VIFE"]))
            flags = 0
            if model == 10:
                flags = ((v["BCDtoINT"] == "1") * 1 | (v["SWAP"] == "1") * 2 | (v["TP_Mod_Regs"] == "1") * 4 |
                         (v["ForceInteger32"] == "1") * 8)
            put(image, p + 18, U8, flags)
            put(image, p + 19, U8, int(v["Length"]) if v["Dim"] == "7" else 0)
            if t == 21 and v["VIF_ASCII"]:
                text = v["VIF_ASCII"].encode("latin-1")[::-1]
                put(image, p + 20, U8, len(text))
                put(image, p + 21, U32, text_pos)
                image[text_pos:text_pos + len(text)] = text
                text_pos += len(text)
            put(image, p + 25, U8, int(v["Position"]))
            var_pos += 26
    tail = text_pos
    put(image, b + 4, U32, tail)
    for j, prefix in enumerate(["PROFINET_IP", "PROFINET_SM", "PROFINET_GAT"]):
        for o in range(4):
            image[tail + 4 * j + o] = int(k[prefix + str(o + 1)])
    put(image, tail + 12, U8, int(k["PROFINET_EN_GAT"]))
    put(image, tail + 13, U16, 34964)
    put(image, tail + 15, U16, data_size(model, k))
    put(image, tail + 17, U8, int(k["Meter_Baud"]))
    put(image, tail + 18, U8, int(k["Meter_Par"]))
    put(image, tail + 19, U32, int(k["Meter_Req_Delay"]))
    put(image, tail + 23, U8, len(nodes))
    put(image, tail + 24, U8, int(k["Working_mode"]))
    put(image, tail + 25, U8, int(k["Meter_NS_Error_Code"]))
    return tail + 26


def data_size(model, k):
    if model == 21:
        return 1024
    return min(max(int(k["PROFINET_NB_OUT"]), 1), 1439)


def octets(k, prefix):
    return [int(k[prefix + str(o + 1)]) for o in range(4)]


def gateway(k):
    return octets(k, "PROFINET_GAT") if k["PROFINET_EN_GAT"] == "1" else [255] * 4


def block_a(model, keys):
    k = dict(keys)
    a = bytearray(2048)
    rate = BIT_RATES[int(k["Meter_Baud"])] if 0 <= int(k["Meter_Baud"]) < 8 else 2400
    parity = int(k["Meter_Par"]) + 1 if int(k["Meter_Par"]) != 0 else 0
    model_byte = 224 if model == 21 else 192
    put(a, 0, U32, 125000)
    put(a, 12, U32, rate)
    put(a, 16, U16, 8)
    put(a, 18, U16, parity)
    a[40:44] = bytes(octets(k, "PROFINET_IP"))
    a[44:48] = bytes(octets(k, "PROFINET_SM"))
    a[48:52] = bytes(gateway(k))
    put(a, 52, U16, 10000)
    put(a, 54, U16, 34964)
    put(a, 56, U16, 34964)
    put(a, 58, U16, model_byte)
    put(a, 60, U32, rate)
    put(a, 64, U16, 8)
    put(a, 66, U16, parity)
    put_text(a, 80, 16, k["PROFINET_NAME_STA"])
    put(a, 96, U8, model_byte)
    put(a, 116, U32, 4)
    put(a, 120, U32, data_size(model, k))
    if model == 21:
        put(a, 324, U32, {"1": 4, "2": 8}.get(k["SNMP_AUX_INT_DIM"], 2))
    checksum(a)
    return a


def block_b(model, keys, snmp_count):
    k = dict(keys)
    b = bytearray(2048)
    put(b, 0, U32, 250000)
    put(b, 4, U32, 250000)
    put(b, 8, U32, 9600)
    b[40:44] = bytes(octets(k, "PROFINET_IP"))
    b[44:48] = bytes(octets(k, "PROFINET_SM"))
    b[48:52] = bytes(gateway(k))
    put(b, 52, U16, 10000)
    put(b, 54, U16, 502)
    put(b, 56, U16, 502)
    put(b, 59, U8, 224 if model == 21 else 192)
    put(b, 60, U32, 9600)
    b[72:76] = bytes([192, 168, 0, 10])
    put_text(b, 344, 16, k["PROFINET_NAME_STA"])
    put(b, 360, U32, 4)
    put(b, 364, U32, data_size(model, k))
    rate = BIT_RATES[int(k["Meter_Baud"])] if 0 <= int(k["Meter_Baud"]) < 8 else 2400
    put(b, 508, U32, rate)
    put(b, 523, U8, int(k["Meter_Par"]) + 1 if int(k["Meter_Par"]) != 0 else 0)
    put(b, 526, U8, 1)
    put(b, 529, U8, 1)
    put(b, 532, U8, 8)
    put(b, 535, U8, 8)
    put(b, 570, U8, 191)
    put(b, 590, U8, 1)
    put(b, 596, U32, 0x68800)
    put(b, 600, U32, 120000)
    if model == 21:
        put(b, 760, U32, snmp_count)
        put(b, 768, U32, 0x80000)
        put(b, 772, U32, 0x80000)
        # Version 1 (bit 0), version 3 (bit 2), authentication (bit 4), privacy (bit 5), SHA (bit 7), AES (bit 9).
        put(b, 776, U32, 1 | 4 | 16 | 32 | 128 | 512)
        put_text(b, 780, 20, k["SNMP_VER3_USER"])
        put_text(b, 800, 16, k["SNMP_VER3_AUTHORITY"])
        b[816:832] = bytes.fromhex(k["SNMP_VER3_PRIVACY"]) + bytes(16 - 4)
    checksum(b)
    return b


def ip_value(text):
    parts = text.split(".")
    value = 0
    for part in parts:
        n = int(part) if part.isdigit() and int(part) <= 255 else 0
        value = value * 256 + n
    return value


def snmp_records(nodes, keys):
    k = dict(keys)
    places = addresses(21, nodes, 4 if k["Working_mode"] == "1" else 0)
    records = []
    for (attrs, variables), (state, ident, slots) in zip(nodes, places):
        if attrs.get("Node_State") == "1":
            records.append((state, 24, attrs, "NS_", "NS_Community_Name"))
        if attrs.get("Ident_Num") == "1":
            records.append((ident, 64, attrs, "IN_", "IN_Community_Name"))
        for v, (address, _, _) in zip(variables, slots):
            records.append((address, 160, v, "Var_", "Var_Community_Name"))
    out = bytearray()
    for address, bits, attrs, prefix, community in records:
        r = bytearray(48)
        put(r, 0, U16, address)
        put(r, 2, U16, 0)
        put(r, 4, U16, bits)
        put(r, 7, U8, 4 if attrs.get(prefix + "OnTimer", "0") not in ("0", "") else 0)
        put(r, 8, U32, int(attrs.get(prefix + "Timer", "0")))
        put_text(r, 12, 16, attrs.get(community, "")[:15])
        put_text(r, 28, 16, attrs.get(prefix + "Desc", "")[:15])
        put(r, 44, U32, ip_value(attrs.get(prefix + "IP_Add", "")) if attrs.get(prefix + "IP_Add") else 0)
        out += r
    return out, len(records)


def main():
    for model in (10, 21):
        nodes = network(model == 21)
        keys = PARGEN[model]
        with open("M_Bus_%d.xml" % model, "w", encoding="utf-8") as f:
            f.write(network_xml(nodes))
        with open("ParGen_%d.xml" % model, "w", encoding="utf-8") as f:
            f.write(pargen_xml(keys))
        kept = stored(nodes)
        bank = bytearray(200001)
        bank[0:2048] = block_a(model, keys)
        bank_length = stream(bank, 2049, model, kept, keys)
        bank2 = bytearray(200001)
        bank2_length = stream(bank2, 1, model, kept, keys)
        records, count = snmp_records(kept, keys) if model == 21 else (bytearray(), 0)
        files = {"bank.bin": bank[:bank_length], "bank1.bin": block_b(model, keys, count),
                 "bank2.bin": bank2[:bank2_length], "bank3.bin": records}
        for name, data in files.items():
            with open("mbus_%d_%s" % (model, name), "wb") as f:
                f.write(bytes(data))


if __name__ == "__main__":
    main()
