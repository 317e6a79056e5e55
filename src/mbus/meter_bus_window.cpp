/*
 * Hosts the M-Bus network editor dialog: a tree view over MeterBusTreeModel on the left, a node
 * page and a variable page on the right, and import, export, optional SNMP, OK and Cancel buttons
 * below. Each time the dialog is shown, FormShow loads the network into the editor and resets the
 * model. A change of the tree's current item runs selectionChanged, which selects the item in the
 * editor and fills the pages from it. The node and variable buttons read the pages into forms and
 * hand them to the editor, then tell the model what changed before selecting the result. The
 * m_filling and m_removing flags stop handlers from acting on half-filled pages or on a tree that
 * is moving during a delete.
 */
#include "mbus/meter_bus_window.h"

#include "mbus/mbus_lists.h"
#include "mbus/mbus_snmp_access.h"
#include "mbus/meter_bus_tree_model.h"
#include "mbus/new_node_id_dialog.h"
#include "project/session.h"
#include "tables/table_window_style.h"
#include "widgets/file_dialogs.h"
#include "widgets/notifier.h"
#include "widgets/style.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace tessaro::mbus {

namespace {

// Tab indices, fixed by the order in which the constructor adds the node page and then the
// variable page.
constexpr int kNodesPage = 0;
constexpr int kVariablesPage = 1;

// Creates a combo owned by parent, named and filled with entries, whose drop-down list shows up to
// 20 entries before it scrolls.
QComboBox *makeCombo(QWidget *parent, const char *name, const QStringList &entries)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(entries);
    combo->setMaxVisibleItems(20);
    return combo;
}

// Creates a T owned by parent, so Qt deletes it with the parent, and gives it a Latin-1 object
// name.
template <typename T>
T *named(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A list index shown in a combo; a value outside the list shows no entry.
void showIndex(QComboBox *combo, qint64 value)
{
    // The range check runs before the cast to int, so large values cannot wrap; e.g. value 5 in a
    // three-entry combo, or value -1, both give index -1 and the combo shows empty.
    combo->setCurrentIndex(value >= 0 && value < combo->count() ? int(value) : -1);
}

// The combo's index, or the value shown before when the user picked no entry.
qint32 pickedIndex(const QComboBox *combo, qint32 shown)
{
    // Keeps a stored value the combo cannot show; e.g. Swap_Ident 7 shown in a shorter list leaves
    // the combo at -1, so the form returns 7 again instead of changing it.
    return combo->currentIndex() >= 0 ? combo->currentIndex() : shown;
}

// Uses the project's path for name; when that path is empty, it falls back to name inside the
// project folder.
QString projectFile(const Session &session, const QString &name)
{
    const QString path = session.project().filePath(name);
    return path.isEmpty() ? QDir(session.project().folder()).filePath(name) : path;
}

} // namespace

