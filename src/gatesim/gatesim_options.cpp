/*
 * Turns the command line into GateSimOptions in one pass. Each option is matched by name, options
 * that take a value consume the next argument, and numbers are checked against their ranges by
 * numberIn. The first bad or unknown item ends parsing with a one-line usage error. A repeated
 * option overwrites the earlier one, except --late, which appends, and --errors, which adds
 * entries per poll. A check that involves two options, --polls with --access, runs after the loop.
 */
#include "gatesim/gatesim_options.h"

namespace tessaro::gatesim {

namespace {

const char *const kUsage = R"(Usage: tessaro-gatesim [OPTIONS]

A stand-in for a gateway on the network, for tests and demonstrations. It answers the device
services over UDP like a Modbus master gateway, and switches into an analyzer mode that relays
M-Bus frames to simulated wired meters like an M-Bus gateway.

Common options:
  --bind ADDR           address to bind (default 127.0.0.1)
  --log FILE            append one line per datagram: "analyzer|service in|out HEX"
  --delay MS            answer each request MS milliseconds late (default 0)
  --garble [LIST]       without LIST: garble every answer (services: a wrong first byte and a
                        truncated reply; meters: a wrong checksum); with LIST: only the
                        telegrams of the meters in LIST, with a wrong checksum
  --no-answer           take and log the requests, answer none
  --help                this text

Analyzer mode (M-Bus):
  --analyzer-port P     UDP port (default 10000; 0 = chosen by the system)
  --meters DIR          each *.hex file one meter, each non-empty line of it one telegram
                        (primary address from byte 5, identification from bytes 7-10)
  --readdress           number the meters 1, 2, ... in file name order
  --silent LIST         these meters never answer
  --late LIST:MS        these meters answer MS milliseconds late
  --no-analyzer         never answer the analyzer mode commands
  --bad-analyzer-answer answer the enable command with one character too many
  --collision-bytes HEX what several meters answering at once give (default E5E5)
LIST: primary addresses (0 to 250) and identifications (4 to 8 hexadecimal digits),
separated by commas.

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

M-Bus: "Varnel_Enable_Analyzer_Mode" and "Varnel_Disable_Analyzer_Mode" switch the mode; in
it SND_NKE and application reset get E5 from the addressed or selected meter (none for 0xFF), a
selection by identification (digit F and bytes 0xFF are wildcards) "NO_SLAVE" LF CR, E5 or the
collision bytes, REQ_UD2 the meter's first telegram after SND_NKE or selection, the next one
when the FCB toggled, else the same again. Frames with a wrong checksum get no answer.

Once bound it prints "analyzer ADDR:PORT" and "service ADDR:PORT" on stdout and runs until
SIGINT or SIGTERM.
)";

Error usageError(const QString &message)
{
    return Error(message);
}

// Blanks around the number are ignored and both bounds are inclusive: " 65535 " passes as a port,
// while "65536" or "12ab" gives nullopt.
std::optional<qint64> numberIn(const QString &text, qint64 minimum, qint64 maximum)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// Items are comma-separated, and empty ones from doubled commas are skipped: "3:7,,5:0" sets poll
// 3 to 7 and poll 5 to 0. A later item for the same poll replaces the earlier one. Items before a
// bad one are already inserted when the error returns.
Status parseErrors(const QString &text, QMap<int, quint32> &errors)
{
    for (const QString &item : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u':');
        // Unless the item has exactly one colon, both values stay nullopt and the item is
        // rejected. COUNT may take any quint32 value.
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
        // Each call moves i past the value, so the loop's ++i lands on the next option. At the end
        // of the list it returns nullopt and leaves i unchanged.
        const auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments.at(++i);
        };
        const auto missing = [&name] { return usageError(QStringLiteral("%1 needs a value").arg(name)); };

