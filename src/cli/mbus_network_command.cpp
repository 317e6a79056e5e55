/*
 * Implements "mbus network" for model types 10 and 21: show the network and its address layout,
 * save it through the editor's OK checks, export the address map, import another network, or list
 * the SNMP objects. runMbusNetwork checks the action and options and opens the project.
 * OpenedNetwork then builds a MeterBusEditor over the project's network file and ParGen.xml, and
 * the chosen action works on that editor. reportReview turns the editor's OK review into text or a
 * JSON field. save is the one function that writes the network, and both the save and import
 * actions end in it.
 */
#include "cli/mbus_network_command.h"

#include "mbus/mbus_editor.h"
#include "mbus/mbus_snmp_access.h"
#include "tables/table_registry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaro::cli {

namespace {

// Printed for every usage error of the command, including an unknown action or a missing --out or
// import file.
const QString kUsage = QStringLiteral(
    "usage: mbus network show|save|map|import|snmp --project NAME|--project-dir DIR\n"
    "  show [--json]          the network, each item's address and length, the byte count and OK's outcome\n"
    "  save                   OK: checks, output size into ParGen.xml when calculated, M_Bus.xml rewritten\n"
    "  map --out FILE         the address map as CSV\n"
    "  import FILE [--replace] replace the network with FILE's, then OK\n"
    "  snmp                   (model 21) the SNMP objects, then the first failing check or OK");

// The editor over the project's files, with the reader's problems printed on stderr.
struct OpenedNetwork
{
    // clipboard is declared before editor, so it is already constructed when the editor receives
    // it here.
    explicit OpenedNetwork(CliContext &context) : editor(context.modelType(), context.session().texts(), clipboard)
    {
        const Session &session = context.session();
        // Notes from opening, and problems of kind OutsideList, go to stderr; other problem kinds
        // are not printed here.
        const QStringList notes = editor.open(tables::tableFilePath(session, mbus::kNetworkFileName),
                                              tables::tableFilePath(session, QStringLiteral("ParGen.xml")));
        for (const QString &note : notes)
            context.err() << note << '\n';
        for (const mbus::ReadProblem &problem : editor.readProblems())
            if (problem.kind == mbus::ReadProblemKind::OutsideList)
                context.err() << problem.message << '\n';
        context.err().flush();
    }

