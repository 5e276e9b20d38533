// The cadastre search through the fake relay, the system configuration and
// the account file, the verification write-back and the title-deed checks.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FakeRelay.h"
#include "bank/model/QZReviewType.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/MessageWindow.h"
#include "platform/vcl/Testing.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZTitleDeeds.h"
#include "bank/model/QZVazby.h"
#include "bank/services/FKatastr.h"
#include "bank/services/KatastrVerify.h"
#include "bank/services/KatastrViewer.h"
#include "bank/services/QZLVCheck.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/win/Codepage.h"
#include "platform/lexicon/Lexikon.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Raw;

namespace {

// Reviews need the town lexicon of the build, estimates the bank's review
// type.
class LexiconEnvironment : public ::testing::Environment {
public:
    // Google Test runs this once, after main starts the tests and before the first of them, so a
    // test that makes a review finds the lexicon path and the review type already in place.
    void SetUp() override
    {
        SetLexikonDatabasePath(std::string(VESTORA_PROGRAM_DIR) + "/Lexikon.db");
        RegisterQuorviaReviewType();
    }
};
// The variable exists only for its initialiser, which registers the environment during static
// initialisation, before the tests are run. Google Test takes ownership of the object and deletes
// it, so nothing here may delete it.
[[maybe_unused]] ::testing::Environment* const gLexicon = ::testing::AddGlobalTestEnvironment(new LexiconEnvironment);

namespace fs = std::filesystem;
// The same namespace goes into the replies built by KatastrReply and into the constructor of each
// FakeRelay of the fixture's tests, so the two sides cannot drift apart.
const std::string kNs = "http://katastr.vestora.invalid/vyhledat/";

// A reply as the relay sends it: UTF-8 (the test's literals are the
// program's 8-bit texts).
std::string KatastrReply(const std::string& op, const std::string& inner)
{
    // The operation name builds both the opening and the closing response element, so "najdiOS"
    // gives najdiOSResponse around the result. The inner text goes in as it is: the caller passes
    // finished markup and escapes its own values. The conversion covers the whole envelope, so a
    // Czech letter in the inner text arrives in the encoding that the XML header declares.
    return Cp1250ToUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
           "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><ns1:" +
           op + "Response xmlns:ns1=\"" + kNs + "\"><result><isknResponse>" + inner + "</isknResponse></result></ns1:" +
           op + "Response></soapenv:Body></soapenv:Envelope>");
}

// Creates the missing parent folders, replaces the whole content and then sets exactly the given
// mode. The tests depend on the exact mode, because the account file is refused when others may
// read it.
void WriteFile(const fs::path& p, const std::string& text, fs::perms perms)
{
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the mode changes. Opening it truncates an older file, which lets Configure write a
    // new configuration over the last one.
    std::ofstream(p, std::ios::binary) << text;
    fs::permissions(p, perms);
}

// A system configuration in a temporary $XDG_CONFIG_DIRS, the account in the
// user's configuration folder, and the relay with its CA.
class Cadastre : public ::testing::Test {
protected:
    // The order matters: the folder must exist before the CA is made in it, the relay needs the CA
    // for its certificate, and the configuration needs the relay's address and the CA's path. The
    // account comes last and depends on none of these.
    void SetUp() override
    {
        // The process id keeps test processes that run side by side apart. Tests within one
        // process get the same name one after another, which works because TearDown removes the
        // folder.
        base = fs::temp_directory_path() / ("vestora-katastr-" + std::to_string(getpid()));
        fs::create_directories(base);
        // The value is copied into a string before setenv, since the pointer from getenv may
        // become invalid when the environment changes. An unset variable is remembered as empty
        // text.
        saved = std::getenv("XDG_CONFIG_DIRS") ? std::getenv("XDG_CONFIG_DIRS") : "";
        setenv("XDG_CONFIG_DIRS", (base / "sys").c_str(), 1);
        pki = std::make_unique<loopback::TestPki>(base.string());
        relay = std::make_unique<fakerelay::FakeRelay>(*pki, kNs);
        // This can only be written now, because the address carries the port on which the relay
        // just started listening.
        Configure("URL=" + relay->Url() + "\r\nCA=" + pki->CaFile() + "\r\n");
        // The test's own configuration folder (ctest sets it; a hand run uses the temporary one).
        const char* home = std::getenv("XDG_CONFIG_HOME");
        // An empty value counts as not set. The value put here stays for later tests of the
        // process; it names a folder under base, whose name does not change within the process,
        // and the folder is created anew below.
        if (!home || !*home) {
            setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
            home = std::getenv("XDG_CONFIG_HOME");
        }
        account = fs::path(home) / "Tarnel-KVD" / "katastr-ucet";
        fs::create_directories(account.parent_path());
        // The password contains an ampersand and a less-than sign on purpose: a search that did
        // not escape them would send broken XML. The mode is for the owner alone, as the client
        // demands of this file.
        WriteFile(account, "username=relay-user\npassword=s3cret&<\n", fs::perms::owner_read | fs::perms::owner_write);
    }
    // The relay is stopped first, while its CA and folder still exist. The account is removed by
    // itself because it may lie outside base, in the configuration folder given by the
    // environment.
    void TearDown() override
    {
        relay.reset();
        fs::remove(account);
        setenv("XDG_CONFIG_DIRS", saved.c_str(), 1);
        fs::remove_all(base);
    }
    // Rewrites the whole file, so a call must list each key its test needs; a key left out is a
    // missing setting, which is how tests take away the CA or the address. Tests call it between
    // searches and expect the next search to use the new values, so the configuration must not be
    // cached across searches.
    void Configure(const std::string& values)
    {
        WriteFile(base / "sys" / "Tarnel-KVD" / "machine.ini",
                  "[Software\\TARNEL-KVD\\Vestora\\Katastr]\r\n" + values, fs::perms::owner_all | fs::perms::others_read);
    }
    fs::path base, account;
    std::string saved;
    std::unique_ptr<loopback::TestPki> pki;
    // Declared after pki, so it is destroyed before the CA it was built from, even where the
    // pointers are not reset by hand.
    std::unique_ptr<fakerelay::FakeRelay> relay;
    TFKatastr client{nullptr};
};

// A verified parcel's viewer page goes to the desktop's opener (a fake
// xdg-open first on PATH) as one https address with the identifier
// percent-encoded; without a configured host there is no link.
TEST_F(Cadastre, TheViewerPageOfAVerifiedItemOpensOnTheConfiguredHost)
{
    // The configuration from SetUp names no viewer host, so the availability, the address and the
    // opening each have to say no.
    EXPECT_FALSE(LVViewerAvailable());
    EXPECT_EQ(Raw(LVViewerAddress(kLVViewerParcel, "2450101")), "");
    EXPECT_FALSE(OpenLVViewer(kLVViewerParcel, "2450101"));

    Configure("URL=" + relay->Url() + "\r\nNahlizeni=nahlizeni.example.cz\r\n");
    EXPECT_TRUE(LVViewerAvailable());
    // With a host configured, an item without an identifier still gets no address, so a page for
    // an empty id cannot be opened.
    EXPECT_EQ(Raw(LVViewerAddress(kLVViewerBuilding, "")), "");
    EXPECT_EQ(Raw(LVViewerAddress(kLVViewerUnit, "77")), "https://nahlizeni.example.cz/ZobrazObjekt.aspx?typ=jednotka&id=77");

    const fs::path bin = base / "bin", out = base / "opened.txt";
    // The script writes to a side file and then renames it, so the loop below, which waits for the
    // final name, cannot read half a text. It records the number of arguments and the first one:
    // an address split at its space would show as 2 instead of 1.
    WriteFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + out.string() + ".tmp\"\nmv \"" +
                                    out.string() + ".tmp\" \"" + out.string() + "\"\n",
              fs::perms::owner_all);
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The fake folder goes first so that its xdg-open wins over an installed one. The old value
    // has to follow, because the script itself finds mv through PATH.
    setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);
    // The identifier would add a second typ parameter and a space if it were pasted in raw.
    // Encoded, the ampersand becomes %26, the equals sign %3D and the space %20, and the whole
    // text stays the value of id.
    const bool opened = OpenLVViewer(kLVViewerParcel, "245&typ=budova 1");
    // The script may still be running when OpenLVViewer returns, so the test looks for its result
    // up to 100 times, 50 ms apart, which is at most about 5 seconds.
    for (int i = 0; i < 100 && !fs::exists(out); ++i)
        usleep(50000);
    // PATH is put back before the assertion, since a failing ASSERT leaves the test at once and
    // would hand the fake opener to the tests after it.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(opened);
    std::ifstream in(out);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of reading the file.
    const std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(args, "1|https://nahlizeni.example.cz/ZobrazObjekt.aspx?typ=parcela&id=245%26typ%3Dbudova%201");
}

