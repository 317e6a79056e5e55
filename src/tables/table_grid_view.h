#pragma once

#include "tables/table_schema.h"

#include <QStyledItemDelegate>
#include <QTableView>

namespace tessaro {
struct Settings;
}

namespace tessaro::tables {

class TableGridModel;
class TableGridView;

// Editors per column kind: text with a length limit, drop-down list, editable drop-down with
// suggestions. Check boxes toggle by click without an editor.
class TableCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TableCellDelegate(TableGridView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    const ColumnDescriptor *descriptor(const QModelIndex &index) const;

    TableGridView *m_view;
};

// The grid of a table window: one QTableView over a TableGridModel, no widget per cell.
// With the user settings that a table follows, Enter moves to the next cell and a double
// click on a header fits the column to its content.
class TableGridView : public QTableView
{
    Q_OBJECT

public:
    explicit TableGridView(QWidget *parent = nullptr);

    void setGridModel(TableGridModel *model);
    TableGridModel *gridModel() const { return m_model; }

    // The settings the grid keys follow; null for a table that ignores them.
    void setKeySettings(const Settings *settings) { m_settings = settings; }
    bool jumpOnEnter() const;
    bool autoSizeOnDoubleClick() const;

    // Hides the hidden and invisible columns and gives every column its set width or one from
    // its kind and header.
    void applyColumnLayout();
    // Ends an edit in progress, keeping what was typed.
    void commitPendingEdit();
    // The current data row, 0 when the grid has none selected.
    int currentRow() const;
    // The cell after index in Enter order: next shown data column, then column 1 of the next
    // row, from the last row back to the first.
    QModelIndex nextCell(const QModelIndex &index) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    TableGridModel *m_model = nullptr;
    const Settings *m_settings = nullptr;
};

} // namespace tessaro::tables
