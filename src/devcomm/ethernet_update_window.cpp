/*
 * Runs a two-page modal dialog for the Ethernet device update. The first page takes four octet
 * fields and pings the address they form. Next moves to the options page only after a ping has
 * found the device, and it stores the address in the session settings. Update builds an update job
 * from the session, that address and the four check boxes, writes the job file, and runs the
 * external updater behind a busy dialog. A counter of showings, bumped in FormShow, tells a ping
 * that is still running whether its result still belongs to the window as it is now. Errors go
 * through the Notifier.
 */
#include "devcomm/ethernet_update_window.h"

#include "widgets/address_field_width.h"
#include "common/dotted_address.h"
#include "devcomm/updater_process.h"
#include "project/session.h"
#include "widgets/notifier.h"
#include "widgets/style.h"
#include "widgets/title_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tessaro {

namespace {

// Text table entries of the window.
enum TextEntry {
    // Numbers of entries in the session's text table. Set_Lang and showPingResult look their texts
    // up with them.
    TextTitle = 70,
    TextPrompt = 71,
    TextCheckConnection = 72,
    TextPing = 73,
    TextCancel = 74,
    TextNext = 75,
    TextOptions = 76,
    TextFirmware = 77,
    TextReadFirmware = 78,
    TextProject = 79,
    TextReadProject = 80,
    TextExecute = 81,
    TextFound = 82,
    TextNotFound = 83,
    TextPingError = 84,
    TextDeviceNotInNetwork = 85,
};

// Style sheets for the ping result label: one for a found device, one for a failed ping.
const char *const kFoundStyle = "color: #1F8A2E; font-weight: bold;";
const char *const kFailedStyle = "color: #C62828; font-weight: bold;";

// autoDefault is turned off, so Enter in an octet field does not press one of these buttons.
QPushButton *makeButton(const char *name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    button->setMinimumSize(90, 28);
    return button;
}

QLabel *makeLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Boxes start checked; later showings keep whatever the user chose.
QCheckBox *makeCheckBox(const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(true);
    return box;
}

} // namespace

// Delegates with a Notifier created here, then hands it to m_ownNotifier so the window owns and
// frees it. The other constructor leaves the notifier to the caller.
TFBootTCP::TFBootTCP(Session &session, QWidget *parent) : TFBootTCP(session, *new Notifier, parent)
{
    m_ownNotifier.reset(&m_notifier);
}

TFBootTCP::~TFBootTCP() = default;

TFBootTCP::TFBootTCP(Session &session, Notifier &notifier, QWidget *parent)
    : QDialog(parent), m_session(session), m_notifier(notifier),
      m_title(new TitlePanel(session.model().configuratorCode, QStringLiteral("L_Title"), this))
{
    setObjectName(QStringLiteral("TFBootTCP"));
    setModal(true);
    style::applyWindowStyle(this);

    // The pages are built before the connects below, because the buttons they connect are created
    // inside buildAddressPage and buildOptionsPage.
    m_pages = new QStackedWidget(this);
    m_addressPage = buildAddressPage();
    m_optionsPage = buildOptionsPage();
    m_pages->addWidget(m_addressPage);
    m_pages->addWidget(m_optionsPage);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_pages, 1);
    // The fixed size constraint makes the dialog take the size of its layout, so it resizes when
    // the page switches.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_pages->setMinimumWidth(340);

    connect(m_ping, &QPushButton::clicked, this, [this] { Btn_PingClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_next, &QPushButton::clicked, this, [this] { Btn_NextClick(); });
    connect(m_update, &QPushButton::clicked, this, [this] { Btn_UpdateClick(); });

    // Runs last, after every labelled widget exists.
    Set_Lang();
}

