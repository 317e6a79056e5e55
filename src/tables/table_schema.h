#pragma once

#include "common/result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace tessaro {
class ProjectState;
class TextTable;
} // namespace tessaro

namespace tessaro::tables {

// How to write a table
// --------------------
// A table is a TableSchema: its file, its grids (one, or one per tab), their columns, checks
// and texts. Its module (src/tables/<protocol>/) offers `TableSchema xxxSchema(ModelType)`; a
// line in schemaRegistrations() of table_registry.cpp names the models that have it; its
// window is a TableWindow over the schema (a subclass only to add buttons of its own). The
// command line's "table check" and "table save" then cover it without further code.
//
// - Columns that differ per model: build them in the schema function from the model type. A
//   column the model lacks is simply not in its schema, so its attribute is neither read nor
//   written. A column without attribute is shown but never read from or written to the file.
// - What depends on the project (ParGen.xml): set TableSchema::prepare. It runs each time the
//   window is shown and each time "table check"/"table save" runs, on a copy of the schema,
//   and may set row counts (R), list entries, column visibility and widths, the client width,
//   and limits for the checks (context.limits). It must keep the number of grids and columns.
// - Used part: keyColumn (default the first data column) ends it at its first empty cell;
//   blankKeyIsEmpty makes a cell of blanks count as empty; kNoKeyColumn makes every row used
//   (checked and written). saveEveryRow writes all R rows whatever the key says (fixed rows).
// - Cells start as ColumnDescriptor::startText at each show (and rows emptied by Insert Row or
//   Delete Row get them too); an attribute absent from a row element gives absentText, or
//   stops the loading when absentText is nullopt (a required attribute).
// - Hooks, all optional: GridSchema::loadRow/saveRow rewrite a row element's attributes (an
//   older attribute mapped onto today's columns, and back); GridSchema::rowLabels replaces the
//   row numbers of column 0 (re-evaluated after every edit and row operation);
//   TableSchema::afterSave runs after the file was written, and TableGrid::origin tells it
//   which file row each row came from (Insert and Delete move rows).
// - visible and width only change the display: a column hidden this time is still read,
//   copied and written like any other.
// - A file that did not load whole (damaged XML, a required attribute absent, more rows than
//   R) is reported by the framework for every table: the window says so when shown and OK asks
//   before replacing the file; "table check" and "table save" fail. Nothing to do per table.
// - Windows: texts by entry (TableTexts), deleteQuestionEntry per grid when the tabs ask
//   different questions, deleteOnlyOnDataRow, rowOperations false for OK/Cancel-only tables,
//   copyPaste, clientWidth. TableWindow::setRows makes a window edit rows the caller holds in
//   memory (no file): OK hands them back through tableData() after exec() returns Accepted.

class TableGrid;
using TableData = QList<TableGrid>;

// What a data column holds and how the grid edits it.
enum class ColumnKind {
    Number,   // free text, read as a whole number by the checks
    List,     // one of listEntries (or, with editableList, free text with them as suggestions)
    CheckBox, // "Y" or "N"; an untouched cell stays empty and counts as not ticked
    Mnemonic, // free text, never checked
    Hidden,   // saved and copied like any other column, never shown
    ReadOnly, // shown, never typed into; read, saved and moved by row operations like the others
};

struct ColumnDescriptor
{
    ColumnKind kind = ColumnKind::Mnemonic;
    QString attribute;       // XML attribute of the row element; empty: not in the file
    int headerEntry = -1;    // text table entry of the header
    QString fixedHeader;     // header when headerEntry is -1
    int hintEntry = -1;      // text table entry of the header hint, -1 for none
    QStringList listEntries; // List: the choices
    bool editableList = false;
    int maxLength = 0; // text cells: longest text the editor takes, 0 for no limit
    // Cell text when the attribute is absent from the file; nullopt when the attribute is
    // required (its absence stops the loading).
    std::optional<QString> absentText;
    QString startText;   // text of every cell when the window is shown, before the file loads
    bool visible = true; // false hides the column for this showing (Hidden columns never show)
    int width = 0;       // pixels; 0 for a width from the kind and the header
};

// The attributes of one row element in file order, as the row hooks see and change them.
class RowAttributes
{
public:
    using Item = std::pair<QString, QString>;

    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    QString value(const QString &name) const
    {
        const qsizetype index = indexOf(name);
        return index >= 0 ? m_items.at(index).second : QString();
    }
    // Replaces the value of an attribute present, else appends the attribute.
    void set(const QString &name, const QString &value)
    {
        const qsizetype index = indexOf(name);
        if (index >= 0)
            m_items[index].second = value;
        else
            m_items.append({name, value});
    }
    void remove(const QString &name)
    {
        const qsizetype index = indexOf(name);
        if (index >= 0)
            m_items.removeAt(index);
    }
    const QList<Item> &items() const { return m_items; }

private:
    qsizetype indexOf(const QString &name) const
    {
        for (qsizetype i = 0; i < m_items.size(); ++i)
            if (m_items.at(i).first == name)
                return i;
        return -1;
    }

