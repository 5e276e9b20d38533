// libcurl under the program's mail and update transfers, loaded at the
// first transfer.
#include "platform/net/NetClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

#include <sys/socket.h>
#include <unistd.h>

#include "platform/win/LateLibrary.h"

namespace net {

namespace {

// The transfer library, loaded when the first transfer starts rather than
// with the program: it and the libraries it needs (a second TLS stack,
// Kerberos, LDAP, SSH and a dozen more) took their part of every start,
// their symbols looked up before the window could show, while only the
// cadastre, the update check, mail and e-filing use it. When it cannot be
// loaded, no transfer starts: each fails as one the library could not
// begin ("libcurl").
struct TCurlLibrary {
    bool loaded = false;
// Each function the transfers call, by its name without "curl_".
#define VESTORA_CURL_FUNCTIONS(F) \
    F(easy_cleanup) F(easy_getinfo) F(easy_init) F(easy_setopt) F(easy_strerror) F(global_init)            \
    F(mime_addpart) F(mime_data) F(mime_encoder) F(mime_filedata) F(mime_filename) F(mime_free)            \
    F(mime_init) F(mime_type) F(multi_add_handle) F(multi_cleanup) F(multi_info_read) F(multi_init)        \
    F(multi_perform) F(multi_poll) F(multi_remove_handle) F(slist_append) F(slist_free_all)
#define VESTORA_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
    VESTORA_CURL_FUNCTIONS(VESTORA_CURL_POINTER)
#undef VESTORA_CURL_POINTER
};

const TCurlLibrary& CurlLibrary()
{
    static const TCurlLibrary library = [] {
        TCurlLibrary api;
        platform::TLateLibrary library("libcurl.so.4");
#define VESTORA_CURL_GET(name) library.Get(api.name, "curl_" #name);
        VESTORA_CURL_FUNCTIONS(VESTORA_CURL_GET)
#undef VESTORA_CURL_GET
        api.loaded = library.Complete();
        return api;
    }();
    return library;
}
#undef VESTORA_CURL_FUNCTIONS

std::mutex g_caMutex;
std::string g_caFile;

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (CurlLibrary().loaded)
            CurlLibrary().global_init(CURL_GLOBAL_DEFAULT);
    });
}

// The sockets of one transfer, so that its connection can be closed under
// the library: a wait of the library's own (a reply to the end of a mail's
// text or to QUIT, which it awaits even while the transfer is being ended)
// ends at once once its socket is shut down. A socket is only shut down
// here, never closed: its number stays the transfer's until the library
// closes it through CloseTransferSocket.
class TransferSockets {
public:
    void Opened(curl_socket_t s)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_.push_back(s);
        if (shut_)
            ::shutdown(s, SHUT_RDWR);
    }
    void Closed(curl_socket_t s)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_.erase(std::remove(open_.begin(), open_.end(), s), open_.end());
        ::close(s);
    }
    // Every socket of the transfer, and any it opens later.
    void ShutAll()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shut_ = true;
        for (curl_socket_t s : open_)
            ::shutdown(s, SHUT_RDWR);
    }

private:
    std::mutex mutex_;
    std::vector<curl_socket_t> open_;
    bool shut_ = false;
};

curl_socket_t OpenTransferSocket(void* p, curlsocktype, curl_sockaddr* address)
{
    const curl_socket_t s = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (s != CURL_SOCKET_BAD)
        static_cast<TransferSockets*>(p)->Opened(s);
    return s;
}

int CloseTransferSocket(void* p, curl_socket_t s)
{
    static_cast<TransferSockets*>(p)->Closed(s);
    return 0;
}

struct Easy {
    CURL* h;
    char error[CURL_ERROR_SIZE] = {0};
    TransferSockets sockets;
    Easy() : h((GlobalInit(), CurlLibrary().loaded ? CurlLibrary().easy_init() : nullptr))
    {
        if (!h)
            return;
        CurlLibrary().easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION, OpenTransferSocket);
        CurlLibrary().easy_setopt(h, CURLOPT_OPENSOCKETDATA, &sockets);
        CurlLibrary().easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, CloseTransferSocket);
        CurlLibrary().easy_setopt(h, CURLOPT_CLOSESOCKETDATA, &sockets);
        CurlLibrary().easy_setopt(h, CURLOPT_ERRORBUFFER, error);
        CurlLibrary().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        CurlLibrary().easy_setopt(h, CURLOPT_CONNECTTIMEOUT, 30L);
        // A stalled peer ends the transfer instead of hanging it.
        CurlLibrary().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        CurlLibrary().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
        CurlLibrary().easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        CurlLibrary().easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        const std::string ca = TrustedCaFile();
        if (!ca.empty())
            CurlLibrary().easy_setopt(h, CURLOPT_CAINFO, ca.c_str());
    }
    ~Easy()
    {
        if (h)
            CurlLibrary().easy_cleanup(h);
    }
    Easy(const Easy&) = delete;
    Easy& operator=(const Easy&) = delete;
};

