// The cadastre search client.
#include "bank/services/FKatastr.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Kalix/controls/KaCommandHold.h"
#include "Kalix/controls/MessageWindow.h"
#include "bank/services/KatastrVerify.h"
#include "bank/services/ServiceAnswerText.h"
#include "platform/vcl/Threads.h"

#include "platform/net/NetClient.h"
#include "platform/net/SoapXml.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Loops.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MachineConfig.h"
#include "platform/win/Paths.h"
#include "platform/win/PrivateFile.h"

TFKatastr* FKatastr = nullptr;

const char* const kKatastrSection = "Software\\TARNEL-KVD\\Vestora\\Katastr";
// Used when there is no configuration file or its Namespace entry is empty.
const char* const kKatastrDefaultNamespaceHost = "katastr.vestora.invalid";

namespace {

const char* const kAccountFileName = "katastr-ucet";
// Limits handed to the XML reader for the records of one list and the text of one field, so that
// an oversized reply cannot grow the rows without bound.
const std::size_t kMaxRecords = 100000;
const std::size_t kMaxField = 1024;

// The program's strings are in code page 1250 and the requests in UTF-8, so the configured
// address, the namespace and the search values are converted here.
std::string Utf8(const TKaString& s) { return ::Cp1250ToUtf8(std::string_view(s.c_str(), s.Length())); }

TKaString Native(const std::string& utf8)
{
    const std::string cp = ::Utf8ToCp1250(utf8);
    return TKaString(cp.c_str());
}

// Strips blanks and control characters, tabs and line ends among them, from both ends; a text of
// nothing else becomes empty. The unsigned cast matters: accented letters of code page 1250 are
// negative as signed char and would otherwise count as blanks.
TKaString Trimmed(const TKaString& s)
{
    const char* b = s.c_str();
    const char* e = b + s.Length();
    while (b < e && static_cast<unsigned char>(*b) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(e[-1]) <= ' ')
        --e;
    return TKaString(std::string(b, e).c_str());
}

// Takes a whole decimal number that fits in 32 bits and gives the fallback for anything else: "12"
// gives 12, while "12a", an empty text and "3000000000" give the fallback.
std::int32_t ParseInt(const TKaString& s, std::int32_t fallback)
{
    const char* p = s.c_str();
    if (!*p)
        return fallback;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so a value left from an
    // earlier call would reject a good number.
    errno = 0;
    const long long v = std::strtoll(p, &end, 10);
    if (end == p || *end || errno || v < INT32_MIN || v > INT32_MAX)
        return fallback;
    return static_cast<std::int32_t>(v);
}

// The order is a contract with FindParcels, which reads the values by index: f[0] is vymeraParcely
// and f[15] is staId. Moving or inserting a name means changing the indexes there.
const std::vector<const char*> kParcelFields = {
    "vymeraParcely", "idPARC",    "parType",    "katuzeKod",        "katuzePuv", "kmenoveCisloPar",
    "poddeleniCislaPar", "dilParcely", "zpurvyKod", "drupozKod",     "zpuvypaKod", "typParcely",
    "druhCislovaniPar", "typZE",  "idLV",       "staId"};
// FindBuildings fills ISKNStavbaDef from these seven values by position, so the order has to agree
// with the members of that struct.
const std::vector<const char*> kBuildingFields = {"idSTA", "typstaKod", "caobceKod", "cpCe",
                                                  "zpuvystaKod", "parId", "idLV"};
// Likewise tied by position to ISKNJednotkaDef, which FindUnits fills from six values.
const std::vector<const char*> kUnitFields = {"idJEDN", "typjedKod", "cisloJednotky", "zpvyjeKod", "staId", "idLV"};
// Each name has its counterpart in the pointer array of FindSubjects, at the same place. A name
// added here needs a pointer there.
const std::vector<const char*> kSubjectFields = {
    "idOS",  "nazev",        "ico",             "doplnekIco", "prijmeni", "jmeno",
    "titulPred", "titulZa",  "ulice",           "cisloDomovni", "cisloOrientacni", "castObce",
    "obec",  "psc",          "opsubTyp",        "typCpCe",    "stat",     "okres"};

// What a search that the cadastre could not answer says: the object, its
// number (and "/" with the second number), as the valuer entered them.
TKaString NotFoundText(const char* what, const TKaString& number, const TKaString* second)
{
    // For example, the numbers 123 and 4 read "123/4". The closing blank is there because Search
    // may append a reason to this text.
    TKaString text = what;
    text += number;
    if (second) {
        text += "/";
        text += *second;
    }
    text += " se nepodařilo v katastru nemovitostí ověřit. ";
    return text;
}

// What a reply that holds no list says of itself: the text of a SOAP fault,
// or the title of an error page (its text when it has none); empty for
// anything else. In code page 1250, blanks collapsed, cut to a readable
// length.
TKaString ServiceAnswerText(const std::string& body)
{
    std::string text;
    net::XmlReply xml;
    std::string parseError;
    if (xml.Parse(body, parseError) && xml.Root().LocalName() == "Envelope") {
        // Reads more than the final length, because ShortText makes its cut after the conversion
        // to code page 1250. An Envelope without a Fault leaves the text empty.
        if (const net::XmlElement fault = xml.Path({"Envelope", "Body", "Fault"}))
            text = serviceanswer::PageText(fault.Child("faultstring").Text(4 * serviceanswer::kMaxAnswerText));
    } else {
        // Tried for a body that is not XML and for XML with another root element, as an error page
        // may be either.
        serviceanswer::HtmlPageText(body, text);
    }
    return TKaString(serviceanswer::ShortText(::Utf8ToCp1250(text)).c_str());
}

// A size in bytes as the configuration sets it: "4 MiB", "64 KiB", "70000 B".
TKaString ReplySizeText(std::uint32_t bytes)
{
    std::string text;
    // The largest unit that divides the size evenly is used, so nothing is rounded: 1572864 bytes
    // read "1536 KiB" and not "1.5 MiB".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0)
        text = std::to_string(bytes >> 20) + " MiB";
    else if (bytes >= 1024 && bytes % 1024 == 0)
        text = std::to_string(bytes >> 10) + " KiB";
    else
        text = std::to_string(bytes) + " B";
    return TKaString(text.c_str());
}

}  // namespace

