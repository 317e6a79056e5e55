#!/usr/bin/env python3
"""Writes the SNMP_Trap.xml fixture of the MIB tests and the MIB modules expected from it.

Each module is put together here line by line from the documented MIB layout (header, fixed
objects, one value object per enabled row, one notification per enabled read row), with the
SMIv2 corrections the generator makes: imports from SNMPv2-SMI and SNMPv2-CONF, Integer32 for
INTEGER, notifications with OBJECTS, and a conformance block under the module identity. The
maker texts are those the tests pass in. Run from this folder: python3 make_goldens.py
"""

MAKER = {
    "organization": "www.maker.example",
    "street": "Via Esempio 5",
    "town": "12345 Testtown",
    "country": "Testland",
    "email": "mib@maker.example",
    "enterprise": 32473,
}

# (Enable or None when absent, Type, Description or None when absent)
READ_ROWS = [
    ("Y", "INT", "temperature"),
    ("N", "INT", "skipped"),       # disabled: takes no number
    (None, "OCTET", ""),           # no Enable attribute: enabled; empty description
    ("y", "int", "pressure"),
]
WRITE_ROWS = [
    ("Y", "String", "setpoint"),
    ("Y", "INT", None),            # no Description attribute
    ("N", "String", "unused"),
]


def fixture():
    def row(enable, type_, description):
        parts = []
        if enable is not None:
            parts.append('Enable="%s"' % enable)
        parts.append('Community_Name="Public"')
        parts.append('Type="%s"' % type_)
        parts.append('Position="0" Bit="0" NumBits="8"')
        if description is not None:
            parts.append('Description="%s"' % description)
        parts.append('IP_Address="10.0.0.1"')
        return "<row %s/>" % " ".join(parts)

    return ("<SNMP_Trap><SNMP_Trap_Read>" + "".join(row(*r) for r in READ_ROWS)
            + "</SNMP_Trap_Read><SNMP_Trap_Write>" + "".join(row(*r) for r in WRITE_ROWS)
            + "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.100-->")


def enabled(rows):
    return [(t.upper() == "INT", d or "") for e, t, d in rows if e is None or e.upper() == "Y"]


def name_list(opening, names):
    lines = []
    current = opening
    for i, name in enumerate(names):
        current += name
        if i + 1 == len(names):
            current += " }"
        else:
            current += ","
            if (i + 1) % 8 == 0:
                lines.append(current)
                current = "        "
                continue
            current += " "
    lines.append(current)
    return lines


