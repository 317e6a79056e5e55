/*
 * Builds a modal service dialog with four tabs that sends UDP requests to a device and shows its
 * replies. The widgets only display an AdvancedFunctions state: both grid models point at its
 * grids, and each change to that state is followed by rowsChangedFrom(0) so the views redraw. Each
 * non-spontaneous showing reloads the address and poll descriptions, resets the state and binds
 * the link's port, and hiding closes it again. Every button goes through send, which records the
 * request in the state so that applyReply takes only the reply to the last command; reads also
 * start a single-shot timer that only reports silence.
 */
#include "devcomm/advanced_functions_window.h"

#include "widgets/address_field_width.h"
#include "devcomm/device_link.h"
#include "devcomm/poll_list.h"
#include "project/session.h"
#include "tables/table_grid_model.h"
#include "tables/table_grid_view.h"
#include "widgets/notifier.h"
#include "widgets/style.h"
#include "widgets/title_panel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaro {

using namespace device_services;
using tables::ColumnDescriptor;
using tables::ColumnKind;

namespace {

// Text table entries of the window.
enum TextEntry {
    // The numbers index the session's text table through Session::text; changing one silently
    // shows another string rather than failing to compile.
    TextTitle = 814,
    TextSubTitle = 815,
    TextAddress = 816,
    TextPollPage = 817,
    TextErrorPage = 818,
    TextTransparentPage = 819,
    TextOtherPage = 820,
    TextReadStatus = 821,
    TextWriteStatus = 822,
    TextCopyStatus = 823,
    TextPollNumber = 824,
    TextReadStatusColumn = 825,
    TextWriteStatusColumn = 826,
    TextPollDescription = 827,
    TextReadErrors = 828,
    TextErrorNumber = 829,
    TextReadErrorsColumn = 830,
    TextErrorDescription = 831,
    TextReadTransparentLabel = 832,
    TextReadTransparent = 833,
    TextWriteTransparentLabel = 834,
    TextWriteTransparent = 835,
    TextTransparentEnable = 836,
    TextTransparentDisable = 837,
    TextB5Label = 838,
    TextSlaveId = 839,
    TextB5Enable = 840,
    TextB5Disable = 841,
    TextB5Write = 842,
    TextB6Label = 843,
    TextPollNumberField = 844,
    TextB6Enable = 845,
    TextB6Disable = 846,
    TextB6Write = 847,
    TextExit = 848,
    TextTransparentDisabled = 851,
    TextTransparentEnabled = 852,
    TextSlaveIdRange = 853,
    TextPollNumberRange = 854,
    TextCheckAddress = 84, // "Error!!! Check the Ip Address"
};

// The choices matter only for ColumnKind::List columns, where they are the values a cell may take,
// such as Enable and Disable for Write Status.
ColumnDescriptor column(ColumnKind kind, int headerEntry, QStringList choices = {})
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.headerEntry = headerEntry;
    descriptor.listEntries = std::move(choices);
    return descriptor;
}

// Returns the same pointer with its own type, so a widget can be created, named and stored in one
// expression.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton *makeButton(QWidget *parent, const char *name)
{
    auto *button = named(new QPushButton(parent), name);
    // With autoDefault off, Enter typed in one of the line edits does not press a dialog button.
    button->setAutoDefault(false);
    button->setMinimumSize(120, 28);
    return button;
}

QLabel *makeLabel(QWidget *parent, const char *name)
{
    return named(new QLabel(parent), name);
}

// An Enable / Disable pair, Enable chosen.
std::pair<QRadioButton *, QRadioButton *> makeChoice(QWidget *parent, const char *enableName, const char *disableName)
{
    auto *enable = named(new QRadioButton(parent), enableName);
    auto *disable = named(new QRadioButton(parent), disableName);
    // The group makes the two buttons exclusive; it is parented to the page, so it lives as long
    // as they do.
    auto *group = new QButtonGroup(parent);
    group->addButton(enable);
    group->addButton(disable);
    // Enable is checked only here; later showings keep whatever the user last chose.
    enable->setChecked(true);
    return {enable, disable};
}

// Shown while the transparent state is unknown: after each showing and from the moment a
// transparent read starts. Set_Lang leaves it alone because it is the same in every language.
QString transparentUnknownText()
{
    return QStringLiteral("--");
}

} // namespace

