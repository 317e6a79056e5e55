/*
 * The M-Bus scan window: a settings panel, a running scan shown line by line, then a tree of the
 * found meters with ticks that can be saved to the network file. setState switches between Ready,
 * Scanning and Results by showing only that state's controls. ScanThread does the scanning; its
 * progress signal adds device lines and its finished signal stores the meters in m_meters, to
 * which the tree model holds a pointer. For that reason the model is always detached before
 * m_meters is cleared. setTarget supplies the file and code that saveConf writes, and closing or
 * cancelling aborts a running scan and waits for it.
 */
#include "mbus/scan_decode_window.h"

#include "widgets/address_field_width.h"
#include "mbus/scan_conversion.h"
#include "mbus/scan_protocol.h"
#include "mbus/scan_texts.h"
#include "mbus/scan_tree_model.h"
#include "params/pargen_reader.h"
#include "project/session.h"
#include "widgets/notifier.h"
#include "widgets/style.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace tessaro::mbus {

namespace {

// The device list: found lines whole in blue; a "[NOT FOUND]" line in red, its address in a
// 70-pixel box at the left and the mark after it.
class DeviceLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The line's kind is decided only by whether it holds a '['. Only the text is drawn; the base
    // delegate's painting is not called.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data().toString();
        painter->save();
        const QRect r = option.rect;
        const qsizetype bracket = text.indexOf(u'[');
        if (bracket < 0) {
            painter->setPen(Qt::blue);
            painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
        } else {
            painter->setPen(Qt::red);
            painter->drawText(QRect(r.left(), r.top(), 70, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              text.left(bracket).trimmed());
            // The mark starts at the last tab before the bracket, or at the bracket itself; for
            // "12\t[NOT FOUND]" the box shows "12" and the rest shows "[NOT FOUND]".
            const qsizetype tab = text.lastIndexOf(u'\t', bracket);
            painter->drawText(QRect(r.left() + 70, r.top(), r.width() - 71, r.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, text.mid(tab < 0 ? bracket : tab).trimmed());
        }
        painter->restore();
    }
};

// A language text for a label: a doubled ampersand shows as one.
QString labelText(const QString &text)
{
    // Copied first, since replace changes the string it is called on.
    QString shown = text;
    return shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace

TFScanDecode::TFScanDecode(Session &session, Notifier &notifier, QWidget *parent)
    : QDialog(parent), m_session(session), m_notifier(notifier), m_thread(new ScanThread(this)),
      m_model(new ScanTreeModel(this))
{
    setObjectName(QStringLiteral("TFScanDecode"));
    // Controls are built before setTexts fills them; setState runs last and hides all controls but
    // the Ready ones.
    buildControls();
    setTexts();
    connect(m_thread, &ScanThread::progress, this, &TFScanDecode::addProgress);
    connect(m_thread, &ScanThread::finished, this, &TFScanDecode::scanFinished);
    setState(State::Ready);
}

TFScanDecode::~TFScanDecode() = default;

void TFScanDecode::setTarget(int xmlCodeDev, const QString &networkFile, int formType)
{
    m_xmlCodeDev = xmlCodeDev;
    m_networkFile = networkFile;
    m_formType = formType;
}

void TFScanDecode::buildControls()
{
    // The program's look: its own name in the large grey title, what it does under it.
    style::applyWindowStyle(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 10, 16, 14);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("L_Title"));
    style::makeCodeLabel(m_title);
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("L_SubTitle"));
    style::makeSubTitleLabel(m_subtitle);
    outer->addWidget(m_title);
    outer->addWidget(m_subtitle);

    m_settingsPanel = new QWidget(this);
    auto *grid = new QGridLayout(m_settingsPanel);
    grid->setContentsMargins(0, 8, 0, 8);
    int row = 0;
    // The label is created through the reference, so the member pointer is set here, and each call
    // takes the next grid row.
    const auto addRow = [&](QLabel *&label, QWidget *field) {
        label = new QLabel(m_settingsPanel);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    };
    const auto combo = [this](const char *name) {
        auto *box = new QComboBox(m_settingsPanel);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    const auto check = [this](const char *name) {
        auto *box = new QCheckBox(m_settingsPanel);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    m_scanBy = combo("CB_ScanBy");
    // Two blank entries get their texts in setTexts; index 1 means a secondary-address scan in
    // startScan and saveConf.
    m_scanBy->addItems({QString(), QString()});
    addRow(m_lScanBy, m_scanBy);
    m_hardware = combo("CB_HardwareType");
    m_hardware->addItems({QString(), QString()});
    m_hardware->setEnabled(false);
    addRow(m_lHardware, m_hardware);

    auto *ipRow = new QWidget(m_settingsPanel);
    auto *ipLayout = new QHBoxLayout(ipRow);
    ipLayout->setContentsMargins(0, 0, 0, 0);
    // These values stay in the edits when ParGen.xml has no matching element.
    const std::array<const char *, 4> defaults{"192", "168", "2", "205"};
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            ipLayout->addWidget(new QLabel(QStringLiteral("."), ipRow));
        m_ip[i] = new QLineEdit(QString::fromLatin1(defaults[i]), ipRow);
        m_ip[i]->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        m_ip[i]->setMaxLength(3);
        fitOctetField(m_ip[i]);
        // The window filters each part's keys so that "." can jump to the next part.
        m_ip[i]->installEventFilter(this);
        ipLayout->addWidget(m_ip[i]);
    }
    ipLayout->addStretch();
    addRow(m_lIp, ipRow);

    m_lComm = new QLabel(m_settingsPanel);
    QFont bold = m_lComm->font();
    bold.setBold(true);
    m_lComm->setFont(bold);
    grid->addWidget(m_lComm, row++, 0, 1, 2);
    m_baud = combo("CB_MBus_Baud");
    for (const int rate : kBaudRates)
        m_baud->addItem(QString::number(rate));
    m_baud->setCurrentText(QString::number(kDefaultBaudRate));
    addRow(m_lBaud, m_baud);
    m_parity = combo("CB_MBus_Parity");
    m_parity->addItems({QStringLiteral("NONE"), QStringLiteral("EVEN"), QStringLiteral("ODD")});
    // Index 1 is EVEN, the parity selected at the start; the index goes to the thread as it
    // stands.
    m_parity->setCurrentIndex(1);
    addRow(m_lParity, m_parity);

    m_lOptions = new QLabel(m_settingsPanel);
    m_lOptions->setFont(bold);
    grid->addWidget(m_lOptions, row++, 0, 1, 2);
    m_appReset = check("CB_Opt_App_Reset");
    grid->addWidget(m_appReset, row++, 0, 1, 2);
    m_sndNke = check("CB_Opt_SND_NKE");
    grid->addWidget(m_sndNke, row++, 0, 1, 2);
    m_cutAfter = new QLineEdit(QString::number(kDefaultCutAfter), m_settingsPanel);
    m_cutAfter->setObjectName(QStringLiteral("E_Opt_Cut_After"));
    m_cutAfter->setFixedWidth(60);
    addRow(m_lCutAfter, m_cutAfter);
    m_useFixC = check("CB_Opt_Use_Fix_C_Field");
    m_fixCValue = combo("CB_Opt_Use_Fix_C_Field_Value");
    m_fixCValue->addItems({QStringLiteral("0x5X"), QStringLiteral("0x7X")});
    // The fixed C-field box and its value share one row.
    grid->addWidget(m_useFixC, row, 0);
    grid->addWidget(m_fixCValue, row++, 1, Qt::AlignLeft);
    m_checkBcd = check("CB_Opt_Check_BCD_to_Int");
    grid->addWidget(m_checkBcd, row++, 0, 1, 2);
    m_remote = check("CB_Opt_Enable_Remote_Scan");
    grid->addWidget(m_remote, row++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    outer->addWidget(m_settingsPanel);

    m_scanProgress = new QLabel(this);
    m_scanProgress->setObjectName(QStringLiteral("L_ScanProgress"));
    m_numSlave = new QLabel(this);
    m_numSlave->setObjectName(QStringLiteral("L_Num_Slave"));
    m_lDevices = new QLabel(this);
    m_devices = new QListWidget(this);
    m_devices->setObjectName(QStringLiteral("LB_AvailableDevice"));
    m_devices->setItemDelegate(new DeviceLineDelegate(m_devices));
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("VST"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    outer->addWidget(m_scanProgress);
    outer->addWidget(m_numSlave);
    outer->addWidget(m_lDevices);
    outer->addWidget(m_devices, 1);
    outer->addWidget(m_tree, 1);

    // Takes the free space while neither the list nor the tree is shown.
    outer->addStretch();
    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, void (TFScanDecode::*slot)()) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // Not auto-default, so Enter in an edit presses no button.
        b->setAutoDefault(false);
        // Stop and Abort pass nullptr here and are connected straight to the thread's slots below.
        if (slot)
            connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch();
    m_start = button("Btn_StartScan", &TFScanDecode::startScan);
    m_stop = button("Btn_StopScan", nullptr);
    m_abort = button("Btn_AbortScan", nullptr);
    m_newScan = button("Btn_NewScan", &TFScanDecode::newScan);
    m_saveConf = button("Btn_SaveConf", &TFScanDecode::saveConf);
    outer->addLayout(buttons);
    connect(m_stop, &QPushButton::clicked, m_thread, &ScanThread::Stop_Scan);
    connect(m_abort, &QPushButton::clicked, m_thread, &ScanThread::Abort_Scan);
    resize(760, 620);
}

void TFScanDecode::setTexts()
{
    const Session &s = m_session;
    setWindowTitle(s.text(1200));
    // Only the title and subtitle pass through labelText to undo doubled ampersands.
    m_title->setText(labelText(s.text(1201)));
    m_subtitle->setText(labelText(s.text(1202)));
    m_lScanBy->setText(s.text(1203));
    m_scanBy->setItemText(0, s.text(1204));
    m_scanBy->setItemText(1, s.text(1205));
    m_lHardware->setText(s.text(1206));
    m_hardware->setItemText(0, s.text(1207));
    m_hardware->setItemText(1, s.text(1208));
    m_lIp->setText(s.text(1209));
    m_lComm->setText(s.text(1211));
    m_lBaud->setText(s.text(1212));
    m_lParity->setText(s.text(1213));
    m_lOptions->setText(s.text(1214));
    m_appReset->setText(s.text(1215));
    m_sndNke->setText(s.text(1216));
    m_lCutAfter->setText(s.text(1217));
    m_scanProgress->setText(s.text(1218));
    m_lDevices->setText(s.text(1220));
    m_start->setText(s.text(1221));
    m_stop->setText(s.text(1222));
    m_abort->setText(s.text(1223));
    m_newScan->setText(s.text(1224));
    m_saveConf->setText(s.text(1225));
    m_useFixC->setText(s.text(1240));
    m_checkBcd->setText(s.text(1241));
    m_remote->setText(s.text(1242));
}

void TFScanDecode::setState(State state)
{
    m_state = state;
    // Each control is shown in exactly one state: Ready shows settings and Start, Scanning shows
    // the progress label, device list, Stop and Abort, and Results shows the count, tree, New Scan
    // and Save.
    const bool ready = state == State::Ready;
    const bool scanning = state == State::Scanning;
    const bool results = state == State::Results;
    m_settingsPanel->setVisible(ready);
    m_start->setVisible(ready);
    m_scanProgress->setVisible(scanning);
    m_lDevices->setVisible(scanning);
    m_devices->setVisible(scanning);
    m_stop->setVisible(scanning);
    m_abort->setVisible(scanning);
    m_numSlave->setVisible(results);
    m_tree->setVisible(results);
    m_newScan->setVisible(results);
    m_saveConf->setVisible(results);
}

void TFScanDecode::showEvent(QShowEvent *event)
{
    // The address is read again on every showing, replacing whatever was typed before.
    loadIpFromParGen();
    // Every showing starts ready; the meters of the last scan stay until the next start or
    // "New Scan".
    if (!m_thread->InScan())
        setState(State::Ready);
    QDialog::showEvent(event);
}

void TFScanDecode::loadIpFromParGen()
{
    // Each missing piece (no open project, no path, no readable ParGen.xml) returns quietly,
    // leaving the edits unchanged.
    if (!m_session.project().isOpen())
        return;
    const QString path = m_session.project().filePath(QStringLiteral("ParGen.xml"));
    if (path.isEmpty())
        return;
    const auto reader = ParGenReader::load(path);
    if (!reader || !reader->fileExists())
        return;
    // Each element by itself: a missing one leaves its edit as it is.
    for (int i = 0; i < 4; ++i) {
        if (const auto text = reader->text(QStringLiteral("PROFINET_IP%1").arg(i + 1)))
            m_ip[std::size_t(i)]->setText(text->trimmed());
    }
}

bool TFScanDecode::eventFilter(QObject *watched, QEvent *event)
{
    // Only a period key press is taken; every other key and event goes on to QDialog.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Period) {
        for (std::size_t i = 0; i < m_ip.size(); ++i) {
            if (watched == m_ip[i]) {
                // "." moves on to the next part of the address and is not typed.
                if (i + 1 < m_ip.size())
                    m_ip[i + 1]->setFocus(Qt::TabFocusReason);
                // In the last part the period is swallowed without moving focus.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFScanDecode::startScan()
{
    // A second start while a scan runs is refused with a message.
    if (m_thread->InScan()) {
        m_notifier.error(this, m_session.text(1226));
        return;
    }
    QStringList parts;
    for (const QLineEdit *edit : m_ip)
        parts << edit->text();
    // The four parts are joined with dots and parsed as one address, so a bad part fails the whole
    // address.
    const auto gateway = parseGatewayAddress(parts.join(u'.'));
    if (!gateway) {
        m_notifier.error(this, gateway.error().message);
        return;
    }
    const auto cutAfter = parseCutAfter(m_cutAfter->text());
    if (!cutAfter) {
        m_notifier.error(this, cutAfter.error().message);
        return;
    }
    // The model is detached before the vector it points into is cleared.
    m_model->setMeters(nullptr);
    m_meters.clear();

    ScanSettings settings;
    settings.scanType = m_scanBy->currentIndex() == 1 ? TScanType::saSecondaryAddress : TScanType::saPrimaryAddress;
    settings.gateway = gateway.value();
    settings.baudrate = m_baud->currentText().toInt();
    settings.parity = m_parity->currentIndex();
    settings.appReset = m_appReset->isChecked();
    settings.sndNke = m_sndNke->isChecked();
    settings.cutAfter = cutAfter.value();
    settings.fixCField = m_useFixC->isChecked();
    settings.fixCFieldValue = m_fixCValue->currentIndex();
    settings.remoteTimeout = m_remote->isChecked();
    settings.port = m_gatewayPort;

    m_devices->clear();
    // The thread gets an empty save-file name before each start.
    m_thread->setSaveXmlFile(QString());
    // If the thread does not start, the window stays Ready with the device list already cleared.
    if (const Status started = m_thread->Start_Scan(settings); !started) {
        m_notifier.error(this, started.error().message);
        return;
    }
    setState(State::Scanning);
}

void TFScanDecode::addProgress(int event, quint32 address, int found, int kind)
{
    // Events for which progressLine gives no text add no line.
    const auto line = progressLine(event, address, found, kind, {m_session.text(1227), m_session.text(1228)});
    if (!line)
        return;
    m_devices->addItem(*line);
    // Each new line is scrolled to, keeping the latest event in view.
    m_devices->scrollToItem(m_devices->item(m_devices->count() - 1), QAbstractItemView::PositionAtTop);
}

void TFScanDecode::scanFinished(const ScanOutcome &outcome)
{
    // Only these two results count as failures; the error is shown only while the window is
    // visible, and the window returns to Ready with no meters.
    if (outcome.result == ScanResult::NoAnalyzer || outcome.result == ScanResult::SocketError) {
        if (isVisible())
            m_notifier.error(this, outcome.result == ScanResult::NoAnalyzer ? m_session.text(1229) : outcome.error);
        setState(State::Ready);
        Q_EMIT scanEnded();
        return;
    }
    // Every other result shows the tree, with an empty list when the outcome carries no meters.
    m_meters = outcome.meters ? std::move(*outcome.meters) : std::vector<TSlave_MBus>{};
    // The model gets the pointer only after m_meters holds the new vector.
    m_model->setMeters(&m_meters);
    m_numSlave->setText(QStringLiteral("%1: %2").arg(m_session.text(1219)).arg(m_meters.size()));
    setState(State::Results);
    Q_EMIT scanEnded();
}

void TFScanDecode::newScan()
{
    // Ignored during a scan, so the model and vector are never cleared under a running thread's
    // finish.
    if (m_thread->InScan())
        return;
    m_model->setMeters(nullptr);
    m_meters.clear();
    setState(State::Ready);
}

void TFScanDecode::saveConf()
{
    // With no meters nothing is asked or written.
    if (m_meters.empty())
        return;
    TSaveConfXML data;
    data.Append = 0;
    // For an existing file, Yes appends, No writes a new file over it, and Cancel writes nothing.
    if (QFileInfo::exists(m_networkFile)) {
        switch (m_notifier.yesNoCancel(this, m_session.text(1237))) {
        case Notifier::Answer::Cancel:
            return;
        case Notifier::Answer::Yes:
            data.Append = 1;
            break;
        case Notifier::Answer::No:
            break;
        }
    }
    data.XML_Code_Dev = m_xmlCodeDev;
    data.Mod_Start = 1;
    data.StartModnode = 0;
    data.Index_Baud = m_baud->currentIndex();
    data.Index_Par = m_parity->currentIndex();
    // The scan-by index becomes the node ID type, so a secondary scan writes secondary-addressed
    // nodes, which must have 1 to 8 digit identifications.
    data.Node_ID_Type = m_scanBy->currentIndex();
    data.SND_NKE = m_sndNke->isChecked() ? 1 : 0;
    data.Reset_App = m_appReset->isChecked() ? 1 : 0;
    const auto cutAfter = parseCutAfter(m_cutAfter->text());
    // Text that does not parse falls back to the default instead of stopping the save.
    data.Cut_After = cutAfter ? cutAfter.value() : kDefaultCutAfter;
    data.File_Name = m_networkFile;
    // The model's ticks decide which meters and records are written enabled.
    const auto outcome = Save_XML_Conf_Wired(m_meters, data, m_checkBcd->isChecked(), m_model->ticks());
    if (!outcome) {
        m_notifier.error(this, outcome.error().message);
        return;
    }
    // Warnings are shown even when the file was written; the success message follows only when it
    // was.
    if (!outcome->warnings.isEmpty())
        m_notifier.warning(this, outcome->warnings.join(u'\n'));
    if (outcome->written)
        m_notifier.information(this, m_session.text(1230));
}

void TFScanDecode::endRunningScan()
{
    if (!m_thread->InScan())
        return;
    // abortAndWait blocks this thread until the scan stops, so a busy cursor is shown meanwhile.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_thread->abortAndWait();
    QApplication::restoreOverrideCursor();
}

void TFScanDecode::closeEvent(QCloseEvent *event)
{
    // The close box and Cancel both go through endRunningScan, so the thread never outlives a
    // closed window's scan.
    endRunningScan();
    QDialog::closeEvent(event);
}

void TFScanDecode::reject()
{
    endRunningScan();
    QDialog::reject();
}

} // namespace tessaro::mbus
