#pragma once

// The malformed frame tables of tests/data/tables/frames_corpus and what each must give: the
// one message of "table check" (and the window), the one message of the compile.

#include "project/model_catalogue.h"

namespace tessaro::test {

struct FrameCorpusCase
{
    const char *sample;    // file in tests/data/tables/frames_corpus
    ModelType type;        // model whose project gets it
    const char *tableFile; // the name it takes in the project
    const char *check;     // part of the check's message
    const char *compile;   // part of the compile's message; nullptr when the project compiles
    bool loadsWhole;       // the window shows every row of it
};

inline constexpr FrameCorpusCase kFrameCorpus[] = {
    {"j1939_rec_damaged.xml", 6, "J1939_Rec_Frames.xml", "J1939_Rec_Frames.xml was not loaded completely",
     "J1939_Rec_Frames.xml was not loaded completely", false},
    {"j1939_rec_wrong_types.xml", 6, "J1939_Rec_Frames.xml", "Error in row 1!! Data Page must be 0 or 1",
     "J1939_Rec_Frames.xml, row 1, attribute SA: -5 is outside 0 to 255", true},
    {"j1939_rec_huge.xml", 6, "J1939_Rec_Frames.xml", "Error in row 1!! PGN must be between 0x0000 and 0xFFFF",
     "J1939_Rec_Frames.xml, row 1, attribute TP_Start: 2147483647 is outside 0 to 65535", true},
    {"j1939_rec_negative.xml", 6, "J1939_Rec_Frames.xml",
     "Error in row 1!! Start Byte and Number Bytes must be whole numbers of 0 or more",
     "J1939_Rec_Frames.xml, row 1, attribute TP_Start: -3 is outside 0 to 65535", true},
    {"j1939_send_wrong_types.xml", 6, "J1939_Send_Frames.xml", "Error in row 1!! Priority must be between 0 and 7",
     "J1939_Send_Frames.xml, row 1, attribute Priority: \"high\" is not a valid whole number.", true},
    {"j1939_send_huge.xml", 14, "J1939_Send_Frames.xml", "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF",
     "J1939_Send_Frames.xml, row 1, attribute PGN: -1 is outside 0 to 131071", true},
    {"j1939_send_negative.xml", 6, "J1939_Send_Frames.xml", "Error in row 1!! Num Byte must be between 1 and1438",
     "J1939_Send_Frames.xml, row 1, attribute TP_NByte: -8 is outside 0 to 65535", true},
    {"j1939_rec_513_rows.xml", 6, "J1939_Rec_Frames.xml",
     "J1939_Rec_Frames.xml was not loaded completely (451 rows not shown)",
     "J1939_Rec_Frames.xml holds 513 rows, but the frame bank takes at most 512.", false},
    // More rows than the window shows, fewer than the bank takes: the compile takes them all.
    {"j1939_rec_100_rows.xml", 14, "J1939_Rec_Frames.xml",
     "J1939_Rec_Frames.xml was not loaded completely (38 rows not shown)", nullptr, false},
    {"nmea_send_overflow.xml", 7, "NMEA_Send_Frames.xml", "Error!! Too many bytes of data, the max number is 512",
     "NMEA_Send_Frames.xml, row 2, attribute TP_NByte: the data would end at byte 600, beyond the 512-byte transmit "
     "area.",
     true},
    {"nmea_rec_comment_then_damaged.xml", 28, "NMEA_Rec_Frames.xml", "NMEA_Rec_Frames.xml was not loaded completely",
     "NMEA_Rec_Frames.xml was not loaded completely", false},
};

} // namespace tessaro::test
