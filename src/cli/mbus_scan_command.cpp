/*
 * Implements the "mbus scan" and "mbus convert" commands. scanMbus turns the options into
 * ScanSettings, starts a ScanThread and waits in a local QEventLoop until the thread's finished
 * signal hands over the outcome. Progress lines are printed as they arrive, or collected for the
 * JSON document. SIGINT is routed through a socket pair and a QSocketNotifier into an event-loop
 * callback, so that Ctrl-C can stop or abort the scan instead of ending the program. convertScan
 * reads a scan result file and writes the project's M_Bus.xml through Save_XML_Conf_Wired.
 */
#include "cli/mbus_scan_command.h"

#include "cli/mbus_decode_command.h"
#include "common/number_conversion.h"
#include "mbus/scan_conversion.h"
#include "mbus/scan_file.h"
#include "mbus/scan_texts.h"
#include "mbus/scan_thread.h"
#include "project/model_catalogue.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace tessaro::cli {

namespace {

using mbus::ScanOutcome;
using mbus::ScanResult;

// Shared by the signal handler and InterruptWatch: the handler writes to end [1] and the notifier
// watches end [0]; both are -1 while no watch is open.
int g_interruptPipe[2] = {-1, -1};

void onInterrupt(int)
{
    const char byte = 1;
    // Only async-signal-safe work here; the event loop reads the byte.
    [[maybe_unused]] const auto written = ::write(g_interruptPipe[1], &byte, 1);
}

// Ctrl-C while it lives: each SIGINT calls the handler on the event loop instead of ending the
// program. The previous disposition comes back when it goes.
class InterruptWatch
{
public:
    // If socketpair fails the constructor returns at once, with no notifier and no handler
    // installed, so Ctrl-C keeps its previous effect.
    explicit InterruptWatch(std::function<void()> handler)
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_interruptPipe) != 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(g_interruptPipe[0], QSocketNotifier::Read);
        // Reading one byte per activation drains the socket; otherwise the notifier would keep
        // firing for the same signal. Each SIGINT therefore leads to one handler call.
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [handler = std::move(handler)] {
            char byte = 0;
            [[maybe_unused]] const auto read = ::read(g_interruptPipe[0], &byte, 1);
            handler();
        });
        struct sigaction action = {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        // SA_RESTART makes system calls interrupted by SIGINT restart instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        // The earlier disposition is kept in m_previous for the destructor; m_installed stays
        // false if sigaction fails, and then nothing is restored.
        m_installed = ::sigaction(SIGINT, &action, &m_previous) == 0;
    }
    // The disposition is restored first, so no later SIGINT reaches a handler writing to a closed
    // descriptor, and the notifier goes before the descriptor it watches is closed.
    ~InterruptWatch()
    {
        if (m_installed)
            ::sigaction(SIGINT, &m_previous, nullptr);
        m_notifier.reset();
        for (int &fd : g_interruptPipe) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
    }
    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;

private:
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previous = {};
    bool m_installed = false;
};

bool isScanModel(ModelType type)
{
    return catalogue::hasScanDecode(type);
}

// "--cut-after N": 1 to 250.
std::optional<int> cutAfterOption(const QString &text)
{
    // An unparsable text, or a number outside kMinCutAfter to kMaxCutAfter (for example "0" or
    // "251"), gives nullopt.
    const auto number = parseWholeNumber(text);
    if (!number || *number < mbus::kMinCutAfter || *number > mbus::kMaxCutAfter)
        return std::nullopt;
    return *number;
}

} // namespace

