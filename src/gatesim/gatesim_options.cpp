#include "gatesim/gatesim_options.h"

namespace tessaro::gatesim {

namespace {

const char *const kUsage = R"(Usage: tessaro-gatesim [OPTIONS]

A stand-in for a gateway on the network, for tests and demonstrations. It answers the device
services over UDP like a Modbus master gateway.

Common options:
  --bind ADDR           address to bind (default 127.0.0.1)
  --log FILE            append one line per datagram: "service in|out HEX"
  --delay MS            answer each request MS milliseconds late (default 0)
  --garble              answer with a wrong first byte and a truncated reply
  --no-answer           take and log the requests, answer none
  --help                this text

Device services:
  --service-port P      UDP port (default 5000; 0 = chosen by the system)
  --polls N             number of Modbus polls, 0 to 1032 (default 32); poll n belongs to
                        slave ((n - 1) mod 247) + 1
  --access FILE         polls and their slave IDs from a ModbusM_SetAccess.xml instead
  --errors N:COUNT,...  error counter of poll N (default 0 for every poll)
  --transparent 0|1     transparent mode at start (default 0)
  --foreign             precede each answer with a forged one from another sender

Answers: 0xB0 the poll states (one bit per poll, set = disabled), 0xB1 sets them, 0xB2 one
4-byte counter per poll, 0xB3 sets and 0xB4 reports the transparent mode, 0xB5 switches the
polls of a slave, 0xB6 one poll (numbered from 1; 0 switches none).

Once bound it prints "service ADDR:PORT" on stdout and runs until SIGINT or SIGTERM.
)";

Error usageError(const QString &message)
{
    return Error(message);
}

std::optional<qint64> numberIn(const QString &text, qint64 minimum, qint64 maximum)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

Status parseErrors(const QString &text, QMap<int, quint32> &errors)
{
    for (const QString &item : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u':');
        const auto poll = parts.size() == 2 ? numberIn(parts[0], 1, kMaxSimulatedPolls) : std::nullopt;
        const auto count = parts.size() == 2 ? numberIn(parts[1], 0, 0xFFFFFFFFLL) : std::nullopt;
        if (!poll || !count)
            return usageError(
                QStringLiteral("--errors takes N:COUNT items (N 1 to %1): %2").arg(kMaxSimulatedPolls).arg(item));
        errors.insert(int(*poll), quint32(*count));
    }
    return Status::success();
}

} // namespace

QString usageText()
{
    return QString::fromLatin1(kUsage);
}

Result<GateSimOptions> parseArguments(const QStringList &arguments)
{
    GateSimOptions options;
    bool pollsGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &name = arguments.at(i);
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments.at(++i);
        };
        const auto missing = [&name] { return usageError(QStringLiteral("%1 needs a value").arg(name)); };

        if (name == u"--help" || name == u"-h") {
            options.help = true;
        } else if (name == u"--garble") {
            options.common.garble = true;
        } else if (name == u"--no-answer") {
            options.common.noAnswer = true;
        } else if (name == u"--foreign") {
            options.service.foreign = true;
        } else if (name == u"--bind") {
            const auto text = value();
            if (!text)
                return missing();
            QHostAddress address;
            if (!address.setAddress(*text) || address.protocol() != QAbstractSocket::IPv4Protocol)
                return usageError(QStringLiteral("--bind takes an IPv4 address: %1").arg(*text));
            options.common.bind = address;
        } else if (name == u"--log") {
            const auto text = value();
            if (!text)
                return missing();
            options.common.logFile = *text;
        } else if (name == u"--delay") {
            const auto text = value();
            if (!text)
                return missing();
            const auto delay = numberIn(*text, 0, 600000);
            if (!delay)
                return usageError(QStringLiteral("--delay takes milliseconds from 0 to 600000: %1").arg(*text));
            options.common.delayMs = int(*delay);
        } else if (name == u"--service-port") {
            const auto text = value();
            if (!text)
                return missing();
            const auto port = numberIn(*text, 0, 65535);
            if (!port)
                return usageError(QStringLiteral("--service-port takes a port from 0 to 65535: %1").arg(*text));
            options.service.port = quint16(*port);
        } else if (name == u"--polls") {
            const auto text = value();
            if (!text)
                return missing();
            const auto polls = numberIn(*text, 0, kMaxSimulatedPolls);
            if (!polls)
                return usageError(QStringLiteral("--polls takes 0 to %1: %2").arg(kMaxSimulatedPolls).arg(*text));
            options.service.polls = int(*polls);
            pollsGiven = true;
        } else if (name == u"--access") {
            const auto text = value();
            if (!text)
                return missing();
            options.service.accessFile = *text;
        } else if (name == u"--errors") {
            const auto text = value();
            if (!text)
                return missing();
            if (const Status parsed = parseErrors(*text, options.service.errors); !parsed)
                return parsed.error();
        } else if (name == u"--transparent") {
            const auto text = value();
            if (!text || (*text != u"0" && *text != u"1"))
                return usageError(QStringLiteral("--transparent takes 0 or 1"));
            options.service.transparent = *text == u"1";
        } else {
            return usageError(QStringLiteral("unknown option: %1").arg(name));
        }
    }
    if (pollsGiven && !options.service.accessFile.isEmpty())
        return usageError(QStringLiteral("--polls and --access exclude each other"));
    return options;
}

} // namespace tessaro::gatesim
