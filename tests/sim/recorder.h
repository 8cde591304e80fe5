#pragma once

#include "sim/meter.h"
#include "sim/slave.h"

#include <memory>

namespace tamiq::sim {

/// A meter's recorder on the line, at the end of its history. It answers every reading and changing command
/// sent to its address, and refuses a wrong password with exception `kWrongPassword`.
class Recorder : public Slave {
public:
    static constexpr std::uint8_t kIllegalFunction = 1;
    static constexpr std::uint8_t kIllegalAddress = 2;
    static constexpr std::uint8_t kIllegalValue = 3;
    static constexpr std::uint8_t kWrongPassword = kIllegalValue;

    explicit Recorder(Meter meter = Meter());
    ~Recorder() override;

    std::optional<Bytes> Answer(const Bytes& request) override;
    Bytes TakePrintout() override;

    /// The meter with all that commands have changed: clock, reporting hour, transducers, gas.
    const Meter& State() const;
    /// Changes the meter, say to let time pass between two polls. Like a changing command, it lays the
    /// flash out anew: what was poked is lost, what was written over the line stays.
    void Change(const std::function<void(Meter&)>& change);
    /// What block and page reads see. Poke it to damage the recorder.
    Memory& Flash();

    bool KnowsSlaveId = true;        ///< Else function 0x11 gets `kIllegalFunction`.
    bool KnowsModelRegisters = true; ///< Else registers 0x300 to 0x303 get `kIllegalAddress`.
    int RecordsPerPortion = 0;       ///< 0: as many as the serial framings can take.
    std::uint8_t FirstPortion = 0;   ///< The number of a transfer's first portion.
    std::uint16_t GasStatus = 0;     ///< Unless 0, changes of the gas are refused with this status.
    /// What follows the printout command, in code page 866. If empty: a line for each record, and 0x1A.
    Bytes Printout;

    /// Every request addressed to the recorder, oldest first.
    std::vector<Bytes> Requests;

private:
    class Firmware;
    std::unique_ptr<Firmware> firmware_;
};

} // namespace tamiq::sim
