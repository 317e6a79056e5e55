/*
 * Builds the modal About dialog for one model from its catalogue record: the description,
 * configurator code, software version and manual code each appear in a bold label that can be
 * selected with the mouse. The logo and a rich-text link under the details both open the maker's
 * web page, and both are connected only when the catalogue says the model has a maker link.
 * Everything is built and laid out once, in the constructor, with OK as the default button that
 * accepts the dialog.
 */
#include "shell/about_window.h"

#include "widgets/style.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaro {

namespace {

// Value labels can be selected with the mouse, so a code or version can be copied, but they cannot
// be edited; the object name lets styling and lookups find each one.
QLabel *valueLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    style::makeBoldLabel(label);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TFAbout::TFAbout(ModelType type, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFAbout"));
    style::applyWindowStyle(this);
    const ModelRecord &model = catalogue::record(type);
    setWindowTitle(QStringLiteral("About"));

    // The logo leads to the maker's page, except in the OEM edition, which has none.
    auto *logo = new QToolButton(this);
    logo->setObjectName(QStringLiteral("Img_Logo"));
    // Which logo file is shown depends only on the catalogue's edition check for this type.
    logo->setIcon(QIcon(style::imagePath(catalogue::isOemEdition(type) ? QStringLiteral("brakvel_logo.svg")
                                                                       : QStringLiteral("maker_logo.svg"))));
    // The button is 12 by 8 pixels larger than its 220 by 64 icon, which leaves a small margin
    // around the image.
    logo->setIconSize(QSize(220, 64));
    logo->setFixedSize(232, 72);
    // The link under the details leads to the same page from the keyboard; the window opens
    // with the focus on OK, not framing the logo.
    logo->setFocusPolicy(Qt::NoFocus);
    // Without a maker link the logo keeps the default cursor and has no click handler, so clicking
    // it does nothing.
    if (catalogue::hasMakerLink(type)) {
        logo->setCursor(Qt::PointingHandCursor);
        connect(logo, &QToolButton::clicked, this,
                [type] { QDesktopServices::openUrl(catalogue::makerWebPage(type)); });
    }

    auto *software = new QLabel(QStringLiteral("Software Tessaro "), this);
    software->setObjectName(QStringLiteral("L_Software"));
    style::makeCodeLabel(software);
    QFont big = software->font();
    big.setPixelSize(22);
    software->setFont(big);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    // Captures grid and this by reference, so it is only called while the constructor runs; each
    // row puts a plain caption in column 0 and its value label in column 1.
    const auto addRow = [&](int row, const QString &caption, QLabel *value) {
        auto *label = new QLabel(caption, this);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
    };
    addRow(0, QStringLiteral("Software Code : "),
           valueLabel(QStringLiteral("L_SW_Code"), model.configuratorCode, this));
    addRow(1, QStringLiteral("Version :"), valueLabel(QStringLiteral("L_Version"), model.swVersion, this));
    addRow(2, QStringLiteral("Document Code :"), valueLabel(QStringLiteral("L_Doc_Code"), model.manualCode, this));
    // Column 1 takes all spare width, so the captions keep their natural width and long codes
    // extend to the right.
    grid->setColumnStretch(1, 1);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Btn_OK"));
    ok->setDefault(true);
    ok->setMinimumSize(90, 28);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *bottom = new QHBoxLayout;
    // The link's target is the same catalogue page the logo opens; linkActivated passes back that
    // target, which is opened as given.
    if (catalogue::hasMakerLink(type)) {
        auto *link =
            new QLabel(style::linkText(catalogue::makerWebPage(type).toString(), catalogue::makerLinkText()), this);
        link->setObjectName(QStringLiteral("LL_Maker"));
        connect(link, &QLabel::linkActivated, this,
                [](const QString &target) { QDesktopServices::openUrl(QUrl(target)); });
        bottom->addWidget(link);
    }
    // The stretch keeps OK at the right edge whether or not the link comes before it.
    bottom->addStretch();
    bottom->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->addWidget(logo, 0, Qt::AlignLeft);
    layout->addSpacing(6);
    layout->addWidget(software);
    layout->addWidget(valueLabel(QStringLiteral("L_SW_Desc"), model.description, this));
    layout->addSpacing(10);
    layout->addLayout(grid);
    // This stretch absorbs extra height, so the bottom row stays at the foot of the dialog after
    // the resize below.
    layout->addStretch(1);
    layout->addLayout(bottom);
    resize(440, 330);
}

} // namespace tessaro
