#!/usr/bin/env python3
"""Writes the fixture projects and the expected description files and PROFIBUS slave banks.

Each expected file is put together here from the documented file layouts, independently of the
program: the GSDML template line by line with the model's values, indented by the nesting of
its elements; the GSD lines in their documented order with the module arithmetic done by hand;
the PROFIBUS slave record field by field at its offsets, split around the gap and summed.
The identity values are the ones the tests hand to the writers (not the build settings).
Run from this folder: python3 make_goldens.py
"""
import os
import re
import struct

VENDOR_ID = 0x0A5C
VENDOR_NAME = "Varnel"


def device_id(model):
    return 0x0100 + model


TEMPLATE = [
    '<?xml version="1.0" encoding="{Encoding}"?>',
    '<!-- A fieldbus integration example. -->',
    '<ISO15745Profile xmlns="{NS}" xmlns:xsi="{XSI}" xsi:schemaLocation="{NS} ..\\xsd\\GSDML-DeviceProfile-v2.31.xsd">',
    '<ProfileHeader>',
    '<ProfileIdentification>PROFINET Device Profile</ProfileIdentification>',
    '<ProfileRevision>1.00</ProfileRevision>',
    '<ProfileName>Device Profile for PROFINET Devices</ProfileName>',
    '<ProfileSource>PROFIBUS Nutzerorganisation e. V. (PNO)</ProfileSource>',
    '<ProfileClassID>Device</ProfileClassID>',
    '<ISO15745Reference>',
    '<ISO15745Part>4</ISO15745Part>',
    '<ISO15745Edition>1</ISO15745Edition>',
    '<ProfileTechnology>GSDML</ProfileTechnology>',
    '</ISO15745Reference>',
    '</ProfileHeader>',
    '<ProfileBody>',
    '<DeviceIdentity VendorID="{VendorID}" DeviceID="{DeviceID}">',
    '<InfoText TextId="IDT_INFO_Device"/>',
    '<VendorName Value="{VendorName}"/>',
    '</DeviceIdentity>',
    '<DeviceFunction>',
    '<Family MainFamily="Gateway" ProductFamily="{ProductFamily}"/>',
    '</DeviceFunction>',
    '<ApplicationProcess>',
    '<DeviceAccessPointList>',
    '<DeviceAccessPointItem PNIO_Version="V2.3" RequiredSchemaVersion="V2.25" ID="IDD_1" PhysicalSlots="0..4" ModuleIdentNumber="0x00000001" MinDeviceInterval="64" ImplementationType="{StationName}" DNS_CompatibleName="{StationName}" FixedInSlots="0" ObjectUUID_LocalIndex="1" MultipleWriteSupported="true" MaxSupportedRecordSize="8192" ParameterizationSpeedupSupported="true" PowerOnToCommReady="350" DeviceAccessSupported="true" SharedDeviceSupported="true" CheckDeviceID_Allowed="false" NameOfStationNotTransferable="true">',
    '<ModuleInfo>',
    '<Name TextId="IDT_NAME_DAP1"/>',
    '<InfoText TextId="IDT_INFO_DAP1"/>',
    '<VendorName Value="{VendorName}"/>',
    '<OrderNumber Value="{OrderNumber}"/>',
    '</ModuleInfo>',
    '<SubslotList>',
    '<SubslotItem SubslotNumber="{Subslot1}" TextId="IDT_SUBSLOT_1"/>',
    '<SubslotItem SubslotNumber="32768" TextId="IDT_SUBSLOT_Interface"/>',
    '<SubslotItem SubslotNumber="32769" TextId="IDT_SUBSLOT_Port1"/>',
    '<SubslotItem SubslotNumber="32770" TextId="IDT_SUBSLOT_Port2"/>',
    '</SubslotList>',
    '<IOConfigData MaxInputLength="{MaxIO}" MaxOutputLength="{MaxIO}" MaxDataLength="{MaxData}"/>',
    '<UseableModules>',
    '<ModuleItemRef ModuleItemTarget="IDM_1" {SlotAttr}="1"/>',
    '</UseableModules>',
    '<VirtualSubmoduleList>',
    '<VirtualSubmoduleItem ID="IDS_V1" SubmoduleIdentNumber="0x00000000" >',
    '<IOData IOPS_Length="1" IOCS_Length="1"/>',
    '<ModuleInfo>',
    '<Name TextId="IDT_NAME_VS1"/>',
    '<InfoText TextId="IDT_INFO_VS1"/>',
    '</ModuleInfo>',
    '</VirtualSubmoduleItem>',
    '</VirtualSubmoduleList>',
    '<SystemDefinedSubmoduleList>',
    '<InterfaceSubmoduleItem ID="IDS_I" SubmoduleIdentNumber="0x00000001" SubslotNumber="32768" TextId="IDT_NAME_IS" SupportedRT_Classes="RT_CLASS_1" SupportedProtocols="SNMP;LLDP" SupportedMibs="MIB2">',
    '<ApplicationRelations{NumberOfAR}>',
    '<TimingProperties SendClock="32" ReductionRatio="{Ratios}"/>',
    '</ApplicationRelations>',
    '</InterfaceSubmoduleItem>',
    '<PortSubmoduleItem ID="IDS_P1" SubmoduleIdentNumber="0x00000002" SubslotNumber="32769" TextId="IDT_NAME_PS1" MaxPortRxDelay="350" MaxPortTxDelay="160"/>',
    '<PortSubmoduleItem ID="IDS_P2" SubmoduleIdentNumber="0x00000002" SubslotNumber="32770" TextId="IDT_NAME_PS2" MaxPortRxDelay="350" MaxPortTxDelay="160"/>',
    '</SystemDefinedSubmoduleList>',
    '<!-- This element tells the engineering tool that the DAP supports fieldbus integration (slot clusters). -->',
    '<!-- FieldbusIntegrationSlots MaxSupported="127" Range="100..9999"/-->',
    '</DeviceAccessPointItem>',
    '</DeviceAccessPointList>',
    '<ModuleList>',
    '<!-- The "normal" module carrying the FAP. -->',
    '<ModuleItem ID="IDM_1" ModuleIdentNumber="{ModuleIdent}">',
    '<ModuleInfo>',
    '<Name TextId="IDT_NAME_M1"/>',
    '<InfoText TextId="IDT_INFO_M1"/>',
    '<OrderNumber Value="12345-0040-M"/>',
    '</ModuleInfo>',
    '<VirtualSubmoduleList>',
    '<VirtualSubmoduleItem ID="IDM_1" SubmoduleIdentNumber="0x00000001" >',
    '<IOData IOPS_Length="1" IOCS_Length="1" >',
    '<Input> <DataItem DataType="OctetString" Length="{InputLength}" TextId="{InputText}"/> </Input>',
    '<Output><DataItem DataType="OctetString" Length="{OutputLength}" TextId="{OutputText}"/></Output>',
    '</IOData>',
    '<RecordDataList>',
    '<ParameterRecordDataItem Index="128" Length="2" >',
    '<Name TextId="IDT_NAME_M1_IDT_REF_channel"/>',
    '<Const ByteOffset="0" Data="0x00,0x00"/>',
    '<Ref TextId="IDT_REF_reaction_to_cpu_stop" Visible="true" DataType="BitArea" ByteOffset="0" BitOffset="0" BitLength="2" DefaultValue="2" AllowedValues="0..2" ValueItemTarget="IDV_reaction_to_cpu_stop" ID="IDT_REF_reaction_to_cpu_stop" />',
    '<MenuList>',
    '<MenuItem ID="IDT_NAME_M1_IDT_REF_channel">',
    '<Name TextId="IDT_NAME_M1_IDT_REF_channel"/>',
    '<MenuRef MenuTarget="IDT_NAME_M1_Base_Parameters"/>',
    '</MenuItem>',
    '<MenuItem ID="IDT_NAME_M1_Base_Parameters">',
    '<Name TextId="IDT_NAME_M1_Base_Parameters"/>',
    '<ParameterRef ParameterTarget="IDT_REF_reaction_to_cpu_stop"/>',
    '</MenuItem>',
    '</MenuList>',
    '</ParameterRecordDataItem>',
    '</RecordDataList>',
    '<ModuleInfo>',
    '<Name TextId="IDT_NAME_M1"/>',
    '<InfoText TextId="IDT_INFO_M1"/>',
    '</ModuleInfo>',
    '</VirtualSubmoduleItem>',
    '</VirtualSubmoduleList>',
    '</ModuleItem>',
    '</ModuleList>',
    '<ValueList>',
    '<ValueItem ID="IDV_reaction_to_cpu_stop">',
    '<Assignments>',
    '<Assign TextId="IDT_ASSIGN_do_set_substitude_values" Content="0"/>',
    '<Assign TextId="IDT_ASSIGN_do_values_will_hold" Content="1"/>',
    '<Assign TextId="IDT_ASSIGN_do_continue_counting" Content="2"/>',
    '</Assignments>',
    '</ValueItem>',
    '</ValueList>',
    '<CategoryList>',
    '<CategoryItem ID="IDC_DI" TextId="IDT_CATEGORY_DI">',
    '<InfoText TextId="IDT_INFO_DI"/>',
    '</CategoryItem>',
    '<CategoryItem ID="IDC_DO" TextId="IDT_CATEGORY_DO">',
    '<InfoText TextId="IDT_INFO_DO"/>',
    '</CategoryItem>',
    '</CategoryList>',
    '<ExternalTextList>',
    '<PrimaryLanguage>',
    '<Text TextId="IDT_INFO_Device" Value="Varnel Gateways"/>',
    '<Text TextId="IDT_NAME_DAP1" Value="{IDT_NAME_DAP1}"/>',
    '<Text TextId="IDT_INFO_DAP1" Value="{IDT_INFO_DAP1}"/>',
    '<Text TextId="IDT_SUBSLOT_1" Value="Subslot 1"/>',
    '<Text TextId="IDT_SUBSLOT_Interface" Value="Interface"/>',
    '<Text TextId="IDT_SUBSLOT_Port1" Value="Port 1"/>',
    '<Text TextId="IDT_SUBSLOT_Port2" Value="Port 2"/>',
    '<Text TextId="IDT_RECORD_NAME_Head" Value="Parameters of head module"/>',
    '<Text TextId="IDT_REF_Power" Value="Percent power"/>',
    '<Text TextId="IDT_NAME_VS1" Value="Submodule V1"/>',
    '<Text TextId="IDT_INFO_VS1" Value="Description of submodule V1"/>',
    '<Text TextId="IDT_NAME_IS" Value="I"/>',
    '<Text TextId="IDT_NAME_PS1" Value="P1"/>',
    '<Text TextId="IDT_NAME_PS2" Value="P2"/>',
    '<Text TextId="IDT_NAME_M1" Value="Module"/>',
    '<Text TextId="IDT_INFO_M1" Value="{IDT_INFO_M1}"/>',
    '<Text TextId="IDT_NAME_FAP" Value="{IDT_NAME_FAP}"/>',
    '<Text TextId="IDT_INFO_FAP" Value="{IDT_INFO_FAP}"/>',
    '<Text TextId="IDT_RECORD_NAME_SlotCluster" Value="Parameters of the FAP"/>',
    '<Text TextId="IDT_REF_SlotClusterBegin" Value="Beginning of slot cluster"/>',
    '<Text TextId="IDT_NAME_M_PB1" Value="{IDT_NAME_M_PB1}"/>',
    '<Text TextId="IDT_INFO_M_PB1" Value="{IDT_INFO_M_PB1}"/>',
    '<Text TextId="IDT_NAME_S_PB1" Value="{IDT_NAME_S_PB1}"/>',
    '<Text TextId="IDT_INFO_S_PB1" Value="{IDT_INFO_S_PB1}"/>',
    '<Text TextId="IDT_PB_Input" Value="{IDT_PB_Input}"/>',
    '<Text TextId="IDT_PB_InputBit0" Value="{IDT_PB_InputBit0}"/>',
    '<Text TextId="IDT_NAME_S1" Value="Submodule 1"/>',
    '<Text TextId="IDT_INFO_S1" Value="Description of submodule 1"/>',
    '<Text TextId="IDT_Input_1" Value="Input byte"/>',
    '<Text TextId="IDT_Output_1" Value="Output word"/>',
    '<Text TextId="IDT_CATEGORY_DI" Value="Digital Input"/>',
    '<Text TextId="IDT_INFO_DI" Value="Description of digital input"/>',
    '<Text TextId="IDT_CATEGORY_DO" Value="Digital output"/>',
    '<Text TextId="IDT_INFO_DO" Value="Description of digital output"/>',
    '<Text TextId="IDT_NAME_M1_IDT_REF_channel" Value="Canale x"/>',
    '<Text TextId="IDT_REF_reaction_to_cpu_stop" Value="Reaction to CPU STOP"/>',
    '<Text TextId="IDT_NAME_M1_Base_Parameters" Value="Base Parameters"/>',
    '<Text Value="Output substitute value" TextId="IDT_ASSIGN_do_set_substitude_values"/>',
    '<Text Value="Keep last value" TextId="IDT_ASSIGN_do_values_will_hold"/>',
    '<Text Value="Continue operation" TextId="IDT_ASSIGN_do_continue_counting"/>',
    '</PrimaryLanguage>',
    '</ExternalTextList>',
    '</ApplicationProcess>',
    '</ProfileBody>',
    '</ISO15745Profile>',
]
assert len(TEMPLATE) == 167

