/*
 * Builds a window header from two labels stacked with no margins and two pixels apart. The code
 * label gets its text once, and the sub-title stays empty until setSubTitle fills it. Every object
 * name is fixed except the sub-title's, which the caller passes in.
 */
#include "widgets/title_panel.h"

#include "widgets/style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tessaro {

TitlePanel::TitlePanel(const QString &configuratorCode, const QString &subTitleObjectName, QWidget *parent)
    : QWidget(parent), m_code(new QLabel(configuratorCode, this)), m_subTitle(new QLabel(this))
{
    setObjectName(QStringLiteral("Panel_Title"));
    m_code->setObjectName(QStringLiteral("L_SW_Code"));
    m_subTitle->setObjectName(subTitleObjectName);
    style::makeCodeLabel(m_code);
    style::makeSubTitleLabel(m_subTitle);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_code);
    layout->addWidget(m_subTitle);
}

void TitlePanel::setSubTitle(const QString &text)
{
    m_subTitle->setText(text);
}

} // namespace tessaro