TEST_F(Cadastre, AParcelSearchGoesThroughTheRelayAsItExpects)
{
    // Three records of different completeness: a full one, one with only an identifier, and one
    // with text where a number belongs. They show that a missing or unreadable field neither
    // shifts the values of its neighbours nor drops a record.
    relay->SetReply("najdiParcelu",
                    KatastrReply("najdiParcelu", "<PARCList><P><kmenoveCisloPar>120</kmenoveCisloPar><idPARC>1</idPARC>"
                                          "<vymeraParcely>812</vymeraParcely></P><P><idPARC>2</idPARC></P><P>"
                                          "<idPARC>3</idPARC><katuzePuv>x</katuzePuv></P></PARCList>"));
    std::vector<ISKNParcelaDef> records;
    int count = 0;
    TKaString message;
    // The area code is given with spaces around it and has to reach the relay without them, which
    // the check of the request body below confirms.
    ASSERT_TRUE(client.FindParcels(" 727181 ", "120", "", records, count, message)) << Raw(message);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(Raw(records[0].idPARC), "1");
    EXPECT_EQ(records[0].vymeraParcely, 812);
    EXPECT_EQ(Raw(records[1].idPARC), "2");
    EXPECT_EQ(Raw(records[2].idPARC), "3");
    // The text "x" is not a number, so the field reads as -1 and the record is kept rather than
    // refused.
    EXPECT_EQ(records[2].katuzePuv, -1);
    const auto x = relay->Exchanges();
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(x[0].status, 200);
    EXPECT_NE(x[0].body.find("<katastrUzemiKod>727181</katastrUzemiKod>"), std::string::npos);
    // An empty subdivision still travels as an empty element; it is not left out of the request.
    EXPECT_NE(x[0].body.find("<poddeleni></poddeleni>"), std::string::npos) << x[0].body;
    EXPECT_NE(x[0].body.find("<password>s3cret&amp;&lt;</password>"), std::string::npos);
    // The search is for the part of the password before its special characters. That part reads
    // the same escaped and unescaped, so either form left in the kept request would be found.
    EXPECT_EQ(client.LastRequest().find("s3cret"), std::string::npos) << "the account is not kept";
}

TEST_F(Cadastre, ValuesTravelEscapedAndUnchanged)
{
    // A closed empty list is a proper answer with no records, not an error: the search returns
    // false, but gives no text of its own.
    relay->SetReply("najdiOS", KatastrReply("najdiOS", "<OSList/>"));
    std::vector<ISKNSubjektDef> records;
    // The odd starting values are marks. The count must change from -5 to 0, which shows that it
    // is written even when nothing is found, while the message must still read "kept".
    int count = -5;
    TKaString message = "kept";
    // The number loses its first slash and keeps the second, so 12/34/56 goes out as 1234/56. The
    // ampersand must be escaped although "lt" follows it; a check that took the two for a
    // ready-made entity would send them unchanged.
    EXPECT_FALSE(client.FindSubjects("m:12/34/56&lt", 0, records, count, message));
    EXPECT_EQ(Raw(message), "kept") << "an empty list leaves the message";
    EXPECT_EQ(count, 0) << "an empty list counts no records";
    const auto x = relay->Exchanges();
    ASSERT_EQ(x.size(), 1u);
    EXPECT_NE(x[0].body.find("<rc>m:1234/56&amp;lt</rc>"), std::string::npos) << x[0].body;
}

TEST_F(Cadastre, FailuresGiveTheirTexts)
{
    // Two ways a reply can carry no list: an error element, whose description ends the message,
    // and an empty response, which ends it with the text for an unknown error. Both name the
    // parcel as 120/4, joined from the stem and the subdivision passed to the search.
    struct Case {
        std::string reply;
        const char* expected;
    } cases[] = {
        {KatastrReply("najdiParcelu", "<error><description>Chyba služby</description></error>"),
         "Parcelu číslo 120/4 se nepodařilo v katastru nemovitostí ověřit. Chyba služby"},
        {KatastrReply("najdiParcelu", ""), "Parcelu číslo 120/4 se nepodařilo v katastru nemovitostí ověřit. Neznámá chyba."},
    };
    for (const Case& c : cases) {
        relay->SetReply("najdiParcelu", c.reply);
        std::vector<ISKNParcelaDef> records;
        int count = 0;
        // Unlike an empty list, a failure has to overwrite what the caller had in the message.
        TKaString message = "replaced";
        EXPECT_FALSE(client.FindParcels("1", "120", "4", records, count, message));
        EXPECT_EQ(Raw(message), c.expected);
    }
    // An entity declaration is refused, not expanded.
    relay->SetReply("najdiParcelu", "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>");
    std::vector<ISKNParcelaDef> records;
    int count = 0;
    TKaString message;
    EXPECT_FALSE(client.FindParcels("1", "120", "4", records, count, message));
    // Searching backwards from position 0 can match only at position 0, so this tests how the
    // message begins. The end is left open because it holds the reason of the particular failure.
    EXPECT_EQ(Raw(message).rfind("Volání funkce dálkového přístupu do katastru skončilo s chybou: ", 0), 0u);
    // The relay down: the transport's text.
    const std::string url = relay->Url();
    // From here on nothing listens on the configured port, so the search fails while connecting
    // and not while reading a reply.
    relay->Stop();
    message = "";
    EXPECT_FALSE(client.FindParcels("1", "120", "4", records, count, message));
    EXPECT_EQ(Raw(message).rfind("Volání funkce dálkového přístupu do katastru skončilo s chybou: ", 0), 0u);
    EXPECT_NE(Raw(message).find("Služba katastru nemovitostí může být dočasně nedostupná"), std::string::npos);
}

// A relay whose certificate, from the CA the configuration trusts, is issued
// for another name: the message names both, as the e-filing's does, and
// nothing reached the relay.
TEST_F(Cadastre, ACertificateOfAnotherNameIsSaidSoWithBothNames)
{
    // A folder of its own keeps the files of this second CA apart from those of the fixture's CA.
    const fs::path other = base / "other";
    fs::create_directories(other);
    loopback::TestPki otherPki(other.string(), "jiny.example.cz");
    fakerelay::FakeRelay otherRelay(otherPki, kNs);
    Configure("URL=" + otherRelay.Url() + "\r\nCA=" + otherPki.CaFile() + "\r\n");
    std::vector<ISKNParcelaDef> records;
    int count = 0;
    TKaString message;
    EXPECT_FALSE(client.FindParcels("1", "120", "4", records, count, message));
    EXPECT_EQ(Raw(message), "Volání funkce dálkového přístupu do katastru skončilo s chybou: certifikát serveru je "
                            "vydán pro jiné jméno, než je jméno serveru (server 127.0.0.1:" +
                                std::to_string(otherRelay.Port()) +
                                " poslal certifikát vydaný pro jméno jiny.example.cz). \r\n\r\nSlužba katastru "
                                "nemovitostí může být dočasně nedostupná nebo může být problém s Vaším internetovým "
                                "připojením.");
    // The name is checked during the TLS handshake, before the request with the account is sent,
    // so the relay must not have recorded any exchange.
    EXPECT_TRUE(otherRelay.Exchanges().empty()) << "nothing was sent to the relay of another name";
}

