#pragma once

#include "devcomm/icmp_echo.h"
#include "devcomm/update_job.h"
#include "lang/language_aware.h"

#include <QDialog>
#include <QMessageBox>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tessaro {

class Session;

// The Ethernet update window: page 1 asks for the device address and pings it, page 2 offers
// what to update and runs the job through the external updater. Created once and shown
// modally from the main window after the compiler has written the banks; every showing
// starts again on page 1.
class TFBootTCP : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    explicit TFBootTCP(Session &session, QWidget *parent = nullptr);

    void Set_Lang() override;

    // Where the window's message boxes go; by default a modal box. Tests record them.
    using MessageHandler = std::function<void(QMessageBox::Icon, const QString &)>;
    void setMessageHandler(MessageHandler handler);

    // The four fields joined with ".", as typed.
    QString address() const;
    UpdateOptions options() const;
    PingResult pingResult() const { return m_pingResult; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void Btn_PingClick();
    void Btn_NextClick();
    void Btn_UpdateClick();

    QWidget *buildTitlePanel();
    QWidget *buildAddressPage();
    QWidget *buildOptionsPage();
    void showPingResult(int entry, bool found);
    void message(QMessageBox::Icon icon, const QString &text);

    Session &m_session;
    MessageHandler m_messageHandler;
    PingResult m_pingResult = PingResult::NotFound;
    int m_resultEntry = 0; // text entry shown in the result label, 0 for none
    bool m_pinging = false;
    int m_showing = 0; // counts the showings, so that a ping knows whether it is still wanted

    QStackedWidget *m_pages = nullptr;
    QWidget *m_addressPage = nullptr;
    QWidget *m_optionsPage = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_prompt = nullptr;
    std::array<QLineEdit *, 4> m_fields{};
    QLabel *m_checkLabel = nullptr;
    QPushButton *m_ping = nullptr;
    QLabel *m_result = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_optionsTitle = nullptr;
    QCheckBox *m_firmware = nullptr;
    QCheckBox *m_readFirmware = nullptr;
    QCheckBox *m_configuration = nullptr;
    QCheckBox *m_readConfiguration = nullptr;
    QPushButton *m_update = nullptr;
};

} // namespace tessaro
