#include "link/prepare_connection.h"

#include "flash/media/com_adapter.h"
#include "flash/media/dump_file.h"
#include "flash/media/fl_file.h"
#include "link/connect_device.h"
#include "platform/system_reason.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace tamiq {
namespace {

using Refusal = std::optional<InputError>;
using std::chrono::seconds;

InputError Refuse(ErrorCode code, QString text, InputField field = InputField::None, const char* mark = "")
{
    return {code, QString("Ошибка %1%2").arg(-static_cast<int>(code)).arg(mark), std::move(text), field};
}

bool IsHexNumber(const QString& text)
{
    const auto isDigit = [](QChar c) { return QStringView(u"0123456789ABCDEFabcdef").contains(c); };
    return !text.isEmpty() && std::ranges::all_of(text, isDigit);
}

Refusal TakeAddressAndPassword(sRequest& request, const ConnectionInputs& inputs)
{
    bool isNumber = false;
    const int address = inputs.Address.toInt(&isNumber);
    if (!isNumber)
        return Refuse(ErrorCode::NoAddress, "Введите адрес прибора!", InputField::Address);
    if (!std::in_range<std::uint8_t>(address)) {
        return Refuse(ErrorCode::AddressOutOfRange,
                      "Адрес прибора в сети ModBus должен быть в пределах от 0 до 255!", InputField::Address);
    }
    request.DeviceAddress = static_cast<std::uint8_t>(address);

    constexpr int kPasswordDigits = 4;
    if (!IsHexNumber(inputs.Password))
        return Refuse(ErrorCode::PasswordNotHex, "Введите пароль в 16-ном формате!");
    request.Password = inputs.Password.right(kPasswordDigits).toUShort(nullptr, 16);
    return std::nullopt;
}

Refusal CheckPhoneNumber(const QString& number)
{
    constexpr int kTooLong = 28;
    if (number.size() >= kTooLong)
        return Refuse(ErrorCode::BadLinkText, "Номер телефона должен быть меньше 28 символов!",
                      InputField::None, "!");
    // A modem would take whatever follows these for a further command.
    if (std::ranges::any_of(number,
                            [](QChar c) { return c == ';' || c.category() == QChar::Other_Control; })) {
        return Refuse(ErrorCode::BadLinkText,
                      "Номер телефона не должен содержать \";\" и управляющих символов!", InputField::None,
                      "!");
    }
    return std::nullopt;
}

void TakePort(sRequest& request, const ConnectionInputs& inputs, int baudRate)
{
    request.ComPortNumber = inputs.PortNumber;
    request.Ports = inputs.Ports;
    request.BaudRate = baudRate;
    request.Timeout = seconds(inputs.Timeout);
    request.FastAdapter = true;
}

Refusal PrepareSerial(sRequest& request, const ConnectionInputs& inputs)
{
    if (Refusal refusal = TakeAddressAndPassword(request, inputs))
        return refusal;
    if (Refusal refusal = CheckPhoneNumber(inputs.PhoneNumber))
        return refusal;
    request.PhoneNumber = inputs.PhoneNumber;
    request.ConnectionTimeWait = seconds(inputs.ConnectionTimeWait);
    request.DialType = inputs.PulseDialling ? 'P' : 'T';
    request.GreetingWait = seconds(inputs.GreetingWait);
    request.PortNoClose = inputs.PortNoClose;
    request.PortNoWaitTXEmpty = inputs.PortNoWaitTXEmpty;
    TakePort(request, inputs, inputs.BaudRate);
    return std::nullopt;
}

Refusal PrepareComAdapter(sRequest& request, const ConnectionInputs& inputs)
{
    request.PhoneNumber.clear();
    TakePort(request, inputs, kComAdapterBaudRate);
    return std::nullopt;
}

Refusal TakeGateway(sRequest& request, const ConnectionInputs& inputs)
{

    const QString text = inputs.Gateway.trimmed();
    if (text.isEmpty())
        return Refuse(ErrorCode::BadLinkText, "Введите IP-адрес шлюза ModBus/TCP!", InputField::Gateway);
    int port = inputs.PortNumber > kLastDefaultPort ? inputs.PortNumber : kModBusPort;
    if (text.contains(':')) {
        bool isNumber = false;
        port = text.section(':', 1).toUShort(&isNumber);
        if (!isNumber)
            return Refuse(ErrorCode::BadLinkText, "Введите числовой номер TCP-порта после двоеточия!",
                          InputField::Gateway);
    }
    request.Gateway = {text.section(':', 0, 0), port};
    return std::nullopt;
}

Refusal TakeNotifier(sRequest& request, const ConnectionInputs& inputs)
{
    const QString text = inputs.Notifier.trimmed();
    request.NotifierImei.clear();
    request.NotifierSerial.clear();
    if (!text.isEmpty() && !text.contains(':')) {
        return Refuse(ErrorCode::BadLinkText, "Введите числовой серийный номер извещателя после двоеточия!",
                      InputField::Notifier);
    }
    request.NotifierImei = text.section(':', 0, 0).left(kNotifierImeiSize);
    request.NotifierSerial = text.section(':', 1).left(kNotifierSerialSize);
    return std::nullopt;
}

Refusal PrepareTcp(sRequest& request, const ConnectionInputs& inputs)
{
    constexpr int kLongestPhoneNumber = 29;

    if (Refusal refusal = TakeAddressAndPassword(request, inputs))
        return refusal;
    if (Refusal refusal = TakeGateway(request, inputs))
        return refusal;
    request.ConnectionTimeWait = seconds(inputs.ConnectionTimeWait);
    request.Timeout = seconds(inputs.Timeout);
    request.PortNoClose = inputs.PortNoClose;
    request.PhoneNumber = inputs.PhoneNumber;
    if (request.PhoneNumber.size() > kLongestPhoneNumber)
        request.PhoneNumber.truncate(kLongestPhoneNumber - 1);
    return TakeNotifier(request, inputs);
}

Refusal TakeFileName(sRequest& request, const QString& name)
{
    if (name.isEmpty())
        return Refuse(ErrorCode::FileOpenFailed, "Выберите имя файла!");
    request.SourceFileName = name;
    return std::nullopt;
}

Refusal PrepareImage(sRequest& request, const QString& name)
{
    if (Refusal refusal = TakeFileName(request, name))
        return refusal;
    auto image = std::make_shared<FlFile>();
    image->Context.FileName = name;
    if (const ErrorCode code = _fl_OpenFile(image->Context, image->Result); code != ErrorCode::Ok) {
        // A job's current folder is seldom where one looks.
        const QString path = QFileInfo(name).absoluteFilePath();
        return InputError{code, ErrorCaption(code),
                          ErrorText(code) + '\n' +
                              WithReason(path, ReasonInRussian(image->Context.File.errorString()))};
    }
    request.ImageFile = std::move(image);

    if (name.contains(".fl2", Qt::CaseInsensitive))
        request.ConnectionCode = ConnectionCode::Fl2Card;
    else if (name.contains(".fl1", Qt::CaseInsensitive))
        request.ConnectionCode = ConnectionCode::Fl1;
    return std::nullopt;
}

Refusal PrepareDump(sRequest& request, const QString& name)
{
    if (Refusal refusal = TakeFileName(request, name))
        return refusal;
    auto dump = std::make_shared<DumpFile>();
    if (!dump->Open(name))
        return Refuse(ErrorCode::FileOpenFailed,
                      WithReason("Файл '" + name + "' не открывается", dump->SystemReason()));
    request.DumpFile = std::move(dump);
    return std::nullopt;
}

Refusal PrepareUsbAdapter(sRequest& request, const ConnectionInputs& inputs)
{
    constexpr std::chrono::milliseconds kTimeoutUnit(10);
    if (inputs.AdapterIndex < 0)
        return Refuse(ErrorCode::NoUsbAdapter, "Выберите устройство чтения USB-Flash!", InputField::Adapter);
    request.AdapterIndex = inputs.AdapterIndex;
    request.AdapterName = inputs.AdapterName;
    request.UsbTimeout = inputs.Timeout * kTimeoutUnit;
    request.Ft4222 = inputs.Ft4222;
    return std::nullopt;
}

Refusal PrepareMedium(sRequest& request, const ConnectionInputs& inputs)
{
    const ConnectionCode code = request.ConnectionCode;
    if (IsSerialLink(code))
        return PrepareSerial(request, inputs);
    if (IsTcpLink(code))
        return PrepareTcp(request, inputs);
    if (IsImageFile(code))
        return PrepareImage(request, inputs.ImageFileName);
    if (IsDumpFile(code))
        return PrepareDump(request, inputs.DumpFileName);
    if (IsUsbAdapter(code))
        return PrepareUsbAdapter(request, inputs);
    if (code == ConnectionCode::ComAdapter)
        return PrepareComAdapter(request, inputs);
    return Refuse(ErrorCode::ConnectionUnsupported, "Неподдерживаемый способ связи с прибором!",
                  InputField::None, "!");
}

} // namespace

