/*
 * Keeps the program's look in one place: three fixed colours, an 11-pixel body font with fallback
 * families, and applyWindowStyle, which gives a top-level window its palette, font, background
 * fill and one large style sheet. The label helpers start from the same body font and change only
 * size, weight and colour. linkText and imagePath build the strings that labels and icons use.
 * applyWindowStyle must run on the window itself, because a style sheet reaches only that widget
 * and its children.
 */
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
    // Families are tried in order, so a system without Verdana uses DejaVu Sans, and then the
    // family named Sans Serif.
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    // A pixel size rather than a point size keeps the text the same number of pixels high whatever
    // the screen's dots per inch.
    font.setPixelSize(11);
    return font;
}

void applyWindowStyle(QWidget *window)
{
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, background());
    palette.setColor(QPalette::WindowText, labelGrey());
    window->setPalette(palette);
    // Auto-fill makes the widget paint the Window colour set above over its whole area.
    window->setAutoFillBackground(true);
    // Children that have no font of their own inherit this one.
    window->setFont(bodyFont());
    // Flat buttons: a quiet frame that turns yellow under the mouse; image buttons have no
    // frame at all until hovered.
    window->setStyleSheet(QStringLiteral(
        "QLabel, QCheckBox, QRadioButton, QGroupBox { color: #5F5F5F; }"
        "QLabel:disabled, QCheckBox:disabled, QRadioButton:disabled { color: #B4B0A4; }"
        "QPushButton { background: #F4EFDC; color: #3C3C3C; border: 1px solid #CFC7A8; border-radius: 4px;"
        " padding: 3px 12px; min-height: 18px; }"
        "QPushButton:hover { background: #FFEE8C; border-color: #D9B928; }"
        "QPushButton:pressed { background: #F5DA5A; }"
        "QPushButton:default { border-color: #B8A66A; }"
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
        "QTabBar::tab:selected { background: #FFFDF5; border-bottom-color: #FFFDF5; }"
        // The grids: white cells on alternating cream rows, a light header.
        "QTableView { background-color: #FFFFFF; alternate-background-color: #FBF7EA; gridline-color: #D8D2C0;"
        " selection-background-color: #F3D36B; selection-color: #000000; border: 1px solid #CFC7A8; }"
        "QHeaderView::section { background-color: #ECE6D2; color: #4A4A4A; padding: 3px; border: 0px;"
        " border-right: 1px solid #D0C8B0; border-bottom: 1px solid #D0C8B0; font-weight: bold; }"
        // Scroll bars whose thumb stands out from the cream track.
        "QScrollBar:vertical { background: #F1EBD5; width: 14px; margin: 0px; }"
        "QScrollBar:horizontal { background: #F1EBD5; height: 14px; margin: 0px; }"
        "QScrollBar::handle:vertical { background: #B3A77E; min-height: 28px; border-radius: 4px; margin: 2px; }"
        "QScrollBar::handle:horizontal { background: #B3A77E; min-width: 28px; border-radius: 4px; margin: 2px; }"
        "QScrollBar::handle:hover { background: #8F845D; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"
        // Where the keyboard is: every input shows a clear amber frame while it has the focus.
        "QPushButton:focus { border: 2px solid #C99A00; }"
        // (A focused field gives up a pixel of padding for the wider frame: its text stays put
        // and what fits, such as "255" in an address part, still fits.)
        "QLineEdit:focus { border: 2px solid #C99A00; padding: 1px; }"
        "QPlainTextEdit:focus, QTextEdit:focus, QListWidget:focus, QListView:focus,"
        " QTreeView:focus, QTableView:focus { border: 2px solid #C99A00; }"
        "QComboBox:focus, QSpinBox:focus { border: 2px solid #C99A00; border-radius: 3px; }"
        "QCheckBox:focus, QRadioButton:focus { border: 1px dotted #C99A00; }"
        "QToolButton:focus { border: 2px solid #C99A00; }"));
}

void makeCodeLabel(QLabel *label)
{
    QFont font = bodyFont();
    // Starting from the body font keeps the same family fallback; only the size changes, to 32
    // pixels.
    font.setPixelSize(32);
    label->setFont(font);
    // The label's own style sheet takes precedence over the window sheet's QLabel colour rule, so
    // this grey stays.
    label->setStyleSheet(QStringLiteral("color: #8A8A8A;"));
}

void makeSubTitleLabel(QLabel *label)
{
    QFont font = bodyFont();
    font.setPixelSize(14);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #6E6E6E;"));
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
    // Both parts are HTML-escaped before they are inserted: a text of a<b is shown as a<b rather
    // than starting a tag, and a quote in the target cannot end the href attribute. The link
    // colour is set inline on the anchor.
    return QStringLiteral("<a href=\"%1\" style=\"color: #8A6D00;\">%2</a>")
        .arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

QString imagePath(const QString &name)
{
    // Plain concatenation with no existence check: imagePath("logo.png") gives
    // ":/tessaro/images/logo.png".
    return QStringLiteral(":/tessaro/images/") + name;
}

} // namespace tessaro::style