// Both ports start as kServicePort. A later setPorts takes effect at the next showing, where the
// link is opened, and at the next send.
TFAdvanceFunctions::TFAdvanceFunctions(Session &session, Notifier &notifier, QWidget *parent)
    : QDialog(parent), m_session(session), m_notifier(notifier), m_link(new DeviceLink(this)),
      m_localPort(kServicePort), m_devicePort(kServicePort),
      m_title(new TitlePanel(session.model().configuratorCode, QStringLiteral("L_Title"), this))
{
    setObjectName(QStringLiteral("TFAdvanceFunctions"));
    setModal(true);
    style::applyWindowStyle(this);

    // The schemas are filled before the page builders run, because those hand their addresses to
    // the models. Both row counts equal AdvancedFunctions::kRows, so schema and grid agree.
    m_pollSchema.objectName = QStringLiteral("ASG_Polls");
    m_pollSchema.rowCount = AdvancedFunctions::kRows;
    m_pollSchema.numberHeaderEntry = TextPollNumber;
    // The column order must match AdvancedFunctions::PollColumn (0 Read Status, 1 Write Status, 2
    // Description), which the state uses to address cells.
    m_pollSchema.columns = {
        column(ColumnKind::ReadOnly, TextReadStatusColumn),
        column(ColumnKind::List, TextWriteStatusColumn,
               {AdvancedFunctions::enableText(), AdvancedFunctions::disableText()}),
        column(ColumnKind::ReadOnly, TextPollDescription),
    };
    m_errorSchema.objectName = QStringLiteral("ASG_Errors");
    m_errorSchema.rowCount = AdvancedFunctions::kRows;
    m_errorSchema.numberHeaderEntry = TextErrorNumber;
    // In the same way, the order matches ErrorColumn: 0 Read Errors, 1 Description.
    m_errorSchema.columns = {column(ColumnKind::ReadOnly, TextReadErrorsColumn),
                             column(ColumnKind::ReadOnly, TextErrorDescription)};

    m_addressLabel = makeLabel(this, "L_IP_Address");
    m_address = named(new QLineEdit(this), "E_IP_Address");
    fitDottedAddressField(m_address);
    auto *addressRow = new QHBoxLayout;
    addressRow->addWidget(m_addressLabel);
    addressRow->addWidget(m_address);
    addressRow->addStretch(1);

    // Tab texts stay empty until Set_Lang, which sets them by index 0 to 3, so the order here must
    // match the order there.
    m_pages = named(new QTabWidget(this), "PC_Advanced");
    m_pages->addTab(buildPollPage(), QString());
    m_pages->addTab(buildErrorPage(), QString());
    m_pages->addTab(buildTransparentPage(), QString());
    m_pages->addTab(buildOtherPage(), QString());

    m_status = makeLabel(this, "L_Status");
    m_status->setWordWrap(true);
    m_exit = makeButton(this, "Btn_Exit");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_exit);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 14);
    layout->addWidget(m_title);
    layout->addSpacing(8);
    layout->addLayout(addressRow);
    layout->addSpacing(6);
    layout->addWidget(m_pages, 1);
    layout->addSpacing(6);
    layout->addLayout(bottom);
    resize(1060, 620); // wide enough for a whole poll description

    // The timer never resends or disables anything; it only writes the status line. setReplyWait
    // can change its interval, and replyWaitExpired reads it back for the message.
    m_replyWait.setSingleShot(true);
    m_replyWait.setInterval(kReplyWaitMs);
    connect(&m_replyWait, &QTimer::timeout, this, &TFAdvanceFunctions::replyWaitExpired);
    // Signals come only from the last target while the port is open; applyReply then decides
    // whether the reply belongs to the last command.
    connect(m_link, &DeviceLink::replyReceived, this, &TFAdvanceFunctions::applyReply);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    // Runs last because it touches every widget and both models, which exist only after the page
    // builders.
    Set_Lang();
}

TFAdvanceFunctions::~TFAdvanceFunctions() = default;

