#!/usr/bin/env python3
"""Writes the CAN fixture project files and the expected bank1.bin and bank2.bin of the CAN
models (0 and 27), built here field by field from the documented layouts, independently of
the program:

- bank1.bin: the 2048-byte general block: reset values, the CAN family's constants, the
  fixture's ParGen.xml keys, the frame count at +112, the byte-sum checksum at +2044;
- bank2.bin: one 32-byte record per frame, receive frames first, then send frames, each in
  file order: identifier (bit 31 for a 29-bit frame), send period, receive time-out, zero,
  direction, Dimension, zero, then eight u16 places (0xFFFF beyond Dimension or without an
  info row).

Run from this folder: python3 make_can_goldens.py
"""
import struct

PARGEN = [
    ("PROFINET_IP1", "10"), ("PROFINET_IP2", "0"), ("PROFINET_IP3", "0"), ("PROFINET_IP4", "7"),
    ("PROFINET_SM1", "255"), ("PROFINET_SM2", "255"), ("PROFINET_SM3", "255"), ("PROFINET_SM4", "0"),
    ("PROFINET_GAT1", "10"), ("PROFINET_GAT2", "0"), ("PROFINET_GAT3", "0"), ("PROFINET_GAT4", "1"),
    ("PROFINET_EN_GAT", "1"),
    ("PROFINET_NAME_STA", "cangateway"),
    ("PROFINET_PORT", "4000"),
    ("PROFINET_SEND_BACK_CAN_MESS", "1"), ("PROFINET_SEND_REPLAY_TUNNEL_PORT", "0"),
    ("PROFINET_NB_IN", "64"), ("PROFINET_NB_OUT", "32"),
    ("CAN_BAUDRATE", "7"),
]

# Receive frames: a standard frame of three bytes (its info row also holds a B4 that is not
# read), a 29-bit frame whose Type has blanks and lower case, and a frame with a hexadecimal
# time-out and no info row at all.
REC_FRAMES = (
    '<PROFINET_to_Receive_CAN><Receive_Frames>'
    '<row Cob_Id="0x123" Type="2.0A (11 bits)" Dimension="3" TimeOut="100" Mnemonic="speed"/>'
    '<row Cob_Id="$18FF0001" Type=" 2.0b (29 bits) " Dimension="8" TimeOut="0" Mnemonic="engine"/>'
    '<row Cob_Id="2047" Type="2.0A (11 bits)" Dimension="1" TimeOut="x10" Mnemonic=""/>'
    '</Receive_Frames></PROFINET_to_Receive_CAN><!--SW_VERSION = 1.107-->'
)
REC_INFO = (
    '<Receive_Frames_Info>'
    '<row B1="0" B2="1" B3="2" B4="9" B5="65535" B6="65535" B7="65535" B8="65535"/>'
    '<row B1="10" B2="11" B3="12" B4="13" B5="65535" B6="15" B7="16" B8="31"/>'
    '</Receive_Frames_Info><!--SW_VERSION = 1.107-->'
)
# Send frames: one on data change (its period is not sent), one on a timer; the info file
# has a row more than there are frames, and one place feeds two CAN bytes.
SEND_FRAMES = (
    '<PROFINET_to_Send_CAN><Send_Frames>'
    '<row Cob_Id="0x200" Type="2.0A (11 bits)" Dimension="2" Send_Type="On Data Change" Timer_Send="500" Mnemonic=""/>'
    '<row Cob_Id="0x1ABCDEF" Type="2.0B (29 bits)" Dimension="4" Send_Type="On Timer" Timer_Send="1000" Mnemonic="x"/>'
    '</Send_Frames></PROFINET_to_Send_CAN><!--SW_VERSION = 1.107-->'
)
SEND_INFO = (
    '<Send_Frames_Info>'
    '<row B1="5" B2="5" B3="65535" B4="65535" B5="65535" B6="65535" B7="65535" B8="65535"/>'
    '<row B1="63" B2="65535" B3="0" B4="1" B5="65535" B6="65535" B7="65535" B8="65535"/>'
    '<row B1="7" B2="7" B3="7" B4="7" B5="7" B6="7" B7="7" B8="7"/>'
    '</Send_Frames_Info><!--SW_VERSION = 1.107-->'
)

NONE = 0xFFFF


def record(identifier, period, timeout, direction, dimension, places):
    places = list(places) + [NONE] * (8 - len(places))
    return struct.pack("<IIIBBBB8H", identifier, period, timeout, 0, direction, dimension, 0, *places)


FIXTURE_FRAMES = [
    record(0x123, 0, 100, 0, 3, [0, 1, 2]),
    record(0x80000000 | 0x18FF0001, 0, 0, 0, 8, [10, 11, 12, 13, NONE, 15, 16, 31]),
    record(0x7FF, 0, 16, 0, 1, []),
    record(0x200, 0, 0, 1, 2, [5, 5]),
    record(0x80000000 | 0x1ABCDEF, 1000, 0, 1, 4, [63, NONE, 0, 1]),
]

# The desktop test: frames 0x100 and 0x18FF0001 received and 0x200 sent, mapped in the
# windows, then 0x050 inserted in front of the receive frames: it comes unmapped, the others
# keep their places.
GUI_FRAMES = [
    record(0x050, 0, 10, 0, 1, []),
    record(0x100, 0, 50, 0, 2, [0, 1]),
    record(0x80000000 | 0x18FF0001, 0, 100, 0, 3, [2, 3, 4]),
    record(0x200, 250, 0, 1, 1, [7]),
]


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


def can_block(frame_count):
    k = Block()
    # reset
    k.u32(0, 125000)
    k.u32(12, 9600)
    k.u16(16, 8)
    k.u16(52, 10000)
    k.u16(54, 10001)
    k.u16(56, 10001)
    k.u32(60, 9600)
    k.u16(64, 8)
    k.u8(131, 255)
    # model types 0 and 27
    k.u16(52, 5000)
    k.u8(96, 2)
    # the fixture's ParGen.xml
    k.octets(40, 10, 0, 0, 7)
    k.octets(44, 255, 255, 255, 0)
    k.octets(48, 10, 0, 0, 1)
    k.text(80, 16, "cangateway")
    k.u16(104, 4000)
    k.u8(99, 1)                # send back CAN messages, no reply on the tunnelling port
    k.u32(116, 64)
    k.u32(120, 32)
    k.u32(0, 500000)           # CAN bit rate index 7
    k.u32(112, frame_count)
    return k.finish()


def main():
    body = "".join("<%s>%s</%s>" % (key, value, key) for key, value in PARGEN)
    files = {
        "ParGen.xml": "<Par_Gen>%s</Par_Gen><!--SW_VERSION = 1.107-->" % body,
        "CAN_Rec_Frames.xml": REC_FRAMES,
        "CAN_Rec_Info.xml": REC_INFO,
        "CAN_Send_Frames.xml": SEND_FRAMES,
        "CAN_Send_Info.xml": SEND_INFO,
    }
    for name, text in files.items():
        with open(name, "w", newline="") as f:
            f.write(text)
    for name, data in {
        "can_fixture_bank1.bin": can_block(len(FIXTURE_FRAMES)),
        "can_fixture_bank2.bin": b"".join(FIXTURE_FRAMES),
        "can_gui_bank1.bin": can_block(len(GUI_FRAMES)),
        "can_gui_bank2.bin": b"".join(GUI_FRAMES),
    }.items():
        with open(name, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
