#pragma once

#include "lang/language_aware.h"
#include "tables/can/can_byte_mapping.h"
#include "widgets/notifier.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tessaro {
class Session;
}

namespace tessaro::tables {

// The byte mapping of one direction of the CAN models: the frames' Cob-IDs on the left, on
// the right one line per data byte of the selected frame with its place in the process image.
// A thin window over CanByteMapping, rebuilt from the saved files on every showing; it does
// not open over files it cannot read whole, so OK can never write a part of them back.
class CanMappingWindow : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    CanMappingWindow(Session &session, can::CanDirection direction, QWidget *parent = nullptr);
    ~CanMappingWindow() override;

    void setNotifier(Notifier *notifier);
    void Set_Lang() override;

    // Loads before showing: when a file cannot be read whole the error is shown and the
    // window stays closed (Rejected).
    int exec() override;
    // What a showing does; false, after telling, when a file cannot be read whole.
    bool FormShow();
    // As a click on a frame in the list: the field being typed in is stored into the frame
    // it was typed for first, and a refused value keeps the old frame selected.
    void selectFrame(int frame);
    int selectedFrame() const { return m_selected; }
    // Stores the field being typed in, runs the checks and writes the file; false when refused.
    bool Btn_OKClick();

    const can::CanByteMapping &mapping() const { return m_mapping; }
    bool loaded() const { return m_loaded; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ByteLine
    {
        QLabel *label = nullptr;
        QLineEdit *edit = nullptr;
        QLabel *area = nullptr;
        QLabel *notInUse = nullptr;
    };

    void frameClicked(int row);
    void showFrame(int frame);
    void fillLines();
    void focusLine(int byte);
    void fieldEdited(int byte);
    // Stores the field typed in since the last store into the frame it was typed for. false
    // when the value is refused; the message is shown when tell is set.
    bool commitPending(bool tell);
    void showError(const QString &message);

    Session &m_session;
    can::CanDirection m_direction;
    can::CanByteMapping m_mapping;
    bool m_loaded = false;
    bool m_loadedByExec = false;
    int m_selected = -1;
    int m_pendingByte = 0;   // line typed in and not stored yet, 0 for none
    int m_pendingFrame = -1; // frame selected while it was typed
    bool m_failureShown = false;
    bool m_telling = false;

    Notifier m_standardNotifier;
    Notifier *m_notifier = &m_standardNotifier;

    QLabel *m_description = nullptr;
    QGroupBox *m_framesBox = nullptr;
    QGroupBox *m_bytesBox = nullptr;
    QListWidget *m_frameList = nullptr;
    std::array<ByteLine, can::kMaxDataBytes> m_lines;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Receive byte mapping: where each byte of a received frame goes in the process image, kept
// in CAN_Rec_Info.xml; OK refuses a place fed by two CAN bytes.
class TF_Rec_Info : public CanMappingWindow
{
    Q_OBJECT

public:
    explicit TF_Rec_Info(Session &session, QWidget *parent = nullptr);
};

// Send byte mapping: which process image byte feeds each byte of a sent frame, kept in
// CAN_Send_Info.xml; one place may feed several CAN bytes.
class TF_Sen_Info : public CanMappingWindow
{
    Q_OBJECT

public:
    explicit TF_Sen_Info(Session &session, QWidget *parent = nullptr);
};

} // namespace tessaro::tables