int scanMbus(CliContext &context, QStringList args)
{
    if (!isScanModel(context.modelType()))
        return context.userError(
            QStringLiteral("mbus scan: model type %1 has no M-Bus scan (model types 10 and 21 have)")
                .arg(context.modelType()));
    // One shared flag is set by any takeOption whose option lacks a value; it is checked once,
    // after every option and flag has been taken out of args.
    bool missing = false;
    const auto ip = CliContext::takeOption(args, QStringLiteral("--ip"), &missing);
    const auto port = CliContext::takeOption(args, QStringLiteral("--port"), &missing);
    const auto baud = CliContext::takeOption(args, QStringLiteral("--baud"), &missing);
    const auto cutAfter = CliContext::takeOption(args, QStringLiteral("--cut-after"), &missing);
    const auto fixCField = CliContext::takeOption(args, QStringLiteral("--fix-c-field"), &missing);
    const auto out = CliContext::takeOption(args, QStringLiteral("--out"), &missing);
    const bool primary = CliContext::takeFlag(args, QStringLiteral("--primary"));
    const bool secondary = CliContext::takeFlag(args, QStringLiteral("--secondary"));
    mbus::ScanSettings settings;
    settings.appReset = CliContext::takeFlag(args, QStringLiteral("--app-reset"));
    settings.sndNke = CliContext::takeFlag(args, QStringLiteral("--snd-nke"));
    settings.remoteTimeout = CliContext::takeFlag(args, QStringLiteral("--remote"));
    if (missing)
        return context.usageError(QStringLiteral("mbus scan: an option is missing its value"));
    // Whatever is left once all options and flags are removed is unknown; only the first leftover
    // is named.
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("mbus scan: unknown argument %1").arg(args.first()));
    if (!ip)
        return context.usageError(QStringLiteral("mbus scan: --ip A.B.C.D is required"));
    if (primary && secondary)
        return context.usageError(QStringLiteral("mbus scan: --primary and --secondary exclude each other"));
    // With neither flag given the scan is by primary address.
    settings.scanType = secondary ? mbus::TScanType::saSecondaryAddress : mbus::TScanType::saPrimaryAddress;

    const auto address = mbus::parseGatewayAddress(*ip);
    if (!address)
        return context.userError(address.error().message);
    settings.gateway = address.value();
    // Options that are not given leave the ScanSettings defaults in place.
    if (port) {
        const auto number = parseWholeNumber(*port);
        if (!number || *number < 1 || *number > 65535)
            return context.usageError(QStringLiteral("mbus scan: --port takes 1 to 65535"));
        // The range check above keeps the quint16 cast from truncating.
        settings.port = quint16(*number);
    }
    if (baud) {
        const auto number = parseWholeNumber(*baud);
        if (!number || !mbus::isListedBaudRate(*number))
            return context.usageError(
                QStringLiteral("mbus scan: --baud takes 300, 600, 1200, 2400, 4800, 9600, 19200 or 38400"));
        settings.baudrate = *number;
    }
    if (cutAfter) {
        const auto number = cutAfterOption(*cutAfter);
        if (!number)
            return context.usageError(QStringLiteral("mbus scan: --cut-after takes 1 to 250 telegrams"));
        settings.cutAfter = *number;
    }
    if (fixCField) {
        if (fixCField->compare(QStringLiteral("0x5X"), Qt::CaseInsensitive) != 0 &&
            fixCField->compare(QStringLiteral("0x7X"), Qt::CaseInsensitive) != 0)
            return context.usageError(QStringLiteral("mbus scan: --fix-c-field takes 0x5X or 0x7X"));
        settings.fixCField = true;
        // The character after "0x" picks the value: "0x5x" gives 0, "0x7X" gives 1.
        settings.fixCFieldValue = fixCField->at(2) == u'5' ? 0 : 1;
    }

    Session &session = context.session();
    const mbus::ProgressTexts texts{session.text(1227), session.text(1228)};
    const bool json = context.json();
    // In JSON mode progress lines are gathered here and written together with the meters at the
    // end, so the output is one JSON document.
    QJsonArray progressLines;
    QTextStream &output = context.out();

    // The scan, the loop and outcome live on the stack, and the lambdas capture them by reference;
    // the connections use the loop as context.
    mbus::ScanThread scan;
    if (out)
        scan.setSaveXmlFile(QFileInfo(*out).absoluteFilePath());
    QEventLoop loop;
    ScanOutcome outcome;
    // progressLine gives nothing for events that have no line, and those are skipped; each text
    // line is flushed so it shows while the scan runs.
    QObject::connect(&scan, &mbus::ScanThread::progress, &loop, [&](int event, quint32 where, int found, int kind) {
        const auto line = mbus::progressLine(event, where, found, kind, texts);
        if (!line)
            return;
        if (json) {
            progressLines.append(*line);
        } else {
            output << *line << '\n';
            output.flush();
        }
    });
    // Storing the outcome and quitting the loop is what makes loop.exec() return.
    QObject::connect(&scan, &mbus::ScanThread::finished, &loop, [&](const ScanOutcome &finished) {
        outcome = finished;
        loop.quit();
    });
    // The first SIGINT calls Stop_Scan; the second and any later one call Abort_Scan.
    int interrupts = 0;
    // The watch exists only from here until the function returns. Ctrl-C during option parsing
    // keeps its usual effect, and the old disposition is restored on every return path.
    InterruptWatch watch([&] {
        if (++interrupts == 1) {
            context.err() << QStringLiteral("Stopping the scan (Ctrl-C again aborts it)") << Qt::endl;
            scan.Stop_Scan();
        } else {
            context.err() << QStringLiteral("Aborting the scan") << Qt::endl;
            scan.Abort_Scan();
        }
    });
    // A failed start returns before the loop runs, and the watch's destructor restores SIGINT.
    if (const Status started = scan.Start_Scan(settings); !started)
        return context.userError(started.error().message);
    loop.exec();

    // A NoAnalyzer result is reported with session text 1229 before any meter is printed.
    if (outcome.result == ScanResult::NoAnalyzer)
        return context.userError(session.text(1229));
    const std::vector<mbus::TSlave_MBus> &meters = *outcome.meters;
    if (json) {
        QJsonArray meterArray;
        for (const mbus::TSlave_MBus &meter : meters)
            meterArray.append(meterJson(meter));
        const QJsonObject object{{QStringLiteral("progress"), progressLines}, {QStringLiteral("meters"), meterArray}};
        output << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    } else {
        output << QStringLiteral("Number of Slaves: %1\n").arg(meters.size());
        for (const mbus::TSlave_MBus &meter : meters) {
            output << mbus::meterLine(meter) << '\n';
            for (const mbus::TVariable_MBus &variable : meter.List_Var)
                output << QStringLiteral("  ") << mbus::recordLine(variable) << '\n';
        }
    }
    // Meters are printed before the errors are checked, so a scan that failed or was aborted still
    // shows what it found. The checks then go in order: save error, socket error, abort.
    output.flush();
    if (!outcome.saveError.isEmpty())
        return context.userError(outcome.saveError);
    if (outcome.result == ScanResult::SocketError)
        return context.userError(outcome.error);
    if (outcome.aborted)
        return context.userError(QStringLiteral("Scan aborted"));
    return ExitOk;
}

