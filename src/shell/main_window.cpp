/*
 * Builds and drives the configurator's main window: the fixed header widgets first, then one row
 * of step buttons per catalogue step, then the optional maker link, the separator and the logo,
 * with the window's fixed height taken from the last row. Behaviour is injected from outside
 * through setters (step actions, the compile and update pair, scan decode, project dialogs, About,
 * options, update check), and most of them recompute which buttons are enabled. Every click goes
 * through stepClicked, which sends New and Open to their dialogs and requires an open project
 * before any other action runs. Set_Lang applies the session's texts and refits the button widths,
 * while the update timer and the SNMP rule follow the settings and the project's parameters.
 */
#include "shell/main_window.h"

#include "devcomm/update_check.h"
#include "params/pargen_reader.h"
#include "project/session.h"
#include "shell/about_window.h"
#include "shell/new_project_dialog.h"
#include "shell/open_project_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/notifier.h"
#include "widgets/style.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

namespace tessaro {

namespace {

// Fixed client width in pixels; the top buttons, the logo, the maker link and the scan-decode
// width cap are all measured from it.
constexpr int kClientWidth = 694;
constexpr int kFirstColumnX = 80;
constexpr int kSecondColumnX = 258;
constexpr int kStepButtonWidth = 170;
// The widest a step button may grow for a long translation: the room left of the maker's link.
constexpr int kWidestStepButton = 230;
constexpr int kStepButtonGap = 8;
constexpr int kStepButtonHeight = 36;
// The first update check comes one minute after the timer starts; each tick then switches to the
// two-hour interval below.
constexpr int kFirstCheckMs = 60000;
constexpr int kLaterChecksMs = 7200000;

// The models whose SNMP buttons follow the project's parameters.
bool hasSnmpRule(ModelType type)
{
    // Model types are compared as plain integers; for any other model the SNMP buttons keep their
    // initial allowed state, because applySnmpRule returns early.
    return type == 18 || type == 19 || type == 30 || type == 1018;
}

// Only these two depend on the map type; the Modbus master siblings always allow the buttons.
bool snmpDependsOnMapType(ModelType type)
{
    return type == 18 || type == 19;
}

bool isSnmpButton(StepButton button)
{
    return button == StepButton::SnmpTrap || button == StepButton::SnmpMib;
}

QString projectNotValidText()
{
    return QStringLiteral("Error! Project not Valid");
}

} // namespace

// CustomizeWindowHint drops the default decorations, so the window gets only a title bar and a
// close button, and Windows is asked for a fixed-size frame.
TFTessaroFirmWare::TFTessaroFirmWare(Session &session, Notifier &notifier, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_session(session), m_notifier(notifier)
{
    setObjectName(QStringLiteral("TFTessaroFirmWare"));
    style::applyWindowStyle(this);

    // The text table already exists (it belongs to the session); the fixed elements and the
    // model's step rows come next, then the session reads the workspace and settings.
    buildFixedElements();
    layoutSteps();

    // The build steps above already read the model type; the settings, texts and model record used
    // below are read only after the session has started.
    m_session.start();

    m_timerUpdate.setObjectName(QStringLiteral("Timer_Update"));
    // The first interval is the short one; updateTimerTick switches to the long interval after the
    // first check.
    m_timerUpdate.setInterval(kFirstCheckMs);
    connect(&m_timerUpdate, &QTimer::timeout, this, &TFTessaroFirmWare::updateTimerTick);
    applyUpdateTimerRule();

    setWindowTitle(catalogue::windowTitle(m_session.modelType()));
    m_swCode->setText(m_session.model().configuratorCode);
    m_swDesc->setText(m_session.model().description);

    // Set_Lang also fits the buttons and fills the project box; at this point no action or dialog
    // is attached, so refreshStepEnabling disables every step button until the setters run.
    Set_Lang();
    refreshStepEnabling();
}

TFTessaroFirmWare::~TFTessaroFirmWare() = default;

QString TFTessaroFirmWare::notAvailableHint()
{
    return QStringLiteral("This function is not available in this build yet.");
}

void TFTessaroFirmWare::buildFixedElements()
{
    m_swCode = new QLabel(this);
    m_swCode->setObjectName(QStringLiteral("L_SW_Code"));
    style::makeCodeLabel(m_swCode);
    m_swCode->setGeometry(16, 6, 310, 40);

    m_swDesc = new ElidedLabel(this);
    m_swDesc->setObjectName(QStringLiteral("L_SW_Desc"));
    style::makeBoldLabel(m_swDesc);
    m_swDesc->setGeometry(16, 44, 480, 16);

    m_begin = new QLabel(this);
    m_begin->setObjectName(QStringLiteral("L_Begin"));
    style::makeBoldLabel(m_begin);
    m_begin->setGeometry(16, 78, 60, 16);

    m_projectBox = new QFrame(this);
    m_projectBox->setObjectName(QStringLiteral("Box_Project"));
    m_projectBox->setGeometry(kFirstColumnX, 64, 348, 42);
    // Both name labels elide their text inside the box; fitStepButtons later resizes them together
    // with the box.
    m_nameConf = new ElidedLabel(m_projectBox);
    m_nameConf->setObjectName(QStringLiteral("L_Name_Conf"));
    m_nameConf->setGeometry(8, 4, 332, 16);
    m_nameConfL2 = new ElidedLabel(m_projectBox);
    m_nameConfL2->setObjectName(QStringLiteral("L_Name_Conf_L2"));
    style::makeBoldLabel(m_nameConfL2);
    m_nameConfL2->setGeometry(8, 21, 332, 16);

    // Three 50-pixel buttons sit 56 pixels apart at the right edge: with the 694 width, Info is at
    // x 520, Options at 576 and Close at 632.
    m_btnInfo = makeTopButton("Btn_Info", QStringLiteral("btn_info.svg"), kClientWidth - 3 * 56 - 6);
    m_btnOpz = makeTopButton("Btn_Opz", QStringLiteral("btn_options.svg"), kClientWidth - 2 * 56 - 6);
    m_btnClose = makeTopButton("Btn_Close", QStringLiteral("btn_close.svg"), kClientWidth - 56 - 6);
    // Until setAboutWindow is called, the Info button does nothing.
    connect(m_btnInfo, &QToolButton::clicked, this, [this] {
        if (m_about)
            m_about->exec();
    });
    connect(m_btnOpz, &QToolButton::clicked, this, &TFTessaroFirmWare::optionsClicked);
    // Closing goes through closeEvent, which saves the settings.
    connect(m_btnClose, &QToolButton::clicked, this, &QWidget::close);

    // Shown by the update check when a newer configurator exists.
    m_updateLink = new QLabel(this);
    m_updateLink->setObjectName(QStringLiteral("LL_Update"));
    m_updateLink->setGeometry(330, 10, 180, 44);
    m_updateLink->setWordWrap(true);
    m_updateLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_updateLink->setTextFormat(Qt::RichText);
    m_updateLink->hide();
    connect(m_updateLink, &QLabel::linkActivated, this,
            [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });

    const ModelType type = m_session.modelType();
    // Only models with scan decode get this button; elsewhere m_btnScanDecode stays null and every
    // later use checks for that.
    if (catalogue::hasScanDecode(type)) {
        m_btnScanDecode = new QPushButton(this);
        m_btnScanDecode->setObjectName(QStringLiteral("Btn_ScanDecode"));
        m_btnScanDecode->setGeometry(kFirstColumnX + 360, 67, kStepButtonWidth, kStepButtonHeight);
        connect(m_btnScanDecode, &QPushButton::clicked, this, &TFTessaroFirmWare::scanDecodeClicked);
    }
}

QToolButton *TFTessaroFirmWare::makeTopButton(const char *objectName, const QString &image, int x)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setGeometry(x, 8, 50, 50);
    button->setIcon(QIcon(style::imagePath(image)));
    button->setIconSize(QSize(40, 40));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void TFTessaroFirmWare::layoutSteps()
{
    const ModelType type = m_session.modelType();
    const QList<StepRow> rows = catalogue::steps(type);
    // Starting at row 1's top means an empty step list still places the link, separator and logo
    // below one row.
    int lastTop = stepTop(1);
    for (const StepRow &row : rows) {
        // Rows are placed by their step number, not their position in the list, while lastTop
        // follows whichever row is listed last.
        const int top = stepTop(row.step);
        lastTop = top;
        auto *label = new QLabel(this);
        // Set_Lang reads the step number back after the 7-character L_Step_ prefix, so this name
        // and that offset must change together.
        label->setObjectName(QStringLiteral("L_Step_%1").arg(row.step));
        style::makeBoldLabel(label);
        label->setGeometry(16, top + 16, 62, 16);
        m_stepLabels.append(label);

        int x = kFirstColumnX;
        for (const StepButton button : row.buttons) {
            auto *widget = new QPushButton(this);
            widget->setObjectName(QString::fromLatin1(stepButtonInfo(button).objectName));
            widget->setGeometry(x, top, kStepButtonWidth, kStepButtonHeight);
            // The first button of a row goes in column 0 and any later one in column 1;
            // fitStepButtons recomputes x from this property when the width changes.
            widget->setProperty("stepColumn", x == kFirstColumnX ? 0 : 1);
            widget->setCursor(Qt::PointingHandCursor);
            connect(widget, &QPushButton::clicked, this, [this, button] { stepClicked(button); });
            // The map is keyed by StepButton, so a button listed in two rows keeps only the widget
            // created last.
            m_stepButtons.insert(button, widget);
            x = kSecondColumnX;
        }
    }

    if (catalogue::hasMakerLink(type)) {
        m_makerLink = new QLabel(this);
        m_makerLink->setObjectName(QStringLiteral("LL_Maker"));
        QFont font = style::bodyFont();
        font.setBold(true);
        font.setPixelSize(10);
        m_makerLink->setFont(font);
        m_makerLink->setText(style::linkText(catalogue::makerWebPage(type).toString(), catalogue::makerLinkText()));
        // A longer address of another delivery wraps at its dots rather than leaving the window.
        m_makerLink->setWordWrap(true);
        // The link starts at x 565 and takes the remaining 127 pixels of width beside the last
        // row.
        m_makerLink->setGeometry(565, lastTop + 4, kClientWidth - 565 - 2, 30);
        m_makerLink->setCursor(Qt::PointingHandCursor);
        connect(m_makerLink, &QLabel::linkActivated, this,
                [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    }

    m_separator = new QFrame(this);
    m_separator->setObjectName(QStringLiteral("Line_Separator"));
    m_separator->setGeometry(10, lastTop + 51, 674, 1);

    // The maker's logo (the OEM's for its edition) under the separator.
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("Img_Logo"));
    // Drawn from the SVG at the screen's pixel ratio, so it stays sharp when scaled.
    logo->setPixmap(QIcon(style::imagePath(catalogue::isOemEdition(type) ? QStringLiteral("brakvel_logo.svg")
                                                                         : QStringLiteral("maker_logo.svg")))
                        .pixmap(QSize(220, 64), logo->devicePixelRatioF()));
    // Right-aligned 16 pixels from the edge: x = 694 - 16 - 220 = 458, and 18 pixels below the
    // separator.
    logo->setGeometry(kClientWidth - 16 - 220, lastTop + 51 + 18, 220, 64);
    logo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Height follows the last row: a last row at step 6 has its top at 112 + 44*5 = 332, which
    // makes the window 484 high.
    setFixedSize(kClientWidth, lastTop + 152);
}

void TFTessaroFirmWare::setStepAction(StepButton button, std::function<void()> action)
{
    // New and Open are ignored here because refreshStepEnabling and stepClicked serve them through
    // the project dialogs.
    if (button == StepButton::New || button == StepButton::Open)
        return;
    // An empty function removes the action, which disables the button again.
    if (action)
        m_actions.insert(button, std::move(action));
    else
        m_actions.remove(button);
    refreshStepEnabling();
}

void TFTessaroFirmWare::setCreateBinActions(std::function<Status()> compile, std::function<void()> openUpdate)
{
    m_compile = std::move(compile);
    m_openUpdate = std::move(openUpdate);
    // Both halves must be present; otherwise CreateBin gets no action and stays disabled.
    if (m_compile && m_openUpdate)
        setStepAction(StepButton::CreateBin, [this] { createBinAction(); });
    else
        setStepAction(StepButton::CreateBin, {});
}

void TFTessaroFirmWare::setScanDecodeAction(std::function<void()> action)
{
    m_scanDecode = std::move(action);
    refreshStepEnabling();
}

void TFTessaroFirmWare::setProjectDialogs(TFNewProject *newProject, TFOpenProject *openProject)
{
    m_newProject = newProject;
    m_openProject = openProject;
    refreshStepEnabling();
}

void TFTessaroFirmWare::setAboutWindow(TFAbout *about)
{
    m_about = about;
}

void TFTessaroFirmWare::setOptionsAction(std::function<bool()> showOptions)
{
    m_showOptions = std::move(showOptions);
}

void TFTessaroFirmWare::setUpdateCheck(UpdateCheck check)
{
    m_updateCheck = std::move(check);
}

void TFTessaroFirmWare::addLanguageWindow(LanguageAware *window)
{
    // Null and repeated windows are skipped, so each window gets one Set_Lang per change; the list
    // does not own them.
    if (window && !m_languageWindows.contains(window))
        m_languageWindows.append(window);
}

void TFTessaroFirmWare::changeLanguage()
{
    Set_Lang();
    for (LanguageAware *window : std::as_const(m_languageWindows))
        window->Set_Lang();
}

void TFTessaroFirmWare::Set_Lang()
{
    const Session &s = m_session;
    m_begin->setText(s.text(0));
    for (QLabel *label : std::as_const(m_stepLabels)) {
        // Steps up to 8 take their text from the entry with the same number; any later step gets a
        // fixed English caption.
        const int step = label->objectName().mid(7).toInt();
        label->setText(step <= 8 ? s.text(step) : QStringLiteral("Step 9"));
    }
    m_btnInfo->setToolTip(s.text(12));
    m_btnOpz->setToolTip(s.text(13));
    m_btnClose->setToolTip(s.text(14));
    if (m_btnScanDecode)
        m_btnScanDecode->setText(s.text(972));
    for (auto it = m_stepButtons.cbegin(); it != m_stepButtons.cend(); ++it) {
        const StepButtonInfo &info = stepButtonInfo(it.key());
        // A negative textEntry marks a button with a fixed caption instead of a table text.
        it.value()->setText(info.textEntry >= 0 ? s.text(info.textEntry) : QString::fromLatin1(info.fixedCaption));
    }
    m_updateLink->setText(style::linkText(catalogue::downloadPage(s.modelType()).toString(), s.text(16)));
    // Fitting has to come after the new captions are set, because it measures their size hints.
    fitStepButtons();
    fillProjectBox();
}

void TFTessaroFirmWare::fitStepButtons()
{
    // The step buttons share one width: the English one, or what the longest translation needs
    // up to the room beside the maker's link. The project box spans both columns, and the scan
    // button stands right of it.
    int width = kStepButtonWidth;
    for (const QPushButton *button : std::as_const(m_stepButtons))
        width = std::max(width, button->sizeHint().width());
    if (m_btnScanDecode)
        width = std::max(width, m_btnScanDecode->sizeHint().width());
    // Example: a widest hint of 250 is cut to 230, and with the scan button the three-in-a-row cap
    // (694-8-80-8-12)/3 = 195 makes the width 195.
    width = std::min(width, kWidestStepButton);
    if (m_btnScanDecode) // three buttons side by side in the first row
        width = std::min(width, (kClientWidth - 8 - kFirstColumnX - kStepButtonGap - 12) / 3);
    for (QPushButton *button : std::as_const(m_stepButtons))
        button->setGeometry(kFirstColumnX + button->property("stepColumn").toInt() * (width + kStepButtonGap),
                            button->y(), width, kStepButtonHeight);
    // The box spans both columns (2*170+8 = 348 at the English width), and its labels are 16
    // narrower to allow for their 8-pixel insets.
    const int boxWidth = 2 * width + kStepButtonGap;
    m_projectBox->resize(boxWidth, m_projectBox->height());
    m_nameConf->resize(boxWidth - 16, m_nameConf->height());
    m_nameConfL2->resize(boxWidth - 16, m_nameConfL2->height());
    if (m_btnScanDecode)
        m_btnScanDecode->setGeometry(kFirstColumnX + boxWidth + 12, m_btnScanDecode->y(), width, kStepButtonHeight);
}

void TFTessaroFirmWare::fillProjectBox()
{
    if (m_session.project().isOpen()) {
        m_nameConf->setText(m_session.text(11));
        m_nameConfL2->setText(m_session.project().name());
    } else {
        m_nameConf->setText(m_session.text(9));
        m_nameConfL2->setText(m_session.text(10));
    }
}

void TFTessaroFirmWare::refreshStepEnabling()
{
    for (auto it = m_stepButtons.cbegin(); it != m_stepButtons.cend(); ++it) {
        const StepButton button = it.key();
        // A button is available when it has an action, except New and Open, which depend on their
        // dialogs instead.
        bool available = m_actions.contains(button);
        if (button == StepButton::New)
            available = m_newProject != nullptr;
        else if (button == StepButton::Open)
            available = m_openProject != nullptr;
        it.value()->setToolTip(available ? QString() : notAvailableHint());
        // SNMP buttons also need m_snmpAllowed, but the tooltip stays empty when the SNMP rule is
        // the only reason they are disabled.
        it.value()->setEnabled(available && (!isSnmpButton(button) || m_snmpAllowed));
    }
    if (m_btnScanDecode) {
        m_btnScanDecode->setEnabled(bool(m_scanDecode));
        m_btnScanDecode->setToolTip(m_scanDecode ? QString() : notAvailableHint());
    }
}

bool TFTessaroFirmWare::checkProjectOpen()
{
    if (m_session.project().isOpen())
        return true;
    m_notifier.error(this, projectNotValidText());
    return false;
}

void TFTessaroFirmWare::stepClicked(StepButton button)
{
    if (button == StepButton::New) {
        newClicked();
        return;
    }
    if (button == StepButton::Open) {
        openClicked();
        return;
    }
    if (!checkProjectOpen())
        return;
    if (const auto action = m_actions.value(button))
        action();
    // After the parameters step the SNMP rule is applied again, so the SNMP buttons follow any map
    // type now stored in ParGen.xml.
    if (button == StepButton::PrmGen && hasSnmpRule(m_session.modelType()))
        applySnmpRule();
}

void TFTessaroFirmWare::newClicked()
{
    // Only an accepted dialog refreshes the project box.
    if (m_newProject && m_newProject->exec() == QDialog::Accepted)
        fillProjectBox();
}

void TFTessaroFirmWare::openClicked()
{
    if (m_openProject && m_openProject->exec() == QDialog::Accepted)
        fillProjectBox();
}

void TFTessaroFirmWare::optionsClicked()
{
    // Without an options action, or when the options window is not closed with OK, nothing is
    // saved and the timer is left as it was.
    if (!m_showOptions || !m_showOptions())
        return;
    // A failed save is reported, but the timer rule is still applied from the settings in memory.
    if (const Status saved = m_session.saveSettings(); !saved)
        m_notifier.error(this, saved.error().message);
    applyUpdateTimerRule();
}

void TFTessaroFirmWare::scanDecodeClicked()
{
    if (!checkProjectOpen())
        return;
    const QString networkFile = m_session.project().filePath(QStringLiteral("M_Bus.xml"));
    // When the project already has M_Bus.xml, the scan runs only after the user confirms warning
    // entry 973; without that file it runs at once.
    if (QFileInfo::exists(networkFile) && !m_notifier.warningQuestion(this, m_session.text(973)))
        return;
    if (m_scanDecode)
        m_scanDecode();
}

void TFTessaroFirmWare::createBinAction()
{
    // A project that does not compile must not reach the device.
    if (const Status compiled = m_compile(); !compiled) {
        m_notifier.error(this, compiled.error().message);
        return;
    }
    // The update window opens only after a successful compile.
    m_openUpdate();
}

void TFTessaroFirmWare::applySnmpRule()
{
    const ModelType type = m_session.modelType();
    if (!hasSnmpRule(type))
        return;
    bool allowed = true;
    if (snmpDependsOnMapType(type)) {
        int mapType = 1; // no parameters written yet: the user-defined map
        if (m_session.project().isOpen()) {
            // A load failure is reported and the method returns before storing anything, so
            // m_snmpAllowed keeps its previous value.
            const auto reader = ParGenReader::load(m_session.project().filePath(QStringLiteral("ParGen.xml")));
            if (!reader) {
                m_notifier.error(this, reader.error().message);
                return;
            }
            if (reader->fileExists() && reader->hasRoot())
                mapType = reader->integer(QStringLiteral("SNMP_MapType"), 0);
        }
        // Only map type 1 allows the SNMP buttons: a stored 0 or 2 disables them.
        allowed = mapType == 1;
    }
    m_snmpAllowed = allowed;
    refreshStepEnabling();
}

void TFTessaroFirmWare::applyUpdateTimerRule()
{
    if (update_check::timerEnabled(m_session.modelType(), m_session.settings())) {
        // An active timer is left running, so applying the rule again after the options window
        // does not restart its countdown.
        if (!m_timerUpdate.isActive())
            m_timerUpdate.start();
    } else {
        m_timerUpdate.stop();
    }
}

void TFTessaroFirmWare::updateTimerTick()
{
    // After it is stopped, the timer restarts at once with the two-hour interval, even when no
    // check is attached, without waiting for the answer.
    m_timerUpdate.stop();
    if (m_updateCheck) {
        // The request runs while the window goes on; its answer shows or hides the link, and a
        // failure counts as "no newer version".
        m_updateCheck([window = QPointer<TFTessaroFirmWare>(this)](bool newer) {
            if (window)
                window->m_updateLink->setVisible(newer);
        });
    }
    m_timerUpdate.setInterval(kLaterChecksMs);
    m_timerUpdate.start();
}

void TFTessaroFirmWare::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centering and the first SNMP rule run only on the first show, so hiding and showing the
    // window later does not move it.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    applySnmpRule();
}

void TFTessaroFirmWare::closeEvent(QCloseEvent *event)
{
    // Settings are saved on every close; a failed save is reported, and the window still closes.
    if (const Status saved = m_session.saveSettings(); !saved)
        m_notifier.error(this, saved.error().message);
    event->accept();
}

} // namespace tessaro
