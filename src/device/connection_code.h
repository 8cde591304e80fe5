#pragma once

#include <algorithm>
#include <initializer_list>

namespace tamiq {

/// The medium and the command set of a link. The numbers name sections of the settings file.
/// "Registers" is the "03/16" command set; the other live links use the recorder's own function 70.
enum class ConnectionCode : int {
    None = -1,
    Rtu = 0,
    RtuRegisters = 1,
    ComAdapter = 2,
    Printout = 3,
    ImageFile = 4, ///< until the file's kind is known
    Rtu10 = 10,
    ServiceFE = 11,
    Rtu20 = 20,
    RecorderDump = 21,
    CardDump = 22,
    Fl2Recorder = 31,
    Fl2Card = 32,
    MbTcp = 40,
    MbTcpRegisters = 41,
    Cp2130 = 52,
    TcpDirect = 60,
    TcpDirectRegisters = 61,
    Ft4222 = 62,
    Fl1 = 71,
    Ascii = 80,
    AsciiRegisters = 81,
};

constexpr bool IsOneOf(ConnectionCode code, std::initializer_list<ConnectionCode> codes)
{
    return std::ranges::find(codes, code) != codes.end();
}

/// A recorder on a serial line or behind a modem.
constexpr bool IsSerialLink(ConnectionCode code)
{
    using enum ConnectionCode;
    return IsOneOf(code, {Rtu, RtuRegisters, Printout, Rtu10, ServiceFE, Rtu20, Ascii, AsciiRegisters});
}

constexpr bool IsAsciiLink(ConnectionCode code)
{
    return code == ConnectionCode::Ascii || code == ConnectionCode::AsciiRegisters;
}

constexpr bool IsMbTcpLink(ConnectionCode code)
{
    return code == ConnectionCode::MbTcp || code == ConnectionCode::MbTcpRegisters;
}

constexpr bool IsTcpDirectLink(ConnectionCode code)
{
    return code == ConnectionCode::TcpDirect || code == ConnectionCode::TcpDirectRegisters;
}

constexpr bool IsTcpLink(ConnectionCode code)
{
    return IsMbTcpLink(code) || IsTcpDirectLink(code);
}

constexpr bool IsLiveLink(ConnectionCode code)
{
    return IsSerialLink(code) || IsTcpLink(code);
}

/// The links that a user chooses for function 70.
constexpr bool IsNativeLink(ConnectionCode code)
{
    using enum ConnectionCode;
    return IsOneOf(code, {Rtu, MbTcp, TcpDirect, Ascii});
}

/// The links that read memory pages instead of asking for archives.
constexpr bool IsRegisterLink(ConnectionCode code)
{
    using enum ConnectionCode;
    return IsOneOf(code, {RtuRegisters, ServiceFE, MbTcpRegisters, TcpDirectRegisters, AsciiRegisters});
}

constexpr bool IsUsbAdapter(ConnectionCode code)
{
    return code == ConnectionCode::Cp2130 || code == ConnectionCode::Ft4222;
}

constexpr bool IsCardAdapter(ConnectionCode code)
{
    return code == ConnectionCode::ComAdapter || IsUsbAdapter(code);
}

constexpr bool IsDumpFile(ConnectionCode code)
{
    return code == ConnectionCode::RecorderDump || code == ConnectionCode::CardDump;
}

constexpr bool IsImageFile(ConnectionCode code)
{
    using enum ConnectionCode;
    return IsOneOf(code, {ImageFile, Fl2Recorder, Fl2Card, Fl1});
}

/// A flash card, or a file that was read from one.
constexpr bool IsCardSource(ConnectionCode code)
{
    return IsCardAdapter(code) || code == ConnectionCode::CardDump || code == ConnectionCode::Fl2Card;
}

/// A copy of a recorder's memory: a card, a dump or an image.
constexpr bool IsFlashSource(ConnectionCode code)
{
    return IsCardAdapter(code) || IsDumpFile(code) || IsImageFile(code);
}

} // namespace tamiq
