#pragma once

#include <QString>

namespace tamiq {

/// The outcome of every device, file, network and input operation. Users see and quote these numbers.
enum class ErrorCode : int {
    Ok = 0,

    // Serial link, frames and answers
    PortOpenFailed = -1,
    PortWriteFailed = -2,
    NoAnswer = -3,
    ModBusException = -4,
    ShortAnswer = -5,
    BadCrc = -6,
    Unexpected = -7,
    CardBadlyWritten = -8,
    CommonBlockCrc = -9,
    BaudRateRefused = -10,
    OutOfMemory = -11,
    WrongAnswer = -12,
    NotSupported = -13,
    BaudRateUnsupported = -14,
    FlashTypeUnsupported = -15,
    ExceptionBadCrc = -16,

    // Files and flash content
    FileSeekFailed = -20,
    FileShortRead = -21,
    FileUnknownFlash = -22,
    Cancelled = -23,
    NoSuchArchive = -24,
    TelemetryLog = -25,

    // Medium, composition and printout dates
    NoMediumData = -31,
    Nx19Failed = -32,
    CalculationBusy = -33,
    NoPPData = -34,
    PrintStartNotFound = -35,
    PrintEndNotFound = -36,
    CompositionChangeFailed = -37,
    MediumLocked = -38,
    BadMediumInput = -39,
    MediumStatus = -40,

    // Relayed requests: the relay level counts down from these
    RelayNoAnswer1 = -41,
    RelayNoAnswer2 = -42,
    RelayShortAnswer1 = -51,
    RelayShortAnswer2 = -52,

    // ModBus/TCP and TCP-Direct
    GatewayConnectError = -60,
    GatewayNotConnected = -61,
    TcpTransferError = -62,
    GatewayNoAnswer = -63,
    TcpNoHeader = -64,
    GatewayOutOfOrder = -65,
    TcpDirectNoAnswer = -67,

    // Flash media and adapters
    FlashBusy = -71,
    FlashBinaryPages = -72,
    AdapterInit73 = -73,
    AdapterInit74 = -74,
    AdapterInit75 = -75,
    AdapterInit76 = -76,
    AdapterReadFailed = -77,
    FlashUnknownMaker = -78,
    FlashNotReady = -79,
    Cp2130WriteFailed = -80,
    NoSuchArchiveOnFlash = -81,
    Ft4222WriteFailed = -82,
    NotImplemented = -99,

    // Files and saved links
    FileOpenFailed = -100,
    LinkSectionLoadFailed = -101,
    LinkSectionSaveFailed = -102,
    LinkSectionMissing = -103,
    FileSaveFailed = -104,
    FileReadError = -107,

    // Image ciphers: -110 to -119 and -120 to -129 share their texts
    EncryptFailed = -110,
    EncryptKeyRefused = -111,
    EncryptedDataWrong = -115,
    EncryptedCheckUnitWrong = -118,
    DecryptFailed = -120,
    DecryptKeyRefused = -126,
    ImageDamaged = -130,
    BadKeyLength = -131,

    // FTP
    FtpNoHost = -141,
    FtpNoPort = -142,
    FtpNoUser = -143,
    FtpNoPassword = -144,
    FtpNoDeviceFolder = -145,
    FtpNavigationFailed = -146,
    FtpDeleteDenied = -147,

    // Ethernet-RS converter
    ConverterConnectError = -160,
    ConverterNotConnected = -161,
    ConverterReadError = -162,
    ConverterNoAnswer = -163,

    // The hub
    HubConnectError = -170,
    HubNotConnected = -171,
    HubReadError = -172,
    HubNoAnswer = -173,
    HubLoginRefused = -174,
    HubWrongLength = -175,
    HubBadCrc = -176,
    NotifierOffline = -177,

    // Serial port and modem
    ComOpenFailed = -200,
    ComSettingsInvalid = -201,
    ComSettingsRefused = -202,
    ComTimeoutsRefused = -203,
    ModemInitFailed = -204,
    ModemDialFailed = -205,
    ModemNoCarrier = -206,
    ModemBusy = -207,
    ModemNoAnswer = -208,
    ModemTimeout = -209,

