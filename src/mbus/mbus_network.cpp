/*
 * Reads and writes the XML file that holds the M-Bus network. readNetwork streams the document,
 * treating the root's children as nodes and their children as variables. An AttributeReader per
 * element converts attributes and appends ReadProblem entries rather than failing. The exception
 * is a missing or unreadable required attribute, which stops the read and keeps what came before.
 * networkBytes writes the same attribute names in the order the reader asks for them, with trap
 * attributes only for model type 21. NetworkRead's complete and lossless tell callers which kinds
 * of problem occurred.
 */
#include "mbus/mbus_network.h"

#include "common/atomic_file.h"
#include "common/number_conversion.h"
#include "mbus/mbus_lists.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <climits>

namespace tessaro::mbus {

namespace {

// Attribute names, in writing order where they are listed together.
const QString kEnableNode = QStringLiteral("Enable_Node");
const QString kIdPrimary = QStringLiteral("ID_Primary");
const QString kIdSecondary = QStringLiteral("ID_Secondary");
// A single ID attribute that readNode accepts in place of ID_Primary and ID_Secondary;
// networkBytes never writes it.
const QString kId = QStringLiteral("ID");
const QString kDescrizione = QStringLiteral("Descrizione");
const QString kSendSndNke = QStringLiteral("Send_SND_NKE");
const QString kResetApp = QStringLiteral("Reset_App");
const QString kNodeState = QStringLiteral("Node_State");
const QString kIdentNum = QStringLiteral("Ident_Num");
const QString kBcdToIntIn = QStringLiteral("BCDtoINT_IN");
const QString kSwapIn = QStringLiteral("Swap_IN");
const QString kNodeIdType = QStringLiteral("Node_ID_Type");
const QString kVarListType = QStringLiteral("Var_List_Type");
const QString kCutAfter = QStringLiteral("Cut_After");

// Attributes of a Variabile element, in the order networkBytes writes them.
const QString kEnable = QStringLiteral("Enable");
const QString kDesc = QStringLiteral("Desc");
const QString kType = QStringLiteral("Type");
const QString kFunField = QStringLiteral("Fun_Field");
const QString kDim = QStringLiteral("Dim");
const QString kUnit = QStringLiteral("Unit");
const QString kScale = QStringLiteral("Scale");
const QString kStoNumber = QStringLiteral("StoNumber");
const QString kTariff = QStringLiteral("Tariff");
const QString kVife = QStringLiteral("VIFE");
const QString kBcdToInt = QStringLiteral("BCDtoINT");
const QString kSwap = QStringLiteral("SWAP");
const QString kVifAscii = QStringLiteral("VIF_ASCII");
const QString kLength = QStringLiteral("Length");
const QString kTpModRegs = QStringLiteral("TP_Mod_Regs");
const QString kForceInteger32 = QStringLiteral("ForceInteger32");
const QString kPosition = QStringLiteral("Position");
const QString kPostOperation = QStringLiteral("Post_Operation");

// Wraps text in double quotes for problem messages.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Reads the attributes of one element, noting what does not convert or lies outside its list.
class AttributeReader
{
public:
    // fileName and problems are held by reference, so both must outlive the reader; node and
    // variable are 0-based, with variable -1 for a node's own attributes.
    AttributeReader(QXmlStreamAttributes attributes, const QString &fileName, int node, int variable,
                    QString nodeDescription, QList<ReadProblem> &problems)
        : m_attributes(std::move(attributes)), m_fileName(fileName), m_node(node), m_variable(variable),
          m_nodeDescription(std::move(nodeDescription)), m_problems(problems)
    {
    }

    void setNodeDescription(const QString &description) { m_nodeDescription = description; }
    void setVariableDescription(const QString &description) { m_variableDescription = description; }

    // The attribute's value, or nullopt when absent. Files list the attributes in writing
    // order and they are asked for in nearly that order, so the search starts behind the last
    // one found: a network of thousands of variables reads without a search per attribute.
    std::optional<QStringView> find(const QString &name) const
    {
        const qsizetype count = m_attributes.size();
        for (qsizetype i = 0; i < count; ++i) {
            // Worked example: with attributes A, B, C and B found last, the cursor is 2, so the
            // next search tries C, then A, then B. An absent name still costs one full pass.
            const qsizetype index = (m_cursor + i) % count;
            const QXmlStreamAttribute &attribute = m_attributes.at(index);
            if (attribute.qualifiedName() == name) {
                m_cursor = index + 1;
                return attribute.value();
            }
        }
        return std::nullopt;
    }
    bool has(const QString &name) const { return find(name).has_value(); }
    QString text(const QString &name) const { return find(name).value_or(QStringView()).toString(); }