MODBUS_TEXT_LINES = [
    '<Text TextId="IDT_Input" Value="Input byte"/>',
    '<Text TextId="IDT_NAME_S2" Value="Submodule 2"/>',
    '<Text TextId="IDT_INFO_S2" Value="Description of submodule 2"/>',
    '<Text TextId="IDT_Output" Value="Output byte"/>',
]

TEXT_IDS = ["IDT_NAME_DAP1", "IDT_INFO_DAP1", "IDT_INFO_M1", "IDT_NAME_FAP", "IDT_INFO_FAP", "IDT_NAME_M_PB1",
            "IDT_INFO_M_PB1", "IDT_NAME_S_PB1", "IDT_INFO_S_PB1", "IDT_PB_Input", "IDT_PB_InputBit0"]

MODEL_TEXTS = {
    4: ["Serial", "Profinet MODBUS Master Adapter", "dispositivo MODBUS", "FAP for MODBUS",
        "Description of FAP for MODBUS", "PROFIBUS slave", "Description of MODBUS master", "Module of a MODBUS master",
        "Description of module of a MODBUS master", "Digital input MODBUS master", "Digital input bit MODBUS master"],
    6: ["J1939Device", "Profinet J1939 Adapter", "device J1939", "FAP for J1939", "Description of FAP for J1939",
        "J1939 Slave ", "Description of J1939", "Module of a J1939", "Description of module of a J1939",
        "Digital input J1939", "Digital input bit J1939"],
    9: ["Serial", "Profinet SerialPort  Adapter", "device SerialPort ", "FAP for SerialPort ",
        "Description of FAP for SerialPort ", "SerialPort  Slave ", "Description of SerialPort ",
        "Module of a SerialPort ", "Description of module of a SerialPort ", "Digital input SerialPort ",
        "Digital input bit SerialPort "],
    10: ["MBmaster", "Profinet MBUS master Adapter", "dispositivo MBUS", "FAP for MBUS", "Description of FAP for MBUS",
         "MBUS master ", "Description of MBUS master", "Module of a MBUS master",
         "Description of module of a MBUS master", "Digital input MBUS master", "Digital input bit MBUS master"],
    22: ["DMXSlave", "DMX Adapter", "device DMXSlave", "FAP for DMXSlave", "Description of FAP for DMXSlave",
         "DMXSlave ", "Description of DMXSlave", "Module of a DMXSlave", "Description of module of a DMXSlave",
         "Digital input DMXSlave", "Digital input bit DMXSlave"],
}
MODEL_TEXTS[25] = MODEL_TEXTS[4]

