#pragma once

namespace tessaro::tables {
class TableWindow;
}

namespace tessaro::tables::frames {

// The frame windows have a fixed width that their headers' texts do not fit on one line: the
// headers take two lines, long texts wrapping at their blanks.
void useTwoLineHeaders(TableWindow &window);

} // namespace tessaro::tables::frames
