#pragma once

#include "lang/language_aware.h"
#include "tables/table_file.h"
#include "tables/table_grid.h"
#include "tables/table_schema.h"
#include "widgets/notifier.h"

#include <QDialog>

#include <memory>

class QAction;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolBar;
class QUndoStack;
class QVBoxLayout;

namespace tessaro {
class Session;
}

namespace tessaro::tables {

class TableFindBar;
class TableGridModel;
class TableGridView;

// A modal table editor driven by its schema: title panel, one grid or one grid per tab, and
// the buttons Insert Row, Delete Row (Copy Row, Paste Row), OK and Cancel. Each showing starts
// from the file, with the schema prepared anew from the project; OK checks, then replaces the
// file (asking first when the file did not load whole); Cancel discards. With setRows the
// window edits rows the caller holds instead of a file.
//
// Every change of the cells is a step on the window's one undo stack (toolbar buttons, Ctrl+Z,
// Ctrl+Shift+Z and Ctrl+Y): typing, ticking, the row buttons, the grids' paste and fill, and
// the changes a subclass makes before refreshGrid. A showing starts a fresh stack, OK clears
// it. The row buttons act on every row the selection touches; Ctrl+F opens a find bar over
// the grids that searches the shown columns of every tab.
//
// A window whose grids are not one table file (a list of records above the records' own grids)
// keeps all of this and replaces three things through the protected hooks: where the grids
// go, what a showing loads, and what OK checks and saves.
class TableWindow : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    // The clipboard is the one all table windows share; whoever creates the windows owns it.
    // The window keeps its own copy of the schema.
    TableWindow(Session &session, RowClipboard &clipboard, const TableSchema &schema, QWidget *parent = nullptr);
    ~TableWindow() override;

    // Replaces the message boxes (tests); null restores the standard boxes.
    void setNotifier(Notifier *notifier);

    // From now on the window shows these rows (one grid per grid of the schema, any row count)
    // instead of reading the file, and OK, once the checks pass, closes without writing: the
    // caller takes the rows from tableData() when exec() returned Accepted.
    void setRows(const TableData &rows);
    bool editsRowsInMemory() const { return m_inMemory; }

    void Set_Lang() override;

    // What a showing does: prepare the schema from the project (row counts, lists, visibility,
    // widths, limits), set every cell to its start text, load the file (or the caller's rows)
    // and say when the file did not load whole.
    void FormShow();
    // Runs the checks; shows the first failure and puts the cursor on it. True when all pass.
    bool Controllo_Dati();
    void Insert_Row();
    void Delete_Row();
    void Copy_Row();
    void Paste_Row();

    // The schema as shown now (after the prepare function of the last showing).
    const TableSchema &schema() const { return m_schema; }
    // How the file loaded at the last showing.
    const TableLoad &lastLoad() const { return m_load; }
    TableData &tableData() { return m_data; }
    TableGridView *gridView(int grid) const;
    // gridView with any open cell edit committed.
    TableGridView *editedView(int grid) const;
    // The grid the row buttons and Find act on: the one on the current tab.
    virtual int activeGrid() const;
    QString filePath() const;

    QUndoStack *undoStack() const { return m_undoStack; }
    TableFindBar *findBar() const { return m_findBar; }
    // Ctrl+F: opens the find bar.
    void showFindBar();
    // Searches the find bar's text from the current cell on (or back), over every tab; puts the
    // cursor on the cell found. False when nothing matches.
    bool findNext(bool forward);

protected:
    // For a window that lays out its grids itself (a list above tabs, labels between): the
    // constructor leaves the grids out of the body, and the subclass puts every gridView(g) into
    // bodyLayout() and overrides showGrid and activeGrid to match its layout.
    enum class GridPlacement { OneOrTabs, BySubclass };
    TableWindow(Session &session, RowClipboard &clipboard, const TableSchema &schema, GridPlacement placement,
                QWidget *parent);
    // The window's body below the title panel: the toolbar and the find bar, then the grids.
    QVBoxLayout *bodyLayout() const { return m_body; }
    // Brings a grid into view (its tab): undo and redo, Find and a failed check call it.
    virtual void showGrid(int grid);
    // What a showing puts into the grids while no model shows them; shown and data are the
    // window's schema and cells (one grid each per grid of the schema). By default: the schema
    // prepared from the project, every cell at its start text, then the table file (or the
    // caller's rows). Returns what to tell the user, empty when everything loaded.
    virtual QString loadGrids(TableSchema &shown, TableData &data);
    // What OK does before the window closes: by default the checks, then the table file (after
    // asking when it did not load whole) and the schema's afterSave. False keeps the window
    // open; whatever refused has said why.
    virtual bool checkAndSave();
    // The grid shows other cells from now on (another record of a list above it): a fresh start
    // like a showing, no undo step. Showing other cells clears the undo stack, whose steps name
    // rows of the cells shown before.
    void replaceGrid(int grid, const TableGrid &cells);
    void showEvent(QShowEvent *event) override;
    Notifier &notifier() { return *m_notifier; }
    Session &session() { return m_session; }
    // A button of the window's own beside the row buttons (before OK and Cancel).
    QPushButton *addButton(const char *objectName);
    // After the window changed cells of a grid itself: the grid shows them, and the change is
    // one undo step (named after the button that made it).
    void refreshGrid(int grid, int fromRow = 0);

private:
    void Btn_OKClick();
    void applyGridLayout();
    void buildEditing(QVBoxLayout *body);
    void wireGrid(int grid);
    // The copies of the grids as of the last recorded change; a difference is a change that
    // refreshGrid records.
    void syncGrid(int grid);
    // "Delete Row 12", "Delete Row 3, 5-8": an undo step's name from a button's caption.
    QString actionName(int captionEntry, const char *fallback, const QList<int> &rows, int grid) const;

    Session &m_session;
    RowClipboard &m_clipboard;
    const TableSchema m_baseSchema;
    TableSchema m_schema; // m_baseSchema prepared for the current showing
    TableData m_data;
    CheckContext m_limits;
    TableLoad m_load;
    bool m_inMemory = false;
    TableData m_rows;          // the caller's rows
    int m_copiedFromGrid = -1; // grid of this window that filled the clipboard since the last show

    Notifier m_standardNotifier;
    Notifier *m_notifier = &m_standardNotifier;

    QLabel *m_description = nullptr;
    QVBoxLayout *m_body = nullptr;
    QTabWidget *m_tabs = nullptr;
    QList<TableGridModel *> m_models;
    QList<TableGridView *> m_views;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_paste = nullptr;
    QHBoxLayout *m_buttons = nullptr;

    QUndoStack *m_undoStack = nullptr;
    TableData m_synced; // see syncGrid; never shares its list with m_data
    QToolBar *m_toolBar = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_findAction = nullptr;
    TableFindBar *m_findBar = nullptr;
    QAction *m_insertAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QAction *m_copyRowAction = nullptr;
    QAction *m_pasteRowAction = nullptr;
};

} // namespace tessaro::tables
