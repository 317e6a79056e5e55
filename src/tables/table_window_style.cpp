#include "tables/table_window_style.h"

#include "widgets/title_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaro::tables {

QWidget *makeTitlePanel(QWidget *parent, const QString &configuratorCode, QLabel **description)
{
    // The program's one title panel, set in from the window's edges like in every other window.
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(16, 10, 16, 4);
    auto *panel = new TitlePanel(configuratorCode, QStringLiteral("L_SW_Desc"), holder);
    layout->addWidget(panel);
    if (description)
        *description = panel->subTitleLabel();
    return holder;
}

QPushButton *makeWindowButton(QWidget *parent, const char *objectName)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace tessaro::tables
