#pragma once

#include "devcomm/software_options_model.h"
#include "devcomm/update_check.h"
#include "lang/language_aware.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace tessaro {

class Notifier;
class Session;
class TitlePanel;

// The software options window: the pages the model shows (language, connection options,
// advanced functions, software settings). A language picked here is applied at once; the
// settings change only on OK.
class TFSoftOptions : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    TFSoftOptions(Session &session, Notifier &notifier, QWidget *parent = nullptr);

    // Called after a language switch so that every window shows the new texts.
    void setLanguageChangedHandler(std::function<void()> handler);

    // The service that "Check Available Update" asks; without one the button does nothing.
    void setUpdateService(UpdateService *service) { m_updateService = service; }
    // Opens the advanced functions window (modally).
    void setAdvancedFunctionsAction(std::function<void()> action) { m_openAdvanced = std::move(action); }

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
    QWidget *buildConnectionPage();
    QWidget *buildAdvancedPage();
    QWidget *buildSoftwarePage();
    void showLanguagePage();
    void slotClicked(int slot);
    void applyEnablingRule();
    void Btn_Check_UpdateClick();
    void showUpdateResult();
    void Btn_OKClick();

    Session &m_session;
    Notifier &m_notifier;
    std::function<void()> m_languageChanged;
    std::function<void()> m_openAdvanced;
    UpdateService *m_updateService = nullptr;
    std::optional<UpdateCheckResult> m_lastCheck;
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
    QWidget *m_connectionPage = nullptr;
    QCheckBox *m_enableInternet = nullptr;
    QCheckBox *m_checkAtStart = nullptr;
    QPushButton *m_checkUpdate = nullptr;
    QLabel *m_updateResult = nullptr;
    QWidget *m_advancedPage = nullptr;
    QPushButton *m_openAdvancedButton = nullptr;
    QWidget *m_softwarePage = nullptr;
    QCheckBox *m_jumpField = nullptr;
    QCheckBox *m_autoSize = nullptr;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace tessaro