// ---------------------------------------------------------------- settings

TKaString TKatastrSettings::NamespaceUri() const
{
    // This names the XML namespace of the requests and is not the address they are sent to. The
    // scheme is therefore fixed, whatever RelayUrl uses.
    TKaString uri = "http://";
    uri += NamespaceHost;
    uri += "/vyhledat/";
    return uri;
}

// Reads the configuration anew at each call, so a changed entry applies from the next search on.
// The deadline is the exception: a session takes it once, when it starts.
TKatastrSettings ReadKatastrSettings()
{
    TKatastrSettings settings;
    settings.NamespaceHost = kKatastrDefaultNamespaceHost;
    const std::string file = platform::MachineConfigFile();
    if (file.empty())
        return settings;
    TMemIniFile ini(AnsiString(platform::AnsiPath(file)));
    const AnsiString section = kKatastrSection;
    settings.RelayUrl = ini.ReadString(section, "URL", "").c_str();
    const AnsiString host = ini.ReadString(section, "Namespace", "");
    if (!host.IsEmpty())
        settings.NamespaceHost = host.c_str();
    settings.AllowPlainHttp = ini.ReadBool(section, "Povolit http", false);
    settings.CaFile = ini.ReadString(section, "CA", "").c_str();
    settings.ViewerHost = ini.ReadString(section, "Nahlizeni", "").c_str();
    // A missing entry reads as 0, and like any limit below 65536 it leaves the default in place.
    const int limit = ini.ReadInteger(section, "Limit odpovedi", 0);
    if (limit >= 65536)
        settings.MaxReply = static_cast<std::uint32_t>(limit);
    // Zero or less keeps the default, and an hour is the most: 7200 becomes 3600.
    const int seconds = ini.ReadInteger(section, "Casovy limit", 0);
    if (seconds > 0)
        settings.DeadlineSeconds = seconds > 3600 ? 3600 : seconds;
    return settings;
}

// ---------------------------------------------------------------- session

const char* const kKatastrCancelledText = "Ověření v katastru nemovitostí bylo přerušeno uživatelem.";
const char* const kKatastrEndedText = "Ověření v katastru nemovitostí nebylo dokončeno, protože byl program ukončen.";

TKaString KatastrOverdueText(long seconds)
{
    TKaString text = "Ověření v katastru nemovitostí nebylo dokončeno do ";
    text += std::to_string(seconds).c_str();
    text += " s, a proto bylo ukončeno. Služba katastru nemovitostí může být přetížená nebo nedostupná.";
    return text;
}

