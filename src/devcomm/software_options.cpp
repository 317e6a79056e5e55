/*
 * Shows the software options dialog, whose tabs are the pages optionsPages returns for the
 * session's model type. Each build function creates one page and stores its controls in members.
 * Pointers for pages the model does not show stay null, so every later method tests the page
 * pointer before touching its controls. Set_Lang fills all texts from the session's text table and
 * runs again after a language switch. showEvent loads the stored settings into the controls on
 * every show, and only Btn_OKClick writes them back. The update check runs asynchronously through
 * the UpdateService, and the window stays disabled until the service answers.
 */
#include "devcomm/software_options.h"

#include "project/session.h"
#include "widgets/notifier.h"
#include "widgets/style.h"
#include "widgets/title_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaro {

// Every child is parented to the dialog, so Qt deletes them with it. The title panel gets the
// model's configurator code.
TFSoftOptions::TFSoftOptions(Session &session, Notifier &notifier, QWidget *parent)
    : QDialog(parent), m_session(session), m_notifier(notifier),
      m_title(new TitlePanel(session.model().configuratorCode, QStringLiteral("L_Title"), this)),
      m_pages(new QTabWidget(this)), m_ok(new QPushButton(this)), m_cancel(new QPushButton(this))
{
    setObjectName(QStringLiteral("TFSoftOptions"));
    style::applyWindowStyle(this);
    m_pages->setObjectName(QStringLiteral("PC_Options"));
    m_ok->setObjectName(QStringLiteral("Btn_OK"));
    m_cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    m_ok->setMinimumSize(90, 28);
    m_cancel->setMinimumSize(90, 28);
    // Enter anywhere in the window is OK (the list of languages and the buttons of the pages
    // never take it).
    m_ok->setDefault(true);
    m_cancel->setAutoDefault(false);

    // Pages come from the model's page list.
    for (const OptionsPage page : optionsPages(session.modelType())) {
        switch (page) {
        case OptionsPage::Language:
            m_languagePage = buildLanguagePage();
            m_pages->addTab(m_languagePage, QString());
            break;
        case OptionsPage::ConnectionOptions:
            m_connectionPage = buildConnectionPage();
            m_pages->addTab(m_connectionPage, QString());
            break;
        case OptionsPage::AdvancedFunctions:
            m_advancedPage = buildAdvancedPage();
            m_pages->addTab(m_advancedPage, QString());
            break;
        case OptionsPage::SoftwareSettings:
            m_softwarePage = buildSoftwarePage();
            m_pages->addTab(m_softwarePage, QString());
            break;
        }
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 14);
    layout->addWidget(m_title);
    layout->addSpacing(8);
    layout->addWidget(m_pages, 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    resize(520, 400);

    // OK goes through Btn_OKClick, which stores the settings. Cancel only rejects, so the stored
    // settings stay as they were.
    connect(m_ok, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // m_languageInUse must be set before Set_Lang, because Set_Lang redraws the language page, and
    // that page prints the language in use.
    m_languageInUse = m_session.settings().language;
    Set_Lang();
}

QWidget *TFSoftOptions::buildLanguagePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Language"));
    m_selected = new QLabel(page);
    m_selected->setObjectName(QStringLiteral("L_Selected_Language"));
    style::makeBoldLabel(m_selected);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    for (int i = 0; i < LanguagePager::kSlotsPerPage; ++i) {
        Slot &slot = m_slots[static_cast<std::size_t>(i)];
        slot.flag = new QLabel(page);
        slot.flag->setObjectName(QStringLiteral("Img_Flag%1").arg(i + 1));
        slot.flag->setFixedSize(36, 24);
        slot.flag->setScaledContents(true);
        slot.name = new QLabel(page);
        slot.name->setObjectName(QStringLiteral("L_Lang%1").arg(i + 1));
        slot.name->setMinimumWidth(150);
        // Both labels of a slot are filtered by the dialog, so a click on either the flag or the
        // name reaches eventFilter, which maps it to the slot's number.
        for (QLabel *label : {slot.flag, slot.name}) {
            label->setCursor(Qt::PointingHandCursor);
            label->installEventFilter(this);
        }
        // Slots 1 to 3 down the left column, 4 to 6 down the right one.
        const int row = i % 3;
        // For example, i = 4 gives row 1 and column 2, so slot 5's flag sits in grid column 2 and
        // its name in column 3, on the second row of the right half.
        const int column = (i / 3) * 2;
        grid->addWidget(slot.flag, row, column);
        grid->addWidget(slot.name, row, column + 1);
    }
    // Only the name columns (1 and 3) stretch; the flags keep their fixed 36 by 24 size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    m_pageLabel = new QLabel(page);
    m_pageLabel->setObjectName(QStringLiteral("L_Page"));
    m_previous = new QPushButton(page);
    m_previous->setObjectName(QStringLiteral("Btn_Previous"));
    m_next = new QPushButton(page);
    m_next->setObjectName(QStringLiteral("Btn_Next"));
    for (QPushButton *button : {m_previous, m_next}) {
        button->setMinimumSize(90, 26);
        // Paging buttons are not auto-default, so Enter still reaches OK even while one of them
        // has focus.
        button->setAutoDefault(false);
    }
    // The pager ignores a step past either end. showLanguagePage then redraws the slots and hides
    // a button at an end.
    connect(m_previous, &QPushButton::clicked, this, [this] {
        m_pager.previous();
        showLanguagePage();
    });
    connect(m_next, &QPushButton::clicked, this, [this] {
        m_pager.next();
        showLanguagePage();
    });

    auto *paging = new QHBoxLayout;
    paging->addWidget(m_pageLabel);
    paging->addStretch();
    paging->addWidget(m_previous);
    paging->addWidget(m_next);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 12, 14, 10);
    layout->addWidget(m_selected);
    layout->addSpacing(10);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(paging);
    return page;
}

