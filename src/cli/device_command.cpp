/*
 * Runs the "device" command: one request datagram sent to a device and, for a read verb, the
 * matching reply printed as text or JSON. run takes the endpoint options first and checks the
 * model type. parseVerb then takes the verb's own options and builds m_request, and any argument
 * still left after an optional project is opened is rejected. The address comes from --ip, or else
 * from the project. With a project and a read verb, poll descriptions are loaded so printRead can
 * add one per poll. A write reports only the bytes sent; a read waits for a reply that matches the
 * request.
 */
#include "cli/commands.h"

#include "devcomm/device_link.h"
#include "devcomm/device_services.h"
#include "devcomm/poll_list.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tessaro::cli {

namespace {

using namespace device_services;

// Text table entries the command prints.
constexpr int kTextCheckAddress = 84;
constexpr int kTextTransparentDisabled = 851;
constexpr int kTextTransparentEnabled = 852;
constexpr int kTextSlaveIdRange = 853;
constexpr int kTextPollNumberRange = 854;

// Used when --timeout is not given; --timeout itself accepts 1 to 600000 ms.
constexpr int kDefaultTimeoutMs = 1000;

// Where the request goes and how long a read waits for its reply; both ports start at kServicePort
// and run may override either.
struct Endpoint
{
    QHostAddress address;
    quint16 port = kServicePort;
    quint16 localPort = kServicePort;
    int timeoutMs = kDefaultTimeoutMs;

    // Address and remote port as "A.B.C.D:port", used in the write report and in the no-reply
    // error.
    QString text() const { return QStringLiteral("%1:%2").arg(address.toString()).arg(port); }
};

// Whole-text integer parse with inclusive bounds: for 0..65535, "0" passes while "70000", "" or
// "12ab" give nullopt, so callers treat a syntax error and an out-of-range value alike.
std::optional<qint64> plainNumber(const QString &text, qint64 minimum, qint64 maximum)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// "2,9,20-25": poll numbers and ranges from 1 to 1024.
std::optional<QList<bool>> pollList(const QString &text)
{
    // Index i stands for poll i+1; polls the text does not name stay false, so an empty text
    // yields an all-false list.
    QList<bool> disabled(kMaxPolls, false);
    for (const QString &item : text.split(u',', Qt::SkipEmptyParts)) {
        // A lone number gives one bound, used as both first and last; "20-25" gives two; "1-2-3"
        // is rejected.
        const QStringList bounds = item.split(u'-');
        if (bounds.size() > 2)
            return std::nullopt;
        // A dangling dash such as "-5" or "5-" leaves an empty bound, which plainNumber rejects.
        const auto first = plainNumber(bounds.first().trimmed(), 1, kMaxPolls);
        const auto last = plainNumber(bounds.last().trimmed(), 1, kMaxPolls);
        // A reversed range like "25-20" is rejected rather than swapped; overlapping or repeated
        // items just set the same flags again.
        if (!first || !last || *last < *first)
            return std::nullopt;
        // For "20-25" this sets indexes 19 to 24.
        for (qint64 poll = *first; poll <= *last; ++poll)
            disabled[poll - 1] = true;
    }
    return disabled;
}

void printJson(CliContext &context, const QJsonObject &object)
{
    context.printJson(object);
}

// What a verb sends and, for a read, how its reply is printed.
struct Request
{
    QByteArray datagram;
    // True when a reply must be awaited and printed; false for writes, which end right after the
    // send.
    bool read = false;
};

class DeviceCommand
{
public:
    explicit DeviceCommand(CliContext &context) : m_context(context) {}
    int run(QStringList args);

private:
    int parseVerb(const QString &verb, QStringList &args);
    int printRead(const QByteArray &reply);
    // Rows are zero-based poll indexes; a row past the list, including when no project was opened,
    // yields an empty string.
    QString description(int row) const { return row < m_descriptions.size() ? m_descriptions.at(row) : QString(); }