# Model: product family, order number, layout, UTF-8 declaration.
MODELS = {
    4: ("GW-K04", "GW-K04-A1", "A", False),
    6: ("GW-K06", "GW-K06", "B", False),
    9: ("GW-K09", "GW-K09", "B", True),
    10: ("GW-K10", "GW-K10-B2", "A", False),
    22: ("GW-K22", "GW-K22-A1", "A", False),
    25: ("GW-K25", "GW-K25", "A", False),
}


def gsdml(model, station, input_length, output_length):
    family, order, layout, utf8 = MODELS[model]
    modbus = model in (4, 25)
    values = {
        "Encoding": "UTF-8" if utf8 else "iso-8859-1",
        "NS": "http://www.profibus.com/GSDML/2003/11/DeviceProfile",
        "XSI": "http://www.w3.org/2001/XMLSchema-instance",
        "VendorID": "0x%04X" % VENDOR_ID,
        "DeviceID": "0x%04X" % device_id(model),
        "VendorName": VENDOR_NAME,
        "ProductFamily": family,
        "OrderNumber": order,
        "StationName": station,
        "Subslot1": "1" if layout == "A" else "0",
        "NumberOfAR": ' NumberOfAR="2"' if layout == "A" else "",
        "ModuleIdent": "0x00000002" if layout == "A" else "0x00000001",
        "MaxIO": "1440",
        "MaxData": "2880",
        "SlotAttr": "AllowedInSlots" if modbus else "FixedInSlots",
        "Ratios": "1 2 4 8 16 32" if modbus else "1 2 4 8 16 32 64 128 256 512",
        "InputLength": str(input_length),
        "OutputLength": str(output_length),
        "InputText": "IDT_Input" if modbus else "IDT_Input_1",
        "OutputText": "IDT_Output" if modbus else "IDT_Output_1",
    }
    values.update(zip(TEXT_IDS, MODEL_TEXTS[model]))

    lines = []
    for number, line in enumerate(TEMPLATE, 1):
        if number == 76 and input_length == 0:
            continue  # no input data: no Input element
        if number == 77 and output_length == 0:
            continue
        if modbus and number in (151, 152):
            if number == 151:
                lines.extend(MODBUS_TEXT_LINES)
            continue
        lines.append(re.sub(r"\{(\w+)\}", lambda m: values[m.group(1)], line))
        if modbus and number == 83:
            lines.append("")

    # Indentation: the number of elements open around the line, followed on a stack of names.
    out = []
    stack = []
    for line in lines:
        if line == "":
            out.append("")
            continue
        closing = re.match(r"</(\w+)", line)
        if closing:
            assert stack.pop() == closing.group(1)
        out.append("\t" * len(stack) + line)
        opening = re.match(r"<(\w+)", line)
        if opening and not line.endswith("/>") and "</" + opening.group(1) not in line:
            stack.append(opening.group(1))
    assert not stack
    return b"\xef\xbb\xbf" + "".join(l + "\r\n" for l in out).encode("utf-8")