int convertScan(CliContext &context, QStringList args)
{
    if (!isScanModel(context.modelType()))
        return context.userError(
            QStringLiteral("mbus convert: model type %1 has no M-Bus network (model types 10 and 21 have)")
                .arg(context.modelType()));
    bool missing = false;
    const auto cutAfter = CliContext::takeOption(args, QStringLiteral("--cut-after"), &missing);
    mbus::TSaveConfXML dataIn;
    dataIn.XML_Code_Dev = catalogue::scanDeviceCode(context.modelType());
    // The flags become the 0/1 integers that TSaveConfXML holds.
    dataIn.Node_ID_Type = CliContext::takeFlag(args, QStringLiteral("--secondary")) ? 1 : 0;
    dataIn.SND_NKE = CliContext::takeFlag(args, QStringLiteral("--snd-nke")) ? 1 : 0;
    dataIn.Reset_App = CliContext::takeFlag(args, QStringLiteral("--app-reset")) ? 1 : 0;
    const bool checkBcd = CliContext::takeFlag(args, QStringLiteral("--check-bcd"));
    const bool append = CliContext::takeFlag(args, QStringLiteral("--append"));
    const bool replace = CliContext::takeFlag(args, QStringLiteral("--replace"));
    if (missing)
        return context.usageError(QStringLiteral("mbus convert: an option is missing its value"));
    if (append && replace)
        return context.usageError(QStringLiteral("mbus convert: --append and --replace exclude each other"));
    if (cutAfter) {
        const auto number = cutAfterOption(*cutAfter);
        if (!number)
            return context.usageError(QStringLiteral("mbus convert: --cut-after takes 1 to 250 telegrams"));
        dataIn.Cut_After = *number;
    }
    // Options and flags are taken before the project is opened, and afterwards the scan file must
    // be the only argument left.
    if (!context.openProjectFromArgs(args))
        return ExitUsage;
    if (args.size() != 1)
        return context.usageError(QStringLiteral("mbus convert: give one scan file"));
    const QString scanFile = args.first();

    const ProjectState &project = context.session().project();
    // When the project gives no path for M_Bus.xml, the file goes into the project folder.
    QString path = project.filePath(QStringLiteral("M_Bus.xml"));
    if (path.isEmpty())
        path = QDir(project.folder()).filePath(QStringLiteral("M_Bus.xml"));
    const bool exists = QFileInfo::exists(path);
    // An existing file needs an explicit --append or --replace. For a new file either flag is
    // accepted and has no effect.
    if (exists && !append && !replace)
        return context.userError(
            QStringLiteral("%1 exists: --append adds the meters to it, --replace writes it anew").arg(path));
    // Append is 1 only when the file exists and --append was given; --replace, or a file that does
    // not exist yet, gives 0.
    dataIn.Append = exists && append ? 1 : 0;
    dataIn.File_Name = path;

    const auto read = mbus::loadScanFile(scanFile);
    if (!read)
        return context.userError(read.error().message);
    // Load warnings go to stderr in both modes; in JSON mode they are also listed in the document.
    for (const QString &warning : read->warnings)
        context.err() << warning << Qt::endl;
    // A file without meters is rejected before anything is written.
    if (read->meters.empty())
        return context.userError(QStringLiteral("%1 holds no meter; nothing was written").arg(scanFile));
    const auto converted = mbus::Save_XML_Conf_Wired(read->meters, dataIn, checkBcd);
    if (!converted)
        return context.userError(converted.error().message);
    for (const QString &warning : converted->warnings)
        context.err() << warning << Qt::endl;
    if (context.json()) {
        const QJsonObject object{
            {QStringLiteral("file"), path},
            {QStringLiteral("nodes"), converted->nodes},
            {QStringLiteral("variables"), converted->variables},
            {QStringLiteral("warnings"), QJsonArray::fromStringList(read->warnings + converted->warnings)}};
        context.out() << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    } else {
        context.out() << path << '\n'
                      << QStringLiteral("%1 nodes, %2 variables").arg(converted->nodes).arg(converted->variables)
                      << '\n';
    }
    // Both streams are flushed so the result and the warnings are out before the command returns.
    context.out().flush();
    context.err().flush();
    return ExitOk;
}

} // namespace tessaro::cli