QWidget *TFAdvanceFunctions::buildPollPage()
{
    auto *page = named(new QWidget, "TS_Polls");
    // The model gets the grid pointer at once; FormShow binds it again after each reset.
    m_pollModel = new tables::TableGridModel(m_session.texts(), this);
    m_pollModel->setGrid(&m_pollSchema, &m_state.pollGrid());
    m_pollView = named(new tables::TableGridView(page), "ASG_Polls");
    m_pollView->setGridModel(m_pollModel);
    // The last column (Description) takes the remaining width.
    m_pollView->horizontalHeader()->setStretchLastSection(true);

    m_readStatus = makeButton(page, "Btn_Read_Status");
    m_writeStatus = makeButton(page, "Btn_Write_Status");
    m_copyStatus = makeButton(page, "Btn_Copy_Status");
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_readStatus);
    buttons->addWidget(m_writeStatus);
    buttons->addWidget(m_copyStatus);
    buttons->addStretch(1);

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(m_pollView, 1);
    layout->addLayout(buttons);
    connect(m_readStatus, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Read_StatusClick);
    connect(m_writeStatus, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Write_StatusClick);
    connect(m_copyStatus, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Copy_StatusClick);
    return page;
}

QWidget *TFAdvanceFunctions::buildErrorPage()
{
    auto *page = named(new QWidget, "TS_Errors");
    m_errorModel = new tables::TableGridModel(m_session.texts(), this);
    m_errorModel->setGrid(&m_errorSchema, &m_state.errorGrid());
    m_errorView = named(new tables::TableGridView(page), "ASG_Errors");
    m_errorView->setGridModel(m_errorModel);
    m_errorView->horizontalHeader()->setStretchLastSection(true);

    m_readErrors = makeButton(page, "Btn_Read_Errors");
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_readErrors);
    buttons->addStretch(1);

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(m_errorView, 1);
    layout->addLayout(buttons);
    connect(m_readErrors, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Read_ErrorsClick);
    return page;
}

QWidget *TFAdvanceFunctions::buildTransparentPage()
{
    auto *page = named(new QWidget, "TS_Transparent");
    m_readTransparentLabel = makeLabel(page, "L_Read_Transparent");
    style::makeBoldLabel(m_readTransparentLabel);
    m_readTransparent = makeButton(page, "Btn_Read_Transparent");
    m_transparentStatus = makeLabel(page, "L_Transparent_Status");
    // The status label starts with the placeholder and a minimum width, so the longer translated
    // state texts don't make the row jump.
    m_transparentStatus->setText(transparentUnknownText());
    m_transparentStatus->setMinimumWidth(260);

    m_writeTransparentLabel = makeLabel(page, "L_Write_Transparent");
    style::makeBoldLabel(m_writeTransparentLabel);
    std::tie(m_transparentEnable, m_transparentDisable) =
        makeChoice(page, "RB_Transparent_Enable", "RB_Transparent_Disable");
    m_writeTransparent = makeButton(page, "Btn_Write_Transparent");

    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setHorizontalSpacing(16);
    layout->setVerticalSpacing(10);
    layout->addWidget(m_readTransparentLabel, 0, 0, 1, 3);
    layout->addWidget(m_readTransparent, 1, 0);
    layout->addWidget(m_transparentStatus, 1, 1, 1, 2);
    // Empty row 2, with a minimum height, separates the read section from the write section.
    layout->setRowMinimumHeight(2, 24);
    layout->addWidget(m_writeTransparentLabel, 3, 0, 1, 3);
    layout->addWidget(m_transparentEnable, 4, 0);
    layout->addWidget(m_transparentDisable, 4, 1);
    layout->addWidget(m_writeTransparent, 5, 0);
    // Spare width goes to column 2 and spare height to row 6, which keeps the controls packed at
    // the top left.
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(6, 1);
    connect(m_readTransparent, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Read_TransparentClick);
    connect(m_writeTransparent, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_Write_TransparentClick);
    return page;
}

