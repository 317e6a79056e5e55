#pragma once

#include "lang/language_aware.h"
#include "project/model_catalogue.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessaro {

class Notifier;
class Session;
class TitlePanel;

// "PROFINET XML File Name": the GSDML file name as a fixed first part, the user's part and a
// fixed last part with today's date. OK builds Name_File_XML; a user part that cannot be part
// of a file name is refused and stays in the edit.
class TFProfinetFileName : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    TFProfinetFileName(Session &session, Notifier &notifier, QWidget *parent = nullptr);

    // The date the last part is made of; today unless a test fixes it.
    void setClock(std::function<QDate()> today) { m_today = std::move(today); }
    // The name built by the last OK.
    QString Name_File_XML() const { return m_nameFileXml; }

    void Set_Lang() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Btn_OKClick();
    void refreshParts();

    Session &m_session;
    Notifier &m_notifier;
    std::function<QDate()> m_today;
    QDate m_date;
    QString m_nameFileXml;

    TitlePanel *m_title;
    QLabel *m_label;
    QLabel *m_firstHeader;
    QLabel *m_userHeader;
    QLabel *m_lastHeader;
    QLabel *m_firstPart;
    QLineEdit *m_userPart;
    QLabel *m_lastPart;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace tessaro
