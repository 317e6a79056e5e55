#include "params/par_gen_window.h"

#include "params/parameter_set.h"
#include "project/session.h"
#include "widgets/notifier.h"
#include "widgets/style.h"
#include "widgets/title_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

namespace tessaro {

namespace {

constexpr int kClientWidth = 312;
constexpr int kBoxX = 8;
constexpr int kBoxWidth = 296;
constexpr int kFirstBoxTop = 70;
constexpr int kBoxGap = 6;
constexpr int kFirstRowTop = 24;
constexpr int kBoxBottomMargin = 15;
constexpr int kCollapsedHeight = 26;
constexpr int kButtonGap = 13;
constexpr int kClientBelowBoxes = 54;
constexpr int kLabelX = 8;
constexpr int kFieldX = 156;
constexpr int kFieldWidth = 132;
constexpr int kHexWidth = 46;

constexpr int kPassPhraseLength = 15;
constexpr int kHexPassPhraseLength = 30;

} // namespace

TFParGen::TFParGen(Session &session, QWidget *parent)
    : QDialog(parent), m_session(session), m_type(session.modelType()), m_ownNotifier(std::make_unique<Notifier>()),
      m_notifier(m_ownNotifier.get())
{
    FormCreate();
}

TFParGen::TFParGen(Session &session, Notifier &notifier, QWidget *parent)
    : QDialog(parent), m_session(session), m_type(session.modelType()), m_notifier(&notifier)
{
    FormCreate();
}

TFParGen::~TFParGen() = default;

void TFParGen::FormCreate()
{
    setObjectName(QStringLiteral("TFParGen"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    style::applyWindowStyle(this);
    buildWindow();
    // A window that was never shown starts with what a new project would hold.
    m_editor.emplace(m_type, m_session.project());
    fillControls(m_editor->values());
    relayout();
    Set_Lang();
}

void TFParGen::Set_Lang()
{
    setWindowTitle(m_session.text(86));
    for (const CaptionBinding &binding : std::as_const(m_captions)) {
        QString text;
        if (binding.caption.entry >= 0) {
            text = m_session.text(binding.caption.entry);
            if (binding.caption.secondEntry >= 0)
                text += QLatin1Char(' ') + m_session.text(binding.caption.secondEntry); // wraps
        } else if (binding.caption.fixed) {
            text = QString::fromUtf16(binding.caption.fixed);
        }
        switch (binding.target) {
        case CaptionTarget::Text:
            if (auto *label = qobject_cast<QLabel *>(binding.widget))
                label->setText(text);
            else if (auto *button = qobject_cast<QAbstractButton *>(binding.widget))
                button->setText(text);
            break;
        case CaptionTarget::Title:
            static_cast<QGroupBox *>(binding.widget)->setTitle(text);
            break;
        case CaptionTarget::ToolTip:
            binding.widget->setToolTip(text);
            break;
        case CaptionTarget::Item:
            static_cast<QComboBox *>(binding.widget)->setItemText(binding.item, text);
            break;
        }
    }
}

void TFParGen::setVisible(bool visible)
{
    if (visible && !isVisible())
        FormShow();
    QDialog::setVisible(visible);
}

// Each showing starts from the file: nothing of an earlier, cancelled showing survives.
void TFParGen::FormShow()
{
    // The editor reads ParGen.xml and the tables the derived values come from. A file it
    // cannot read is reported and left as it is until the user confirms new values with OK.
    m_editor.emplace(m_type, m_session.project());
    if (m_session.project().isOpen())
        if (const Status opened = m_editor->open(); !opened.ok())
            m_notifier->error(this, opened.error().message);
    fillControls(m_editor->values());
    relayout();
}

void TFParGen::fillControls(const ParGenValues &values)
{
    m_filling = true;
    for (const Binding &binding : std::as_const(m_bindings)) {
        const QString value = values.value(binding.key);
        switch (binding.kind) {
        case BindingKind::Edit: {
            auto *edit = static_cast<QLineEdit *>(binding.widget);
            edit->setText(value);
            m_lastText.insert(edit, edit->text());
            break;
        }
        case BindingKind::Check:
            static_cast<QCheckBox *>(binding.widget)->setChecked(values.flag(binding.key));
            break;
        case BindingKind::List:
            static_cast<QComboBox *>(binding.widget)->setCurrentIndex(values.listIndex(binding.key));
            break;
        case BindingKind::TextChoice: {
            auto *list = static_cast<QComboBox *>(binding.widget);
            const ParameterKey *description = parameterSetFor(m_type).find(binding.key);
            list->setCurrentIndex(description ? int(description->listEntries.indexOf(value)) : -1);
            break;
        }
        case BindingKind::SnmpVersion:
            static_cast<QComboBox *>(binding.widget)->setCurrentIndex(values.snmpVersion() - 1);
            break;
        case BindingKind::WorkingMode:
            (values.flag(binding.key) ? m_singleSlaveMode : m_normalMode)->setChecked(true);
            break;
        }
    }
    updateDependentStates();
    m_filling = false;
    m_isChange = false;
}

// The values as the user entered them; keys the window does not show keep what was read.
ParGenValues TFParGen::collectValues() const
{
    ParGenValues values = m_editor->values();
    for (const Binding &binding : m_bindings) {
        switch (binding.kind) {
        case BindingKind::Edit:
            values.setValue(binding.key, static_cast<QLineEdit *>(binding.widget)->text());
            break;
        case BindingKind::Check:
            values.setFlag(binding.key, static_cast<QCheckBox *>(binding.widget)->isChecked());
            break;
        case BindingKind::List:
            values.setListIndex(binding.key, static_cast<QComboBox *>(binding.widget)->currentIndex());
            break;
        case BindingKind::TextChoice: {
            const int index = static_cast<QComboBox *>(binding.widget)->currentIndex();
            const ParameterKey *description = parameterSetFor(m_type).find(binding.key);
            if (description && index >= 0 && index < description->listEntries.size())
                values.setValue(binding.key, description->listEntries.at(index));
            break;
        }
        case BindingKind::SnmpVersion: {
            const int index = static_cast<QComboBox *>(binding.widget)->currentIndex();
            if (index >= 0)
                values.setSnmpVersion(index + 1);
            break;
        }
        case BindingKind::WorkingMode:
            values.setFlag(binding.key, m_singleSlaveMode->isChecked());
            break;
        }
    }
    return values;
}

QString TFParGen::rowCaption(const QWidget *control) const
{
    for (const Box &box : m_boxes) {
        for (const Row &row : box.rows) {
            const bool holds = std::any_of(row.widgets.cbegin(), row.widgets.cend(),
                                           [control](const Placed &placed) { return placed.widget == control; });
            if (!holds)
                continue;
            for (const Placed &placed : row.widgets) {
                if (const auto *label = qobject_cast<const QLabel *>(placed.widget))
                    return label->text();
            }
        }
    }
    return {};
}

void TFParGen::Btn_OKClick()
{
    m_editor->values() = collectValues();
    // Text that ParGen.xml cannot carry (a pasted control character) is refused at its field.
    if (const Status storable = checkStorableText(m_type, m_editor->values()); !storable) {
        const QString key = storable.error().attribute;
        const auto bound = std::find_if(m_bindings.cbegin(), m_bindings.cend(),
                                        [&key](const Binding &binding) { return binding.key == key; });
        QString message = storable.error().message;
        if (bound != m_bindings.cend()) {
            if (const QString caption = rowCaption(bound->widget).trimmed(); !caption.isEmpty())
                message = QStringLiteral("\"%1\": ").arg(caption) + message;
            bound->widget->setFocus();
        }
        m_notifier->error(this, message);
        return;
    }
    const CheckResult check = m_editor->check(m_session.texts());
    if (!check.passed()) {
        m_notifier->error(this, check.message);
        return;
    }
    if (!m_session.project().isOpen()) {
        // Without a project there is no folder to write into (the main window does not open
        // the window then; this keeps a stray file out of the working folder all the same).
        m_notifier->error(this, QStringLiteral("Error! Project not Valid"));
        return;
    }
    const Status saved = m_editor->save();
    if (!saved.ok()) {
        // Not written: say so and keep the entries, rather than close as if it were saved.
        m_notifier->error(this, saved.error().message);
        return;
    }
    m_isChange = false;
    accept();
}

void TFParGen::reject()
{
    if (m_isChange && !m_notifier->question(this, m_session.text(187)))
        return;
    QDialog::reject();
}

void TFParGen::markChanged()
{
    if (!m_filling)
        m_isChange = true;
}

// Field states that follow other controls: the fields of a ticked option are usable, and the
// output size of the M-Bus model is calculated (and locked) while its box is ticked.
void TFParGen::updateDependentStates()
{
    for (auto it = m_enabledBy.cbegin(); it != m_enabledBy.cend(); ++it)
        for (QWidget *field : it.value())
            field->setEnabled(it.key()->isChecked());
    if (m_autoCalc && m_nbOut) {
        m_nbOut->setEnabled(!m_autoCalc->isChecked());
        if (m_autoCalc->isChecked())
            m_nbOut->setText(QString::number(m_editor->derivedInputs().mbusOutputSize));
    }
}

int TFParGen::textLimit(QLineEdit *edit) const
{
    // Hex mode follows the rule of the checks, so the limit and the check agree.
    if (edit == m_ethernetSnmp.privacy)
        return m_ethernetSnmp.hex && m_ethernetSnmp.hex->isChecked() && isPrivacyHexShown(m_type, collectValues())
                   ? kHexPassPhraseLength
                   : kPassPhraseLength;
    if (edit == m_boxSnmp.privacy)
        return kPassPhraseLength;
    for (const Binding &binding : m_bindings)
        if (binding.widget == edit)
            if (const ParameterKey *description = parameterSetFor(m_type).find(binding.key))
                return description->maxLength;
    return 0;
}

// Typing beyond a field's limit is refused; text that is already longer (from the file, or
// after the limit shrank) stays as it is, and the checks judge it.
void TFParGen::onTextChanged(QLineEdit *edit)
{
    const QString previous = m_lastText.value(edit);
    const QString text = edit->text();
    if (!m_filling) {
        const int limit = textLimit(edit);
        if (limit > 0 && text.size() > limit && text.size() > previous.size()) {
            const int cursor = edit->cursorPosition() - int(text.size() - previous.size());
            edit->setText(previous);
            edit->setCursorPosition(qMax(0, cursor));
            return;
        }
    }
    if (m_lowerCase.contains(edit) && text != text.toLower()) {
        const int cursor = edit->cursorPosition();
        edit->setText(text.toLower()); // re-enters with the lowered text
        edit->setCursorPosition(cursor);
        return;
    }
    m_lastText.insert(edit, text);
    markChanged();
}

void TFParGen::onAutoCalcToggled(bool on)
{
    if (m_filling)
        return;
    if (on && m_singleSlaveMode && m_singleSlaveMode->isChecked()) {
        m_notifier->error(this, m_session.text(859));
        m_autoCalc->setChecked(false);
        return;
    }
    updateDependentStates();
}

void TFParGen::onSingleSlaveToggled(bool on)
{
    markChanged();
    if (m_filling || !on || !m_autoCalc || !m_autoCalc->isChecked())
        return;
    m_notifier->error(this, m_session.text(858));
    m_normalMode->setChecked(true);
}

void TFParGen::setExpanded(Box &box, bool expanded)
{
    m_expanded.insert(box.group->objectName(), expanded);
    relayout();
}

// The privacy field makes room for "Hex" beside it while the privacy mode is AES.
void TFParGen::updateSnmpGroup(SnmpGroup &group)
{
    if (!group.privacy)
        return;
    const bool hexShown = group.hex && group.privacyMode->currentIndex() == 1;
    if (hexShown)
        group.privacy->setGeometry(kFieldX + m_fieldShift + kHexWidth + 4, group.privacy->y(),
                                   kFieldWidth - kHexWidth - 4, group.privacy->height());
    else
        group.privacy->setGeometry(kFieldX + m_fieldShift, group.privacy->y(), kFieldWidth, group.privacy->height());
}

int TFParGen::fitTexts()
{
    // A text longer than the English one widens its control, and the boxes and the window with
    // it, instead of being cut. The English widths stay the least, so going back to English
    // gives the window its first shape again.
    const auto designWidth = [](QWidget *widget) {
        if (!widget->property("designWidth").isValid())
            widget->setProperty("designWidth", widget->width());
        return widget->property("designWidth").toInt();
    };
    const auto fit = [&designWidth](QWidget *widget) {
        widget->resize(std::max(designWidth(widget), widget->sizeHint().width()), widget->height());
    };
    const QList<QCheckBox *> checks = findChildren<QCheckBox *>();
    // A tick box with a field beside it moves the column of fields right when its text needs
    // the room (labels wrap instead).
    const auto besideField = [&designWidth](QCheckBox *check) { return check->x() + designWidth(check) <= kFieldX; };
    int shift = 0;
    for (QCheckBox *check : checks)
        if (besideField(check))
            shift = std::max(shift, check->sizeHint().width() - designWidth(check));
    if (shift != m_fieldShift) {
        // Everything right of a row's caption (which starts every row at kLabelX) is a field.
        for (const Box &box : std::as_const(m_boxes))
            for (QWidget *widget : box.group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (widget != box.collapse && widget != box.expand && widget->x() > kLabelX)
                    widget->move(widget->x() + shift - m_fieldShift, widget->y());
        m_fieldShift = shift;
    }
    int right = kBoxWidth - 8;
    for (QCheckBox *check : checks) {
        if (besideField(check))
            check->resize(designWidth(check) + m_fieldShift, check->height());
        else
            fit(check);
    }
    if (m_normalMode && m_singleSlaveMode) {
        fit(m_normalMode);
        fit(m_singleSlaveMode);
        m_singleSlaveMode->move(std::max(136, m_normalMode->x() + m_normalMode->width() + 6), m_singleSlaveMode->y());
        QWidget *frame = m_normalMode->parentWidget();
        frame->resize(std::max(designWidth(frame), m_singleSlaveMode->x() + m_singleSlaveMode->width() + 10),
                      frame->height());
    }
    for (const Box &box : std::as_const(m_boxes))
        for (const QWidget *widget : box.group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (widget != box.collapse && widget != box.expand)
                right = std::max(right, widget->x() + widget->width());
    const int boxWidth = right + 8;
    for (const Box &box : std::as_const(m_boxes)) {
        box.collapse->move(boxWidth - 24, box.collapse->y());
        box.expand->move(boxWidth - 24, box.expand->y());
    }
    return boxWidth;
}

void TFParGen::layoutBox(Box &box, int top)
{
    const bool expanded = m_expanded.value(box.group->objectName(), true);
    box.collapse->setVisible(expanded);
    box.expand->setVisible(!expanded);
    int rowTop = kFirstRowTop;
    int bottom = kFirstRowTop;
    for (const Row &row : std::as_const(box.rows)) {
        const bool shown = expanded && (!row.shown || row.shown());
        for (const Placed &placed : row.widgets) {
            placed.widget->move(placed.widget->x(), rowTop + placed.dy);
            placed.widget->setVisible(shown && (!placed.shown || placed.shown()));
        }
        if (shown) {
            bottom = rowTop + row.height;
            rowTop += row.advance;
        }
    }
    box.group->setGeometry(kBoxX, top, m_boxWidth, expanded ? bottom + kBoxBottomMargin : kCollapsedHeight);
    box.group->show();
}

void TFParGen::relayout()
{
    updateSnmpGroup(m_ethernetSnmp);
    updateSnmpGroup(m_boxSnmp);
    m_boxWidth = fitTexts();
    if (auto *title = findChild<TitlePanel *>())
        title->resize(std::max(288, title->sizeHint().width()), title->height());
    int clientWidth = std::max(kClientWidth, kBoxX + m_boxWidth + 8);
    if (auto *title = findChild<TitlePanel *>())
        clientWidth = std::max(clientWidth, title->x() + title->width() + 8);
    int top = kFirstBoxTop;
    int bottom = top;
    for (Box &box : m_boxes) {
        layoutBox(box, top);
        bottom = box.group->geometry().bottom() + 1;
        top = bottom + kBoxGap;
    }
    // 80 x 25 at least, wider when a translation of OK or Cancel needs it.
    const int buttonWidth = std::max({80, m_ok->sizeHint().width(), m_cancel->sizeHint().width()});
    const int buttonHeight = std::max({25, m_ok->sizeHint().height(), m_cancel->sizeHint().height()});
    const int left = (clientWidth - 2 * buttonWidth - 8) / 2;
    m_ok->setGeometry(left, bottom + kButtonGap, buttonWidth, buttonHeight);
    m_cancel->setGeometry(left + buttonWidth + 8, bottom + kButtonGap, buttonWidth, buttonHeight);
    setFixedSize(clientWidth, bottom + kClientBelowBoxes);
}

void TFParGen::changeEvent(QEvent *event)
{
    // A window whose top lies above the screen is brought back to the top edge.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (const QScreen *screen = this->screen()) {
            const int screenTop = screen->availableGeometry().top();
            if (frameGeometry().top() < screenTop)
                move(x(), y() + screenTop - frameGeometry().top());
        }
    }
    QDialog::changeEvent(event);
}

bool TFParGen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        if (edit && m_nextOctet.contains(edit) && key->text() == u".") {
            QLineEdit *next = m_nextOctet.value(edit);
            if (next && next->isEnabled() && next->isVisible()) {
                next->setFocus(Qt::TabFocusReason);
                next->selectAll();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tessaro