def box(text=""):
    line = ";*" + text
    return line + " " * (84 - len(line)) + "*"


ADDRESS = ["Varnel", "Example Street 1", "00000 Example Town", "Example Province - Example Country",
           "+00 000 0000000", "+00 000 0000001", "info@varnel.example"]
GSD_MODELS = {
    3: (";********************* PROFINET / PROFIBUS Slave - Converter ************************",
        "PROFINET / PROFIBUS Slave - Converter", "GW-K03", "GW-K03-A1", 0x0C03),
    23: (";******************** PROFIBUS Slave / SNMP Agent - Converter ***********************",
         "PROFIBUS Slave / SNMP Agent - Converter", "GW-K23", "GW-K23-A1", 0x0C17),
}


def modules(kind, code, length, first):
    lines = []
    count = (length + 63) // 64
    for i in range(count):
        number = first + i
        size = 64 if i + 1 < count else length - 64 * i
        lines += ['Module="%s  (PORT%d)    " %s,0x%02X,0x00,0x%02X' % (kind, number, code, size - 1, number),
                  str(number), "EndModule"]
    return lines, count


def gsd(model, nb_in, nb_out):
    title, function, code, order, ident = GSD_MODELS[model]
    i, o = (nb_in, nb_out) if model == 3 else (nb_out, nb_in)
    rule = ";* " + "=" * 80 + " *"
    l = [";", title, rule, box()]
    l += [box(" Vendor:   " + ADDRESS[0])] + [box(" " * 11 + a) for a in ADDRESS[1:4]]
    l += [box("           Tel. : " + ADDRESS[4]), box("           FAX. : " + ADDRESS[5]),
          box("           eMail: " + ADDRESS[6])]
    l += [box(), rule, box(), box(" Function:       " + function), box(), box(), box(" Order Number : " + order),
          box(), box()]
    l += [";" + "*" * 84, "", ""]
    l += ["#Profibus_DP", "", ""]
    l += [";" + "=" * 84, ";==== Prm-Text-Def-List " + "=" * 61, ";" + "=" * 84, ""]
    l += ["PrmText=1", 'Text(0)="disable"', 'Text(1)="enable"', "EndPrmText", ""]
    l += ["PrmText  = 2", 'Text(0)  = "clock up"', 'Text(1)  = "clock down"', "EndPrmText", ""]
    l += ["PrmText  = 3"] + ['Text(%d)  = "%d"' % (n, 10 * n) for n in range(1, 6)] + ["EndPrmText", "", ""]
    l += [";" + "=" * 85, ";==== Ext-User-Prm-Data-Def-List " + "=" * 53, ";" + "=" * 85, ""]
    l += ['ExtUserPrmData=1 "[SlotNumber]"', "Unsigned8 0 0-32", "EndExtUserPrmData", ""]
    l += ['ExtUserPrmData=2 "Diagnostic Alarm"', "Bit(0) 0 0-1", "Prm_Text_Ref=1", "EndExtUserPrmData", ""]
    l += ['ExtUserPrmData=3 "Process Alarm"', "Bit(1) 0 0-1", "Prm_Text_Ref=1", "EndExtUserPrmData", ""]
    l += ['ExtUserPrmData=4 "Counter mode"', "Unsigned8 0 0-1", "Prm_Text_Ref=2", "EndExtUserPrmData", ""]
    l += ['ExtUserPrmData=5 "Counter timebase (ms)"', "Unsigned8 1 1-5", "Prm_Text_Ref=3", "EndExtUserPrmData", ""]
    l += ['ExtUserPrmData=6 "Counter high-limit"', "Unsigned16 65535 0-65535", "EndExtUserPrmData", ""]
    l += ['ExtUserPrmData=7 "Counter low-limit"', "Unsigned16 0 0-65535", "EndExtUserPrmData", "", ""]
    l += [";" + "=" * 85, ";==== General DP Keywords " + "=" * 60, ";" + "=" * 85, ""]
    l += ["GSD_Revision = 5", 'Vendor_Name = "Varnel"', 'Model_Name = "%s"' % code, 'Revision = "1.00"',
          "Ident_Number = 0x%04X" % ident, "Protocol_Ident = 0", "Station_Type = 0", "FMS_supp = 0",
          'Hardware_Release = "V1.00"', 'Software_Release = "V1.00"', "Redundancy = 0", "Repeater_Ctrl_Sig = 2",
          "24V_Pins = 0", "", ""]
    l += [";" + "=" * 78, ";==== Supported baudrates " + "=" * 53, ";" + "=" * 78, ""]
    rates = ["9.6", "19.2", "45.45", "93.75", "187.5", "500", "1.5M", "3M", "6M", "12M"]
    l += ["%s_supp = 1" % r for r in rates] + [""]
    l += ["MaxTsdr_%s=%d" % (r, t) for r, t in zip(rates, [15, 15, 15, 15, 15, 15, 20, 35, 50, 95])] + ["", ""]
    l += [";" + "=" * 78, ";==== Slave specific values " + "=" * 51, ";" + "=" * 78, ""]
    l += ['OrderNumber="%s"' % code, "Slave_Family = 9@Varnel@%s" % code, 'Implementation_Type = "VPC3+"',
          'Info_Text="Varnel: %s"' % function, 'Bitmap_Device = "DPV0_1N"', 'Bitmap_SF="DPV0_1S"', ""]
    l += ["Freeze_Mode_supp=1", "Sync_Mode_supp=1", "Fail_Safe=1", "Auto_Baud_supp=1", "Set_Slave_Add_supp=0", "",
          "Min_Slave_Intervall=6", ""]
    input_modules, ni = modules("DI", "0x42", i, 1)
    output_modules, no = modules("DO", "0x82", o, ni + 1)
    l += ["Modular_Station=1", "Max_Module=%d" % (ni + no), "Modul_Offset=1", "Max_Input_Len=%d" % i,
          "Max_Output_Len=%d" % o, "Max_Data_Len=%d" % (i + o), "Max_Diag_Data_Len=15", ""]
    l += ["WD_Base_1ms_supp = 1", "Publisher_supp = 1", ""]
    l += [";" + "=" * 78, ";==== User-Prm-Data " + "=" * 59, ";" + "=" * 78, ""]
    l += ["Max_User_Prm_Data_Len = 12", "Ext_User_Prm_Data_Const(0)= 0x00,0x00,0x00", ""]
    l += [";" + "=" * 78, ";==== Modulstatus " + "=" * 61, ";" + "=" * 78, ""]
    for slot, first in ((1, 24), (2, 26)):
        l += ["Unit_Diag_Area = %d - %d" % (first, first + 1), 'Value(1)= "Slot %d: Module error"' % slot,
              'Value(2)= "Slot %d: Wrong module"' % slot, 'Value(3)= "Slot %d: No module"' % slot,
              "Unit_Diag_Area_End"]
    l += ["", ""]
    l += [";" + "=" * 78, ";==== Module-Definition-List " + "=" * 50, ";" + "=" * 78, ""]
    l += input_modules + output_modules + ["", "", ""]
    l += ["SlotDefinition"] + ['Slot(%d) = "Slot %d" %d %d' % (s, s, s, s) for s in range(1, ni + no + 1)]
    l += ["EndSlotDefinition", "", "", "", ""]
    for line in l:
        assert not line.startswith(";*") or len(line) == 85, line
    return "\r\n".join(l).encode("ascii")