struct ProgressState {
    const TransferEvents* events;
    bool upload;
    int lastPercent = -1;
};

int XferInfo(void* p, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
{
    auto* s = static_cast<ProgressState*>(p);
    if (s->events->cancel && s->events->cancel->load())
        return 1;
    const curl_off_t total = s->upload ? ultotal : dltotal;
    const curl_off_t now = s->upload ? ulnow : dlnow;
    if (total > 0 && s->events->progress) {
        int percent = static_cast<int>(now >= total ? 100 : now * 100 / total);
        if (percent != s->lastPercent) {
            s->lastPercent = percent;
            s->events->progress(percent);
        }
    }
    return 0;
}

void SetProgress(Easy& e, ProgressState& state)
{
    CurlLibrary().easy_setopt(e.h, CURLOPT_NOPROGRESS, 0L);
    CurlLibrary().easy_setopt(e.h, CURLOPT_XFERINFOFUNCTION, XferInfo);
    CurlLibrary().easy_setopt(e.h, CURLOPT_XFERINFODATA, &state);
}

// How long the closing of a connection after its transfer (QUIT and its
// reply) may take before the connection is simply closed.
constexpr auto kClosingAllowance = std::chrono::seconds(3);

// Watches a transfer from beside it, for the waits the library holds on its
// own without handing back (the reply to a mail's end, the reply to QUIT on
// closing): once the transfer is cancelled, or once its closing has taken
// longer than it may, the transfer's sockets are shut down and the wait
// ends at once.
class TransferWatch {
public:
    TransferWatch(TransferSockets& sockets, const std::atomic<bool>* cancel) : sockets_(sockets), cancel_(cancel)
    {
        thread_ = std::thread([this] { Run(); });
    }
    ~TransferWatch()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            over_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    TransferWatch(const TransferWatch&) = delete;
    TransferWatch& operator=(const TransferWatch&) = delete;
    // The transfer has ended; what follows only closes its connection.
    void Closing()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closingSince_ = std::chrono::steady_clock::now();
        closing_ = true;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!over_) {
            wake_.wait_for(lock, std::chrono::milliseconds(20));
            if (over_)
                break;
            if ((cancel_ && cancel_->load()) ||
                (closing_ && std::chrono::steady_clock::now() - closingSince_ >= kClosingAllowance)) {
                sockets_.ShutAll();
                break;
            }
        }
    }
    TransferSockets& sockets_;
    const std::atomic<bool>* cancel_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool over_ = false;
    bool closing_ = false;
    std::chrono::steady_clock::time_point closingSince_;
    std::thread thread_;
};

// How a transfer ended: the library's result, and whether the overall
// deadline had passed by then.
struct Performed {
    CURLcode code = CURLE_OK;
    bool overdue = false;
};

