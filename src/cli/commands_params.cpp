/*
 * Implements params show, set and check on the project's parameter file through ParGenEditor.
 * runParams checks the action and its arguments, opens the project, and loads the editor for the
 * model type. show lists every key of the model's parameter set. check runs the editor's check.
 * set applies typed KEY=VALUE assignments, recomputes derived values, and saves only when the
 * check passes.
 */
#include "cli/commands.h"

#include "params/pargen_editor.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tessaro::cli {

namespace {

const QString kUsage = QStringLiteral("usage: params show|set|check --project NAME|--project-dir DIR [KEY=VALUE...]");

// Opens the project's parameters; prints the reader's error and returns false when a file
// cannot be read (nothing is ever written after that).
bool openEditor(CliContext &context, ParGenEditor &editor)
{
    // A failed open has already printed its message through userError, so the caller only maps
    // false to ExitUserError.
    const Status opened = editor.open();
    if (opened)
        return true;
    context.userError(opened.error().message);
    return false;
}

int show(CliContext &context, ParGenEditor &editor)
{
    // Keys come from the model's parameter set, not from the file, so the order and the list are
    // the same for every project of a model.
    const ParameterSet &set = parameterSetFor(editor.modelType());
    if (context.json()) {
        QJsonArray keys;
        for (const ParameterKey &k : set.keys) {
            keys.append(QJsonObject{{QStringLiteral("key"), k.key},
                                    {QStringLiteral("value"), editor.values().value(k.key)},
                                    {QStringLiteral("stored"), k.isStored()}});
        }
        context.printJson(QJsonObject{{QStringLiteral("model"), editor.modelType()},
                                      {QStringLiteral("file"), editor.path()},
                                      {QStringLiteral("values"), keys}});
        return ExitOk;
    }
    for (const ParameterKey &k : set.keys)
        context.out() << k.key << '=' << editor.values().value(k.key) << '\n';
    return ExitOk;
}

// In JSON mode a failed check prints the object and also goes through userError, with the failing
// entry passed alongside the message.
int reportCheck(CliContext &context, const CheckResult &result)
{
    if (context.json()) {
        QJsonObject object{{QStringLiteral("ok"), result.passed()}};
        if (!result.passed()) {
            object.insert(QStringLiteral("entry"), result.entry);
            object.insert(QStringLiteral("message"), result.message);
        }
        context.printJson(object);
    }
    if (!result.passed())
        return context.userError(result.message, result.entry);
    return ExitOk;
}

int set(CliContext &context, ParGenEditor &editor, const QStringList &assignments)
{
    const TextTable &texts = context.session().texts();
    bool outputSizeGiven = false;
    for (const QString &assignment : assignments) {
        // runParams has made sure eq is at least 1. The value is everything after the first '=',
        // so "A=B=C" gives A the value "B=C".
        const qsizetype eq = assignment.indexOf(QLatin1Char('='));
        const QString key = assignment.left(eq);
        // Assignments are applied in order, and the first one refused stops the command with
        // nothing saved.
        const Status applied = editor.applyTyped(key, assignment.mid(eq + 1), texts);
        if (!applied)
            return context.userError(applied.error().message);
        outputSizeGiven = outputSizeGiven || key == u"PROFINET_NB_OUT";
    }
    // With auto calculation the window's output size field is disabled and shows the
    // computed count: a different typed size cannot be taken.
    const QString typedOutput = editor.values().value(u"PROFINET_NB_OUT");
    applyDerivedValues(editor.modelType(), editor.values(), editor.derivedInputs());
    // Example: PROFINET_NB_OUT=8 typed while the computed count is 12 fails and names 12. A typed
    // value equal to the computed one is accepted.
    if (outputSizeGiven && editor.values().value(u"PROFINET_NB_OUT") != typedOutput) {
        return context.userError(QStringLiteral("PROFINET_NB_OUT is computed from M_Bus.xml (%1) while "
                                                "PROFINET_AUTO_CALC_BYTE is 1")
                                     .arg(editor.values().value(u"PROFINET_NB_OUT")));
    }
    // A failed check returns before save, so the file stays as it was.
    const CheckResult result = editor.check(texts);
    if (!result.passed())
        return reportCheck(context, result);
    const Status saved = editor.save();
    if (!saved)
        return context.userError(saved.error().message);
    if (context.json())
        context.printJson(QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("file"), editor.path()}});
    else
        context.out() << QStringLiteral("Saved ") << editor.path() << '\n';
    return ExitOk;
}

} // namespace

int runParams(CliContext &context, QStringList args)
{
    if (args.isEmpty())
        return context.usageError(kUsage);
    const QString action = args.takeFirst();
    if (action != u"show" && action != u"set" && action != u"check")
        return context.usageError(kUsage);
    // A missing option is bad usage, a project that is not there an error; both are printed.
    const qsizetype option =
        qMax(args.indexOf(QStringLiteral("--project")), args.indexOf(QStringLiteral("--project-dir")));
    const bool projectNamed = option >= 0 && option + 1 < args.size();
    if (!context.openProjectFromArgs(args))
        return projectNamed ? ExitUserError : ExitUsage;
    if (action == u"set") {
        if (args.isEmpty())
            return context.usageError(QStringLiteral("params set needs at least one KEY=VALUE"));
        for (const QString &assignment : args) {
            // An index of -1 (no '=') or 0 (empty key) is refused.
            if (assignment.indexOf(QLatin1Char('=')) <= 0)
                return context.usageError(QStringLiteral("not KEY=VALUE: %1").arg(assignment));
        }
    } else if (!args.isEmpty()) {
        return context.usageError(QStringLiteral("unexpected argument: %1").arg(args.first()));
    }

    ParGenEditor editor(context.modelType(), context.session().project());
    if (!openEditor(context, editor))
        return ExitUserError;
    if (action == u"show")
        return show(context, editor);
    if (action == u"check") {
        const CheckResult result = editor.check(context.session().texts());
        // In JSON mode a passing check still goes through reportCheck, which prints {"ok": true}.
        if (result.passed() && !context.json()) {
            context.out() << QStringLiteral("OK\n");
            return ExitOk;
        }
        return reportCheck(context, result);
    }
    return set(context, editor, args);
}

} // namespace tessaro::cli
