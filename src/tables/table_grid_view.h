#pragma once

#include "tables/table_schema.h"

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace tessaro {
struct Settings;
}

namespace tessaro::tables {

class TableGridModel;
class TableGridView;

// Editors per column kind: text with a length limit, drop-down list, editable drop-down with
// suggestions. Check boxes sit in the middle of their cells and toggle without an editor: by a
// click anywhere in the cell (without Shift or Ctrl, which extend the selection) or by Space.
class TableCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TableCellDelegate(TableGridView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where the check box of a check-box cell is drawn: the style's indicator size, centred in
    // the cell rectangle of option.
    QRect checkIndicatorRect(const QStyleOptionViewItem &option) const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    const ColumnDescriptor *descriptor(const QModelIndex &index) const;

    TableGridView *m_view;
};

// The grid of a table window: one QTableView over a TableGridModel, no widget per cell.
// With the user settings that a table follows, Enter moves to the next cell and a double
// click on a header fits the column to its content.
//
// Every column is at least as wide as its header text (again after a language change) and its
// set width; the last shown column takes the room left when the grid is wider than its columns.
// Layouts never shrink the grid below its header and kMinimumRows rows.
//
// Cells are selected in ranges (a click on the row-number column selects whole rows; Shift
// and Ctrl extend). Its own actions, also in its context menu: Copy (the selection as
// spreadsheet text), Paste (spreadsheet text from the current cell, all or nothing), Fill Down,
// Fill Series and Find (which only asks: findRequested).
class TableGridView : public QTableView
{
    Q_OBJECT

public:
    static constexpr int kMinimumRows = 10;

    explicit TableGridView(QWidget *parent = nullptr);

    void setGridModel(TableGridModel *model);
    TableGridModel *gridModel() const { return m_model; }

    // The settings the grid keys follow; null for a table that ignores them.
    void setKeySettings(const Settings *settings) { m_settings = settings; }
    bool jumpOnEnter() const;
    bool autoSizeOnDoubleClick() const;

    // Hides the hidden and invisible columns and gives every column its set width or one from
    // its kind, widened to its header text.
    void applyColumnLayout();
    // The width a shown column gets from its set width or kind and its header text (the header
    // font and section margins), whatever the last column stretched to.
    int layoutWidth(int column) const;
    // Ends an edit in progress, keeping what was typed.
    void commitPendingEdit();
    // The current data row, 0 when the grid has none selected.
    int currentRow() const;
    // The cell after index in Enter order: next shown data column, then column 1 of the next
    // row, from the last row back to the first.
    QModelIndex nextCell(const QModelIndex &index) const;

    // The rows the selection touches in ascending order; the current row when nothing is
    // selected or the current cell is outside the selection.
    QList<int> selectedRows() const;
    // Whether the selection is whole rows (every shown data column of each row it touches).
    bool wholeRowsSelected() const;
    // Whether a data column is shown in the grid.
    bool isDataColumnShown(int column) const;

    // Ctrl+C: the selection (its bounding range of shown data columns) as spreadsheet text on
    // the system clipboard; rowsCopied when it is whole rows.
    void copySelection();
    // Ctrl+V: spreadsheet text of the system clipboard into the grid from the selection's top
    // left cell. Refused with one message naming the first cell it cannot take.
    void pasteClipboard();
    // Ctrl+D, Ctrl+Shift+D: the top cell of each selected column into the selected cells
    // below; a series in number columns.
    void fillDown();
    void fillSeries();

    QAction *copyAction() const { return m_copyAction; }
    QAction *pasteAction() const { return m_pasteAction; }
    QAction *fillDownAction() const { return m_fillDownAction; }
    QAction *fillSeriesAction() const { return m_fillSeriesAction; }
    QAction *findAction() const { return m_findAction; }

    // Where a refused paste or fill is told; null for the standard error box.
    void setErrorHandler(std::function<void(const QString &text)> handler) { m_errorHandler = std::move(handler); }

    // Room for the header, kMinimumRows rows, the frame and the horizontal scroll bar.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Whole rows were copied: the window may keep them for Paste Row.
    void rowsCopied(const QList<int> &rows);
    void findRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    friend class TableCellDelegate;

    void fill(bool series);
    // After a language change: widens the columns whose header got longer; a column still at
    // its former layout width follows its header back down, never below its set width.
    void fitHeaders(int first, int last);
    void reportError(const QString &text);
    // The data column and row range of each selected range (data columns only).
    struct ColumnRange
    {
        int column;
        int top;
        int bottom;
    };
    QList<ColumnRange> selectedColumnRanges() const;
    QString columnTitle(int dataColumn) const;
    void updateActions();

    TableGridModel *m_model = nullptr;
    const Settings *m_settings = nullptr;
    QAction *m_copyAction = nullptr;
    QAction *m_pasteAction = nullptr;
    QAction *m_fillDownAction = nullptr;
    QAction *m_fillSeriesAction = nullptr;
    QAction *m_findAction = nullptr;
    std::function<void(const QString &text)> m_errorHandler;
    int m_rowAnchor = 0;       // first row of a Shift-click on the row numbers
    QList<int> m_layoutWidths; // per model column, as applyColumnLayout or fitHeaders set it
    // The cell of the last left-button press and whether it extended the selection: a check
    // box toggles on the release of a plain click in the same cell.
    QPersistentModelIndex m_pressedIndex;
    bool m_pressExtends = false;
};

} // namespace tessaro::tables
