#pragma once

#include "tables/table_window.h"

namespace tessaro::tables {

// "DMX Default Value" (model types 22, 29): the default value of every DMX channel, kept in
// DMX_Default_Values.xml. Its texts stay in the language the program started with: it does
// not follow a language change.
class TFDmxDefault : public TableWindow
{
    Q_OBJECT

public:
    TFDmxDefault(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

// The schema with its column headers taken from the texts now, so that later language changes
// leave them as they are.
TableSchema withHeadersFixed(TableSchema schema, const TextTable &texts);

} // namespace tessaro::tables