// One state serves a whole verification: the outermost session owns it and the nested ones hold
// the same pointer. A reason to stop recorded by one search is thereby seen by the later ones.
struct TKatastrSession::TState {
    std::chrono::steady_clock::time_point Deadline;
    // The full time allowed, kept for the overdue text, which names it after the deadline has
    // passed.
    long Seconds = 0;
    bool Cancelled = false;
    // Cancelled by the program's end, not by the user.
    bool CancelledByEnd = false;
    // Set by Stopped or Expire and not taken back while the session lasts.
    bool Expired = false;
    // The service could not be reached: the text the verification gives
    // once; its later searches stop with it instead of waiting again.
    TKaString Failure;
    // The verification's wait window: made by its first search on the main
    // thread, it then stands (modal, with "Přerušit") through every later
    // search, until the verification ends or asks the user a question.
    std::unique_ptr<MessageWindow> Wait;
    // The verification holds the program while it runs: the estimate and
    // its windows stay.
    std::unique_ptr<TKaCommandHold> Hold;
};

namespace {
// Points to the outermost session while it lives. A session constructed while this is set becomes
// a nested one.
TKatastrSession* g_session = nullptr;
}

TKatastrSession::TKatastrSession()
{
    // A nested session shares the state and owns nothing. To give several searches one deadline,
    // one wait window and one cancellation, a caller makes a session around them, since Search
    // makes one of its own for each call.
    if (g_session) {
        FState = g_session->FState;
        return;
    }
    FOwner = true;
    FState = new TState;
    if (TThread::IsMainThread())
        FState->Hold = std::make_unique<TKaCommandHold>();
    FState->Seconds = ReadKatastrSettings().DeadlineSeconds;
    // Fixed once for the whole session: with 120 seconds allowed and 50 spent on the first search,
    // the later ones share the remaining 70. The steady clock is not moved when the system time is
    // changed.
    FState->Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(FState->Seconds);
    g_session = this;
}

TKatastrSession::~TKatastrSession()
{
    // A nested session must leave the state alone, because the outer one still uses it.
    if (!FOwner)
        return;
    // Cleared before the state is taken apart, so that Current and EndWaiting no longer reach it.
    // The wait window then goes before the program is released.
    g_session = nullptr;
    FState->Wait.reset();
    FState->Hold.reset();
    delete FState;
}

// Makes the window at the first need and returns the same one afterwards. After EndWaiting the
// next search makes a new one.
MessageWindow& TKatastrSession::WaitWindow()
{
    if (!FState->Wait) {
        FState->Wait = std::make_unique<MessageWindow>("Probíhá ověření v katastru nemovitostí ...", crHourGlass, false);
        FState->Wait->BeginWaiting();
    }
    return *FState->Wait;
}

// Acts on the session under way and does nothing without one. Just the window goes: the deadline
// runs on and the hold on the program stays.
void TKatastrSession::EndWaiting()
{
    if (g_session)
        g_session->FState->Wait.reset();
}

// Null when no verification is under way. Inside a nested session this still gives the outermost
// one.
TKatastrSession* TKatastrSession::Current() { return g_session; }

long TKatastrSession::SecondsLeft() const
{
    // Rounded up: a transfer cut by it ends at the deadline, not before.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(FState->Deadline - std::chrono::steady_clock::now())
            .count();
    // The result is at least 1, also after the deadline: 300 ms give 1, 1500 ms give 2 and 2000 ms
    // give 2. Whether the time is up is therefore to be asked of Stopped, not read from a zero
    // here.
    return ms < 1000 ? 1 : static_cast<long>((ms + 999) / 1000);
}

bool TKatastrSession::Stopped(TKaString* text) const
{
    // No timer watches the deadline; the session becomes expired at the first check made after it.
    // One already cancelled is not marked as expired too.
    if (!FState->Cancelled && !FState->Expired && std::chrono::steady_clock::now() >= FState->Deadline)
        FState->Expired = true;
    // A cancellation takes precedence over the deadline, and the deadline over a failed service.
    // For a session that may go on, the text comes out empty.
    if (text)
        *text = FState->Cancelled  ? TKaString(FState->CancelledByEnd ? kKatastrEndedText : kKatastrCancelledText)
                : FState->Expired ? KatastrOverdueText(FState->Seconds)
                                  : FState->Failure;
    return FState->Cancelled || FState->Expired || !FState->Failure.IsEmpty();
}

void TKatastrSession::Fail(const TKaString& text)
{
    // The first failure stays, as that is the one the user is told. An empty text would not stop
    // the session, because Stopped reads an empty Failure as none.
    if (FState->Failure.IsEmpty())
        FState->Failure = text;
}

void TKatastrSession::Cancel()
{
    // The program's end stops the verification's waits as "Přerušit" does;
    // the text then says that it was not the user.
    Cancel(vcl::WaitsEndedByProgramEnd());
}

