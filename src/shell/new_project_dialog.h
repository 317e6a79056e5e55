#pragma once

#include "lang/language_aware.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaro {

class Notifier;
class Session;
class TitlePanel;

// "Create New Configuration": one name field; OK creates the project folder and opens it,
// a refused name keeps the dialog open with its message.
class TFNewProject : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    TFNewProject(Session &session, Notifier &notifier, QWidget *parent = nullptr);

    void Set_Lang() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Btn_OKClick();

    Session &m_session;
    Notifier &m_notifier;
    TitlePanel *m_title;
    QLabel *m_nameLabel;
    QLineEdit *m_name;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace tessaro
