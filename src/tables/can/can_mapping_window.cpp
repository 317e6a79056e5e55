/*
 * Shows and edits the byte mapping of one CAN direction in a modal window: a list of the frames'
 * Cob-IDs and eight fields for the places of the selected frame's data bytes. All data lives in a
 * CanByteMapping. FormShow reloads it each time the window is shown. An edited field is held as
 * pending until it is stored on leaving the field, on choosing another frame or on OK, and a
 * refused value keeps the focus and the selection where they were. OK then runs the mapping's
 * checks, writes the mapping file and closes.
 */
#include "tables/can/can_mapping_window.h"

#include "project/session.h"
#include "tables/table_checks.h"
#include "tables/table_window_style.h"
#include "widgets/style.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace tessaro::tables {

using can::CanDirection;

namespace {

// Text table entries of a direction's window.
struct WindowEntries
{
    // The constants below fill these members by position. firstLine labels byte 1 and the next
    // seven entries label bytes 2 to 8, e.g. 343 to 350 for receive.
    int title, caption, ok, cancel, frames, bytes, firstLine, profinetArea, notInUse, snmpArea;
};

constexpr WindowEntries kReceiveEntries{337, 338, 339, 340, 341, 342, 343, 351, 352, 878};
constexpr WindowEntries kSendEntries{367, 368, 369, 370, 371, 372, 373, 381, 382, 879};

const WindowEntries &entries(CanDirection direction)
{
    return direction == CanDirection::Receive ? kReceiveEntries : kSendEntries;
}

QString lineName(const char *prefix, int byte)
{
    return QString::fromLatin1(prefix) + QString::number(byte);
}

} // namespace

