/*
 * A dialog that asks for a name and hands it to the session's createProject. If the session
 * refuses the name, the dialog shows the refusal as an error and stays open. It closes as accepted
 * only when the project was created. Set_Lang fills every visible text from the session's text
 * table, first in the constructor and again whenever a language change reaches it. Each showing
 * starts with an empty, focused name field.
 */
#include "shell/new_project_dialog.h"

#include "project/session.h"
#include "widgets/notifier.h"
#include "widgets/style.h"
#include "widgets/title_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaro {

// Every child widget gets the dialog as its Qt parent, so all of them are deleted with it. The
// title panel shows the model's configuratorCode.
TFNewProject::TFNewProject(Session &session, Notifier &notifier, QWidget *parent)
    : QDialog(parent), m_session(session), m_notifier(notifier),
      m_title(new TitlePanel(session.model().configuratorCode, QStringLiteral("L_Title"), this)),
      m_nameLabel(new QLabel(this)), m_name(new QLineEdit(this)), m_ok(new QPushButton(this)),
      m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("TFNewProject"));
    style::applyWindowStyle(this);
    m_nameLabel->setObjectName(QStringLiteral("L_Name"));
    m_name->setObjectName(QStringLiteral("E_Name"));
    m_ok->setObjectName(QStringLiteral("Btn_OK"));
    m_cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    // Enter in the name field acts as OK.
    m_ok->setDefault(true);
    m_ok->setMinimumSize(90, 28);
    m_cancel->setMinimumSize(90, 28);
    // Without this, Cancel would become the default button while it has focus, and Enter would
    // cancel instead of creating.
    m_cancel->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 14);
    layout->addWidget(m_title);
    layout->addSpacing(10);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_name);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    resize(420, 200);

    connect(m_ok, &QPushButton::clicked, this, &TFNewProject::Btn_OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Called here so the texts are in place before the first show; later language changes call it
    // again.
    Set_Lang();
}

void TFNewProject::Set_Lang()
{
    setWindowTitle(m_session.text(38));
    m_title->setSubTitle(m_session.text(39));
    m_nameLabel->setText(m_session.text(40));
    m_ok->setText(m_session.text(41));
    m_cancel->setText(m_session.text(42));
}

void TFNewProject::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Cleared on every show, so a name typed during an earlier use is never offered again.
    m_name->clear();
    m_name->setFocus();
}

void TFNewProject::Btn_OKClick()
{
    // The name is taken as typed: the folder operations decide what is acceptable.
    const ProjectNameError refused = m_session.createProject(m_name->text());
    if (refused != ProjectNameError::None) {
        // The refusal value is also the text table index of its message. The early return keeps
        // the dialog open so the name can be corrected.
        m_notifier.error(this, m_session.text(static_cast<int>(refused)));
        return;
    }
    // Reached only on success, so exec() returns Accepted only when a project was created.
    accept();
}

} // namespace tessaro
