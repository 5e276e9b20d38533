// The e-filing client: the SOAP messages of the bank's e-filing service
// Dorvena, one HTTPS exchange each, the reading of its replies and the
// wording of every failure, the two exchange logs, and the signature of a
// submission.
//
// Texts are the system's 8-bit texts unless said otherwise; values are
// converted to UTF-8 and escaped where they enter a request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TKaDataClass;
class TKaDataClassObject;
class TKaList;
class MessageWindow;
namespace net {
struct HttpPostRequest;
struct TransferResult;
}  // namespace net

// The register's classes: one submission, and the register with its list.
extern TKaDataClass DC_QZ_PODANI_ITEM;
extern TKaDataClass DC_QZ_PODANI;
void RegisterPodatelnaDataClasses();

namespace efiling {

using TLines = std::vector<std::string>;

// The namespace of the service: the default namespace of every operation
// and the prefix of every SOAPAction.
extern const char* const kServiceNamespace;

// The label of the current filing step ("Podani New", "Send XML", ...),
// written at the top of every request entry of the exchange log.
extern std::string FilingLogStep;

// -------------------------------------------------------------- messages

// Empties both lists, writes the two header lines and the opening lines of
// the body for the operation.
void BeginSoapEnvelope(TLines& body, TLines& header, const std::string& operation);
// Appends the closing lines of the body.
void EndSoapEnvelope(TLines& body);
// Every line followed by CR LF.
std::string JoinLines(const TLines& lines);
// The same, taking the lines' buffers (the lines are left empty).
std::string JoinLines(TLines&& lines);

// The operations' elements.  Texts are 8-bit and are escaped.
void AddPodaniTypFilter(TLines& body);
void AddPodaniNew(TLines& body, const std::string& predmet, int typeId);
void AddDokumentNewPodani(TLines& body, int podaniId, const std::string& displayName, const std::string& obsah,
                          const std::string& bytes, const std::string& documentType);
void AddPodaniViewStav(TLines& body, int podaniId);
void AddPodaniEditOdeslano(TLines& body, int podaniId);
void AddPodaniFilterPodatelna(TLines& body, int podaniId);
void AddPodaniEditPodepsano(TLines& body, int podaniId, const std::string& signPart);

// Base64 of bytes in lines of 80 characters, each ended by CR LF.
std::string Base64Lines(const std::string& bytes);
// The five XML special characters as entities.
std::string XmlEscape(const std::string& text);

// -------------------------------------------------------------- replies

struct TTypPodani {
    int ID = 0;
    std::string Key;
    std::string DisplayName;
};
using TSeznamTypuPodani = std::vector<TTypPodani>;

struct TFilterPodani {
    int ID = 0;
    std::string CP;
    std::string Predmet;
    std::string ID_PodaniStav;
    std::string DatumPrevzeti;
    std::string DuvodOdmitnuti;  // decoded from UTF-8
};
using TSeznamFilterPodani = std::vector<TFilterPodani>;

// The decimal digits right after the first tag, up to the first non-digit;
// 0 for no digit or no tag; none for a number past the signed 32-bit range.
std::optional<int> NumberAfterTag(std::string_view reply, std::string_view tag);
// The text between the first open tag and the first close tag after it;
// empty when either is missing.
std::string TextBetween(std::string_view reply, std::string_view open, std::string_view close);

// The list replies; false with an error text for a reply that is not read
// whole (a damaged number, more records than the service may send). Each
// record's items are looked for within the record only; the time is linear
// in the reply's length.
bool ParseTypyPodani(const std::string& reply, TSeznamTypuPodani& list, std::string& error);
bool ParseFilterPodani(const std::string& reply, TSeznamFilterPodani& list, std::string& error);

// Whether the reply is a SOAP fault (prefix soap, any case); text receives
// the user's message with its code and description then (control
// characters of the service's texts shown as "?").
bool SoapFaultText(const std::string& reply, std::string& text);
// Whether the reply is the service's own refusal: HTTP 500 with a SOAP
// envelope whose body holds a fault; text as SoapFaultText gives it.
// Anything else (a gateway's 502/503/504, a page that merely contains a
// fault's text) is no answer of the service.
bool ServiceFaultText(int status, const std::string& reply, std::string& text);

// The English text of a Windows Internet error code, empty for one not in
// the table.
std::string WinInetErrorText(int code);
// A service's text as shown to the user: control characters other than
// tab and line breaks become "?".
std::string PrintableText(std::string text);

// What an exchange cancelled by the user answers.
extern const char* const kCancelledText;

// -------------------------------------------------------------- client

struct TEFilingSettings {
    std::string Host;                                 // "Host"
    unsigned Port = 443;
    std::string Service = "/soap/dorvenaconnector.asmx";  // "Service"
    std::string CaFile;                               // trusted bundle (UTF-8 path); empty: the system's
    std::string Certificate;                          // "Certificate": the PKCS#12 file (8-bit path)
    std::string Passphrase;                           // asked for each filing, never stored
    bool UsedProxy = false;                           // "UsedProxy"
    std::string ProxyServer;                          // "ProxyServer"
    int ProxyPort = 0;                                // "ProxyPort"
    bool ZLogEnabled = false;                         // "Enable ZLOG"
    std::string ZLogFile;                             // "ZLOG file" (8-bit path)
    bool ELogEnabled = true;                          // "Enable ELOG"
    std::string ELogFile;                             // "ELOG file"
    std::size_t MaxReply = 64u << 20;
    // The whole exchange's deadline ("Casovy limit" of the system
    // configuration, seconds).
    long TimeoutSeconds = 300;
    // The request log is moved aside to "<ZLOG file>.1" (the former one
    // replaced) before it would grow past this ("Limit ZLOG", bytes).
    std::uint64_t ZLogLimit = 16u << 20;
};

// Appends the entry to the log file (8-bit path) when the name is not
// empty; a log that would pass limit (0: none) is moved to "<file>.1" first.
// Failures are ignored.
void AppendLog(const std::string& file, const std::string& entry, std::uint64_t limit);

// The log entries as written; Base64 documents, ToSignPart and SignPart
// stand as their length and SHA-256.
std::string RequestLogEntry(const std::string& header, const std::string& body);
std::string ResponseLogEntry(const std::string& reply);
std::string ErrorLogEntry(const std::string& reply);
// The element texts of those three as their length and digest.
std::string MaskSecrets(const std::string& text);

class TPodatelna {
public:
    void SetSettings(const TEFilingSettings& settings) { settings_ = settings; }
    const TEFilingSettings& Settings() const { return settings_; }

