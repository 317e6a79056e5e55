#include "tables/table_window_style.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaro::tables {

void applyTableWindowStyle(QDialog *window)
{
    window->setStyleSheet(QStringLiteral(
        "QDialog { background-color: #fdf8e8; }"
        "QLabel { color: #5f5f5f; }"
        "QLabel#L_SW_Code { color: #8c8c8c; font-size: 32px; font-weight: bold; }"
        "QLabel#L_SW_Desc { color: #6e6e6e; font-size: 15px; font-weight: bold; }"
        "QFrame#TitlePanel { background-color: #f6efd6; border-bottom: 1px solid #d9cfae; }"
        "QPushButton { min-width: 96px; min-height: 26px; padding: 2px 10px; }"
        "QTableView { background-color: #ffffff; alternate-background-color: #fbf7ea; gridline-color: #d8d2c0;"
        " selection-background-color: #f3d36b; selection-color: #000000; }"
        "QHeaderView::section { background-color: #ece6d2; color: #4a4a4a; padding: 3px; border: 0px;"
        " border-right: 1px solid #d0c8b0; border-bottom: 1px solid #d0c8b0; font-weight: bold; }"
        "QTabWidget::pane { border: 1px solid #d0c8b0; }"));
}

QWidget *makeTitlePanel(QWidget *parent, const QString &configuratorCode, QLabel **description)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("TitlePanel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(0);
    auto *code = new QLabel(configuratorCode, panel);
    code->setObjectName(QStringLiteral("L_SW_Code"));
    auto *desc = new QLabel(panel);
    desc->setObjectName(QStringLiteral("L_SW_Desc"));
    layout->addWidget(code);
    layout->addWidget(desc);
    if (description)
        *description = desc;
    return panel;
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