CanMappingWindow::CanMappingWindow(Session &session, CanDirection direction, QWidget *parent)
    : QDialog(parent), m_session(session), m_direction(direction), m_mapping(direction)
{
    const bool receive = direction == CanDirection::Receive;
    setObjectName(receive ? QStringLiteral("F_Rec_Info") : QStringLiteral("F_Sen_Info"));
    setModal(true);
    style::applyWindowStyle(this);
    setStyleSheet(styleSheet() + QStringLiteral("QLabel:disabled { color: #b4b0a4; }"
                                                "QLabel[notInUse=\"true\"] { color: #b04030; font-style: italic; }"
                                                "QGroupBox { font-weight: bold; color: #5f5f5f; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(makeTitlePanel(this, session.model().configuratorCode, &m_description));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(12, 10, 12, 0);
    body->setSpacing(12);
    layout->addLayout(body, 1);

    m_framesBox = new QGroupBox(this);
    m_framesBox->setObjectName(QStringLiteral("GB_Cob_ID"));
    auto *framesLayout = new QVBoxLayout(m_framesBox);
    m_frameList = new QListWidget(m_framesBox);
    m_frameList->setObjectName(QStringLiteral("LB_Cob_ID"));
    m_frameList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_frameList->setUniformItemSizes(true); // keeps a list of 500 frames quick to fill
    framesLayout->addWidget(m_frameList);
    m_framesBox->setFixedWidth(180);
    body->addWidget(m_framesBox);
    // currentRowChanged drives frame selection. Code that refills the list or puts a selection
    // back blocks the list's signals, so frameClicked sees only the user's changes and the first
    // selection.
    connect(m_frameList, &QListWidget::currentRowChanged, this, &CanMappingWindow::frameClicked);

    m_bytesBox = new QGroupBox(this);
    m_bytesBox->setObjectName(QStringLiteral("GB_Bytes"));
    auto *grid = new QGridLayout(m_bytesBox);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    for (int byte = 1; byte <= can::kMaxDataBytes; ++byte) {
        ByteLine &line = m_lines[byte - 1];
        line.label = new QLabel(m_bytesBox);
        line.label->setObjectName(lineName("L_Byte", byte));
        line.edit = new QLineEdit(m_bytesBox);
        line.edit->setObjectName(lineName("E_Byte", byte));
        line.edit->setFixedWidth(70);
        // Each field is watched for losing focus, which is where a pending value is stored (see
        // eventFilter).
        line.edit->installEventFilter(this);
        line.area = new QLabel(m_bytesBox);
        line.area->setObjectName(lineName("L_Area", byte));
        line.notInUse = new QLabel(m_bytesBox);
        line.notInUse->setObjectName(lineName("L_Not_Use", byte));
        line.notInUse->setProperty("notInUse", true);
        grid->addWidget(line.label, byte - 1, 0);
        grid->addWidget(line.edit, byte - 1, 1);
        grid->addWidget(line.area, byte - 1, 2);
        grid->addWidget(line.notInUse, byte - 1, 3);
        // textEdited fires only for the user's typing, not for the setText in fillLines, so
        // filling the fields never makes one pending.
        connect(line.edit, &QLineEdit::textEdited, this, [this, byte] { fieldEdited(byte); });
    }
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(can::kMaxDataBytes, 1);
    body->addWidget(m_bytesBox, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 8, 12, 0);
    buttons->addStretch(1);
    m_ok = makeWindowButton(this, "Btn_OK");
    m_ok->setDefault(true); // Enter in a field confirms the window
    m_cancel = makeWindowButton(this, "Btn_Cancel");
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(620, 440);
    Set_Lang();
}

// Removes the filters before the base class deletes the child widgets, so no focus event reaches
// eventFilter once this object's own members are gone.
CanMappingWindow::~CanMappingWindow()
{
    for (const ByteLine &line : m_lines)
        line.edit->removeEventFilter(this);
}

// Passing nullptr puts back the window's own standard notifier.
void CanMappingWindow::setNotifier(Notifier *notifier)
{
    m_notifier = notifier ? notifier : &m_standardNotifier;
}

void CanMappingWindow::Set_Lang()
{
    const WindowEntries &e = entries(m_direction);
    setWindowTitle(m_session.text(e.title));
    m_description->setText(m_session.text(e.caption));
    m_ok->setText(m_session.text(e.ok));
    m_cancel->setText(m_session.text(e.cancel));
    m_framesBox->setTitle(m_session.text(e.frames));
    m_bytesBox->setTitle(m_session.text(e.bytes));
    // Model type 15 maps the frames onto its SNMP data area instead of PROFINET's.
    const int area = m_session.modelType() == 15 ? e.snmpArea : e.profinetArea;
    for (int byte = 1; byte <= can::kMaxDataBytes; ++byte) {
        const ByteLine &line = m_lines[byte - 1];
        line.label->setText(m_session.text(e.firstLine + byte - 1));
        line.area->setText(m_session.text(area));
        line.notInUse->setText(m_session.text(e.notInUse));
    }
}

// Loads before showing. A failed load has already shown its message, and the window does not open.
// m_loadedByExec tells showEvent that the load is done, so it does not run twice.
int CanMappingWindow::exec()
{
    if (!FormShow())
        return QDialog::Rejected;
    m_loadedByExec = true;
    return QDialog::exec();
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored, and must not reload and drop edits. A plain show() without exec loads here.
void CanMappingWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        if (m_loadedByExec)
            m_loadedByExec = false;
        else
            FormShow();
    }
    QDialog::showEvent(event);
}

bool CanMappingWindow::FormShow()
{
    // Any pending edit and selection from an earlier showing are dropped before the reload.
    m_pendingByte = 0;
    m_pendingFrame = -1;
    m_failureShown = false;
    m_selected = -1;
    const Status status = m_mapping.load(m_session.modelType(), m_session.project());
    m_loaded = status.ok();
    QStringList cobIds;
    if (m_loaded)
        for (const can::TCAN_Info &frame : m_mapping.frames())
            cobIds << frame.CobId;
    {
        // Signals are blocked while the list is refilled, so clearing and adding items does not
        // run frameClicked on stale state.
        const QSignalBlocker blocker(m_frameList);
        m_frameList->clear();
        m_frameList->addItems(cobIds);
    }
    m_ok->setEnabled(m_loaded);
    // setCurrentRow(0) emits currentRowChanged, and frameClicked(0) calls showFrame (m_selected is
    // -1 and nothing is pending), which fills the fields. An empty or failed list needs fillLines
    // directly, to disable all eight.
    if (!cobIds.isEmpty())
        m_frameList->setCurrentRow(0); // selects the first frame
    else
        fillLines();
    if (!m_loaded) {
        showError(status.error().message);
        return false;
    }
    return true;
}

void CanMappingWindow::frameClicked(int row)
{
    if (row < 0 || row == m_selected)
        return;
    // The refusal message is shown only if this value has not already been refused since it was
    // last edited, so clicking other frames again does not repeat it.
    if (!commitPending(!m_failureShown)) {
        // The value stays in its field, and its frame stays selected.
        const QSignalBlocker blocker(m_frameList);
        m_frameList->setCurrentRow(m_selected);
        focusLine(m_pendingByte);
        return;
    }
    showFrame(row);
}

void CanMappingWindow::selectFrame(int frame)
{
    if (frame >= 0 && frame < m_frameList->count())
        m_frameList->setCurrentRow(frame);
}

void CanMappingWindow::showFrame(int frame)
{
    m_selected = frame;
    // The list is moved only when the call did not come from it, and its signals are blocked so
    // frameClicked is not entered again.
    if (m_frameList->currentRow() != frame) {
        const QSignalBlocker blocker(m_frameList);
        m_frameList->setCurrentRow(frame);
    }
    fillLines();
}

void CanMappingWindow::fillLines()
{
    // Example: for a frame with Dim 3, bytes 1 to 3 are enabled and show their places, while bytes
    // 4 to 8 are disabled, show "none" and show their not-in-use label. With no valid frame, all
    // eight are disabled.
    const bool valid = m_loaded && m_selected >= 0 && m_selected < m_mapping.frames().size();
    const int used = valid ? m_mapping.frames().at(m_selected).usedBytes() : 0;
    for (int byte = 1; byte <= can::kMaxDataBytes; ++byte) {
        const ByteLine &line = m_lines[byte - 1];
        const bool inUse = byte <= used;
        line.label->setEnabled(inUse);
        line.edit->setEnabled(inUse);
        line.area->setEnabled(inUse);
        line.notInUse->setVisible(!inUse);
        line.edit->setText(inUse ? m_mapping.placeText(m_selected, byte) : QStringLiteral("none"));
    }
}

void CanMappingWindow::focusLine(int byte)
{
    // Byte 0 means that no field is pending, so nothing is focused.
    if (byte < 1 || byte > can::kMaxDataBytes)
        return;
    QLineEdit *edit = m_lines[byte - 1].edit;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

void CanMappingWindow::fieldEdited(int byte)
{
    // Typing in a second field first stores the pending one. If that value is refused, the new
    // field does not become pending.
    if (m_pendingByte != 0 && m_pendingByte != byte && !commitPending(true))
        return;
    m_pendingByte = byte;
    // The frame is kept with the byte, so commitPending stores the value into the frame it was
    // typed for.
    m_pendingFrame = m_selected;
    m_failureShown = false;
}

bool CanMappingWindow::commitPending(bool tell)
{
    if (m_pendingByte == 0)
        return true;
    const QString text = m_lines[m_pendingByte - 1].edit->text();
    // store refuses without changing anything. The pending byte and frame stay set, so the value
    // can be corrected and tried again. With tell false the refusal is silent.
    if (const std::optional<QString> refused =
            m_mapping.store(m_pendingFrame, m_pendingByte, text, m_session.texts())) {
        if (tell) {
            m_failureShown = true;
            showError(*refused);
        }
        return false;
    }
    m_pendingByte = 0;
    m_pendingFrame = -1;
    m_failureShown = false;
    return true;
}

bool CanMappingWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the pending field losing focus matters. Nothing happens while a message is up, because
    // the message box itself takes the focus and would otherwise store and report the value again.
    if (event->type() != QEvent::FocusOut || m_telling || m_pendingByte == 0)
        return QDialog::eventFilter(watched, event);
    if (watched != m_lines[m_pendingByte - 1].edit)
        return QDialog::eventFilter(watched, event);
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    // Switching to another program or opening a menu does not leave the field; OK stores the
    // field itself and Cancel discards it.
    QWidget *next = QApplication::focusWidget();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || next == m_ok || next == m_cancel)
        return QDialog::eventFilter(watched, event);
    if (!commitPending(true)) {
        QLineEdit *edit = m_lines[m_pendingByte - 1].edit;
        // The focus goes back once the change of focus under way has finished.
        QTimer::singleShot(0, edit, [edit] {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        });
    }
    return QDialog::eventFilter(watched, event);
}

