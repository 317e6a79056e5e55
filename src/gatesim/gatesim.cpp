/*
 * Assembles the simulator in start, in a fixed order: the log first, because both endpoints write
 * to it, then the meters and the analyzer port, then the poll list, the device with its error
 * counters and the service port. The first failing step returns its error, and the steps before it
 * stay in place. The bus and the device are owned through unique pointers, while the endpoints are
 * Qt children of this object holding references to them.
 */
#include "gatesim/gatesim.h"

#include "common/number_conversion.h"
#include "devcomm/poll_list.h"
#include "gatesim/analyzer_bus.h"
#include "gatesim/analyzer_endpoint.h"
#include "gatesim/service_device.h"
#include "gatesim/service_endpoint.h"

namespace tessaro::gatesim {

GateSim::GateSim(GateSimOptions options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
}

GateSim::~GateSim() = default;

Result<QList<int>> GateSim::pollSlaves() const
{
    const ServiceOptions &service = m_options.service;
    // Without an access file the slaves follow from the poll count alone.
    if (service.accessFile.isEmpty())
        return ServiceDevice::numberedSlaves(service.polls);
    // The simulated gateway is a serial Modbus master towards PROFINET; the table's poll columns
    // are the same on every model that has it.
    constexpr ModelType kSimulatedModel = 4;
    const auto polls = readModbusMasterPolls(kSimulatedModel, service.accessFile);
    if (!polls)
        return polls.error();
    QList<int> slaves;
    for (const PollRow &poll : polls.value())
        slaves.append(wholeNumberOrMinusOne(poll.slaveId));
    return slaves;
}

Result<QStringList> GateSim::start()
{
    if (const Status opened = m_log.open(m_options.common.logFile); !opened)
        return opened.error();

    auto meters = AnalyzerBus::loadMeters(m_options.analyzer.metersDir, m_options.analyzer.readdress);
    if (!meters)
        return meters.error();
    m_analyzerBus =
        std::make_unique<AnalyzerBus>(std::move(meters.value()), m_options.analyzer, m_options.common.garble);
    m_analyzerEndpoint = new AnalyzerEndpoint(*m_analyzerBus, m_options.common, m_log, this);
    if (const Status bound = m_analyzerEndpoint->bind(m_options.common.bind, m_options.analyzer.port); !bound)
        return bound.error();

    const auto slaves = pollSlaves();
    if (!slaves)
        return slaves.error();
    m_serviceDevice = std::make_unique<ServiceDevice>(slaves.value(), m_options.service.transparent);
    for (auto it = m_options.service.errors.cbegin(); it != m_options.service.errors.cend(); ++it) {
        // Poll numbers start at 1, so a key equal to pollCount is the last poll. With 32 polls,
        // --errors 33:1 fails here: option parsing allows keys up to kMaxSimulatedPolls, and only
        // here is the real count known.
        if (it.key() > m_serviceDevice->pollCount())
            return makeError(QStringLiteral("--errors names poll %1, but there are %2 polls")
                                 .arg(it.key())
                                 .arg(m_serviceDevice->pollCount()));
        m_serviceDevice->setErrorCount(it.key(), it.value());
    }
    m_serviceEndpoint = new ServiceEndpoint(*m_serviceDevice, m_options.common, m_options.service.foreign, m_log, this);
    if (const Status bound = m_serviceEndpoint->bind(m_options.common.bind, m_options.service.port); !bound)
        return bound.error();

    return QStringList{
        QStringLiteral("analyzer %1:%2").arg(m_analyzerEndpoint->address().toString()).arg(m_analyzerEndpoint->port()),
        QStringLiteral("service %1:%2").arg(m_serviceEndpoint->address().toString()).arg(m_serviceEndpoint->port())};
}

} // namespace tessaro::gatesim