QWidget *TFSoftOptions::buildConnectionPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Connection"));
    m_enableInternet = new QCheckBox(page);
    m_enableInternet->setObjectName(QStringLiteral("CB_En_Con"));
    m_checkAtStart = new QCheckBox(page);
    m_checkAtStart->setObjectName(QStringLiteral("CB_Update"));
    m_checkUpdate = new QPushButton(page);
    m_checkUpdate->setObjectName(QStringLiteral("Btn_Check_Update"));
    m_checkUpdate->setAutoDefault(false);
    m_checkUpdate->setMinimumSize(200, 28);
    m_updateResult = new QLabel(page);
    m_updateResult->setObjectName(QStringLiteral("LL_Update_Result"));
    m_updateResult->setWordWrap(true);
    // The result label stays hidden until an update check has answered.
    m_updateResult->hide();

    auto *indented = new QHBoxLayout;
    // The indent places the start-up box under the internet box, which decides whether the
    // start-up box is enabled.
    indented->addSpacing(24);
    indented->addWidget(m_checkAtStart, 1);
    auto *check = new QHBoxLayout;
    check->addWidget(m_checkUpdate);
    check->addStretch(1);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 14, 14, 10);
    layout->setSpacing(10);
    layout->addWidget(m_enableInternet);
    layout->addLayout(indented);
    layout->addSpacing(10);
    layout->addLayout(check);
    layout->addWidget(m_updateResult);
    layout->addStretch(1);

    // QCheckBox::clicked fires only on user action, not on setChecked, so showEvent applies the
    // rule itself after loading the settings.
    for (QCheckBox *box : {m_enableInternet, m_checkAtStart})
        connect(box, &QCheckBox::clicked, this, &TFSoftOptions::applyEnablingRule);
    connect(m_checkUpdate, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    // In the Update case the result is a rich-text link, and activating it opens the link with the
    // desktop's default handler.
    connect(m_updateResult, &QLabel::linkActivated, this,
            [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    return page;
}

QWidget *TFSoftOptions::buildAdvancedPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Advanced"));
    m_openAdvancedButton = new QPushButton(page);
    m_openAdvancedButton->setObjectName(QStringLiteral("Btn_Advance_Functions"));
    m_openAdvancedButton->setAutoDefault(false);
    m_openAdvancedButton->setMinimumSize(240, 32);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 20, 14, 10);
    layout->addWidget(m_openAdvancedButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // Without an action set, the button does nothing.
    connect(m_openAdvancedButton, &QPushButton::clicked, this, [this] {
        if (m_openAdvanced)
            m_openAdvanced();
    });
    return page;
}

QWidget *TFSoftOptions::buildSoftwarePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Software"));
    // These two texts are English in every language.
    m_jumpField = new QCheckBox(QStringLiteral("Jump into next field in the tables by pressing the Enter Key"), page);
    m_jumpField->setObjectName(QStringLiteral("CB_Jump_Field"));
    m_autoSize = new QCheckBox(QStringLiteral("Enable Auto Size of Table Columns by Double Click"), page);
    m_autoSize->setObjectName(QStringLiteral("CB_Auto_Size"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 14, 14, 10);
    layout->setSpacing(10);
    layout->addWidget(m_jumpField);
    layout->addWidget(m_autoSize);
    layout->addStretch(1);
    return page;
}

void TFSoftOptions::applyEnablingRule()
{
    // Without a connection page, the check boxes and the button are null.
    if (!m_connectionPage)
        return;
    // For example, with the internet box unticked the start-up box is disabled, and the check
    // button is disabled too, even when the start-up box is ticked.
    const ConnectionEnabling enabling = connectionEnabling(m_enableInternet->isChecked(), m_checkAtStart->isChecked());
    m_checkAtStart->setEnabled(enabling.updateBox);
    m_checkUpdate->setEnabled(enabling.checkButton);
}

void TFSoftOptions::Btn_Check_UpdateClick()
{
    // Without a service, a click neither disables the window nor changes the cursor.
    if (!m_updateService)
        return;
    // Only this window waits: it is disabled and busy until the answer (or the time-out).
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Capturing a QPointer lets the callback detect that the dialog was destroyed before the
    // answer. The override cursor is restored in every case, to balance the setOverrideCursor
    // above.
    m_updateService->check([window = QPointer<TFSoftOptions>(this)](const UpdateCheckResult &result) {
        QApplication::restoreOverrideCursor();
        if (!window)
            return;
        window->setEnabled(true);
        // The result is kept so that Set_Lang can redraw it in another language without a new
        // check.
        window->m_lastCheck = result;
        window->showUpdateResult();
    });
}

void TFSoftOptions::showUpdateResult()
{
    // Shows nothing before the first answer, or after showEvent has cleared the last one.
    if (!m_connectionPage || !m_lastCheck)
        return;
    const UpdateCheckResult &result = *m_lastCheck;
    // Update shows a rich-text link to the download page. NoUpdate shows a table text. Failed
    // shows a fixed English prefix with the service's reason appended, as plain text so the reason
    // is not read as markup.
    switch (result.outcome) {
    case UpdateCheckResult::Outcome::Update:
        m_updateResult->setTextFormat(Qt::RichText);
        m_updateResult->setText(style::linkText(result.download.toString(), m_session.text(65)));
        break;
    case UpdateCheckResult::Outcome::NoUpdate:
        m_updateResult->setTextFormat(Qt::PlainText);
        m_updateResult->setText(m_session.text(66));
        break;
    case UpdateCheckResult::Outcome::Failed:
        m_updateResult->setTextFormat(Qt::PlainText);
        m_updateResult->setText(QStringLiteral("Update check failed: ") + result.reason);
        break;
    }
    m_updateResult->show();
}

void TFSoftOptions::setLanguageChangedHandler(std::function<void()> handler)
{
    m_languageChanged = std::move(handler);
}

void TFSoftOptions::Set_Lang()
{
    setWindowTitle(m_session.text(51));
    m_title->setSubTitle(m_session.text(52));
    m_ok->setText(m_session.text(63));
    m_cancel->setText(m_session.text(64));
    if (m_languagePage) {
        // Tabs are found by indexOf rather than a fixed index, because which tabs exist and their
        // order depend on the model.
        m_pages->setTabText(m_pages->indexOf(m_languagePage), m_session.text(53));
        m_previous->setText(m_session.text(58));
        m_next->setText(m_session.text(59));
        // Redrawing the language page renews the selected-language line and the page label in the
        // new language.
        showLanguagePage();
    }
    if (m_connectionPage) {
        m_pages->setTabText(m_pages->indexOf(m_connectionPage), m_session.text(54));
        m_enableInternet->setText(m_session.text(60));
        m_checkAtStart->setText(m_session.text(61));
        m_checkUpdate->setText(m_session.text(62));
        // Renews a result that is on display so it uses the new texts.
        showUpdateResult();
    }
    if (m_advancedPage) {
        m_pages->setTabText(m_pages->indexOf(m_advancedPage), m_session.text(855));
        m_openAdvancedButton->setText(m_session.text(856));
    }
    if (m_softwarePage)
        m_pages->setTabText(m_pages->indexOf(m_softwarePage), QStringLiteral("Software Settings"));
}

void TFSoftOptions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The window starts from the stored language setting each time it is shown, whatever was in
    // use when it was last closed.
    m_languageInUse = m_session.settings().language;
    if (m_languagePage) {
        // The language folder is read again on each show, and setLanguageFiles goes back to page
        // 1, so files added in the meantime appear.
        m_pager.setLanguageFiles(listLanguageFiles(m_session.workspace().languageFolder()));
        m_pages->setCurrentWidget(m_languagePage);
        showLanguagePage();
    }
    const Settings &settings = m_session.settings();
    if (m_connectionPage) {
        m_enableInternet->setChecked(settings.enableInternet);
        m_checkAtStart->setChecked(settings.enableUpdate);
        applyEnablingRule();
        // The old result is hidden and dropped, so that Set_Lang's call to showUpdateResult does
        // not bring it back.
        m_updateResult->hide();
        m_lastCheck.reset();
    }
    if (m_softwarePage) {
        m_jumpField->setChecked(settings.enableJumpFieldTables);
        m_autoSize->setChecked(settings.doubleClickAutoSize);
    }
}