    mbus::MBusClipboard clipboard;
    mbus::MeterBusEditor editor;
};

// Label of one layout item; Value and Scale items index the node's variables by item.variable.
QString itemText(const mbus::TNodo &node, const mbus::LayoutItem &item)
{
    switch (item.kind) {
    case mbus::ItemKind::NodeState:
        return QStringLiteral("Node State");
    case mbus::ItemKind::IdentNumber:
        return QStringLiteral("Identification Number");
    case mbus::ItemKind::Value:
        return mbus::MeterBusEditor::variableText(node.Var_List.at(item.variable));
    case mbus::ItemKind::Scale:
        return QStringLiteral("Scale - ") + node.Var_List.at(item.variable).Description;
    }
    // Reached only for a kind outside the four cases.
    return {};
}

// JSON names for the item kinds, kept apart from the display labels of itemText.
QString kindName(mbus::ItemKind kind)
{
    switch (kind) {
    case mbus::ItemKind::NodeState:
        return QStringLiteral("nodeState");
    case mbus::ItemKind::IdentNumber:
        return QStringLiteral("identNumber");
    case mbus::ItemKind::Value:
        return QStringLiteral("value");
    case mbus::ItemKind::Scale:
        return QStringLiteral("scale");
    }
    return {};
}

// OK's outcome as the window would show it: the error, or the warnings, or "OK".
int reportReview(CliContext &context, const mbus::OkReview &review, QJsonObject *json)
{
    // With json, the outcome becomes an "ok" object whose messages list the error first, then the
    // warnings; otherwise lines are printed. Only an error gives ExitUserError; warnings still
    // pass.
    if (json) {
        QJsonObject outcome;
        outcome.insert(QStringLiteral("result"), review.error                 ? QStringLiteral("error")
                                                 : !review.warnings.isEmpty() ? QStringLiteral("warning")
                                                                              : QStringLiteral("OK"));
        QJsonArray messages;
        if (review.error)
            messages.append(*review.error);
        for (const QString &warning : review.warnings)
            messages.append(warning);
        outcome.insert(QStringLiteral("messages"), messages);
        json->insert(QStringLiteral("ok"), outcome);
        return review.error ? ExitUserError : ExitOk;
    }
    if (review.error) {
        context.out() << QStringLiteral("OK: error: ") << *review.error << '\n';
        return ExitUserError;
    }
    for (const QString &warning : review.warnings)
        context.out() << QStringLiteral("OK: warning: ") << warning << '\n';
    if (review.warnings.isEmpty())
        context.out() << QStringLiteral("OK: OK") << '\n';
    return ExitOk;
}

// Lists every node with its layout items, then the byte count and the OK outcome; the exit code is
// ExitUserError whenever the network did not load completely, even if OK passes.
int show(CliContext &context, OpenedNetwork &opened)
{
    const mbus::MeterBusEditor &editor = opened.editor;
    const mbus::NetworkLayout layout = editor.layout();
    // Items are grouped by node index so each node lists its own items right after its line.
    QHash<int, QList<mbus::LayoutItem>> itemsByNode;
    for (const mbus::LayoutItem &item : mbus::layoutItems(layout))
        itemsByNode[item.node].append(item);

    QJsonArray nodes;
    QTextStream &out = context.out();
    if (!context.json())
        out << QStringLiteral("M-Bus Network") << '\n';
    for (int n = 0; n < editor.nodes().size(); ++n) {
        const mbus::TNodo &node = editor.nodes().at(n);
        const QString state = !node.Enable      ? QStringLiteral("disabled")
                              : node.isStored() ? QStringLiteral("polled")
                                                : QStringLiteral("not polled: no enabled variable");
        QJsonArray items;
        if (!context.json())
            out << QStringLiteral("  ") << mbus::MeterBusEditor::nodeText(node)
                << (node.isStored() ? QString() : QStringLiteral("  (%1)").arg(state)) << '\n';
        // value(n) gives an empty list for a node with no layout items.
        for (const mbus::LayoutItem &item : itemsByNode.value(n)) {
            if (context.json()) {
                items.append(QJsonObject{{QStringLiteral("kind"), kindName(item.kind)},
                                         {QStringLiteral("text"), itemText(node, item)},
                                         {QStringLiteral("variable"), item.variable},
                                         {QStringLiteral("address"), item.address},
                                         {QStringLiteral("length"), item.length}});
            } else {
                // A field width of -40 left-aligns the label in 40 characters, lining up the
                // address column.
                out << QStringLiteral("    %1  address %2  length %3")
                           .arg(itemText(node, item), -40)
                           .arg(item.address)
                           .arg(item.length)
                    << '\n';
            }
        }
        QJsonArray variables;
        for (int v = 0; v < node.Var_List.size(); ++v) {
            const mbus::TVariabile &variable = node.Var_List.at(v);
            // JSON lists every variable with its enabled flag; text lists only the variables that
            // are not polled.
            if (context.json())
                variables.append(QJsonObject{{QStringLiteral("text"), mbus::MeterBusEditor::variableText(variable)},
                                             {QStringLiteral("enabled"), variable.Enable}});
            else if (!variable.Enable || !node.isStored())
                out << QStringLiteral("    %1  (not polled)").arg(mbus::MeterBusEditor::variableText(variable), -40)
                    << '\n';
        }
        if (context.json())
            nodes.append(QJsonObject{{QStringLiteral("text"), mbus::MeterBusEditor::nodeText(node)},
                                     {QStringLiteral("state"), state},
                                     {QStringLiteral("items"), items},
                                     {QStringLiteral("variables"), variables}});
    }
    const mbus::OkReview review = editor.reviewOk();
    if (!context.json()) {
        out << editor.bytesUsedText() << '\n';
        const int code = reportReview(context, review, nullptr);
        out.flush();
        return editor.loadedComplete() ? code : ExitUserError;
    }
    QJsonObject json{{QStringLiteral("nodes"), nodes},
                     {QStringLiteral("bytesUsed"), editor.bytesUsed()},
                     {QStringLiteral("dataStart"), layout.start},
                     {QStringLiteral("dataEnd"), layout.end},
                     {QStringLiteral("loadedWhole"), editor.loadedWhole()}};
    // reportReview adds the "ok" field to json before the document is printed.
    const int code = reportReview(context, review, &json);
    out << QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented));
    out.flush();
    return editor.loadedComplete() ? code : ExitUserError;
}

// OK without a window: a network that was not read whole is not written over, since nobody
// can be asked.
int save(CliContext &context, mbus::MeterBusEditor &editor)
{
    if (!editor.loadedWhole())
        return context.userError(
            QStringLiteral("The M-Bus network was not read whole (problems above); nothing written."));
    // An error stops the write; warnings are printed on stderr and do not.
    const mbus::OkReview review = editor.reviewOk();
    if (review.error)
        return context.userError(*review.error);
    for (const QString &warning : review.warnings)
        context.err() << warning << '\n';
    context.err().flush();
    // The file is written only after every check has passed.
    if (const Status saved = editor.save(); !saved)
        return context.userError(saved.error().message);
    context.out() << QStringLiteral("Saved %1").arg(editor.networkPath()) << '\n';
    context.out().flush();
    return ExitOk;
}

// Needs a network that loaded; the path printed is the one mapFilePath derives from the --out
// value, which is where exportMap writes.
int map(CliContext &context, const mbus::MeterBusEditor &editor, const QString &chosen)
{
    if (!editor.loadedComplete())
        return context.userError(QStringLiteral("The M-Bus network did not load (problems above)."));
    const QString path = mbus::MeterBusEditor::mapFilePath(chosen);
    if (const Status written = editor.exportMap(path); !written)
        return context.userError(written.error().message);
    context.out() << path << '\n';
    context.out().flush();
    return ExitOk;
}

