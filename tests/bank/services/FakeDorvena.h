// A stand-in for the bank's e-filing service on 127.0.0.1: HTTPS with the
// test CA, POST to the service path only.  Each request is recorded; the
// reply is the one set for its operation (taken from the SOAPAction), or,
// when none is set, the service's own: it hands out submission and
// document numbers, issues the bytes "65,66,67" to sign and checks the
// signature it gets back over exactly those bytes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/crypto/CmsSigner.h"
#include "platform/net/LoopbackServers.h"

namespace fakedorvena {

struct Exchange {
    std::string head;
    std::string operation;
    std::string body;
};

struct Reply {
    int status = 200;
    std::string body;
    bool chunked = false;
    // Sent as Content-Length when not -1.
    long long declaredLength = -1;
    // The body one byte at a time with this pause after each (0: at once).
    int dripMs = 0;
};

inline std::string Envelope(const std::string& inner)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           inner + "</soap:Body></soap:Envelope>";
}

class FakeDorvena : public loopback::Server {
public:
    FakeDorvena(const loopback::TestPki& pki, std::string namespaceUri, std::string signerCaFile)
        : pki_(pki), ns_(std::move(namespaceUri)), signerCa_(std::move(signerCaFile))
    {
        Start();
    }
    ~FakeDorvena() override { Stop(); }
    static constexpr const char* kPath = "/soap/dorvenaconnector.asmx";
    void SetReply(const std::string& operation, Reply reply)
    {
        std::lock_guard<std::mutex> l(mutex_);
        replies_[operation] = std::move(reply);
    }
    std::vector<Exchange> Exchanges()
    {
        std::lock_guard<std::mutex> l(mutex_);
        return exchanges_;
    }
    // The operation whose reply was last begun to be trickled (its head is
    // out, its body goes a byte at a time); empty before any.
    std::string Trickling()
    {
        std::lock_guard<std::mutex> l(mutex_);
        return trickling_;
    }
    // The signatures that verified over the issued bytes.
    int GoodSignatures()
    {
        std::lock_guard<std::mutex> l(mutex_);
        return goodSignatures_;
    }

protected:
    void Serve(loopback::Conn& c) override
    {
        Exchange x;
        if (!c.ReadRequest(pki_.ServerContext(), x.head, x.body, 64u << 20))
            return;
        const auto sa = x.head.find("SOAPAction: \"" + ns_);
        if (sa != std::string::npos) {
            const std::size_t from = sa + 13 + ns_.size();
            x.operation = x.head.substr(from, x.head.find('"', from) - from);
        }
        Reply r;
        bool set;
        {
            std::lock_guard<std::mutex> l(mutex_);
            exchanges_.push_back(x);
            auto it = replies_.find(x.operation);
            set = it != replies_.end();
            if (set)
                r = it->second;
        }
        if (!set)
            r = Own(x);
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + (r.status == 200 ? " OK" : " Error") + "\r\n";
        out += "Content-Type: text/xml; charset=utf-8\r\nConnection: close\r\n";
        if (r.chunked) {
            out += "Transfer-Encoding: chunked\r\n\r\n";
            for (std::size_t i = 0; i < r.body.size(); i += 7) {
                const std::string part = r.body.substr(i, 7);
                char size[16];
                std::snprintf(size, sizeof size, "%zx\r\n", part.size());
                out += size + part + "\r\n";
            }
            out += "0\r\n\r\n";
        } else {
            out += "Content-Length: " +
                   std::to_string(r.declaredLength == -1 ? (long long)r.body.size() : r.declaredLength) + "\r\n\r\n";
            if (r.dripMs > 0) {
                if (c.Write(out)) {
                    {
                        std::lock_guard<std::mutex> l(mutex_);
                        trickling_ = x.operation;
                    }
                    Drip(c, r.body, r.dripMs);
                }
                return;
            }
            out += r.body;
        }
        c.Write(out);
    }

private:
    static std::string Between(const std::string& s, const std::string& a, const std::string& b)
    {
        const auto i = s.find(a);
        if (i == std::string::npos)
            return std::string();
        const auto j = s.find(b, i + a.size());
        return j == std::string::npos ? std::string() : s.substr(i + a.size(), j - i - a.size());
    }
    Reply Own(const Exchange& x)
    {
        const std::string resp = "<" + x.operation + "Response xmlns=\"" + ns_ + "\">";
        const std::string end = "</" + x.operation + "Response>";
        if (x.operation == "PodaniTyp_Filter")
            return {200, Envelope(resp + "<Typ><ID>1</ID><Key>Odhad</Key><DisplayName>Odhad</DisplayName></Typ>"
                                         "<Typ><ID>3</ID><Key>Obecne</Key><DisplayName>Obecn\xC3\xA9</DisplayName></Typ>" +
                                  end)};
        // A document named "vadny..." is refused.
        if (x.operation == "Dokument_New_Podani" && x.body.find("<DisplayName>vadny") != std::string::npos)
            return {500, Envelope("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>Dokument odmitnut"
                                  "</faultstring></soap:Fault>")};
        if (x.operation == "Podani_View_Stav")
            return {200, Envelope(resp + "<ID_PodaniStav>Prijato</ID_PodaniStav>" + end)};
        if (x.operation == "Podani_New" || x.operation == "Dokument_New_Podani")
            return {200, Envelope(resp + "<" + x.operation + "Result><ID>" + std::to_string(++lastId_) + "</ID></" +
                                  x.operation + "Result>" + end)};
        if (x.operation == "Podani_Edit_Odeslano")
            return {200, Envelope(resp + "<ToSignPart>65,66,67</ToSignPart>" + end)};
        if (x.operation == "Podani_Edit_Podepsano") {
            if (!cms::VerifyDetached(Between(x.body, "<SignPart>", "</SignPart>"), "ABC", signerCa_))
                return {500, Envelope("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>Podpis neplatny"
                                      "</faultstring></soap:Fault>")};
            std::lock_guard<std::mutex> l(mutex_);
            ++goodSignatures_;
            return {200, Envelope(resp + end)};
        }
        return {500, Envelope("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>Neznama operace"
                              "</faultstring></soap:Fault>")};
    }

    const loopback::TestPki& pki_;
    std::string ns_;
    std::string signerCa_;
    std::map<std::string, Reply> replies_;
    std::vector<Exchange> exchanges_;
    std::string trickling_;
    int lastId_ = 100;
    int goodSignatures_ = 0;
};

}  // namespace fakedorvena
