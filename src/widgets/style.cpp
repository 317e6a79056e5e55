#include "widgets/style.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace tessaro::style {

QColor background()
{
    return QColor(0xFB, 0xF7, 0xE8);
}

QColor labelGrey()
{
    return QColor(0x70, 0x70, 0x70);
}

QColor highlight()
{
    return QColor(0xFF, 0xEE, 0x8C);
}

QFont bodyFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPixelSize(11);
    return font;
}

void applyWindowStyle(QWidget *window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, background());
    palette.setColor(QPalette::WindowText, labelGrey());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->setFont(bodyFont());
    // Flat buttons: a quiet frame that turns yellow under the mouse; image buttons have no
    // frame at all until hovered.
    window->setStyleSheet(QStringLiteral(
        "QPushButton { background: #F4EFDC; color: #3C3C3C; border: 1px solid #CFC7A8; border-radius: 4px;"
        " padding: 2px 10px; }"
        "QPushButton:hover { background: #FFEE8C; border-color: #D9B928; }"
        "QPushButton:pressed { background: #F5DA5A; }"
        "QPushButton:default { border-width: 2px; }"
        "QPushButton:disabled { background: #EFECE2; color: #A9A79F; border-color: #DDD8C6; }"
        "QToolButton { background: transparent; border: 1px solid transparent; border-radius: 6px; }"
        "QToolButton:hover { background: #FFEE8C; border-color: #D9B928; }"
        "QToolButton:pressed { background: #F5DA5A; }"
        "QFrame#Box_Project { background: #FFFDF5; border: 1px solid #CFC7A8; border-radius: 4px; }"
        "QFrame#Line_Separator { background: #CFC7A8; border: none; }"
        "QListWidget { background: #FFFDF5; border: 1px solid #CFC7A8; }"
        "QListWidget::item { padding: 2px; }"
        "QListWidget::item:selected { background: #FFE36B; color: #333333; }"
        "QLineEdit { background: #FFFDF5; border: 1px solid #CFC7A8; border-radius: 3px; padding: 2px; }"
        "QTabWidget::pane { border: 1px solid #CFC7A8; background: #FFFDF5; }"
        "QTabBar::tab { background: #F4EFDC; border: 1px solid #CFC7A8; padding: 4px 12px; color: #505050; }"
        "QTabBar::tab:selected { background: #FFFDF5; border-bottom-color: #FFFDF5; }"));
}

void makeCodeLabel(QLabel *label)
{
    QFont font = bodyFont();
    font.setPixelSize(32);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #8A8A8A;"));
}

void makeBoldLabel(QLabel *label)
{
    QFont font = bodyFont();
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #707070;"));
}

QString linkText(const QString &target, const QString &text)
{
    return QStringLiteral("<a href=\"%1\" style=\"color: #8A6D00;\">%2</a>")
        .arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

QString imagePath(const QString &name)
{
    return QStringLiteral(":/tessaro/images/") + name;
}

} // namespace tessaro::style