QWidget *TFAdvanceFunctions::buildOtherPage()
{
    auto *page = named(new QWidget, "TS_Other");
    m_b5Label = makeLabel(page, "L_B5");
    style::makeBoldLabel(m_b5Label);
    m_slaveIdLabel = makeLabel(page, "L_Slave_ID");
    // Starts at "1". The range is checked only when B5 is pressed, through slaveIdFromText.
    m_slaveId = named(new QLineEdit(QStringLiteral("1"), page), "E_Slave_ID");
    m_slaveId->setFixedWidth(70);
    std::tie(m_b5Enable, m_b5Disable) = makeChoice(page, "RB_B5_Enable", "RB_B5_Disable");
    m_b5 = makeButton(page, "Btn_B5");

    m_b6Label = makeLabel(page, "L_B6");
    style::makeBoldLabel(m_b6Label);
    m_pollNumberLabel = makeLabel(page, "L_Number_Poll");
    m_pollNumber = named(new QLineEdit(QStringLiteral("1"), page), "E_Number_Poll");
    m_pollNumber->setFixedWidth(70);
    std::tie(m_b6Enable, m_b6Disable) = makeChoice(page, "RB_B6_Enable", "RB_B6_Disable");
    m_b6 = makeButton(page, "Btn_B6");

    auto *layout = new QGridLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setHorizontalSpacing(16);
    layout->setVerticalSpacing(10);
    layout->addWidget(m_b5Label, 0, 0, 1, 5);
    layout->addWidget(m_slaveIdLabel, 1, 0);
    layout->addWidget(m_slaveId, 1, 1);
    layout->addWidget(m_b5Enable, 1, 2);
    layout->addWidget(m_b5Disable, 1, 3);
    layout->addWidget(m_b5, 1, 4);
    layout->setRowMinimumHeight(2, 24);
    layout->addWidget(m_b6Label, 3, 0, 1, 5);
    layout->addWidget(m_pollNumberLabel, 4, 0);
    layout->addWidget(m_pollNumber, 4, 1);
    layout->addWidget(m_b6Enable, 4, 2);
    layout->addWidget(m_b6Disable, 4, 3);
    layout->addWidget(m_b6, 4, 4);
    // Column 5 and row 5 take the spare space, as on the transparent page.
    layout->setColumnStretch(5, 1);
    layout->setRowStretch(5, 1);
    connect(m_b5, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_B5Click);
    connect(m_b6, &QPushButton::clicked, this, &TFAdvanceFunctions::Btn_B6Click);
    return page;
}

// Only stored: the local port is bound at the next showing, and the device port is used at each
// send.
void TFAdvanceFunctions::setPorts(quint16 localPort, quint16 devicePort)
{
    m_localPort = localPort;
    m_devicePort = devicePort;
}

// Can run again at any time. The transparent label is translated only when a state is known;
// otherwise the language-neutral placeholder stays.
void TFAdvanceFunctions::Set_Lang()
{
    const Session &s = m_session;
    setWindowTitle(s.text(TextTitle));
    m_title->setSubTitle(s.text(TextSubTitle));
    m_addressLabel->setText(s.text(TextAddress));
    m_pages->setTabText(0, s.text(TextPollPage));
    m_pages->setTabText(1, s.text(TextErrorPage));
    m_pages->setTabText(2, s.text(TextTransparentPage));
    m_pages->setTabText(3, s.text(TextOtherPage));
    m_readStatus->setText(s.text(TextReadStatus));
    m_writeStatus->setText(s.text(TextWriteStatus));
    m_copyStatus->setText(s.text(TextCopyStatus));
    m_readErrors->setText(s.text(TextReadErrors));
    m_readTransparentLabel->setText(s.text(TextReadTransparentLabel));
    m_readTransparent->setText(s.text(TextReadTransparent));
    m_writeTransparentLabel->setText(s.text(TextWriteTransparentLabel));
    m_transparentEnable->setText(s.text(TextTransparentEnable));
    m_transparentDisable->setText(s.text(TextTransparentDisable));
    m_writeTransparent->setText(s.text(TextWriteTransparent));
    m_b5Label->setText(s.text(TextB5Label));
    m_slaveIdLabel->setText(s.text(TextSlaveId));
    m_b5Enable->setText(s.text(TextB5Enable));
    m_b5Disable->setText(s.text(TextB5Disable));
    m_b5->setText(s.text(TextB5Write));
    m_b6Label->setText(s.text(TextB6Label));
    m_pollNumberLabel->setText(s.text(TextPollNumberField));
    m_b6Enable->setText(s.text(TextB6Enable));
    m_b6Disable->setText(s.text(TextB6Disable));
    m_b6->setText(s.text(TextB6Write));
    m_exit->setText(s.text(TextExit));
    if (const auto state = m_state.transparentState())
        m_transparentStatus->setText(s.text(*state ? TextTransparentEnabled : TextTransparentDisabled));
    // The models take their headers and list texts from the text table, so they are retranslated
    // and the views then lay out their columns for the new texts.
    m_pollModel->retranslate();
    m_errorModel->retranslate();
    m_pollView->applyColumnLayout();
    m_errorView->applyColumnLayout();
}

