/*
 * Trims and keeps an address, puts a scheme before it when it names none, and hands it to the
 * desktop. A left press goes through WndProc to OpenLink, which runs OnBeforeLink before it builds
 * the address, so that handler can still change Url or Protocol. The handler may also destroy the
 * label, so OpenLink and WndProc each test a weak token before they touch the object again.
 */
#include "Kalix/controls/KaHyperLink.h"

#include <cctype>

#include "platform/vcl/ShellOpen.h"

namespace {

// The prefix must be given in lower case, since just the letters of s are folded.
bool StartsWithNoCase(const std::string& s, const char* prefix)
{
    for (std::size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

TKaHyperLink::TKaHyperLink(TComponent* AOwner) : TLabel(AOwner) {}

void TKaHyperLink::SetUrl(const AnsiString& v)
{
    const std::string& s = v.str();
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    FUrl = AnsiString(s.substr(b, e - b));
}

AnsiString TKaHyperLink::Address() const
{
    if (FUrl.IsEmpty()) return AnsiString();
    const std::string& s = FUrl.str();
    if (StartsWithNoCase(s, "http://") || StartsWithNoCase(s, "https://") || StartsWithNoCase(s, "mailto:"))
        return FUrl;
    switch (Protocol) {
        case lpMailto: return "mailto:" + FUrl;
        case lpHttps: return "https://" + FUrl;
        case lpHttp:
        default: return "http://" + FUrl;
    }
}

void TKaHyperLink::OpenLink()
{
    if (FUrl.IsEmpty()) return;
    std::weak_ptr<int> alive = AliveToken();
    if (OnBeforeLink) OnBeforeLink(this);
    if (alive.expired()) return;
    // Nothing is reported when no program opens it.
    ShellOpen(Address());
}

void TKaHyperLink::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_LBUTTONDOWN) {
        std::weak_ptr<int> alive = AliveToken();
        OpenLink();
        if (alive.expired()) return;
    }
    TLabel::WndProc(Message);
}