void TKatastrSession::Cancel(bool byProgramEnd)
{
    // The first cancellation settles the reason. Search may cancel twice, once for the wait window
    // and once for the transfer, and the second call must not change who ended the verification.
    if (!FState->Cancelled)
        FState->CancelledByEnd = byProgramEnd;
    FState->Cancelled = true;
}
// Stops the session as a passed deadline would, with the same text, even when time is left.
void TKatastrSession::Expire() { FState->Expired = true; }

std::vector<std::string> KatastrAccountFiles()
{
    // The order is a precedence: the user's own file comes before the machine's, and
    // ReadKatastrAccount uses the first that exists. The paths are composed without looking
    // whether the files are there.
    std::vector<std::string> files;
    const std::string config = platform::XdgConfigHome();
    if (!config.empty())
        files.push_back(config + "/Tarnel-KVD/" + kAccountFileName);
    const std::string machine = platform::MachineConfigFile();
    if (!machine.empty()) {
        // The machine's account file lies beside its configuration file. A configuration path
        // without a slash means the current directory.
        const auto slash = machine.find_last_of('/');
        files.push_back((slash == std::string::npos ? std::string(".") : machine.substr(0, slash)) + "/" +
                        kAccountFileName);
    }
    return files;
}

bool ReadKatastrAccount(TKatastrAccount& account, TKaString& message)
{
    // Emptied first, so that nothing of an earlier account is carried over.
    account = TKatastrAccount();
    for (const std::string& path : KatastrAccountFiles()) {
        std::string content;
        // A missing file alone leads on to the next path. One that others can open, or that cannot
        // be read, ends the reading with a message, so that a different account is not used
        // unnoticed.
        switch (platform::ReadPrivateFile(path, content)) {
        case platform::PrivateFileStatus::Missing: continue;
        case platform::PrivateFileStatus::OpenToOthers:
            message = "Soubor s účtem pro katastr nemovitostí smí číst a měnit jen jeho vlastník: ";
            message += platform::AnsiPath(path).c_str();
            return false;
        case platform::PrivateFileStatus::Unreadable:
            message = "Soubor s účtem pro katastr nemovitostí nelze přečíst: ";
            message += platform::AnsiPath(path).c_str();
            return false;
        case platform::PrivateFileStatus::Read: break;
        }
        std::size_t start = 0;
        while (start < content.size()) {
            std::size_t end = content.find('\n', start);
            if (end == std::string::npos)
                end = content.size();
            std::string line = content.substr(start, end - start);
            start = end + 1;
            // A file with Windows line ends would otherwise leave a carriage return at the end of
            // the name or password.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // Both keys are nine characters long with their equals sign, hence substr(9). A key
            // has to begin its line, the value is taken with any blanks it has, a repeated key
            // takes the last value and other lines are ignored.
            if (line.rfind("username=", 0) == 0)
                account.User = line.substr(9);
            else if (line.rfind("password=", 0) == 0)
                account.Password = line.substr(9);
        }
        if (account.User.empty()) {
            message = "V souboru s účtem pro katastr nemovitostí chybí uživatelské jméno: ";
            message += platform::AnsiPath(path).c_str();
            return false;
        }
        return true;
    }
    // Reached when no path held a file, or when there was no path to try.
    message = "Ověření v katastru nemovitostí není nastaveno: chybí soubor s účtem pro přístup ke službě.";
    return false;
}

// ---------------------------------------------------------------- replies