QWidget *TFBootTCP::buildAddressPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("P_Address"));
    m_prompt = makeLabel("L_IP_Address", page);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(4);
    // Each field starts at "0". The event filter installed on it lets "." jump to the next field.
    for (int i = 0; i < 4; ++i) {
        auto *field = new QLineEdit(QStringLiteral("0"), page);
        field->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        fitOctetField(field);
        field->setAlignment(Qt::AlignCenter);
        field->installEventFilter(this);
        m_fields[size_t(i)] = field;
        if (i > 0)
            fields->addWidget(new QLabel(QStringLiteral("."), page));
        fields->addWidget(field);
    }
    fields->addStretch(1);

    m_checkLabel = makeLabel("L_Check", page);
    m_ping = makeButton("Btn_Ping", page);
    m_result = makeLabel("L_Ping_Result", page);
    m_result->setMinimumWidth(220);
    auto *pingRow = new QHBoxLayout;
    pingRow->addWidget(m_checkLabel);
    pingRow->addStretch(1);
    pingRow->addWidget(m_ping);

    m_cancel = makeButton("Btn_Cancel", page);
    m_next = makeButton("Btn_Next", page);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_next);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 14, 0, 14);
    layout->setSpacing(8);
    layout->addWidget(m_prompt);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(pingRow);
    layout->addWidget(m_result);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    return page;
}

QWidget *TFBootTCP::buildOptionsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("P_Options"));
    m_optionsTitle = makeLabel("L_Options", page);
    style::makeBoldLabel(m_optionsTitle);
    // All set when the window is created; afterwards they keep the user's choices.
    m_firmware = makeCheckBox("CB_Firmware", page);
    m_readFirmware = makeCheckBox("CB_Read_Firm", page);
    m_configuration = makeCheckBox("CB_Conf", page);
    m_readConfiguration = makeCheckBox("CB_Read_Conf", page);
    m_update = makeButton("Btn_Update", page);

    auto indented = [](QCheckBox *box) {
        auto *row = new QHBoxLayout;
        row->addSpacing(24);
        row->addWidget(box);
        row->addStretch(1);
        return row;
    };
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_update);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 14, 0, 14);
    layout->setSpacing(6);
    layout->addWidget(m_optionsTitle);
    layout->addWidget(m_firmware);
    layout->addLayout(indented(m_readFirmware));
    layout->addWidget(m_configuration);
    layout->addLayout(indented(m_readConfiguration));
    layout->addSpacing(10);
    layout->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

void TFBootTCP::Set_Lang()
{
    setWindowTitle(m_session.text(TextTitle));
    m_title->setSubTitle(m_session.text(TextTitle));
    // The device code from the model is appended to the translated prompt.
    m_prompt->setText(m_session.text(TextPrompt) + m_session.model().deviceCode);
    m_checkLabel->setText(m_session.text(TextCheckConnection));
    m_ping->setText(m_session.text(TextPing));
    m_cancel->setText(m_session.text(TextCancel));
    m_next->setText(m_session.text(TextNext));
    m_optionsTitle->setText(m_session.text(TextOptions));
    m_firmware->setText(m_session.text(TextFirmware));
    m_readFirmware->setText(m_session.text(TextReadFirmware));
    m_configuration->setText(m_session.text(TextProject));
    m_readConfiguration->setText(m_session.text(TextReadProject));
    m_update->setText(m_session.text(TextExecute));
    // Retranslates the ping result when the language changes; an entry of 0 means there is no
    // result to show.
    m_result->setText(m_resultEntry ? m_session.text(m_resultEntry) : QString());
}

QString TFBootTCP::address() const
{
    QStringList parts;
    for (const QLineEdit *field : m_fields)
        parts.append(field->text());
    return parts.join(u'.');
}

UpdateOptions TFBootTCP::options() const
{
    return {m_firmware->isChecked(), m_readFirmware->isChecked(), m_configuration->isChecked(),
            m_readConfiguration->isChecked()};
}

