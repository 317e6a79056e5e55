#pragma once

#include "lang/language_aware.h"
#include "tables/table_grid.h"
#include "tables/table_schema.h"
#include "tables/user_prompter.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace tessaro {
class Session;
}

namespace tessaro::tables {

class TableGridModel;
class TableGridView;

// A modal table editor driven by its schema: title panel, one grid or one grid per tab, and
// the buttons Insert Row, Delete Row (Copy Row, Paste Row), OK and Cancel. Each showing starts
// from the file; OK checks, then replaces the file; Cancel discards.
class TableWindow : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    // The clipboard is the one all table windows share; whoever creates the windows owns it.
    TableWindow(Session &session, RowClipboard &clipboard, const TableSchema &schema, QWidget *parent = nullptr);
    ~TableWindow() override;

    // Replaces the message boxes (tests); null restores the standard boxes.
    void setPrompter(UserPrompter *prompter);

    void Set_Lang() override;

    // What a showing does: empty every cell, compute the limits, load the file.
    void FormShow();
    // Runs the checks; shows the first failure and puts the cursor on it. True when all pass.
    bool Controllo_Dati();
    void Insert_Row();
    void Delete_Row();
    void Copy_Row();
    void Paste_Row();

    const TableSchema &schema() const { return m_schema; }
    TableData &tableData() { return m_data; }
    TableGridView *gridView(int grid) const;
    // gridView with any open cell edit committed.
    TableGridView *editedView(int grid) const;
    int activeGrid() const;
    QString filePath() const;

protected:
    void showEvent(QShowEvent *event) override;
    UserPrompter &prompter() { return *m_prompter; }
    Session &session() { return m_session; }

private:
    void Btn_OKClick();
    void refreshGrid(int grid, int fromRow = 0);

    Session &m_session;
    RowClipboard &m_clipboard;
    const TableSchema &m_schema;
    TableData m_data;
    CheckContext m_limits;
    int m_copiedFromGrid = -1; // grid of this window that filled the clipboard since the last show

    UserPrompter m_standardPrompter;
    UserPrompter *m_prompter = &m_standardPrompter;

    QLabel *m_description = nullptr;
    QTabWidget *m_tabs = nullptr;
    QList<TableGridModel *> m_models;
    QList<TableGridView *> m_views;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_insert = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_paste = nullptr;
};

} // namespace tessaro::tables