// Runs the transfer until it ends, the caller cancels it or the deadline
// (seconds, 0: none) passes. The transfer is driven here in steps of at
// most a tenth of a second, so a cancel or the deadline acts that soon even
// while a peer trickles its reply in one byte at a time. The deadline is
// decided here on one clock; the library's own time-out is set a little
// later only as a backstop, so that its timer, which counts on a clock of
// its own, never ends a transfer as "timed out" just short of the deadline.
Performed Perform(Easy& e, const TransferEvents& events, long deadlineSeconds)
{
    using Clock = std::chrono::steady_clock;
    const bool limited = deadlineSeconds > 0;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(limited ? deadlineSeconds : 0);
    if (limited)
        CurlLibrary().easy_setopt(e.h, CURLOPT_TIMEOUT, deadlineSeconds + 2);
    Performed done;
    TransferWatch watch(e.sockets, events.cancel);
    CURLM* multi = CurlLibrary().multi_init();
    if (!multi) {
        done.code = CURLE_OUT_OF_MEMORY;
        return done;
    }
    if (CurlLibrary().multi_add_handle(multi, e.h) != CURLM_OK) {
        CurlLibrary().multi_cleanup(multi);
        done.code = CURLE_FAILED_INIT;
        return done;
    }
    while (true) {
        int running = 0;
        if (CurlLibrary().multi_perform(multi, &running) != CURLM_OK) {
            done.code = CURLE_RECV_ERROR;
            break;
        }
        bool finished = false;
        int left = 0;
        while (CURLMsg* message = CurlLibrary().multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == e.h) {
                done.code = message->data.result;
                finished = true;
            }
        if (finished || running == 0)
            break;
        if (events.cancel && events.cancel->load()) {
            done.code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        if (limited && Clock::now() >= deadline) {
            done.code = CURLE_OPERATION_TIMEDOUT;
            done.overdue = true;
            break;
        }
        CurlLibrary().multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    // A time-out of the library's own (a stalled peer, the backstop) that
    // ends the transfer once the deadline has passed is the deadline.
    if (limited && done.code == CURLE_OPERATION_TIMEDOUT && Clock::now() >= deadline)
        done.overdue = true;
    // The connection is closed here (the multi handle keeps it for reuse
    // until then), with a QUIT to a mail server.
    watch.Closing();
    CurlLibrary().multi_remove_handle(multi, e.h);
    CurlLibrary().multi_cleanup(multi);
    return done;
}

TransferResult Finish(Easy& e, const Performed& done, const TransferEvents& events)
{
    const CURLcode code = done.code;
    TransferResult r;
    CurlLibrary().easy_getinfo(e.h, CURLINFO_RESPONSE_CODE, &r.status);
    // The request goes out once the connection (and its secure channel)
    // stands: from then on the peer may have it.
    curl_off_t pretransfer = 0;
    long requestBytes = 0;
    CurlLibrary().easy_getinfo(e.h, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    CurlLibrary().easy_getinfo(e.h, CURLINFO_REQUEST_SIZE, &requestBytes);
    r.requestSent = pretransfer > 0 || requestBytes > 0 || r.status != 0;
    if (code == CURLE_OK) {
        r.ok = true;
        return r;
    }
    // A cancelled transfer ends as cancelled whatever its connection's
    // closing under it made of it.
    if (events.cancel && events.cancel->load()) {
        r.cancelled = true;
        r.error = "cancelled";
        return r;
    }
    r.error = e.error[0] ? e.error : CurlLibrary().easy_strerror(code);
    r.code = static_cast<int>(code);
    r.unresolved = code == CURLE_COULDNT_RESOLVE_HOST;
    r.unreachable = code == CURLE_COULDNT_CONNECT;
    r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    r.notEncrypted = code == CURLE_USE_SSL_FAILED;
    r.deadlinePassed = done.overdue;
    if (r.timedOut && !e.error[0])
        r.error = "deadline passed";
    return r;
}

bool HasLineBreakOrControl(const std::string& s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

bool IsPlainAddress(const std::string& s)
{
    if (s.empty() || HasLineBreakOrControl(s))
        return false;
    for (char c : s)
        if (c == ' ' || c == '<' || c == '>' || c == ',' || c == ';' || c == '"')
            return false;
    return true;
}

bool IsAscii(const std::string& s)
{
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

std::string Base64(const std::string& in)
{
    static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < in.size(); i += 3) {
        unsigned v = (unsigned char)in[i] << 16 | (unsigned char)in[i + 1] << 8 | (unsigned char)in[i + 2];
        out += t[v >> 18 & 63];
        out += t[v >> 12 & 63];
        out += t[v >> 6 & 63];
        out += t[v & 63];
    }
    if (i < in.size()) {
        unsigned v = (unsigned char)in[i] << 16;
        if (i + 1 < in.size())
            v |= (unsigned char)in[i + 1] << 8;
        out += t[v >> 18 & 63];
        out += t[v >> 12 & 63];
        out += i + 1 < in.size() ? t[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// A header text: ASCII as it stands, anything else as one encoded word;
// line breaks never reach the header.
std::string HeaderText(std::string s)
{
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    if (IsAscii(s))
        return s;
    return "=?UTF-8?B?" + Base64(s) + "?=";
}

std::string FileName(const std::string& path)
{
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DateHeader()
{
    char buf[64];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return buf;
}

std::string Url(const char* scheme, const std::string& host, unsigned port, const std::string& path)
{
    std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return std::string(scheme) + "://" + h + ":" + std::to_string(port) + path;
}

bool IsSafeHost(const std::string& host)
{
    if (host.empty() || host.size() > 253)
        return false;
    for (unsigned char c : host)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':'))
            return false;
    return true;
}

}  // namespace

void SetTrustedCaFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_caMutex);
    g_caFile = path;
}

std::string TrustedCaFile()
{
    std::lock_guard<std::mutex> lock(g_caMutex);
    return g_caFile;
}

std::string FormatMailbox(const std::string& name, const std::string& address)
{
    if (name.empty())
        return "<" + address + ">";
    std::string n = HeaderText(name);
    if (IsAscii(name)) {
        std::string q = "\"";
        for (char c : n) {
            if (c == '"' || c == '\\')
                q += '\\';
            q += c;
        }
        n = q + "\"";
    }
    return n + " <" + address + ">";
}

TransferResult SendMail(const SmtpAccount& account, const MailMessage& message, const TransferEvents& events)
{
    TransferResult bad;
    if (!IsSafeHost(account.host) || account.port == 0 || account.port > 65535) {
        bad.error = "invalid server";
        return bad;
    }
    if (!IsPlainAddress(message.fromAddress) || !IsPlainAddress(message.to) ||
        (!message.cc.empty() && !IsPlainAddress(message.cc))) {
        bad.error = "invalid address";
        return bad;
    }
    Easy e;
    if (!e.h) {
        bad.error = "libcurl";
        return bad;
    }
    CurlLibrary().easy_setopt(e.h, CURLOPT_URL, Url("smtp", account.host, account.port, "").c_str());
    CurlLibrary().easy_setopt(e.h, CURLOPT_PROTOCOLS_STR, "smtp");
    // Credentials travel only inside a verified TLS session.
    CurlLibrary().easy_setopt(e.h, CURLOPT_USE_SSL, account.authenticate ? (long)CURLUSESSL_ALL : (long)CURLUSESSL_TRY);
    if (account.authenticate) {
        CurlLibrary().easy_setopt(e.h, CURLOPT_USERNAME, account.user.c_str());
        CurlLibrary().easy_setopt(e.h, CURLOPT_PASSWORD, account.password.c_str());
    }
    const std::string from = "<" + message.fromAddress + ">";
    CurlLibrary().easy_setopt(e.h, CURLOPT_MAIL_FROM, from.c_str());
    curl_slist* rcpt = CurlLibrary().slist_append(nullptr, ("<" + message.to + ">").c_str());
    if (!message.cc.empty())
        rcpt = CurlLibrary().slist_append(rcpt, ("<" + message.cc + ">").c_str());
    CurlLibrary().easy_setopt(e.h, CURLOPT_MAIL_RCPT, rcpt);

    curl_slist* headers = nullptr;
    headers = CurlLibrary().slist_append(headers, ("Date: " + DateHeader()).c_str());
    headers = CurlLibrary().slist_append(headers, ("From: " + FormatMailbox(message.fromName, message.fromAddress)).c_str());
    headers = CurlLibrary().slist_append(headers, ("To: <" + message.to + ">").c_str());
    if (!message.cc.empty())
        headers = CurlLibrary().slist_append(headers, ("Cc: <" + message.cc + ">").c_str());
    headers = CurlLibrary().slist_append(headers, ("Subject: " + HeaderText(message.subject)).c_str());
    headers = CurlLibrary().slist_append(headers, "MIME-Version: 1.0");
    CurlLibrary().easy_setopt(e.h, CURLOPT_HTTPHEADER, headers);

    curl_mime* mime = CurlLibrary().mime_init(e.h);
    curl_mimepart* part = CurlLibrary().mime_addpart(mime);
    CurlLibrary().mime_data(part, message.body.c_str(), message.body.size());
    CurlLibrary().mime_type(part, "text/plain; charset=UTF-8");
    CurlLibrary().mime_encoder(part, "quoted-printable");
    for (const std::string& path : message.attachments) {
        part = CurlLibrary().mime_addpart(mime);
        if (CurlLibrary().mime_filedata(part, path.c_str()) != CURLE_OK) {
            CurlLibrary().mime_free(mime);
            CurlLibrary().slist_free_all(headers);
            CurlLibrary().slist_free_all(rcpt);
            bad.error = "attachment cannot be read: " + path;
            return bad;
        }
        CurlLibrary().mime_filename(part, HeaderText(FileName(path)).c_str());
        CurlLibrary().mime_type(part, "application/octet-stream");
        CurlLibrary().mime_encoder(part, "base64");
    }
    // An attachment that went missing is found before the server is asked.
    for (const std::string& path : message.attachments)
        if (::access(path.c_str(), R_OK) != 0) {
            CurlLibrary().mime_free(mime);
            CurlLibrary().slist_free_all(headers);
            CurlLibrary().slist_free_all(rcpt);
            bad.error = "attachment cannot be read: " + path;
            return bad;
        }
    CurlLibrary().easy_setopt(e.h, CURLOPT_MIMEPOST, mime);
    CurlLibrary().easy_setopt(e.h, CURLOPT_UPLOAD, 0L);

    ProgressState state{&events, true};
    SetProgress(e, state);
    TransferResult r = Finish(e, Perform(e, events, events.deadlineSeconds), events);
    if (r.ok && events.progress && state.lastPercent != 100)
        events.progress(100);
    CurlLibrary().mime_free(mime);
    CurlLibrary().slist_free_all(headers);
    CurlLibrary().slist_free_all(rcpt);
    return r;
}

namespace {

bool PrepareHttps(Easy& e, const HttpsTarget& target, const std::string& path, TransferResult& bad)
{
    if (!e.h || !IsSafeHost(target.host) || target.port == 0 || target.port > 65535 || path.empty() ||
        path[0] != '/' || HasLineBreakOrControl(path) || path.find(' ') != std::string::npos) {
        bad.error = "invalid request";
        return false;
    }
    CurlLibrary().easy_setopt(e.h, CURLOPT_URL, Url("https", target.host, target.port, path).c_str());
    CurlLibrary().easy_setopt(e.h, CURLOPT_PROTOCOLS_STR, "https");
    CurlLibrary().easy_setopt(e.h, CURLOPT_FOLLOWLOCATION, 0L);
    return true;
}

struct MemorySink {
    std::string* body;
    std::size_t max;
    bool overflow = false;
};

size_t WriteMemory(char* data, size_t size, size_t n, void* p)
{
    auto* s = static_cast<MemorySink*>(p);
    if (s->body->size() + size * n > s->max) {
        s->overflow = true;
        return 0;
    }
    s->body->append(data, size * n);
    return size * n;
}

struct FileSink {
    std::FILE* f;
    CURL* h;
    std::int64_t max;
    std::int64_t written = 0;
    bool overflow = false;
};

size_t WriteFile(char* data, size_t size, size_t n, void* p)
{
    auto* s = static_cast<FileSink*>(p);
    // Never more than the server announced, never more than the ceiling.
    curl_off_t announced = -1;
    CurlLibrary().easy_getinfo(s->h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    std::int64_t limit = s->max;
    if (announced >= 0)
        limit = std::min<std::int64_t>(limit, announced);
    if (announced > s->max || s->written + static_cast<std::int64_t>(size * n) > limit) {
        s->overflow = true;
        return 0;
    }
    size_t w = std::fwrite(data, size, n, s->f);
    s->written += static_cast<std::int64_t>(w * size);
    return w * size;
}

void StatusFailure(TransferResult& r)
{
    if (r.ok && r.status != 200) {
        r.ok = false;
        r.error = "HTTP status " + std::to_string(r.status);
    }
}

}  // namespace

TransferResult HttpsGet(const HttpsTarget& target, const std::string& path, std::string& body, std::size_t maxBytes,
                        const TransferEvents& events)
{
    body.clear();
    Easy e;
    TransferResult bad;
    if (!PrepareHttps(e, target, path, bad))
        return bad;
    MemorySink sink{&body, maxBytes};
    CurlLibrary().easy_setopt(e.h, CURLOPT_WRITEFUNCTION, WriteMemory);
    CurlLibrary().easy_setopt(e.h, CURLOPT_WRITEDATA, &sink);
    ProgressState state{&events, false};
    SetProgress(e, state);
    TransferResult r =
        Finish(e, Perform(e, events, events.deadlineSeconds > 0 ? events.deadlineSeconds : kGetDeadlineSeconds), events);
    if (sink.overflow) {
        r.ok = false;
        r.error = "answer too long";
        r.tooLong = true;
    }
    StatusFailure(r);
    if (!r.ok)
        body.clear();
    return r;
}

TransferResult HttpsHead(const HttpsTarget& target, const std::string& path, std::int64_t& length,
                         const TransferEvents& events)
{
    length = -1;
    Easy e;
    TransferResult bad;
    if (!PrepareHttps(e, target, path, bad))
        return bad;
    CurlLibrary().easy_setopt(e.h, CURLOPT_NOBODY, 1L);
    ProgressState state{&events, false};
    SetProgress(e, state);
    TransferResult r =
        Finish(e, Perform(e, events, events.deadlineSeconds > 0 ? events.deadlineSeconds : kGetDeadlineSeconds), events);
    StatusFailure(r);
    if (r.ok) {
        curl_off_t len = -1;
        if (CurlLibrary().easy_getinfo(e.h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len) == CURLE_OK && len > 0)
            length = len;
    }
    return r;
}

TransferResult HttpsDownload(const HttpsTarget& target, const std::string& path, const std::string& destination,
                             const TransferEvents& events, std::int64_t maxBytes)
{
    Easy e;
    TransferResult bad;
    if (!PrepareHttps(e, target, path, bad))
        return bad;
    std::FILE* f = std::fopen(destination.c_str(), "wb");
    if (!f) {
        bad.error = "cannot create " + destination;
        return bad;
    }
    FileSink sink{f, e.h, maxBytes > 0 ? maxBytes : kMaxDownloadBytes};
    CurlLibrary().easy_setopt(e.h, CURLOPT_WRITEFUNCTION, WriteFile);
    CurlLibrary().easy_setopt(e.h, CURLOPT_WRITEDATA, &sink);
    CurlLibrary().easy_setopt(e.h, CURLOPT_FAILONERROR, 1L);
    ProgressState state{&events, false};
    SetProgress(e, state);
    TransferResult r = Finish(
        e, Perform(e, events, events.deadlineSeconds > 0 ? events.deadlineSeconds : kDownloadDeadlineSeconds), events);
    if (sink.overflow) {
        r.ok = false;
        r.error = "download too long";
        r.tooLong = true;
    }
    StatusFailure(r);
    if (r.ok) {
        curl_off_t len = -1;
        CurlLibrary().easy_getinfo(e.h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
        if (len >= 0 && sink.written != len) {
            r.ok = false;
            r.error = "short download";
        }
    }
    if (std::fflush(f) != 0 || std::ferror(f)) {
        r.ok = false;
        if (r.error.empty())
            r.error = "cannot write " + destination;
    }
    if (r.ok && ::fsync(fileno(f)) != 0) {
        r.ok = false;
        r.error = "cannot write " + destination;
    }
    std::fclose(f);
    if (!r.ok)
        std::remove(destination.c_str());
    return r;
}

namespace {

// The names the server's own certificate (the first of the chain the
// transfer saw) is issued for: its alternative names, else its common name.
std::string PeerCertificateNames(Easy& e)
{
    curl_certinfo* info = nullptr;
    if (CurlLibrary().easy_getinfo(e.h, CURLINFO_CERTINFO, &info) != CURLE_OK || !info || info->num_of_certs < 1)
        return std::string();
    std::string alternative, common;
    for (curl_slist* line = info->certinfo[0]; line; line = line->next) {
        const std::string text = line->data ? line->data : "";
        static const std::string kAlt = "X509v3 Subject Alternative Name:", kSubject = "Subject:";
        if (text.compare(0, kAlt.size(), kAlt) == 0) {
            // "DNS:name, IP Address:1.2.3.4": the names without their kinds.
            std::string rest = text.substr(kAlt.size());
            std::size_t at = 0;
            while (at < rest.size()) {
                std::size_t comma = rest.find(',', at);
                std::string part = rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
                const std::size_t colon = part.find(':');
                if (colon != std::string::npos)
                    part = part.substr(colon + 1);
                while (!part.empty() && part.front() == ' ')
                    part.erase(part.begin());
                while (!part.empty() && part.back() == ' ')
                    part.pop_back();
                if (!part.empty())
                    alternative += (alternative.empty() ? "" : ", ") + part;
                if (comma == std::string::npos)
                    break;
                at = comma + 1;
            }
        } else if (text.compare(0, kSubject.size(), kSubject) == 0) {
            const std::size_t cn = text.find("CN = ");
            const std::size_t cn2 = text.find("CN=");
            const std::size_t from = cn != std::string::npos ? cn + 5 : cn2 != std::string::npos ? cn2 + 3 : cn2;
            if (from != std::string::npos)
                common = text.substr(from, text.find(',', from) == std::string::npos ? std::string::npos
                                                                                     : text.find(',', from) - from);
        }
    }
    std::string names = alternative.empty() ? common : alternative;
    // A name is shown, never a screenful.
    for (char& c : names)
        if (static_cast<unsigned char>(c) < ' ')
            c = '?';
    if (names.size() > 200)
        names = names.substr(0, 200) + "...";
    return names;
}

}  // namespace

TransferResult HttpPost(const HttpPostRequest& request, std::string& reply, const TransferEvents& events)
{
    reply.clear();
    TransferResult bad;
    const std::string& url = request.url;
    const bool https = url.rfind("https://", 0) == 0;
    const bool http = url.rfind("http://", 0) == 0;
    if ((!https && !(http && request.allowPlainHttp)) || HasLineBreakOrControl(url) ||
        url.find(' ') != std::string::npos) {
        bad.error = http ? "plain http refused" : "invalid request";
        return bad;
    }
    if (HasLineBreakOrControl(request.contentType)) {
        bad.error = "invalid request";
        return bad;
    }
    for (const std::string& h : request.headers)
        if (HasLineBreakOrControl(h) || h.find(':') == std::string::npos) {
            bad.error = "invalid request";
            return bad;
        }
    Easy e;
    if (!e.h) {
        bad.error = "libcurl";
        return bad;
    }
    CurlLibrary().easy_setopt(e.h, CURLOPT_URL, url.c_str());
    if (!request.caFile.empty())
        CurlLibrary().easy_setopt(e.h, CURLOPT_CAINFO, request.caFile.c_str());
    if (!request.clientP12.empty()) {
        CurlLibrary().easy_setopt(e.h, CURLOPT_SSLCERTTYPE, "P12");
        CurlLibrary().easy_setopt(e.h, CURLOPT_SSLCERT, request.clientP12.c_str());
        CurlLibrary().easy_setopt(e.h, CURLOPT_KEYPASSWD, request.clientP12Passphrase.c_str());
    }
    if (!request.proxy.empty())
        CurlLibrary().easy_setopt(e.h, CURLOPT_PROXY, request.proxy.c_str());
    CurlLibrary().easy_setopt(e.h, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
    CurlLibrary().easy_setopt(e.h, CURLOPT_FOLLOWLOCATION, 0L);
    CurlLibrary().easy_setopt(e.h, CURLOPT_POST, 1L);
    CurlLibrary().easy_setopt(e.h, CURLOPT_POSTFIELDS, request.body.data());
    CurlLibrary().easy_setopt(e.h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_slist* headers = nullptr;
    headers = CurlLibrary().slist_append(headers, ("Content-Type: " + request.contentType).c_str());
    for (const std::string& h : request.headers)
        headers = CurlLibrary().slist_append(headers, h.c_str());
    headers = CurlLibrary().slist_append(headers, "Expect:");
    CurlLibrary().easy_setopt(e.h, CURLOPT_HTTPHEADER, headers);
    MemorySink sink{&reply, request.maxReply};
    CurlLibrary().easy_setopt(e.h, CURLOPT_WRITEFUNCTION, WriteMemory);
    CurlLibrary().easy_setopt(e.h, CURLOPT_WRITEDATA, &sink);
    ProgressState state{&events, false};
    SetProgress(e, state);
    long deadline = request.timeoutSeconds > 0 ? request.timeoutSeconds : 120L;
    if (events.deadlineSeconds > 0)
        deadline = std::min(deadline, events.deadlineSeconds);
    // The exchange's deadline is its one limit: a peer slow to take the
    // connection, to answer the secure channel or to start its reply (a
    // service working on a large request) has all of it.
    CurlLibrary().easy_setopt(e.h, CURLOPT_CONNECTTIMEOUT, deadline);
    CurlLibrary().easy_setopt(e.h, CURLOPT_LOW_SPEED_TIME, deadline);
    if (https)
        CurlLibrary().easy_setopt(e.h, CURLOPT_CERTINFO, 1L);
    TransferResult r = Finish(e, Perform(e, events, deadline), events);
    if (https && r.code == CURLE_PEER_FAILED_VERIFICATION && r.error.find("target host name") != std::string::npos)
        r.certificateNames = PeerCertificateNames(e);
    CurlLibrary().slist_free_all(headers);
    if (sink.overflow) {
        r.ok = false;
        r.error = "answer too long";
        r.tooLong = true;
        reply.clear();
    }
    StatusFailure(r);
    // Only a whole reply stays: a fault's body, never what a broken,
    // cancelled or overdue transfer left.
    if (!r.ok && (r.status == 0 || r.code != 0 || r.cancelled))
        reply.clear();
    return r;
}

int InternetErrorCode(const TransferResult& result)
{
    switch (static_cast<CURLcode>(result.code)) {
    case CURLE_OK:
        return 0;
    case CURLE_OPERATION_TIMEDOUT:
        return 12002;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return 12007;
    case CURLE_COULDNT_CONNECT:
        return 12029;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return 12030;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return 12031;
    case CURLE_SSL_CERTPROBLEM:
        return 12044;
    case CURLE_PEER_FAILED_VERIFICATION:
        // An expired certificate and one of another name are told apart by
        // the library's own text.
        if (result.error.find("expired") != std::string::npos)
            return 12037;
        if (!result.certificateNames.empty() || result.error.find("target host name") != std::string::npos)
            return 12038;
        return 12045;
    case CURLE_SSL_CACERT_BADFILE:
        return 12045;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return 12169;
    case CURLE_WRITE_ERROR:
    case CURLE_BAD_CONTENT_ENCODING:
        return 12150;
    default:
        return 12030;
    }
}

namespace {

// The one table of the transfer texts.
struct InternetErrorRow {
    int code;
    const char* text;
};
const InternetErrorRow kInternetErrors[] = {
    {12002, "Časový limit požadavku vypršel."},
    {12007, "Název serveru nelze přeložit na adresu."},
    {12029, "K serveru se nepodařilo připojit."},
    {12030, "Server ukončil spojení bez úplné odpovědi."},
    {12031, "Spojení se serverem bylo přerušeno."},
    {12037, "Platnost certifikátu SSL, který poslal server, vypršela."},
    {12038, "Certifikát serveru je vydán pro jiné jméno, než je jméno serveru."},
    {12044, "Server požaduje ověření klienta certifikátem."},
    {12045, "Certifikát serveru nevydala důvěryhodná certifikační autorita."},
    {12055, "Certifikát SSL obsahuje chyby."},
    {12056, ""},
    {12057, ""},
    {12150, "Požadovanou hlavičku odpovědi se nepodařilo najít."},
    {12169, "Certifikát SSL je neplatný."},
    {12170, "Certifikát SSL byl odvolán."},
};

// The small letter of a code page 1250 capital (the others as they are).
char SmallLetter(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z')
        return static_cast<char>(u + 0x20);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return static_cast<char>(u + 0x20);
    if (u == 0x8A || (u >= 0x8C && u <= 0x8F))
        return static_cast<char>(u + 0x10);
    return c;
}

}  // namespace

std::string InternetErrorText(int code)
{
    for (const InternetErrorRow& row : kInternetErrors)
        if (row.code == code)
            return row.text;
    return std::string();
}

std::string TransferFailureText(const TransferResult& result)
{
    // The reply passed its cap: the transfer library reports it as a failed
    // write, which says nothing of the cause.
    if (result.tooLong)
        return "odpověď serveru je delší, než program přijme";
    if (result.code == 0 && result.status != 0)
        return "server odpověděl chybou HTTP " + std::to_string(result.status);
    std::string text = InternetErrorText(InternetErrorCode(result));
    if (text.empty())
        return "chyba přenosu dat";
    text[0] = SmallLetter(text[0]);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

Delivery DeliveryOf(const TransferResult& result)
{
    if (!result.cancelled && !result.tooLong && result.code == 0 && result.status != 0)
        return Delivery::Answered;
    return result.requestSent ? Delivery::Unanswered : Delivery::NotSent;
}

bool IsSafeRelativePath(const std::string& path)
{
    if (path.empty() || path.size() > 200 || path[0] == '/')
        return false;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        for (unsigned char c : part)
            if (!(std::isalnum(c) && c < 0x80) && c != '.' && c != '_' && c != '-')
                return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

}  // namespace net
