#pragma once

#include "devcomm/advanced_functions.h"
#include "lang/language_aware.h"
#include "tables/table_schema.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tessaro {

namespace tables {
class TableGridModel;
class TableGridView;
} // namespace tables

class DeviceLink;
class Notifier;
class Session;
class TitlePanel;

// The service window of the Modbus master gateways: reads and writes which polls the device
// runs, reads its per-poll error counters, reads and sets the transparent mode and switches
// the polls of a slave or a single poll. It owns the UDP port only while it is shown.
class TFAdvanceFunctions : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    static constexpr int kReplyWaitMs = 2000;

    TFAdvanceFunctions(Session &session, Notifier &notifier, QWidget *parent = nullptr);
    ~TFAdvanceFunctions() override;

    // The local port bound while shown and the device's port (5000 both; 0 = any local port).
    void setPorts(quint16 localPort, quint16 devicePort);
    // How long a read waits before the status line reports that no reply came.
    void setReplyWait(int milliseconds) { m_replyWait.setInterval(milliseconds); }

    // The state the grids show; a reply handed to applyReply updates it and the grids.
    AdvancedFunctions &state() { return m_state; }
    void applyReply(const QByteArray &reply);

    void Set_Lang() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildPollPage();
    QWidget *buildErrorPage();
    QWidget *buildTransparentPage();
    QWidget *buildOtherPage();
    void FormShow();
    void setSendingEnabled(bool enabled);
    // Sends a request to the address of the field; false (after the message) when it was not.
    bool send(const QByteArray &request);
    // Sends a request without a reply and says so on the status line.
    void sendWrite(const QByteArray &request);
    // Sends a read request and starts waiting for its reply.
    bool startRead(const QByteArray &request);
    void Btn_Read_StatusClick();
    void Btn_Write_StatusClick();
    void Btn_Copy_StatusClick();
    void Btn_Read_ErrorsClick();
    void Btn_Read_TransparentClick();
    void Btn_Write_TransparentClick();
    void Btn_B5Click();
    void Btn_B6Click();
    void replyWaitExpired();

    Session &m_session;
    Notifier &m_notifier;
    AdvancedFunctions m_state;
    DeviceLink *m_link;
    quint16 m_localPort;
    quint16 m_devicePort;
    QTimer m_replyWait;
    QString m_lastTarget; // "A.B.C.D:P" of the last request

    tables::GridSchema m_pollSchema;
    tables::GridSchema m_errorSchema;
    tables::TableGridModel *m_pollModel = nullptr;
    tables::TableGridModel *m_errorModel = nullptr;
    tables::TableGridView *m_pollView = nullptr;
    tables::TableGridView *m_errorView = nullptr;

    TitlePanel *m_title;
    QLabel *m_addressLabel = nullptr;
    QLineEdit *m_address = nullptr;
    QTabWidget *m_pages = nullptr;
    QPushButton *m_readStatus = nullptr;
    QPushButton *m_writeStatus = nullptr;
    QPushButton *m_copyStatus = nullptr;
    QPushButton *m_readErrors = nullptr;
    QLabel *m_readTransparentLabel = nullptr;
    QPushButton *m_readTransparent = nullptr;
    QLabel *m_transparentStatus = nullptr;
    QLabel *m_writeTransparentLabel = nullptr;
    QRadioButton *m_transparentEnable = nullptr;
    QRadioButton *m_transparentDisable = nullptr;
    QPushButton *m_writeTransparent = nullptr;
    QLabel *m_b5Label = nullptr;
    QLabel *m_slaveIdLabel = nullptr;
    QLineEdit *m_slaveId = nullptr;
    QRadioButton *m_b5Enable = nullptr;
    QRadioButton *m_b5Disable = nullptr;
    QPushButton *m_b5 = nullptr;
    QLabel *m_b6Label = nullptr;
    QLabel *m_pollNumberLabel = nullptr;
    QLineEdit *m_pollNumber = nullptr;
    QRadioButton *m_b6Enable = nullptr;
    QRadioButton *m_b6Disable = nullptr;
    QPushButton *m_b6 = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_exit = nullptr;
};

} // namespace tessaro