    CliContext &m_context;
    Endpoint m_endpoint;
    Request m_request;
    // Set in run when --project or --project-dir was given; adds a description column or field to
    // read output.
    bool m_withDescriptions = false;
    QStringList m_descriptions;
};

// Matches the verb, takes its own options out of args and stores the datagram in m_request;
// returns ExitOk or the code of the error it already reported.
int DeviceCommand::parseVerb(const QString &verb, QStringList &args)
{
    bool missing = false;
    // Used by slave and poll: exactly one of --enable and --disable must be present, since on ==
    // off covers both none and both.
    const auto enableChoice = [&args, &verb, this](bool &enable) -> int {
        const bool on = CliContext::takeFlag(args, QStringLiteral("--enable"));
        const bool off = CliContext::takeFlag(args, QStringLiteral("--disable"));
        if (on == off)
            return m_context.usageError(QStringLiteral("device %1 needs --enable or --disable").arg(verb));
        enable = on;
        return ExitOk;
    };

    if (verb == u"status") {
        m_request = {readPollStatusRequest(), true};
    } else if (verb == u"errors") {
        m_request = {readErrorsRequest(), true};
    } else if (verb == u"write-status") {
        // Without --disable the list is empty, so every poll is sent as enabled; a bad list, or
        // the option with no value, sends nothing.
        const auto list = CliContext::takeOption(args, QStringLiteral("--disable"), &missing);
        const auto disabled = pollList(list.value_or(QString()));
        if (missing || !disabled)
            return m_context.usageError(QStringLiteral("--disable takes poll numbers and ranges from 1 to 1024, "
                                                       "for example 2,9,20-25"));
        m_request = {writePollStatusRequest(*disabled), false};
    } else if (verb == u"transparent") {
        // Without --set the verb reads the transparent state; --set enable or disable writes it,
        // and any other value is a usage error.
        const auto set = CliContext::takeOption(args, QStringLiteral("--set"), &missing);
        if (missing || (set && *set != u"enable" && *set != u"disable"))
            return m_context.usageError(QStringLiteral("--set takes enable or disable"));
        m_request =
            set ? Request{writeTransparentRequest(*set == u"enable"), false} : Request{readTransparentRequest(), true};
    } else if (verb == u"slave" || verb == u"poll") {
        const bool slave = verb == u"slave";
        const QString option = slave ? QStringLiteral("--id") : QStringLiteral("--number");
        const auto number = CliContext::takeOption(args, option, &missing);
        // The number is checked before the enable choice, so a missing number is reported first.
        if (missing || !number)
            return m_context.usageError(QStringLiteral("device %1 needs %2 N").arg(verb, option));
        bool enable = false;
        if (const int chosen = enableChoice(enable); chosen != ExitOk)
            return chosen;
        // Range checks belong to the services' text parsers; a rejected value gets the text
        // table's range message as a user error, not a usage error.
        const auto value = slave ? slaveIdFromText(*number) : pollNumberFromText(*number);
        if (!value)
            return m_context.userError(m_context.session().text(slave ? kTextSlaveIdRange : kTextPollNumberRange));
        m_request = {slave ? slavePollsRequest(*value, enable) : singlePollRequest(*value, enable), false};
    } else {
        return m_context.usageError(QStringLiteral("unknown device verb: %1").arg(verb));
    }
    return ExitOk;
}

// Nothing is sent until every argument is accounted for; the result is ExitOk or the code of the
// first error reported.
int DeviceCommand::run(QStringList args)
{
    if (args.isEmpty())
        return m_context.usageError(
            QStringLiteral("device needs a verb: status, write-status, errors, transparent, slave or poll"));
    const QString verb = args.takeFirst();

    // One flag shared by the four options: any of them given without a value ends the command
    // here.
    bool missing = false;
    const auto ip = CliContext::takeOption(args, QStringLiteral("--ip"), &missing);
    const auto port = CliContext::takeOption(args, QStringLiteral("--port"), &missing);
    const auto localPort = CliContext::takeOption(args, QStringLiteral("--local-port"), &missing);
    const auto timeout = CliContext::takeOption(args, QStringLiteral("--timeout"), &missing);
    if (missing)
        return m_context.usageError(QStringLiteral("an option is missing its value"));
    if (port) {
        const auto value = plainNumber(*port, 1, 65535);
        if (!value)
            return m_context.usageError(QStringLiteral("--port takes 1 to 65535: %1").arg(*port));
        m_endpoint.port = quint16(*value);
    }
    if (localPort) {
        // Unlike --port, 0 is accepted for the local port.
        const auto value = plainNumber(*localPort, 0, 65535);
        if (!value)
            return m_context.usageError(QStringLiteral("--local-port takes 0 to 65535: %1").arg(*localPort));
        m_endpoint.localPort = quint16(*value);
    }
    if (timeout) {
        const auto value = plainNumber(*timeout, 1, 600000);
        if (!value)
            return m_context.usageError(QStringLiteral("--timeout takes 1 to 600000 ms: %1").arg(*timeout));
        m_endpoint.timeoutMs = int(*value);
    }

    // Checked before the verb is parsed, so on other model types even an unknown verb gets this
    // error.
    const ModelType type = m_context.modelType();
    if (type != 4 && type != 25)
        return m_context.userError(
            QStringLiteral("The device services exist only on model types 4 and 25 (this is model type %1)").arg(type));
    if (const int parsed = parseVerb(verb, args); parsed != ExitOk)
        return parsed;

    // Tested before openProjectFromArgs runs; the empty-args check below then requires that call
    // to have taken its options out of args.
    m_withDescriptions = args.contains(QStringLiteral("--project")) || args.contains(QStringLiteral("--project-dir"));
    if (m_withDescriptions && !m_context.openProjectFromArgs(args))
        return ExitUserError;
    if (!args.isEmpty())
        return m_context.usageError(QStringLiteral("unexpected argument: %1").arg(args.first()));

    Session &session = m_context.session();
    QString addressText;
    // --ip wins over the project's address; with neither, the command stops.
    if (ip) {
        addressText = *ip;
    } else if (m_withDescriptions) {
        const auto projectAddress = deviceAddressOfProject(session.project());
        if (!projectAddress)
            return m_context.userError(projectAddress.error().message);
        addressText = projectAddress.value();
    } else {
        return m_context.usageError(QStringLiteral("device needs --ip A.B.C.D or a project"));
    }
    const auto address = deviceAddressFromText(addressText);
    if (!address)
        return m_context.userError(session.text(kTextCheckAddress) + QStringLiteral(": ") + addressText);
    m_endpoint.address = *address;

    // Descriptions are loaded only for reads, since writes print nothing per poll.
    if (m_withDescriptions && m_request.read) {
        const auto polls = readModbusMasterPolls(session.modelType(), modbusMasterTablePath(session.project()));
        if (!polls)
            return m_context.userError(polls.error().message);
        m_descriptions = pollDescriptions(polls.value(), session.texts());
    }

    DeviceLink link;
    // The link is opened on the local port before sending; a failure to open or to send ends the
    // command with its message.
    if (const Status opened = link.open(m_endpoint.localPort); !opened)
        return m_context.userError(opened.error().message);
    if (const Status sent = link.send(m_endpoint.address, m_endpoint.port, m_request.datagram); !sent)
        return m_context.userError(sent.error().message);
    if (!m_request.read) {
        if (m_context.json())
            printJson(m_context, {{QStringLiteral("sent"), m_request.datagram.size()},
                                  {QStringLiteral("target"), m_endpoint.text()}});
        else
            m_context.out()
                << QStringLiteral("sent %1 bytes to %2").arg(m_request.datagram.size()).arg(m_endpoint.text()) << '\n';
        return ExitOk;
    }
    // The first reply from the device that answers this request; anything else is passed by.
    const int command = lastCommandAfter(kNoCommand, m_request.datagram);
    const auto reply = link.waitForReply(
        [command](const QByteArray &datagram) { return replyMatches(command, datagram); }, m_endpoint.timeoutMs);
    if (!reply)
        return m_context.userError(
            QStringLiteral("no reply from %1 within %2 ms").arg(m_endpoint.text()).arg(m_endpoint.timeoutMs));
    return printRead(*reply);
}

// The reply's kind decides the output: poll status, error counters, or else the transparent state.
// Text lines read "poll, tab, value", plus a tab and the description, with polls counted from 1.
// JSON wraps the rows in "polls" or "errors".
int DeviceCommand::printRead(const QByteArray &reply)
{
    QTextStream &out = m_context.out();
    const bool json = m_context.json();
    const auto row = [this](QJsonObject object, int index) {
        if (m_withDescriptions)
            object.insert(QStringLiteral("description"), description(index));
        return object;
    };
    const auto line = [this, &out](int index, const QString &value) {
        out << index + 1 << '\t' << value;
        if (m_withDescriptions)
            out << '\t' << description(index);
        out << '\n';
    };

    if (const auto disabled = parsePollStatus(reply)) {
        QJsonArray polls;
        for (int i = 0; i < disabled->size(); ++i) {
            const QString status = disabled->at(i) ? QStringLiteral("Disable") : QStringLiteral("Enable");
            if (json)
                polls.append(row({{QStringLiteral("poll"), i + 1}, {QStringLiteral("status"), status}}, i));
            else
                line(i, status);
        }
        if (json)
            printJson(m_context, {{QStringLiteral("polls"), polls}});
        return ExitOk;
    }
    if (const auto counters = parseErrorCounters(reply)) {
        QJsonArray errors;
        for (int i = 0; i < counters->size(); ++i) {
            if (json)
                errors.append(
                    row({{QStringLiteral("poll"), i + 1}, {QStringLiteral("count"), qint64(counters->at(i))}}, i));
            else
                line(i, QString::number(counters->at(i)));
        }
        if (json)
            printJson(m_context, {{QStringLiteral("errors"), errors}});
        return ExitOk;
    }
    // value_or(false) means a reply that none of the three parsers accepts is printed with the
    // disabled text.
    const bool enabled = parseTransparentState(reply).value_or(false);
    const QString text = m_context.session().text(enabled ? kTextTransparentEnabled : kTextTransparentDisabled);
    if (json)
        printJson(m_context, {{QStringLiteral("transparent"), enabled}, {QStringLiteral("text"), text}});
    else
        out << text << '\n';
    return ExitOk;
}

} // namespace

// A fresh DeviceCommand per call, so endpoint, request and descriptions never carry over between
// runs.
int runDevice(CliContext &context, QStringList args)
{
    return DeviceCommand(context).run(std::move(args));
}

} // namespace tessaro::cli
