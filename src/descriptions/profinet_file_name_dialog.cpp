/*
 * Lets the user choose the middle part of the model's GSDML file name between two fixed parts
 * shown as labels. The constructor builds the widgets and layout, refreshParts fills the fixed
 * parts from the session's model type and the clock, and Set_Lang sets every visible text from the
 * session. On OK, Btn_OKClick builds the whole name with gsdmlFileName from the same date the last
 * part shows, and either keeps it and accepts or shows the refusal and stays open. m_today is the
 * only source of the date, so a clock set with setClock takes effect at the next show.
 */
#include "descriptions/profinet_file_name_dialog.h"

#include "descriptions/gsdml_writer.h"
#include "project/session.h"
#include "widgets/notifier.h"
#include "widgets/style.h"
#include "widgets/title_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaro {

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 200;

// Model types whose dialog is a little wider.
bool isWide(ModelType type)
{
    return type == 25 || type == 26 || type == 29;
}

} // namespace

// m_today starts as the real current date; the title panel is given the model's configurator code
// from the session.
TFProfinetFileName::TFProfinetFileName(Session &session, Notifier &notifier, QWidget *parent)
    : QDialog(parent), m_session(session), m_notifier(notifier), m_today([] { return QDate::currentDate(); }),
      m_title(new TitlePanel(session.model().configuratorCode, QStringLiteral("L_Title"), this)),
      m_label(new QLabel(this)), m_firstHeader(new QLabel(this)), m_userHeader(new QLabel(this)),
      m_lastHeader(new QLabel(this)), m_firstPart(new QLabel(this)), m_userPart(new QLineEdit(this)),
      m_lastPart(new QLabel(this)), m_ok(new QPushButton(this)), m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("TFProfinetFileName"));
    style::applyWindowStyle(this);
    m_label->setObjectName(QStringLiteral("L_Select"));
    m_firstHeader->setObjectName(QStringLiteral("L_Fixed_Part1"));
    m_userHeader->setObjectName(QStringLiteral("L_User_Part"));
    m_lastHeader->setObjectName(QStringLiteral("L_Fixed_Part2"));
    m_firstPart->setObjectName(QStringLiteral("L_First_Part"));
    m_userPart->setObjectName(QStringLiteral("E_User_Part"));
    m_lastPart->setObjectName(QStringLiteral("L_Last_Part"));
    m_ok->setObjectName(QStringLiteral("Btn_OK"));
    m_cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    // OK is the default button, so Enter in the edit runs Btn_OKClick; Cancel is not auto-default,
    // so focusing it does not take Enter away from OK.
    m_ok->setDefault(true);
    m_ok->setMinimumSize(90, 28);
    m_cancel->setMinimumSize(90, 28);
    m_cancel->setAutoDefault(false);

    // The three parts read as one name: first part, the edit, last part, on one line.
    auto *parts = new QGridLayout;
    parts->setHorizontalSpacing(2);
    parts->addWidget(m_firstHeader, 0, 0);
    parts->addWidget(m_userHeader, 0, 1);
    parts->addWidget(m_lastHeader, 0, 2);
    parts->addWidget(m_firstPart, 1, 0);
    parts->addWidget(m_userPart, 1, 1);
    parts->addWidget(m_lastPart, 1, 2);
    // Only the edit's column stretches, so the fixed parts keep their text width and the edit
    // takes any extra width.
    parts->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 14);
    layout->addWidget(m_title);
    layout->addSpacing(10);
    layout->addWidget(m_label);
    layout->addSpacing(4);
    layout->addLayout(parts);
    layout->addStretch();
    layout->addLayout(buttons);
    // The width is chosen once here from the session's model type: 610 for the types isWide lists,
    // else 600.
    resize(kWidth + (isWide(session.modelType()) ? 10 : 0), kHeight);

    connect(m_ok, &QPushButton::clicked, this, &TFProfinetFileName::Btn_OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Filled here as well as on show, so the labels and m_date are valid even before the dialog is
    // first shown.
    refreshParts();
    Set_Lang();
}

void TFProfinetFileName::Set_Lang()
{
    // Each text comes from the session by number; calling this again replaces all eight texts.
    setWindowTitle(m_session.text(188));
    m_title->setSubTitle(m_session.text(189));
    m_label->setText(m_session.text(190));
    m_firstHeader->setText(m_session.text(191));
    m_userHeader->setText(m_session.text(192));
    m_lastHeader->setText(m_session.text(193));
    m_ok->setText(m_session.text(194));
    m_cancel->setText(m_session.text(195));
}

void TFProfinetFileName::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Refreshing on every show picks up a clock set after construction and a date that changed
    // while the dialog was hidden.
    refreshParts();
    m_userPart->setFocus();
}

void TFProfinetFileName::refreshParts()
{
    // m_date is kept so OK builds the name from the date the label shows, even if the day changes
    // while the dialog is open.
    m_date = m_today();
    m_firstPart->setText(descriptions::gsdmlFirstPart(m_session.modelType()));
    m_lastPart->setText(descriptions::gsdmlLastPart(m_date));
}

void TFProfinetFileName::Btn_OKClick()
{
    // On refusal the user's text stays in the edit and m_nameFileXml keeps the name from any
    // earlier OK.
    const auto name = descriptions::gsdmlFileName(m_session.modelType(), m_userPart->text(), m_date);
    if (!name) {
        m_notifier.error(this, name.error().message);
        m_userPart->setFocus();
        return;
    }
    m_nameFileXml = name.value();
    accept();
}

} // namespace tessaro