def profibus_bank(pargen):
    """bank.bin of model type 3. pargen: dict of keys, or None without ParGen.xml."""
    record = bytearray(1688)
    struct.pack_into("<III", record, 0, 125000, 125000, 9600)
    struct.pack_into("<HHH", record, 52, 10000, 10001, 10001)
    record[59] = 192
    struct.pack_into("<II", record, 60, 9600, 2)
    flags = 32
    if pargen is not None:
        def number(key, default):
            return int(pargen[key]) if key in pargen else default
        record[40:44] = bytes(number("PROFINET_IP%d" % n, d) for n, d in zip(range(1, 5), (192, 168, 0, 5)))
        record[44:48] = bytes(number("PROFINET_SM%d" % n, d) for n, d in zip(range(1, 5), (255, 255, 255, 0)))
        if pargen.get("PROFINET_EN_GAT") == "1":
            record[48:52] = bytes(number("PROFINET_GAT%d" % n, d) for n, d in zip(range(1, 5), (192, 168, 0, 1)))
        else:
            record[48:52] = b"\xff\xff\xff\xff"
        record[58] = number("PROFIBUS_SLAVE_ID_DEV", 0)
        if pargen.get("PROFIBUS_SLAVE_RESET_DATA") == "1":
            flags |= 0x40
        name = pargen.get("PROFINET_NAME_STA", "devicename1").encode("latin-1")[:16]
        record[344:344 + len(name)] = name
        struct.pack_into("<II", record, 368, number("PROFIBUS_SLAVE_NB_IN", 0), number("PROFIBUS_SLAVE_NB_OUT", 0))
    struct.pack_into("<I", record, 80, flags)
    bank = bytearray(2048)
    bank[0:376] = record[0:376]
    bank[732:2044] = record[376:1688]
    struct.pack_into("<I", bank, 2044, sum(bank[0:2044]))
    return bytes(bank)


