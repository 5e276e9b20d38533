// Peers on 127.0.0.1 for the network tests: a certificate authority made at
// test time, an SMTP server (plain, or offering STARTTLS) and an HTTPS
// server serving files from a table.  Header-only, so that the shell's
// tests use the same peers.
#pragma once

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace loopback {

// A CA and a server certificate for 127.0.0.1/localhost, both made fresh.
class TestPki {
public:
    // serverName: the server's certificate is issued for that name alone
    // (none: for 127.0.0.1 and localhost).
    explicit TestPki(const std::string& folder, const char* serverName = nullptr)
    {
        caKey_ = NewKey();
        ca_ = MakeCert(caKey_, caKey_, nullptr, "Vestora Test CA", true);
        serverKey_ = NewKey();
        server_ = MakeCert(serverKey_, caKey_, ca_, serverName ? serverName : "127.0.0.1", false, nullptr,
                           serverName ? ("DNS:" + std::string(serverName)).c_str() : nullptr);
        caFile_ = folder + "/test-ca.pem";
        std::FILE* f = std::fopen(caFile_.c_str(), "w");
        PEM_write_X509(f, ca_);
        std::fclose(f);
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, server_);
        SSL_CTX_use_PrivateKey(ctx_, serverKey_);
    }
    ~TestPki()
    {
        SSL_CTX_free(ctx_);
        X509_free(server_);
        X509_free(ca_);
        EVP_PKEY_free(serverKey_);
        EVP_PKEY_free(caKey_);
    }
    TestPki(const TestPki&) = delete;
    TestPki& operator=(const TestPki&) = delete;
    const std::string& CaFile() const { return caFile_; }
    SSL_CTX* ServerContext() const { return ctx_; }

    // A fresh P-256 key, and a certificate for it signed by signer (a CA's,
    // or a leaf's for 127.0.0.1/localhost; with keyUsage given, a leaf of
    // that key usage and no server use, such as a signing certificate).
    static EVP_PKEY* NewKey() { return EVP_EC_gen("P-256"); }
    static X509* MakeCert(EVP_PKEY* key, EVP_PKEY* signer, X509* issuer, const char* cn, bool ca,
                          const char* keyUsage = nullptr, const char* altNames = nullptr)
    {
        X509* x = X509_new();
        X509_set_version(x, 2);
        static long serial = 1;
        ASN1_INTEGER_set(X509_get_serialNumber(x), ++serial + std::time(nullptr));
        X509_gmtime_adj(X509_getm_notBefore(x), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), 3600L * 24);
        X509_set_pubkey(x, key);
        X509_NAME* name = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
        X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, issuer ? issuer : x, x, nullptr, nullptr, 0);
        auto add = [&](int nid, const char* value) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
            X509_add_ext(x, ext, -1);
            X509_EXTENSION_free(ext);
        };
        if (ca) {
            add(NID_basic_constraints, "critical,CA:TRUE");
            add(NID_key_usage, "critical,keyCertSign,cRLSign");
            add(NID_subject_key_identifier, "hash");
        } else if (keyUsage) {
            add(NID_basic_constraints, "CA:FALSE");
            add(NID_key_usage, keyUsage);
        } else {
            add(NID_basic_constraints, "CA:FALSE");
            add(NID_subject_alt_name, altNames ? altNames : "IP:127.0.0.1,DNS:localhost");
            add(NID_ext_key_usage, "serverAuth");
        }
        X509_sign(x, signer, EVP_sha256());
        return x;
    }

private:
    EVP_PKEY* caKey_ = nullptr;
    EVP_PKEY* serverKey_ = nullptr;
    X509* ca_ = nullptr;
    X509* server_ = nullptr;
    SSL_CTX* ctx_ = nullptr;
    std::string caFile_;
};