// Only non-spontaneous shows (show or exec from the application) reset the window. Shows from the
// window system, such as restoring from minimized, keep the grids and the bound port.
void TFAdvanceFunctions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// A spontaneous hide, such as minimizing, keeps the port and the pending wait.
void TFAdvanceFunctions::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    m_replyWait.stop();
    m_link->close();
}

// Every showing starts over: status cleared, no pending wait, transparent state unknown, first
// tab, and grids rebuilt from the project.
void TFAdvanceFunctions::FormShow()
{
    m_status->clear();
    m_replyWait.stop();
    m_transparentStatus->setText(transparentUnknownText());

    const ProjectState &project = m_session.project();
    const auto address = deviceAddressOfProject(project);
    // When the project has no device address, a fixed default goes into the field; the error is
    // still reported below.
    m_address->setText(address ? address.value() : QStringLiteral("192.168.0.5"));
    const auto polls = readModbusMasterPolls(m_session.modelType(), modbusMasterTablePath(project));
    // When the poll table cannot be read, reset gets an empty description list, so the grids show
    // numbers but no descriptions.
    m_state.reset(polls ? pollDescriptions(polls.value(), m_session.texts()) : QStringList());
    // The models are bound again after reset so the views show the fresh rows.
    m_pollModel->setGrid(&m_pollSchema, &m_state.pollGrid());
    m_errorModel->setGrid(&m_errorSchema, &m_state.errorGrid());
    m_pollView->applyColumnLayout();
    m_errorView->applyColumnLayout();
    m_pages->setCurrentIndex(0);

    // DeviceLink::open first closes any earlier socket, so a second showing rebinds cleanly.
    const Status bound = m_link->open(m_localPort);
    // If binding failed, every sending button is disabled; Copy Status and Exit stay usable
    // because they send nothing.
    setSendingEnabled(bound.ok());
    // The window opens either way: what could not be read is reported, one box each.
    if (!address)
        m_notifier.error(this, address.error().message);
    if (!polls)
        m_notifier.error(this, polls.error().message);
    // A bind error is also left on the status line, so it stays visible after its message box is
    // closed.
    if (!bound) {
        m_status->setText(bound.error().message);
        m_notifier.error(this, bound.error().message);
    }
}

void TFAdvanceFunctions::setSendingEnabled(bool enabled)
{
    for (QPushButton *button :
         {m_readStatus, m_writeStatus, m_readErrors, m_readTransparent, m_writeTransparent, m_b5, m_b6})
        button->setEnabled(enabled);
}

// The address field is parsed at each send, so edits take effect at once. On failure a message box
// appears and the last command, the target text and the pending wait stay unchanged.
bool TFAdvanceFunctions::send(const QByteArray &request)
{
    const auto address = deviceAddressFromText(m_address->text());
    if (!address) {
        m_notifier.error(this, m_session.text(TextCheckAddress));
        return false;
    }
    if (const Status sent = m_link->send(*address, m_devicePort, request); !sent) {
        m_notifier.error(this, sent.error().message);
        return false;
    }
    // The address and device port joined by a colon, used by the status messages.
    m_lastTarget = QStringLiteral("%1:%2").arg(address->toString()).arg(m_devicePort);
    // Recorded only after a successful send; from now on the state takes only replies to this
    // request.
    m_state.noteSent(request);
    // Any send, including a write, cancels a pending no-reply report, because the last command has
    // changed.
    m_replyWait.stop();
    m_status->clear();
    return true;
}

void TFAdvanceFunctions::sendWrite(const QByteArray &request)
{
    // For a 12-byte request, the status line reads "Sent 12 bytes to" followed by the target.
    if (send(request))
        m_status->setText(QStringLiteral("Sent %1 bytes to %2").arg(request.size()).arg(m_lastTarget));
}