std::optional<InputError> PrepareConnection(sRequest& request, ConnectionCode code,
                                            const ConnectionInputs& inputs)
{
    const bool isCard =
        IsCardAdapter(code) || code == ConnectionCode::CardDump || code == ConnectionCode::Fl2Card;
    request.ConnectionCode = code;
    request.MemoryLayoutMode = isCard ? MemoryLayoutMode::Card : MemoryLayoutMode::Recorder;
    request.MaxBytesOneReq = inputs.MaxBytesOneReq;
    request.PPNumber = inputs.PPNumber;
    request.RetryCount = inputs.RetryCount;
    return PrepareMedium(request, inputs);
}

void CloseConnection(sRequest& request)
{
    const ConnectionCode code = request.ConnectionCode;
    if (code == ConnectionCode::ComAdapter) {
        request.BaudRate = kComAdapterBaudRate;
        request.Port.Close();
    }
    if (IsSerialLink(code) && !request.PortNoClose)
        request.Port.Close();
    if (IsMbTcpLink(code) || (IsTcpDirectLink(code) && !request.PortNoClose))
        request.TcpClient.Disconnect();
    request.ImageFile.reset();
    request.DumpFile.reset();
    request.UsbAdapter.reset();
}

void HangUp(sRequest& request)
{
    request.Port.Close();
    request.TcpClient.Disconnect();
}

ConnectionCode ConnectionCodeFromChoice(int protocol, ServiceProtocol service,
                                        const std::function<ConnectionCode()>& findCardAdapter)
{
    using enum ConnectionCode;
    constexpr ConnectionCode kProtocols[] = {
        Rtu,       RtuRegisters,       ComAdapter, Printout,      ImageFile, MbTcp, MbTcpRegisters,
        TcpDirect, TcpDirectRegisters, Ascii,      AsciiRegisters};
    ConnectionCode code = protocol >= 0 && protocol < std::ssize(kProtocols) ? kProtocols[protocol] : None;
    if (code == ComAdapter)
        code = findCardAdapter();

    switch (service) {
    case ServiceProtocol::ServiceFE: return ServiceFE;
    case ServiceProtocol::RecorderDump: return RecorderDump;
    case ServiceProtocol::CardDump: return CardDump;
    case ServiceProtocol::Ft4222: return Ft4222;
    case ServiceProtocol::AsciiRegisters: return AsciiRegisters;
    default: return code;
    }
}

} // namespace tamiq
