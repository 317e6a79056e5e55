/*
 * Gives each grid of a table window a centred, word-wrapping horizontal header fixed at two text
 * lines high.
 */
#include "tables/frame_groups/frame_group_windows.h"

#include "tables/table_grid_view.h"
#include "tables/table_window.h"

#include <QHeaderView>

namespace tessaro::tables::frames {

void useTwoLineHeaders(TableWindow &window)
{
    // The loop stops at the first index for which gridView gives null.
    for (int grid = 0; TableGridView *view = window.gridView(grid); ++grid) {
        QHeaderView *header = view->horizontalHeader();
        header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
        // Two line spacings plus 8 pixels of padding: with a line spacing of 15 the header is 38
        // high.
        header->setFixedHeight(2 * header->fontMetrics().lineSpacing() + 8);
    }
}

} // namespace tessaro::tables::frames