    // A number with its default when absent or not converting (the latter reported).
    qint64 number(const QString &name, qint64 fallback)
    {
        const auto value = find(name);
        if (!value)
            return fallback;
        // Text that is not a whole number yields no parse and falls to the report below; an absent
        // attribute returns the fallback without a report.
        if (const auto parsed = parseWholeNumber64(*value))
            return *parsed;
        report(ReadProblemKind::NotConverting, name, value->toString(),
               QStringLiteral("%1 is not a number; %2 is taken.").arg(quoted(value->toString())).arg(fallback));
        return fallback;
    }

    qint32 number32(const QString &name, qint32 fallback)
    {
        const qint64 value = number(name, fallback);
        // Worked example: "3000000000" converts to 64 bits but exceeds INT_MAX, so it is reported
        // as too large and the fallback is returned. A fallback that number already returned lies
        // within range.
        if (value < INT_MIN || value > INT_MAX) {
            report(ReadProblemKind::NotConverting, name, text(name),
                   QStringLiteral("%1 is too large; %2 is taken.").arg(quoted(text(name))).arg(fallback));
            return fallback;
        }
        return qint32(value);
    }

    // A required number: nullopt (reported) when absent or not converting.
    std::optional<qint32> required(const QString &name)
    {
        const auto value = find(name);
        if (!value) {
            missing(name);
            return std::nullopt;
        }
        // A value that does not convert is reported as MissingRequired, not NotConverting, so
        // NetworkRead::complete turns false just as for an absent attribute.
        const auto parsed = parseWholeNumber(*value);
        if (!parsed) {
            report(ReadProblemKind::MissingRequired, name, text(name),
                   QStringLiteral("%1 is not a number; the reading stops here.").arg(quoted(text(name))));
            return std::nullopt;
        }
        return *parsed;
    }

    std::optional<QString> requiredText(const QString &name)
    {
        const auto value = find(name);
        if (!value) {
            missing(name);
            return std::nullopt;
        }
        return value->toString();
    }

    // "0" is false, anything else true; absent is false.
    bool notZero(const QString &name) const
    {
        const auto value = find(name);
        // Worked example: "0" gives false; "1", "2" and even an empty value give true; an absent
        // attribute gives false.
        return value && *value != u"0";
    }
    // Exactly "1" is true.
    bool isOne(const QString &name) const { return find(name).value_or(QStringView()) == u"1"; }

    // Called right after the value was read, so the search finds it at once.
    void checkList(const QString &name, qint64 value, qint64 count)
    {
        // A value outside 0 to count - 1 is reported but kept. An absent attribute is never
        // reported, even when its fallback lies outside the list.
        if ((value < 0 || value >= count) && has(name))
            report(ReadProblemKind::OutsideList, name, text(name),
                   QStringLiteral("%1 is outside its list (0 to %2); it is kept as it stands.")
                       .arg(quoted(text(name)))
                       .arg(count - 1));
    }

    void missing(const QString &name)
    {
        report(ReadProblemKind::MissingRequired, name, QString(),
               QStringLiteral("the required attribute is missing; the reading stops here."));
    }