    // Flash card
    NoCard = -301,
    CardTypeUnsupported = -302,
    CardReadError = -307,
    ServiceBlockInvalid = -308,

    // Blocks and archives
    CommonBlockReadError = -407,
    CurrentValuesReadError = -408,
    Km9RamReadError = -409,
    VektaRamReadError = -410,
    IndicatorRamReadError = -411,
    RecorderLacksFunction = -412,
    HoursRequestError = -417,
    HoursVChEntriesError = -423,
    DaysRequestError = -427,
    DaysExtRequestError = -447,
    DaysCalendarError = -448,
    DaysEntriesError = -449,
    DaysCalendarFlash3Error = -450,
    DaysEntriesFlash3Error = -451,
    HoursCalendarError = -452,
    HoursEntriesError = -453,
    EventsRequestError = -467,
    Events400Error = -468,
    EventsCalendarError = -469,
    EventsFlagsError = -470,
    EventsCalendarFlash3Error = -471,
    EventsFlagsFlash3Error = -472,
    ConstantsError = -477,
    Constants400Error = -478,
    ConstantsFlash3Error = -479,
    GasChangeError = -487,
    GasChangeFlash3Error = -488,
    PrintStartError = -497,
    NoDailyData = -501,
    NoHourlyData = -502,
    GasPairAtStart = -503,
    GasPairWithoutOpener = -504,
    GasPairMismatch = -505,
    InfoBlockReadError = -607,

    // External libraries
    ViscosityLibraryMissing = -701,
    LibraryFunctionMissing = -702,
    BrastelMissing = -703,
    BrastelFunctionMissing = -704,
    D2xxMissing = -705,
    Ft4222LibraryMissing = -706,
    D2xxFunctionMissing = -707,
    Ft4222FunctionMissing = -708,
    FlLibraryMissing = -711,
    FlFunctionMissing = -712,

    // FL files
    FlNoName = -801,
    FlNotFound = -802,
    FlOpenFailed = -803,
    FlBadHeader = -804,
    FlBadSize = -805,
    FlDamaged = -806,
    FlReadError = -807,
    FlNoArchives = -808,
    FlPageOutOfRange = -809,
    FlWrongType = -810,

    // Inputs and what a flash holds
    NoAddress = -1000,
    AddressOutOfRange = -1001,
    PasswordNotHex = -1002,
    BadLinkText = -1003,
    NoUsbAdapter = -1004,
    ConnectionUnsupported = -1010,
    ReportHourOutOfRange = -1011,
    NotMultiChannel = -1020,
    CardNotPlugged = -1021,
    FlashUnfitForArchives = -1022,
    FlashHoldsNoArchives = -1023,
    FlashUnfitForCurrentValues = -1024,
    FlashHoldsArchives = -1025,
    FlashHoldsNoDiagnostics = -1026,
    FlashUnfitForDiagnostics = -1027,

    // The chosen period
    MonthStartInFuture = -2000,
    MonthEndInFuture = -2001,
    PeriodStartInFuture = -2002,
    PeriodEndInFuture = -2003,
    DayInFuture = -2004,
    NoMonthChosen = -2005,
    NoPeriodStartChosen = -2006,
    NoPeriodEndChosen = -2007,
    NoDayChosen = -2008,
};

/// What TCP framings add to the number of a ModBus exception before it becomes the sub-code.
constexpr int kTcpExceptionBase = 100;

QString ErrorText(ErrorCode code, int subCode = 0);
QString ModBusErrorText(int number);

/// "Ошибка № -3": the caption of an error box.
QString ErrorCaption(ErrorCode code);
/// "Ошибка № -3: Нет ответа от прибора!": the detail of an error row.
QString ErrorDetail(ErrorCode code, int subCode = 0);

} // namespace tamiq