void CanMappingWindow::showError(const QString &message)
{
    // m_telling is set for as long as the message is up, and eventFilter checks it.
    m_telling = true;
    m_notifier->error(this, message);
    m_telling = false;
}

bool CanMappingWindow::Btn_OKClick()
{
    if (!m_loaded)
        return false;
    // The pending field is stored first, so the checks see its value. A refused value keeps the
    // window open with focus on that field.
    if (!commitPending(true)) {
        focusLine(m_pendingByte);
        return false;
    }
    // On a failure, the failing frame is selected and its byte focused before the message is
    // shown.
    if (const std::optional<can::MappingFailure> failure = m_mapping.okFailure(m_session.texts())) {
        showFrame(failure->frame);
        focusLine(failure->byte);
        showError(failure->message);
        return false;
    }
    const Status saved =
        m_mapping.save(projectFile(m_session.project(), can::infoFile(m_direction)), m_session.model().swVersion);
    if (!saved) {
        showError(saved.error().message);
        return false;
    }
    accept();
    return true;
}

TF_Rec_Info::TF_Rec_Info(Session &session, QWidget *parent) : CanMappingWindow(session, CanDirection::Receive, parent)
{
}

TF_Sen_Info::TF_Sen_Info(Session &session, QWidget *parent) : CanMappingWindow(session, CanDirection::Send, parent)
{
}

} // namespace tessaro::tables