// What a relay answers instead of a list is said in the message: a SOAP
// fault's own text, an error page's title (its text when it has none), cut
// to a readable length; a reply over the size limit is said to be too large,
// never a missing header or a broken connection.
TEST_F(Cadastre, AFaultAnErrorPageAndAnOversizedReplySayWhatCame)
{
    // The text is written as UTF-8 bytes because it does not pass through KatastrReply and its
    // conversion. The literal is split before "daje" since a hexadecimal escape swallows the hex
    // digits after it, and d and a are such digits. The two spaces before relay-user must come out
    // as one in the message.
    const std::string fault =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
        "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><soapenv:Fault>"
        "<faultcode>soapenv:Server</faultcode><faultstring>Neplatn\xC3\xA9 p\xC5\x99ihla\xC5\xA1ovac\xC3\xAD "
        "\xC3\xBA" "daje u\xC5\xBEivatele  relay-user</faultstring></soapenv:Fault></soapenv:Body></soapenv:Envelope>";
    const std::string gateway = "<html>\r\n<head><title>502 Bad Gateway</title></head>\r\n<body>\r\n<center><h1>502 "
                                "Bad Gateway</h1></center>\r\n<hr><center>nginx</center>\r\n</body>\r\n</html>\r\n";
    // With no title to take, the text of the body is used. The line break between the two
    // sentences has to turn into a space, or they would run together, and the paragraph that is
    // never closed must not stop the reading.
    const std::string maintenance = "<!DOCTYPE html><html><body><p>Slu\xC5\xBE" "ba je do\xC4\x8D" "asn\xC4\x9B mimo "
                                    "provoz.<br>Zkuste to pros\xC3\xADm pozd\xC4\x9Bji.</body></html>";
    // Keeps the envelope of the fault and replaces only the text between "Neplatn" and the closing
    // element, so the reply is still well-formed. Of its 5000 letters, 300 and an ellipsis are
    // expected in the message.
    const std::string longFault = fault.substr(0, fault.find("Neplatn")) + std::string(5000, 'x') +
                                  fault.substr(fault.find("</faultstring>"));
    const std::string notFound = "Parcelu číslo 120/4 se nepodařilo v katastru nemovitostí ověřit. ";
    // The status and the type are what the relay sends along with the reply. A status other than
    // 200 appears in the expected text as "HTTP 500" or "HTTP 502"; with 200 the message speaks of
    // an error without a number.
    struct Case {
        const char* name;
        int status;
        const char* type;
        std::string reply;
        std::string expected;
    } cases[] = {
        {"a fault", 200, "text/xml", fault,
         notFound + "Služba katastru nemovitostí odpověděla chybou: Neplatné přihlašovací údaje uživatele relay-user"},
        {"a fault with an error status", 500, "text/xml", fault,
         notFound +
             "Služba katastru nemovitostí odpověděla chybou HTTP 500: Neplatné přihlašovací údaje uživatele relay-user"},
        {"a gateway's page", 502, "text/html", gateway,
         notFound + "Služba katastru nemovitostí odpověděla chybou HTTP 502: 502 Bad Gateway"},
        {"a page without a title", 200, "text/html", maintenance,
         notFound + "Služba katastru nemovitostí odpověděla chybou: Služba je dočasně mimo provoz. Zkuste to prosím "
                    "později."},
        {"a long fault", 200, "text/xml", longFault,
         notFound + "Služba katastru nemovitostí odpověděla chybou: " + std::string(300, 'x') + "…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relay->SetReply("najdiParcelu", c.reply);
        relay->SetStatus(c.status, c.type);
        std::vector<ISKNParcelaDef> records;
        int count = 0;
        TKaString message;
        EXPECT_FALSE(client.FindParcels("1", "120", "4", records, count, message));
        // The expected text goes through TKaString and Raw as well, so both sides are compared
        // after the same conversions.
        EXPECT_EQ(Raw(message), Raw(TKaString(c.expected.c_str())));
    }

    // Over the limit of the configuration (64 KiB): too large, and the next
    // search still goes to the relay.
    Configure("URL=" + relay->Url() + "\r\nCA=" + pki->CaFile() + "\r\nLimit odpovedi=65536\r\n");
    relay->SetStatus(0);
    // The 70000 digits alone exceed the limit of 65536 bytes, which the message gives as 64 KiB
    // (65536 / 1024). The reply is otherwise valid, so only its size can be the reason for the
    // refusal.
    relay->SetReply("najdiParcelu", KatastrReply("najdiParcelu", "<PARCList><P><idPARC>" + std::string(70000, '1') +
                                                                     "</idPARC></P></PARCList>"));
    std::vector<ISKNParcelaDef> records;
    int count = 0;
    TKaString message;
    EXPECT_FALSE(client.FindParcels("1", "120", "4", records, count, message));
    EXPECT_EQ(Raw(message), Raw(TKaString((notFound + "Odpověď služby katastru nemovitostí je delší než 64 KiB, a proto "
                                                      "nebyla přečtena.").c_str())));
    // The limit stays in force, and a short reply passes under it: an oversized reply must not
    // leave the client unable to search again.
    relay->SetReply("najdiParcelu", KatastrReply("najdiParcelu", "<PARCList><P><idPARC>7</idPARC></P></PARCList>"));
    message = "";
    EXPECT_TRUE(client.FindParcels("1", "120", "4", records, count, message)) << Raw(message);
}

// Each Configure replaces the whole file, so each step has just one thing wrong: no trusted CA,
// then a plain http address, then no settings at all, and at last an account file with too wide a
// mode. In none of them may the relay record an exchange.
TEST_F(Cadastre, UntrustedOrPlainRelaysAndMissingSettingsAreRefused)
{
    std::vector<ISKNParcelaDef> records;
    int count = 0;
    TKaString message;
    Configure("URL=" + relay->Url() + "\r\n");  // without the test CA
    EXPECT_FALSE(client.FindParcels("1", "120", "4", records, count, message));
    EXPECT_NE(Raw(message).find("skončilo s chybou"), std::string::npos);
    // The host and port are those of the running relay, so the refusal comes from the scheme
    // alone; the message has to name the one that is required.
    Configure("URL=http://127.0.0.1:" + std::to_string(relay->Port()) + "/isknws/vyhledavani\r\n");
    message = "";
    EXPECT_FALSE(client.FindParcels("1", "120", "4", records, count, message));
    EXPECT_NE(Raw(message).find("https://"), std::string::npos);
    // Leaves only the section header in the file, so the section exists but has no address.
    Configure("");
    message = "";
    EXPECT_FALSE(client.FindParcels("1", "120", "4", records, count, message));
    EXPECT_EQ(Raw(message), "Ověření v katastru nemovitostí není nastaveno: v systémové konfiguraci chybí adresa služby.");
    // If an exchange was recorded after all, the loop shows whether it was answered as a proper
    // request; the check after it allows no exchange of any status.
    for (const auto& x : relay->Exchanges())
        EXPECT_NE(x.status, 200) << "nothing reached the relay as a request";
    EXPECT_TRUE(relay->Exchanges().empty());
    // An account file that others may read is refused.
    Configure("URL=" + relay->Url() + "\r\nCA=" + pki->CaFile() + "\r\n");
    // The settings are valid again at this point, so the mode is the only cause left. The call
    // replaces the old mode with read permission for the owner, the group and others.
    fs::permissions(account, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    message = "";
    EXPECT_FALSE(client.FindParcels("1", "120", "4", records, count, message));
    EXPECT_EQ(Raw(message).rfind("Soubor s účtem pro katastr nemovitostí smí číst a měnit jen jeho vlastník", 0), 0u);
    // A message about the account file must not quote its content.
    EXPECT_EQ(Raw(message).find("s3cret"), std::string::npos);
    EXPECT_TRUE(relay->Exchanges().empty());
}

TEST(CadastreRequest, UnitNumbersAndBirthNumbers)
{
    // No relay is needed to see what a search would send: the texts are built
    // before the configuration is asked.
    TKatastrReply r = ReadKatastrReply(KatastrReply("najdiJednotku", "<JEDNList><J><idJEDN>7</idJEDN></J></JEDNList>"),
                                       "najdiJednotku", "JEDNList", {"idJEDN", "staId"});
    // The values of a row follow the order of the requested names, not that of the reply: idJEDN
    // is at 0 and staId at 1. The record has no staId, so its place holds empty text and the row
    // keeps its full length. The record element is called J here and JEDN in a later test, so its
    // name does not matter.
    ASSERT_EQ(r.status, TKatastrReply::Records);
    EXPECT_EQ(Raw(r.rows[0][0]), "7");
    EXPECT_EQ(Raw(r.rows[0][1]), "");
}

// ---------------------------------------------------------------- verification

struct ScriptedWindow : IKatastrEval {
    std::vector<int> choices;  // answered in turn, then -1
    // A question the test did not plan for gets -1, which the verification takes as a choice
    // cancelled by the user. An empty list is thus also the way to script a cancel.
    int Next()
    {
        if (choices.empty())
            return -1;
        const int c = choices.front();
        choices.erase(choices.begin());
        return c;
    }
    // The calls in the order they came, written as short texts. Comparing the whole list also
    // shows which calls were not made.
    std::vector<std::string> calls;
    void StartVerification(int n) override { calls.push_back("start " + std::to_string(n)); }
    void SetItemNumber(int i) override { calls.push_back("item " + std::to_string(i)); }
    // The kind is recorded with the call, so a test can tell which question about a subject was
    // put; the answer comes from the same queue as the one for parcels.
    int ChooseSubject(const std::vector<ISKNSubjektDef>&, const TKaString&, int kind) override
    {
        calls.push_back("subject " + std::to_string(kind));
        return Next();
    }
    int ChooseParcel(const std::vector<ISKNParcelaDef>&) override
    {
        calls.push_back("parcel");
        return Next();
    }
    void ShowProblems(const std::vector<TKaString>&) override { calls.push_back("problems"); }
    void EndVerification() override { calls.push_back("end"); }
};

// The names and the address are the same for each person; only the identifier, the kind and the
// joint name differ. A person with an empty name is therefore shown from the first name and
// surname, as "Jan Novák". Values are not escaped here.
std::string Person(const std::string& id, const std::string& kind, const std::string& name = "")
{
    return "<OS><idOS>" + id + "</idOS><opsubTyp>" + kind + "</opsubTyp><nazev>" + name +
           "</nazev><jmeno>Jan</jmeno><prijmeni>Novák</prijmeni><ulice>Lipová</ulice><cisloDomovni>15</cisloDomovni>"
           "<obec>Praha</obec><psc>14000</psc><typCpCe>1</typCpCe></OS>";
}

TEST_F(Cadastre, OwnersAreWrittenBackOrRefused)
{
    ScriptedWindow window;
    // KatastrEvalWindow gives a reference to the pointer the verification uses, so this assignment
    // puts the scripted window in place of the real one until the pointer is changed again.
    KatastrEvalWindow() = &window;
    TKaDataClassObject owner(&DC_LV_VLASTNIK);
    owner.SetDword("TypVlastnictviCode", 0);
    // For an owner of type 0 this field holds a birth number; for type 1 a later test puts a
    // company number into the same field.
    owner.SetString("Vlastnik.ICO", "800101/1234");
    // The first record is of kind OPO and the second of kind OFO. The second one is taken, so the
    // choice goes by the kind and not by the position in the list.
    relay->SetReply("najdiOS", KatastrReply("najdiOS", "<OSList>" + Person("9", "OPO") + Person("10", "OFO") + "</OSList>"));
    TKaString message;
    ASSERT_TRUE(VerifyLVOwner(&owner, message, true)) << Raw(message);
    EXPECT_EQ(Raw(owner.GetString("Id")), "10");
    EXPECT_EQ(Raw(owner.GetString("Nazev")), "Jan Novák");
    EXPECT_EQ(Raw(owner.GetString("Adresa")), "Lipová 15, 14000 Praha");
    EXPECT_EQ(owner.GetDword("Vlastnik.TypBudovy"), 2u);
    EXPECT_TRUE(owner.GetBool("IsValidated"));
    // There is no "subject" between the two calls, so the record was picked without asking. The
    // opening and closing calls belong to the last argument of VerifyLVOwner, true here; in the
    // calls with false below, a question is still the last entry in the list.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"start 1", "end"}));

    // Spouses whose joint records differ: filled in but not verified.
    TKaDataClassObject spouses(&DC_LV_VLASTNIK);
    spouses.SetDword("TypVlastnictviCode", 2);
    spouses.SetString("Vlastnik.ICO", "1");
    spouses.SetString("Vlastnik 2.ICO", "2");
    // The relay answers by operation and not by the number asked for, so the searches for both
    // spouses get this same list and both meet the one joint record S1.
    relay->SetReply("najdiOS", KatastrReply("najdiOS", "<OSList>" + Person("11", "OFO") + Person("S1", "SJM", "SJM A") +
                                                    "</OSList>"));
    message = "";
    EXPECT_TRUE(VerifyLVOwner(&spouses, message, false));  // both lead to S1
    EXPECT_EQ(Raw(spouses.GetString("Nazev")), "SJM A");
    // The run before verified the owner. The mark is cleared so that the check after the next run
    // shows the result of that run and not a leftover.
    spouses.SetBool("IsValidated", false);
    // A second spouse whose joint record differs: the window offers the two
    // joint properties; the valuer picks the second.
    relay->SetReply("najdiOS", KatastrReply("najdiOS", "<OSList>" + Person("11", "OFO") + Person("S1", "SJM", "SJM A") +
                                                    Person("S2", "BSM", "SJM B") + "</OSList>"));
    // The answers are handed out in turn: the first question gets 1, the next one 2.
    window.choices = {1, 2};
    message = "";
    EXPECT_FALSE(VerifyLVOwner(&spouses, message, false));
    EXPECT_FALSE(spouses.GetBool("IsValidated"));
    EXPECT_EQ(Raw(spouses.GetString("Id Vlastnik 2")), "11") << "the second spouse is filled in";
    // This refusal brings no text: the result is false and the owner stays unverified, yet the
    // message remains empty, unlike after a cancelled choice.
    EXPECT_TRUE(message.IsEmpty());
    EXPECT_EQ(window.calls.back(), "subject 2");
    // Leaving the choice refuses with the cancel text.
    window.choices = {};
    message = "";
    EXPECT_FALSE(VerifyLVOwner(&spouses, message, false));
    EXPECT_EQ(Raw(message), "Nebyl vybrán oprávněný subjekt - výběr zrušen uživatelem.");
    // The window is a local of this test, so the global pointer must be cleared before the window
    // goes out of scope.
    KatastrEvalWindow() = nullptr;
}

TEST_F(Cadastre, ParcelsTakeTheCadastresCodes)
{
    TKaDataClassObject deed(&DC_PART);
    // The area code comes from the deed and not from the parcel; the last check of this test finds
    // it in the request.
    deed.SetDword("Kód KU", 727181);
    TKaDataClassObject parcel(&DC_LV_POZEMEK);
    parcel.SetString("PCKmen", "120");
    // The old building and its index are set beforehand to show what a change of building does:
    // the identifier becomes S9, and the index, which still pointed to the old building, is reset
    // to 0xFFFFFFFF.
    parcel.SetString("IdStavba", "old");
    parcel.SetDword("StavbaIdx", 4);
    relay->SetReply("najdiParcelu",
                    KatastrReply("najdiParcelu", "<PARCList><P><idPARC>77</idPARC><vymeraParcely>812</vymeraParcely>"
                                          "<katuzeKod>727181</katuzeKod><kmenoveCisloPar>120</kmenoveCisloPar>"
                                          "<parType>PKN</parType><drupozKod>13</drupozKod><zpuvypaKod>99</zpuvypaKod>"
                                          "<druhCislovaniPar>1</druhCislovaniPar><idLV>LV1</idLV><staId>S9</staId>"
                                          "</P></PARCList>"));
    TKaString message;
    ASSERT_TRUE(VerifyLVParcel(&parcel, &deed, message, false)) << Raw(message);
    EXPECT_EQ(Raw(parcel.GetString("Id")), "77");
    EXPECT_EQ(parcel.GetDword("Vymera"), 812u);
    EXPECT_EQ(Raw(parcel.GetString("TypParcely")), "Parcela KN");
    EXPECT_EQ(Raw(parcel.GetString("DruhPozemku")), "zastavěná plocha a nádvoří");
    // The stored code is the program's own and not the cadastre's: 13 in the reply becomes 0 here,
    // next to the matching text.
    EXPECT_EQ(parcel.GetDword("DruhPozemkuCode"), 0u);
    EXPECT_EQ(Raw(parcel.GetString("ZpusobVyuziti")), "") << "an unknown code";
    // The code 99 is not known, so the text is empty and the number 0xFFFFFFFF. Zero could not
    // stand for "none", since it is a valid code, as the kind of land above shows.
    EXPECT_EQ(parcel.GetDword("ZpusobVyuzitiCode"), 0xFFFFFFFFu);
    EXPECT_EQ(parcel.GetDword("Původ"), 0xFFFFFFFFu);
    EXPECT_EQ(parcel.GetDword("StavbaIdx"), 0xFFFFFFFFu) << "the building changed";
    EXPECT_EQ(Raw(parcel.GetString("IdStavba")), "S9");
    EXPECT_NE(relay->Exchanges().back().body.find("<katastrUzemiKod>727181<"), std::string::npos);
}

// The relay answers with the record of another property than the one asked
// for: the item is refused with a message naming what was asked and what
// came, and nothing of the record is written into it. The record asked for
// (its numbers written as the cadastre writes them) is verified.
TEST_F(Cadastre, ARecordOfAnotherPropertyIsRefusedAndNothingOfItIsWritten)
{
    // This record and those of the building and the unit refer to each other: the parcel 2450101
    // carries the building 5500, in which the unit lies. Each holds identifiers that no item has
    // beforehand, so a value that slipped into a refused item would be noticed.
    const std::string parcel120 = "<PARCList><P><idPARC>2450101</idPARC><vymeraParcely>812</vymeraParcely>"
                                  "<katuzeKod>727181</katuzeKod><kmenoveCisloPar>120</kmenoveCisloPar>"
                                  "<poddeleniCislaPar>4</poddeleniCislaPar><idLV>88001</idLV><staId>5500</staId>"
                                  "</P></PARCList>";
    const std::string building15 = "<STAList><STA><idSTA>5500</idSTA><caobceKod>400301</caobceKod><cpCe>15</cpCe>"
                                   "<parId>2450101</parId><idLV>88001</idLV></STA></STAList>";
    const std::string unit15of3 = "<JEDNList><JEDN><idJEDN>9100</idJEDN><cisloJednotky>15/3</cisloJednotky>"
                                  "<staId>5500</staId><idLV>88002</idLV></JEDN></JEDNList>";
    // The company number has leading zeros here, while the valuer enters 12345; the two must count
    // as the same number.
    const std::string company = "<OSList><OS><idOS>700</idOS><nazev>Stavby Praha s.r.o.</nazev><ico>00012345</ico>"
                                "<opsubTyp>OPO</opsubTyp></OS></OSList>";
    const char* const other = ". Z odpovědi nebylo nic převzato.";
    struct Case {
        const char* name;
        const char* operation;
        std::string list;
        // the item as the valuer entered it: kind, then up to three numbers
        char kind;  // 'p' parcel (stem, subdivision, area), 'b' building (number, part), 'u' unit
                    // (house, unit), 'c' company (IČO)
        const char* a;
        // Null for buildings and companies, whose branches below never read it.
        const char* b;
        // The cadastral area for a parcel and the part of the municipality for a building. Units
        // and companies do not use it and have 0.
        std::uint32_t code;
        std::string expected;  // empty: verified
        const char* id;        // the identifier written when verified
    } cases[] = {
        {"parcel 1517 answered by 120/4", "najdiParcelu", parcel120, 'p', "1517", "", 727181,
         std::string("Parcelu nelze ověřit: katastr nemovitostí vrátil jinou parcelu, než jaká byla hledána "
                     "(hledáno: parcela 1517 v katastrálním území 727181; vráceno: parcela 120/4 v katastrálním "
                     "území 727181)") + other, ""},
        {"parcel 120/4 of another area", "najdiParcelu", parcel120, 'p', "120", "4", 728161,
         std::string("Parcelu nelze ověřit: katastr nemovitostí vrátil jinou parcelu, než jaká byla hledána "
                     "(hledáno: parcela 120/4 v katastrálním území 728161; vráceno: parcela 120/4 v katastrálním "
                     "území 727181)") + other, ""},
        {"parcel 120 answered by its part 120/4", "najdiParcelu", parcel120, 'p', "120", "", 727181,
         std::string("Parcelu nelze ověřit: katastr nemovitostí vrátil jinou parcelu, než jaká byla hledána "
                     "(hledáno: parcela 120 v katastrálním území 727181; vráceno: parcela 120/4 v katastrálním "
                     "území 727181)") + other, ""},
        {"parcel 120/4 asked", "najdiParcelu", parcel120, 'p', " 120", "04", 727181, "", "2450101"},
        {"building 1520 answered by 15", "najdiStavbu", building15, 'b', "1520", nullptr, 400301,
         std::string("Stavbu nelze ověřit: katastr nemovitostí vrátil jinou stavbu, než jaká byla hledána "
                     "(hledáno: stavba č. p. 1520 v části obce s kódem 400301; vráceno: stavba č. p. 15 v části "
                     "obce s kódem 400301)") + other, ""},
        {"building 15 of another part", "najdiStavbu", building15, 'b', "15", nullptr, 400302,
         std::string("Stavbu nelze ověřit: katastr nemovitostí vrátil jinou stavbu, než jaká byla hledána "
                     "(hledáno: stavba č. p. 15 v části obce s kódem 400302; vráceno: stavba č. p. 15 v části "
                     "obce s kódem 400301)") + other, ""},
        {"building 15 asked", "najdiStavbu", building15, 'b', "15", nullptr, 400301, "", "5500"},
        {"unit 1520/3 answered by 15/3", "najdiJednotku", unit15of3, 'u', "1520", "3", 0,
         std::string("Jednotku nelze ověřit: katastr nemovitostí vrátil jinou jednotku, než jaká byla hledána "
                     "(hledáno: jednotka 1520/3; vráceno: jednotka 15/3)") + other, ""},
        {"unit 15/4 answered by 15/3", "najdiJednotku", unit15of3, 'u', "15", "4", 0,
         std::string("Jednotku nelze ověřit: katastr nemovitostí vrátil jinou jednotku, než jaká byla hledána "
                     "(hledáno: jednotka 15/4; vráceno: jednotka 15/3)") + other, ""},
        {"unit 15/3 asked", "najdiJednotku", unit15of3, 'u', "15", "3", 0, "", "9100"},
        {"company 87654321 answered by 12345", "najdiOS", company, 'c', "87654321", nullptr, 0,
         std::string("Osobu nelze ověřit: katastr nemovitostí vrátil jinou společnost, než jaká byla hledána "
                     "(hledáno: IČO 87654321; vráceno: IČO 00012345 (Stavby Praha s.r.o.))") + other, ""},
        {"company 12345 asked", "najdiOS", company, 'c', "12345", nullptr, 0, "", "700"},
    };
    // Each round makes a new deed and item, so nothing written in one case can hide a fault in the
    // next. The relay returns the case's record whatever number is asked for, which is how an
    // answer about another property comes about.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relay->SetReply(c.operation, KatastrReply(c.operation, c.list));
        TKaDataClassObject deed(&DC_PART);
        std::unique_ptr<TKaDataClassObject> item;
        TKaString message;
        bool verified = false;
        switch (c.kind) {
        case 'p':
            deed.SetDword("Kód KU", c.code);
            item = std::make_unique<TKaDataClassObject>(&DC_LV_POZEMEK);
            // In the case that must be verified, the stem has a leading space and the subdivision
            // is "04". Both are expected to match the cadastre's 120 and 4, so the comparison
            // cannot be one of raw texts.
            item->SetString("PCKmen", c.a);
            item->SetString("PCPoddeleni", c.b);
            // A mark: the record names building 5500, so S1 has to survive a refusal.
            item->SetString("IdStavba", "S1");
            verified = VerifyLVParcel(item.get(), &deed, message, false);
            break;
        case 'b':
            item = std::make_unique<TKaDataClassObject>(&DC_LV_STAVBA);
            item->SetDword("TypStavbyCode", 2);
            item->SetString("CP", c.a);
            item->SetDword("CastObceCode", c.code);
            verified = VerifyLVBuilding(item.get(), message, false);
            break;
        case 'u':
            item = std::make_unique<TKaDataClassObject>(&DC_LV_JEDNOTKA);
            // The building identifier equals the one in the record, so the unit can be refused
            // only for its house or unit number.
            item->SetString("IdStavba", "5500");
            item->SetDword("StavbaIdx", 2);
            item->SetString("CisloStavby", c.a);
            item->SetString("CisloJednotky", c.b);
            verified = VerifyLVUnit(item.get(), message, false);
            break;
        default:
            item = std::make_unique<TKaDataClassObject>(&DC_LV_VLASTNIK);
            item->SetDword("TypVlastnictviCode", 1);
            item->SetString("Vlastnik.ICO", c.a);
            // A name entered by the valuer, which a refused answer must not replace with the
            // company name from the record.
            item->SetString("Nazev", "Zadaná firma");
            verified = VerifyLVOwner(item.get(), message, false);
            break;
        }
        // The result, the mark in the item and the message have to agree: an empty expected text
        // means verified, marked and without a message.
        EXPECT_EQ(verified, c.expected.empty());
        EXPECT_EQ(item->GetBool("IsValidated"), c.expected.empty());
        EXPECT_EQ(Raw(message), c.expected);
        EXPECT_EQ(Raw(item->GetString("Id")), c.id);
        // The checks below hold for refused items only; a verified one is meant to take over the
        // values of the record.
        if (c.expected.empty())
            continue;
        // Nothing of the other property's record.
        switch (c.kind) {
        case 'p':
            // The area was never set, so it reads 0; 812 would mean that the record had been
            // written before its number was compared.
            EXPECT_EQ(item->GetDword("Vymera"), 0u);
            EXPECT_EQ(Raw(item->GetString("IdLV")), "");
            EXPECT_EQ(Raw(item->GetString("IdStavba")), "S1");
            EXPECT_EQ(Raw(item->GetString("PCKmen")), c.a);
            EXPECT_EQ(Raw(item->GetString("PCPoddeleni")), c.b);
            break;
        case 'b':
            EXPECT_EQ(Raw(item->GetString("CP")), c.a);
            EXPECT_EQ(item->GetDword("CastObceCode"), c.code);
            EXPECT_EQ(Raw(item->GetString("IdLV")), "");
            EXPECT_EQ(Raw(item->GetString("IdParcela")), "");
            break;
        case 'u':
            EXPECT_EQ(Raw(item->GetString("IdLV")), "");
            EXPECT_EQ(item->GetDword("StavbaIdx"), 2u);
            EXPECT_EQ(Raw(item->GetString("CisloJednotky")), c.b);
            break;
        default:
            EXPECT_EQ(Raw(item->GetString("Nazev")), "Zadaná firma");
            EXPECT_EQ(Raw(item->GetString("Vlastnik.Spolecnost")), "");
            break;
        }
    }
}

// A building of two entrances is searched once per entrance: the record
// naming both house numbers is the building asked for, one naming another
// house is not.
TEST_F(Cadastre, ABuildingOfSeveralEntrancesIsTheRecordThatNamesEachOfThem)
{
    // The building has the entrances 123 and 124. A record may list them with a comma or a dash. A
    // record with 123 alone satisfies the first search but fails the second, which is why the
    // message says that 124 was looked for.
    const struct {
        const char* cpCe;
        const char* expected;  // empty: verified
    } cases[] = {
        {"123,124", ""},
        {"123-124", ""},
        {"123", "Stavbu nelze ověřit: katastr nemovitostí vrátil jinou stavbu, než jaká byla hledána (hledáno: "
                "stavba č. p. 124 v části obce s kódem 400301; vráceno: stavba č. p. 123 v části obce s kódem "
                "400301). Z odpovědi nebylo nic převzato."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cpCe);
        relay->SetReply("najdiStavbu", KatastrReply("najdiStavbu", std::string("<STAList><STA><idSTA>77</idSTA><caobceKod>"
                                                                        "400301</caobceKod><cpCe>") +
                                                                c.cpCe + "</cpCe></STA></STAList>"));
        TKaDataClassObject building(&DC_LV_STAVBA);
        building.SetDword("TypStavbyCode", 2);
        building.SetDword("CastObceCode", 400301);
        building.SetString("CP", "123-124");
        // The entrances are parts of the building, each with its number as the name. They are
        // searched one by one, while the text in CP stays as the valuer wrote it until a record is
        // accepted.
        for (const char* number : {"123", "124"}) {
            auto* part = new TKaDataClassObject(&DC_LV_CAST_STAVBY);
            part->SetString("Název", number);
            building.GetList("CastiBudovy")->Insert(part);
        }
        TKaString message;
        EXPECT_EQ(VerifyLVBuilding(&building, message, false), *c.expected == 0);
        EXPECT_EQ(Raw(message), c.expected);
        EXPECT_EQ(Raw(building.GetString("Id")), *c.expected ? "" : "77");
        // After a verification the numbers are written the way the cadastre writes them, so
        // "123-124" becomes "123,124" in the first case. A refusal leaves the valuer's text.
        EXPECT_EQ(Raw(building.GetString("CP")), *c.expected ? "123-124" : c.cpCe);
    }
}

TEST(CadastreBuildings, WithoutANumberThroughTheirParcels)
{
    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    TKaDataObject* deed = review->AddPart()->GetData();
    // Puts a new object into a list of the deed under an explicit index. The index is what
    // LinkParcelToBuilding and FindLVParcel go by, so the building gets 1 and the parcels 10 to
    // 12.
    auto add = [&](const char* list, TKaDataClass* cls, std::uint32_t index) {
        auto* e = new TKaDataClassObject(cls);
        e->SetDword("Index", index);
        deed->GetList(list)->Insert(e);
        return e;
    };
    TKaDataObject* building = add("Stavby", &DC_LV_STAVBA, 1);
    // Type 0 is the building without a number. It cannot be searched for by itself, so it takes
    // its identity from the parcels linked to it; with none linked yet, the first call has to
    // fail.
    building->SetDword("TypStavbyCode", 0);
    TKaString message;
    EXPECT_FALSE(VerifyLVBuildingByParcels(review.get(), building, message));
    EXPECT_EQ(Raw(message), " Nebyli zadány žádne parcely.");
    const char* numbers[] = {"120/4", "121", "122"};
    const char* ids[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        TKaDataObject* p = add("Pozemky", &DC_LV_POZEMEK, 10 + i);
        const std::string n = numbers[i];
        // Without a slash, find returns npos and substr gives the whole text: "121" stays "121"
        // and gets no subdivision, while "120/4" is split into "120" and "4".
        p->SetString("PCKmen", n.substr(0, n.find('/')).c_str());
        if (n.find('/') != std::string::npos)
            p->SetString("PCPoddeleni", n.substr(n.find('/') + 1).c_str());
        // The parcels are marked as verified by hand, with the building each one would have got
        // from the cadastre, so this test needs no relay.
        p->SetBool("IsValidated", true);
        p->SetString("IdStavba", ids[i]);
        LinkParcelToBuilding(review.get(), 1, 10 + i, false);
    }
    // The parcels lie under the buildings A, B and C. The message names only the first pair that
    // differs, 120/4 and 121, and does not go on to 122.
    message = "";
    EXPECT_FALSE(VerifyLVBuildingByParcels(review.get(), building, message));
    EXPECT_EQ(Raw(message), " podle katastru nemovitostí nestojí na všech uvedených parcelách. Rozdílne budovy u "
                          "parcel:120/4 a 121.");
    // Now the three parcels agree on building A, so the building can take over that identifier.
    for (int i = 0; i < 3; ++i)
        FindLVParcel(review.get(), 10 + i)->SetString("IdStavba", "A");
    // An old title-deed identifier is put in to show that it is cleared: the parcels tell which
    // building it is, but not its deed.
    building->SetString("IdLV", "x");
    message = "";
    EXPECT_TRUE(VerifyLVBuildingByParcels(review.get(), building, message));
    EXPECT_EQ(Raw(building->GetString("Id")), "A");
    EXPECT_EQ(Raw(building->GetString("IdLV")), "");
}

// ---------------------------------------------------------------- checks

TEST(CadastreChecks, AreaMissingAndUnlinkedBuildings)
{
    // Two deeds with opposite gaps: the first has a number but no cadastral area, the second an
    // area but no number. Each should give exactly one message about itself.
    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    TKaDataObject* first = review->AddPart()->GetData();
    TKaDataObject* second = review->AddPart()->GetData();
    review->GetReviewData()->SetByte("Multi LV", 1);
    first->SetString("Název", "123");
    first->SetDword("KU", NaN_DWORD);
    second->SetDword("KU", 5);
    // A building entered by hand and in use, with no parcel linked to it. This leads to the third
    // message.
    auto* b = new TKaDataClassObject(&DC_LV_STAVBA);
    b->SetDword("Index", 1);
    b->SetBool("IsManual", true);
    b->SetBool("IsUsed", true);
    second->GetList("Stavby")->Insert(b);
    // The owner entered by hand adds no message, which the comparison with the full list below
    // confirms.
    auto* owner = new TKaDataClassObject(&DC_LV_VLASTNIK);
    owner->SetBool("IsManual", true);
    second->GetList("Vlastnici")->Insert(owner);
    std::vector<TKaString> messages;
    EXPECT_FALSE(CheckLVDeeds(review.get(), messages));
    std::vector<std::string> got;
    for (const TKaString& m : messages)
        got.push_back(Raw(m));
    // The order is part of the check. The messages about a deed begin with its number, or with "LV
    // bez čísla" when it has none; the one about the building names no deed.
    const std::vector<std::string> expected = {
        "123: Na listě vlastnictví musí být vybráno katastrální území.",
        "LV bez čísla: Na listu vlastnictví musí být vyplněno číslo LV.",
        "Na záložce Identifikace nemovitosti chybí vyplněn pozemek na kterém se nachází stavba"};
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(first->GetBool("IsValidated"));
    EXPECT_FALSE(review->GetReviewData()->GetBool("IsValidated"));
}

// The fake relay program as the README starts it, and a parcel of a review
// verified through it.
TEST(CadastreAsANewUser, TheRelayProgramAnswersAVerification)
{
    const fs::path base = fs::temp_directory_path() / ("vestora-newuser-" + std::to_string(getpid()));
    fs::create_directories(base);
    // The pipe carries the standard output of the relay program, from which the test learns the
    // address and the CA.
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const std::string program = std::string(VESTORA_PROGRAM_DIR) + "/../tests/fake_cadastre_relay";
    const std::string fixtures = std::string(VESTORA_TEST_DATA_DIR) + "/katastr";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        // With port 0 the system picks a free port, so the test cannot clash with a relay already
        // running; the real port is read from the printed address. The final null needs the cast,
        // because a variadic function cannot tell which pointer type is meant.
        execl(program.c_str(), program.c_str(), fixtures.c_str(), "0", static_cast<char*>(nullptr));
        // Reached only when the program could not be started. The child must leave at once and not
        // go on as a second copy of the test program; its end also closes the pipe, so the parent
        // stops reading.
        _exit(127);
    }
    // Without this the parent would itself keep the writing end open, and the read below would
    // wait forever if the program ended without printing.
    close(out[1]);
    // The relay ends with the test, however it ends.
    struct Child {
        pid_t pid;
        int fd;
        // SIGTERM makes the program leave its loop, which looks at the stop mark every 200 ms.
        // Waiting for it afterwards leaves no dead process behind. Being a destructor, this also
        // runs when an ASSERT ends the test early.
        ~Child()
        {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
            close(fd);
        }
    } child{pid, out[0]};
    std::string printed;
    char buf[512];
    // A read may return only part of the output, so the pieces are gathered until the CA line
    // shows up; the program prints it last, after the address. The end of the pipe or an error
    // stops the loop, and the check for an empty address then reports what was printed.
    while (printed.find("CA=") == std::string::npos) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        printed.append(buf, static_cast<std::size_t>(n));
    }
    const auto line = [&](const std::string& key) {
        const auto at = printed.find("\n" + key);
        return at == std::string::npos ? std::string()
                                       : printed.substr(at + 1 + key.size(),
                                                        printed.find('\n', at + 1) - at - 1 - key.size());
    };
    const std::string url = line("URL="), ca = line("CA=");
    ASSERT_FALSE(url.empty()) << printed;

    const std::string saved = std::getenv("XDG_CONFIG_DIRS") ? std::getenv("XDG_CONFIG_DIRS") : "";
    setenv("XDG_CONFIG_DIRS", (base / "sys").c_str(), 1);
    WriteFile(base / "sys" / "Tarnel-KVD" / "machine.ini",
              "[Software\\TARNEL-KVD\\Vestora\\Katastr]\r\nURL=" + url + "\r\nCA=" + ca + "\r\n",
              fs::perms::owner_all);
    const fs::path account = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Tarnel-KVD" / "katastr-ucet";
    WriteFile(account, "username=zkouska\npassword=zkouska\n", fs::perms::owner_read | fs::perms::owner_write);

    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    TKaDataObject* deed = review->AddPart()->GetData();
    deed->SetDword("Kód KU", 727181);
    auto* parcel = new TKaDataClassObject(&DC_LV_POZEMEK);
    parcel->SetString("PCKmen", "120");
    parcel->SetString("PCPoddeleni", "4");
    deed->GetList("Pozemky")->Insert(parcel);
    TKaString message;
    // The result is only stored here. The account, the environment and the folder are cleaned up
    // first, since the assertion after them may end the test.
    const bool verified = VerifyLVParcel(parcel, deed, message, false);

    fs::remove(account);
    setenv("XDG_CONFIG_DIRS", saved.c_str(), 1);
    fs::remove_all(base);

    ASSERT_TRUE(verified) << Raw(message);
    EXPECT_TRUE(parcel->GetBool("IsValidated"));
    // The expected values come from the reply file in the fixture folder, which the program sends
    // for this operation, so a change to that file has to be made here as well.
    EXPECT_EQ(Raw(parcel->GetString("Id")), "2450101");
    EXPECT_EQ(parcel->GetDword("Vymera"), 812u);
    EXPECT_EQ(Raw(parcel->GetString("DruhPozemku")), "zastavěná plocha a nádvoří");
    EXPECT_EQ(Raw(parcel->GetString("ZpusobVyuziti")), "společný dvůr");
    EXPECT_EQ(Raw(parcel->GetString("Cislovani")), "Stavební parcela");
    EXPECT_EQ(Raw(parcel->GetString("IdLV")), "88001");
}

}  // namespace

