#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>

// Transfers over the Internet. Each returns when it has ended, and keeps the window alive meanwhile.
namespace tamiq {

/// Hears how much has arrived, many times a second. Returning false stops the transfer.
using TransferWatch = std::function<bool(int percent)>;

struct TransferResult {
    enum class End { Done, Cancelled, Failed };

    End How = End::Done;
    QString Reason; ///< of a failure, in words for the user
    QByteArray Content;

    explicit operator bool() const { return How == End::Done; }
};

struct HttpsRequest {
    QUrl Address;
    qsizetype MaxSize = 0;
    QString TrustedCertificates; ///< a PEM file that replaces the system's list; empty for none
};

/// Succeeds only with a file that is known to be whole and not empty, and that came over HTTPS from servers
/// with valid certificates, through every redirect.
TransferResult DownloadFile(const HttpsRequest& request, const TransferWatch& watch);

struct FtpAccount {
    QString Host;
    int Port = 0;
    // Sent byte for byte: FTP has no code page.
    QByteArray User;
    QByteArray Password;
};

/// Logs in and out again.
TransferResult LogInToFtp(const FtpAccount& account, const TransferWatch& watch);

} // namespace tamiq
