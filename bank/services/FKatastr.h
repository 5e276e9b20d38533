// TFKatastr: the client of the cadastre's search service, reached through
// the bank's relay. Four searches (parcels, buildings, units, persons and
// companies) each send one SOAP request and hand back the records of the
// reply, or a Czech message. The relay's address, the service's namespace
// host, the plain-http switch and the reply limit come from the system
// configuration (section "Software\TARNEL-KVD\Vestora\Katastr"), the relay
// account from an owner-only file ("katastr-ucet").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Kalix/core/Kastring.h"
#include "platform/vcl/Component.h"

class MessageWindow;

// One parcel of a reply.
struct ISKNParcelaDef {
    std::int32_t vymeraParcely = 0;
    TKaString idPARC, parType, katuzeKod;
    std::int32_t katuzePuv = -1;
    TKaString kmenoveCisloPar, poddeleniCislaPar, dilParcely, zpurvyKod, drupozKod, zpuvypaKod, typParcely,
        druhCislovaniPar, typZE, idLV, staId;
};

// One building of a reply.
struct ISKNStavbaDef {
    TKaString idSTA, typstaKod, caobceKod, cpCe, zpuvystaKod, parId, idLV;
};

// One unit of a reply.
struct ISKNJednotkaDef {
    TKaString idJEDN, typjedKod, cisloJednotky, zpvyjeKod, staId, idLV;
};

// One person or company of a reply ("opsubTyp": "OFO", "OPO", "SJM", "BSM").
struct ISKNSubjektDef {
    TKaString idOS, nazev, ico, doplnekIco, prijmeni, jmeno, titulPred, titulZa, ulice, cisloDomovni,
        cisloOrientacni, castObce, obec, psc, opsubTyp, typCpCe, stat, okres;
};

// The installation's settings of the cadastre search.
struct TKatastrSettings {
    TKaString RelayUrl;                   // "URL": https://host[:port]/isknws/vyhledavani
    TKaString NamespaceHost;              // "Namespace": host of the service's namespace URI
    bool AllowPlainHttp = false;          // "Povolit http"
    std::uint32_t MaxReply = 4u << 20;    // "Limit odpovedi", bytes
    TKaString CaFile;                     // "CA": a certificate bundle trusted for the relay
    TKaString ViewerHost;                 // "Nahlizeni": host[:port] of the public cadastre viewer
    long DeadlineSeconds = 300;           // "Casovy limit": a whole verification, seconds
    TKaString NamespaceUri() const;       // "http://" + host + "/vyhledat/"
};
extern const char* const kKatastrSection;
extern const char* const kKatastrDefaultNamespaceHost;
// Read from the system configuration each time (an installation may change it).
TKatastrSettings ReadKatastrSettings();

// The relay account: the file "katastr-ucet" ("username=" and "password="
// lines) in the user's configuration folder "Tarnel-KVD", else beside the
// system configuration. A file that others may read is refused. False with
// a Czech message (which never holds the account).
struct TKatastrAccount {
    std::string User;
    std::string Password;
};
bool ReadKatastrAccount(TKatastrAccount& account, TKaString& message);
// The two places looked at, in order (native paths; empty when unknown).
std::vector<std::string> KatastrAccountFiles();

// The records of a reply read by the reply list's element names.
struct TKatastrReply {
    enum Status { Records, Empty, NoList, Unreadable } status = Unreadable;
    std::vector<std::vector<TKaString>> rows;  // one text per field, code page 1250
    bool hasDescription = false;
    TKaString description;  // "error/description" when there is no list
    std::string error;      // why the bytes could not be read
};
// Reads a reply of the operation: the records under
// Envelope/Body/<operation>Response/result/isknResponse/<list>. Bounded: at
// most 100000 records, 1024 bytes a field.
TKatastrReply ReadKatastrReply(const std::string& body, const char* operation, const char* list,
                               const std::vector<const char*>& fields);

// Display texts of a subject (kind 1: a company).
TKaString SubjectNameText(const ISKNSubjektDef& record, int kind);
TKaString SubjectAddressText(const ISKNSubjektDef& record);

// One verification against the cadastre (an item, a deed, all deeds of a
// review): every search made while it lives shares one deadline (the
// settings' DeadlineSeconds from its start), and after the user's
// "Přerušit" in a search's wait window, or once the deadline has passed,
// every later search of it fails at once with the same message. A session
// made inside another joins it.
class TKatastrSession {
public:
    TKatastrSession();
    ~TKatastrSession();
    TKatastrSession(const TKatastrSession&) = delete;
    TKatastrSession& operator=(const TKatastrSession&) = delete;

    // The session searches belong to now (none outside any).
    static TKatastrSession* Current();
    // Whether the verification was stopped (cancelled or overdue); text
    // receives why.
    bool Stopped(TKaString* text = nullptr) const;
    void Cancel();
    // The same, said to be by the user or by the program's end.
    void Cancel(bool byProgramEnd);
    void Expire();
    // The service could not be reached: the verification stops with text
    // (the first such text stays).
    void Fail(const TKaString& text);
    // Seconds left (at least 1 while not stopped).
    long SecondsLeft() const;
    // The wait window of the verification's searches, shown at the first
    // and standing until the verification ends (main thread only).
    MessageWindow& WaitWindow();
    // Closes the current verification's wait window before the user is
    // asked something; the next search shows it again.
    static void EndWaiting();

private:
    struct TState;
    TState* FState = nullptr;
    bool FOwner = false;
};

// The texts of a stopped verification.
extern const char* const kKatastrCancelledText;
// The same when the program's end stopped it.
extern const char* const kKatastrEndedText;
TKaString KatastrOverdueText(long seconds);

class TFKatastr : public TComponent {
public:
    explicit TFKatastr(TComponent* AOwner);
    ~TFKatastr() override;

    // Each search: true when the reply held at least one record. The
    // records are replaced; count is set with them; a failure adds to the
    // message (see the texts in the source).
    bool FindParcels(const TKaString& cadastralArea, const TKaString& stem, const TKaString& subdivision,
                     std::vector<ISKNParcelaDef>& records, int& count, TKaString& message);
    bool FindBuildings(const TKaString& partOfMunicipality, const TKaString& numberKind, const TKaString& houseNumber,
                       std::vector<ISKNStavbaDef>& records, int& count, TKaString& message);
    bool FindUnits(const TKaString& buildingId, const TKaString& houseNumber, const TKaString& unitNumber,
                   std::vector<ISKNJednotkaDef>& records, int& count, TKaString& message);
    bool FindSubjects(const TKaString& number, int kind, std::vector<ISKNSubjektDef>& records, int& count,
                      TKaString& message);

    // The request body the last search sent (UTF-8), for the tests.
    const std::string& LastRequest() const { return lastRequest_; }

private:
    bool Search(const char* operation, const char* list,
                const std::vector<std::pair<std::string, TKaString>>& parameters,
                const std::vector<const char*>& fields, std::vector<std::vector<TKaString>>& rows,
                TKaString& message, const TKaString& notFound, bool appendDescription, int& count);
    std::string lastRequest_;
};

// The module the program makes at start-up; none in headless use.
extern TFKatastr* FKatastr;
