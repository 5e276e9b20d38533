// A stand-in for the bank's cadastre relay on 127.0.0.1: HTTPS with the
// test CA, POST "/isknws/vyhledavani" only. It checks the SOAP action
// ("<namespace>#", unquoted), "Content-Type: text/xml" and the order of the
// parameters of each operation, and answers with the reply set for the
// operation. Used by the tests and by the relay program beside them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/net/LoopbackServers.h"

namespace fakerelay {

struct Exchange {
    std::string head;
    std::string body;
    int status = 0;
};

class FakeRelay : public loopback::Server {
public:
    FakeRelay(const loopback::TestPki& pki, std::string namespaceUri, unsigned port = 0)
        : pki_(pki), ns_(std::move(namespaceUri))
    {
        Start(port);
    }
    ~FakeRelay() override { Stop(); }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(Port()) + "/isknws/vyhledavani"; }
    // The reply to every request of the operation. "{{name}}" in it stands
    // for the value the request sent as the parameter of that name (a relay
    // that answers with the record asked for).
    void SetReply(const std::string& operation, const std::string& body)
    {
        std::lock_guard<std::mutex> l(mutex_);
        replies_[operation] = body;
    }
    std::vector<Exchange> Exchanges()
    {
        std::lock_guard<std::mutex> l(mutex_);
        return exchanges_;
    }
    // Replies trickle in one byte at a time with this pause (0: at once).
    void SetDrip(int ms) { dripMs_ = ms; }
    // Each request is read and the connection closed without a reply.
    void SetHangUp(bool on) { hangUp_ = on; }
    // The replies go with this HTTP status and content type (0: as the
    // request deserves, "text/xml").
    void SetStatus(int status, std::string contentType = "text/xml; charset=utf-8")
    {
        std::lock_guard<std::mutex> l(mutex_);
        status_ = status;
        contentType_ = std::move(contentType);
    }

    // The parameters of each operation, in their order.
    static const std::map<std::string, std::vector<std::string>>& Parameters()
    {
        static const std::map<std::string, std::vector<std::string>> p = {
            {"najdiParcelu", {"username", "password", "katastrUzemiKod", "kmenoveCislo", "poddeleni"}},
            {"najdiStavbu", {"username", "password", "castObceKod", "typStavbyKod", "cpCe"}},
            {"najdiJednotku", {"username", "password", "staId", "castObceKod", "typStavbyKod", "cpCe", "cisloJednotky"}},
            {"najdiOS", {"username", "password", "nazev", "ico", "rc"}}};
        return p;
    }

protected:
    void Serve(loopback::Conn& c) override
    {
        Exchange x;
        if (!c.ReadRequest(pki_.ServerContext(), x.head, x.body, 8u << 20))
            return;
        const std::string operation = Operation(x);
        std::string reply;
        {
            std::lock_guard<std::mutex> l(mutex_);
            auto it = replies_.find(operation);
            if (it != replies_.end())
                reply = it->second;
        }
        x.status = operation.empty() ? 400 : reply.empty() ? 404 : 200;
        if (x.status == 200)
            reply = Filled(reply, x.body);
        if (x.status != 200)
            reply = "refused";
        std::string contentType = "text/xml; charset=utf-8";
        {
            std::lock_guard<std::mutex> l(mutex_);
            if (status_ != 0 && x.status == 200) {
                x.status = status_;
                contentType = contentType_;
            }
        }
        {
            std::lock_guard<std::mutex> l(mutex_);
            exchanges_.push_back(x);
        }
        if (hangUp_)
            return;
        const std::string head = "HTTP/1.1 " + std::to_string(x.status) + (x.status == 200 ? " OK" : " Error") +
                                 "\r\nContent-Type: " + contentType + "\r\nContent-Length: " +
                                 std::to_string(reply.size()) + "\r\nConnection: close\r\n\r\n";
        if (dripMs_ > 0) {
            if (c.Write(head))
                Drip(c, reply, dripMs_);
            return;
        }
        c.Write(head + reply);
    }

private:
    static std::string Lower(std::string s)
    {
        for (char& ch : s)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    }
    // The reply with each "{{name}}" replaced by the request's <name> text.
    static std::string Filled(std::string reply, const std::string& request)
    {
        for (std::size_t at = reply.find("{{"); at != std::string::npos; at = reply.find("{{", at)) {
            const std::size_t end = reply.find("}}", at);
            if (end == std::string::npos)
                break;
            const std::string name = reply.substr(at + 2, end - at - 2);
            std::string value;
            const std::size_t open = request.find("<" + name + ">");
            if (open != std::string::npos) {
                const std::size_t from = open + name.size() + 2;
                const std::size_t close = request.find("</" + name + ">", from);
                if (close != std::string::npos)
                    value = request.substr(from, close - from);
            }
            reply.replace(at, end + 2 - at, value);
            at += value.size();
        }
        return reply;
    }
    // The operation when the request is as the relay takes it; empty otherwise.
    std::string Operation(const Exchange& x) const
    {
        if (x.head.rfind("POST /isknws/vyhledavani HTTP/1.1\r\n", 0) != 0)
            return {};
        if (x.head.find("\r\nSOAPAction: " + ns_ + "#\r\n") == std::string::npos)
            return {};
        if (x.head.find("\r\nContent-Type: text/xml\r\n") == std::string::npos)
            return {};
        for (const auto& [op, params] : Parameters()) {
            const std::size_t at = x.body.find("<vyh:" + op + " ");
            if (at == std::string::npos)
                continue;
            const std::size_t end = x.body.find("</vyh:" + op + ">", at);
            if (end == std::string::npos)
                return {};
            std::vector<std::string> names;
            for (std::size_t pos = x.body.find('>', at); (pos = x.body.find('<', pos)) < end; ++pos)
                if (x.body[pos + 1] != '/') {
                    const std::size_t stop = x.body.find_first_of(" />", pos + 1);
                    names.push_back(x.body.substr(pos + 1, stop - pos - 1));
                }
            return names == params ? op : std::string();
        }
        return {};
    }

    const loopback::TestPki& pki_;
    std::string ns_;
    std::map<std::string, std::string> replies_;
    std::vector<Exchange> exchanges_;
    std::atomic<int> dripMs_{0};
    std::atomic<bool> hangUp_{false};
    int status_ = 0;
    std::string contentType_;
};

}  // namespace fakerelay