void TFSoftOptions::showLanguagePage()
{
    if (!m_languagePage)
        return;
    m_selected->setText(m_session.text(55) + m_languageInUse);
    const QString folder = m_session.workspace().languageFolder();
    for (int i = 0; i < LanguagePager::kSlotsPerPage; ++i) {
        const Slot &slot = m_slots[static_cast<std::size_t>(i)];
        // Slots past the end of the list are hidden. For example, with 8 languages, page 2 shows
        // slots 1 and 2 (languages 7 and 8) and hides slots 3 to 6.
        const auto language = m_pager.slotLanguage(i + 1);
        slot.flag->setVisible(language.has_value());
        slot.name->setVisible(language.has_value());
        if (!language)
            continue;
        slot.name->setText(*language);
        const QString flag = languageFlagFile(folder, *language);
        // An empty flag path gives an empty pixmap, which also clears the flag a previous page
        // left in that slot.
        slot.flag->setPixmap(flag.isEmpty() ? QPixmap() : QPixmap(flag));
    }
    m_pageLabel->setText(m_session.text(56) + QString::number(m_pager.page()) + m_session.text(57) +
                         QString::number(m_pager.pageCount()));
    // At an end, the paging button is hidden rather than disabled.
    m_previous->setVisible(m_pager.hasPrevious());
    m_next->setVisible(m_pager.hasNext());
}

