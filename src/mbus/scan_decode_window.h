#pragma once

// "Scan & Decode": scans the wired M-Bus behind the gateway, shows the meters and records that
// were found with a tick each, and turns the ticked ones into the project's M_Bus.xml.

#include "mbus/mbus_decoder.h"
#include "mbus/scan_protocol.h"
#include "mbus/scan_thread.h"

#include <QDialog>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeView;
class QWidget;

namespace tessaro {
class Notifier;
class Session;
} // namespace tessaro

namespace tessaro::mbus {

class ScanTreeModel;

class TFScanDecode : public QDialog
{
    Q_OBJECT

public:
    TFScanDecode(Session &session, Notifier &notifier, QWidget *parent = nullptr);
    ~TFScanDecode() override;

    // What the main window sets before showing: the device code of the conversion, the path of
    // M_Bus.xml and the form kind (0, the wired form, is the only one).
    void setTarget(int xmlCodeDev, const QString &networkFile, int formType = 0);

    enum class State { Ready, Scanning, Results };
    State state() const { return m_state; }
    const std::vector<TSlave_MBus> &meters() const { return m_meters; }
    ScanThread &scanThread() { return *m_thread; }
    // The gateway's analyzer port (10000 unless set).
    void setGatewayPort(quint16 port) { m_gatewayPort = port; }

Q_SIGNALS:
    // Emitted once a scan ended and the window shows its outcome.
    void scanEnded();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void setTexts();
    void setState(State state);
    void loadIpFromParGen();
    void startScan();
    void newScan();
    void saveConf();
    void addProgress(int event, quint32 address, int found, int kind);
    void scanFinished(const ScanOutcome &outcome);
    // Aborts a running scan and waits, busy, until the gateway was switched back.
    void endRunningScan();

    Session &m_session;
    Notifier &m_notifier;
    ScanThread *m_thread;
    ScanTreeModel *m_model;
    std::vector<TSlave_MBus> m_meters;
    State m_state = State::Ready;
    int m_xmlCodeDev = 11;
    QString m_networkFile;
    int m_formType = 0;
    quint16 m_gatewayPort = kGatewayPort;

    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_settingsPanel = nullptr;
    QLabel *m_lScanBy = nullptr;
    QComboBox *m_scanBy = nullptr;
    QLabel *m_lHardware = nullptr;
    QComboBox *m_hardware = nullptr;
    QLabel *m_lIp = nullptr;
    std::array<QLineEdit *, 4> m_ip{};
    QLabel *m_lComm = nullptr;
    QLabel *m_lBaud = nullptr;
    QComboBox *m_baud = nullptr;
    QLabel *m_lParity = nullptr;
    QComboBox *m_parity = nullptr;
    QLabel *m_lOptions = nullptr;
    QCheckBox *m_appReset = nullptr;
    QCheckBox *m_sndNke = nullptr;
    QLabel *m_lCutAfter = nullptr;
    QLineEdit *m_cutAfter = nullptr;
    QCheckBox *m_useFixC = nullptr;
    QComboBox *m_fixCValue = nullptr;
    QCheckBox *m_checkBcd = nullptr;
    QCheckBox *m_remote = nullptr;
    QLabel *m_scanProgress = nullptr;
    QLabel *m_numSlave = nullptr;
    QLabel *m_lDevices = nullptr;
    QListWidget *m_devices = nullptr;
    QTreeView *m_tree = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_abort = nullptr;
    QPushButton *m_newScan = nullptr;
    QPushButton *m_saveConf = nullptr;
};

} // namespace tessaro::mbus
