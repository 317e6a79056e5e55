#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QShortcut;
class QToolButton;

namespace tessaro::tables {

// The find bar of a table window: the text, Match case, Previous and Next, what the last
// search found, and a close button. Enter searches on, Shift+Enter back; Escape closes it.
// The window does the searching (findRequested) and tells the outcome (setStatus).
class TableFindBar : public QWidget
{
    Q_OBJECT

public:
    explicit TableFindBar(QWidget *parent = nullptr);

    QString text() const;
    Qt::CaseSensitivity caseSensitivity() const;
    // Shows the bar with its text selected for typing over.
    void open();
    void setStatus(const QString &text, bool problem);
    // Texts of the buttons that have a text-table entry.
    void setButtonTexts(const QString &previous, const QString &next);

    QLineEdit *textEdit() const { return m_text; }

Q_SIGNALS:
    void findRequested(bool forward);
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLineEdit *m_text = nullptr;
    QCheckBox *m_matchCase = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QLabel *m_status = nullptr;
    QShortcut *m_escape = nullptr;
};

} // namespace tessaro::tables
