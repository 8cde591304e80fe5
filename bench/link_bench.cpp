#include "link/connect_device.h"
#include "link/prepare_connection.h"
#include "link/transaction.h"
#include "sim/server.h"
#include "support/attach.h"

#include <benchmark/benchmark.h>

namespace tamiq {
namespace {

/// A logged read of 64 registers over a real socket or pseudo-terminal. The time includes the peer's.
void LoopbackRequest(benchmark::State& state, ConnectionCode code)
{
    constexpr int kRegisters = 64;
    Bytes registers{1, kReadRegisters, 2 * kRegisters};
    registers.resize(registers.size() + 2 * kRegisters, 0x5A);
    sim::ScriptedSlave slave(registers);
    sim::Wire wire(slave, test::ProtocolOf(code));
    const sim::Server server(wire, IsTcpLink(code) ? sim::Server::Medium::Loopback
                                                   : sim::Server::Medium::PseudoTerminal);

    Grid log;
    sRequest request;
    sAnswer answer;
    request.ExchangeLogMemo = &log;
    const ConnectionInputs inputs{.Ports = {{1, server.Device()}},
                                  .Gateway = QString("127.0.0.1:%1").arg(server.Port())};
    if (PrepareConnection(request, code, inputs) || !ConnectDevice(request, answer))
        state.SkipWithError("no connection");

    for (auto _ : state) {
        if (!Transact(request, answer,
                      {.Message = ReadRegistersRequest(1, 0, kRegisters), .Length = kCountedAnswer})) {
            state.SkipWithError("no answer");
            break;
        }
    }
}

BENCHMARK_CAPTURE(LoopbackRequest, Rtu, ConnectionCode::Rtu)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoopbackRequest, Ascii, ConnectionCode::Ascii)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoopbackRequest, MbTcp, ConnectionCode::MbTcp)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LoopbackRequest, TcpDirect, ConnectionCode::TcpDirect)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tamiq