// ---------------------------------------------------------------- waiting

namespace {

// A deed of a review with unverified parcels of the cadastre.
TKaDataObject* DeedWithParcels(TKaReview* review, int count)
{
    // Gives the deed a number and an area, so that the checks of the deed itself have nothing to
    // complain about. The parcels get the indexes 10, 11 and so on and the stems 120, 121 and so
    // on, so each search asks for a different parcel.
    TKaDataObject* deed = review->AddPart()->GetData();
    deed->SetString("Název", "LV 12");
    deed->SetDword("KU", 5);
    deed->SetDword("Kód KU", 727181);
    for (int i = 0; i < count; ++i) {
        auto* p = new TKaDataClassObject(&DC_LV_POZEMEK);
        p->SetDword("Index", 10 + i);
        p->SetByte("IsPomocnaIdent", 1);
        p->SetString("PCKmen", std::to_string(120 + i).c_str());
        deed->GetList("Pozemky")->Insert(p);
    }
    return deed;
}

}  // namespace

// A relay that trickles its reply would hold the window for minutes per
// parcel. The search runs on a worker under a wait window; "Přerušit" ends it
// at once and the rest of the verification with it: no further search is
// sent, the reason is listed once and nothing is taken as verified.
TEST_F(Cadastre, PrerusitEndsTheWholeVerificationAtOnce)
{
    using Clock = std::chrono::steady_clock;
    relay->SetReply("najdiParcelu",
                    KatastrReply("najdiParcelu", "<PARCList><P><idPARC>77</idPARC><vymeraParcely>812</vymeraParcely>"
                                          "</P></PARCList>"));
    // The reply has more than 300 characters, so at 300 ms a byte it would take over a minute and
    // a half; the test can end quickly only if the cancel really cuts it short.
    relay->SetDrip(300);
    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    TKaDataObject* deed = DeedWithParcels(review.get(), 3);
    Clock::time_point pressed;
    int waits = 0;
    // The hook runs while the search waits under its window and plays the user. It first checks
    // the text shown, then lets the search get going, and only then presses the button.
    vestora_test::ScopedHook onWaiting(MessageWindow::OnWaiting, [&](MessageWindow& w) {
        ++waits;
        EXPECT_EQ(Raw(TKaString(w.Form()->Zprava1->Text().c_str())), "Probíhá ověření v katastru nemovitostí ...");
        // Waits until the relay has recorded the request, but no longer than 10 seconds. Messages
        // are processed in between so that the window goes on working while the hook holds the
        // thread.
        const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
        while (relay->Exchanges().empty() && Clock::now() < until) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A further 700 ms let about two bytes of the reply arrive, so the button is pressed in
        // the middle of a reply and not before it starts.
        const Clock::time_point trickling = Clock::now() + std::chrono::milliseconds(700);
        while (Clock::now() < trickling) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Taken just before the click, so the measured time covers the whole way from the press to
        // the return of CheckLVDeed.
        pressed = Clock::now();
        VclTest::Click(w.Form()->BPrerusit, 10, 10);
    });
    int counter = 1;
    std::vector<TKaString> messages;
    const bool verified = CheckLVDeed(review.get(), deed, counter, messages, false, 2, false);
    const Clock::time_point ended = Clock::now();
    onWaiting.Restore();

    EXPECT_FALSE(verified);
    // A single wait for three parcels shows that the second and third searches were not even
    // begun.
    EXPECT_EQ(waits, 1);
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(ended - pressed).count();
    std::printf("[ figure ] a trickling cadastre search ended %lld ms after \"Přerušit\"\n", ms);
    EXPECT_LT(ms, 10000) << "long before the reply's end (over a minute)";
    EXPECT_EQ(relay->Exchanges().size(), 1u) << "no search after the cancel";
    EXPECT_EQ(std::count(messages.begin(), messages.end(), TKaString(kKatastrCancelledText)), 1);
    TKaList* parcels = deed->GetList("Pozemky");
    for (unsigned short i = 0; i < parcels->GetSize(); ++i)
        EXPECT_FALSE(parcels->GetItem(i)->GetInternalData()->GetBool("IsValidated"));
}

