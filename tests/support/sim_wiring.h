#pragma once

#include "platform/byte_stream.h"
#include "platform/clock.h"
#include "sim/wire.h"

#include <algorithm>
#include <deque>

namespace tamiq::test {

/// A line to a simulated peer in the same thread. Waiting moves the clock.
class SimLine : public SerialLine {
public:
    SimLine(sim::Peer& peer, Clock& clock, std::vector<int>& baudRates)
        : peer_(peer), clock_(clock), baudRates_(baudRates)
    {
        Schedule(peer_.Greet());
    }

    bool IsAlive() override { return !closesAt_ || clock_.Elapsed() < *closesAt_; }

    bool Send(ByteView bytes, std::chrono::milliseconds) override
    {
        if (!IsAlive())
            return false;
        Schedule(peer_.Hear({bytes.begin(), bytes.end()}));
        return true;
    }

    Bytes Receive(std::size_t most, std::chrono::milliseconds limit) override
    {
        const Time due = !coming_.empty() ? coming_.front().Due : closesAt_.value_or(Time::max());
        if (const Time wait = std::min<Time>(due - clock_.Elapsed(), limit); wait.count() > 0)
            clock_.Pause(std::chrono::ceil<std::chrono::milliseconds>(wait));

        Bytes bytes;
        for (; bytes.size() < most && HasArrived(); coming_.pop_front())
            bytes.push_back(coming_.front().Byte);
        return bytes;
    }

    void DiscardInput() override
    {
        while (HasArrived())
            coming_.pop_front();
    }

    bool SetBaudRate(int rate) override
    {
        baudRates_.push_back(rate);
        return true;
    }

    void DiscardOutput() override {}
    bool Drain(std::chrono::milliseconds) override { return true; }
    bool ClearToSend() override { return true; }

private:
    using Time = std::chrono::microseconds;

    struct Arrival {
        Time Due;
        std::uint8_t Byte;
    };

    bool HasArrived() const { return !coming_.empty() && coming_.front().Due <= clock_.Elapsed(); }

    void Schedule(const sim::Reply& reply)
    {
        Time due = std::max(clock_.Elapsed(), coming_.empty() ? Time() : coming_.back().Due);
        for (const sim::Burst& burst : reply) {
            due += burst.Delay;
            for (const std::uint8_t byte : burst.Data)
                coming_.push_back({due, byte});
            if (burst.ThenCloses)
                closesAt_ = due;
        }
    }

    sim::Peer& peer_;
    Clock& clock_;
    std::vector<int>& baudRates_;
    std::deque<Arrival> coming_;
    std::optional<Time> closesAt_;
};

/// Ports and hosts with simulated peers behind them. Those that it does not list fail to open.
class SimWiring : public Wiring {
public:
    explicit SimWiring(Clock& clock) : clock_(clock) {}

    std::map<int, sim::Peer*> Ports;
    std::map<QString, sim::Peer*> Hosts;

    QStringList Openings;       ///< "COM3", "host:502"
    std::vector<int> BaudRates; ///< every rate that a port was opened with or changed to

    Opened<SerialLine> OpenSerial(int portNumber, const PortMap&, int baudRate) override
    {
        if (!Ports.contains(portNumber))
            return {.Status = {ErrorCode::ComOpenFailed, "no such port"}};
        Openings << QString("COM%1").arg(portNumber);
        BaudRates.push_back(baudRate);
        return {.Line = std::make_unique<SimLine>(*Ports.at(portNumber), clock_, BaudRates)};
    }

    Opened<ByteStream> Connect(const QString& host, int port, std::chrono::milliseconds) override
    {
        if (!Hosts.contains(host))
            return {.Status = {ErrorCode::GatewayConnectError, "no such host"}};
        Openings << QString("%1:%2").arg(host).arg(port);
        return {.Line = std::make_unique<SimLine>(*Hosts.at(host), clock_, BaudRates)};
    }

private:
    Clock& clock_;
};

} // namespace tamiq::test