def pargen_xml(keys):
    return ("<Par_Gen>" + "".join("<%s>%s</%s>" % (k, v, k) for k, v in keys) +
            "</Par_Gen><!--SW_VERSION = 1.000-->").encode("utf-8")


def write(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


# --- Fixture projects (one folder each) and the expected GSDML files --------------------------

# Model 4: a station name with blanks around it; a size that is not a number takes the default.
M4 = [("PROFINET_NAME_STA", " plant-a.line1 "), ("MODBUS_MASTER_NB_OUT", "100"), ("MODBUS_MASTER_NB_IN", "0x10")]
write("gsdml_4/ParGen.xml", pargen_xml(M4))
write("gsdml_4.xml", gsdml(4, "plant-a.line1", 100, 512))

# Model 25: no output data (size 0): the file has no Output element.
write("gsdml_25/ParGen.xml", pargen_xml([("MODBUS_MASTER_NB_OUT", "33"), ("MODBUS_MASTER_NB_IN", "0")]))
write("gsdml_25.xml", gsdml(25, "SERIAL", 33, 0))

# Model 6: sizes from the J1939 tables. Receive: a single frame without a count (8), a transport
# protocol row " y " with 20, a single frame with an empty count (8), a single frame with 3 -> 39.
# Transmit: no count (8), 16, empty count (8) -> 32.
write("gsdml_6/ParGen.xml", pargen_xml([("PROFINET_NAME_STA", "j1939-gw"), ("PROFINET_NB_IN", "7")]))
write("gsdml_6/J1939_Rec_Frames.xml",
      b'<Receive_J1939><row DP="0" PGN="61444" SA="0" TP="N" Delete="N"/>'
      b'<row DP="0" PGN="65226" SA="0" TP=" y " TP_Start="0" TP_NByte="20" Delete="N"/>'
      b'<row DP="0" PGN="65262" SA="0" TP="N" TP_Start="" TP_NByte="" Delete="N"/>'
      b'<row DP="0" PGN="65263" SA="0" TP="N" TP_Start="2" TP_NByte="3" Delete="N"/>'
      b'</Receive_J1939><!--SW_VERSION = 1.203-->')
write("gsdml_6/J1939_Send_Frames.xml",
      b'<Receive_J1939><row Priority="6" DP="0" PGN="65280" SA="1"/>'
      b'<row Priority="6" DP="0" PGN="65281" SA="1" TP_NByte="16"/>'
      b'<row Priority="6" DP="0" PGN="65282" SA="1" TP_NByte=""/>'
      b'</Receive_J1939><!--SW_VERSION = 1.203-->')
write("gsdml_6.xml", gsdml(6, "j1939-gw", 39, 32))

# Model 9 without any project file: the defaults, UTF-8 declaration, layout B.
write("gsdml_9.xml", gsdml(9, "SERIAL", 500, 500))

# Model 10: PROFINET_NB_OUT 200 and station "gw1": input 200, output always 4.
write("gsdml_10/ParGen.xml", pargen_xml([("PROFINET_NAME_STA", "gw1"), ("PROFINET_NB_OUT", "200")]))
write("gsdml_10.xml", gsdml(10, "gw1", 200, 4))

# Model 22, both DMX directions; the station is always SERIAL.
write("gsdml_22_in/ParGen.xml",
      pargen_xml([("PROFINET_NAME_STA", "dmx1"), ("PROFINET_NB_IN", "1"), ("PROFINET_NB_OUT", "100"),
                  ("DMX_TYPE", "0")]))
write("gsdml_22_in.xml", gsdml(22, "SERIAL", 100, 1))
write("gsdml_22_out/ParGen.xml",
      pargen_xml([("PROFINET_NB_IN", "100"), ("PROFINET_NB_OUT", "1"), ("DMX_TYPE", "1")]))
write("gsdml_22_out.xml", gsdml(22, "SERIAL", 1, 100))

# --- GSD files ----------------------------------------------------------------------------------
write("gsd_3/ParGen.xml", pargen_xml([("PROFIBUS_SLAVE_NB_IN", "100"), ("PROFIBUS_SLAVE_NB_OUT", "130")]))
write("gsd_3.gsd", gsd(3, 100, 130))
write("gsd_23/ParGen.xml", pargen_xml([("PROFIBUS_SLAVE_NB_IN", "10"), ("PROFIBUS_SLAVE_NB_OUT", "20")]))
write("gsd_23.gsd", gsd(23, 10, 20))

# --- PROFIBUS slave banks -----------------------------------------------------------------------
write("profibus_bank_defaults.bin", profibus_bank(None))
BANK_FIXTURE = [("PROFINET_IP1", "10"), ("PROFINET_IP2", "20"), ("PROFINET_IP3", "30"), ("PROFINET_IP4", "40"),
                ("PROFINET_SM1", "255"), ("PROFINET_SM2", "255"), ("PROFINET_SM3", "0"), ("PROFINET_SM4", "0"),
                ("PROFINET_GAT1", "10"), ("PROFINET_GAT2", "20"), ("PROFINET_GAT3", "30"), ("PROFINET_GAT4", "1"),
                ("PROFINET_EN_GAT", "1"), ("PROFINET_NAME_STA", "profibusgateway3x"),
                ("PROFIBUS_SLAVE_ID_DEV", "42"), ("PROFIBUS_SLAVE_BAUDRATE", "0"), ("PROFIBUS_SLAVE_NB_IN", "120"),
                ("PROFIBUS_SLAVE_NB_OUT", "121"), ("PROFIBUS_SLAVE_RESET_DATA", "1")]
write("profibus_bank/ParGen.xml", pargen_xml(BANK_FIXTURE))
write("profibus_bank_fixture.bin", profibus_bank(dict(BANK_FIXTURE)))
# What the parameter window saves for model 3 after New when the user sets the slave address,
# both sizes, the station name and the reset flag, leaving the rest at the window's defaults.
WINDOW = {"PROFINET_IP1": "192", "PROFINET_IP2": "168", "PROFINET_IP3": "0", "PROFINET_IP4": "5",
          "PROFINET_SM1": "255", "PROFINET_SM2": "255", "PROFINET_SM3": "255", "PROFINET_SM4": "0",
          "PROFINET_GAT1": "192", "PROFINET_GAT2": "168", "PROFINET_GAT3": "0", "PROFINET_GAT4": "1",
          "PROFINET_EN_GAT": "0", "PROFINET_NAME_STA": "line3", "PROFIBUS_SLAVE_ID_DEV": "42",
          "PROFIBUS_SLAVE_NB_IN": "120", "PROFIBUS_SLAVE_NB_OUT": "121", "PROFIBUS_SLAVE_RESET_DATA": "1"}
write("profibus_bank_window.bin", profibus_bank(WINDOW))
