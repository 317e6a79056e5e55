/*
 * Holds the M-Bus network editor's state and the operations on it: a node list, a selection held
 * as two indices, a flag for unsaved changes, and flags for how whole the last load was. open
 * reads the byte limits from ParGen.xml and then the network file; applyNode and applyVariable
 * check typed text and either replace the selected item or append a new one. Copy and paste go
 * through a clipboard shared by reference, and a copy loses its trap settings and post operation.
 * reviewOk measures the data area to decide between error, warnings and a question, and save
 * writes ParGen.xml before the network file. checkStoredNetwork and saveStoredNetwork run the same
 * open, review and save on a throwaway editor.
 */
#include "mbus/mbus_editor.h"

#include "common/atomic_file.h"
#include "common/number_conversion.h"
#include "common/xml_file.h"
#include "lang/text_table.h"
#include "mbus/mbus_lists.h"
#include "mbus/mbus_snmp_access.h"
#include "params/pargen_reader.h"

#include <QFileInfo>

namespace tessaro::mbus {

namespace {

// The largest output area of model type 10.
constexpr qint64 kMaxOutputBytes = 1439;

// Text that does not parse as a whole number becomes -1, so a range check whose minimum is 0
// rejects it; "abc" and "-5" both fail inRange(value, 0, max).
qint64 numberOrMinusOne(const QString &text)
{
    return parseWholeNumber64(text).value_or(-1);
}

// Both limits are inclusive.
bool inRange(qint64 value, qint64 minimum, qint64 maximum)
{
    return value >= minimum && value <= maximum;
}

TrapSettings noTrap()
{
    return {};
}

// A copy carries neither the post operation nor the SNMP settings.
TVariabile copiedVariable(TVariabile variable)
{
    variable.Post_Operation = 0;
    variable.Var = noTrap();
    return variable;
}

// A field of the map; one holding the separator, a quote or a line break is quoted.
QString mapField(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quotedText = text;
    // Quotes inside the field are doubled before the whole field is wrapped, so a"b; becomes
    // "a""b;".
    quotedText.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quotedText + QLatin1Char('"');
}

} // namespace

MeterBusEditor::MeterBusEditor(ModelType type, const TextTable &texts, MBusClipboard &clipboard)
    : m_type(type), m_texts(texts), m_clipboard(clipboard)
{
}

QString MeterBusEditor::text(int entry) const
{
    return m_texts.text(entry);
}

QStringList MeterBusEditor::open(const QString &networkPath, const QString &parGenPath)
{
    QStringList notes;
    m_networkPath = networkPath;
    m_parGenPath = parGenPath;
    // The list, the selection and the flags are reset before anything is read, so a failed read
    // leaves an empty network and not the one shown before.
    Nodi_List.clear();
    IND_NODO = IND_VAR = -1;
    Is_Change = false;
    m_loadedWhole = true;
    m_loadedComplete = true;
    m_problems.clear();

    // The defaults are the SNMP area size on type 21 and 1439 otherwise; they stay in force when
    // ParGen.xml fails to load, and that failure is only noted while the network is still read.
    Num_Byte_Par_Gen = m_type == 21 ? kSnmpDataAreaSize : kMaxOutputBytes;
    Working_Mode = 0;
    Auto_Calc_Byte_Used = false;
    auto parGen = ParGenReader::load(parGenPath);
    if (!parGen) {
        notes << parGen.error().message;
    } else {
        // Single slave mode moves the data area on type 21 as well.
        Working_Mode = parGen->integer(QStringLiteral("Working_mode"), 0);
        if (m_type != 21) {
            Num_Byte_Par_Gen = parGen->integer(QStringLiteral("PROFINET_NB_OUT"), kMaxOutputBytes);
            // Auto calculation is on only when the text is exactly "1".
            Auto_Calc_Byte_Used = parGen->text(QStringLiteral("PROFINET_AUTO_CALC_BYTE")) == QStringLiteral("1");
        }
    }

    auto read = loadNetworkFile(networkPath, m_type);
    if (!read) {
        notes << read.error().message;
        // Nothing of the file is shown: OK must not replace it with an empty network unasked.
        m_loadedWhole = m_loadedComplete = false;
        return notes;
    }
    Nodi_List = std::move(read->nodes);
    // Lossless and complete are kept apart: a file may load complete yet not lossless, and only
    // lossless decides whether OK asks before replacing it.
    m_loadedWhole = read->lossless();
    m_loadedComplete = read->complete();
    m_problems = read->problems;
    // Every problem goes into m_problems, but values outside their lists are left out of the notes
    // returned.
    for (const ReadProblem &problem : read->problems)
        if (problem.kind != ReadProblemKind::OutsideList)
            notes << problem.message;
    return notes;
}

Selected MeterBusEditor::selection() const
{
    // The selection is derived from the indices alone: no node means nothing, otherwise a negative
    // variable index means the node itself.
    if (IND_NODO < 0)
        return Selected::None;
    return IND_VAR < 0 ? Selected::Node : Selected::Variable;
}

void MeterBusEditor::select(int node, int variable)
{
    // An out-of-range node clears both indices, while an out-of-range variable only falls back to
    // the node: select(2, 9) on a node with 3 variables selects node 2.
    if (node < 0 || node >= Nodi_List.size()) {
        IND_NODO = IND_VAR = -1;
        return;
    }
    IND_NODO = node;
    IND_VAR = variable >= 0 && variable < Nodi_List.at(node).Var_List.size() ? variable : -1;
}

// Checks the ID of the candidate's own kind against its range, returning primaryEntry or
// secondaryEntry, then compares active IDs with every other node and returns entry 789 on the
// first duplicate; exceptNode skips the node being modified, and sameKindOnly skips nodes of the
// other ID kind.
std::optional<QString> MeterBusEditor::checkNodeId(const TNodo &candidate, int exceptNode, bool sameKindOnly,
                                                   int primaryEntry, int secondaryEntry) const
{
    if (candidate.usesSecondaryId()) {
        if (!inRange(candidate.Node_ID_Secondary, 0, kMaxSecondaryId))
            return text(secondaryEntry);
    } else if (!inRange(candidate.Node_ID_Primary, 0, kMaxPrimaryId)) {
        return text(primaryEntry);
    }
    for (int n = 0; n < Nodi_List.size(); ++n) {
        if (n == exceptNode)
            continue;
        const TNodo &other = Nodi_List.at(n);
        if (sameKindOnly && other.usesSecondaryId() != candidate.usesSecondaryId())
            continue;
        if (other.activeId() == candidate.activeId())
            return text(789);
    }
    return std::nullopt;
}

Result<int> MeterBusEditor::applyNode(const NodeForm &form)
{
    const bool modifying = selection() == Selected::Node;
    // Modifying starts from the selected node only so its variables and trap settings can be
    // carried over, because the assignment from form.fields replaces every field.
    TNodo node = modifying ? Nodi_List.at(IND_NODO) : TNodo{};
    // The page's fields; the variables and the SNMP settings stay with the node.
    const QList<TVariabile> variables = node.Var_List;
    const TrapSettings state = node.NS;
    const TrapSettings ident = node.IN;
    const qint64 oldPrimary = node.Node_ID_Primary;
    const qint64 oldSecondary = node.Node_ID_Secondary;
    node = form.fields;
    node.Var_List = variables;
    node.NS = state;
    node.IN = ident;
    // The ID of the chosen kind is checked; the other one is kept when its text is no number.
    const qint64 primary = numberOrMinusOne(form.primaryId);
    const qint64 secondary = numberOrMinusOne(form.secondaryId);
    // Only the ID of the unused kind falls back: a secondary-ID node typed with an empty primary
    // keeps its old primary, but a primary-ID node typed with an empty primary gets -1 and fails
    // the range check.
    node.Node_ID_Primary = node.usesSecondaryId() && primary < 0 ? oldPrimary : primary;
    node.Node_ID_Secondary = !node.usesSecondaryId() && secondary < 0 ? oldSecondary : secondary;
    // The node being modified is excluded so keeping its own ID is no duplicate; with sameKindOnly
    // false an active ID equal to any other node's active ID is refused, whatever that node's
    // kind.
    if (const auto failure = checkNodeId(node, modifying ? IND_NODO : -1, false, 787, 788))
        return makeError(*failure);
    // Set only after every check has passed, so a refused form leaves both the network and the
    // changed flag as they were.
    Is_Change = true;
    if (modifying) {
        Nodi_List[IND_NODO] = std::move(node);
        return IND_NODO;
    }
    Nodi_List.append(std::move(node));
    return int(Nodi_List.size() - 1);
}

Result<int> MeterBusEditor::applyVariable(const VariableForm &form)
{
    // Checks run in the order storage, tariff, length, position, then the node selection, and the
    // first failure's text is returned; with no node selected, a bad storage number therefore
    // reports 783, not 795.
    const qint64 storage = numberOrMinusOne(form.storageNumber);
    if (!inRange(storage, 0, kMaxStorageNumber))
        return makeError(text(783));
    const qint64 tariff = numberOrMinusOne(form.tariff);
    if (!inRange(tariff, 0, kMaxTariff))
        return makeError(text(784));
    qint64 length = 0;
    if (form.fields.Dimension == dimension::VariableLength) {
        length = numberOrMinusOne(form.length);
        if (!inRange(length, 0, kMaxVariableLength))
            return makeError(text(785));
    } else {
        // Outside the variable-length coding the length is lenient: unparsable text and negative
        // numbers become 0, and a larger number is clamped to kMaxVariableLength.
        length = qMax<qint64>(0, parseWholeNumber64(form.length).value_or(0));
        length = qMin<qint64>(length, kMaxVariableLength);
    }
    const qint64 position = numberOrMinusOne(form.position);
    if (!inRange(position, kPositionMinimum, kPositionMaximum))
        return makeError(text(786));
    if (IND_NODO < 0)
        return makeError(text(795));

    TVariabile variable = form.fields;
    variable.Storage_Number = storage;
    variable.Tariff = tariff;
    variable.Length = qint32(length);
    variable.Position = qint32(position);
    QList<TVariabile> &list = Nodi_List[IND_NODO].Var_List;
    Is_Change = true;
    if (selection() == Selected::Variable) {
        // A modified variable keeps the trap settings of the variable it replaces; a new one
        // starts with none.
        variable.Var = list.at(IND_VAR).Var;
        list[IND_VAR] = std::move(variable);
        return IND_VAR;
    }
    variable.Var = noTrap();
    list.append(std::move(variable));
    return int(list.size() - 1);
}

int MeterBusEditor::deleteQuestionEntry() const
{
    switch (selection()) {
    case Selected::None:
        return 790;
    case Selected::Node:
        return 791;
    case Selected::Variable:
        return 792;
    }
    // Reached only for a value outside the three enumerators.
    return 790;
}

void MeterBusEditor::deleteSelected()
{
    switch (selection()) {
    case Selected::None:
        // With nothing selected the whole network is deleted, but an already empty list is not
        // marked as changed.
        if (!Nodi_List.isEmpty())
            Is_Change = true;
        Nodi_List.clear();
        break;
    case Selected::Node:
        Nodi_List.removeAt(IND_NODO);
        Is_Change = true;
        break;
    case Selected::Variable:
        Nodi_List[IND_NODO].Var_List.removeAt(IND_VAR);
        Is_Change = true;
        break;
    }
    // Cleared in every case, because after a removal the old indices would point at shifted or
    // missing entries.
    IND_NODO = IND_VAR = -1;
}

Status MeterBusEditor::copyVariable()
{
    if (IND_NODO < 0)
        return makeError(text(794));
    if (IND_VAR < 0)
        return makeError(text(793));
    // The clipboard holds a value, so later edits to the network do not alter what is pasted.
    m_clipboard.variable = copiedVariable(Nodi_List.at(IND_NODO).Var_List.at(IND_VAR));
    return Status::success();
}

Result<int> MeterBusEditor::pasteVariable()
{
    if (!m_clipboard.variable)
        return makeError(text(796));
    if (IND_NODO < 0)
        return makeError(text(797));
    QList<TVariabile> &list = Nodi_List[IND_NODO].Var_List;
    // The clipboard is left as it is, so the same variable can be pasted any number of times, with
    // no check of its fields.
    list.append(*m_clipboard.variable);
    Is_Change = true;
    return int(list.size() - 1);
}

Status MeterBusEditor::copyNode()
{
    if (IND_NODO < 0)
        return makeError(text(795));
    TNodo node = Nodi_List.at(IND_NODO);
    // Both node trap settings and each variable's trap settings and post operation are cleared, as
    // copiedVariable does for a single variable.
    node.NS = noTrap();
    node.IN = noTrap();
    for (TVariabile &variable : node.Var_List)
        variable = copiedVariable(std::move(variable));
    m_clipboard.node = std::move(node);
    return Status::success();
}

Result<int> MeterBusEditor::pasteNode(int idType, const QString &primaryId, const QString &secondaryId)
{
    if (!m_clipboard.node)
        return makeError(text(795));
    TNodo node = *m_clipboard.node;
    node.Node_ID_Type = idType;
    const qint64 primary = numberOrMinusOne(primaryId);
    const qint64 secondary = numberOrMinusOne(secondaryId);
    // The ID of the chosen kind is always overwritten, even with -1, which then fails the range
    // check; the other ID is replaced only when its text parses, otherwise the copied value stays.
    if (!node.usesSecondaryId() || primary >= 0)
        node.Node_ID_Primary = primary;
    if (node.usesSecondaryId() || secondary >= 0)
        node.Node_ID_Secondary = secondary;
    // Unlike applyNode, duplicates are looked for only among nodes of the same ID kind, and the
    // range texts are 807 and 808.
    if (const auto failure = checkNodeId(node, -1, true, 807, 808))
        return makeError(*failure);
    Nodi_List.append(std::move(node));
    Is_Change = true;
    return int(Nodi_List.size() - 1);
}

NetworkLayout MeterBusEditor::layout() const
{
    // The flag passed is Working_Mode == 1, with Working_Mode as read from ParGen.xml at the last
    // open.
    return layOutNetwork(Nodi_List, m_type, Working_Mode == 1);
}

DataArea MeterBusEditor::dataArea() const
{
    return measureNetwork(Nodi_List, m_type, Working_Mode == 1);
}

qint64 MeterBusEditor::bytesUsed() const
{
    // An empty network counts 0 bytes but is shown as 1.
    return qMax<qint64>(1, dataArea().bytesUsed());
}

QString MeterBusEditor::bytesUsedText() const
{
    return text(810) + QString::number(bytesUsed());
}

OkReview MeterBusEditor::reviewOk() const
{
    OkReview review;
    // The data area's end is what must fit: in single slave mode it lies 4 bytes behind the count.
    const qint64 end = qMax<qint64>(1, dataArea().end);
    if (m_type == 21) {
        // On type 21 an end past the SNMP area is an error, whatever ParGen.xml says.
        if (end > kSnmpDataAreaSize) {
            review.error = text(936) + QString::number(kSnmpDataAreaSize);
            return review;
        }
    } else if (Auto_Calc_Byte_Used && end > kMaxOutputBytes) {
        // The output size is computed from the network, so it cannot grow past the largest area.
        review.error = text(809);
        return review;
    }
    if (end > Num_Byte_Par_Gen)
        review.warnings << text(860) + QStringLiteral(" (") + QString::number(Num_Byte_Par_Gen) + QLatin1Char(')');
    QStringList names;
    // Nodes are numbered from 1 in this warning.
    for (int n = 0; n < Nodi_List.size(); ++n)
        if (Nodi_List.at(n).Enable && !Nodi_List.at(n).isStored())
            names << QStringLiteral("%1 (%2)").arg(n + 1).arg(nodeText(Nodi_List.at(n)));
    if (!names.isEmpty()) {
        review.warnings << QStringLiteral("These nodes have no enabled variable, so the gateway will not poll them "
                                          "and they take no bytes: %1")
                               .arg(names.join(QStringLiteral(", ")));
    }
    // The question is asked only while the last load was not lossless; a successful save clears
    // that state.
    if (!m_loadedWhole)
        review.question = QStringLiteral("The M-Bus network was not read whole (see the problems shown when it was "
                                         "loaded). Saving writes only the network shown here and replaces M_Bus.xml. "
                                         "Save anyway?");
    return review;
}

Status MeterBusEditor::save()
{
    QByteArray parGenBytes;
    // ParGen.xml is touched only off type 21, with auto calculation on, and when the file exists;
    // its new text is built in memory first, so a parse failure returns before either file is
    // written.
    if (m_type != 21 && Auto_Calc_Byte_Used && !m_parGenPath.isEmpty() && QFileInfo::exists(m_parGenPath)) {
        auto document = readXmlFile(m_parGenPath);
        if (!document)
            return document.error();
        QDomElement root = documentRoot(document.value());
        if (root.isNull())
            return makeError(QStringLiteral("%1: the document does not start with its root element.")
                                 .arg(QFileInfo(m_parGenPath).fileName()));
        const QString value = QString::number(qMax<qint64>(1, dataArea().end));
        QDomElement element = childElement(root, QStringLiteral("PROFINET_NB_OUT"));
        if (element.isNull()) {
            appendTextElement(root, QStringLiteral("PROFINET_NB_OUT"), value);
        } else {
            // Every child of an existing element is removed, so the count becomes its only text.
            while (element.hasChildNodes())
                element.removeChild(element.firstChild());
            element.appendChild(document->createTextNode(value));
        }
        parGenBytes = serializeXml(document.value());
    }
    if (!parGenBytes.isEmpty()) {
        // ParGen.xml is written before M_Bus.xml, so when the second write fails the first one has
        // already been replaced.
        if (const Status written = writeFileAtomically(m_parGenPath, parGenBytes); !written)
            return written;
    }
    if (const Status written = saveNetworkFile(m_networkPath, Nodi_List, m_type); !written)
        return written;
    // After both writes the network counts as loaded whole, so reviewOk stops asking its question.
    Is_Change = false;
    m_loadedWhole = m_loadedComplete = true;
    return Status::success();
}

bool MeterBusEditor::networkFileExists() const
{
    return !m_networkPath.isEmpty() && QFileInfo::exists(m_networkPath);
}

Result<QStringList> MeterBusEditor::importNetwork(const QString &path)
{
    // Every check comes before the first assignment, so a missing, unreadable or incomplete file
    // leaves the shown network, selection and flags untouched.
    if (!QFileInfo::exists(path))
        return makeError(QStringLiteral("%1 does not exist.").arg(path));
    auto read = loadNetworkFile(path, m_type);
    if (!read)
        return read.error();
    if (!read->complete())
        return makeError(read->problemText());
    QStringList notes;
    for (const ReadProblem &problem : read->problems)
        if (problem.kind != ReadProblemKind::OutsideList)
            notes << problem.message;
    m_problems = read->problems;
    Nodi_List = std::move(read->nodes);
    IND_NODO = IND_VAR = -1;
    Is_Change = true;
    m_loadedWhole = read->lossless();
    m_loadedComplete = true;
    return notes;
}

QString MeterBusEditor::mapFilePath(const QString &chosen)
{
    // "map.CSV" is kept as it is, "map" becomes "map.csv", and "map.txt" becomes "map.txt.csv".
    if (chosen.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".csv");
}

QByteArray MeterBusEditor::mapBytes() const
{
    // Rows follow layoutItems(layout()) in order; fields are joined by "; " and each row, the
    // header included, ends in ";\r\n", giving for example "5; Boiler; Scale - Flow; 12; 2;". Only
    // the two text fields go through mapField.
    const QString separator = QStringLiteral("; ");
    QString out = QStringLiteral("ID Node; Node Description; Variable Description; Position; Length;\r\n");
    for (const LayoutItem &item : layoutItems(layout())) {
        const TNodo &node = Nodi_List.at(item.node);
        QString what;
        switch (item.kind) {
        case ItemKind::NodeState:
            what = QStringLiteral("Node State");
            break;
        case ItemKind::IdentNumber:
            what = QStringLiteral("Identification Number");
            break;
        case ItemKind::Value:
            what = node.Var_List.at(item.variable).Description;
            break;
        case ItemKind::Scale:
            what = QStringLiteral("Scale - ") + node.Var_List.at(item.variable).Description;
            break;
        }
        out += QString::number(node.activeId()) + separator + mapField(node.Description) + separator + mapField(what) +
               separator + QString::number(item.address) + separator + QString::number(item.length) +
               QStringLiteral(";\r\n");
    }
    return out.toUtf8();
}

Status MeterBusEditor::exportMap(const QString &path) const
{
    // The map is built whole in memory and written in one atomic step.
    return writeFileAtomically(path, mapBytes());
}

QString MeterBusEditor::nodeText(const TNodo &node)
{
    return QStringLiteral("ID ") + QString::number(node.activeId()) + QStringLiteral(" - ") + node.Description;
}

QString MeterBusEditor::variableText(const TVariabile &variable)
{
    return QStringLiteral("VAR - ") + variable.Description;
}

void MeterBusEditor::applySnmpAccess(const QList<QStringList> &rows)
{
    applySnmpAccessRows(Nodi_List, rows);
    // Marked as changed whether or not any row altered a value.
    Is_Change = true;
}

void MeterBusEditor::setNodes(NodeList nodes)
{
    Nodi_List = std::move(nodes);
    IND_NODO = IND_VAR = -1;
    Is_Change = true;
}

std::optional<QString> checkStoredNetwork(ModelType type, const QString &networkPath, const QString &parGenPath,
                                          const TextTable &texts)
{
    // A local clipboard is used, so the command-line check never touches the clipboard of the
    // window set.
    MBusClipboard clipboard;
    MeterBusEditor editor(type, texts, clipboard);
    const QStringList notes = editor.open(networkPath, parGenPath);
    // A network not loaded whole is reported through the open notes, before OK's own checks are
    // looked at.
    if (!editor.loadedWhole())
        return notes.join(QLatin1Char('\n'));
    return editor.reviewOk().error;
}

Result<QString> saveStoredNetwork(ModelType type, const QString &networkPath, const QString &parGenPath,
                                  const TextTable &texts)
{
    MBusClipboard clipboard;
    MeterBusEditor editor(type, texts, clipboard);
    const QStringList notes = editor.open(networkPath, parGenPath);
    if (!editor.loadedWhole())
        return makeError(notes.join(QLatin1Char('\n')));
    // Warnings are ignored here, and the question never arises because a load that was not whole
    // has already returned.
    if (const OkReview review = editor.reviewOk(); review.error)
        return makeError(*review.error);
    if (const Status saved = editor.save(); !saved)
        return saved.error();
    // On success the path written is returned.
    return networkPath;
}

} // namespace tessaro::mbus
