#pragma once

#include "lang/language_aware.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace tessaro {

class Session;
class TitlePanel;

// "Open Configuration": the project folders as the file system lists them, the open project
// preselected; OK opens the selected one (none when the list is empty).
class TFOpenProject : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    explicit TFOpenProject(Session &session, QWidget *parent = nullptr);

    void Set_Lang() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Btn_OKClick();

    Session &m_session;
    TitlePanel *m_title;
    QLabel *m_listLabel;
    QListWidget *m_list;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace tessaro