TKatastrReply ReadKatastrReply(const std::string& body, const char* operation, const char* list,
                               const std::vector<const char*>& fields)
{
    // Sorts a reply into four outcomes: Unreadable when it is not XML, NoList when the list
    // element is absent, Empty for a list without records, and Records. Search depends on the
    // difference between the middle two: NoList is an error with a message, Empty a valid answer
    // with a count of 0.
    TKatastrReply reply;
    net::XmlReply doc;
    if (!doc.Parse(body, reply.error)) {
        reply.status = TKatastrReply::Unreadable;
        return reply;
    }
    // The answer's element is named after the operation, so najdiParcelu is looked up under
    // najdiParceluResponse.
    const std::string response = std::string(operation) + "Response";
    const std::vector<std::string> base = {"Envelope", "Body", response, "result", "isknResponse"};
    std::vector<std::string> path = base;
    path.push_back(list);
    const net::XmlElement listElement = doc.Path(path);
    if (!listElement) {
        reply.status = TKatastrReply::NoList;
        std::vector<std::string> errorPath = base;
        errorPath.push_back("error");
        errorPath.push_back("description");
        // Its presence is recorded apart from its text, because Search treats a reply with a
        // description, even an empty one, differently from a reply with none.
        if (const net::XmlElement description = doc.Path(errorPath)) {
            reply.hasDescription = true;
            reply.description = Native(description.Text(kMaxField));
        }
        return reply;
    }
    for (const net::XmlElement& record : listElement.Children(kMaxRecords)) {
        std::vector<TKaString> row;
        row.reserve(fields.size());
        for (const char* field : fields) {
            const net::XmlElement e = record.Child(field);
            // A field the record lacks becomes an empty string and keeps its place. Each row thus
            // has exactly as many values as there are fields, which lets the Find methods index it
            // without checks.
            row.push_back(e ? Native(e.Text(kMaxField)) : TKaString());
        }
        reply.rows.push_back(std::move(row));
    }
    reply.status = reply.rows.empty() ? TKatastrReply::Empty : TKatastrReply::Records;
    return reply;
}

TKaString SubjectNameText(const ISKNSubjektDef& r, int kind)
{
    // Kind 1 is a company, shown by its name alone. Any other kind is composed as a person, with
    // the titles before and after the name just where they exist, as in "Ing. Jméno Příjmení,
    // CSc.".
    if (kind == 1)
        return r.nazev;
    TKaString text;
    if (!r.titulPred.IsEmpty()) {
        text += r.titulPred;
        text += " ";
    }
    text += r.jmeno;
    text += " ";
    text += r.prijmeni;
    if (!r.titulZa.IsEmpty()) {
        text += ", ";
        text += r.titulZa;
    }
    return text;
}

TKaString SubjectAddressText(const ISKNSubjektDef& r)
{
    // Without a street the municipality stands in its place: Lhota with house number 12 and postal
    // code 123 45 reads "Lhota 12, 123 45 Lhota". With both numbers, 12 and 3, the first part ends
    // in "12/3".
    TKaString text = r.ulice.IsEmpty() ? r.obec : r.ulice;
    if (!r.cisloDomovni.IsEmpty() || !r.cisloOrientacni.IsEmpty())
        text += " ";
    text += r.cisloDomovni;
    if (!r.cisloDomovni.IsEmpty() && !r.cisloOrientacni.IsEmpty())
        text += "/";
    text += r.cisloOrientacni;
    text += ", ";
    text += r.psc;
    text += " ";
    text += r.obec;
    return text;
}

// ---------------------------------------------------------------- searches

TFKatastr::TFKatastr(TComponent* AOwner) : TComponent(AOwner) {}

TFKatastr::~TFKatastr()
{
    // Just the instance the global points to clears it; the end of another one leaves it as it is.
    if (FKatastr == this)
        FKatastr = nullptr;
}