    void report(ReadProblemKind kind, const QString &name, const QString &value, const QString &what)
    {
        ReadProblem problem;
        problem.kind = kind;
        problem.node = m_node;
        problem.variable = m_variable;
        problem.attribute = name;
        problem.value = value;
        // Numbers in the message are 1-based: node index 0 and variable index 2 read "node 1" and
        // "variable 3". Descriptions appear only once set, so problems found before Descrizione or
        // Desc carry just the number.
        QString where = m_fileName + QStringLiteral(": node %1").arg(m_node + 1);
        if (!m_nodeDescription.isEmpty())
            where += QLatin1Char(' ') + quoted(m_nodeDescription);
        if (m_variable >= 0) {
            where += QStringLiteral(", variable %1").arg(m_variable + 1);
            if (!m_variableDescription.isEmpty())
                where += QLatin1Char(' ') + quoted(m_variableDescription);
        }
        problem.message = where + QStringLiteral(", attribute ") + quoted(name) + QStringLiteral(": ") + what;
        m_problems.append(problem);
    }

private:
    const QXmlStreamAttributes m_attributes; // shared with the reader, which returns it by value
    // Mutable because find is const yet moves it; it holds the index of the next attribute to try.
    mutable qsizetype m_cursor = 0;
    const QString &m_fileName;
    int m_node;
    int m_variable;
    QString m_nodeDescription;
    QString m_variableDescription;
    QList<ReadProblem> &m_problems;
};

// The attribute names of one set of trap settings, in writing order.
struct TrapNames
{
    // Each setting's name is the prefix plus a fixed suffix; the community name is passed whole.
    explicit TrapNames(const QString &prefix, const QString &community)
        : communityName(community), onChange(prefix + QStringLiteral("OnChange")),
          onTimer(prefix + QStringLiteral("OnTimer")), timer(prefix + QStringLiteral("Timer")),
          desc(prefix + QStringLiteral("Desc")), ipAdd(prefix + QStringLiteral("IP_Add")),
          mnemonic(prefix + QStringLiteral("Mnemonic"))
    {
    }
    QString communityName, onChange, onTimer, timer, desc, ipAdd, mnemonic;
};

// Built once on first call and shared; the NS_ set is read into and written from TNodo::NS.
const TrapNames &stateTrap()
{
    static const TrapNames names(QStringLiteral("NS_"), QStringLiteral("NS_Community_Name"));
    return names;
}

// The IN_ set, read into and written from TNodo::IN.
const TrapNames &identTrap()
{
    static const TrapNames names(QStringLiteral("IN_"), QStringLiteral("IN_Community_Name"));
    return names;
}

// The Var_ set, for each variable's Var settings.
const TrapNames &variableTrap()
{
    static const TrapNames names(QStringLiteral("Var_"), QStringLiteral("Var_Community_Name"));
    return names;
}

// Absent texts become empty, absent flags false and an absent timer 0; only the timer can add a
// problem.
void readTrap(AttributeReader &reader, const TrapNames &names, TrapSettings &trap)
{
    trap.CommName = reader.text(names.communityName);
    trap.OnChange = reader.notZero(names.onChange);
    trap.OnTimer = reader.notZero(names.onTimer);
    trap.Timer = reader.number32(names.timer, 0);
    trap.Desc = reader.text(names.desc);
    trap.IP_Add = reader.text(names.ipAdd);
    trap.Mnemonic = reader.text(names.mnemonic);
}

// False when a required attribute is missing.
bool readNode(AttributeReader &reader, ModelType type, TNodo &node)
{
    // Unlike a variable's Enable, an absent Enable_Node enables the node: only the exact text "0"
    // disables it.
    node.Enable = reader.text(kEnableNode) != u"0";
    // Node_ID_Type is read ahead of the ID attributes, whose handling asks usesSecondaryId.
    node.Node_ID_Type = reader.number32(kNodeIdType, 0);
    if (reader.has(kId)) {
        // One ID of the kind the node is addressed by; the other one is not stored.
        const qint64 id = reader.number(kId, 1);
        // Worked example: ID="12345" on a node that uses the secondary ID gives Node_ID_Secondary
        // 12345, with Node_ID_Primary set to 1.
        node.Node_ID_Primary = node.usesSecondaryId() ? 1 : id;
        node.Node_ID_Secondary = node.usesSecondaryId() ? id : 1;
    } else {
        // Each ID of the pair falls back to 1 when absent.
        node.Node_ID_Primary = reader.number(kIdPrimary, 1);
        node.Node_ID_Secondary = reader.number(kIdSecondary, 1);
    }
    // Descrizione is the node's only required attribute; without it the node is not added and the
    // whole read stops.
    const auto description = reader.requiredText(kDescrizione);
    if (!description)
        return false;
    node.Description = *description;
    // From here on every report names the node by its description as well as its number.
    reader.setNodeDescription(node.Description);
    node.Send_SNK = reader.number32(kSendSndNke, 0);
    node.Reset_App = reader.number32(kResetApp, 0);
    node.Node_State = reader.number32(kNodeState, 0);
    node.Ident_Num = reader.number32(kIdentNum, 0);
    node.BCDtoINT_IN = reader.number32(kBcdToIntIn, 0);
    node.Swap_Ident = reader.number32(kSwapIn, 0);
    reader.checkList(kSwapIn, node.Swap_Ident, 2);
    reader.checkList(kNodeIdType, node.Node_ID_Type, 2);
    node.Var_List_Type = reader.number32(kVarListType, 0);
    reader.checkList(kVarListType, node.Var_List_Type, 2);
    node.Cut_After = reader.number32(kCutAfter, 0);
    // Cut_After is an index into cutAfterTexts, so 0 to 249 lie within the list.
    reader.checkList(kCutAfter, node.Cut_After, kCutAfterCount);
    // Trap attributes are read only for model type 21; for other types NS and IN are left as
    // constructed.
    if (type == 21) {
        readTrap(reader, stateTrap(), node.NS);
        readTrap(reader, identTrap(), node.IN);
    }
    return true;
}

bool readVariable(AttributeReader &reader, ModelType type, TVariabile &variable)
{
    // Only the exact text "1" enables a variable, so an absent Enable leaves it disabled and
    // outside the layout walk.
    variable.Enable = reader.isOne(kEnable);
    const auto description = reader.requiredText(kDesc);
    if (!description)
        return false;
    variable.Description = *description;
    reader.setVariableDescription(variable.Description);
    // Type, Fun_Field and Dim are required in this order. The first one missing or not converting
    // stops the read, and none of the three is stored until all have parsed.
    const auto dataType = reader.required(kType);
    if (!dataType)
        return false;
    const auto function = reader.required(kFunField);
    if (!function)
        return false;
    const auto dim = reader.required(kDim);
    if (!dim)
        return false;
    variable.Type_Of_Data = *dataType;
    variable.Function_Field = *function;
    variable.Dimension = *dim;
    reader.checkList(kType, variable.Type_Of_Data, data_type::Count);
    reader.checkList(kFunField, variable.Function_Field, function_field::Count);
    reader.checkList(kDim, variable.Dimension, dimension::Count);
    variable.Unita = reader.number32(kUnit, 0);
    // Unit runs from 0 to kUnitMaximum, hence the count kUnitMaximum + 1.
    reader.checkList(kUnit, variable.Unita, kUnitMaximum + 1);
    variable.Scale = reader.isOne(kScale);
    // Storage number and tariff are read as 64-bit numbers with no list check, so any whole number
    // the parser accepts is kept.
    variable.Storage_Number = reader.number(kStoNumber, 0);
    variable.Tariff = reader.number(kTariff, 0);
    variable.VIFE = reader.number32(kVife, 0);
    reader.checkList(kVife, variable.VIFE, kVifeCount);
    variable.BCDtoINT = reader.isOne(kBcdToInt);
    variable.SWAP = reader.number32(kSwap, 0);
    variable.VIF_ASCII = reader.text(kVifAscii);
    // Length is read for every dimension, but dimensionBytes sizes by it only when Dim is
    // VariableLength.
    variable.Length = reader.number32(kLength, 0);
    variable.TP_Mod_Regs = reader.isOne(kTpModRegs);
    variable.ForceInteger32 = reader.isOne(kForceInteger32);
    // Position falls back to 1, which is kPositionMinimum, not 0.
    variable.Position = reader.number32(kPosition, 1);
    variable.Post_Operation = reader.number32(kPostOperation, 0);
    reader.checkList(kPostOperation, variable.Post_Operation, kPostOperationCount);
    if (type == 21)
        readTrap(reader, variableTrap(), variable.Var);
    return true;
}

// Returns references to function-local statics, so each flag attribute is written without building
// a new string.
const QString &flagText(bool on)
{
    static const QString one = QStringLiteral("1");
    static const QString zero = QStringLiteral("0");
    return on ? one : zero;
}

void writeTrap(QXmlStreamWriter &writer, const TrapNames &names, const TrapSettings &trap)
{
    writer.writeAttribute(names.communityName, trap.CommName);
    writer.writeAttribute(names.onChange, flagText(trap.OnChange));
    writer.writeAttribute(names.onTimer, flagText(trap.OnTimer));
    writer.writeAttribute(names.timer, QString::number(trap.Timer));
    writer.writeAttribute(names.desc, trap.Desc);
    writer.writeAttribute(names.ipAdd, trap.IP_Add);
    writer.writeAttribute(names.mnemonic, trap.Mnemonic);
}

} // namespace

bool TNodo::isStored() const
{
    // A disabled node is never stored, whatever its variables. An enabled node with no enabled
    // variable is not stored either; walkNetwork lists it as unpolled.
    if (!Enable)
        return false;
    for (const TVariabile &variable : Var_List)
        if (variable.Enable)
            return true;
    return false;
}

bool NetworkRead::complete() const
{
    // Only MissingRequired marks a read that stopped early; OutsideList and NotConverting problems
    // leave every node and variable read.
    for (const ReadProblem &problem : problems)
        if (problem.kind == ReadProblemKind::MissingRequired)
            return false;
    return true;
}

bool NetworkRead::lossless() const
{
    // NotConverting means a fallback replaced the file's text, so a save would change it;
    // OutsideList values are kept as they stand and do not count.
    for (const ReadProblem &problem : problems)
        if (problem.kind != ReadProblemKind::OutsideList)
            return false;
    return true;
}

QString NetworkRead::problemText() const
{
    // One message per line in problem order; an empty string when there are no problems.
    QStringList lines;
    for (const ReadProblem &problem : problems)
        lines << problem.message;
    return lines.join(QLatin1Char('\n'));
}

Result<NetworkRead> readNetwork(const QByteArray &xml, ModelType type, const QString &fileName)
{
    NetworkRead result;
    // Set here because readNetwork only sees bytes; loadNetworkFile returns a default NetworkRead
    // when there is no file.
    result.fileExists = true;
    QXmlStreamReader reader(xml);
    // depth counts open elements: 1 is the root, whose name is not checked, 2 a node and 3 a
    // variable; deeper elements are ignored.
    int depth = 0;
    bool rootSeen = false;
    bool stopped = false;
    // Points into result.nodes at the node being filled. It is cleared when that node's element
    // ends, before the next append can move the list's storage.
    TNodo *node = nullptr;
    while (!reader.atEnd() && !stopped) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1) {
                rootSeen = true;
            } else if (depth == 2) {
                TNodo read;
                // The node's index is the count of nodes read so far; its description is empty
                // until readNode reads Descrizione.
                AttributeReader attributes(reader.attributes(), fileName, int(result.nodes.size()), -1, {},
                                           result.problems);
                if (!readNode(attributes, type, read)) {
                    stopped = true;
                    // A failed node is not appended, so result.nodes ends with the last complete
                    // node.
                    node = nullptr;
                } else {
                    result.nodes.append(std::move(read));
                    node = &result.nodes.last();
                }
            } else if (depth == 3 && node) {
                TVariabile variable;
                // The variable's indexes are its node's position and the count of variables
                // already in that node.
                AttributeReader attributes(reader.attributes(), fileName, int(result.nodes.size() - 1),
                                           int(node->Var_List.size()), node->Description, result.problems);
                // A variable missing a required attribute is dropped and the read stops; the
                // node's earlier variables stay.
                if (!readVariable(attributes, type, variable))
                    stopped = true;
                else
                    node->Var_List.append(std::move(variable));
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Leaving a node element clears the pointer so no later element is added to it.
            if (depth == 2)
                node = nullptr;
            --depth;
        } else if (!rootSeen &&
                   (token == QXmlStreamReader::Comment || token == QXmlStreamReader::ProcessingInstruction ||
                    (token == QXmlStreamReader::Characters && !reader.isWhitespace()))) {
            // Its first node would be taken as the root and the network read as empty, which
            // a save would then write over the file.
            Error error(QStringLiteral("%1: the document does not start with its root element.").arg(fileName));
            error.file = fileName;
            return error;
        }
    }
    // A parse error is returned only when the read was not stopped by a missing attribute; the
    // message carries the reader's line and column.
    if (reader.hasError() && !stopped) {
        Error error(QCoreApplication::translate("tessaro", "%1: %2 (line %3, column %4)")
                        .arg(fileName, reader.errorString())
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber()));
        error.file = fileName;
        return error;
    }
    // Problems travel inside the result; callers judge them with complete and lossless.
    return result;
}

