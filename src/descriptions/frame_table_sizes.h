#pragma once

#include "common/result.h"
#include "project/model_catalogue.h"
#include "tables/frame_groups/frame_group_tables.h"

#include <QString>

namespace tessaro::descriptions {

using tables::frames::FrameTable;

QString frameTableFileName(FrameTable table);

// Bytes the rows of a frame table file take together: the TP_NByte of every row, an empty
// count standing for a whole frame of 8 bytes on single-frame receive rows and on transmit
// rows. The rows are those the compiler reads (the table's one reader, as the window shows
// them). A missing file adds nothing. A file that does not load whole, or a byte count that
// is not a whole number or is negative (or empty where no frame size stands in for it), is an
// error naming file, row and attribute.
Result<qint64> frameTableBytes(ModelType type, FrameTable table, const QString &projectFolder);

} // namespace tessaro::descriptions