// One accepted connection, plain or after a TLS handshake.
class Conn {
public:
    explicit Conn(int fd) : fd_(fd) {}
    ~Conn()
    {
        if (ssl_) {
            SSL_shutdown(ssl_);
            SSL_free(ssl_);
        }
        ::close(fd_);
    }
    bool StartTls(SSL_CTX* ctx)
    {
        ssl_ = SSL_new(ctx);
        SSL_set_fd(ssl_, fd_);
        return SSL_accept(ssl_) == 1;
    }
    bool Tls() const { return ssl_ != nullptr; }
    bool Write(const std::string& s)
    {
        std::size_t done = 0;
        while (done < s.size()) {
            int n = ssl_ ? SSL_write(ssl_, s.data() + done, static_cast<int>(s.size() - done))
                         : static_cast<int>(::send(fd_, s.data() + done, s.size() - done, MSG_NOSIGNAL));
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }
    // A line without its CR LF; false at the end of the stream.
    bool ReadLine(std::string& line)
    {
        line.clear();
        while (true) {
            auto pos = buffer_.find("\r\n");
            if (pos != std::string::npos) {
                line = buffer_.substr(0, pos);
                buffer_.erase(0, pos + 2);
                return true;
            }
            if (!Fill())
                return false;
        }
    }
    // Everything up to the first blank line (HTTP head).
    bool ReadHead(std::string& head)
    {
        while (true) {
            auto pos = buffer_.find("\r\n\r\n");
            if (pos != std::string::npos) {
                head = buffer_.substr(0, pos);
                buffer_.erase(0, pos + 4);
                return true;
            }
            if (!Fill())
                return false;
        }
    }

    // Exactly n bytes (a request body after its head).
    // A request after the TLS handshake: its head and the body of its
    // Content-Length (at most maxBody bytes).
    bool ReadRequest(SSL_CTX* ctx, std::string& head, std::string& body, std::size_t maxBody)
    {
        if (!StartTls(ctx) || !ReadHead(head))
            return false;
        std::string lower = head;
        for (char& ch : lower)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        std::size_t length = 0;
        const auto cl = lower.find("content-length:");
        if (cl != std::string::npos)
            length = std::stoul(head.substr(cl + 15));
        return length <= maxBody && ReadBytes(length, body);
    }
    bool ReadBytes(std::size_t n, std::string& out)
    {
        while (buffer_.size() < n)
            if (!Fill())
                return false;
        out = buffer_.substr(0, n);
        buffer_.erase(0, n);
        return true;
    }

private:
    bool Fill()
    {
        pollfd p{fd_, POLLIN, 0};
        if (!(ssl_ && SSL_pending(ssl_) > 0) && ::poll(&p, 1, 10000) <= 0)
            return false;
        char buf[4096];
        int n = ssl_ ? SSL_read(ssl_, buf, sizeof buf) : static_cast<int>(::recv(fd_, buf, sizeof buf, 0));
        if (n <= 0)
            return false;
        buffer_.append(buf, n);
        return true;
    }
    int fd_;
    SSL* ssl_ = nullptr;
    std::string buffer_;
};

// A listening socket on 127.0.0.1 with a serving thread.
class Server {
public:
    virtual ~Server()
    {
        Stop();
        if (heldFd_ >= 0)
            ::close(heldFd_);
    }
    unsigned Port() const { return port_; }
    // Listens again on the same port after Stop.
    void Restart() { Start(port_); }
    // Stops listening; the port stays the server's (bound, not listening:
    // a connection is refused), so that nothing else on the machine takes
    // it before Restart.
    void Stop()
    {
        if (running_.exchange(false)) {
            ::shutdown(listenFd_, SHUT_RDWR);
            if (thread_.joinable())
                thread_.join();
        }
        if (listenFd_ >= 0) {
            if (heldFd_ < 0)
                heldFd_ = BoundSocket(port_, false);
            ::close(listenFd_);
            listenFd_ = -1;
        }
    }

protected:
    void Start(unsigned port = 0)
    {
        // A peer that hangs up early must not end the test process.
        ::signal(SIGPIPE, SIG_IGN);
        // Port 0: one the system chooses free.
        listenFd_ = BoundSocket(port, true);
        if (listenFd_ < 0 || ::listen(listenFd_, 8) != 0)
            throw std::runtime_error("listen");
        if (heldFd_ >= 0) {
            ::close(heldFd_);
            heldFd_ = -1;
        }
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        running_ = true;
        thread_ = std::thread([this] {
            while (running_) {
                pollfd p{listenFd_, POLLIN, 0};
                if (::poll(&p, 1, 100) <= 0)
                    continue;
                int fd = ::accept(listenFd_, nullptr, nullptr);
                if (fd < 0)
                    continue;
                Conn c(fd);
                Serve(c);
            }
        });
    }
    virtual void Serve(Conn& c) = 0;
    bool Running() const { return running_; }
    // Writes the text one byte at a time with a pause after each, as a
    // peer that trickles its reply does; stops when the client has gone or
    // the server stops.
    bool Drip(Conn& c, const std::string& text, int pauseMs)
    {
        for (char ch : text) {
            if (!running_ || !c.Write(std::string(1, ch)))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
        return true;
    }

    std::mutex mutex_;

private:
    // A socket bound to the port on 127.0.0.1, or -1. Every socket of the
    // server shares the port with its others (SO_REUSEPORT, this user
    // only): the held one while the next listens. A listening one may also
    // take the port over connections of its last one still closing.
    static int BoundSocket(unsigned port, bool listening)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        if (listening)
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<unsigned short>(port));
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    int listenFd_ = -1;
    int heldFd_ = -1;
    unsigned port_ = 0;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

struct ReceivedMail {
    std::string from;
    std::vector<std::string> rcpt;
    std::string data;
    bool overTls = false;
    std::string authLine;  // the AUTH command's arguments
};

class SmtpServer : public Server {
public:
    // pki: offer STARTTLS with its certificate; none: plain only.
    explicit SmtpServer(const TestPki* pki) : pki_(pki) { Start(); }
    ~SmtpServer() override { Stop(); }
    std::vector<ReceivedMail> Mails()
    {
        std::lock_guard<std::mutex> l(mutex_);
        return mails_;
    }
    // AUTH commands received on a connection without TLS.
    int PlainAuthAttempts()
    {
        std::lock_guard<std::mutex> l(mutex_);
        return plainAuth_;
    }

protected:
    void Serve(Conn& c) override
    {
        ReceivedMail mail;
        c.Write("220 loopback ESMTP\r\n");
        std::string line;
        while (c.ReadLine(line)) {
            std::string upper = line;
            for (char& ch : upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (upper.rfind("EHLO", 0) == 0) {
                std::string r = "250-loopback\r\n";
                if (pki_ && !c.Tls())
                    r += "250-STARTTLS\r\n";
                r += "250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n";
                c.Write(r);
            } else if (upper.rfind("HELO", 0) == 0) {
                c.Write("250 loopback\r\n");
            } else if (upper == "STARTTLS" && pki_) {
                c.Write("220 go ahead\r\n");
                if (!c.StartTls(pki_->ServerContext()))
                    return;
                mail.overTls = true;
            } else if (upper.rfind("AUTH", 0) == 0) {
                {
                    std::lock_guard<std::mutex> l(mutex_);
                    if (!c.Tls())
                        ++plainAuth_;
                }
                mail.authLine = line.substr(4);
                if (upper.rfind("AUTH PLAIN", 0) == 0 && line.size() <= 11) {
                    c.Write("334 \r\n");
                    std::string more;
                    c.ReadLine(more);
                    mail.authLine += " " + more;
                }
                c.Write("235 ok\r\n");
            } else if (upper.rfind("MAIL FROM:", 0) == 0) {
                mail.from = line.substr(10);
                c.Write("250 ok\r\n");
            } else if (upper.rfind("RCPT TO:", 0) == 0) {
                mail.rcpt.push_back(line.substr(8));
                c.Write("250 ok\r\n");
            } else if (upper == "DATA") {
                c.Write("354 go\r\n");
                std::string d;
                while (c.ReadLine(d) && d != ".")
                    mail.data += d + "\r\n";
                {
                    std::lock_guard<std::mutex> l(mutex_);
                    mails_.push_back(mail);
                }
                c.Write("250 queued\r\n");
            } else if (upper == "QUIT") {
                c.Write("221 bye\r\n");
                return;
            } else {
                c.Write("250 ok\r\n");
            }
        }
    }

private:
    const TestPki* pki_;
    std::vector<ReceivedMail> mails_;
    int plainAuth_ = 0;
};

// An SMTP server (plain) that takes a message's text and then holds the
// connection: it never answers the text's final dot, or (with answerText)
// answers it but never QUIT. It reads on until the client goes (or ten
// seconds pass without a byte).
class HoldingSmtpServer : public Server {
public:
    explicit HoldingSmtpServer(bool answerText = false) : answerText_(answerText) { Start(); }
    ~HoldingSmtpServer() override { Stop(); }
    // The message's text has come whole (its final dot read).
    bool TextReceived() const { return textReceived_; }

protected:
    void Serve(Conn& c) override
    {
        c.Write("220 loopback ESMTP\r\n");
        std::string line;
        bool inText = false;
        while (c.ReadLine(line)) {
            if (inText) {
                if (line == ".") {
                    inText = false;
                    textReceived_ = true;
                    if (answerText_)
                        c.Write("250 queued\r\n");
                }
                continue;
            }
            std::string upper = line;
            for (char& ch : upper)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (upper.rfind("EHLO", 0) == 0) {
                c.Write("250-loopback\r\n250 8BITMIME\r\n");
            } else if (upper == "DATA") {
                c.Write("354 go\r\n");
                inText = true;
            } else if (upper != "QUIT") {
                c.Write("250 ok\r\n");
            }
        }
    }

private:
    bool answerText_;
    std::atomic<bool> textReceived_{false};
};

struct Resource {
    int status = 200;
    std::string body;
    // Sent as Content-Length; -1: the body's length; -2: none.
    long long declaredLength = -1;
    // Wait before answering, in milliseconds.
    int delayMs = 0;
    // The body one byte at a time, with this pause after each (0: at once).
    int dripMs = 0;
};

class HttpsServer : public Server {
public:
    explicit HttpsServer(const TestPki& pki) : pki_(pki) { Start(); }
    ~HttpsServer() override { Stop(); }
    void Put(const std::string& path, Resource r)
    {
        std::lock_guard<std::mutex> l(mutex_);
        resources_[path] = std::move(r);
    }
    void Remove(const std::string& path)
    {
        std::lock_guard<std::mutex> l(mutex_);
        resources_.erase(path);
    }
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> l(mutex_);
        return requests_;
    }

protected:
    void Serve(Conn& c) override
    {
        if (!c.StartTls(pki_.ServerContext()))
            return;
        std::string head;
        if (!c.ReadHead(head))
            return;
        std::string first = head.substr(0, head.find("\r\n"));
        std::string method = first.substr(0, first.find(' '));
        std::string path = first.substr(method.size() + 1);
        path = path.substr(0, path.find(' '));
        Resource r;
        bool found;
        {
            std::lock_guard<std::mutex> l(mutex_);
            requests_.push_back(method + " " + path);
            auto it = resources_.find(path);
            found = it != resources_.end();
            if (found)
                r = it->second;
        }
        if (!found)
            r = Resource{404, "not found"};
        if (r.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(r.delayMs));
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + (r.status == 200 ? " OK" : " Error") + "\r\n";
        if (r.declaredLength != -2)
            out += "Content-Length: " +
                   std::to_string(r.declaredLength == -1 ? (long long)r.body.size() : r.declaredLength) + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (method != "HEAD" && r.dripMs > 0) {
            if (c.Write(out))
                Drip(c, r.body, r.dripMs);
            return;
        }
        if (method != "HEAD")
            out += r.body;
        c.Write(out);
    }

private:
    const TestPki& pki_;
    std::map<std::string, Resource> resources_;
    std::vector<std::string> requests_;
};

// An Ed25519 key pair made at test time, signing as the update server does:
// the signature of the SHA-512 digest of the bytes.
class TestSigner {
public:
    TestSigner() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")) {}
    ~TestSigner() { EVP_PKEY_free(key_); }
    TestSigner(const TestSigner&) = delete;
    TestSigner& operator=(const TestSigner&) = delete;
    std::array<unsigned char, 32> PublicKey() const
    {
        std::array<unsigned char, 32> k{};
        size_t len = k.size();
        EVP_PKEY_get_raw_public_key(key_, k.data(), &len);
        return k;
    }
    std::string Sign(const std::string& data) const
    {
        unsigned char digest[64];
        unsigned dlen = 0;
        EVP_Digest(data.data(), data.size(), digest, &dlen, EVP_sha512(), nullptr);
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, key_);
        std::string sig(64, '\0');
        size_t slen = sig.size();
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &slen, digest, dlen);
        EVP_MD_CTX_free(ctx);
        return sig;
    }

private:
    EVP_PKEY* key_;
};

}  // namespace loopback
