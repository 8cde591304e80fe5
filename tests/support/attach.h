#pragma once

#include "link/connect_device.h"
#include "support/sim_wiring.h"
#include "support/test_run.h"

namespace tamiq::test {

/// One code for each framing.
constexpr ConnectionCode kNativeLinks[] = {ConnectionCode::Rtu, ConnectionCode::Ascii, ConnectionCode::MbTcp,
                                           ConnectionCode::TcpDirect};
constexpr ConnectionCode kRegisterLinks[] = {ConnectionCode::RtuRegisters, ConnectionCode::AsciiRegisters,
                                             ConnectionCode::MbTcpRegisters,
                                             ConnectionCode::TcpDirectRegisters};

inline sim::Protocol ProtocolOf(ConnectionCode code)
{
    return IsMbTcpLink(code)   ? sim::Protocol::MbTcp
           : IsAsciiLink(code) ? sim::Protocol::Ascii
                               : sim::Protocol::Rtu;
}

/// Gives a run simulated ports and hosts, none as yet.
inline SimWiring& Simulate(TestRun& run)
{
    const auto wiring = std::make_shared<SimWiring>(run.Clock);
    run.Request.Wiring = wiring;
    return *wiring;
}

/// Puts a slave behind the run's link and connects: `Attach(run, recorder, ConnectionCode::MbTcp)`.
/// The address and the password stay the request's. The wire, which takes faults, lives as long as the run.
inline sim::Wire& Attach(TestRun& run, sim::Slave& slave, ConnectionCode code)
{
    struct OneSlave : SimWiring {
        OneSlave(Clock& clock, sim::Slave& slave, sim::Protocol protocol)
            : SimWiring(clock), Wire(slave, protocol)
        {
        }

        sim::Wire Wire;
    };

    sRequest& request = run.Request;
    request.Port.Close();
    request.TcpClient.Disconnect();
    const auto wiring = std::make_shared<OneSlave>(run.Clock, slave, ProtocolOf(code));
    wiring->Ports[request.ComPortNumber] = wiring->Hosts[request.Gateway.Host] = &wiring->Wire;
    request.Wiring = wiring;
    request.ConnectionCode = run.Options.ChosenConnectionCode = code;
    ConnectDevice(request, run.Answer);
    run.ExchangeLog.ClearRows();
    return wiring->Wire;
}

} // namespace tamiq::test
