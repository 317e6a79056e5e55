/*
 * Builds the DMX default window from the DMX schema, with every header text looked up once when
 * the window is constructed.
 */
#include "tables/dmx/dmx_default_window.h"

#include "lang/text_table.h"
#include "project/session.h"
#include "tables/dmx/dmx_default_table.h"

namespace tessaro::tables {

TableSchema withHeadersFixed(TableSchema schema, const TextTable &texts)
{
    for (GridSchema &grid : schema.grids) {
        // Each entry is looked up once and then set to -1, so only the fixed text remains and a
        // second call leaves the schema unchanged.
        if (grid.numberHeaderEntry >= 0) {
            grid.numberFixedHeader = texts.text(grid.numberHeaderEntry);
            grid.numberHeaderEntry = -1;
        }
        for (ColumnDescriptor &column : grid.columns) {
            if (column.headerEntry >= 0) {
                column.fixedHeader = texts.text(column.headerEntry);
                column.headerEntry = -1;
            }
        }
    }
    return schema;
}

TFDmxDefault::TFDmxDefault(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, withHeadersFixed(dmx::dmxDefaultSchema(session.modelType()), session.texts()),
                  parent)
{
}

} // namespace tessaro::tables
