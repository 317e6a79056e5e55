#pragma once

#include "lang/language_aware.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tessaro {
class Notifier;
class Session;
} // namespace tessaro

namespace tessaro::mbus {

// "New Node ID": the ID kind and the IDs of a node about to be pasted. OK runs the caller's
// check; a failure is shown and the dialog stays open.
class TFNewIDNode : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    // idType 0 primary, 1 secondary; returns the error text, or nullopt when accepted.
    using AcceptCheck =
        std::function<std::optional<QString>(int idType, const QString &primary, const QString &secondary)>;

    TFNewIDNode(Session &session, Notifier &notifier, QWidget *parent = nullptr);

    void preset(int idType, qint64 primary, qint64 secondary);
    void setAcceptCheck(AcceptCheck check) { m_check = std::move(check); }
    void Set_Lang() override;

private:
    void Btn_OKClick();

    Session &m_session;
    Notifier &m_notifier;
    AcceptCheck m_check;
    QLabel *m_subTitle = nullptr;
    QLabel *m_caption = nullptr;
    QRadioButton *m_primary = nullptr;
    QRadioButton *m_secondary = nullptr;
    QLineEdit *m_primaryId = nullptr;
    QLineEdit *m_secondaryId = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace tessaro::mbus
