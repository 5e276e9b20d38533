// Mail and web transfers over libcurl: SMTP with MIME attachments and
// STARTTLS, HTTPS downloads to memory or to a file.  TLS peers are always
// verified (the system's certificate store, or a bundle the caller names).
//
// Every text here is native: UTF-8.  Callers convert the system's 8-bit
// texts at their edge.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace net {

// A certificate bundle (PEM) trusted instead of the system's store; empty
// restores the system's.  Used by installations with their own CA and by
// tests.  Process-wide.
void SetTrustedCaFile(const std::string& path);
std::string TrustedCaFile();

// ---------------------------------------------------------------- SMTP

struct SmtpAccount {
    std::string host;
    unsigned port = 25;
    // With authentication the connection must be TLS (STARTTLS) with a
    // verified peer; without it STARTTLS is used when the server offers it.
    bool authenticate = false;
    std::string user;
    std::string password;
};

struct MailMessage {
    std::string fromName;     // may be empty
    std::string fromAddress;  // the bare address
    std::string to;
    std::string cc;           // may be empty
    std::string subject;
    std::string body;         // plain text
    std::vector<std::string> attachments;  // full paths
};

struct TransferEvents {
    // percent 0..100 of the upload; called often, from the sending thread.
    std::function<void(int percent)> progress;
    // Set (from any thread) to stop the transfer; it ends within a tenth of
    // a second, whatever the peer does.
    const std::atomic<bool>* cancel = nullptr;
    // The whole transfer's deadline in seconds, connection and a reply that
    // trickles in included; 0: the function's own (see each).
    long deadlineSeconds = 0;
};

// The functions' own deadlines, seconds.
constexpr long kGetDeadlineSeconds = 120;
constexpr long kDownloadDeadlineSeconds = 3600;
// The hard ceiling of a download, bytes.
constexpr std::int64_t kMaxDownloadBytes = std::int64_t(512) << 20;

struct TransferResult {
    bool ok = false;
    bool cancelled = false;
    long status = 0;          // HTTP status or last SMTP reply code
    bool unresolved = false;  // the host name did not resolve
    bool unreachable = false; // no connection to the host
    std::string error;        // native text, never holds a password
    int code = 0;             // the transfer library's own result code (0: none)
    bool tooLong = false;     // the reply passed its cap
    bool timedOut = false;    // a time-out ended it: the deadline, a stalled peer or connection
    bool deadlinePassed = false;  // the transfer's overall deadline had passed when it ended
    // Encryption was required (a mail account with a password) and the
    // server offers none: nothing of the account was sent.
    bool notEncrypted = false;
    // The connection stood and the sending of the request had begun: the
    // peer may have some or all of it.
    bool requestSent = false;
    // The server's certificate was issued for another name than the one
    // asked for (HTTPS posts): its names ("jiny.example.cz", the alternative
    // names joined by ", "), from a certificate whose issuer was trusted.
    std::string certificateNames;
};

// Builds the "Name <address>" form of the sender, quoting as needed.
std::string FormatMailbox(const std::string& name, const std::string& address);

// Sends the message; blocks until the transfer has ended.
TransferResult SendMail(const SmtpAccount& account, const MailMessage& message, const TransferEvents& events = {});

// ---------------------------------------------------------------- HTTPS

struct HttpsTarget {
    std::string host;
    unsigned port = 443;
};

// GET of https://host:port/path into memory, at most maxBytes.  A status
// other than 200 is a failure.  Deadline: kGetDeadlineSeconds unless the
// events name one.
TransferResult HttpsGet(const HttpsTarget& target, const std::string& path, std::string& body,
                        std::size_t maxBytes, const TransferEvents& events = {});

// HEAD of the path: the announced length (-1 when the server gives none).
TransferResult HttpsHead(const HttpsTarget& target, const std::string& path, std::int64_t& length,
                         const TransferEvents& events = {});

// GET of the path into the file at destination (created or replaced); the
// file is left only when the whole announced length arrived with status
// 200.  progress reports percent of the announced length (64-bit counts).
// The file never grows past the announced length nor past maxBytes (an
// announced length over maxBytes is refused before anything is written):
// the transfer ends as tooLong.  Deadline: kDownloadDeadlineSeconds unless
// the events name one.
TransferResult HttpsDownload(const HttpsTarget& target, const std::string& path, const std::string& destination,
                             const TransferEvents& events = {}, std::int64_t maxBytes = kMaxDownloadBytes);

// ---------------------------------------------------------------- HTTP POST

// One POST of a body to a web service (SOAP and the like).
struct HttpPostRequest {
    // "https://host[:port]/path"; "http://" only with allowPlainHttp.
    std::string url;
    // Sent as "Content-Type: " and this text, e.g. "text/xml".
    std::string contentType;
    // Further header lines "Name: value"; a line with a line break refuses
    // the request.
    std::vector<std::string> headers;
    std::string body;
    // A longer reply ends the transfer as a failure.
    std::size_t maxReply = 4u << 20;
    bool allowPlainHttp = false;
    // The whole exchange, seconds (a deadline of the events, when shorter,
    // wins).
    long timeoutSeconds = 120;
    // A certificate bundle (PEM) trusted for this request instead of the
    // process-wide one; empty: that one.
    std::string caFile;
    // A client certificate with its key (PKCS#12) and its passphrase; empty:
    // none.
    std::string clientP12;
    std::string clientP12Passphrase;
    // "host:port" of an HTTP proxy; empty: none.
    std::string proxy;
};

// Posts the body and reads the reply into reply. A TLS peer is verified
// (certificate and host name); redirects are not followed. A status other
// than 200 is a failure whose body stays in reply (a SOAP fault).
TransferResult HttpPost(const HttpPostRequest& request, std::string& reply, const TransferEvents& events = {});

// The classic Windows Internet error code (12002 time-out, 12007 name not
// resolved, 12029 no connection, 12030 connection closed, 12031 reset,
// 12037 expired certificate, 12044 client certificate needed, 12045 unknown
// certificate authority, 12150 header missing, 12169 invalid certificate)
// of a failed transfer, for callers whose messages are worded by those
// codes; 0 for a transfer that did not fail in the transport.
int InternetErrorCode(const TransferResult& result);
// The Czech sentence for a classic Windows Internet error code (those
// InternetErrorCode gives, and a few more), for messages worded by those
// codes; empty for a code it has no sentence for.
std::string InternetErrorText(int code);
// What went wrong with a transfer that failed, as a short Czech phrase for
// a message box (no reply, a broken connection, an HTTP error status, a reply
// over its cap): the sentence of its code without its capital and its full
// stop; the transfer library's own English text is never shown to the user.
std::string TransferFailureText(const TransferResult& result);

// How far an exchange got, for a request the peer acts on (a filing): what
// decides whether it may hold the request though no answer said so.
enum class Delivery {
    NotSent,     // nothing of the request left: no name, no connection, no
                 // secure channel, refused or stopped before it was sent
    Unanswered,  // the request may have reached the peer, and no whole reply
                 // was read (cut short, broken, past a deadline, stopped,
                 // longer than allowed)
    Answered,    // a whole reply with its HTTP status was read; whose it is
                 // (the peer's, or a gateway's error page) is the caller's
                 // to tell
};
Delivery DeliveryOf(const TransferResult& result);

// Whether a path received from a server may be requested and used to name
// a file: relative, of letters, digits and "._-/" only, no "..", no empty
// part, at most 200 characters.
bool IsSafeRelativePath(const std::string& path);

}  // namespace net
