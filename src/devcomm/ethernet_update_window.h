#pragma once

#include "devcomm/icmp_echo.h"
#include "devcomm/update_job.h"
#include "lang/language_aware.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace tessaro {

class Notifier;
class Session;
class TitlePanel;

// The Ethernet update window: page 1 asks for the device address and pings it, page 2 offers
// what to update and runs the job through the external updater. Created once and shown
// modally from the main window after the compiler has written the banks; every showing
// starts again on page 1.
class TFBootTCP : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    // Message boxes go through the notifier, as in every window.
    TFBootTCP(Session &session, Notifier &notifier, QWidget *parent = nullptr);
    // With plain message boxes of its own.
    explicit TFBootTCP(Session &session, QWidget *parent = nullptr);
    ~TFBootTCP() override;

    void Set_Lang() override;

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

    QWidget *buildAddressPage();
    QWidget *buildOptionsPage();
    void showPingResult(int entry, bool found);

    Session &m_session;
    std::unique_ptr<Notifier> m_ownNotifier;
    Notifier &m_notifier;
    PingResult m_pingResult = PingResult::NotFound;
    int m_resultEntry = 0; // text entry shown in the result label, 0 for none
    bool m_pinging = false;
    int m_showing = 0; // counts the showings, so that a ping knows whether it is still wanted

    QStackedWidget *m_pages = nullptr;
    QWidget *m_addressPage = nullptr;
    QWidget *m_optionsPage = nullptr;
    TitlePanel *m_title = nullptr;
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
