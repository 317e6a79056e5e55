/*
 * Builds the modal dialog that chooses whether a node is addressed by its primary or its secondary
 * ID and holds both ID values. The constructor lays out the title panel, a grid of two radio
 * buttons with their edits, and the OK and Cancel row. Checking a radio button enables only that
 * button's edit. The caller fills the fields with preset before showing the dialog and can install
 * a check that OK must pass before the dialog accepts.
 */
#include "mbus/new_node_id_dialog.h"

#include "project/session.h"
#include "tables/table_window_style.h"
#include "widgets/notifier.h"
#include "widgets/style.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tessaro::mbus {

TFNewIDNode::TFNewIDNode(Session &session, Notifier &notifier, QWidget *parent)
    : QDialog(parent), m_session(session), m_notifier(notifier)
{
    setObjectName(QStringLiteral("TFNewIDNode"));
    setModal(true);
    style::applyWindowStyle(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(tables::makeTitlePanel(this, session.model().configuratorCode, &m_subTitle));

    auto *body = new QGridLayout;
    body->setContentsMargins(16, 10, 16, 6);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("L_Select_ID"));
    m_primary = new QRadioButton(this);
    m_primary->setObjectName(QStringLiteral("RB_Primary_ID"));
    m_secondary = new QRadioButton(this);
    m_secondary->setObjectName(QStringLiteral("RB_Secondary_ID"));
    m_primaryId = new QLineEdit(this);
    m_primaryId->setObjectName(QStringLiteral("E_Primary_ID"));
    m_secondaryId = new QLineEdit(this);
    m_secondaryId->setObjectName(QStringLiteral("E_Secondary_ID"));
    body->addWidget(m_caption, 0, 0, 1, 2);
    body->addWidget(m_primary, 1, 0);
    body->addWidget(m_primaryId, 1, 1);
    body->addWidget(m_secondary, 2, 0);
    body->addWidget(m_secondaryId, 2, 1);
    layout->addLayout(body);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 6, 16, 0);
    buttons->addStretch(1);
    m_ok = tables::makeWindowButton(this, "Btn_OK");
    m_cancel = tables::makeWindowButton(this, "Btn_Cancel");
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &TFNewIDNode::Btn_OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The two buttons share a parent, so they are exclusive, and one toggled handler on m_primary
    // covers both directions: checking Secondary unchecks Primary and fires it with false.
    connect(m_primary, &QRadioButton::toggled, this, [this](bool on) {
        m_primaryId->setEnabled(on);
        m_secondaryId->setEnabled(!on);
    });
    // This comes after the connect so the handler runs once now and disables the secondary edit;
    // checked before the connect, both edits would start enabled.
    m_primary->setChecked(true);
    Set_Lang();
}

void TFNewIDNode::preset(int idType, qint64 primary, qint64 secondary)
{
    (idType != 0 ? m_secondary : m_primary)->setChecked(true);
    m_primaryId->setText(QString::number(primary));
    m_secondaryId->setText(QString::number(secondary));
}

void TFNewIDNode::Set_Lang()
{
    setWindowTitle(m_session.text(800));
    m_subTitle->setText(m_session.text(801));
    m_ok->setText(m_session.text(802));
    m_cancel->setText(m_session.text(803));
    m_caption->setText(m_session.text(804));
    m_primary->setText(m_session.text(805));
    m_secondary->setText(m_session.text(806));
}

void TFNewIDNode::Btn_OKClick()
{
    // With no check installed, OK accepts at once.
    if (m_check) {
        // The check gets the raw text of both edits, whichever is enabled, and the kind as 1 for
        // secondary, else 0; turning the text into numbers is left to the check.
        if (const auto failure =
                m_check(m_secondary->isChecked() ? 1 : 0, m_primaryId->text(), m_secondaryId->text())) {
            m_notifier.error(this, *failure);
            return;
        }
    }
    accept();
}

} // namespace tessaro::mbus