// Runs one query from the settings to the rows and returns true when there is at least one. False
// has two meanings: a list that was read but is empty sets count to 0 and adds no message, while a
// failure leaves count untouched and writes one. A caller that has to tell them apart sets count
// beforehand to a value no list can give.
bool TFKatastr::Search(const char* operation, const char* list,
                       const std::vector<std::pair<std::string, TKaString>>& parameters,
                       const std::vector<const char*>& fields, std::vector<std::vector<TKaString>>& rows,
                       TKaString& message, const TKaString& notFound, bool appendDescription, int& count)
{
    rows.clear();
    lastRequest_.clear();
    const TKatastrSettings settings = ReadKatastrSettings();
    if (settings.RelayUrl.IsEmpty()) {
        message += "Ověření v katastru nemovitostí není nastaveno: v systémové konfiguraci chybí adresa služby.";
        return false;
    }
    const std::string url = Utf8(settings.RelayUrl);
    // Plain http needs the configuration's consent, because the request carries the account's
    // password. The prefix is compared in lower case as written.
    if (url.rfind("https://", 0) != 0 && !(settings.AllowPlainHttp && url.rfind("http://", 0) == 0)) {
        message += "Adresa služby katastru nemovitostí musí začínat https:// (nešifrované spojení systémová "
                   "konfigurace nepovoluje).";
        return false;
    }
    TKatastrAccount account;
    TKaString accountMessage;
    if (!ReadKatastrAccount(account, accountMessage)) {
        message += accountMessage;
        return false;
    }
    const std::string ns = Utf8(settings.NamespaceUri());
    // The account has to stay in the first two places: the copy kept in lastRequest_ leaves it out
    // by starting at begin() + 2.
    std::vector<std::pair<std::string, std::string>> params = {{"username", account.User},
                                                               {"password", account.Password}};
    for (const auto& [name, value] : parameters)
        params.emplace_back(name, Utf8(value));
    net::HttpPostRequest request;
    request.url = url;
    request.allowPlainHttp = settings.AllowPlainHttp;
    request.contentType = "text/xml";
    request.headers = {"SOAPAction: " + ns + "#"};
    request.maxReply = settings.MaxReply;
    if (!settings.CaFile.IsEmpty())
        request.caFile = platform::NativePath(settings.CaFile.c_str());
    request.body = net::BuildSoapRequest("vyh", ns, operation, params);
    // What the tests see carries no account.
    lastRequest_ = net::BuildSoapRequest("vyh", ns, operation,
                                         std::vector<std::pair<std::string, std::string>>(params.begin() + 2,
                                                                                          params.end()));
    // The search belongs to the verification under way, or is one of its
    // own; the exchange and the reading of the reply run on a worker while
    // the verification's wait window offers "Přerušit".
    TKatastrSession session;
    // This may be a session the caller made around several searches and not the local one above.
    // Both share the same state.
    TKatastrSession* current = TKatastrSession::Current();
    TKaString stopped;
    // A verification already cancelled, overdue or failed ends here, before any transfer or
    // window.
    if (current->Stopped(&stopped)) {
        message += stopped;
        return false;
    }
    std::string body;
    std::string failure;
    TKatastrReply reply;
    TKaString answer;
    net::TransferResult result;
    // Works on the locals of Search by reference, so whichever wait runs it must not return before
    // it has ended.
    auto exchange = [&](const std::atomic<bool>* cancel) {
        net::TransferEvents events;
        events.cancel = cancel;
        // The remaining time is taken when the transfer starts, and the same value bounds both the
        // request and the whole exchange.
        events.deadlineSeconds = current->SecondsLeft();
        request.timeoutSeconds = events.deadlineSeconds;
        result = net::HttpPost(request, body, events);
        if (result.ok)
            reply = ReadKatastrReply(body, operation, list, fields);
        // A whole reply that holds no list: a fault or an error page says why.
        const bool answered = result.ok || (result.code == 0 && result.status != 0 && !result.tooLong);
        // Records and an empty list need no explanation, so the body is searched just in the other
        // cases. A status of 500 with code 0 counts as answered even though ok is false, and its
        // body may hold the reason.
        if (answered && (!result.ok || reply.status == TKatastrReply::NoList ||
                         reply.status == TKatastrReply::Unreadable))
            answer = ServiceAnswerText(body);
    };
    if (Application && TThread::IsMainThread()) {
        // The verification window, when it is shown, is the wait window
        // itself; otherwise the verification's own wait window stands.
        bool cancelled = false, byProgramEnd = false;
        IKatastrEval* window = KatastrEvalWindow();
        // The result says whether the verification window took the wait. When it is false the
        // session's own window runs the exchange, so WaitForSearch must give false just when it
        // has not run it.
        if (window && window->WaitForSearch([&](const std::atomic<bool>& cancel) { exchange(&cancel); }, cancelled,
                                            byProgramEnd)) {
            if (cancelled)
                current->Cancel(byProgramEnd);
        } else if (!current->WaitWindow().RunWork([&](TWaitWork& work) { exchange(&work.Cancel()); })) {
            current->Cancel();
        }
    } else {
        // Without a main thread's window the exchange runs on the calling thread. No cancel flag
        // is passed, which leaves the deadline to bound it.
        exchange(nullptr);
    }
    // The transfer may report a cancellation that the window has already recorded; the earlier
    // reason then stands.
    if (result.cancelled)
        current->Cancel();
    // Asked again before the result is looked at: after a cancellation or a passed deadline that
    // text is given, and a reply that still arrived is dropped.
    if (current->Stopped(&stopped)) {
        message += stopped;
        return false;
    }
    if (result.tooLong) {
        // Assigned and not appended, so whatever the caller had in the message is replaced. The
        // settings errors and stops above add to it instead.
        message = notFound;
        message += "Odpověď služby katastru nemovitostí je delší než ";
        message += ReplySizeText(settings.MaxReply);
        message += ", a proto nebyla přečtena.";
        return false;
    }
    // A reply without a list but with a description is left to the branch further down, which
    // gives the cadastre's own words as an ordinary refusal. Any other answer text is reported
    // here as an error of the service.
    if (!answer.IsEmpty() && !(reply.status == TKatastrReply::NoList && reply.hasDescription)) {
        message = notFound;
        message += "Služba katastru nemovitostí odpověděla chybou";
        // A SOAP fault can also come with status 200, and naming that would only confuse.
        if (result.status != 200) {
            message += " HTTP ";
            message += std::to_string(result.status).c_str();
        }
        message += ": ";
        message += answer;
        return false;
    }
    if (!result.ok) {
        failure = net::TransferFailureText(result);
        // A certificate of another name: both names, as the e-filing says.
        if (result.code != 0 && net::InternetErrorCode(result) == 12038) {
            // The host is what stands between "://" and the next slash. Without such a slash find
            // gives npos, and substr then keeps the whole rest.
            const std::size_t from = url.find("://");
            std::string host = from == std::string::npos ? url : url.substr(from + 3);
            host = host.substr(0, host.find('/'));
            failure += " (server " + host + " poslal certifikát vydaný pro jméno " +
                       (result.certificateNames.empty() ? std::string("jiného serveru")
                                                        : ::Utf8ToCp1250(result.certificateNames)) +
                       ")";
        }
    } else if (reply.status == TKatastrReply::Unreadable)
        failure = "odpověď služby není platný dokument XML";
    // An empty body means that the request could not be composed; it gets the same text as a
    // failed transfer, with its own reason.
    if (!failure.empty() || request.body.empty()) {
        TKaString text = "Volání funkce dálkového přístupu do katastru skončilo s chybou: ";
        text += failure.empty() ? "požadavek nelze sestavit" : failure.c_str();
        text += ". \r\n\r\n";
        text += "Služba katastru nemovitostí může být dočasně nedostupná nebo může být problém s Vaším "
                "internetovým připojením.";
        // Unreachable now, unreachable for the rest of the verification: it
        // is told once, and the later searches do not wait for it again.
        if (!result.ok && result.code != 0)
            current->Fail(text);
        // Appended, because this concerns the service as a whole and not the one object searched
        // for.
        message += text;
        return false;
    }
    if (reply.status == TKatastrReply::NoList) {
        // FindBuildings turns appendDescription off for a building without a number, whose text
        // already says what to do; the other searches add the service's reason.
        message = notFound;
        if (appendDescription)
            message += reply.hasDescription ? reply.description : TKaString("Neznámá chyba.");
        return false;
    }
    rows = std::move(reply.rows);
    // A list that was read gives its count, also when it is empty.
    count = static_cast<int>(rows.size());
    return !rows.empty();
}

