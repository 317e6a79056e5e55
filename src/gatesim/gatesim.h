#pragma once

#include "common/result.h"
#include "gatesim/datagram_log.h"
#include "gatesim/gatesim_options.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace tessaro::gatesim {

class ServiceDevice;
class ServiceEndpoint;

// Builds the simulated gateway from the options: the log, the device services side and its
// port. Further sides of the gateway join here with their own endpoint and announce line.
class GateSim : public QObject
{
    Q_OBJECT

public:
    explicit GateSim(GateSimOptions options, QObject *parent = nullptr);
    ~GateSim() override;

    // Opens the log, builds the device and binds the ports. On success the announce lines,
    // "service ADDR:PORT", one per side, to print before anything else.
    Result<QStringList> start();

    const ServiceDevice *serviceDevice() const { return m_serviceDevice.get(); }

private:
    Result<QList<int>> pollSlaves() const;

    GateSimOptions m_options;
    DatagramLog m_log;
    std::unique_ptr<ServiceDevice> m_serviceDevice;
    ServiceEndpoint *m_serviceEndpoint = nullptr;
};

} // namespace tessaro::gatesim