int importNetwork(CliContext &context, mbus::MeterBusEditor &editor, const QString &file, bool replace)
{
    // An existing network file is kept unless --replace is given; the message comes from the
    // session's text table.
    if (editor.networkFileExists() && !replace)
        return context.userError(context.session().text(799) + QStringLiteral(" (give --replace)"));
    auto imported = editor.importNetwork(file);
    if (!imported)
        return context.userError(imported.error().message);
    for (const QString &note : imported.value())
        context.err() << note << '\n';
    // The imported network goes through save, so its whole-read check and OK review decide whether
    // anything is written.
    return save(context, editor);
}

int snmp(CliContext &context, const mbus::MeterBusEditor &editor)
{
    // Narrower than the command's own check, which also admits model type 10.
    if (context.modelType() != 21)
        return context.usageError(QStringLiteral("mbus network snmp is for model type 21"));
    const QList<QStringList> rows = mbus::snmpAccessRows(editor.nodes());
    const auto failure = mbus::checkSnmpAccessRows(rows, context.session().texts());
    namespace c = mbus::snmp_column;
    if (context.json()) {
        QJsonArray list;
        for (const QStringList &row : rows) {
            QJsonObject object;
            // names[column] labels each column by its index, so this list has to follow the column
            // order of snmp_column; row.value gives an empty string for a short row.
            const char *names[] = {"nodeIndex",   "variableIndex", "node",    "variable", "communityName",
                                   "type",        "onChange",      "onTimer", "time",     "numBits",
                                   "description", "ipAddress",     "mnemonic"};
            for (int column = 0; column < c::Count; ++column)
                object.insert(QString::fromLatin1(names[column]), row.value(column));
            list.append(object);
        }
        context.out() << QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("rows"), list},
                                      {QStringLiteral("check"), failure.value_or(QStringLiteral("OK"))}})
                .toJson(QJsonDocument::Indented));
    } else {
        // Text mode shows this subset of columns after a 1-based row number, each headed by its
        // text table entry from the first grid of the SNMP schema.
        const int shown[] = {c::Node, c::Variable, c::CommunityName, c::Type,      c::OnTimer,
                             c::Time, c::NumBits,  c::Description,   c::IpAddress, c::Mnemonic};
        QStringList header{QStringLiteral("N")};
        for (int column : shown)
            header << context.session().text(mbus::snmpAccessSchema().grids.first().columns.at(column).headerEntry);
        context.out() << header.join(u'\t') << '\n';
        for (int r = 0; r < rows.size(); ++r) {
            QStringList cells{QString::number(r + 1)};
            for (int column : shown)
                cells << rows.at(r).value(column);
            context.out() << cells.join(u'\t') << '\n';
        }
        context.out() << failure.value_or(QStringLiteral("OK")) << '\n';
    }
    context.out().flush();
    // The check result decides the exit code in both modes.
    return failure ? ExitUserError : ExitOk;
}

} // namespace

// Order matters: action and model are checked first, then --out and --replace are taken out, then
// the project options, so only an import file may remain.
int runMbusNetwork(CliContext &context, QStringList args)
{
    if (args.isEmpty())
        return context.usageError(kUsage);
    const QString action = args.takeFirst();
    const QStringList actions = {QStringLiteral("show"), QStringLiteral("save"), QStringLiteral("map"),
                                 QStringLiteral("import"), QStringLiteral("snmp")};
    if (!actions.contains(action))
        return context.usageError(kUsage);
    if (context.modelType() != 10 && context.modelType() != 21)
        return context.usageError(QStringLiteral("The M-Bus network belongs to model types 10 and 21 (--model)."));
    bool missing = false;
    const auto out = CliContext::takeOption(args, QStringLiteral("--out"), &missing);
    const bool replace = CliContext::takeFlag(args, QStringLiteral("--replace"));
    if (missing)
        return context.usageError(kUsage);
    const bool projectNamed =
        args.contains(QStringLiteral("--project")) || args.contains(QStringLiteral("--project-dir"));
    // A failed open is a user error when a project was named, and a usage error when none was.
    if (!context.openProjectFromArgs(args))
        return projectNamed ? ExitUserError : ExitUsage;
    QString file;
    // The import file is taken only when it is the one argument left; extra arguments, no file for
    // import, or no --out for map are usage errors.
    if (action == u"import" && args.size() == 1)
        file = args.takeFirst();
    if (!args.isEmpty() || (action == u"import" && file.isEmpty()) || (action == u"map" && !out))
        return context.usageError(kUsage);

    OpenedNetwork opened(context);
    if (action == u"show")
        return show(context, opened);
    if (action == u"save") {
        // save then also refuses a network that was not read whole.
        if (!opened.editor.loadedComplete())
            return context.userError(
                QStringLiteral("The M-Bus network did not load (problems above); nothing written."));
        return save(context, opened.editor);
    }
    if (action == u"map")
        return map(context, opened.editor, *out);
    if (action == u"import")
        return importNetwork(context, opened.editor, file, replace);
    return snmp(context, opened.editor);
}

} // namespace tessaro::cli
