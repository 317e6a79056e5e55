#pragma once

#include "common/result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tessaro {
class ProjectState;
class TextTable;
} // namespace tessaro

namespace tessaro::tables {

class TableGrid;
using TableData = QList<TableGrid>;

// What a data column holds and how the grid edits it.
enum class ColumnKind {
    Number,   // free text, read as a whole number by the checks
    List,     // one of listEntries (or, with editableList, free text with them as suggestions)
    CheckBox, // "Y" or "N"; an untouched cell stays empty and counts as not ticked
    Mnemonic, // free text, never checked
    Hidden,   // saved and copied like any other column, never shown
    ReadOnly, // shown, never edited (values the program fills in)
};

struct ColumnDescriptor
{
    ColumnKind kind = ColumnKind::Mnemonic;
    QString attribute;       // XML attribute of the row element
    int headerEntry = -1;    // text table entry of the header
    QString fixedHeader;     // header when headerEntry is -1
    int hintEntry = -1;      // text table entry of the header hint, -1 for none
    QStringList listEntries; // List: the choices
    bool editableList = false;
    int maxLength = 0; // text cells: longest text the editor takes, 0 for no limit
    // Cell text when the attribute is absent from the file; nullopt when the attribute is
    // required (its absence stops the loading).
    std::optional<QString> absentText;
};

// Everything a check needs besides the cells: the texts, the limits the table computed when
// it was shown, and running totals that a table keeps across rows (byte accounting).
struct CheckContext
{
    const TextTable *texts = nullptr;
    QHash<QString, qint32> limits;
    QHash<QString, qint64> totals;

    qint32 limit(const QString &name) const { return limits.value(name); }
};

// A failed row check: the suffix entry after "prefix + row", and the limit appended to it when
// the suffix ends in "between 0 and ".
struct RowFailure
{
    int suffixEntry = -1;
    std::optional<qint64> appendedLimit;
    int column = -1; // data column to put the cursor on, -1 for none
};

// One check of one row; rowIndex counts from 0.
using RowCheck = std::function<std::optional<RowFailure>(const TableGrid &grid, int rowIndex, CheckContext &context)>;
// A table-wide check; returns the whole message.
using TableCheck = std::function<std::optional<QString>(const TableData &data, CheckContext &context)>;
// Limits of a table, computed each time the table is shown or checked.
using LimitsFunction = std::function<QHash<QString, qint32>(const ProjectState &project)>;

struct GridSchema
{
    QString groupElement;  // element holding the rows when the table has several grids
    QString objectName;    // object name of the grid widget (ASG_...)
    int tabEntry = -1;     // tab caption when the table has several grids
    int rowCount = 0;      // R
    int rowNumberBase = 1; // first number of the row-number column
    bool showRowNumbers = true;
    int numberHeaderEntry = -1; // header of the row-number column
    QString numberFixedHeader = QStringLiteral("N");
    int keyColumn = 0;               // data column whose first empty cell ends the used part
    QList<ColumnDescriptor> columns; // data columns, without the row-number column
    int errorPrefixEntry = -1;       // "Error row " / "Error in row "
    QList<RowCheck> checks;          // run in this order on every used row
    bool readOnly = false;
};

// The window texts of a table, as text table entries (-1 where the window has no such item).
struct TableTexts
{
    int title = -1;
    int caption = -1;
    int ok = -1;
    int cancel = -1;
    int deleteRow = -1;
    int insertRow = -1;
    int copyRow = -1;
    int pasteRow = -1;
    int deleteQuestion = -1;
};

struct TableSchema
{
    QString fileName; // in the project folder
    QString rootElement;
    QString rowElement = QStringLiteral("row");
    bool swVersionComment = true;
    QList<GridSchema> grids;       // in tab order
    QList<TableCheck> tableChecks; // after the row checks of every grid
    LimitsFunction limits;         // empty: the table has no limits
    TableTexts texts;
    bool copyPaste = false;          // the window offers Copy Row and Paste Row
    bool useGridKeySettings = false; // Enter jumps and header double clicks follow the user settings
    QString windowObjectName;
};

// The common checks: a number column whose value must lie in [minimum, maximum]. Text that is
// not a whole number counts as -1.
RowCheck rangeCheck(int column, qint32 minimum, qint32 maximum, int suffixEntry, bool appendLimit = false);
// The same with the maximum taken from the table's limits.
RowCheck rangeCheck(int column, qint32 minimum, const QString &maximumLimit, int suffixEntry, bool appendLimit = true);

} // namespace tessaro::tables
