/*
 * Builds the find bar of a table window: a text field, a match-case box, previous and next
 * buttons, a status label and a close button in one row. It does no searching itself: Enter,
 * Shift+Enter and the two buttons only emit findRequested with a direction, and the owner reads
 * text() and caseSensitivity() and reports back through setStatus. Hiding the bar by any route
 * disables its Escape shortcut, clears the status and emits closed.
 */
#include "tables/table_find_bar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

#include <functional>

namespace tessaro::tables {

namespace {

// Enter searches on, Shift+Enter back, in the text field.
class FindTextEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // Left empty, Enter keeps the line edit's usual handling.
    std::function<void(bool forward)> onEnter;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
            // Shift held means backwards, so forward is false.
            onEnter(!(event->modifiers() & Qt::ShiftModifier));
            event->accept(); // not the dialog's default button
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

} // namespace

TableFindBar::TableFindBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FindBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(6);

    auto *label = new QLabel(QStringLiteral("Find:"), this);
    auto *text = new FindTextEdit(this);
    text->onEnter = [this](bool forward) { Q_EMIT findRequested(forward); };
    m_text = text;
    m_text->setObjectName(QStringLiteral("FindText"));
    m_text->setClearButtonEnabled(true);
    m_text->setMinimumWidth(180);
    label->setBuddy(m_text);
    m_matchCase = new QCheckBox(QStringLiteral("Match case"), this);
    m_matchCase->setObjectName(QStringLiteral("FindMatchCase"));
    m_previous = new QToolButton(this);
    m_previous->setObjectName(QStringLiteral("FindPrevious"));
    m_previous->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    m_next = new QToolButton(this);
    m_next->setObjectName(QStringLiteral("FindNext"));
    m_next->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    for (QToolButton *button : {m_previous, m_next})
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setButtonTexts(QStringLiteral("Previous"), QStringLiteral("Next"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("FindStatus"));
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("FindClose"));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(QStringLiteral("Close the find bar (Escape)"));
    close->setAutoRaise(true);

    layout->addWidget(label);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_matchCase);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_status);
    layout->addStretch(0);
    layout->addWidget(close);

    connect(m_previous, &QToolButton::clicked, this, [this] { Q_EMIT findRequested(false); });
    connect(m_next, &QToolButton::clicked, this, [this] { Q_EMIT findRequested(true); });
    // Editing the text clears the last result, which belonged to the old text.
    connect(m_text, &QLineEdit::textEdited, this, [this] { setStatus(QString(), false); });
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    // Escape closes the bar rather than the window while the bar is open.
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::hide, Qt::WindowShortcut);
    // Disabled until showEvent, so while the bar is hidden Escape reaches the rest of the window.
    m_escape->setEnabled(false);
}

QString TableFindBar::text() const
{
    return m_text->text();
}

Qt::CaseSensitivity TableFindBar::caseSensitivity() const
{
    return m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

void TableFindBar::open()
{
    show();
    m_text->setFocus(Qt::ShortcutFocusReason);
    // Selecting all lets newly typed text replace the last search.
    m_text->selectAll();
}

void TableFindBar::setStatus(const QString &text, bool problem)
{
    m_status->setText(text);
    // An empty style sheet returns the label to its normal look after a problem was shown.
    m_status->setStyleSheet(problem ? QStringLiteral("color: #b00020; font-weight: bold;") : QString());
}

void TableFindBar::setButtonTexts(const QString &previous, const QString &next)
{
    m_previous->setText(previous);
    m_previous->setToolTip(previous + QStringLiteral(" (Shift+Enter)"));
    m_next->setText(next);
    m_next->setToolTip(next + QStringLiteral(" (Enter)"));
}

void TableFindBar::showEvent(QShowEvent *event)
{
    m_escape->setEnabled(true);
    QWidget::showEvent(event);
}

void TableFindBar::hideEvent(QHideEvent *event)
{
    m_escape->setEnabled(false);
    setStatus(QString(), false);
    QWidget::hideEvent(event);
    // Emitted on every hide, whether by Escape, the close button or the owner, after the status is
    // cleared and the shortcut disabled.
    Q_EMIT closed();
}

} // namespace tessaro::tables
