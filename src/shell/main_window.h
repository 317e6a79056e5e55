#pragma once

#include "common/result.h"
#include "lang/language_aware.h"
#include "project/model_catalogue.h"

#include <QList>
#include <QMap>
#include <QTimer>
#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace tessaro {

class Notifier;
class Session;
class TFAbout;
class TFNewProject;
class TFOpenProject;

// The configurator's home: the model's identity, the open project and one row per
// configuration step. The rows come from the catalogue; what a step button opens is attached
// from outside (setStepAction), so this window knows none of the editing windows.
class TFTessaroFirmWare : public QWidget, public LanguageAware
{
    Q_OBJECT

public:
    // Runs the start-up sequence: lays out the model's steps, starts the session (workspace,
    // settings, language, stored project, file paths) and applies the texts.
    TFTessaroFirmWare(Session &session, Notifier &notifier, QWidget *parent = nullptr);
    ~TFTessaroFirmWare() override;

    // Tooltip of a step button whose window this build does not have.
    static QString notAvailableHint();
    // Top of the buttons of step row n (1-based).
    static constexpr int stepTop(int step) { return 112 + 44 * (step - 1); }

    // What a step button does once the project check has passed. A button without an action
    // stays disabled. New and Open are served by the project dialogs instead.
    void setStepAction(StepButton button, std::function<void()> action);
    // "Update Device": compile, and only when that succeeds open the update window.
    void setCreateBinActions(std::function<Status()> compile, std::function<void()> openUpdate);
    void setScanDecodeAction(std::function<void()> action);
    void setProjectDialogs(TFNewProject *newProject, TFOpenProject *openProject);
    void setAboutWindow(TFAbout *about);
    // Shows the software options window modally; true when it was closed with OK.
    void setOptionsAction(std::function<bool()> showOptions);
    // Starts the check for a newer configurator; it calls done(newer) when it ends, without
    // blocking the window. Without a check a tick shows nothing.
    using UpdateCheck = std::function<void(std::function<void(bool newer)> done)>;
    void setUpdateCheck(UpdateCheck check);

    // Windows whose texts follow a language change.
    void addLanguageWindow(LanguageAware *window);
    // Applies the current texts to this window and to every window added above.
    void changeLanguage();

    void Set_Lang() override;

    // Enables "Set SNMP Access" and "SNMP MIB" from the project's SNMP map type.
    void applySnmpRule();
    // Starts or stops the update timer from the two internet settings (never on a model
    // without the update check).
    void applyUpdateTimerRule();
    const QTimer &updateTimer() const { return m_timerUpdate; }
    // One tick of the update timer (what the timer runs; tests call it directly).
    void updateTimerTick();

    QPushButton *stepButton(StepButton button) const { return m_stepButtons.value(button); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildFixedElements();
    void layoutSteps();
    void stepClicked(StepButton button);
    void newClicked();
    void openClicked();
    void optionsClicked();
    void scanDecodeClicked();
    void createBinAction();
    bool checkProjectOpen();
    void fillProjectBox();
    void fitStepButtons();
    void refreshStepEnabling();
    QToolButton *makeTopButton(const char *objectName, const QString &image, int x);

    Session &m_session;
    Notifier &m_notifier;

    QLabel *m_swCode = nullptr;
    QLabel *m_swDesc = nullptr;
    QLabel *m_begin = nullptr;
    QFrame *m_projectBox = nullptr;
    QLabel *m_nameConf = nullptr;
    QLabel *m_nameConfL2 = nullptr;
    QToolButton *m_btnInfo = nullptr;
    QToolButton *m_btnOpz = nullptr;
    QToolButton *m_btnClose = nullptr;
    QLabel *m_updateLink = nullptr;
    QPushButton *m_btnScanDecode = nullptr;
    QLabel *m_makerLink = nullptr;
    QFrame *m_separator = nullptr;
    QList<QLabel *> m_stepLabels;
    QMap<StepButton, QPushButton *> m_stepButtons;
    QTimer m_timerUpdate;

    QMap<StepButton, std::function<void()>> m_actions;
    std::function<Status()> m_compile;
    std::function<void()> m_openUpdate;
    std::function<void()> m_scanDecode;
    std::function<bool()> m_showOptions;
    UpdateCheck m_updateCheck;
    TFNewProject *m_newProject = nullptr;
    TFOpenProject *m_openProject = nullptr;
    TFAbout *m_about = nullptr;
    QList<LanguageAware *> m_languageWindows;

    bool m_snmpAllowed = true;
    bool m_shownOnce = false;
};

} // namespace tessaro