bool TFAdvanceFunctions::startRead(const QByteArray &request)
{
    if (!send(request))
        return false;
    // The wait starts only after the datagram went out.
    m_replyWait.start();
    return true;
}

void TFAdvanceFunctions::applyReply(const QByteArray &reply)
{
    // Nothing means the state did not take the reply; the wait then keeps running, so a missing
    // proper reply is still reported.
    switch (m_state.apply(reply)) {
    case AdvancedFunctions::Applied::Nothing:
        return;
    case AdvancedFunctions::Applied::PollStatus:
        // Redraws from row 0, because a reply may cover any number of rows.
        m_pollModel->rowsChangedFrom(0);
        break;
    case AdvancedFunctions::Applied::ErrorCounters:
        m_errorModel->rowsChangedFrom(0);
        break;
    case AdvancedFunctions::Applied::TransparentState:
        // After TransparentState the state holds a value, so the dereference is valid.
        m_transparentStatus->setText(
            m_session.text(*m_state.transparentState() ? TextTransparentEnabled : TextTransparentDisabled));
        break;
    }
    m_replyWait.stop();
    m_status->clear();
}

void TFAdvanceFunctions::replyWaitExpired()
{
    // With the default wait this reads "No reply from <target> within 2000 ms". A late reply still
    // applies and clears the line, because the last command is unchanged.
    m_status->setText(QStringLiteral("No reply from %1 within %2 ms").arg(m_lastTarget).arg(m_replyWait.interval()));
}

// A read empties the column it fills, so that values of an earlier reply (or of another
// device) never look current when no reply comes.
void TFAdvanceFunctions::Btn_Read_StatusClick()
{
    // The column is cleared only after the send succeeded, so a failed send keeps the previous
    // values.
    if (!startRead(readPollStatusRequest()))
        return;
    m_state.clearReadStatus();
    m_pollModel->rowsChangedFrom(0);
}

void TFAdvanceFunctions::Btn_Write_StatusClick()
{
    // Commits a cell still open in its editor, so its choice goes into the request.
    m_pollView->commitPendingEdit();
    sendWrite(m_state.writeStatusRequest());
}

void TFAdvanceFunctions::Btn_Copy_StatusClick()
{
    // The copy reads the Write Status cells the same way, so a pending edit is committed first.
    m_pollView->commitPendingEdit();
    m_state.copyStatus();
    m_pollModel->rowsChangedFrom(0);
}

void TFAdvanceFunctions::Btn_Read_ErrorsClick()
{
    if (!startRead(readErrorsRequest()))
        return;
    // As with the status read, the old counters are cleared only once the request is out.
    m_state.clearReadErrors();
    m_errorModel->rowsChangedFrom(0);
}

void TFAdvanceFunctions::Btn_Read_TransparentClick()
{
    // The label and the state become unknown even if the send below fails.
    m_transparentStatus->setText(transparentUnknownText());
    m_state.clearTransparentState();
    (void)startRead(readTransparentRequest());
}

void TFAdvanceFunctions::Btn_Write_TransparentClick()
{
    // No reply is awaited, so the transparent state shown on this page does not change until the
    // next read.
    sendWrite(writeTransparentRequest(m_transparentEnable->isChecked()));
}

void TFAdvanceFunctions::Btn_B5Click()
{
    // An out-of-range or non-numeric ID gives a message and sends nothing.
    const auto slaveId = slaveIdFromText(m_slaveId->text());
    if (!slaveId) {
        m_notifier.error(this, m_session.text(TextSlaveIdRange));
        return;
    }
    sendWrite(slavePollsRequest(*slaveId, m_b5Enable->isChecked()));
}

void TFAdvanceFunctions::Btn_B6Click()
{
    // The same check applies to the poll number, with its own range message.
    const auto pollNumber = pollNumberFromText(m_pollNumber->text());
    if (!pollNumber) {
        m_notifier.error(this, m_session.text(TextPollNumberRange));
        return;
    }
    sendWrite(singlePollRequest(*pollNumber, m_b6Enable->isChecked()));
}

} // namespace tessaro