Result<NetworkRead> loadNetworkFile(const QString &path, ModelType type)
{
    // No path or no file is not an error: a default NetworkRead comes back.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return NetworkRead{};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Error error(QCoreApplication::translate("tessaro", "Cannot open %1: %2").arg(path, file.errorString()));
        error.file = path;
        return error;
    }
    // Messages from readNetwork name the file by its name alone, while an open failure above names
    // the full path.
    return readNetwork(file.readAll(), type, QFileInfo(path).fileName());
}

QByteArray networkBytes(const NodeList &nodes, ModelType type)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    // The root is written as kNetworkRootElement, though readNetwork accepts any root name.
    writer.writeStartElement(kNetworkRootElement);
    for (const TNodo &node : nodes) {
        writer.writeStartElement(QStringLiteral("Nodo"));
        // Both IDs are written whatever Node_ID_Type says, so a file read with a single ID gains
        // the pair on save, with 1 in the unused one.
        writer.writeAttribute(kEnableNode, flagText(node.Enable));
        writer.writeAttribute(kIdPrimary, QString::number(node.Node_ID_Primary));
        writer.writeAttribute(kIdSecondary, QString::number(node.Node_ID_Secondary));
        writer.writeAttribute(kDescrizione, node.Description);
        writer.writeAttribute(kSendSndNke, QString::number(node.Send_SNK));
        writer.writeAttribute(kResetApp, QString::number(node.Reset_App));
        writer.writeAttribute(kNodeState, QString::number(node.Node_State));
        writer.writeAttribute(kIdentNum, QString::number(node.Ident_Num));
        writer.writeAttribute(kBcdToIntIn, QString::number(node.BCDtoINT_IN));
        writer.writeAttribute(kSwapIn, QString::number(node.Swap_Ident));
        writer.writeAttribute(kNodeIdType, QString::number(node.Node_ID_Type));
        writer.writeAttribute(kVarListType, QString::number(node.Var_List_Type));
        writer.writeAttribute(kCutAfter, QString::number(node.Cut_After));
        // Node trap attributes go here, before the first Variabile child, since an element's
        // attributes must be written before its content.
        if (type == 21) {
            writeTrap(writer, stateTrap(), node.NS);
            writeTrap(writer, identTrap(), node.IN);
        }
        for (const TVariabile &variable : node.Var_List) {
            // Variables are empty elements, so their attributes follow directly and no end element
            // is written for them.
            writer.writeEmptyElement(QStringLiteral("Variabile"));
            writer.writeAttribute(kEnable, flagText(variable.Enable));
            writer.writeAttribute(kDesc, variable.Description);
            writer.writeAttribute(kType, QString::number(variable.Type_Of_Data));
            writer.writeAttribute(kFunField, QString::number(variable.Function_Field));
            writer.writeAttribute(kDim, QString::number(variable.Dimension));
            writer.writeAttribute(kUnit, QString::number(variable.Unita));
            writer.writeAttribute(kScale, flagText(variable.Scale));
            writer.writeAttribute(kStoNumber, QString::number(variable.Storage_Number));
            writer.writeAttribute(kTariff, QString::number(variable.Tariff));
            writer.writeAttribute(kVife, QString::number(variable.VIFE));
            writer.writeAttribute(kBcdToInt, flagText(variable.BCDtoINT));
            writer.writeAttribute(kSwap, QString::number(variable.SWAP));
            writer.writeAttribute(kVifAscii, variable.VIF_ASCII);
            writer.writeAttribute(kLength, QString::number(variable.Length));
            writer.writeAttribute(kTpModRegs, flagText(variable.TP_Mod_Regs));
            writer.writeAttribute(kForceInteger32, flagText(variable.ForceInteger32));
            writer.writeAttribute(kPosition, QString::number(variable.Position));
            writer.writeAttribute(kPostOperation, QString::number(variable.Post_Operation));
            if (type == 21)
                writeTrap(writer, variableTrap(), variable.Var);
        }
        // Closes the Nodo element started for this node.
        writer.writeEndElement();
    }
    writer.writeEndElement();
    // The version comment follows the root element; readNetwork passes over it, since it refuses
    // only comments before the root.
    writer.writeComment(QStringLiteral("SW_VERSION = ") + kNetworkSwVersion);
    return bytes;
}

Status saveNetworkFile(const QString &path, const NodeList &nodes, ModelType type)
{
    // The XML is built in full in memory before writeFileAtomically receives it.
    return writeFileAtomically(path, networkBytes(nodes, type));
}

} // namespace tessaro::mbus