    // One exchange: the reply text, or empty with a non-empty error text.
    // Success needs an HTTP status 2xx and a SOAP envelope that is no fault.
    // On the main thread the exchange, the reading of the reply and read
    // (when given; it may set the error) run on a worker under the wait
    // window, whose "Přerušit" ends the exchange at once (kCancelledText,
    // and Cancelled() is true until the next exchange).
    std::string SendSoapRequest(TLines body, const TLines& header, std::string& error,
                                const std::function<void(const std::string& reply, std::string& error)>& read = {});
    // Whether the user cancelled the last exchange.
    bool Cancelled() const { return cancelled_; }
    // Whether the last exchange ended after its request may have reached
    // the service and before its answer was read (cancelled, past the
    // deadline, the connection broken).
    bool LastExchangeUnanswered() const { return unanswered_; }

    // The operations; on failure 0, an empty text, an empty list or false,
    // with the error text.
    bool PodaniTypFilter(TSeznamTypuPodani& list, std::string& error);
    // The type is looked up by its key in the service's list (0 when absent).
    int PodaniNew(const std::string& predmet, const std::string& typeKey, std::string& error);
    int DokumentNewPodani(int podaniId, const std::string& displayName, const std::string& obsah,
                          const std::string& bytes, const std::string& documentType, std::string& error);
    // The submission's state: the reply's text decoded once, in the
    // program's letters, on one line and cut as a fault's text is.
    std::string PodaniViewStav(int podaniId, std::string& error);
    std::string PodaniEditOdeslano(int podaniId, std::string& error);
    bool PodaniFilterPodatelna(int podaniId, TSeznamFilterPodani& list, std::string& error);
    bool PodaniEditPodepsano(int podaniId, const std::string& signPart, std::string& error);

    // The wait window the exchanges of the main thread wait in (its
    // progress bar shows how much of a request was sent); without one each
    // exchange shows a wait window of its own.
    void SetWaitWindow(MessageWindow* window) { wait_ = window; }
    // Forgets the wait window (it goes).
    void ClearProgressWindow() { wait_ = nullptr; }
    // The connection check: true when the computer is online; otherwise the
    // warning box "Připojení k internetu se nezdařilo. ..." and false.
    bool CheckConnection();

