#pragma once

#include "common/result.h"
#include "gatesim/datagram_log.h"
#include "gatesim/gatesim_options.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace tessaro::gatesim {

class AnalyzerBus;
class AnalyzerEndpoint;
class ServiceDevice;
class ServiceEndpoint;

// Builds the simulated gateway from the options: the log, the analyzer side with its meters,
// the device services side, and their ports.
class GateSim : public QObject
{
    Q_OBJECT

public:
    explicit GateSim(GateSimOptions options, QObject *parent = nullptr);
    ~GateSim() override;

    // Opens the log, builds the meters and the device and binds the ports. On success the
    // announce lines, "analyzer ADDR:PORT" and "service ADDR:PORT", to print before anything
    // else.
    Result<QStringList> start();

    const ServiceDevice *serviceDevice() const { return m_serviceDevice.get(); }
    const AnalyzerBus *analyzerBus() const { return m_analyzerBus.get(); }

private:
    Result<QList<int>> pollSlaves() const;

    GateSimOptions m_options;
    DatagramLog m_log;
    std::unique_ptr<AnalyzerBus> m_analyzerBus;
    AnalyzerEndpoint *m_analyzerEndpoint = nullptr;
    std::unique_ptr<ServiceDevice> m_serviceDevice;
    ServiceEndpoint *m_serviceEndpoint = nullptr;
};

} // namespace tessaro::gatesim