bool TFSoftOptions::eventFilter(QObject *watched, QEvent *event)
{
    // Only a mouse release on a slot's flag or name picks a language, and returning true consumes
    // that event. All other events go on to QDialog.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < LanguagePager::kSlotsPerPage; ++i) {
            const Slot &slot = m_slots[static_cast<std::size_t>(i)];
            if (watched == slot.flag || watched == slot.name) {
                slotClicked(i + 1);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFSoftOptions::slotClicked(int slot)
{
    const auto chosen = m_pager.slotLanguage(slot);
    // A click on a slot with no language on the current page does nothing.
    if (!chosen)
        return;
    const QString question = m_session.text(67) + m_languageInUse + m_session.text(68) + *chosen + m_session.text(69);
    // If the user declines the question, neither the language nor the window changes.
    if (!m_notifier.question(this, question))
        return;
    // The table changes now; the setting only when the window is confirmed with OK. Should the
    // file have gone meanwhile, the language really in effect (English) is what is in use.
    m_languageInUse = m_session.loadLanguage(*chosen);
    // With a handler set, the handler is left to refresh the windows. Without one, only this
    // window's texts are renewed.
    if (m_languageChanged)
        m_languageChanged();
    else
        Set_Lang();
    // Runs in both paths, so the selected-language line shows the new language even if the handler
    // does not redraw this window.
    showLanguagePage();
}

void TFSoftOptions::Btn_OKClick()
{
    Settings &settings = m_session.settings();
    // The language is always stored. The other settings are written only when their page exists,
    // so a model without that page keeps its stored values.
    settings.language = m_languageInUse;
    if (m_connectionPage) {
        settings.enableInternet = m_enableInternet->isChecked();
        // Stored as ticked even while the box is disabled; the timer needs both anyway.
        settings.enableUpdate = m_checkAtStart->isChecked();
    }
    if (m_softwarePage) {
        settings.enableJumpFieldTables = m_jumpField->isChecked();
        settings.doubleClickAutoSize = m_autoSize->isChecked();
    }
    accept();
}

} // namespace tessaro