void TFBootTCP::showEvent(QShowEvent *event)
{
    // Spontaneous shows, which come from the window system, such as restoring a minimized window,
    // do not reset the window. Only shows the program asks for start it again on page 1.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFBootTCP::FormShow()
{
    // Bumping the counter makes a ping that is still running from an earlier showing drop its
    // result.
    ++m_showing;
    m_pages->setCurrentWidget(m_addressPage);
    m_pingResult = PingResult::NotFound;
    m_resultEntry = 0;
    m_result->clear();
    const DottedAddress stored = DottedAddress::parse(m_session.settings().ipAddress);
    // An invalid stored address leaves the fields as they were, either "0" or the last text typed.
    if (stored.valid) {
        for (size_t i = 0; i < m_fields.size(); ++i)
            m_fields[i]->setText(QString::number(stored.octets[i]));
    }
    m_fields[0]->setFocus();
}

bool TFBootTCP::eventFilter(QObject *watched, QEvent *event)
{
    // A "." typed in one of the first three fields moves on to the next field.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == u".") {
        // Only fields 1 to 3 are checked. A "." in the fourth field goes to the base filter and on
        // to the field itself.
        for (size_t i = 0; i + 1 < m_fields.size(); ++i) {
            if (watched == m_fields[i]) {
                m_fields[i + 1]->setFocus(Qt::TabFocusReason);
                m_fields[i + 1]->selectAll();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFBootTCP::showPingResult(int entry, bool found)
{
    m_resultEntry = entry;
    m_result->setStyleSheet(QString::fromLatin1(found ? kFoundStyle : kFailedStyle));
    m_result->setText(m_session.text(entry));
}

// The m_pinging flag stops a second ping from starting while processEvents is running inside the
// first.
void TFBootTCP::Btn_PingClick()
{
    if (m_pinging)
        return;
    m_pinging = true;
    m_ping->setEnabled(false);
    m_resultEntry = 0;
    m_result->clear();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The window keeps painting and answering while the requests run. Closing it ends the
    // ping: its result belongs to that showing only.
    const int showing = m_showing;
    // Run after each wait slice. It gives up the ping once the window has been hidden or shown
    // again.
    auto stillWanted = [this, showing] { return showing == m_showing && isVisible(); };
    const PingResult result = pingDevice(address(), [&stillWanted] {
        QCoreApplication::processEvents();
        return stillWanted();
    });
    QApplication::restoreOverrideCursor();
    m_ping->setEnabled(true);
    m_pinging = false;
    // Returns without touching m_pingResult or the label when the showing has changed, so a stale
    // ping leaves the newer state alone.
    if (!stillWanted())
        return;
    m_pingResult = result;
    switch (result) {
    case PingResult::Found:
        showPingResult(TextFound, true);
        break;
    case PingResult::NotFound:
        showPingResult(TextNotFound, false);
        break;
    case PingResult::Error:
        // An error is stored as NotFound, so Next still refuses to go on, while the label shows
        // the error text.
        m_pingResult = PingResult::NotFound;
        showPingResult(TextPingError, false);
        break;
    }
}

void TFBootTCP::Btn_NextClick()
{
    // Any result other than Found, including an address edited after a successful ping from the
    // same page, is checked only against the last stored result.
    if (m_pingResult != PingResult::Found) {
        m_notifier.error(this, m_session.text(TextDeviceNotInNetwork));
        return;
    }
    // The address is saved only once a device has answered at it, and FormShow reads it back on
    // the next showing.
    m_session.settings().ipAddress = address();
    m_pages->setCurrentWidget(m_optionsPage);
}

void TFBootTCP::Btn_UpdateClick()
{
    // Takes the address as typed on page 1 and the current box states. A failure to build the job,
    // or to write its file, stops here with a message.
    const auto job = update_job::build(UpdateJobInput::fromSession(m_session, address(), options()));
    if (!job) {
        m_notifier.error(this, job.error().message);
        return;
    }
    if (const Status written = update_job::writeJobFile(job.value()); !written) {
        m_notifier.error(this, written.error().message);
        return;
    }

    // The user waits for the updater (at most the wait limit) and cannot act meanwhile; the
    // window keeps painting and shows that it is busy.
    QProgressDialog progress(this);
    progress.setObjectName(QStringLiteral("D_Updater_Wait"));
    progress.setWindowTitle(windowTitle());
    progress.setLabelText(tr("Waiting for %1 to finish...").arg(QFileInfo(job->program).fileName()));
    progress.setCancelButton(nullptr);
    // A range of 0 to 0 shows a busy indicator instead of a percentage. With no cancel button, the
    // user cannot stop the wait.
    progress.setRange(0, 0);
    progress.setMinimumDuration(0);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The idle callback excludes user input, so the window keeps painting during the wait but
    // ignores clicks and keys until the updater ends or kUpdaterWaitLimit passes.
    const auto outcome = startAndWait(job->program, job->arguments, kUpdaterWaitLimit,
                                      [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    QApplication::restoreOverrideCursor();
    progress.close();

    if (!outcome) {
        m_notifier.error(this, outcome.error().message);
        return;
    }
    // An empty description means the updater ended successfully, and nothing is shown.
    if (const QString failure = describeOutcome(job->program, outcome.value()); !failure.isEmpty())
        m_notifier.error(this, failure);
}

} // namespace tessaro