// m_fileDialogs points at the owned standard dialogs until setFileDialogs replaces them.
TFMeter_Bus::TFMeter_Bus(Session &session, Notifier &notifier, MBusClipboard &clipboard, QWidget *parent)
    : QDialog(parent), m_session(session), m_notifier(notifier), m_standardDialogs(std::make_unique<FileDialogs>()),
      m_fileDialogs(m_standardDialogs.get()), m_editor(session.modelType(), session.texts(), clipboard)
{
    setObjectName(QStringLiteral("TFMeter_Bus"));
    setModal(true);
    style::applyWindowStyle(this);
    // Appends to the sheet that applyWindowStyle just set, so the window style is kept and these
    // tree and label rules are added to it.
    setStyleSheet(styleSheet() +
                  QStringLiteral("QTreeView { background-color: #ffffff; }"
                                 "QTreeView::item:selected { background-color: #f3d36b; color: #000000; }"
                                 "QLabel#L_Byte_Used { font-weight: bold; color: #4a4a4a; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    // The title panel hands back its subtitle label through m_subTitle; Set_Lang fills in its
    // text.
    layout->addWidget(tables::makeTitlePanel(this, session.model().configuratorCode, &m_subTitle));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(12, 8, 12, 0);
    auto *left = new QVBoxLayout;
    // The model reads texts from m_editor and keeps only the tree's shape, so every change to the
    // editor's list below is followed by a matching model call.
    m_model = new MeterBusTreeModel(m_editor, this);
    m_tree = named<QTreeView>(this, "TV_Network");
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    // Needed for customContextMenuRequested to be emitted; the popup is opened by the handler
    // connected further down.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tree->setMinimumWidth(330);
    left->addWidget(m_tree, 1);
    m_bytesUsed = named<QLabel>(this, "L_Byte_Used");
    left->addWidget(m_bytesUsed);
    // The tree and the tab pages share the width in a 4 to 5 ratio.
    body->addLayout(left, 4);

    m_pages = named<QTabWidget>(this, "PageControl");
    auto *nodePage = named<QWidget>(m_pages, "TS_Nodes");
    auto *variablePage = named<QWidget>(m_pages, "TS_Variables");
    // These calls create m_nodeButton and m_variableButton, so they must run before those buttons
    // are connected below.
    buildNodePage(nodePage);
    buildVariablePage(variablePage);
    // Tabs start without titles; Set_Lang sets them by kNodesPage and kVariablesPage, which match
    // this order of adding.
    m_pages->addTab(nodePage, QString());
    m_pages->addTab(variablePage, QString());
    body->addWidget(m_pages, 5);
    layout->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 10, 12, 0);
    m_import = tables::makeWindowButton(this, "Btn_Import");
    m_exportMap = tables::makeWindowButton(this, "Btn_Export_Map");
    buttons->addWidget(m_import);
    buttons->addWidget(m_exportMap);
    // The SNMP button exists only for model type 21; otherwise m_snmp stays unset, which is why
    // Set_Lang tests it before use.
    if (session.modelType() == 21) {
        m_snmp = tables::makeWindowButton(this, "Btn_SNMP");
        buttons->addWidget(m_snmp);
        connect(m_snmp, &QPushButton::clicked, this, &TFMeter_Bus::Btn_SNMPClick);
    }
    buttons->addStretch(1);
    m_ok = tables::makeWindowButton(this, "Btn_OK");
    m_cancel = tables::makeWindowButton(this, "Btn_Cancel");
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu"));
    // Adds a named menu action whose triggered signal runs the given member slot, and returns the
    // action so that it can be enabled later.
    auto addAction = [this](const char *name, const QString &caption, void (TFMeter_Bus::*slot)()) {
        QAction *action = m_popup->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_deleteItems = addAction("MI_Delete_Items", QStringLiteral("Delete Items"), &TFMeter_Bus::Delete_Items);
    m_popup->addSeparator();
    m_copyVariable = addAction("MI_Copy_Variable", QStringLiteral("Copy Variable"), &TFMeter_Bus::Copy_Variable);
    m_pasteVariable = addAction("MI_Paste_Variable", QStringLiteral("Paste Variable"), &TFMeter_Bus::Paste_Variable);
    m_popup->addSeparator();
    m_copyNode = addAction("MI_Copy_Node", QStringLiteral("Copy Node"), &TFMeter_Bus::Copy_Node);
    m_pasteNode = addAction("MI_Paste_Node", QStringLiteral("Paste Node"), &TFMeter_Bus::Paste_Node);
    // For a scroll area such as QTreeView, the point arrives in viewport coordinates, hence the
    // mapping through the viewport.
    connect(m_tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { m_popup->popup(m_tree->viewport()->mapToGlobal(point)); });

    // One new-ID dialog is created here and reused by every Paste_Node.
    m_newId = new TFNewIDNode(session, notifier, this);

    // Connected after setModel because setModel replaces the view's selection model; the dialog
    // follows the current item, not the selected range.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFMeter_Bus::selectionChanged);
    connect(m_nodeButton, &QPushButton::clicked, this, &TFMeter_Bus::Btn_NodeClick);
    connect(m_variableButton, &QPushButton::clicked, this, &TFMeter_Bus::Btn_VarClick);
    connect(m_import, &QPushButton::clicked, this, &TFMeter_Bus::Btn_ImportClick);
    connect(m_exportMap, &QPushButton::clicked, this, &TFMeter_Bus::Btn_Export_MapClick);
    connect(m_ok, &QPushButton::clicked, this, &TFMeter_Bus::Btn_OKClick);
    // Cancel goes through the overridden reject, which asks before it drops unsaved changes.
    connect(m_cancel, &QPushButton::clicked, this, &TFMeter_Bus::reject);

    resize(1010, 660);
    // Runs last because it sets texts on every widget and calls refreshButtons and refreshCount,
    // which need the editor and all actions in place.
    Set_Lang();
}

TFMeter_Bus::~TFMeter_Bus() = default;

void TFMeter_Bus::setFileDialogs(FileDialogs *dialogs)
{
    // A null pointer restores the owned standard dialogs.
    m_fileDialogs = dialogs ? dialogs : m_standardDialogs.get();
}

QString TFMeter_Bus::text(int entry) const
{
    // Looks up a translated text by entry number in the session.
    return m_session.text(entry);
}

void TFMeter_Bus::buildNodePage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setVerticalSpacing(7);
    m_enableNode = named<QCheckBox>(page, "CB_Enable_Node");
    m_nodeDescriptionLabel = named<QLabel>(page, "L_Node_Description");
    m_nodeDescription = named<QLineEdit>(page, "E_Node_Description");
    m_primary = named<QRadioButton>(page, "RB_Primary_ID");
    m_secondary = named<QRadioButton>(page, "RB_Secondary_ID");
    m_primaryId = named<QLineEdit>(page, "E_ID_Primary");
    m_secondaryId = named<QLineEdit>(page, "E_ID_Secondary");
    m_nodeState = named<QCheckBox>(page, "CB_Node_State");
    m_identNum = named<QCheckBox>(page, "CB_Ident_Num");
    m_swapIdentLabel = named<QLabel>(page, "L_Swap_Ident");
    m_swapIdent = makeCombo(page, "CB_Swap_Ident", swapIdentTexts());
    m_bcdToIntIn = named<QCheckBox>(page, "CB_BCDtoINT_IN");
    m_sendSnk = named<QCheckBox>(page, "CB_Send_SND_NKE");
    m_resetApp = named<QCheckBox>(page, "CB_Reset_App");
    m_varListTypeLabel = named<QLabel>(page, "L_Var_List_Type");
    m_varListType = makeCombo(page, "CB_Var_List_Type", varListTypeTexts());
    m_cutAfterLabel = named<QLabel>(page, "L_Cut_After");
    m_cutAfter = makeCombo(page, "CB_Cut_After", cutAfterTexts());
    m_framesLabel = named<QLabel>(page, "L_Frames");
    m_nodeButton = tables::makeWindowButton(page, "Btn_Node");

    int row = 0;
    // The row value is used first and then increased, so a label and its control share a row; the
    // cut-after combo and the frames label share the same row.
    grid->addWidget(m_enableNode, row++, 0, 1, 3);
    grid->addWidget(m_nodeDescriptionLabel, row, 0);
    grid->addWidget(m_nodeDescription, row++, 1, 1, 2);
    grid->addWidget(m_primary, row, 0);
    grid->addWidget(m_primaryId, row++, 1);
    grid->addWidget(m_secondary, row, 0);
    grid->addWidget(m_secondaryId, row++, 1);
    grid->addWidget(m_nodeState, row++, 0, 1, 3);
    grid->addWidget(m_identNum, row++, 0, 1, 3);
    grid->addWidget(m_swapIdentLabel, row, 0);
    grid->addWidget(m_swapIdent, row++, 1);
    grid->addWidget(m_bcdToIntIn, row++, 0, 1, 3);
    grid->addWidget(m_sendSnk, row++, 0, 1, 3);
    grid->addWidget(m_resetApp, row++, 0, 1, 3);
    grid->addWidget(m_varListTypeLabel, row, 0);
    grid->addWidget(m_varListType, row++, 1);
    grid->addWidget(m_cutAfterLabel, row, 0);
    grid->addWidget(m_cutAfter, row, 1);
    grid->addWidget(m_framesLabel, row++, 2);
    // The empty stretch row pushes the node button to the bottom right of the page.
    grid->setRowStretch(row++, 1);
    grid->addWidget(m_nodeButton, row, 1, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    // Only type 10 converts and swaps the identification number.
    const bool identOptions = m_session.modelType() != 21;
    // Hiding a control does not clear it: nodeForm still reads the swap index and conversion box
    // for model type 21.
    m_swapIdentLabel->setVisible(identOptions);
    m_swapIdent->setVisible(identOptions);
    m_bcdToIntIn->setVisible(identOptions);
    // Both radios share a parent and are auto-exclusive, so the toggling of the primary radio
    // alone drives both ID fields.
    connect(m_primary, &QRadioButton::toggled, this, [this](bool on) {
        m_primaryId->setEnabled(on);
        m_secondaryId->setEnabled(!on);
    });
}

void TFMeter_Bus::buildVariablePage(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setVerticalSpacing(6);
    m_enableVariable = named<QCheckBox>(page, "CB_Enable_Variable");
    m_variableDescriptionLabel = named<QLabel>(page, "L_Variable_Description");
    m_variableDescription = named<QLineEdit>(page, "E_Variable_Description");
    m_typeLabel = named<QLabel>(page, "L_Type_Of_Data");
    m_type = makeCombo(page, "CB_Type_Of_Data", dataTypeTexts());
    m_vifAsciiLabel = named<QLabel>(page, "L_VIF_ASCII");
    m_vifAscii = named<QLineEdit>(page, "E_VIF_ASCII");
    m_functionLabel = named<QLabel>(page, "L_Function_Field");
    m_function = makeCombo(page, "CB_Function_Field", functionFieldTexts());
    m_dimensionLabel = named<QLabel>(page, "L_Dimension");
    m_dimension = makeCombo(page, "CB_Dimension", dimensionTexts());
    m_lengthLabel = named<QLabel>(page, "L_Length");
    m_length = named<QLineEdit>(page, "E_Length");
    m_unitLabel = named<QLabel>(page, "L_Unit");
    m_unit = makeCombo(page, "CB_Unit", unitTexts());
    m_scale = named<QCheckBox>(page, "CB_Scale");
    m_storageLabel = named<QLabel>(page, "L_Storage_Number");
    m_storage = named<QLineEdit>(page, "E_Storage_Number");
    m_tariffLabel = named<QLabel>(page, "L_Tariff");
    m_tariff = named<QLineEdit>(page, "E_Tariff");
    m_vifeLabel = named<QLabel>(page, "L_VIFE");
    m_vife = makeCombo(page, "CB_VIFE", vifeTexts());
    m_bcdToInt = named<QCheckBox>(page, "CB_BCDtoINT");
    m_swap = named<QCheckBox>(page, "CB_SWAP");
    m_tpModRegs = named<QCheckBox>(page, "CB_TP_Mod_Regs");
    m_positionLabel = named<QLabel>(page, "L_Position");
    m_position = named<QLineEdit>(page, "E_Position");
    m_postOperationLabel = named<QLabel>(page, "L_Post_Operation");
    m_postOperation = makeCombo(page, "CB_Post_Operation", postOperationTexts());
    m_forceInteger32 = named<QCheckBox>(page, "CB_ForceInteger32");
    m_variableButton = tables::makeWindowButton(page, "Btn_Var");

    int row = 0;
    // Captures row by reference, so each call fills one grid row and advances to the next.
    auto line = [&](QLabel *label, QWidget *control) {
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    };
    grid->addWidget(m_enableVariable, row++, 0, 1, 2);
    line(m_variableDescriptionLabel, m_variableDescription);
    line(m_typeLabel, m_type);
    line(m_vifAsciiLabel, m_vifAscii);
    line(m_functionLabel, m_function);
    line(m_dimensionLabel, m_dimension);
    line(m_lengthLabel, m_length);
    line(m_unitLabel, m_unit);
    line(m_storageLabel, m_storage);
    line(m_tariffLabel, m_tariff);
    line(m_vifeLabel, m_vife);
    line(m_positionLabel, m_position);
    line(m_postOperationLabel, m_postOperation);
    // A nested two-column grid holds the check boxes under the label and control rows.
    auto *boxes = new QGridLayout;
    boxes->addWidget(m_scale, 0, 0);
    boxes->addWidget(m_bcdToInt, 0, 1);
    boxes->addWidget(m_swap, 1, 0);
    boxes->addWidget(m_forceInteger32, 1, 1);
    boxes->addWidget(m_tpModRegs, 2, 0, 1, 2);
    grid->addLayout(boxes, row++, 0, 1, 2);
    grid->setRowStretch(row++, 1);
    grid->addWidget(m_variableButton, row, 1, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    // Keeps the VIFE combo at least 24 characters wide, whatever its current text.
    m_vife->setMinimumContentsLength(24);
    m_vife->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    // A change of data type or dimension updates which controls are enabled and shown; during
    // filling this is blocked by m_filling and run once afterwards.
    connect(m_type, &QComboBox::currentIndexChanged, this, &TFMeter_Bus::applyVariableLayout);
    connect(m_dimension, &QComboBox::currentIndexChanged, this, &TFMeter_Bus::applyVariableLayout);
}

void TFMeter_Bus::Set_Lang()
{
    // Every caption comes from the session texts by entry number, except the SNMP button and the
    // post operation label, which are fixed English texts.
    setWindowTitle(text(743));
    m_subTitle->setText(text(744));
    m_ok->setText(text(745));
    m_cancel->setText(text(746));
    m_import->setText(text(747));
    m_exportMap->setText(text(906));
    if (m_snmp)
        m_snmp->setText(QStringLiteral("SNMP Access"));
    // Tab titles are trimmed of surrounding whitespace.
    m_pages->setTabText(kNodesPage, text(748).trimmed());
    m_pages->setTabText(kVariablesPage, text(749).trimmed());
    m_enableNode->setText(text(750));
    m_nodeDescriptionLabel->setText(text(751));
    m_primary->setText(text(752));
    m_secondary->setText(text(753));
    m_nodeState->setText(text(754));
    m_identNum->setText(text(755));
    m_swapIdentLabel->setText(text(756));
    m_bcdToIntIn->setText(text(757));
    m_sendSnk->setText(text(758));
    m_resetApp->setText(text(759));
    m_varListTypeLabel->setText(text(760));
    m_cutAfterLabel->setText(text(761));
    m_framesLabel->setText(text(762));
    m_enableVariable->setText(text(765));
    m_variableDescriptionLabel->setText(text(766));
    m_typeLabel->setText(text(767));
    m_vifAsciiLabel->setText(text(768));
    m_functionLabel->setText(text(769));
    m_dimensionLabel->setText(text(770));
    m_lengthLabel->setText(text(771));
    m_unitLabel->setText(text(772));
    m_scale->setText(text(773));
    m_storageLabel->setText(text(774));
    m_tariffLabel->setText(text(775));
    m_vifeLabel->setText(text(776));
    m_bcdToInt->setText(text(777));
    m_swap->setText(text(778));
    m_tpModRegs->setText(text(779));
    m_positionLabel->setText(text(780));
    m_postOperationLabel->setText(QStringLiteral("Post Operation"));
    m_forceInteger32->setText(text(971));
    // The button texts also depend on the current selection, so they are refreshed here too.
    refreshButtons();
    refreshCount();
}

void TFMeter_Bus::setVisible(bool visible)
{
    // FormShow runs only on the change from hidden to visible, before the base class shows the
    // dialog, so every opening reloads the network and the pages are filled before they are
    // painted.
    if (visible && !isVisible())
        FormShow();
    QDialog::setVisible(visible);
}

void TFMeter_Bus::FormShow()
{
    // open returns notes about the load; they are shown only after the tree and pages are ready.
    const QStringList notes =
        m_editor.open(projectFile(m_session, kNetworkFileName), projectFile(m_session, QStringLiteral("ParGen.xml")));
    // The editor's list was replaced, so the model rebuilds its shape before the root is expanded.
    m_model->resetNetwork();
    m_tree->expand(m_model->rootIndex());
    m_tree->selectionModel()->clearSelection();
    // Clearing the current item may emit currentChanged; the explicit select(-1, -1) and
    // selectionChanged call also cover the case where the index was already invalid and no signal
    // is emitted.
    m_tree->selectionModel()->setCurrentIndex({}, QItemSelectionModel::Clear);
    m_editor.select(-1, -1);
    selectionChanged();
    refreshCount();
    // All notes are shown together in one error message, one per line.
    if (!notes.isEmpty())
        m_notifier.error(this, notes.join(QLatin1Char('\n')));
}

void TFMeter_Bus::selectionChanged()
{
    // During Delete_Items the view moves its current item off the rows being removed; ignoring
    // that move keeps the editor's selection on the item that is being deleted.
    if (m_removing)
        return;
    // The root or an invalid index gives -1, -1.
    const auto [node, variable] = m_model->position(m_tree->currentIndex());
    m_editor.select(node, variable);
    // Filling the pages changes the type and dimension combos, whose signals would run
    // applyVariableLayout on half-filled pages; the flag blocks that until the single call after
    // the switch.
    m_filling = true;
    // Switches on the editor's view of the selection, so, for example, the root item gives
    // Selected::None.
    switch (m_editor.selection()) {
    case Selected::None:
        // Empty records clear both pages and also become the fallback values for pickedIndex.
        showNode(TNodo{});
        showVariable(TVariabile{});
        break;
    case Selected::Node:
        showNode(m_editor.nodes().at(node));
        showVariable(TVariabile{});
        m_pages->setCurrentIndex(kNodesPage);
        break;
    case Selected::Variable:
        showNode(m_editor.nodes().at(node));
        showVariable(m_editor.nodes().at(node).Var_List.at(variable));
        m_pages->setCurrentIndex(kVariablesPage);
        break;
    }
    m_filling = false;
    applyVariableLayout();
    refreshButtons();
}

void TFMeter_Bus::showNode(const TNodo &node)
{
    // A copy is kept so that nodeForm can return stored values for combos that show no entry.
    m_shownNode = node;
    m_enableNode->setChecked(node.Enable);
    m_nodeDescription->setText(node.Description);
    (node.usesSecondaryId() ? m_secondary : m_primary)->setChecked(true);
    m_primaryId->setText(QString::number(node.Node_ID_Primary));
    m_secondaryId->setText(QString::number(node.Node_ID_Secondary));
    m_primaryId->setEnabled(!node.usesSecondaryId());
    m_secondaryId->setEnabled(node.usesSecondaryId());
    m_nodeState->setChecked(node.Node_State != 0);
    m_identNum->setChecked(node.Ident_Num != 0);
    showIndex(m_swapIdent, node.Swap_Ident);
    m_bcdToIntIn->setChecked(node.BCDtoINT_IN != 0);
    m_sendSnk->setChecked(node.Send_SNK != 0);
    m_resetApp->setChecked(node.Reset_App != 0);
    showIndex(m_varListType, node.Var_List_Type);
    showIndex(m_cutAfter, node.Cut_After);
}

void TFMeter_Bus::showVariable(const TVariabile &variable)
{
    // A copy is kept so that variableForm can return stored values for combos that show no entry.
    m_shownVariable = variable;
    m_enableVariable->setChecked(variable.Enable);
    m_variableDescription->setText(variable.Description);
    showIndex(m_type, variable.Type_Of_Data);
    m_vifAscii->setText(variable.VIF_ASCII);
    showIndex(m_function, variable.Function_Field);
    showIndex(m_dimension, variable.Dimension);
    m_length->setText(QString::number(variable.Length));
    showIndex(m_unit, variable.Unita);
    m_scale->setChecked(variable.Scale);
    m_storage->setText(QString::number(variable.Storage_Number));
    m_tariff->setText(QString::number(variable.Tariff));
    showIndex(m_vife, variable.VIFE);
    m_bcdToInt->setChecked(variable.BCDtoINT);
    m_swap->setChecked(variable.SWAP != 0);
    m_tpModRegs->setChecked(variable.TP_Mod_Regs);
    m_position->setText(QString::number(variable.Position));
    showIndex(m_postOperation, variable.Post_Operation);
    m_forceInteger32->setChecked(variable.ForceInteger32);
}

// Which rows the variable page shows: by the list type of the node the variable belongs to,
// and by the model (type 21 reads neither scale nor the conversion flags).
void TFMeter_Bus::applyVariableLayout()
{
    // selectionChanged calls this once the pages are fully filled.
    if (m_filling)
        return;
    const int node = m_editor.selectedNode();
    // List type 1 lays out variables by position; with no node selected the layout is by type.
    // E.g. a node with Var_List_Type 1 hides type, VIF ASCII, function, unit, storage, tariff and
    // VIFE, and shows position.
    const bool byPosition = node >= 0 && m_editor.nodes().at(node).Var_List_Type == 1;
    const bool byType = !byPosition;
    const bool type10 = m_session.modelType() != 21;
    const auto show = [](QWidget *label, QWidget *control, bool visible) {
        if (label)
            label->setVisible(visible);
        control->setVisible(visible);
    };
    show(m_typeLabel, m_type, byType);
    show(m_vifAsciiLabel, m_vifAscii, byType);
    show(m_functionLabel, m_function, byType);
    show(m_unitLabel, m_unit, byType);
    show(m_storageLabel, m_storage, byType);
    show(m_tariffLabel, m_tariff, byType);
    show(m_vifeLabel, m_vife, byType);
    // Force Integer32 needs both the layout by type and a model other than 21.
    show(nullptr, m_forceInteger32, byType && type10);
    show(m_positionLabel, m_position, byPosition);
    show(nullptr, m_scale, type10);
    show(nullptr, m_bcdToInt, type10);
    show(nullptr, m_swap, type10);
    // The six-byte form is a choice of time points only.
    show(nullptr, m_tpModRegs, type10 && m_type->currentIndex() == data_type::TimePoint);
    // These follow the combos' current entries, so they react to unsaved edits: VIF ASCII is
    // editable only for the VIF ASCII type, and length only for a variable-length dimension.
    m_vifAscii->setEnabled(m_type->currentIndex() == data_type::VifAscii);
    m_length->setEnabled(m_dimension->currentIndex() == dimension::VariableLength);
}

void TFMeter_Bus::refreshButtons()
{
    const Selected selected = m_editor.selection();
    // Entry 764 or 782 is shown when a click will modify the selected item, and 763 or 781 when it
    // will add one.
    m_nodeButton->setText(text(selected == Selected::Node ? 764 : 763));
    m_variableButton->setText(text(selected == Selected::Variable ? 782 : 781));
    // Paste actions are enabled only while the shared clipboard holds a variable or a node.
    m_pasteVariable->setEnabled(m_editor.clipboard().variable.has_value());
    m_pasteNode->setEnabled(m_editor.clipboard().node.has_value());
}

void TFMeter_Bus::refreshCount()
{
    m_bytesUsed->setText(m_editor.bytesUsedText());
}

void TFMeter_Bus::selectItem(int node, int variable)
{
    // Example: (-1, x) gives the root, (2, -1) the third node and (2, 0) that node's first
    // variable.
    const QModelIndex index = node < 0       ? m_model->rootIndex()
                              : variable < 0 ? m_model->nodeIndex(node)
                                             : m_model->variableIndex(node, variable);
    // setCurrentIndex emits currentChanged only when the index changes, so selectionChanged is
    // also called directly below.
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
    selectionChanged();
}

// The ID fields are passed as raw text for the editor to check; combos go through pickedIndex so
// that entries they cannot show keep their stored values.
NodeForm TFMeter_Bus::nodeForm() const
{
    NodeForm form;
    TNodo &n = form.fields;
    n.Enable = m_enableNode->isChecked();
    n.Description = m_nodeDescription->text();
    // The secondary radio gives ID type 1, the primary radio 0.
    n.Node_ID_Type = m_secondary->isChecked() ? 1 : 0;
    n.Node_State = m_nodeState->isChecked() ? 1 : 0;
    n.Ident_Num = m_identNum->isChecked() ? 1 : 0;
    n.Swap_Ident = pickedIndex(m_swapIdent, m_shownNode.Swap_Ident);
    n.BCDtoINT_IN = m_bcdToIntIn->isChecked() ? 1 : 0;
    n.Send_SNK = m_sendSnk->isChecked() ? 1 : 0;
    n.Reset_App = m_resetApp->isChecked() ? 1 : 0;
    n.Var_List_Type = pickedIndex(m_varListType, m_shownNode.Var_List_Type);
    n.Cut_After = pickedIndex(m_cutAfter, m_shownNode.Cut_After);
    form.primaryId = m_primaryId->text();
    form.secondaryId = m_secondaryId->text();
    return form;
}

// Storage number, tariff, length and position are passed as raw text for the editor to parse;
// combos fall back to the shown variable's values.
VariableForm TFMeter_Bus::variableForm() const
{
    VariableForm form;
    TVariabile &v = form.fields;
    const TVariabile &shown = m_shownVariable;
    v.Enable = m_enableVariable->isChecked();
    v.Description = m_variableDescription->text();
    v.Type_Of_Data = pickedIndex(m_type, shown.Type_Of_Data);
    v.VIF_ASCII = m_vifAscii->text();
    v.Function_Field = pickedIndex(m_function, shown.Function_Field);
    v.Dimension = pickedIndex(m_dimension, shown.Dimension);
    v.Unita = pickedIndex(m_unit, shown.Unita);
    v.Scale = m_scale->isChecked();
    v.VIFE = pickedIndex(m_vife, shown.VIFE);
    v.BCDtoINT = m_bcdToInt->isChecked();
    v.SWAP = m_swap->isChecked() ? 1 : 0;
    v.TP_Mod_Regs = m_tpModRegs->isChecked();
    v.Post_Operation = pickedIndex(m_postOperation, shown.Post_Operation);
    v.ForceInteger32 = m_forceInteger32->isChecked();
    form.storageNumber = m_storage->text();
    form.tariff = m_tariff->text();
    form.length = m_length->text();
    form.position = m_position->text();
    return form;
}

void TFMeter_Bus::Btn_NodeClick()
{
    // Both values are read before applyNode changes the editor: the selection decides modify or
    // add, and the node count shows whether a node was really appended.
    const bool modifying = m_editor.selection() == Selected::Node;
    const qsizetype before = m_editor.nodes().size();
    // On success the result holds the index of the node; on failure only a message is shown and
    // the model is left untouched.
    auto result = m_editor.applyNode(nodeForm());
    if (!result) {
        m_notifier.error(this, result.error().message);
        return;
    }
    if (modifying) {
        // After a modification the pages are refilled from the stored node, showing any values the
        // editor adjusted.
        m_model->nodeChanged(result.value());
        selectionChanged();
    } else if (m_editor.nodes().size() > before) {
        // The model must learn of the new row before selectItem asks it for that row's index.
        m_model->nodeAppended();
        selectItem(result.value(), -1);
    }
    refreshCount();
}

void TFMeter_Bus::Btn_VarClick()
{
    const bool modifying = m_editor.selection() == Selected::Variable;
    // The node is read before applyVariable and used for the model calls below.
    const int node = m_editor.selectedNode();
    auto result = m_editor.applyVariable(variableForm());
    if (!result) {
        m_notifier.error(this, result.error().message);
        return;
    }
    if (modifying) {
        m_model->variableChanged(node, result.value());
        selectionChanged();
    } else {
        // The row is announced first, then the node is expanded so that the new variable can be
        // selected and scrolled to.
        m_model->variableAppended(node);
        m_tree->expand(m_model->nodeIndex(node));
        selectItem(node, result.value());
    }
    refreshCount();
}

void TFMeter_Bus::Delete_Items()
{
    // The editor picks the question's text entry to suit what is selected.
    if (!m_notifier.question(this, text(m_editor.deleteQuestionEntry())))
        return;
    const int node = m_editor.selectedNode();
    const int variable = m_editor.selectedVariable();
    // The view moves its current item away from the rows being removed; that move must not
    // change what is deleted.
    m_removing = true;
    // The callback runs inside the model's removal announcement; it re-selects the captured item
    // right before deleting, so deleteSelected acts on what the user confirmed.
    m_model->removeItem(node, variable, [this, node, variable] {
        m_editor.select(node, variable);
        m_editor.deleteSelected();
    });
    // With the flag cleared, the current item is cleared and the pages are emptied through
    // selectionChanged.
    m_removing = false;
    m_tree->setCurrentIndex({});
    selectionChanged();
    refreshCount();
}

void TFMeter_Bus::Copy_Variable()
{
    if (const Status copied = m_editor.copyVariable(); !copied)
        m_notifier.error(this, copied.error().message);
    // Buttons are refreshed even after an error, so the paste actions match the clipboard.
    refreshButtons();
}

void TFMeter_Bus::Paste_Variable()
{
    // The variable is pasted into the selected node; that node is read first so the model is told
    // about the right one.
    const int node = m_editor.selectedNode();
    auto pasted = m_editor.pasteVariable();
    if (!pasted) {
        m_notifier.error(this, pasted.error().message);
        return;
    }
    m_model->variableAppended(node);
    m_tree->expand(m_model->nodeIndex(node));
    refreshCount();
}

void TFMeter_Bus::Copy_Node()
{
    if (const Status copied = m_editor.copyNode(); !copied)
        m_notifier.error(this, copied.error().message);
    refreshButtons();
}

void TFMeter_Bus::Paste_Node()
{
    // Refers to the shared clipboard's optional node copy.
    const auto &copy = m_editor.clipboard().node;
    if (!copy) {
        // Entry 795 is shown when no node has been copied.
        m_notifier.error(this, text(795));
        return;
    }
    // The new-ID dialog starts with the copied node's ID type and IDs.
    m_newId->preset(copy->Node_ID_Type, copy->Node_ID_Primary, copy->Node_ID_Secondary);
    // The check runs when the user confirms: it returns the editor's error message on failure and
    // nullopt on success, and the model is told about the new node only on success.
    m_newId->setAcceptCheck(
        [this](int idType, const QString &primary, const QString &secondary) -> std::optional<QString> {
            auto pasted = m_editor.pasteNode(idType, primary, secondary);
            if (!pasted)
                return pasted.error().message;
            m_model->nodeAppended();
            return std::nullopt;
        });
    m_newId->exec();
    // The byte count is refreshed whether or not a node was pasted.
    refreshCount();
}

void TFMeter_Bus::Btn_ImportClick()
{
    // Goes through m_fileDialogs, so substituted dialogs are used here too.
    const QString path =
        m_fileDialogs->openFileName(this, text(747), m_session.project().folder(), QStringLiteral("XML File (*.xml)"));
    if (path.isEmpty())
        return;
    // Question 799 is asked only when a network file already exists; refusing it cancels the
    // import.
    if (m_editor.networkFileExists() && !m_notifier.question(this, text(799)))
        return;
    auto imported = m_editor.importNetwork(path);
    if (!imported) {
        m_notifier.error(this, imported.error().message);
        return;
    }
    // An import replaces the whole list, so the model is reset instead of being told about single
    // rows.
    m_model->resetNetwork();
    m_tree->expand(m_model->rootIndex());
    m_tree->setCurrentIndex({});
    selectionChanged();
    refreshCount();
    // The value of a successful import is a list of notes, shown together as one warning.
    if (!imported->isEmpty())
        m_notifier.warning(this, imported->join(QLatin1Char('\n')));
}

void TFMeter_Bus::Btn_Export_MapClick()
{
    SaveDialogRequest request;
    request.caption = text(906);
    request.folder = m_session.project().folder();
    request.filter = QStringLiteral("comma-separated value (*.csv)");
    const QString chosen = m_fileDialogs->saveFileName(this, request);
    if (chosen.isEmpty())
        return;
    // The editor derives the map's file path from the chosen name before it writes the map.
    if (const Status written = m_editor.exportMap(MeterBusEditor::mapFilePath(chosen)); !written)
        m_notifier.error(this, written.error().message);
}

void TFMeter_Bus::Btn_SNMPClick()
{
    // Without an SNMP access callback the button does nothing.
    if (!m_snmpAccess)
        return;
    // The callback receives rows built from the nodes; its result is applied only when it holds a
    // value.
    if (const auto accepted = m_snmpAccess(snmpAccessRows(m_editor.nodes())))
        m_editor.applySnmpAccess(*accepted);
}

void TFMeter_Bus::Btn_OKClick()
{
    // The order is: a blocking error, then each warning, then an optional question that can
    // cancel, then saving; the dialog is accepted only once saving succeeds.
    const OkReview review = m_editor.reviewOk();
    if (review.error) {
        m_notifier.error(this, *review.error);
        return;
    }
    for (const QString &warning : review.warnings)
        m_notifier.warning(this, warning);
    if (review.question && !m_notifier.warningQuestion(this, *review.question))
        return;
    if (const Status saved = m_editor.save(); !saved) {
        m_notifier.error(this, saved.error().message);
        return;
    }
    accept();
}

void TFMeter_Bus::reject()
{
    // Question 798 is asked only when the editor reports changes; the Escape key also goes through
    // reject, so it asks too.
    if (m_editor.isChanged() && !m_notifier.question(this, text(798)))
        return;
    QDialog::reject();
}

} // namespace tessaro::mbus