    // ---------------------------------------------------------- register
    // The folders (8-bit, each ending with "/") of the register
    // "Podatelna.dat" and of the older versions' copy.
    void SetFolders(const std::string& dataDir, const std::string& programDir);
    // Makes the register and reads it, moving an older version's copy and
    // recovering a damaged file from its backup (with the boxes).
    void LoadRegisterAtStart();
    bool LoadRegisterFile(const std::string& fileName, std::string& error);
    // Reads the register from the bytes of "Podatelna.dat"; after a failure
    // the register is empty.
    bool LoadRegisterBytes(const std::vector<unsigned char>& bytes, std::string& error);
    // Writes the register beside "Podatelna.dat" and renames it in when it
    // changed, the file as it was before this run's first change kept as
    // "Podatelna.bak"; false after the warning box.
    bool SaveRegister();
    bool HasUnfinishedSubmissions() const;
    // A new entry for a signed submission, its state asked of the service,
    // dated today; the register is saved.
    void AddRegisterEntry(int podaniId, const std::string& number, const std::string& orderer);
    // The same with the state asked for only when askState is set; where it
    // is not asked or not had, the entry gets unknownState. Answers the
    // state registered.
    std::string AddRegisterEntry(int podaniId, const std::string& number, const std::string& orderer, bool askState,
                                 const std::string& unknownState);
    // Sets the state of the submission's entries, asked of the service when
    // askState is set, else (or where it is not had) unknownState, and saves
    // the register. Answers the state set.
    std::string UpdateRegisterEntry(int podaniId, bool askState, const std::string& unknownState);
    // Takes the submission's entries out of the register and saves it.
    void RemoveRegisterEntry(int podaniId);
    static unsigned char StateIcon(const std::string& state);
    // The state as the valuer reads it: the service's keys with their
    // accents ("Prevzato" "Převzato", "Odmitnuto" "Odmítnuto"), a received
    // submission still in progress said so; any other text as it came.
    static std::string StateText(const std::string& state);
    // The register (none before the start-up load).
    TKaDataClassObject* Register() const { return register_.get(); }
    // "FPodání" from "Podání" under the period of "Filtr", as of the day today.
    void RebuildFilteredView(int today);

private:
    TEFilingSettings settings_;
    MessageWindow* wait_ = nullptr;
    bool busy_ = false;
    bool cancelled_ = false;
    bool unanswered_ = false;
    std::string dataDir_, programDir_;
    std::shared_ptr<TKaDataClassObject> register_;
    // This run has kept the register as it was in "Podatelna.bak".
    bool registerBackedUp_ = false;
};

// The state of a register entry whose signature was sent without an answer:
// not final, so every refresh of the register asks the service for it.
constexpr const char* kUnverifiedState = "neověřeno";

// The one e-filing client of the run.
TPodatelna& Podatelna();

// ---------------------------------------------------------- filing

// One document of a filing: its file name without folder (8-bit) and bytes.
struct TFilingDocument {
    std::string Name;
    std::string Bytes;
    std::string LogStep;  // "Send Odhad", "Send Supervize", "Send Prilohy"
};

struct TFilingRequest {
    bool Protocol = false;          // an inspection protocol, else an estimate
    TFilingDocument Main;           // the XML
    std::vector<TFilingDocument> Attachments;  // PDFs first, then the files
    std::string Number;             // the register's "Číslo posudku"
    std::string Orderer;
};

struct TFilingEvents {
    // The wait window's second line.
    std::function<void(const std::string&)> Line;
    // Before signing: the text naming the submission, its documents and the
    // digest of the bytes to sign; false stops the filing unsigned.
    std::function<bool(const std::string&)> Confirm;
    // Asks the certificate's passphrase; false stops the filing unsigned.
    std::function<bool(std::string&)> Passphrase;
    // The connection check, which warns itself; false stops an estimate
    // before anything is sent (a protocol goes on).
    std::function<bool()> CheckConnection;
    // Once the signature step has ended, before the register entry and the
    // box that tells the outcome (the wait window goes then).
    std::function<void()> BeforeOutcome;
};

// Runs the filing: a new submission, its main document, its attachments
// (empty ones skipped), the handing in, the valuer's confirmation, the
// signature, and the register entry; every outcome is told in a box
// captioned "Dorvena".  True when the submission was signed and entered.
bool FileSubmission(TPodatelna& client, const TFilingRequest& request, const TFilingEvents& events);
// What the valuer confirms before signing.
std::string ConfirmationText(const TFilingRequest& request, const std::string& toSignBytes);

// The next "Pořadové číslo" for the list "Podání".
std::uint32_t NextRegisterNumber(TKaList* list);

// Dates of the register: day numbers (days since 1970-01-01).  Written
// dd.MM.yyyy; read leniently ("1.2.2026", "01. 02. 2026 10:00", "2026-02-01").
int Today();
std::string FormatRegisterDate(int day);
std::optional<int> ParseRegisterDate(const std::string& text);
// Whether the entry filed on that date is within the period (0 all, 1 the
// last week, 2 the last month); an unreadable date only under 0.
bool InFilterPeriod(const std::string& date, unsigned char filter, int today);
// Whether the entry was filed less than 7 days ago; an unreadable date
// counts as recent, so it is asked about again.
bool FiledRecently(const std::string& date, int today);

// The bytes to sign from the service's ToSignPart: decimal byte values
// separated by commas.  False for a value outside 1..255, a non-number, an
// empty part or an empty text.
bool DecodeToSignPart(const std::string& toSignPart, std::string& bytes);

// Signs the ToSignPart with the certificate of the settings: Base64 of a
// detached CMS (SHA-256).  False with a user's text when the part is
// refused or the signing fails; nothing is signed then.
bool SignToSignPart(const TEFilingSettings& settings, const std::string& toSignPart, std::string& signPart,
                    std::string& error);

}  // namespace efiling
