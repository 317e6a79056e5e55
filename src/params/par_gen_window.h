#pragma once

#include "lang/language_aware.h"
#include "params/pargen_editor.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tessaro {

class Notifier;
class Session;

// The general parameter window: the Ethernet box and the model's protocol box, filled from the
// project's ParGen.xml each time it is shown, checked and written on OK. The window holds no
// rule of its own about values: the parameter description, the checks and the file belong to
// the core; the window binds its controls to the core's value set.
class TFParGen : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    // Message boxes go through the notifier, so that a test can answer them without a modal
    // box blocking an offscreen run; the first form uses a notifier of its own.
    explicit TFParGen(Session &session, QWidget *parent = nullptr);
    TFParGen(Session &session, Notifier &notifier, QWidget *parent = nullptr);
    ~TFParGen() override;

    void Set_Lang() override;

    // Is_Change: set by every edit, selection or check-box change after the window was filled.
    bool isChanged() const { return m_isChange; }
    // Num_Modbus_Polls as computed at the last show.
    int numModbusPolls() const { return m_editor->derivedInputs().modbusPolls; }
    // Whether the box of that object name is expanded (true for a box the model does not show).
    bool isBoxExpanded(const QString &boxName) const { return m_expanded.value(boxName, true); }

    // Showing the window (exec, open or show) re-reads ParGen.xml and starts from it.
    void setVisible(bool visible) override;
    // Cancel, Escape and the close box: asks first when something was changed.
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Caption of a control: a text table entry (or two, for a label that wraps onto a second
    // line) or a fixed English text used in every language.
    struct Caption
    {
        int entry = -1;
        int secondEntry = -1;
        const char16_t *fixed = nullptr;
    };
    enum class CaptionTarget { Text, Title, ToolTip, Item };
    struct CaptionBinding
    {
        QWidget *widget = nullptr;
        Caption caption;
        CaptionTarget target = CaptionTarget::Text;
        int item = 0;
    };

    // A control that shows one key of the value set.
    enum class BindingKind { Edit, Check, List, TextChoice, SnmpVersion, WorkingMode };
    struct Binding
    {
        QWidget *widget = nullptr;
        QString key;
        BindingKind kind = BindingKind::Edit;
    };

    struct Placed
    {
        QWidget *widget = nullptr;
        int dy = 0;
        std::function<bool()> shown; // null: shown with its row
    };
    struct Row
    {
        QList<Placed> widgets;
        int advance = 34; // from this row's top to the next one's
        int height = 21;  // from the row top to its bottom edge
        std::function<bool()> shown;
    };
    struct Box
    {
        QGroupBox *group = nullptr;
        QToolButton *collapse = nullptr;
        QToolButton *expand = nullptr;
        QList<Row> rows;
    };

    // The SNMP v3 controls of one group (Ethernet box of the agents, SNMP box of type 20).
    struct SnmpGroup
    {
        QComboBox *version = nullptr;
        QLineEdit *user = nullptr;
        QComboBox *securityLevel = nullptr;
        QLineEdit *authority = nullptr;
        QComboBox *authorityMode = nullptr;
        QLineEdit *privacy = nullptr;
        QCheckBox *hex = nullptr; // Ethernet box only
        QComboBox *privacyMode = nullptr;
    };

    // Building (par_gen_window_rows.cpp).
    void buildWindow();
    void buildEthernetBox();
    void buildProtocolBox();
    Box &addBox(const QString &name, Caption caption);
    Row &addRow(Box &box, std::function<bool()> shown = {});
    QLabel *addLabel(Row &row, Caption caption, int width = 146);
    QLineEdit *addEdit(Row &row, const QString &name, const QString &key, int x = 156, int width = 132);
    QCheckBox *addCheck(Row &row, const QString &name, const QString &key, Caption caption, int width = 280);
    QComboBox *addList(Row &row, const QString &name, const QString &key, int x = 156, int width = 132);
    void octetRows(Box &box, const QString &namePrefix, const QString &keyPrefix, Caption ip, Caption mask,
                   Caption gateway, const QString &gatewayFlagKey, const QString &gatewayCheckName);
    void editRow(Box &box, Caption caption, const QString &name, const QString &key, std::function<bool()> shown = {});
    void listRow(Box &box, Caption caption, const QString &name, const QString &key, std::function<bool()> shown = {});
    void checkRow(Box &box, Caption caption, const QString &name, const QString &key);
    // A check box with the field it enables on the same row.
    void checkEditRow(Box &box, Caption caption, const QString &checkName, const QString &flagKey,
                      const QString &editName, const QString &key, int fieldX = 156);
    void snmpRows(Box &box, SnmpGroup &group, const QString &namePrefix, bool withHex, std::function<bool()> shown);
    void processSizeRows(Box &box);
    void workingModeRow(Box &box);
    void captionFor(QWidget *widget, Caption caption, CaptionTarget target = CaptionTarget::Text, int item = 0);
    void listItems(QComboBox *list, const QString &key, const QList<int> &entries = {});

    // Behaviour (par_gen_window.cpp).
    void FormCreate();
    void FormShow();
    void Btn_OKClick();
    void relayout();
    // Widens what a translation's texts need: returns the box width that holds every row.
    int fitTexts();
    void layoutBox(Box &box, int top);
    void setExpanded(Box &box, bool expanded);
    void fillControls(const ParGenValues &values);
    ParGenValues collectValues() const;
    // The caption of the row that holds a control (its first label), for messages.
    QString rowCaption(const QWidget *control) const;
    void updateDependentStates();
    void updateSnmpGroup(SnmpGroup &group);
    void onTextChanged(QLineEdit *edit);
    void onAutoCalcToggled(bool on);
    void onSingleSlaveToggled(bool on);
    void markChanged();
    int textLimit(QLineEdit *edit) const;

    Session &m_session;
    ModelType m_type;
    std::unique_ptr<Notifier> m_ownNotifier; // when none was given
    Notifier *m_notifier = nullptr;

    QLabel *m_subTitle = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QList<Box> m_boxes; // the Ethernet box, then the protocol box
    QHash<QString, bool> m_expanded;
    QList<CaptionBinding> m_captions;
    QList<Binding> m_bindings;
    QHash<QLineEdit *, QString> m_lastText;      // text before the latest edit (length limits)
    QHash<QLineEdit *, QLineEdit *> m_nextOctet; // "." moves there; nullptr swallows it
    QList<QLineEdit *> m_lowerCase;
    QHash<QAbstractButton *, QList<QWidget *>> m_enabledBy; // fields usable while their box is ticked

    SnmpGroup m_ethernetSnmp;
    SnmpGroup m_boxSnmp;
    QComboBox *m_mapType = nullptr;
    QCheckBox *m_autoCalc = nullptr;
    int m_boxWidth = 296; // the boxes' width, wider when a translation needs it
    int m_fieldShift = 0; // how far the column of fields moved right for a translation
    QRadioButton *m_normalMode = nullptr;
    QRadioButton *m_singleSlaveMode = nullptr;
    QLineEdit *m_nbOut = nullptr;

    // The working copy as read at the last showing: keys the window does not show are
    // written back as they were read.
    std::optional<ParGenEditor> m_editor;
    bool m_filling = false;
    bool m_isChange = false;
};

} // namespace tessaro
