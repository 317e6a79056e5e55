// The boxes and rows of the general parameter window, per model type. Every control is bound
// to one key of the model's parameter description; the list entries and the length limits
// come from that description too.
#include "params/par_gen_window.h"

#include "widgets/address_field_width.h"
#include "params/parameter_set.h"
#include "project/model_catalogue.h"
#include "project/session.h"
#include "widgets/title_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

namespace tessaro {

namespace {

// Tells whether a type is in the given set by a linear scan; an empty set gives false. For
// example, type 25 against {4, 25} matches on the second element.
bool isOneOf(ModelType type, std::initializer_list<ModelType> types)
{
    for (ModelType t : types)
        if (t == type)
            return true;
    return false;
}

// Geometry inside a box, in device-independent pixels.
constexpr int kLabelX = 8;
// The fields' column starts here and is kFieldWidth wide, so every field ends at x 288. The octet
// and short-field layouts below are sized so that they end at the same edge.
constexpr int kFieldX = 156;
constexpr int kFieldWidth = 132;
// The smallest octet field width. octetRows widens it when the font needs more room to show "255".
constexpr int kOctetWidth = 30;
constexpr int kOctetGap = 4;
// Every control in a row is this tall. Labels are taller, so addLabel centres them on the row with
// a negative offset.
constexpr int kRowHeight = 21;
// With kRowHeight 21, a label's vertical offset is (21 - 30) / 2, which is -4 because integer
// division truncates toward zero. The label therefore starts 4 px above the row top and ends 5 px
// below it.
constexpr int kLabelHeight = 30; // two lines fit when a label wraps
// A three-digit field at the right edge, beside a long check box text.
constexpr int kShortFieldX = 254;

// Points at UTF-16 literals with static storage, so a SizeKeys can be returned by value without
// owning anything.
struct SizeKeys
{
    // The key bound to E_NB_IN.
    const char16_t *in;
    // The key bound to E_NB_OUT.
    const char16_t *out;
};

// The keys of "Number Byte IN" and "Number Byte Out" in the Ethernet box.
SizeKeys sizeKeys(ModelType type)
{
    // Modbus master types. Each key has to match the description's spelling exactly, because
    // addEdit binds a field only when the key is found.
    if (isOneOf(type, {4, 25}))
        return {u"MODBUS_MASTER_NB_IN", u"MODBUS_MASTER_NB_OUT"};
    if (isOneOf(type, {5, 26}))
        return {u"MODBUS_SLAVE_NB_IN", u"MODBUS_SLAVE_NB_OUT"};
    if (type == 11)
        return {u"MODBUS_TCP_MASTER_NB_IN", u"MODBUS_TCP_MASTER_NB_OUT"};
    if (type == 12)
        return {u"MODBUS_TCP_Slave_NB_IN", u"MODBUS_TCP_Slave_NB_OUT"};
    // Any type not listed above falls back to the PROFINET keys. For example, type 0 gets
    // PROFINET_NB_IN and PROFINET_NB_OUT.
    return {u"PROFINET_NB_IN", u"PROFINET_NB_OUT"};
}

// Turns a null-terminated UTF-16 literal into a QString, for the char16_t keys and names used
// throughout this file.
QString str(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

// Builds the fixed parts and both boxes once. The Ethernet box is added before the protocol box,
// so m_boxes holds them in that order.
void TFParGen::buildWindow()
{
    // The shared header: configurator code in large grey letters above the sub-title.
    auto *title = new TitlePanel(m_session.model().configuratorCode, QStringLiteral("L_Title"), this);
    // The panel takes the top 64 px of the window.
    title->setGeometry(16, 2, 288, 64);
    m_subTitle = title->subTitleLabel();
    // Captions are only recorded here, as they are for every control; the text itself is applied
    // later from m_captions.
    captionFor(m_subTitle, {87});

    // The order matters: the add helpers parent new controls to m_boxes.last(), so each box must
    // be completely built before the next one is added.
    buildEthernetBox();
    buildProtocolBox();

    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("Btn_OK"));
    // OK is the default button, so Enter confirms the window.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    captionFor(m_ok, {149});
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    // Cancel is never made default by focus, so Enter keeps going to OK even while Cancel has
    // focus.
    m_cancel->setAutoDefault(false);
    captionFor(m_cancel, {150});
    connect(m_ok, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    // Cancel goes through reject(), so a changed window asks before it closes, exactly as Escape
    // and the close box do.
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Adds a group box with a collapse button and an expand button stacked at the same spot, and
// returns a reference to it. That reference stays valid only until the next box is appended.
TFParGen::Box &TFParGen::addBox(const QString &name, Caption caption)
{
    Box box;
    box.group = new QGroupBox(this);
    box.group->setObjectName(name);
    captionFor(box.group, caption, CaptionTarget::Title);
    box.collapse = new QToolButton(box.group);
    box.collapse->setObjectName(QStringLiteral("Btn_") + name + QStringLiteral("_Collapse"));
    // A minus sign, shown while the box is open.
    box.collapse->setText(QStringLiteral("\u2212"));
    box.collapse->setGeometry(272, 0, 18, 16);
    box.collapse->setAutoRaise(true);
    // The buttons take no focus, so tabbing through the fields skips them.
    box.collapse->setFocusPolicy(Qt::NoFocus);
    captionFor(box.collapse, {978}, CaptionTarget::ToolTip);
    box.expand = new QToolButton(box.group);
    box.expand->setObjectName(QStringLiteral("Btn_") + name + QStringLiteral("_Expand"));
    box.expand->setText(QStringLiteral("+"));
    box.expand->setGeometry(272, 0, 18, 16);
    box.expand->setAutoRaise(true);
    box.expand->setFocusPolicy(Qt::NoFocus);
    // Boxes start expanded, so only the collapse button is visible at first.
    box.expand->hide();
    captionFor(box.expand, {979}, CaptionTarget::ToolTip);
    // Every box is recorded as expanded under its object name; isBoxExpanded reads this map.
    m_expanded.insert(name, true);
    m_boxes.append(box);
    // The click handlers capture the index rather than a reference, because appending later boxes
    // can reallocate m_boxes. The box is looked up when the button is clicked.
    const qsizetype index = m_boxes.size() - 1;
    connect(m_boxes[index].collapse, &QToolButton::clicked, this,
            [this, index] { setExpanded(m_boxes[index], false); });
    connect(m_boxes[index].expand, &QToolButton::clicked, this, [this, index] { setExpanded(m_boxes[index], true); });
    return m_boxes.last();
}

// Appends a row and returns a reference to it, valid until the next row is added to the same box.
// A null shown means the row is always visible.
TFParGen::Row &TFParGen::addRow(Box &box, std::function<bool()> shown)
{
    Row row;
    row.shown = std::move(shown);
    box.rows.append(row);
    return box.rows.last();
}

// Only records which text goes where. Nothing is written to the widget here, so a translation can
// be applied again later from m_captions.
void TFParGen::captionFor(QWidget *widget, Caption caption, CaptionTarget target, int item)
{
    m_captions.append({widget, caption, target, item});
}

// Adds a word-wrapped label at the row's left edge. Its parent is the last box, so the row must
// belong to the box currently being built.
QLabel *TFParGen::addLabel(Row &row, Caption caption, int width)
{
    auto *label = new QLabel(m_boxes.last().group);
    label->setWordWrap(true);
    label->setGeometry(kLabelX, 0, width, kLabelHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    captionFor(label, caption);
    // The offset centres the 30-px label on the 21-px row.
    row.widgets.append({label, (kRowHeight - kLabelHeight) / 2, {}});
    return label;
}

// Adds a line edit at x within the last box. Every edit gets a length-limit entry and a
// textChanged hook, but it is bound to a value only when the model's description knows the key.
QLineEdit *TFParGen::addEdit(Row &row, const QString &name, const QString &key, int x, int width)
{
    auto *edit = new QLineEdit(m_boxes.last().group);
    edit->setObjectName(name);
    edit->setGeometry(x, 0, width, kRowHeight);
    row.widgets.append({edit, 0, {}});
    // The starting "previous text" is empty, so onTextChanged always has an entry to compare
    // against.
    m_lastText.insert(edit, QString());
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { onTextChanged(edit); });
    if (const ParameterKey *description = parameterSetFor(m_type).find(key)) {
        m_bindings.append({edit, key, BindingKind::Edit});
        // The description can ask for lower-case text; such edits are collected for the handlers
        // to use.
        if (description->lowerCase)
            m_lowerCase.append(edit);
    }
    return edit;
}

// Adds a check box spanning from the label column. Any toggle marks the window changed, but the
// box is bound only when the model's description contains the key.
QCheckBox *TFParGen::addCheck(Row &row, const QString &name, const QString &key, Caption caption, int width)
{
    auto *check = new QCheckBox(m_boxes.last().group);
    check->setObjectName(name);
    check->setGeometry(kLabelX, 0, width, kRowHeight);
    captionFor(check, caption);
    row.widgets.append({check, 0, {}});
    connect(check, &QCheckBox::toggled, this, [this] { markChanged(); });
    if (parameterSetFor(m_type).contains(key))
        m_bindings.append({check, key, BindingKind::Check});
    return check;
}

// Adds a combo box. Its items come from the description when the key is known. For an unknown or
// empty key the list stays empty and unbound, and the caller has to fill it.
QComboBox *TFParGen::addList(Row &row, const QString &name, const QString &key, int x, int width)
{
    auto *list = new QComboBox(m_boxes.last().group);
    list->setObjectName(name);
    list->setGeometry(x, 0, width, kRowHeight);
    row.widgets.append({list, 0, {}});
    connect(list, &QComboBox::currentIndexChanged, this, [this] { markChanged(); });
    if (const ParameterKey *description = parameterSetFor(m_type).find(key)) {
        m_bindings.append(
            {list, key, description->form == ValueForm::TextChoice ? BindingKind::TextChoice : BindingKind::List});
        listItems(list, key);
    }
    return list;
}

// The entries of a list: the description's (fixed texts), or text table entries where the
// list is translated.
void TFParGen::listItems(QComboBox *list, const QString &key, const QList<int> &entries)
{
    // Clearing first lets a caller replace the description's entries with translated ones.
    list->clear();
    if (!entries.isEmpty()) {
        // Each translated item registers its own caption with its index, so a change of language
        // can rename it in place. For example, {981, 982, 983} become items 0, 1 and 2.
        for (int i = 0; i < entries.size(); ++i) {
            list->addItem(m_session.text(entries.at(i)));
            captionFor(list, {entries.at(i)}, CaptionTarget::Item, i);
        }
        return;
    }
    // Without entries and without a known key, the list is left empty.
    if (const ParameterKey *description = parameterSetFor(m_type).find(key))
        list->addItems(description->listEntries);
}

// A label followed by an edit. Callers that pick the edit up through rows.last().widgets.last()
// depend on the edit being appended last.
void TFParGen::editRow(Box &box, Caption caption, const QString &name, const QString &key, std::function<bool()> shown)
{
    Row &row = addRow(box, std::move(shown));
    addLabel(row, caption);
    addEdit(row, name, key);
}

// A label followed by a list, with the list appended last for the same reason.
void TFParGen::listRow(Box &box, Caption caption, const QString &name, const QString &key, std::function<bool()> shown)
{
    Row &row = addRow(box, std::move(shown));
    addLabel(row, caption);
    addList(row, name, key);
}

// A check box alone on its row. It is always shown with its box.
void TFParGen::checkRow(Box &box, Caption caption, const QString &name, const QString &key)
{
    Row &row = addRow(box);
    addCheck(row, name, key, caption);
}

// A check box, then a field that ends at 288. With the default fieldX of 156 the check is 144 wide
// and the field 132. With kShortFieldX 254 the check is 242 wide and the field 34.
void TFParGen::checkEditRow(Box &box, Caption caption, const QString &checkName, const QString &flagKey,
                            const QString &editName, const QString &key, int fieldX)
{
    Row &row = addRow(box);
    // The check's width leaves a 4-px gap before the field.
    QCheckBox *check = addCheck(row, checkName, flagKey, caption, fieldX - kLabelX - 4);
    QLineEdit *edit = addEdit(row, editName, key, fieldX, kFieldX + kFieldWidth - fieldX);
    // Recorded so the behaviour code can enable the field from the check's state. The connection
    // below only reacts to later toggles.
    m_enabledBy[check].append(edit);
    connect(check, &QCheckBox::toggled, edit, &QWidget::setEnabled);
}

// Address, mask and gateway rows. "." in an octet field moves on to the next field of the
// twelve; the last gateway field swallows it.
void TFParGen::octetRows(Box &box, const QString &namePrefix, const QString &keyPrefix, Caption ip, Caption mask,
                         Caption gateway, const QString &gatewayFlagKey, const QString &gatewayCheckName)
{
    // Each octet field shows "255" whole in the window's font at any scale. The four end flush
    // with the other fields; when they need more room, it comes from the captions on their left.
    const int octetWidth = [this] {
        // A throwaway edit, parented to the box, measures the font. It is destroyed, and so
        // removed from the box, when the lambda returns.
        QLineEdit probe(m_boxes.last().group);
        return std::max(kOctetWidth, octetFieldWidth(&probe));
    }();
    // Example: an octet width of 36 gives a step of 40, and 3·40 + 36 = 156, so octetsX = min(156,
    // 288 − 156) = 132. With 30 the step is 34, the four octets span 132, and octetsX stays at
    // 156.
    const int octetStep = octetWidth + kOctetGap;
    const int octetsX = std::min(kFieldX, kFieldX + kFieldWidth - (3 * octetStep + octetWidth));

    QList<QLineEdit *> octets;
    // Adds the four fields of one address row. Names and keys get the suffix 1 to 4, e.g. E_IP1
    // bound to PROFINET_IP1.
    const auto octetRow = [&](Row &row, const QString &part, const QString &keyPart) {
        for (int i = 1; i <= 4; ++i) {
            QLineEdit *edit =
                addEdit(row, namePrefix + part + QString::number(i), keyPrefix + keyPart + QString::number(i),
                        octetsX + (i - 1) * octetStep, octetWidth);
            edit->setAlignment(Qt::AlignCenter);
            // The window's event filter handles "." in these fields through m_nextOctet.
            edit->installEventFilter(this);
            octets.append(edit);
        }
    };
    Row &ipRow = addRow(box);
    // The label's width shrinks with octetsX so that it ends 2 px before the first octet.
    addLabel(ipRow, ip, octetsX - kLabelX - 2);
    octetRow(ipRow, QStringLiteral("IP"), QStringLiteral("IP"));
    Row &maskRow = addRow(box);
    addLabel(maskRow, mask, octetsX - kLabelX - 2);
    octetRow(maskRow, QStringLiteral("SM"), QStringLiteral("SM"));
    Row &gatewayRow = addRow(box);
    // The gateway row's caption is a check box, which enables the gateway octets.
    QCheckBox *check = addCheck(gatewayRow, gatewayCheckName, gatewayFlagKey, gateway, octetsX - kLabelX - 4);
    octetRow(gatewayRow, QStringLiteral("GAT"), QStringLiteral("GAT"));
    // The chain runs IP1…IP4, SM1…SM4, GAT1…GAT4 within this call only. The last gateway field
    // maps to nullptr, which swallows ".".
    for (qsizetype i = 0; i < octets.size(); ++i)
        m_nextOctet.insert(octets.at(i), i + 1 < octets.size() ? octets.at(i + 1) : nullptr);
    // Indices 8 to 11 are the four gateway octets, the third batch of four appended.
    for (qsizetype i = 8; i < 12; ++i) {
        m_enabledBy[check].append(octets.at(i));
        connect(check, &QCheckBox::toggled, octets.at(i), &QWidget::setEnabled);
    }
}

// The SNMP v3 rows, each step shown only when the one before asks for it.
void TFParGen::snmpRows(Box &box, SnmpGroup &group, const QString &namePrefix, bool withHex,
                        std::function<bool()> shown)
{
    // CB_Version, or CB_SNMP_Version for the SNMP box.
    const auto n = [&](const char16_t *kind, const char16_t *name) { return str(kind) + namePrefix + str(name); };
    // The group is a member of the window, so the pointer stays valid. The lambdas read its
    // controls when they run, after the assignments below have filled them in.
    SnmpGroup *g = &group;
    // Version-3 rows show only when the outer condition holds (a null one always holds) and the
    // third version entry is chosen.
    const auto version3 = [g, shown] { return (!shown || shown()) && g->version->currentIndex() == 2; };
    // Authority rows need security level 1 or 2. Privacy rows need level 2.
    const auto authenticated = [g, version3] { return version3() && g->securityLevel->currentIndex() >= 1; };
    const auto privacy = [g, version3] { return version3() && g->securityLevel->currentIndex() == 2; };

    // The version row follows the outer condition alone.
    Row &versionRow = addRow(box, shown);
    addLabel(versionRow, {980});
    // The empty key leaves this list unbound and empty, so the SnmpVersion binding and the
    // translated entries are added explicitly below.
    group.version = addList(versionRow, n(u"CB_", u"Version"), {});
    m_bindings.append({group.version, QStringLiteral("SNMP_VERSION3"), BindingKind::SnmpVersion});
    listItems(group.version, {}, {981, 982, 983});

    Row &userRow = addRow(box, version3);
    addLabel(userRow, {984});
    group.user = addEdit(userRow, n(u"E_", u"User"), QStringLiteral("SNMP_VER3_USER"));
    Row &levelRow = addRow(box, version3);
    addLabel(levelRow, {985});
    group.securityLevel = addList(levelRow, n(u"CB_", u"Security_Level"), QStringLiteral("SNMP_VER3_SECURITY_LEVEL"));
    editRow(box, {986}, n(u"E_", u"Authority"), QStringLiteral("SNMP_VER3_AUTHORITY"), authenticated);
    // editRow appends the label, then the edit, so the row's last widget is the edit.
    group.authority = static_cast<QLineEdit *>(box.rows.last().widgets.last().widget);
    listRow(box, {987}, n(u"CB_", u"Authority_Mode"), QStringLiteral("SNMP_VER3_AUTHORITY_MODE"), authenticated);
    group.authorityMode = static_cast<QComboBox *>(box.rows.last().widgets.last().widget);

    Row &privacyRow = addRow(box, privacy);
    // A narrower label leaves room for the Hex check box on the same row.
    addLabel(privacyRow, {988}, 80);
    group.privacy = addEdit(privacyRow, n(u"E_", u"Privacy"), QStringLiteral("SNMP_VER3_PRIVACY"));
    if (withHex) {
        // The Hex check is placed at the field column and shown only while the second privacy mode
        // is chosen. Its own shown overrides the row's rule for that widget alone.
        group.hex = addCheck(privacyRow, n(u"CB_", u"Hex"), QStringLiteral("SNMP_VER3_PRIVACY_HEX"), {1800}, 50);
        group.hex->move(kFieldX, 0);
        privacyRow.widgets.last().shown = [g] { return g->privacyMode->currentIndex() == 1; };
    }
    listRow(box, {989}, n(u"CB_", u"Privacy_Mode"), QStringLiteral("SNMP_VER3_PRIVACY_MODE"), privacy);
    group.privacyMode = static_cast<QComboBox *>(box.rows.last().widgets.last().widget);

    // group.hex is set only when withHex asked for it, which is the Ethernet box.
    if (group.hex) {
        // "Hex" stands left of the privacy field: tab through them in that order.
        setTabOrder(group.authorityMode, group.hex);
        setTabOrder(group.hex, group.privacy);
        setTabOrder(group.privacy, group.privacyMode);
    }
    // Row visibility depends on these selections, so any change lays the window out again. These
    // lists still mark the window changed through addList's connection.
    for (QComboBox *list : {group.version, group.securityLevel, group.privacyMode})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { relayout(); });
    if (group.hex)
        connect(group.hex, &QCheckBox::toggled, this, [this] { relayout(); });
}

// Both process-size fields, bound to the type's keys from sizeKeys.
void TFParGen::processSizeRows(Box &box)
{
    const SizeKeys keys = sizeKeys(m_type);
    editRow(box, {97}, QStringLiteral("E_NB_IN"), str(keys.in));
    editRow(box, {98}, QStringLiteral("E_NB_OUT"), str(keys.out));
}

// Adds a 44-px frame holding two radio buttons, with a row advance of 52 instead of 34. Being
// siblings in the frame makes the buttons mutually exclusive.
void TFParGen::workingModeRow(Box &box)
{
    Row &row = addRow(box);
    auto *frame = new QGroupBox(box.group);
    frame->setObjectName(QStringLiteral("GB_Working_Mode"));
    frame->setGeometry(kLabelX, 0, 280, 44);
    captionFor(frame, {94}, CaptionTarget::Title);
    m_normalMode = new QRadioButton(frame);
    m_normalMode->setObjectName(QStringLiteral("RB_Normal_Mode"));
    m_normalMode->setGeometry(10, 18, 120, 20);
    captionFor(m_normalMode, {95});
    m_singleSlaveMode = new QRadioButton(frame);
    m_singleSlaveMode->setObjectName(QStringLiteral("RB_Single_Slave_Mode"));
    m_singleSlaveMode->setGeometry(136, 18, 140, 20);
    captionFor(m_singleSlaveMode, {96});
    // Normal mode is the default until the values are filled in.
    m_normalMode->setChecked(true);
    row.widgets.append({frame, 0, {}});
    row.height = 44;
    row.advance = 52;
    // Only the single-slave button is bound: the key's value is read from and written to its
    // checked state.
    m_bindings.append({m_singleSlaveMode, QStringLiteral("Working_mode"), BindingKind::WorkingMode});
    connect(m_singleSlaveMode, &QRadioButton::toggled, this, [this](bool on) { onSingleSlaveToggled(on); });
    connect(m_normalMode, &QRadioButton::toggled, this, [this] { markChanged(); });
}

void TFParGen::buildEthernetBox()
{
    // Agent models get different captions and no port row.
    const bool agent = catalogue::isSnmpAgentModel(m_type);
    Box &box = addBox(QStringLiteral("GB_PROFINET"), {agent ? 863 : 88});
    octetRows(box, QStringLiteral("E_"), QStringLiteral("PROFINET_"), {89}, {90}, {91},
              QStringLiteral("PROFINET_EN_GAT"), QStringLiteral("CB_GAT"));

    // Tunnelling-port models get an editable port. Other non-agent models show the port but cannot
    // edit it.
    if (catalogue::isTunnellingPortModel(m_type)) {
        editRow(box, {811}, QStringLiteral("E_Port"), QStringLiteral("PROFINET_PORT"));
    } else if (!agent) {
        editRow(box, {92}, QStringLiteral("E_Port"), QStringLiteral("PROFINET_PORT"));
        box.rows.last().widgets.last().widget->setEnabled(false);
    }
    // Types 0, 27 and 15 add the two CAN tunnel check boxes.
    if (isOneOf(m_type, {0, 27, 15})) {
        checkRow(box, {861}, QStringLiteral("CB_Send_Back_CAN"), QStringLiteral("PROFINET_SEND_BACK_CAN_MESS"));
        checkRow(box, {862}, QStringLiteral("CB_Replay_Tunnel"), QStringLiteral("PROFINET_SEND_REPLAY_TUNNEL_PORT"));
    }
    editRow(box, {agent ? 864 : 93}, QStringLiteral("E_Name_Sta"), QStringLiteral("PROFINET_NAME_STA"));

    // These types have only the two size fields. The next branch adds the diagnostic address, plus
    // Modbus polls for 4 and 25 or the CANopen command for 8.
    if (isOneOf(m_type, {0, 27, 5, 9, 12, 13, 20, 24, 26, 31})) {
        processSizeRows(box);
    } else if (isOneOf(m_type, {1, 11, 4, 25, 8})) {
        processSizeRows(box);
        checkEditRow(box, {711}, QStringLiteral("CB_Diagnostic"), QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC"),
                     QStringLiteral("E_Diagnostic_Address"), QStringLiteral("PROFINET_DIAGNOSTIC_ADDRESS"));
        if (isOneOf(m_type, {4, 25}))
            checkEditRow(box, {957}, QStringLiteral("CB_Modbus_Polls"), QStringLiteral("PROFINET_ENABLE_MODBUS_POLLS"),
                         QStringLiteral("E_Modbus_Polls_Address"), QStringLiteral("PROFINET_MODBUS_POLLS_ADDRESS"));
        if (m_type == 8)
            checkEditRow(box, {974}, QStringLiteral("CB_CANopen_CMD"), QStringLiteral("PROFINET_ENABLE_CANOPEN_CMD"),
                         QStringLiteral("E_CANopen_CMD_Index"), QStringLiteral("PROFINET_CANOPEN_CMD_INDEX"));
    } else if (m_type == 10) {
        // Type 10 has the working mode and automatic byte count in place of NB_IN. The NB_OUT
        // field is kept so the auto-calc handler can reach it.
        workingModeRow(box);
        Row &autoRow = addRow(box);
        m_autoCalc =
            addCheck(autoRow, QStringLiteral("CB_Auto_Calc"), QStringLiteral("PROFINET_AUTO_CALC_BYTE"), {857});
        connect(m_autoCalc, &QCheckBox::toggled, this, [this](bool on) { onAutoCalcToggled(on); });
        editRow(box, {98}, QStringLiteral("E_NB_OUT"), QStringLiteral("PROFINET_NB_OUT"));
        m_nbOut = static_cast<QLineEdit *>(box.rows.last().widgets.last().widget);
    } else if (m_type == 21) {
        // Type 21 adds the working mode and a three-entry list, then the SNMP v3 rows with Hex,
        // always offered.
        workingModeRow(box);
        Row &row = addRow(box);
        addLabel(row, {900});
        QComboBox *list = addList(row, QStringLiteral("CB_Aux_Int_Dim"), QStringLiteral("SNMP_AUX_INT_DIM"));
        // listItems clears the description's entries and puts the translated 901 to 903 in their
        // place.
        listItems(list, {}, {901, 902, 903});
        snmpRows(box, m_ethernetSnmp, {}, true, {});
    } else if (isOneOf(m_type, {15, 16, 17, 18, 19, 30, 32, 1018})) {
        // SNMP agent types. For 16 to 19 a map-type list decides whether the SNMP v3 rows are
        // offered at all.
        editRow(box, {964}, QStringLiteral("E_Contact"), QStringLiteral("SNMP_Contact"));
        editRow(box, {965}, QStringLiteral("E_Location"), QStringLiteral("SNMP_Location"));
        std::function<bool()> shown;
        if (isOneOf(m_type, {16, 17, 18, 19})) {
            listRow(box, {-1, -1, u"Map Type"}, QStringLiteral("CB_Map_Type"), QStringLiteral("SNMP_MapType"));
            m_mapType = static_cast<QComboBox *>(box.rows.last().widgets.last().widget);
            // The list starts at 76 and ends at 288, as the other fields do.
            m_mapType->setGeometry(76, 0, 212, 21); // "Dynamic Map (Recommended)" in full
            connect(m_mapType, &QComboBox::currentIndexChanged, this, [this] { relayout(); });
            // The v3 rows appear only while the second map type is chosen. For the other agent
            // types, shown stays null and the rows depend on the version alone.
            shown = [this] { return m_mapType->currentIndex() == 1; };
        }
        snmpRows(box, m_ethernetSnmp, {}, true, shown);
    }
}

// Adds at most one box, chosen by type. A type outside these lists gets none, leaving the Ethernet
// box alone in m_boxes.
void TFParGen::buildProtocolBox()
{
    const auto s = [](const char16_t *text) { return str(text); };
    const ModelType t = m_type;
    if (isOneOf(t, {0, 27, 15})) {
        Box &box = addBox(s(u"GB_CAN"), {99});
        listRow(box, {100}, s(u"CB_CAN_Baudrate"), s(u"CAN_BAUDRATE"));
    } else if (t == 1) {
        Box &box = addBox(s(u"GB_DNET_Master"), {101});
        editRow(box, {102}, s(u"E_DNETM_ID"), s(u"DNETM_ID_DEV"));
        listRow(box, {103}, s(u"CB_DNETM_Baudrate"), s(u"DNETM_BAUDRATE"));
    } else if (t == 2) {
        Box &box = addBox(s(u"GB_DNET_Slave"), {104});
        editRow(box, {105}, s(u"E_DNETS_ID"), s(u"DNETS_ID_DEV"));
        listRow(box, {106}, s(u"CB_DNETS_Baudrate"), s(u"DNETS_BAUDRATE"));
        editRow(box, {107}, s(u"E_DNETS_NB_IN"), s(u"DNETS_NB_IN"));
        editRow(box, {108}, s(u"E_DNETS_NB_OUT"), s(u"DNETS_NB_OUT"));
    } else if (isOneOf(t, {3, 23})) {
        Box &box = addBox(s(u"GB_PROFIBUS_Slave"), {109});
        editRow(box, {110}, s(u"E_PROFIBUS_ID"), s(u"PROFIBUS_SLAVE_ID_DEV"));
        listRow(box, {111}, s(u"CB_PROFIBUS_Baudrate"), s(u"PROFIBUS_SLAVE_BAUDRATE"));
        // The PROFIBUS baud-rate list is shown but cannot be changed.
        box.rows.last().widgets.last().widget->setEnabled(false);
        editRow(box, {112}, s(u"E_PROFIBUS_NB_IN"), s(u"PROFIBUS_SLAVE_NB_IN"));
        editRow(box, {113}, s(u"E_PROFIBUS_NB_OUT"), s(u"PROFIBUS_SLAVE_NB_OUT"));
        if (t == 3)
            checkRow(box, {970}, s(u"CB_PROFIBUS_Reset_Data"), s(u"PROFIBUS_SLAVE_RESET_DATA"));
    } else if (isOneOf(t, {4, 25, 18, 30, 1018})) {
        // Types 4 and 25 add stop bits and polling; 18, 30 and 1018 show the rest.
        const bool full = isOneOf(t, {4, 25});
        Box &box = addBox(s(u"GB_Modbus_Master"), {114});
        listRow(box, {115}, s(u"CB_ModM_Serial"), s(u"MODBUS_MASTER_SERIAL"));
        listRow(box, {116}, s(u"CB_ModM_Baudrate"), s(u"MODBUS_MASTER_BAUDRATE"));
        listRow(box, {117}, s(u"CB_ModM_Parity"), s(u"MODBUS_MASTER_PARITY"));
        if (full)
            listRow(box, {959}, s(u"CB_ModM_StopBits"), s(u"MODBUS_MASTER_STOPBITS"));
        editRow(box, {118}, s(u"E_ModM_TimeOut"), s(u"MODBUS_MASTER_TIMEOUT"));
        editRow(box, {119}, s(u"E_ModM_CyclicDelay"), s(u"MODBUS_MASTER_CYCLICDELAY"));
        if (full)
            checkRow(box, {966}, s(u"CB_ModM_Enable_Poll"), s(u"MODBUS_MASTER_ENABLE_POLL"));
    } else if (isOneOf(t, {5, 26, 16})) {
        Box &box = addBox(s(u"GB_Modbus_Slave"), {120});
        listRow(box, {121}, s(u"CB_ModS_Serial"), s(u"MODBUS_SLAVE_SERIAL"));
        listRow(box, {122}, s(u"CB_ModS_Baudrate"), s(u"MODBUS_SLAVE_BAUDRATE"));
        listRow(box, {123}, s(u"CB_ModS_Parity"), s(u"MODBUS_SLAVE_PARITY"));
        // Type 16 has no stop bits and swaps bytes instead of reading input registers.
        if (t != 16)
            listRow(box, {1829}, s(u"CB_ModS_StopBits"), s(u"MODBUS_SLAVE_STOPBITS"));
        editRow(box, {124}, s(u"E_ModS_ID"), s(u"MODBUS_SLAVE_IDDEVICE"));
        if (t != 16)
            checkRow(box, {968}, s(u"CB_ModS_Read_Input_Reg"), s(u"MODBUS_SLAVE_READ_INPUT_REG"));
        else
            checkRow(box, {1804}, s(u"CB_ModS_SwapBytes"), s(u"MODBUS_SLAVE_SWAPBYTES"));
    } else if (isOneOf(t, {6, 14, 32})) {
        Box &box = addBox(s(u"GB_J1939"), {129});
        listRow(box, {130}, s(u"CB_J1939_Baudrate"), s(u"J1939_BAUDRATE"));
        editRow(box, {131}, s(u"E_J1939_TimeOut"), s(u"J1939_TIMEOUT"));
        checkRow(box, {132}, s(u"CB_J1939_Peer_to_Peer"), s(u"J1939_PEER_TO_PEER"));
        editRow(box, {997}, s(u"E_J1939_ID"), s(u"J1939_ID"));
        // The check caption is fixed English. The 34-px value field sits at the right edge.
        checkEditRow(box, {-1, -1, u"Enable Not Standard Cancel Data"}, s(u"CB_J1939_En_Cancel_Data"),
                     s(u"J1939_EN_NOT_STANDARD_CANCEL_DATA"), s(u"E_J1939_Cancel_Data_Value"),
                     s(u"J1939_NOT_STANDARD_CANCEL_DATA_VALUE"), kShortFieldX);
    } else if (isOneOf(t, {7, 28})) {
        Box &box = addBox(s(u"GB_NMEA2000"), {125});
        listRow(box, {126}, s(u"CB_NMEA2000_Baudrate"), s(u"NMEA2000_BAUDRATE"));
        editRow(box, {127}, s(u"E_NMEA2000_TimeOut"), s(u"NMEA2000_TIMEOUT"));
        checkRow(box, {128}, s(u"CB_NMEA2000_Peer_to_Peer"), s(u"NMEA2000_PEER_TO_PEER"));
    } else if (isOneOf(t, {8, 24})) {
        Box &box = addBox(s(u"GB_CANopen"), {133});
        editRow(box, {134}, s(u"E_CANopen_ID"), s(u"CANopen_IDDev"));
        listRow(box, {135}, s(u"CB_CANopen_Baudrate"), s(u"CANopen_BAUDRATE"));
        checkRow(box, {136}, s(u"CB_CANopen_Set_Operational"), s(u"CANopen_Set_Operational"));
        checkEditRow(box, {137}, s(u"CB_CANopen_Network_Start"), s(u"CANopen_Network_Start"), s(u"E_CANopen_Delay"),
                     s(u"CANopen_Delay"), kShortFieldX);
        editRow(box, {138}, s(u"E_CANopen_SDO_TimeOut"), s(u"CANopen_SDO_TimeOut"));
        checkEditRow(box, {904}, s(u"CB_CANopen_Sync_Enable"), s(u"CANopen_Sync_Enable"), s(u"E_CANopen_Sync_Time"),
                     s(u"CANopen_Sync_Time"));
        if (t == 8) {
            checkRow(box, {975}, s(u"CB_CANopen_Enable_Restart"), s(u"CANopen_Enable_Restart"));
            checkRow(box, {977}, s(u"CB_CANopen_Enable_Reset_Data"), s(u"CANopen_Enable_Reset_Data"));
        }
        checkRow(box, {990}, s(u"CB_CANopen_Triggered_SDO"), s(u"CANopen_Triggered_SDO_Enable"));
        // The trigger check enables both address fields below. They are recorded in m_enabledBy
        // and follow later toggles.
        auto *trigger = static_cast<QCheckBox *>(box.rows.last().widgets.last().widget);
        editRow(box, {991}, s(u"E_CANopen_TSDO_Input"), s(u"CANopen_Triggered_SDO_Address_Input"));
        auto *input = static_cast<QLineEdit *>(box.rows.last().widgets.last().widget);
        editRow(box, {992}, s(u"E_CANopen_TSDO_Output"), s(u"CANopen_Triggered_SDO_Address_Output"));
        auto *output = static_cast<QLineEdit *>(box.rows.last().widgets.last().widget);
        for (QLineEdit *edit : {input, output}) {
            // These take byte positions: "." is swallowed as in the octet fields.
            edit->installEventFilter(this);
            // A nullptr target makes "." do nothing in these fields.
            m_nextOctet.insert(edit, nullptr);
            m_enabledBy[trigger].append(edit);
            connect(trigger, &QCheckBox::toggled, edit, &QWidget::setEnabled);
        }
        editRow(box, {1831}, s(u"E_CANopen_HeartBeat"), s(u"CANopen_HeartBeat_Time"));
    } else if (t == 9) {
        Box &box = addBox(s(u"GB_Serial"), {139});
        listRow(box, {140}, s(u"CB_Serial_Serial"), s(u"SERIAL_SERIAL"));
        listRow(box, {141}, s(u"CB_Serial_Baudrate"), s(u"SERIAL_BAUDRATE"));
        listRow(box, {142}, s(u"CB_Serial_Parity"), s(u"SERIAL_PARITY"));
    } else if (isOneOf(t, {10, 21})) {
        Box &box = addBox(s(u"GB_MBus"), {143});
        listRow(box, {144}, s(u"CB_MBus_Baudrate"), s(u"Meter_Baud"));
        listRow(box, {145}, s(u"CB_MBus_Parity"), s(u"Meter_Par"));
        editRow(box, {146}, s(u"E_MBus_Cyclic_Delay"), s(u"Meter_Req_Delay"));
        Row &row = addRow(box);
        // The label wraps two text entries over its 30 px. The 52-px edit beside it ends at 288.
        addLabel(row, {147, 148}, 224);
        addEdit(row, s(u"E_MBus_NS_Error_Code"), s(u"Meter_NS_Error_Code"), 236, 52);
    } else if (isOneOf(t, {11, 19})) {
        Box &box = addBox(s(u"GB_Modbus_TCP_Master"), {646});
        // A second address block with its own twelve-field "." chain, e.g. E_MTCPM_IP1 bound to
        // Modbus_TCP_Master_IP1.
        octetRows(box, s(u"E_MTCPM_"), s(u"Modbus_TCP_Master_"), {713}, {714}, {715}, s(u"Modbus_TCP_Master_EN_GAT"),
                  s(u"CB_MTCPM_GAT"));
        editRow(box, {647}, s(u"E_MTCPM_TimeOut"), s(u"Modbus_TCP_Master_TimeOut"));
        editRow(box, {648}, s(u"E_MTCPM_Cyclic"), s(u"Modbus_TCP_Master_Cyclic"));
    } else if (isOneOf(t, {12, 17})) {
        Box &box = addBox(s(u"GB_Modbus_TCP_Slave"), {649});
        octetRows(box, s(u"E_MTCPS_"), s(u"Modbus_TCP_Slave_"), {716}, {717}, {718}, s(u"Modbus_TCP_Slave_EN_GAT"),
                  s(u"CB_MTCPS_GAT"));
        editRow(box, {650}, s(u"E_MTCPS_Port"), s(u"Modbus_TCP_Slave_Port"));
        checkRow(box, {969}, s(u"CB_MTCPS_Read_Input_Reg"), s(u"Modbus_TCP_Slave_READ_INPUT_REG"));
        // Only type 17 adds the byte-swap check.
        if (t == 17)
            checkRow(box, {1828}, s(u"CB_MTCPS_SwapBytes"), s(u"Modbus_TCP_Slave_SWAPBYTES"));
    } else if (t == 13) {
        Box &box = addBox(s(u"GB_EtherNetIP"), {880});
        octetRows(box, s(u"E_EIP_"), s(u"EtherNetIP_"), {881}, {882}, {883}, s(u"EtherNetIP_EN_GAT"), s(u"CB_EIP_GAT"));
        editRow(box, {884}, s(u"E_EIP_Port"), s(u"EtherNetIP_PORT"));
        // The EtherNet/IP port is shown but cannot be changed.
        box.rows.last().widgets.last().widget->setEnabled(false);
    } else if (t == 20) {
        Box &box = addBox(s(u"GB_SNMP"), {917});
        octetRows(box, s(u"E_SNMP_"), s(u"SNMP_"), {918}, {919}, {920}, s(u"SNMP_EN_GAT"), s(u"CB_SNMP_GAT"));
        editRow(box, {864}, s(u"E_SNMP_Name_Sta"), s(u"SNMP_Name_of_Station"));
        editRow(box, {964}, s(u"E_SNMP_Contact"), s(u"SNMP_Contact"));
        editRow(box, {965}, s(u"E_SNMP_Location"), s(u"SNMP_Location"));
        // The SNMP box has its own group with the "SNMP_" prefix and no Hex check, offered
        // according to the version alone.
        snmpRows(box, m_boxSnmp, s(u"SNMP_"), false, {});
    } else if (isOneOf(t, {22, 29})) {
        Box &box = addBox(s(u"GB_DMX"), {937});
        listRow(box, {950}, s(u"CB_DMX_Type"), s(u"DMX_TYPE"));
        // The channel key comes from a shared constant rather than a literal.
        editRow(box, {938}, s(u"E_DMX_Channel"), str(kDmxChannelNumberKey));
    } else if (t == 31) {
        Box &box = addBox(s(u"GB_Ethernet"), {1805});
        octetRows(box, s(u"E_ETH_"), s(u"Ethernet_"), {1806}, {1807}, {1808}, s(u"Ethernet_EN_GAT"), s(u"CB_ETH_GAT"));
        editRow(box, {1809}, s(u"E_ETH_TCP_Port"), s(u"Ethernet_TCP_Port"));
        editRow(box, {1810}, s(u"E_ETH_UDP_Port"), s(u"Ethernet_UDP_Port"));
    }
}

} // namespace tessaro