bool TFKatastr::FindParcels(const TKaString& cadastralArea, const TKaString& stem, const TKaString& subdivision,
                            std::vector<ISKNParcelaDef>& records, int& count, TKaString& message)
{
    records.clear();
    const TKaString notFound = NotFoundText("Parcelu číslo ", stem, &subdivision);
    std::vector<std::vector<TKaString>> rows;
    // The values are sent trimmed, while the message built above shows them as entered.
    const bool found = Search("najdiParcelu", "PARCList",
                              {{"katastrUzemiKod", Trimmed(cadastralArea)},
                               {"kmenoveCislo", Trimmed(stem)},
                               {"poddeleni", Trimmed(subdivision)}},
                              kParcelFields, rows, message, notFound, true, count);
    if (!found)
        return false;
    for (const auto& f : rows) {
        ISKNParcelaDef r;
        // An area that is missing or not a number becomes 0 and does not reject the record.
        r.vymeraParcely = ParseInt(f[0], 0);
        r.idPARC = f[1];
        r.parType = f[2];
        r.katuzeKod = f[3];
        // Falls back to -1, which keeps a missing value apart from a code of 0.
        r.katuzePuv = ParseInt(f[4], -1);
        r.kmenoveCisloPar = f[5];
        r.poddeleniCislaPar = f[6];
        r.dilParcely = f[7];
        r.zpurvyKod = f[8];
        r.drupozKod = f[9];
        r.zpuvypaKod = f[10];
        r.typParcely = f[11];
        r.druhCislovaniPar = f[12];
        r.typZE = f[13];
        r.idLV = f[14];
        r.staId = f[15];
        records.push_back(r);
    }
    count = static_cast<int>(records.size());
    return true;
}