def module(read, write):
    m = MAKER
    notify = bool(read)
    syntax = lambda is_int: "Integer32" if is_int else "OCTET STRING"
    lines = [
        "GATEWAY DEFINITIONS ::= BEGIN",
        "IMPORTS",
        "       MODULE-IDENTITY, OBJECT-TYPE, " + ("NOTIFICATION-TYPE, " if notify else "") + "Integer32, enterprises",
        "         FROM SNMPv2-SMI",
        "       MODULE-COMPLIANCE, OBJECT-GROUP" + (", NOTIFICATION-GROUP" if notify else ""),
        "         FROM SNMPv2-CONF;",
        "",
        "identity MODULE-IDENTITY",
        '    LAST-UPDATED "201701310000Z"',
        '    ORGANIZATION "%s"' % m["organization"],
        "    CONTACT-INFO",
        '\t "%s' % m["street"],
        "    %s" % m["town"],
        "    %s" % m["country"],
        '    email:    %s"' % m["email"],
        "    DESCRIPTION",
        '\t"MIB objects for agent module "',
        '    REVISION     "201701310000Z"',
        "    DESCRIPTION",
        '\t"Corrected notification "',
        '    REVISION     "200202060000Z"',
        "    DESCRIPTION",
        '\t"First draft"',
        "    ::= { varnel 2 }",
        "varnel          OBJECT IDENTIFIER ::= { enterprises %d }" % m["enterprise"],
        "gateway OBJECT IDENTIFIER::= { varnel 1 }",
        "application OBJECT IDENTIFIER::= { gateway 1 }",
        "data OBJECT IDENTIFIER::= { application 1 }",
        'hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  DESCRIPTION "" ::= { data 1}',
        'countin  OBJECT-TYPE SYNTAX Integer32       MAX-ACCESS read-only  STATUS current  DESCRIPTION "" ::= { data 2}',
        'countout  OBJECT-TYPE SYNTAX Integer32       MAX-ACCESS read-write STATUS current  DESCRIPTION "" ::= { data 3}',
        "bufferin OBJECT IDENTIFIER::= { data 4 }",
    ]
    for k in range(1, 9):
        lines.append('bufferinblk%d OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current '
                     'DESCRIPTION "data block n.%d" ::= { bufferin %d }' % (k, k, k))
    lines.append(" bufferinval OBJECT IDENTIFIER::= { bufferin 9 }")
    read_names = [d or "bufferinval%d" % (i + 1) for i, (_, d) in enumerate(read)]
    for i, (is_int, d) in enumerate(read):
        lines.append('%s OBJECT-TYPE SYNTAX %s MAX-ACCESS read-only STATUS current DESCRIPTION "%s" '
                     '::= { bufferinval %d }' % (read_names[i], syntax(is_int), d, i + 1))
    lines.append("bufferout OBJECT IDENTIFIER::= { data 5 }")
    for k in range(1, 9):
        lines.append('bufferoutblk%d OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current '
                     'DESCRIPTION "data block n.%d" ::= { bufferout %d }' % (k, k, k))
    lines.append(" bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }")
    write_names = [d or "bufferoutval%d" % (i + 1) for i, (_, d) in enumerate(write)]
    for i, (is_int, d) in enumerate(write):
        lines.append('%s OBJECT-TYPE SYNTAX %s MAX-ACCESS read-write STATUS current DESCRIPTION "%s" '
                     '::= { bufferoutval %d }' % (write_names[i], syntax(is_int), d, i + 1))
    lines.append("traps OBJECT IDENTIFIER::= { application 2 }")
    lines.append(" trapsval OBJECT IDENTIFIER::= { traps 1 }")
    for i, (_, d) in enumerate(read):
        lines.append('trapval%d NOTIFICATION-TYPE OBJECTS { %s } STATUS current DESCRIPTION "%s" '
                     '::= { trapsval %d }' % (i + 1, read_names[i], d, i + 1))
    objects = (["hellostring", "countin", "countout"] + ["bufferinblk%d" % k for k in range(1, 9)] + read_names
               + ["bufferoutblk%d" % k for k in range(1, 9)] + write_names)
    lines += [
        "gatewayConformance OBJECT IDENTIFIER ::= { identity 1 }",
        "gatewayGroups OBJECT IDENTIFIER ::= { gatewayConformance 1 }",
        "gatewayCompliances OBJECT IDENTIFIER ::= { gatewayConformance 2 }",
        "gatewayObjectGroup OBJECT-GROUP",
    ]
    lines += name_list("    OBJECTS { ", objects)
    lines += [
        "    STATUS current",
        '    DESCRIPTION "The status, data block and value objects of the agent."',
        "    ::= { gatewayGroups 1 }",
    ]
    groups = "gatewayObjectGroup"
    if notify:
        lines.append("gatewayNotificationGroup NOTIFICATION-GROUP")
        lines += name_list("    NOTIFICATIONS { ", ["trapval%d" % (i + 1) for i in range(len(read))])
        lines += [
            "    STATUS current",
            "    DESCRIPTION \"The traps of the agent's read values.\"",
            "    ::= { gatewayGroups 2 }",
        ]
        groups += ", gatewayNotificationGroup"
    lines += [
        "gatewayCompliance MODULE-COMPLIANCE",
        "    STATUS current",
        '    DESCRIPTION "An agent of the gateway implements every object and notification."',
        "    MODULE",
        "        MANDATORY-GROUPS { %s }" % groups,
        "    ::= { gatewayCompliances 1 }",
        "END",
    ]
    return "\r\n".join(lines).encode("ascii")


def main():
    with open("SNMP_Trap.xml", "w", newline="") as f:
        f.write(fixture())
    with open("mixed.mib", "wb") as f:
        f.write(module(enabled(READ_ROWS), enabled(WRITE_ROWS)))
    with open("no_file.mib", "wb") as f:
        f.write(module([], []))


if __name__ == "__main__":
    main()