// A relay that cannot be reached is told once for the whole verification,
// in Czech (not the transfer library's "Empty reply from server" or the
// like), and the other parcels do not wait for it again.
TEST_F(Cadastre, AnUnreachableRelayIsToldOncePerVerificationInCzech)
{
    struct Case {
        const char* what;
        bool stop;  // nobody listening; otherwise the relay closes without a reply
        const char* reason;
    } cases[] = {
        {"closed without a reply", false, "server ukončil spojení bez úplné odpovědi"},
        {"nobody listening", true, "k serveru se nepodařilo připojit"},
    };
    // The order of the cases matters: after Stop nothing listens any more, so the relay that hangs
    // up has to be tried first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stop)
            relay->Stop();
        else
            relay->SetHangUp(true);
        auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
        TKaDataObject* deed = DeedWithParcels(review.get(), 4);
        // The count is taken before the check so that only new exchanges are compared. A stopped
        // relay cannot record one, so its case uses 0 and skips the comparison at the end.
        const std::size_t before = c.stop ? 0 : relay->Exchanges().size();
        int counter = 1;
        std::vector<TKaString> messages;
        EXPECT_FALSE(CheckLVDeed(review.get(), deed, counter, messages, false, 2, false));
        const std::string expected = std::string("Volání funkce dálkového přístupu do katastru skončilo s chybou: ") +
                                     c.reason +
                                     ". \r\n\r\nSlužba katastru nemovitostí může být dočasně nedostupná nebo může "
                                     "být problém s Vaším internetovým připojením.";
        int told = 0;
        for (const TKaString& m : messages) {
            const std::string text = Raw(m);
            // Counts the messages equal to the full expected text. With four parcels, a reason
            // repeated for each of them would give 4 instead of 1.
            told += text == expected ? 1 : 0;
            for (const char* english : {"Empty reply", "Couldn't connect", "Failed to connect", "from server"})
                EXPECT_EQ(text.find(english), std::string::npos) << text;
        }
        EXPECT_EQ(told, 1);
        if (!c.stop)
            EXPECT_EQ(relay->Exchanges().size() - before, 1u) << "the other parcels did not try again";
    }
}