        // --help only sets a flag and parsing goes on, so an error in a later argument is still
        // reported instead of the help.
        if (name == u"--help" || name == u"-h") {
            options.help = true;
        } else if (name == u"--garble") {
            // A list follows when the next word is not an option.
            if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(u'-')) {
                // Both forms of --garble may be given: the list sets analyzer.garble and the bare
                // form sets common.garble, and neither clears the other.
                const auto list = MeterList::parse(arguments.at(++i));
                if (!list)
                    return usageError(QStringLiteral("--garble: %1").arg(list.error().message));
                options.analyzer.garble = list.value();
            } else {
                options.common.garble = true;
            }
        } else if (name == u"--readdress") {
            options.analyzer.readdress = true;
        } else if (name == u"--no-analyzer") {
            options.analyzer.enabled = false;
        } else if (name == u"--bad-analyzer-answer") {
            options.analyzer.badAnalyzerAnswer = true;
        } else if (name == u"--meters") {
            const auto text = value();
            if (!text)
                return missing();
            options.analyzer.metersDir = *text;
        } else if (name == u"--analyzer-port") {
            const auto text = value();
            if (!text)
                return missing();
            const auto port = numberIn(*text, 0, 65535);
            if (!port)
                return usageError(QStringLiteral("--analyzer-port takes a port from 0 to 65535: %1").arg(*text));
            options.analyzer.port = quint16(*port);
        } else if (name == u"--silent") {
            const auto text = value();
            if (!text)
                return missing();
            const auto list = MeterList::parse(*text);
            if (!list)
                return usageError(QStringLiteral("--silent: %1").arg(list.error().message));
            options.analyzer.silent = list.value();
        } else if (name == u"--late") {
            const auto text = value();
            if (!text)
                return missing();
            // The split is at the last colon: "3,12345678:250" gives the list "3,12345678" and 250
            // ms. With no colon (-1) or a leading one (0), the delay stays nullopt and the item is
            // rejected.
            const qsizetype colon = text->lastIndexOf(u':');
            const auto list = MeterList::parse(text->left(colon));
            const auto delay = colon > 0 ? numberIn(text->mid(colon + 1), 0, 600000) : std::nullopt;
            if (!list || !delay)
                return usageError(QStringLiteral("--late takes LIST:MS (MS 0 to 600000): %1").arg(*text));
            // Each --late adds one group, so several groups with different delays can be given.
            options.analyzer.late.append({list.value(), int(*delay)});
        } else if (name == u"--collision-bytes") {
            const auto text = value();
            if (!text)
                return missing();
            // fromHex skips characters it cannot read, so the bytes are turned back into hex and
            // compared with the input. That rejects "E5G5", "E5 E5" and an odd digit count, and
            // accepts "e5e5" because the comparison ignores case.
            const QByteArray bytes = QByteArray::fromHex(text->toLatin1());
            if (bytes.isEmpty() || bytes.toHex().compare(text->toLatin1(), Qt::CaseInsensitive) != 0)
                return usageError(QStringLiteral("--collision-bytes takes hexadecimal bytes: %1").arg(*text));
            options.analyzer.collisionBytes = bytes;
        } else if (name == u"--no-answer") {
            options.common.noAnswer = true;
        } else if (name == u"--foreign") {
            options.service.foreign = true;
        } else if (name == u"--bind") {
            const auto text = value();
            if (!text)
                return missing();
            QHostAddress address;
            // setAddress fails on host names, and the protocol check refuses IPv6 addresses.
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
            // Only the exact words "0" and "1" pass; a missing value gets the same message.
            if (!text || (*text != u"0" && *text != u"1"))
                return usageError(QStringLiteral("--transparent takes 0 or 1"));
            options.service.transparent = *text == u"1";
        } else {
            return usageError(QStringLiteral("unknown option: %1").arg(name));
        }
    }
    // The check runs after the loop, so the order of the two options does not matter. pollsGiven
    // is needed because service.polls defaults to 32 and cannot show whether --polls was given.
    if (pollsGiven && !options.service.accessFile.isEmpty())
        return usageError(QStringLiteral("--polls and --access exclude each other"));
    return options;
}

} // namespace tessaro::gatesim