    QList<Item> m_items;
};

// Before a row element is read into the cells: may rewrite its attributes, e.g. set today's
// check-box attributes from an older single attribute and remove that one.
using RowLoadAdapter = std::function<void(RowAttributes &attributes)>;
// After a row's attributes were built from its cells (the saved columns in column order):
// may rewrite them before they are written.
using RowSaveAdapter = std::function<void(RowAttributes &attributes, const QStringList &cells)>;
// The texts of the row-number column, one per row of the grid (missing ones show empty).
using RowLabels = std::function<QStringList(const TableGrid &grid)>;

struct TableSchema;

// Everything a check needs besides the cells: the texts, the limits the table computed when
// it was shown, and running totals that a table keeps across rows (byte accounting).
struct CheckContext
{
    const TextTable *texts = nullptr;
    QHash<QString, qint32> limits;
    QHash<QString, qint64> totals;
    const TableSchema *schema = nullptr; // the schema as shown, set while the checks run

    qint32 limit(const QString &name) const { return limits.value(name); }
    // Whether a data column of a grid is shown this time (checks of optional columns).
    bool columnShown(int grid, int column) const;
};

// A failed row check: the suffix entry after "prefix + row", and the limit appended to it when
// the suffix ends in "between 0 and ". A check may instead give the whole suffix text (fixed
// English texts that have no entry).
struct RowFailure
{
    int suffixEntry = -1;
    std::optional<qint64> appendedLimit;
    int column = -1;    // data column to put the cursor on, -1 for none
    QString suffixText; // used when suffixEntry is -1
    // A table-wide message met while walking the rows (a running total of bytes over its
    // limit): shown without the row prefix and number; the cursor still goes to the row.
    bool withoutRowNumber = false;
};

// One check of one row; rowIndex counts from 0.
using RowCheck = std::function<std::optional<RowFailure>(const TableGrid &grid, int rowIndex, CheckContext &context)>;
// A table-wide check; returns the whole message.
using TableCheck = std::function<std::optional<QString>(const TableData &data, CheckContext &context)>;
// Limits of a table, computed each time the table is shown or checked.
using LimitsFunction = std::function<QHash<QString, qint32>(const ProjectState &project)>;
// What a showing computes from the project: changes the copy of the schema that is shown
// (row counts, list entries, visibility, widths, client width) and the limits of the checks.
using PrepareFunction = std::function<void(TableSchema &shown, CheckContext &context, const ProjectState &project)>;
// Runs after the table file was written (window OK, "table save"): keeps another file in
// step with the rows saved, e.g. through TableGrid::origin. An error is shown; the table
// file stays written.
using AfterSaveFunction = std::function<Status(const TableData &saved, const ProjectState &project)>;

// keyColumn of a grid without key column: every row is used, checked and written.
inline constexpr int kNoKeyColumn = -1;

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
    bool blankKeyIsEmpty = false;    // a key cell of blanks only counts as empty
    bool saveEveryRow = false;       // write all R rows, used or not
    QList<ColumnDescriptor> columns; // data columns, without the row-number column
    int errorPrefixEntry = -1;       // "Error row " / "Error in row "
    QList<RowCheck> checks;          // run in this order on every used row
    bool readOnly = false;
    int deleteQuestionEntry = -1; // Delete Row's question on this grid; -1 for the table's
    RowLoadAdapter loadRow;
    RowSaveAdapter saveRow;
    RowLabels rowLabels; // null: the plain numbers rowNumberBase, rowNumberBase + 1, ...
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
    int deleteQuestion = -1; // -1: Delete Row deletes without asking
    // Button hints.
    int okHint = -1;
    int cancelHint = -1;
    int deleteRowHint = -1;
    int insertRowHint = -1;
    int copyRowHint = -1;
    int pasteRowHint = -1;
};

struct TableSchema
{
    QString fileName; // in the project folder
    QString rootElement;
    QString rowElement = QStringLiteral("row");
    bool swVersionComment = true;
    QString swVersion;             // the comment's version; empty for the model's own
    QList<GridSchema> grids;       // in tab order
    QList<TableCheck> tableChecks; // after the row checks of every grid
    LimitsFunction limits;         // empty: the table has no limits
    PrepareFunction prepare;       // empty: every showing looks the same
    AfterSaveFunction afterSave;   // empty: the table file is all OK writes
    TableTexts texts;
    bool copyPaste = false;           // the window offers Copy Row and Paste Row
    bool rowOperations = true;        // the window offers Insert Row and Delete Row
    bool deleteOnlyOnDataRow = false; // Delete Row does nothing unless a data row is current
    bool useGridKeySettings = false;  // Enter jumps and header double clicks follow the user settings
    int clientWidth = 0;              // window width in pixels; 0 for one from the columns
    QString windowObjectName;
};

// The common checks: a number column whose value must lie in [minimum, maximum]. Text that is
// not a whole number counts as -1.
RowCheck rangeCheck(int column, qint32 minimum, qint32 maximum, int suffixEntry, bool appendLimit = false);
// The same with the maximum taken from the table's limits.
RowCheck rangeCheck(int column, qint32 minimum, const QString &maximumLimit, int suffixEntry, bool appendLimit = true);

} // namespace tessaro::tables
