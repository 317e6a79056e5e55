#pragma once

#include "devcomm/software_options_model.h"
#include "lang/language_aware.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;

namespace tessaro {

class Notifier;
class Session;
class TitlePanel;

// The software options window. Only the pages this build carries are shown; today that is the
// language page. A language picked here is applied at once; the setting changes only on OK.
class TFSoftOptions : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    TFSoftOptions(Session &session, Notifier &notifier, QWidget *parent = nullptr);

    // Called after a language switch so that every window shows the new texts.
    void setLanguageChangedHandler(std::function<void()> handler);

    // The language the window has in use (the setting until the user picks another one).
    QString languageInUse() const { return m_languageInUse; }

    void Set_Lang() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Slot
    {
        QLabel *flag = nullptr;
        QLabel *name = nullptr;
    };

    QWidget *buildLanguagePage();
    void showLanguagePage();
    void slotClicked(int slot);
    void Btn_OKClick();

    Session &m_session;
    Notifier &m_notifier;
    std::function<void()> m_languageChanged;
    LanguagePager m_pager;
    QString m_languageInUse;

    TitlePanel *m_title;
    QTabWidget *m_pages;
    QWidget *m_languagePage = nullptr;
    QLabel *m_selected = nullptr;
    QLabel *m_pageLabel = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    std::array<Slot, LanguagePager::kSlotsPerPage> m_slots;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace tessaro
