/*
 * A dialog that lists the project folders of the session's workspace, rebuilt each time it is
 * shown, and preselects the open project. OK or a double click passes the current row's name to
 * the session's openProject and closes the dialog as accepted. With no current row, which includes
 * an empty list, an empty name is passed. Texts come from the session's text table through
 * Set_Lang, which runs at construction and again on language changes.
 */
#include "shell/open_project_dialog.h"

#include "project/session.h"
#include "widgets/style.h"
#include "widgets/title_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaro {

TFOpenProject::TFOpenProject(Session &session, QWidget *parent)
    : QDialog(parent), m_session(session),
      m_title(new TitlePanel(session.model().configuratorCode, QStringLiteral("L_Title"), this)),
      m_listLabel(new QLabel(this)), m_list(new QListWidget(this)), m_ok(new QPushButton(this)),
      m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("TFOpenProject"));
    style::applyWindowStyle(this);
    m_listLabel->setObjectName(QStringLiteral("L_List"));
    m_list->setObjectName(QStringLiteral("LB_Projects"));
    // Single selection means currentItem is the one project that OK will open.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ok->setObjectName(QStringLiteral("Btn_OK"));
    m_cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    m_ok->setDefault(true);
    m_ok->setMinimumSize(90, 28);
    m_cancel->setMinimumSize(90, 28);
    m_cancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 14);
    layout->addWidget(m_title);
    layout->addSpacing(10);
    layout->addWidget(m_listLabel);
    // A stretch factor of 1 gives the list all the extra height when the dialog is resized.
    layout->addWidget(m_list, 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    resize(420, 380);

    connect(m_ok, &QPushButton::clicked, this, &TFOpenProject::Btn_OKClick);
    // A double click on a project opens it, as OK would.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { Btn_OKClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFOpenProject::Set_Lang()
{
    setWindowTitle(m_session.text(46));
    m_title->setSubTitle(m_session.text(47));
    m_listLabel->setText(m_session.text(48));
    m_ok->setText(m_session.text(49));
    m_cancel->setText(m_session.text(50));
}

void TFOpenProject::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Listed afresh each time: folders may have been added or removed outside the program.
    const QStringList projects = listProjects(m_session.workspace());
    m_list->clear();
    m_list->addItems(projects);
    // When no project is open, an empty name is passed. A negative result means no row is
    // preselected, so the current row stays unset until the user picks one.
    const int selected =
        preselectedProject(projects, m_session.project().isOpen() ? m_session.project().name() : QString());
    if (selected >= 0)
        m_list->setCurrentRow(selected);
    m_list->setFocus();
}

void TFOpenProject::Btn_OKClick()
{
    const QListWidgetItem *item = m_list->currentItem();
    // Without a current item, an empty QString reaches openProject. The dialog is accepted
    // whatever openProject does with it.
    m_session.openProject(item ? item->text() : QString());
    accept();
}

} // namespace tessaro