namespace {

// Whether a wait window is on the screen.
bool WaitWindowShown()
{
    // Goes through the forms the screen knows and looks for a visible one of the message type; a
    // form that exists but is hidden does not count.
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (dynamic_cast<TFMessage*>(Screen->Forms(i)) && Screen->Forms(i)->Visible())
            return true;
    return false;
}

// Records whether a wait window stood over each choice.
struct ChoiceWatch : ScriptedWindow {
    std::vector<bool> waitShown;
    int ChooseParcel(const std::vector<ISKNParcelaDef>& records) override
    {
        // The state is noted before the scripted answer is given, that is, at the moment the user
        // would see the question.
        waitShown.push_back(WaitWindowShown());
        return ScriptedWindow::ChooseParcel(records);
    }
};

}  // namespace

// The identifying numbers of the parcel each search asked for, as the relay
// answers them.
const std::string kKatastrTestAskedParcel = "<katuzeKod>{{katastrUzemiKod}}</katuzeKod><kmenoveCisloPar>{{kmenoveCislo}}"
                                 "</kmenoveCisloPar><poddeleniCislaPar>{{poddeleni}}</poddeleniCislaPar>";

// The searches of one verification wait in one wait window: it is shown at
// the first, stands modal through the others, and goes once at the end; it
// does not flicker between parcels. A choice asked of the user is not
// hidden under it: it goes before, and the next search shows it again.
TEST_F(Cadastre, OneWaitWindowStandsThroughAVerification)
{
    struct Case {
        const char* name;
        std::string list;
        int parcels;
        // One window serves the three searches when nothing is asked. In the second case both
        // records match the parcel asked for, so each of the two parcels needs a choice; the
        // window is taken down for it, and the next search makes a second one.
        int windows;  // wait windows made
        int choices;
    } cases[] = {
        {"one record each",
         "<PARCList><P><idPARC>77</idPARC><vymeraParcely>812</vymeraParcely>" + kKatastrTestAskedParcel + "</P></PARCList>", 3,
         1, 0},
        {"a choice each",
         "<PARCList><P><idPARC>77</idPARC>" + kKatastrTestAskedParcel + "</P><P><idPARC>78</idPARC>" + kKatastrTestAskedParcel +
             "</P></PARCList>",
         2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        relay->SetReply("najdiParcelu", KatastrReply("najdiParcelu", c.list));
        // Slow enough for every search to be seen waiting.
        relay->SetDrip(1);
        ChoiceWatch window;
        // The answers count from zero: the first parcel gets record 1, which is 78, and the second
        // record 0, which is 77. The case without choices leaves them unused.
        window.choices = {1, 0};
        // Declared after the window it points to, so at the end of the round the old pointer is
        // back before the window is destroyed.
        vestora_test::ScopedHook evalWindow(KatastrEvalWindow(), static_cast<IKatastrEval*>(&window));
        auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
        TKaDataObject* deed = DeedWithParcels(review.get(), c.parcels);
        // The relay is shared by both cases, so the searches are counted from here.
        const std::size_t sent = relay->Exchanges().size();
        int windows = 0, waits = 0, shows = 0, hides = 0;
        bool shownAndModal = true;
        vestora_test::ScopedHook onWaiting(MessageWindow::OnWaiting, [&](MessageWindow& w) {
            ++waits;
            shownAndModal = shownAndModal && w.Form() && w.Form()->Visible() && w.Form()->IsShownModal();
            // A handler already on OnHide marks a window seen at an earlier search, so each window
            // is counted once, however many searches wait in it.
            if (!w.Form() || w.Form()->OnHide)
                return;
            ++windows;
            // Attached when the window is already visible, so the first showing is not counted and
            // any count here means that it was hidden and shown again.
            w.Form()->OnShow = [&shows](TObject*) { ++shows; };
            w.Form()->OnHide = [&hides](TObject*) { ++hides; };
        });
        int counter = 1;
        std::vector<TKaString> messages;
        const bool verified = CheckLVDeed(review.get(), deed, counter, messages, false, 2, false);
        onWaiting.Restore();

        EXPECT_TRUE(verified);
        // The hook runs for each search, while the number of windows checked below may be smaller;
        // the difference between the two is the shared window.
        EXPECT_EQ(waits, c.parcels);
        EXPECT_EQ(relay->Exchanges().size() - sent, static_cast<std::size_t>(c.parcels));
        EXPECT_TRUE(shownAndModal);
        EXPECT_EQ(windows, c.windows);
        EXPECT_EQ(shows, 0) << "shown again between searches";
        // Each window goes away exactly once: at the end of the verification or before a choice.
        EXPECT_EQ(hides, c.windows);
        EXPECT_FALSE(WaitWindowShown()) << "left standing after the verification";
        // Compares the length as well as the values: there must be as many questions as planned,
        // and none with a wait window above it.
        EXPECT_EQ(window.waitShown, std::vector<bool>(c.choices, false))
            << "a choice under the wait window";
        TKaList* parcels = deed->GetList("Pozemky");
        for (unsigned short i = 0; i < parcels->GetSize(); ++i)
            EXPECT_TRUE(parcels->GetItem(i)->GetInternalData()->GetBool("IsValidated")) << i;
        // The expected identifier tells the two cases apart: without a choice the only record, 77,
        // is taken, and with one the first answer picks 78.
        EXPECT_EQ(Raw(parcels->GetItem(0)->GetInternalData()->GetString("Id")), c.windows == 1 ? "77" : "78");
    }
}

// One deadline for the whole verification ("Casovy limit" of the system
// configuration): a trickling relay ends there with its text.
TEST_F(Cadastre, AVerificationEndsAtItsDeadline)
{
    Configure("URL=" + relay->Url() + "\r\nCA=" + pki->CaFile() + "\r\nCasovy limit=2\r\n");
    relay->SetReply("najdiParcelu",
                    KatastrReply("najdiParcelu", "<PARCList><P><idPARC>77</idPARC></P></PARCList>"));
    // At 100 ms a byte, a reply of more than 300 characters needs over 30 seconds, far beyond the
    // limit of 2 seconds. Since bytes keep coming, only a limit on the total time can end it; one
    // on silence between bytes would not.
    relay->SetDrip(100);
    auto review = std::make_unique<TKaReview>(GetReviewTypeQuorvia());
    TKaDataObject* deed = DeedWithParcels(review.get(), 2);
    const auto start = std::chrono::steady_clock::now();
    TKaString message;
    TKaDataObject* parcel = deed->GetList("Pozemky")->GetItem(0)->GetInternalData();
    EXPECT_FALSE(VerifyLVParcel(parcel, deed, message, false));
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    // The number of seconds in the text is the configured limit, so it changes together with the
    // "Casovy limit" above.
    EXPECT_EQ(Raw(message), "Ověření v katastru nemovitostí nebylo dokončeno do 2 s, a proto bylo ukončeno. Služba "
                          "katastru nemovitostí může být přetížená nebo nedostupná.");
    // The bound lies well above the limit of 2 seconds, to leave room for a slow machine, and
    // still well below the time the full reply would take.
    EXPECT_LT(seconds, 10) << "the reply would have taken much longer";
    EXPECT_FALSE(parcel->GetBool("IsValidated"));
}
