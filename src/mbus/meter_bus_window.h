#pragma once

#include "lang/language_aware.h"
#include "mbus/mbus_editor.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeView;
class QWidget;

namespace tessaro {
class FileDialogs;
class Notifier;
class Session;
} // namespace tessaro

namespace tessaro::mbus {

class MeterBusTreeModel;
class TFNewIDNode;

// "M-Bus Network" (model types 10 and 21): the network as a tree, a page for the selected
// node and one for the selected variable, the byte count, Import Network, Export Add Map and,
// on type 21, the SNMP access table. The window binds its controls to MeterBusEditor, which
// holds the network, the checks and the files.
class TFMeter_Bus : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    // The clipboard outlives the window's showings (Copy in one showing, Paste in a later one).
    TFMeter_Bus(Session &session, Notifier &notifier, MBusClipboard &clipboard, QWidget *parent = nullptr);
    ~TFMeter_Bus() override;

    void Set_Lang() override;
    // Replaces the open and save dialogs (tests); null restores the standard dialogs.
    void setFileDialogs(FileDialogs *dialogs);

    // What the SNMP Access button opens (type 21): it gets the rows and gives back the accepted
    // rows, or nullopt on Cancel.
    using SnmpAccessEditor = std::function<std::optional<QList<QStringList>>(const QList<QStringList> &rows)>;
    void setSnmpAccessEditor(SnmpAccessEditor editor) { m_snmpAccess = std::move(editor); }

    // Every showing reads the files again and starts from them.
    void setVisible(bool visible) override;
    // Cancel, Escape and the close box: asks first when something was changed.
    void reject() override;

    const MeterBusEditor &editor() const { return m_editor; }
    QTreeView *tree() const { return m_tree; }
    MeterBusTreeModel *treeModel() const { return m_model; }
    TFNewIDNode *newIdDialog() const { return m_newId; }

    // The operations of the buttons and the popup menu.
    void FormShow();
    void Btn_NodeClick();
    void Btn_VarClick();
    void Delete_Items();
    void Copy_Variable();
    void Paste_Variable();
    void Copy_Node();
    void Paste_Node();
    void Btn_ImportClick();
    void Btn_Export_MapClick();
    void Btn_SNMPClick();
    void Btn_OKClick();

private:
    void buildNodePage(QWidget *page);
    void buildVariablePage(QWidget *page);
    void selectionChanged();
    void showNode(const TNodo &node);
    void showVariable(const TVariabile &variable);
    void applyVariableLayout();
    void refreshCount();
    void refreshButtons();
    void selectItem(int node, int variable);
    NodeForm nodeForm() const;
    VariableForm variableForm() const;
    QString text(int entry) const;

    Session &m_session;
    Notifier &m_notifier;
    std::unique_ptr<FileDialogs> m_standardDialogs;
    FileDialogs *m_fileDialogs = nullptr;
    MeterBusEditor m_editor;
    SnmpAccessEditor m_snmpAccess;
    // What the pages show: a list whose value is outside its entries shows none and keeps it.
    TNodo m_shownNode;
    TVariabile m_shownVariable;
    bool m_filling = false;
    bool m_removing = false;

    MeterBusTreeModel *m_model = nullptr;
    TFNewIDNode *m_newId = nullptr;
    QLabel *m_subTitle = nullptr;
    QTreeView *m_tree = nullptr;
    QLabel *m_bytesUsed = nullptr;
    QTabWidget *m_pages = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_deleteItems = nullptr;
    QAction *m_copyVariable = nullptr;
    QAction *m_pasteVariable = nullptr;
    QAction *m_copyNode = nullptr;
    QAction *m_pasteNode = nullptr;

    // Node page.
    QCheckBox *m_enableNode = nullptr;
    QLabel *m_nodeDescriptionLabel = nullptr;
    QLineEdit *m_nodeDescription = nullptr;
    QRadioButton *m_primary = nullptr;
    QRadioButton *m_secondary = nullptr;
    QLineEdit *m_primaryId = nullptr;
    QLineEdit *m_secondaryId = nullptr;
    QCheckBox *m_nodeState = nullptr;
    QCheckBox *m_identNum = nullptr;
    QLabel *m_swapIdentLabel = nullptr;
    QComboBox *m_swapIdent = nullptr;
    QCheckBox *m_bcdToIntIn = nullptr;
    QCheckBox *m_sendSnk = nullptr;
    QCheckBox *m_resetApp = nullptr;
    QLabel *m_varListTypeLabel = nullptr;
    QComboBox *m_varListType = nullptr;
    QLabel *m_cutAfterLabel = nullptr;
    QComboBox *m_cutAfter = nullptr;
    QLabel *m_framesLabel = nullptr;
    QPushButton *m_nodeButton = nullptr;

    // Variable page: each row is a label and its control, shown by the node's list type.
    QCheckBox *m_enableVariable = nullptr;
    QLabel *m_variableDescriptionLabel = nullptr;
    QLineEdit *m_variableDescription = nullptr;
    QLabel *m_typeLabel = nullptr;
    QComboBox *m_type = nullptr;
    QLabel *m_vifAsciiLabel = nullptr;
    QLineEdit *m_vifAscii = nullptr;
    QLabel *m_functionLabel = nullptr;
    QComboBox *m_function = nullptr;
    QLabel *m_dimensionLabel = nullptr;
    QComboBox *m_dimension = nullptr;
    QLabel *m_lengthLabel = nullptr;
    QLineEdit *m_length = nullptr;
    QLabel *m_unitLabel = nullptr;
    QComboBox *m_unit = nullptr;
    QCheckBox *m_scale = nullptr;
    QLabel *m_storageLabel = nullptr;
    QLineEdit *m_storage = nullptr;
    QLabel *m_tariffLabel = nullptr;
    QLineEdit *m_tariff = nullptr;
    QLabel *m_vifeLabel = nullptr;
    QComboBox *m_vife = nullptr;
    QCheckBox *m_bcdToInt = nullptr;
    QCheckBox *m_swap = nullptr;
    QCheckBox *m_tpModRegs = nullptr;
    QLabel *m_positionLabel = nullptr;
    QLineEdit *m_position = nullptr;
    QLabel *m_postOperationLabel = nullptr;
    QComboBox *m_postOperation = nullptr;
    QCheckBox *m_forceInteger32 = nullptr;
    QPushButton *m_variableButton = nullptr;

    QPushButton *m_import = nullptr;
    QPushButton *m_exportMap = nullptr;
    QPushButton *m_snmp = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace tessaro::mbus
