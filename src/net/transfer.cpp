#include "net/transfer.h"

#include "platform/message_pump.h"

#include <QFile>

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

namespace tamiq {
namespace {

constexpr long kConnectSeconds = 15;
constexpr long kSilenceSeconds = 30;
constexpr long kMaxRedirects = 5;
constexpr int kPollMilliseconds = 20;
constexpr long kHttpOk = 200;
constexpr long kFirstHttpError = 400;

TransferResult Failure(const QString& reason)
{
    return {.How = TransferResult::End::Failed, .Reason = reason};
}

QString ReasonOf(CURLcode code)
{
    switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL: return "Разрешены только защищенные адреса (https://)";
    case CURLE_URL_MALFORMAT: return "Неверный адрес сервера";
    case CURLE_COULDNT_RESOLVE_HOST: return "Сервер не найден";
    case CURLE_COULDNT_CONNECT: return "Не удалось соединиться с сервером";
    case CURLE_OPERATION_TIMEDOUT: return "Сервер не отвечает";
    case CURLE_PEER_FAILED_VERIFICATION: return "Сертификат сервера не прошел проверку";
    case CURLE_LOGIN_DENIED: return "Сервер не принял имя пользователя или пароль";
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR: return "Соединение с сервером оборвалось";
    case CURLE_WRITE_ERROR: return "Файл на сервере слишком велик";
    default: return QString("Сбой обмена с сервером (%1)").arg(curl_easy_strerror(code));
    }
}

/// One transfer, driven in short steps so that it can be watched and stopped.
class Transfer {
public:
    /// Speaks nothing but `protocol`, whatever the address or a redirect says.
    Transfer(const QUrl& address, const char* protocol, qsizetype maxSize) : maxSize_(maxSize)
    {
        if (!easy_ || !multi_)
            throw std::bad_alloc();
        Set(CURLOPT_URL, address.toEncoded().constData());
        Set(CURLOPT_PROTOCOLS_STR, protocol);
        Set(CURLOPT_REDIR_PROTOCOLS_STR, protocol);
        Set(CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
        Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, kSilenceSeconds);
        Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
        Set(CURLOPT_LOW_SPEED_TIME, kSilenceSeconds);
        Set(CURLOPT_QUICK_EXIT, 1L); // or stopping would wait for a name server
        Set(CURLOPT_WRITEFUNCTION, &Transfer::Receive);
        Set(CURLOPT_WRITEDATA, this);
    }

    Transfer(const Transfer&) = delete;
    ~Transfer() { curl_multi_remove_handle(multi_.get(), easy_.get()); }

    /// A refused option may be the one that keeps the transfer safe, so there is no going on without it.
    template <typename Value>
    void Set(CURLoption option, Value value)
    {
        if (const CURLcode code = curl_easy_setopt(easy_.get(), option, value))
            throw std::runtime_error(curl_easy_strerror(code));
    }

    template <typename Value>
    Value Get(CURLINFO info) const
    {
        Value value{};
        curl_easy_getinfo(easy_.get(), info, &value);
        return value;
    }

    TransferResult Perform(const TransferWatch& watch)
    {
        CURLMcode trouble = curl_multi_add_handle(multi_.get(), easy_.get());
        for (int count = 0; !trouble;) {
            trouble = curl_multi_perform(multi_.get(), &count);
            PumpMessages();
            if (!watch(Percent()))
                return {.How = TransferResult::End::Cancelled};
            if (const CURLMsg* const ended = curl_multi_info_read(multi_.get(), &count)) {
                const CURLcode code = ended->data.result;
                return code ? Failure(ReasonOf(code)) : TransferResult{.Content = std::move(content_)};
            }
            curl_multi_poll(multi_.get(), nullptr, 0, kPollMilliseconds, nullptr);
        }
        return Failure(curl_multi_strerror(trouble));
    }

    /// Where nothing but the closing of the connection ends an answer, a cut one looks like a whole one.
    bool EndWasMarked() const
    {
        curl_header* coding = nullptr;
        curl_easy_header(easy_.get(), "Transfer-Encoding", 0, CURLH_HEADER, -1, &coding);
        return StatedSize() >= 0 || Get<long>(CURLINFO_HTTP_VERSION) >= CURL_HTTP_VERSION_2_0 ||
               (coding && qstricmp(coding->value, "chunked") == 0);
    }

private:
    static std::size_t Receive(const char* data, std::size_t, std::size_t count, void* transfer)
    {
        Transfer& self = *static_cast<Transfer*>(transfer);
        const auto size = static_cast<qsizetype>(count);
        if (size > self.maxSize_ - self.content_.size())
            return CURL_WRITEFUNC_ERROR;
        self.content_.append(data, size);
        return count;
    }

    /// Negative when the server has stated none.
    curl_off_t StatedSize() const { return Get<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T); }

    int Percent() const
    {
        return StatedSize() > 0 ? static_cast<int>(content_.size() * 100 / StatedSize()) : 0;
    }

    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy_{curl_easy_init(), curl_easy_cleanup};
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi_{curl_multi_init(), curl_multi_cleanup};
    const qsizetype maxSize_;
    QByteArray content_;
};

} // namespace

TransferResult DownloadFile(const HttpsRequest& request, const TransferWatch& watch)
{
    // The library would guess a protocol for an address that names none.
    if (request.Address.scheme() != "https")
        return Failure(ReasonOf(CURLE_UNSUPPORTED_PROTOCOL));

    Transfer transfer(request.Address, "https", request.MaxSize);
    transfer.Set(CURLOPT_FOLLOWLOCATION, 1L);
    transfer.Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    transfer.Set(CURLOPT_FAILONERROR, 1L);
    if (!request.TrustedCertificates.isEmpty()) {
        transfer.Set(CURLOPT_CAINFO, QFile::encodeName(request.TrustedCertificates).constData());
        transfer.Set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    }

    TransferResult result = transfer.Perform(watch);
    const auto status = transfer.Get<long>(CURLINFO_RESPONSE_CODE);
    if (result ? status != kHttpOk : status >= kFirstHttpError)
        return Failure(QString("Сервер не выдал файл (код ответа %1)").arg(status));
    if (result && !transfer.EndWasMarked())
        return Failure("Сервер не сообщил размер файла");
    if (result && result.Content.isEmpty())
        return Failure("Файл на сервере пуст");
    return result;
}

TransferResult LogInToFtp(const FtpAccount& account, const TransferWatch& watch)
{
    QUrl address("ftp:///");
    address.setHost(account.Host);
    address.setPort(account.Port);
    if (address.host().isEmpty())
        return Failure(ReasonOf(CURLE_URL_MALFORMAT));

    Transfer transfer(address, "ftp", 0);
    transfer.Set(CURLOPT_USERNAME, account.User.constData());
    transfer.Set(CURLOPT_PASSWORD, account.Password.constData());
    transfer.Set(CURLOPT_NOBODY, 1L);
    transfer.Set(CURLOPT_PROXY, ""); // a web proxy would learn the password, and answer in the server's place
    return transfer.Perform(watch);
}

} // namespace tamiq