bool TFKatastr::FindBuildings(const TKaString& partOfMunicipality, const TKaString& numberKind,
                              const TKaString& houseNumber, std::vector<ISKNStavbaDef>& records, int& count,
                              TKaString& message)
{
    records.clear();
    // Kind "3" is a building without a house number. The search is still sent, but a refusal then
    // gives the advice to enter the building by hand, without the service's reason.
    const bool withoutNumber = numberKind == "3";
    TKaString notFound;
    if (withoutNumber) {
        notFound = "Stavbu bez čísla popisného nebo evidenčního nelze ověřit v katastru nemovitostí.";
        notFound += "Tuto stavbu musíte zadat v manuálním režimu.";
    } else {
        notFound = NotFoundText("Stavbu číslo ", houseNumber, nullptr);
    }
    std::vector<std::vector<TKaString>> rows;
    if (!Search("najdiStavbu", "STAList",
                {{"castObceKod", Trimmed(partOfMunicipality)},
                 {"typStavbyKod", Trimmed(numberKind)},
                 {"cpCe", Trimmed(houseNumber)}},
                kBuildingFields, rows, message, notFound, !withoutNumber, count))
        return false;
    for (const auto& f : rows)
        records.push_back(ISKNStavbaDef{f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    count = static_cast<int>(records.size());
    return true;
}

bool TFKatastr::FindUnits(const TKaString& buildingId, const TKaString& houseNumber, const TKaString& unitNumber,
                          std::vector<ISKNJednotkaDef>& records, int& count, TKaString& message)
{
    records.clear();
    // The unit is sent as the house number followed by the unit number, filled with zeros to three
    // digits: house 12 gives 12005 for unit 5, 12045 for unit 45 and 12345 for unit 345.
    TKaString composed = Trimmed(houseNumber);
    if (unitNumber.Length() == 1)
        composed += "00";
    else if (unitNumber.Length() == 2)
        composed += "0";
    composed += Trimmed(unitNumber);
    const TKaString notFound = NotFoundText("Jednotku ", houseNumber, &unitNumber);
    std::vector<std::vector<TKaString>> rows;
    // The building is identified by its staId, so the parameters that would otherwise describe it
    // are sent empty.
    if (!Search("najdiJednotku", "JEDNList",
                {{"staId", buildingId},
                 {"castObceKod", TKaString()},
                 {"typStavbyKod", TKaString()},
                 {"cpCe", TKaString()},
                 {"cisloJednotky", composed}},
                kUnitFields, rows, message, notFound, true, count))
        return false;
    for (const auto& f : rows)
        records.push_back(ISKNJednotkaDef{f[0], f[1], f[2], f[3], f[4], f[5]});
    count = static_cast<int>(records.size());
    return true;
}

bool TFKatastr::FindSubjects(const TKaString& number, int kind, std::vector<ISKNSubjektDef>& records, int& count,
                             TKaString& message)
{
    records.clear();
    TKaString notFound;
    std::vector<std::pair<std::string, TKaString>> params;
    // Kind 1 searches for a company by ico, any other kind for a person by rc. The remaining
    // parameters go out empty, so the number alone decides.
    if (kind == 1) {
        notFound = NotFoundText("Společnost s IČO ", number, nullptr);
        params = {{"nazev", TKaString()}, {"ico", Trimmed(number)}, {"rc", TKaString()}};
    } else {
        notFound = NotFoundText("Oprávněnou osobu s rodným číslem ", number, nullptr);
        std::string rc = Trimmed(number).c_str();
        // The number is sent without its slash: 123456/7890 becomes 1234567890. One entered
        // without a slash passes unchanged.
        const auto slash = rc.find('/');
        if (slash != std::string::npos)
            rc.erase(slash, 1);
        params = {{"nazev", TKaString()}, {"ico", TKaString()}, {"rc", TKaString(rc.c_str())}};
    }
    std::vector<std::vector<TKaString>> rows;
    if (!Search("najdiOS", "OSList", params, kSubjectFields, rows, message, notFound, true, count))
        return false;
    for (const auto& f : rows) {
        ISKNSubjektDef r;
        // Pointers to the members in the order of kSubjectFields, so that value i goes to member
        // i. The loop runs over the row's values, so the array must not be shorter than the field
        // list.
        TKaString* out[] = {&r.idOS,     &r.nazev,        &r.ico,             &r.doplnekIco, &r.prijmeni,
                            &r.jmeno,    &r.titulPred,    &r.titulZa,         &r.ulice,      &r.cisloDomovni,
                            &r.cisloOrientacni, &r.castObce, &r.obec,         &r.psc,        &r.opsubTyp,
                            &r.typCpCe,  &r.stat,         &r.okres};
        for (std::size_t i = 0; i < f.size(); ++i)
            *out[i] = f[i];
        records.push_back(r);
    }
    count = static_cast<int>(records.size());
    return true;
}
