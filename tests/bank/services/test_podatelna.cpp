// The e-filing client against the loopback service: messages, replies,
// failures, logs and the signature.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <openssl/pkcs12.h>

#include <filesystem>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include <cstdio>
#include <thread>

#include "FakeDorvena.h"
#include "SignerPki.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/MessageWindow.h"
#include "platform/vcl/Testing.h"
#include "bank/services/Podatelna.h"
#include "platform/crypto/CmsSigner.h"
#include "platform/win/Codepage.h"

namespace fs = std::filesystem;
using efiling::AddDokumentNewPodani;
using efiling::AddPodaniEditOdeslano;
using efiling::AddPodaniEditPodepsano;
using efiling::AddPodaniFilterPodatelna;
using efiling::AddPodaniNew;
using efiling::AddPodaniTypFilter;
using efiling::AddPodaniViewStav;
using efiling::Base64Lines;
using efiling::BeginSoapEnvelope;
using efiling::DecodeToSignPart;
using efiling::EndSoapEnvelope;
using efiling::FiledRecently;
using efiling::FileSubmission;
using efiling::FilingLogStep;
using efiling::FormatRegisterDate;
using efiling::InFilterPeriod;
using efiling::JoinLines;
using efiling::NextRegisterNumber;
using efiling::NumberAfterTag;
using efiling::ParseFilterPodani;
using efiling::ParseRegisterDate;
using efiling::ParseTypyPodani;
using efiling::ServiceFaultText;
using efiling::SignToSignPart;
using efiling::SoapFaultText;
using efiling::TEFilingSettings;
using efiling::TextBetween;
using efiling::TFilingEvents;
using efiling::TFilingRequest;
using efiling::TLines;
using efiling::Today;
using efiling::TPodatelna;
using efiling::TSeznamFilterPodani;
using efiling::TSeznamTypuPodani;
using efiling::WinInetErrorText;

namespace {

// The same namespace goes into the SOAPAction header and the xmlns attribute of the requests, and
// the loopback service is built with it too. A change here therefore moves the expected texts and
// the service together, but not the client, so a mismatch shows up in the byte comparisons.
const std::string kPodatelnaNs = "http://www.dorvena.cz/soap/";
// The client's layout is part of what is compared: CRLF line ends, two blanks before the Body and
// four before the operation element that the tests put between this head and kTail. Reformatting
// this text breaks the exact comparisons even though the XML would mean the same.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n"
    "  <soap:Body>\r\n";
const std::string kTail = "  </soap:Body>\r\n</soap:Envelope>\r\n";

// A file that cannot be opened gives an empty string, not an error. A check that some text is
// absent from a log thus proves something only together with a check that the file exists or holds
// another text.
std::string ReadAll(const fs::path& p)
{
    // Binary mode keeps CRLF and damaged bytes as they are on disk; the logs and the register
    // files are compared byte for byte.
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Builds a private world for a test: a folder of its own, a running loopback service, a signer's
// certificate and a client pointed at them. Two certificate authorities are in play. pki issues
// the server's certificate, which the client checks; signer->caFile is the authority of the
// signing certificate, which the service checks. Tests use one in place of the other to provoke a
// refusal.
class EFiling : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number in the name keeps test processes running side by side out of each
        // other's files. Numbers are reused by the system, hence the removal of a leftover folder
        // before it is created afresh.
        base = fs::temp_directory_path() / ("vestora-efiling-" + std::to_string(getpid()));
        fs::remove_all(base);
        fs::create_directories(base);
        pki = std::make_unique<loopback::TestPki>(base.string());
        signer = std::make_unique<SignerPki>(base, "heslo");
        // The service takes the server's certificate from pki and the authority for signatures
        // from signer, so both must exist first. Its port is known only once it has been built,
        // which is why the settings are filled in after it.
        service = std::make_unique<fakedorvena::FakeDorvena>(*pki, kPodatelnaNs, signer->caFile);
        settings.Host = "127.0.0.1";
        settings.Port = service->Port();
        settings.CaFile = pki->CaFile();
        settings.ZLogFile = (base / "Dorvena.log").string();
        settings.ELogFile = (base / "DorvenaError.log").string();
        settings.Certificate = signer->p12;
        settings.Passphrase = "heslo";
        // Tests that change settings later call SetSettings again before the next exchange; keep
        // to that order, as the fixture's copy and the client's are handed over here and not
        // linked by anything visible in the tests.
        client.SetSettings(settings);
        // FilingLogStep is a global whose text becomes a line of the request log. Without clearing
        // it, a step set by one test would appear in the log that a later test compares from its
        // first byte.
        FilingLogStep.clear();
    }
    // The register in base/data, loaded as at start-up; the folder's path.
    std::string LoadRegister()
    {
        // The closing slash matters: the tests append file names straight to the returned path, as
        // in dir + "Podatelna.dat".
        const std::string dir = (base / "data").string() + "/";
        fs::create_directories(dir);
        client.SetFolders(dir, "");
        client.LoadRegisterAtStart();
        return dir;
    }
    void TearDown() override
    {
        // The service is stopped before the folder goes, because it was started with certificate
        // files from that folder. Resetting it here also ends it before the pki object it was
        // given a reference to.
        service.reset();
        fs::remove_all(base);
    }
    // A failed exchange in the program's words, with the address tried.
    std::string Tried(const std::string& what) const
    {
        // The port is read from settings at the moment of the call, so a test that moves the
        // client to another port must set settings.Port before it asks for the expected text. The
        // final full stop is added here; pass the reason without one.
        return "Spojení se službou Dorvena na adrese https://127.0.0.1:" + std::to_string(settings.Port) +
               "/soap/dorvenaconnector.asmx se nezdařilo: " + what + ".";
    }
    fs::path base;
    std::unique_ptr<loopback::TestPki> pki;
    std::unique_ptr<SignerPki> signer;
    std::unique_ptr<fakedorvena::FakeDorvena> service;
    TEFilingSettings settings;
    // Declared last, so it is destroyed first, while the settings and the certificate objects it
    // was set up from still exist.
    TPodatelna client;
};

}  // namespace

// ------------------------------------------------------------- messages

TEST(EFilingMessages, BodiesAreByteExactWithCrLf)
{
    TLines body, header;
    BeginSoapEnvelope(body, header, "PodaniTyp_Filter");
    AddPodaniTypFilter(body);
    EndSoapEnvelope(body);
    // The SOAPAction value is the namespace directly followed by the operation name, inside double
    // quotes. JoinLines ends the last line with CRLF as well, so the expected text does too.
    EXPECT_EQ(JoinLines(header), "SOAPAction: \"" + kPodatelnaNs + "PodaniTyp_Filter\"\r\nContent-Type: text/xml; charset=utf-8\r\n");
    // An operation without parameters is written as one self-closing element with a blank before
    // the slash, not as an opening and a closing tag.
    EXPECT_EQ(JoinLines(body), kHead + "    <PodaniTyp_Filter xmlns=\"" + kPodatelnaNs + "\" />\r\n" + kTail);

    // Begin empties what a former request left.
    BeginSoapEnvelope(body, header, "Podani_Filter_Podatelna");
    // The number lands in the ID element alone. The other criteria are still written: state and
    // type as empty elements and both dates as the first day of year 1, so leaving them out of the
    // body would change the request.
    AddPodaniFilterPodatelna(body, 42);
    EndSoapEnvelope(body);
    EXPECT_EQ(header.size(), 2u);
    EXPECT_EQ(JoinLines(body), kHead + "    <Podani_Filter_Podatelna xmlns=\"" + kPodatelnaNs +
                                   "\">\r\n"
                                   "      <ID_PodaniStav></ID_PodaniStav>\r\n"
                                   "      <Key_PodaniTyp></Key_PodaniTyp>\r\n"
                                   "      <From_DatumPoriz>0001-01-01T00:00:00</From_DatumPoriz>\r\n"
                                   "      <To_DatumPoriz>0001-01-01T00:00:00</To_DatumPoriz>\r\n"
                                   "      <ID>42</ID>\r\n"
                                   "    </Podani_Filter_Podatelna>\r\n" +
                                   kTail);

    // Each case gives the lines of one operation without the envelope. Texts arrive in code page
    // 1250 and leave as UTF-8 with markup escaped: "č" becomes C4 8D and "&" becomes "&amp;".
    // Document content is encoded here, "ABCD" giving "QUJDRA==" with a CRLF before the closing
    // tag, whereas a signature is passed through as it came, with no line break added.
    struct Case {
        std::function<void(TLines&)> add;
        std::string lines;
    } cases[] = {
        {[](TLines& b) { AddPodaniNew(b, "Odhad č. 12 & <spol>", 0); },
         "    <Podani_New xmlns=\"" + kPodatelnaNs +
             "\">\r\n      <Predmet>Odhad \xC4\x8D. 12 &amp; &lt;spol&gt;</Predmet>\r\n      "
             "<ID_PodaniTyp>0</ID_PodaniTyp>\r\n    </Podani_New>\r\n"},
        {[](TLines& b) { AddPodaniViewStav(b, 7); },
         "    <Podani_View_Stav xmlns=\"" + kPodatelnaNs + "\">\r\n      <ID>7</ID>\r\n    </Podani_View_Stav>\r\n"},
        {[](TLines& b) { AddPodaniEditOdeslano(b, 7); },
         "    <Podani_Edit_Odeslano xmlns=\"" + kPodatelnaNs + "\">\r\n      <ID>7</ID>\r\n    </Podani_Edit_Odeslano>\r\n"},
        {[](TLines& b) { AddPodaniEditPodepsano(b, 7, "MIIB+/=="); },
         "    <Podani_Edit_Podepsano xmlns=\"" + kPodatelnaNs +
             "\">\r\n      <ID>7</ID>\r\n      <SignPart>MIIB+/==</SignPart>\r\n    </Podani_Edit_Podepsano>\r\n"},
        {[](TLines& b) { AddDokumentNewPodani(b, 5, "A&B.pdf", "PDF", "ABCD", "Priloha"); },
         "    <Dokument_New_Podani xmlns=\"" + kPodatelnaNs +
             "\">\r\n      <ID_Podani>5</ID_Podani>\r\n      <DisplayName>A&amp;B.pdf</DisplayName>\r\n"
             "      <Obsah>PDF</Obsah>\r\n      <ObsahBase64>QUJDRA==\r\n</ObsahBase64>\r\n"
             "      <ID_DokumentTyp>Priloha</ID_DokumentTyp>\r\n    </Dokument_New_Podani>\r\n"},
    };
    for (const Case& c : cases) {
        // A fresh list for each case is needed because the Add functions append; without
        // BeginSoapEnvelope nothing would remove the former case's lines.
        TLines b;
        c.add(b);
        EXPECT_EQ(JoinLines(b), c.lines);
    }
}

TEST(EFilingMessages, Base64LinesOfEighty)
{
    // Empty content gives no line at all, not a lone CRLF. A single byte gives a padded group and
    // its line end.
    EXPECT_EQ(Base64Lines(""), "");
    EXPECT_EQ(Base64Lines("A"), "QQ==\r\n");
    // 60 bytes make exactly one line of 80; 61 begin a second one.
    const std::string sixty(60, '\0');
    // Three zero bytes encode to "AAAA", so 60 of them give 60 / 3 * 4 = 80 letters, a full line
    // with one CRLF and no empty line after it.
    EXPECT_EQ(Base64Lines(sixty), std::string(80, 'A') + "\r\n");
    // The 61st byte, FF, fills one 6-bit group with ones, "/", and leaves two bits for the next,
    // "w", followed by two padding signs. It stands on a second line with its own CRLF.
    EXPECT_EQ(Base64Lines(sixty + "\xFF"), std::string(80, 'A') + "\r\n/w==\r\n");

    // A large document is joined in its own buffer: the same text as a copy.
    TLines body, header;
    BeginSoapEnvelope(body, header, "Dokument_New_Podani");
    // 300,000 zero bytes become 400,000 letters in 5,000 lines, large enough to take the path that
    // the joining of a big document is meant for, and regular enough that the first and last lines
    // are known.
    AddDokumentNewPodani(body, 9, "big.pdf", "PDF", std::string(300000, '\0'), "Priloha");
    EndSoapEnvelope(body);
    // The copying call must come first: the second one receives the list as an rvalue and may
    // empty it.
    const std::string copied = JoinLines(body);
    const std::string moved = JoinLines(std::move(body));
    EXPECT_EQ(moved.size(), copied.size());
    // Compared inside EXPECT_TRUE so that a mismatch reports false and does not print two texts of
    // over 400,000 characters.
    EXPECT_TRUE(moved == copied);
    EXPECT_EQ(copied.rfind(kHead, 0), 0u);
    EXPECT_NE(copied.find("      <ObsahBase64>" + std::string(80, 'A') + "\r\n"), std::string::npos);
    // Joined at the end as well: the last Base64 line keeps its CRLF before the closing tag, and
    // the following element starts on its own line with the usual indent.
    EXPECT_NE(copied.find(std::string(80, 'A') + "\r\n</ObsahBase64>\r\n      <ID_DokumentTyp>Priloha</ID_DokumentTyp>\r\n"
                                                 "    </Dokument_New_Podani>\r\n" + kTail),
              std::string::npos);
}

// ------------------------------------------------------------- replies

TEST(EFilingReplies, NumbersAndTexts)
{
    // The number is read from the digits right after the tag and ends at the first other
    // character, so "12abc" is 12. No digits and no tag both give 0. A value past the largest int
    // gives no number at all instead of a wrapped one: 2147483647 is accepted, 2147483648 is not.
    struct Case {
        std::string reply;
        std::optional<int> id;
    } cases[] = {
        {"<a><ID>12abc</ID></a>", 12}, {"<ID>x</ID>", 0}, {"<Nic/>", 0},
        {"<ID>2147483647</ID>", 2147483647}, {"<ID>2147483648</ID>", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberAfterTag(c.reply, "<ID>"), c.id) << c.reply;
    EXPECT_EQ(TextBetween("<S>Prevzato</S>", "<S>", "</S>"), "Prevzato");
    // Without the closing tag the result is empty, not the rest of the reply, so a reply cut short
    // does not pass for a complete value.
    EXPECT_EQ(TextBetween("<S>Prevzato", "<S>", "</S>"), "");
}

TEST(EFilingReplies, TypeListInReplyOrder)
{
    // The same list and error are used for all three calls. That shows the parser starts from an
    // empty list: after three types, a reply without records leaves none.
    TSeznamTypuPodani list;
    std::string error;
    const std::string reply = "<r><T><ID>3</ID><Key>Obecne</Key><DisplayName>Obecné</DisplayName></T>"
                              "<T><ID>1</ID><Key>Odhad</Key><DisplayName>Odhad</DisplayName></T>"
                              "<T><ID>9</ID><Key>X</Key><DisplayName>Y</DisplayName></T></r>";
    ASSERT_TRUE(ParseTypyPodani(reply, list, error));
    ASSERT_EQ(list.size(), 3u);
    // The identifiers 3, 1, 9 are out of order on purpose; the list follows the reply and is not
    // sorted.
    EXPECT_EQ(list[0].ID, 3);
    EXPECT_EQ(list[0].Key, "Obecne");
    EXPECT_EQ(list[1].ID, 1);
    EXPECT_EQ(list[2].DisplayName, "Y");
    // A reply without a single record is a success with an empty list and no error text, which
    // callers can tell from a failed parse by the return value.
    EXPECT_TRUE(ParseTypyPodani("<r/>", list, error));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(error.empty());
    // A record cut short is an error, not a loop or a half list.
    EXPECT_FALSE(ParseTypyPodani("<ID>1</ID><Key>a</Key><DisplayName>b", list, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(list.empty());
}

TEST(EFilingReplies, SubmissionListDecodesReasonFromUtf8)
{
    TSeznamFilterPodani list;
    std::string error;
    // The records follow each other with no element around them. The literal is split after \x99
    // because a hexadecimal escape takes in all following hex digits, and the "e" of the next word
    // would become part of it.
    const std::string reply =
        "<ID>5</ID><CP>CP1</CP><Predmet>P</Predmet><ID_PodaniStav>Odmitnuto</ID_PodaniStav>"
        "<DatumPrevzeti>2026-01-02T10:00:00</DatumPrevzeti><DuvodOdmitnuti>Chyb\xC3\xAD podpis \xC5\x99"
        "editele</DuvodOdmitnuti>"
        "<ID>6</ID><CP>CP2</CP><Predmet>Q</Predmet><ID_PodaniStav>Prevzato</ID_PodaniStav>"
        "<DatumPrevzeti></DatumPrevzeti><DuvodOdmitnuti></DuvodOdmitnuti>"
        "<ID>7</ID><CP/><Predmet/><ID_PodaniStav/><DatumPrevzeti/><DuvodOdmitnuti>\xC3(</DuvodOdmitnuti>";
    ASSERT_TRUE(ParseFilterPodani(reply, list, error)) << error;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].ID, 5);
    EXPECT_EQ(list[0].ID_PodaniStav, "Odmitnuto");
    EXPECT_EQ(list[0].DatumPrevzeti, "2026-01-02T10:00:00");
    // The reply's UTF-8 has become the program's single-byte letters; the expected literal is in
    // the source file's own code page.
    EXPECT_EQ(list[0].DuvodOdmitnuti, "Chybí podpis ředitele");
    EXPECT_EQ(list[1].DuvodOdmitnuti, "");  // not the former record's
    EXPECT_EQ(list[1].ID_PodaniStav, "Prevzato");
    // A reason that is not valid UTF-8, here C3 followed by a bracket, costs only its own text.
    // The record stays in the list and the parse succeeds.
    EXPECT_EQ(list[2].DuvodOdmitnuti, "");  // no valid UTF-8

    // In a list an identifier must be a number and nothing else: "12abc" fails here, although
    // NumberAfterTag reads it as 12. The error names the element that could not be read.
    EXPECT_FALSE(ParseFilterPodani("<ID>12abc</ID><DuvodOdmitnuti></DuvodOdmitnuti>", list, error));
    EXPECT_NE(error.find("<ID>"), std::string::npos);
    EXPECT_TRUE(list.empty());
}

TEST(EFilingReplies, FaultTextAndErrorCodes)
{
    std::string text;
    ASSERT_TRUE(SoapFaultText(fakedorvena::Envelope("<soap:Fault><faultcode>soap:Server</faultcode>"
                                                    "<faultstring>Chyba</faultstring></soap:Fault>"),
                              text));
    EXPECT_EQ(text, "Volání funkce Dorveny skončilo neúspěšně\r\n\r\nChybový kód: soap:Server\r\n\r\nPopis chyby:\r\nChyba");
    // SoapFaultText does not take this fault written with the prefix "s". ServiceFaultText, tested
    // below, does accept that prefix when the envelope declares it for the SOAP namespace.
    EXPECT_FALSE(SoapFaultText("<s:Envelope><s:Body><s:Fault><faultcode>x</faultcode></s:Fault></s:Body></s:Envelope>",
                               text));

    // The service's own refusal: HTTP 500 and the fault in the envelope's
    // body, whatever prefix the envelope uses.
    const std::string fault = fakedorvena::Envelope("<soap:Fault><faultcode>soap:Client</faultcode>"
                                                    "<faultstring>Podpis odmitnut</faultstring></soap:Fault>");
    // A refusal needs three things at once: status 500, an envelope in the SOAP namespace and a
    // fault directly in its body. The gateway cases send the very same fault text with another
    // status, so the status alone decides them; the last three have status 500 and fail on the
    // reply's structure.
    struct Case {
        const char* what;
        int status;
        std::string reply;
        const char* code;  // the refusal's code as shown; none: no refusal
    } cases[] = {
        {"the service's fault", 500, fault, "soap:Client"},
        {"another prefix", 500,
         "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault><faultcode>s:Client"
         "</faultcode><faultstring>Podpis odmitnut</faultstring></s:Fault></s:Body></s:Envelope>",
         "s:Client"},
        {"a gateway's 502", 502, fault, nullptr},
        {"a gateway's 503", 503, fault, nullptr},
        {"a gateway's 504", 504, fault, nullptr},
        {"status 200", 200, fault, nullptr},
        {"a page with the fault's text", 500, "<html><body><soap:Fault>x</soap:Fault></body></html>", nullptr},
        {"not XML", 500, "Internal error <soap:Fault>", nullptr},
        {"a fault beside the body", 500,
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Fault/><soap:Body/>"
         "</soap:Envelope>",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A leftover text in the argument proves that the function empties it when it finds no
        // refusal; otherwise the old message could be shown as a new one.
        text = "stale";
        EXPECT_EQ(ServiceFaultText(c.status, c.reply, text), c.code != nullptr);
        if (c.code)
            EXPECT_EQ(text, std::string("Volání funkce Dorveny skončilo neúspěšně\r\n\r\nChybový kód: ") + c.code +
                                "\r\n\r\nPopis chyby:\r\nPodpis odmitnut");
        else
            EXPECT_EQ(text, "");
    }

    // A code without a text of its own gives an empty string.
    EXPECT_EQ(WinInetErrorText(12056), "");
    // Czech texts in the Czech boxes.
    EXPECT_EQ(WinInetErrorText(12170), "Certifikát SSL byl odvolán.");
    EXPECT_EQ(WinInetErrorText(12002), "Časový limit požadavku vypršel.");
    EXPECT_EQ(WinInetErrorText(12030), "Server ukončil spojení bez úplné odpovědi.");
}

// ------------------------------------------------------------- exchanges

TEST_F(EFiling, SubmissionAgainstTheServiceSendsExactRequest)
{
    std::string error;
    // One call makes two exchanges: the type list is fetched first, the key "Obecne" is looked up
    // in it, and the identifier found, 3, goes into the new submission. The return value is the
    // number the service gave the submission.
    EXPECT_EQ(client.PodaniNew("Odhad 1/2026", "Obecne", error), 101);
    EXPECT_TRUE(error.empty()) << error;
    auto x = service->Exchanges();
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ(x[0].operation, "PodaniTyp_Filter");
    // With the type query dropped, index 0 is the Podani_New exchange for all checks that follow.
    x.erase(x.begin());
    EXPECT_EQ(x[0].operation, "Podani_New");
    // The request head is compared by pieces since it also holds lines that depend on the run,
    // such as the port; the body below is compared whole.
    EXPECT_NE(x[0].head.find("POST /soap/dorvenaconnector.asmx "), std::string::npos);
    EXPECT_NE(x[0].head.find("SOAPAction: \"" + kPodatelnaNs + "Podani_New\"\r\n"), std::string::npos);
    EXPECT_NE(x[0].head.find("Content-Type: text/xml; charset=utf-8\r\n"), std::string::npos);
    EXPECT_EQ(x[0].body, kHead + "    <Podani_New xmlns=\"" + kPodatelnaNs +
                             "\">\r\n      <Predmet>Odhad 1/2026</Predmet>\r\n      <ID_PodaniTyp>3</ID_PodaniTyp>\r\n"
                             "    </Podani_New>\r\n" + kTail);

    // A chunked reply is read whole.
    service->SetReply("Podani_View_Stav",
                      {200, fakedorvena::Envelope("<R><ID_PodaniStav>Prevzato</ID_PodaniStav></R>"), true});
    // The third field of a reply asks for chunked transfer, so the state has to be found in a body
    // whose length was not announced.
    EXPECT_EQ(client.PodaniViewStav(101, error), "Prevzato");
    EXPECT_TRUE(error.empty()) << error;
    // No "<ID>" in a reply is submission 0 without an error.
    service->SetReply("Podani_New", {200, fakedorvena::Envelope("<R/>")});
    EXPECT_EQ(client.PodaniNew("x", "Obecne", error), 0);
    EXPECT_TRUE(error.empty()) << error;
}

TEST_F(EFiling, FailuresGiveTheirTexts)
{
    // In the replies, the number after the "false" is the announced length, so 100000 makes the
    // connection end too early. The HTML cases show where the message takes its words: with status
    // 500 from the page's visible text, with status 200 from its title, with "&amp;" decoded and
    // the line end trimmed. A text that continues with details of the reader is compared by its
    // start.
    struct Case {
        const char* what;
        fakedorvena::Reply reply;
        std::string error;  // the whole text, or its start when prefix
        bool prefix;
    } cases[] = {
        {"fault with HTTP 500",
         {500, fakedorvena::Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Chyba"
                                     "</faultstring></soap:Fault>")},
         "Volání funkce Dorveny skončilo neúspěšně\r\n\r\nChybový kód: soap:Server\r\n\r\nPopis chyby:\r\nChyba",
         false},
        {"HTML error page", {500, "<html><body>Internal error</body></html>"},
         "Služba Dorvena odpověděla chybou HTTP 500: Internal error", false},
        {"an HTML page with 200 says its title",
         {200, Cp1250ToUtf8("<!DOCTYPE html><html><head><title>Přihlášení &amp; ověření\n</title></head><body>x"
                            "</body></html>")},
         "Služba Dorvena odpověděla chybou: Přihlášení & ověření", false},
        {"status 200 without envelope", {200, "<odpoved>ok</odpoved>"}, "Odpověď služby Dorvena nelze přečíst: ", true},
        {"body shorter than announced", {200, fakedorvena::Envelope("<ID>5</ID>"), false, 100000},
         Tried("server ukončil spojení bez úplné odpovědi"), false},
        {"number out of range", {200, fakedorvena::Envelope("<ID>99999999999</ID>")},
         "Odpověď služby Dorvena nelze přečíst: ", true},
    };
    for (const Case& c : cases) {
        // Just the second exchange is altered; the type query still gets the service's usual
        // answer, so the failure belongs to Podani_New.
        service->SetReply("Podani_New", c.reply);
        std::string error;
        // Zero is also what a readable reply without "<ID>" gives, so the number alone does not
        // tell a failure; the error text does.
        EXPECT_EQ(client.PodaniNew("x", "Obecne", error), 0) << c.what;
        if (c.prefix)
            EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << ": " << error;
        else
            EXPECT_EQ(error, c.error) << c.what;
    }

    // A reply over its cap.
    settings.MaxReply = 1 << 20;
    client.SetSettings(settings);
    // Two MiB of blanks behind a valid identifier: the number could have been read, but a reply
    // over the cap is refused as a whole. The message states the limit, 1 << 20 bytes, as 1 MiB.
    service->SetReply("Podani_New", {200, fakedorvena::Envelope("<ID>5</ID>" + std::string(2 << 20, ' '))});
    std::string error;
    EXPECT_EQ(client.PodaniNew("x", "Obecne", error), 0);
    EXPECT_EQ(error, "Odpověď služby Dorvena je delší než 1 MiB, a proto nebyla přečtena.");
}

// A fault with a long text: the box shows its first 300 characters in the
// service's own letters, on one line, and "…"; the error log keeps the whole
// reply. A text of 630 kB the same.
TEST_F(EFiling, ALongFaultIsShownShortInItsOwnLettersAndWholeInTheErrorLog)
{
    settings.ELogEnabled = true;
    client.SetSettings(settings);
    std::string sentence = "Chyba podání číslo 7\nna řádku ";  // 30 characters, a line break in it
    // Holds as long as the source's accented letters take one byte each. Were this file saved as
    // UTF-8, the literal would be longer and the counts of 299 and 300 below would no longer fit,
    // so this check stops the test first.
    ASSERT_EQ(sentence.size(), 30u);
    struct Case {
        const char* what;
        std::size_t times;
    } cases[] = {{"600 characters", 20}, {"630 kB", 21000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string description;
        for (std::size_t i = 0; i < c.times; ++i)
            description += sentence;
        // The error log is deleted between the cases; otherwise the second search could be met by
        // text that the first case left.
        fs::remove(settings.ELogFile);
        service->SetReply("Podani_New", {500, fakedorvena::Envelope("<soap:Fault><faultcode>soap:Server</faultcode>"
                                                                    "<faultstring>" + Cp1250ToUtf8(description) +
                                                                    "</faultstring></soap:Fault>")});
        std::string error;
        EXPECT_EQ(client.PodaniNew("x", "Obecne", error), 0);
        // Ten times "Chyba podání číslo 7 na řádku" with one blank between,
        // 299 characters, then the blank before the 11th cut off.
        std::string shown;
        for (int i = 0; i < 10; ++i)
            shown += std::string(i ? " " : "") + "Chyba podání číslo 7 na řádku";
        ASSERT_EQ(shown.size(), 299u);
        EXPECT_EQ(error, "Volání funkce Dorveny skončilo neúspěšně\r\n\r\nChybový kód: soap:Server\r\n\r\nPopis chyby:\r\n" +
                             shown + "…");
        const std::string logged = ReadAll(settings.ELogFile);
        // The log holds the reply as it arrived: in UTF-8, with its line breaks and uncut, unlike
        // the text for the box.
        EXPECT_NE(logged.find(Cp1250ToUtf8(description)), std::string::npos) << "the error log holds the whole text";
    }
}

// A server whose certificate, from the CA the configuration trusts, is
// issued for another name: the message says so and names both.
TEST_F(EFiling, ACertificateOfAnotherNameIsSaidSoWithBothNames)
{
    // The second set of certificates gets its own folder so that its files do not overwrite those
    // of the fixture's pki, which the first service uses.
    const fs::path other = base / "other";
    fs::create_directories(other);
    loopback::TestPki otherPki(other.string(), "jiny.example.cz");
    fakedorvena::FakeDorvena otherService(otherPki, kPodatelnaNs, signer->caFile);
    // Port and authority must change together. With the former authority still configured, the
    // connection would fail because the issuer is not trusted, and the name would not be what is
    // tested.
    settings.Port = otherService.Port();
    settings.CaFile = otherPki.CaFile();
    client.SetSettings(settings);
    std::string error;
    EXPECT_EQ(client.PodaniNew("x", "Obecne", error), 0);
    EXPECT_EQ(error, Tried("certifikát serveru je vydán pro jiné jméno, než je jméno serveru") +
                         "\n\nServer 127.0.0.1 poslal certifikát vydaný pro jméno "
                     "jiny.example.cz. Spojení nebylo navázáno; zkontrolujte adresu služby (\"Host\" ve skupině "
                     "Quorvia nastavení).");
    // The name is checked during the handshake, so no request, and with it no content, has reached
    // the service.
    EXPECT_TRUE(otherService.Exchanges().empty()) << "nothing was sent to the server of another name";
}

TEST_F(EFiling, TransportFailuresAreMappedAndNeverRetriedWeaker)
{
    // The service's certificate from a CA not trusted: the filing ends.
    settings.CaFile = signer->caFile;
    client.SetSettings(settings);
    std::string error;
    EXPECT_EQ(client.PodaniNew("x", "Obecne", error), 0);
    EXPECT_EQ(error, Tried("certifikát serveru nevydala důvěryhodná certifikační autorita"));
    // The refusal comes before the first request, which would have been the type query. An empty
    // list also shows that the client did not try again with the certificate check relaxed.
    EXPECT_TRUE(service->Exchanges().empty());

    // Nobody listening.
    settings.CaFile = pki->CaFile();
    // The port is noted and the service stopped afterwards, leaving an address on this machine
    // where a connection is refused at once, so the test does not have to wait for a timeout.
    const unsigned port = service->Port();
    service->Stop();
    settings.Port = port;
    client.SetSettings(settings);
    EXPECT_EQ(client.PodaniNew("x", "Obecne", error), 0);
    // The address tried, in the program's words (no call or code of the
    // platform's library).
    EXPECT_EQ(error, Tried("k serveru se nepodařilo připojit"));

    // A host that would change the address is refused before any request.
    settings.Host = "127.0.0.1/evil?";
    client.SetSettings(settings);
    EXPECT_EQ(client.PodaniNew("x", "Obecne", error), 0);
    // The service is already stopped at this point, so the message has to tell the two failures
    // apart: it names the setting "Host" instead of reporting that the connection failed.
    EXPECT_NE(error.find("\"Host\""), std::string::npos);
}

TEST_F(EFiling, LogsOnlyWithTheirSwitchesAndWithoutSecrets)
{
    // This reply makes PodaniNew fail in both halves of the test, first with the switches off and
    // later with them on, so the missing error log in the first half is due to the switch and not
    // to a lack of errors.
    service->SetReply("Podani_New", {500, fakedorvena::Envelope("<soap:Fault><faultcode>soap:Server</faultcode>"
                                                                "<faultstring>Chyba</faultstring></soap:Fault>")});
    std::string error;
    settings.ELogEnabled = false;
    client.SetSettings(settings);
    client.DokumentNewPodani(5, "a.pdf", "PDF", "%PDF-1.4 tajne", "Priloha", error);
    client.PodaniNew("x", "Obecne", error);
    EXPECT_FALSE(fs::exists(settings.ZLogFile));
    EXPECT_FALSE(fs::exists(settings.ELogFile));

    settings.ZLogEnabled = true;
    settings.ELogEnabled = true;
    client.SetSettings(settings);
    // The step text set here is expected as the second line of the request log, between the row of
    // stars and "Request".
    FilingLogStep = "Send Odhad";
    client.DokumentNewPodani(5, "a.pdf", "PDF", "%PDF-1.4 tajne", "Priloha", error);
    const std::string log = ReadAll(settings.ZLogFile);
    const std::string stars(50, '*');
    EXPECT_EQ(log.rfind(stars + "\r\nSend Odhad\r\nRequest\r\nHead\r\nSOAPAction: \"" + kPodatelnaNs + "Dokument_New_Podani\"\r\n", 0),
              0u)
        << log;
    EXPECT_EQ(log.find("JVBERi0xLjQgdGFqbmU="), std::string::npos);  // the document's Base64
    // The log replaces the content with its size and hash. The 14 bytes of the document make 20
    // Base64 characters, and the line end adds 2, hence 22 B: the size is that of the encoded
    // text, not of the document.
    EXPECT_NE(log.find("<ObsahBase64>[22 B, SHA-256 "), std::string::npos);
    EXPECT_NE(log.find("\r\n" + stars + "\r\nResponse\r\n<?xml"), std::string::npos);
    struct stat st;
    ASSERT_EQ(::stat(settings.ZLogFile.c_str(), &st), 0);
    // The log holds what was filed, so its file is readable and writable by the owner alone,
    // whatever the user's file mask would allow.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    client.PodaniNew("x", "Obecne", error);
    const std::string elog = ReadAll(settings.ELogFile);
    // The error log starts with its own heading directly after the stars; the step text is still
    // set but does not appear there.
    EXPECT_EQ(elog.rfind(stars + "\r\nError Response\r\n<?xml", 0), 0u);
    EXPECT_NE(elog.find("<faultstring>Chyba</faultstring>"), std::string::npos);
}

// ------------------------------------------------------------- signature

TEST(EFilingSignature, ToSignPartDecoding)
{
    // The service issues the bytes to sign as decimal numbers with commas between them. Accepted
    // are values from 1 to 255 with at most three digits. Zero, 256, an empty item, a blank, a
    // sign, a letter and "0065" make the whole text invalid, and so does an empty text, because
    // signing something else than what was issued would be worse than not signing.
    struct Case {
        std::string part;
        bool ok;
        std::string bytes;
    } cases[] = {
        {"65,66,67", true, "ABC"}, {"255", true, "\xFF"}, {"", false, ""},     {"65,0,66", false, ""},
        {"65,256", false, ""},     {"65,x", false, ""},   {"65,,66", false, ""}, {"65, 66", false, ""},
        {"-1", false, ""},         {"0065", false, ""},
    };
    for (const Case& c : cases) {
        // On a refusal the output must be empty; the leftover value shows that it is cleared and
        // that no partly decoded bytes remain, as "65,x" could leave an "A".
        std::string bytes = "stale";
        EXPECT_EQ(DecodeToSignPart(c.part, bytes), c.ok) << c.part;
        EXPECT_EQ(bytes, c.bytes) << c.part;
    }
}

TEST_F(EFiling, SignatureVerifiesOverTheIssuedBytes)
{
    std::string sign, error;
    // "65,66,67" stands for the bytes "ABC". The signature is detached: it does not carry those
    // bytes, so the verifier is given them separately, and one other letter makes the check fail.
    ASSERT_TRUE(SignToSignPart(settings, "65,66,67", sign, error)) << error;
    EXPECT_TRUE(cms::VerifyDetached(sign, "ABC", signer->caFile));
    EXPECT_FALSE(cms::VerifyDetached(sign, "ABD", signer->caFile));
    EXPECT_FALSE(cms::VerifyDetached(sign, "ABC", pki->CaFile()));  // another CA

    // At the start of the loop sign still holds the valid signature from above. That it is empty
    // afterwards proves that a failed call does not leave the former one to be sent by mistake.
    for (const char* refused : {"", "65,0,66"}) {
        EXPECT_FALSE(SignToSignPart(settings, refused, sign, error));
        EXPECT_TRUE(sign.empty());
        EXPECT_FALSE(error.empty());
    }
    // Changed in a copy, since the fixture's settings are needed with the right passphrase for the
    // round below.
    TEFilingSettings wrong = settings;
    wrong.Passphrase = "spatne";
    EXPECT_FALSE(SignToSignPart(wrong, "65,66,67", sign, error));
    EXPECT_NE(error.find("heslo"), std::string::npos);

    // The round through the service: it issues the bytes and checks what comes back.
    const std::string toSign = client.PodaniEditOdeslano(101, error);
    ASSERT_EQ(toSign, "65,66,67") << error;
    ASSERT_TRUE(SignToSignPart(settings, toSign, sign, error)) << error;
    EXPECT_TRUE(client.PodaniEditPodepsano(101, sign, error)) << error;
    EXPECT_EQ(service->GoodSignatures(), 1);
    // A signature over other bytes is refused by the service.
    ASSERT_TRUE(SignToSignPart(settings, "65,66", sign, error));
    EXPECT_FALSE(client.PodaniEditPodepsano(101, sign, error));
    EXPECT_NE(error.find("Podpis neplatny"), std::string::npos);
}

// ------------------------------------------------------------- register

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "platform/vcl/Dialogs.h"

namespace {

// Gives the day as a count from 1 January 1970, so 2 January 1970 is 1. ParseRegisterDate and
// InFilterPeriod use the same scale, which lets the tests compare days with plain integers.
int Day(int y, unsigned m, unsigned d)
{
    return std::chrono::sys_days(std::chrono::year_month_day{std::chrono::year{y}, std::chrono::month{m},
                                                             std::chrono::day{d}})
        .time_since_epoch()
        .count();
}

// Shorthand for one entry of the register's list "Podání", counted from 0. The register must be
// loaded and the index below the list's size; the tests check the size or add the entries
// beforehand.
TKaDataObject* Entry(TPodatelna& p, unsigned short i) { return p.Register()->GetList("Podání")->GetItem(i)->GetInternalData(); }

// Puts an entry into the register without the service and without saving, unlike AddRegisterEntry,
// which asks for the state and writes the file. Tests use it to choose states and dates freely and
// call SaveRegister themselves. The new object is handed to the list and not deleted here.
void AddRaw(TPodatelna& p, std::uint32_t number, const char* state, const char* date)
{
    auto* e = new TKaDataClassObject(&DC_QZ_PODANI_ITEM);
    e->SetDword("Pořadové číslo", number);
    e->SetString("Stav podání", TKaString(state));
    e->SetString("Datum podání", TKaString(date));
    p.Register()->GetList("Podání")->Insert(e);
}

// Records message boxes instead of showing them, which would stop the run, and puts the former
// handler back at the end of the scope, also when an ASSERT leaves the test early. ui comes before
// former so that it is constructed before its address is passed on.
struct FilingBoxes {
    TRecordingMessageBoxUI ui;
    TMessageBoxUI* former;
    FilingBoxes() : former(SetMessageBoxUI(&ui)) {}
    ~FilingBoxes() { SetMessageBoxUI(former); }
};

}  // namespace

TEST(EFilingRegister, StatesIconsAndDates)
{
    EXPECT_EQ(TPodatelna::StateIcon("Prevzato"), 1);
    EXPECT_EQ(TPodatelna::StateIcon("Odmitnuto"), 0);
    // States are compared exactly, upper and lower case included. Anything but the two final
    // states, an empty text too, gets icon 2.
    EXPECT_EQ(TPodatelna::StateIcon("prevzato"), 2);
    EXPECT_EQ(TPodatelna::StateIcon(""), 2);

    // Readable are day.month.year with or without leading zeros and blanks, with a time behind it,
    // and year-month-day. Refused are a day the month does not have, slashes, letters stuck to the
    // year and a number too long to be a date.
    struct Case {
        const char* text;
        std::optional<int> day;
    } cases[] = {
        {"05.03.2026", Day(2026, 3, 5)},   {"5.3.2026", Day(2026, 3, 5)},       {"5. 3. 2026 10:15", Day(2026, 3, 5)},
        {"2026-03-05", Day(2026, 3, 5)},   {"31.02.2026", std::nullopt},        {"", std::nullopt},
        {"3/5/2026", std::nullopt},        {"05.03.2026x", std::nullopt},       {"99999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRegisterDate(c.text), c.day) << c.text;
    EXPECT_EQ(FormatRegisterDate(Day(2026, 3, 5)), "05.03.2026");

    // On the 12th the last week begins on the 6th; an unreadable date only under "vše".
    const int today = Day(2026, 3, 12);
    // The bounds count days, not calendar months. From 12 March back to 6 March is 6 days and
    // within the week, 7 days is outside. 10 February is 30 days back, as February 2026 has 28
    // days, and still within the month; 9 February, 31 days back, is not.
    struct Period {
        const char* date;
        bool all, week, month;
    } periods[] = {
        {"06.03.2026", true, true, true}, {"05.03.2026", true, false, true}, {"10.02.2026", true, false, true},
        {"09.02.2026", true, false, false}, {"nevím", true, false, false},
    };
    for (const Period& p : periods) {
        // The second argument is the register's "Filtr" value: 0 shows everything, 1 the last
        // week, 2 the last month.
        EXPECT_EQ(InFilterPeriod(p.date, 0, today), p.all) << p.date;
        EXPECT_EQ(InFilterPeriod(p.date, 1, today), p.week) << p.date;
        EXPECT_EQ(InFilterPeriod(p.date, 2, today), p.month) << p.date;
    }
    EXPECT_TRUE(FiledRecently("09.03.2026", today));
    EXPECT_FALSE(FiledRecently("02.03.2026", today));
    // An unreadable date counts as recent here, the opposite of the period filters, where it drops
    // out. An entry whose age is unknown is thus not treated as old.
    EXPECT_TRUE(FiledRecently("nevím", today));
}

// The register's backup holds it as it was before the run's first change:
// a later save of the run leaves the backup, a save of an unchanged
// register writes nothing.
TEST_F(EFiling, TheRegistersBackupKeepsItFromBeforeTheRunsFirstChange)
{
    FilingBoxes boxes;
    const std::string dir = (base / "data").string() + "/";
    fs::create_directories(dir);
    // Declared outside the block because the earlier object must be gone before the new run loads
    // the file, while the bytes it wrote are compared to the end of the test.
    std::string before;
    {
        // An earlier run's register.
        TPodatelna earlier;
        earlier.SetFolders(dir, "");
        earlier.LoadRegisterAtStart();
        AddRaw(earlier, 1, "Prevzato", "01.01.2026");
        ASSERT_TRUE(earlier.SaveRegister());
        before = ReadAll(dir + "Podatelna.dat");
    }
    // A text that is no register at all marks the backup, so it is plain to see whether a save has
    // touched it.
    std::ofstream(dir + "Podatelna.bak", std::ios::binary | std::ios::trunc) << "an older backup";
    TPodatelna run;
    run.SetFolders(dir, "");
    run.LoadRegisterAtStart();
    struct stat st {};
    ASSERT_EQ(::stat((dir + "Podatelna.dat").c_str(), &st), 0);
    // Writing the register anew puts another file in its place and changes the inode number. This
    // notices a rewrite even when the content and the time stamp would come out the same.
    const ino_t was = st.st_ino;
    ASSERT_TRUE(run.SaveRegister());
    ASSERT_EQ(::stat((dir + "Podatelna.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, was) << "the unchanged register was written again";
    EXPECT_EQ(ReadAll(dir + "Podatelna.bak"), "an older backup");

    AddRaw(run, 2, "Prevzato", "02.01.2026");
    ASSERT_TRUE(run.SaveRegister());
    // With the first real change, the file as the earlier run left it replaces the older backup.
    EXPECT_EQ(ReadAll(dir + "Podatelna.bak"), before);
    AddRaw(run, 3, "Prevzato", "03.01.2026");
    ASSERT_TRUE(run.SaveRegister());
    // After a second change the backup still holds one entry, not two: going back means going back
    // to the start of the run, not to the save before the last.
    EXPECT_EQ(ReadAll(dir + "Podatelna.bak"), before);
    EXPECT_NE(ReadAll(dir + "Podatelna.dat"), before);
    EXPECT_TRUE(boxes.ui.Boxes.empty());
}

TEST_F(EFiling, RegisterFirstStartEntriesAndSave)
{
    FilingBoxes boxes;
    const std::string dir = (base / "data").string() + "/";
    fs::create_directories(dir);
    client.SetFolders(dir, (base / "program").string() + "/");
    client.LoadRegisterAtStart();
    ASSERT_NE(client.Register(), nullptr);
    // Without a register file the new register starts with filter 1, the last week.
    EXPECT_EQ(client.Register()->GetByte("Filtr"), 1);
    EXPECT_FALSE(client.HasUnfinishedSubmissions());
    EXPECT_TRUE(fs::is_empty(dir));  // a first start writes nothing

    AddRaw(client, 1, "Prevzato", "01.01.2026");
    AddRaw(client, 5, "Odmitnuto", "01.01.2026");
    AddRaw(client, 3, "prevzato", "nevím");
    // The next number is one above the highest, 5 + 1, not the number of entries plus one (4) and
    // not one above the last entry (4). Numbers are therefore not given twice when the list has
    // gaps or is out of order.
    EXPECT_EQ(NextRegisterNumber(client.Register()->GetList("Podání")), 6u);
    EXPECT_TRUE(client.HasUnfinishedSubmissions());  // "prevzato" is not "Prevzato"

    service->SetReply("Podani_View_Stav",
                      {200, fakedorvena::Envelope("<R><ID_PodaniStav>Prevzato</ID_PodaniStav></R>")});
    // The entry is made with the state the service gives at this moment, with the icon that
    // follows from it and today's date. The number 6 continues from the entries added above.
    client.AddRegisterEntry(4711, "12/2026 - 3", "Banka & syn");
    TKaDataObject* added = Entry(client, 3);
    EXPECT_EQ(added->GetDword("Pořadové číslo"), 6u);
    EXPECT_EQ(added->GetDword("Id podání"), 4711u);
    EXPECT_EQ(added->GetString("Stav podání"), TKaString("Prevzato"));
    EXPECT_EQ(added->GetDword("Ikona"), 1u);
    EXPECT_EQ(added->GetString("Datum podání"), TKaString(FormatRegisterDate(Today()).c_str()));
    ASSERT_TRUE(fs::exists(dir + "Podatelna.dat"));  // the new entry is saved at once

    // A failing state query gives the empty, unfinished state.
    service->SetReply("Podani_View_Stav", {500, "<html/>"});
    // Losing the state must not lose the submission: the entry is made all the same, and its empty
    // state marks it as unfinished so that it is asked for again later.
    client.AddRegisterEntry(4712, "13/2026", "X");
    EXPECT_EQ(Entry(client, 4)->GetString("Stav podání"), TKaString(""));
    EXPECT_EQ(Entry(client, 4)->GetDword("Ikona"), 2u);
    // The folder was empty at the start, so the first save had no earlier file to keep. The backup
    // exists once the register has been saved a second time.
    EXPECT_TRUE(fs::exists(dir + "Podatelna.bak"));

    // The view is rebuilt for a given day, so the result does not hang on the calendar. Dates
    // after that day count as inside the period; the filter has a lower bound and no upper one.
    client.Register()->SetByte("Filtr", 2);
    client.RebuildFilteredView(Day(2026, 1, 20));
    // 01.01.2026 twice; "nevím" is left out; today's two entries are in the future of that day.
    EXPECT_EQ(client.Register()->GetList("FPodání")->GetSize(), 4);
    client.Register()->SetByte("Filtr", 0);
    client.RebuildFilteredView(Day(2026, 1, 20));
    EXPECT_EQ(client.Register()->GetList("FPodání")->GetSize(), 5);
    // The view list refers to the same submissions as the main list. Rebuilding it twice must
    // leave all five in place, or the next save would write a shorter register.
    EXPECT_EQ(client.Register()->GetList("Podání")->GetSize(), 5);  // rebuilding destroys nothing

    ASSERT_TRUE(client.SaveRegister());
    TPodatelna again;
    // With a second object the checks see what was written to disk and not what the first one
    // still holds in memory.
    again.SetFolders(dir, "");
    again.LoadRegisterAtStart();
    ASSERT_EQ(again.Register()->GetList("Podání")->GetSize(), 5);
    // The chosen filter is stored with the register, in contrast to the list it produces.
    EXPECT_EQ(again.Register()->GetByte("Filtr"), 0);
    for (unsigned short i = 0; i < 5; ++i) {
        EXPECT_EQ(Entry(again, i)->GetDword("Pořadové číslo"), Entry(client, i)->GetDword("Pořadové číslo"));
        EXPECT_EQ(Entry(again, i)->GetString("Datum podání"), Entry(client, i)->GetString("Datum podání"));
        EXPECT_EQ(Entry(again, i)->GetString("Objednatel"), Entry(client, i)->GetString("Objednatel"));
    }
    EXPECT_EQ(again.Register()->GetList("FPodání")->GetSize(), 0);  // the view is not stored
    EXPECT_TRUE(boxes.ui.Boxes.empty());
}

TEST_F(EFiling, RegisterRecoveryAndMove)
{
    FilingBoxes boxes;
    const std::string dir = (base / "data").string() + "/", program = (base / "program").string() + "/";
    fs::create_directories(dir);
    fs::create_directories(program);
    // This time the program's folder is given too; it is the place where the loading looks for a
    // register left beside the program.
    client.SetFolders(dir, program);
    client.LoadRegisterAtStart();
    AddRaw(client, 1, "Prevzato", "01.01.2026");
    ASSERT_TRUE(client.SaveRegister());
    const std::string good = ReadAll(dir + "Podatelna.dat");

    // An older version's register beside the program moves in with its backup.
    fs::rename(dir + "Podatelna.dat", program + "Podatelna.dat");
    // The data folder is now without a register and the program's folder has both files. Loading
    // must take both along, so that a later damaged file can still be restored.
    std::ofstream(program + "Podatelna.bak", std::ios::binary) << good;
    TPodatelna moved;
    moved.SetFolders(dir, program);
    moved.LoadRegisterAtStart();
    EXPECT_EQ(moved.Register()->GetList("Podání")->GetSize(), 1);
    EXPECT_FALSE(fs::exists(program + "Podatelna.dat"));
    EXPECT_FALSE(fs::exists(program + "Podatelna.bak"));
    EXPECT_TRUE(fs::exists(dir + "Podatelna.bak"));

    // A damaged register with a good backup.
    const std::string damaged = good.substr(0, good.size() / 2) + "\xFF\xFF\xFF\xFF";
    std::ofstream(dir + "Podatelna.dat", std::ios::binary | std::ios::trunc) << damaged;
    std::ofstream(dir + "Podatelna.bak", std::ios::binary | std::ios::trunc) << good;
    TPodatelna recovered;
    recovered.SetFolders(dir, program);
    recovered.LoadRegisterAtStart();
    EXPECT_EQ(recovered.Register()->GetList("Podání")->GetSize(), 1);
    // The damaged file is kept byte for byte under the ending ".err" before the backup takes its
    // place, so nothing that might still be read by hand is lost.
    EXPECT_EQ(ReadAll(dir + "Podatelna.err"), damaged);
    EXPECT_EQ(ReadAll(dir + "Podatelna.dat"), good);
    // The backup has become the register and is no longer there as a separate file. The next part
    // relies on it: a second damage then finds no backup.
    EXPECT_FALSE(fs::exists(dir + "Podatelna.bak"));
    // The boxes of the whole test are collected in one list. Exactly one at this point also shows
    // that the move from the program's folder above was silent.
    ASSERT_EQ(boxes.ui.Boxes.size(), 1u);
    EXPECT_EQ(boxes.ui.Boxes[0].Caption, AnsiString("Upozornění"));
    const std::string text = boxes.ui.Boxes[0].Text.c_str();
    EXPECT_EQ(text.rfind("Soubor s daty Dorveny (o odeslaných odhadech) se nepodařilo načíst. Nastala chyba:\r\n", 0), 0u);
    EXPECT_NE(text.find("Data Dorveny (o odeslaných odhadech) se podařilo obnovit, ze záložního souboru."),
              std::string::npos);

    // Damaged without a backup: the error box, an empty register, no ".dat".
    std::ofstream(dir + "Podatelna.dat", std::ios::binary | std::ios::trunc) << damaged;
    TPodatelna lost;
    lost.SetFolders(dir, program);
    lost.LoadRegisterAtStart();
    EXPECT_EQ(lost.Register()->GetList("Podání")->GetSize(), 0);
    // The second box in the list is the one for this loss; it is an error box, where the
    // successful recovery gave a warning.
    ASSERT_EQ(boxes.ui.Boxes.size(), 2u);
    EXPECT_EQ(boxes.ui.Boxes[1].Caption, AnsiString("Chyba"));
    // The unreadable file is taken away even though nothing replaces it, so the next start begins
    // with no register instead of failing again.
    EXPECT_FALSE(fs::exists(dir + "Podatelna.dat"));
}

// A damaged register is merged with its backup: the entries that can be read
// of the damaged file and are not in the backup come back, and the message
// says which; entries that cannot be read are counted in the message.
TEST_F(EFiling, DamagedRegisterKeepsTheLatestSubmissions)
{
    const std::string dir = (base / "merge").string() + "/";
    fs::create_directories(dir);
    // Fills in the identifier and the estimate's number as well, since the recovery message names
    // an entry by its number and its estimate.
    auto add = [](TPodatelna& p, std::uint32_t number, std::uint32_t id, const char* estimate) {
        auto* e = new TKaDataClassObject(&DC_QZ_PODANI_ITEM);
        e->SetDword("Pořadové číslo", number);
        e->SetDword("Id podání", id);
        e->SetString("Číslo posudku", TKaString(estimate));
        e->SetString("Stav podání", TKaString("Prevzato"));
        e->SetString("Datum podání", TKaString("01.02.2026"));
        p.Register()->GetList("Podání")->Insert(e);
    };
    TPodatelna writer;
    // Data folder and program folder are the same here; the loading must not mistake the register
    // for one to be moved.
    writer.SetFolders(dir, dir);
    writer.LoadRegisterAtStart();
    add(writer, 1, 501, "P-1/2026");
    add(writer, 2, 502, "P-2/2026");
    ASSERT_TRUE(writer.SaveRegister());
    add(writer, 3, 503, "P-3/2026");
    ASSERT_TRUE(writer.SaveRegister());  // the backup holds the first two
    const std::string good = ReadAll(dir + "Podatelna.dat"), backup = ReadAll(dir + "Podatelna.bak");

    std::string badName = good;
    // Finds the first occurrence, and the item class has the same beginning. It works because the
    // register's own name stands in the file before those of its items. One changed letter makes
    // the head unreadable and leaves all three entries whole.
    badName[good.find("DC_QZ_PODANI")] = 'X';  // the register's class name
    const std::size_t last = good.rfind("DC_QZ_PODANI_ITEM");
    ASSERT_NE(last, std::string::npos);
    // The cut falls shortly after the class name of the third entry, so two entries are complete
    // and the third has begun. It can be counted but not read.
    const std::string cutInLast = good.substr(0, last + 30);
    // numbers are the entries expected after the merge, and tail is the message from the recovery
    // sentence to its end. With the damaged head, the backup gives 1 and 2 and the damaged file
    // adds 3. With the cut, both sources give 1 and 2, and the message counts one unreadable
    // entry.
    struct Case {
        const char* what;
        std::string damaged;
        std::vector<std::uint32_t> numbers;
        std::string tail;
    } cases[] = {
        {"damaged head", badName, {1, 2, 3},
         "Data Dorveny (o odeslaných odhadech) se podařilo obnovit, ze záložního souboru.\r\n"
         "Z poškozeného souboru se podařilo doplnit podání: č. 3 (posudek P-3/2026)."},
        {"cut in the latest entry", cutInLast, {1, 2},
         "Data Dorveny (o odeslaných odhadech) se podařilo obnovit, ze záložního souboru.\r\n"
         "Počet záznamů o podáních, které se z poškozeného souboru nepodařilo přečíst: 1. Tato podání v seznamu "
         "chybí; jejich stav ověřte na Vuvivir."},
    };
    for (const Case& c : cases) {
        FilingBoxes boxes;
        // The ".err" file of the former case is removed, so the comparison below sees what this
        // case has put aside.
        fs::remove(dir + "Podatelna.err");
        std::ofstream(dir + "Podatelna.dat", std::ios::binary | std::ios::trunc) << c.damaged;
        std::ofstream(dir + "Podatelna.bak", std::ios::binary | std::ios::trunc) << backup;
        TPodatelna p;
        p.SetFolders(dir, dir);
        p.LoadRegisterAtStart();
        TKaList* list = p.Register()->GetList("Podání");
        std::vector<std::uint32_t> numbers;
        for (unsigned short i = 0; i < list->GetSize(); ++i)
            numbers.push_back(dynamic_cast<TKaDataClassObject*>(list->GetItem(i))->GetDword("Pořadové číslo"));
        // Comparing the whole list covers the order and duplicates too: entries 1 and 2 are in
        // both files and must come out once.
        EXPECT_EQ(numbers, c.numbers) << c.what;
        ASSERT_EQ(boxes.ui.Boxes.size(), 1u) << c.what;
        const std::string text = boxes.ui.Boxes[0].Text.c_str();
        // The part before it holds the reader's description of the damage, which differs between
        // the cases. Cutting at "Data Dorveny" is safe because the opening sentence writes "daty",
        // so the search does not stop there.
        EXPECT_EQ(text.substr(text.find("Data Dorveny")), c.tail) << c.what;
        EXPECT_EQ(ReadAll(dir + "Podatelna.err"), c.damaged) << c.what;
        // What was merged is on disk for the next start.
        TPodatelna again;
        again.SetFolders(dir, dir);
        again.LoadRegisterAtStart();
        EXPECT_EQ(again.Register()->GetList("Podání")->GetSize(), c.numbers.size()) << c.what;
    }
}

// ------------------------------------------------------------- filing

namespace {

// Names the operations the service has received since it was built, in their order. The record is
// not emptied between filings, so this suits a test with a single filing; others count from a
// position noted earlier.
std::vector<std::string> Operations(fakedorvena::FakeDorvena& s)
{
    std::vector<std::string> ops;
    for (const auto& x : s.Exchanges())
        ops.push_back(x.operation);
    return ops;
}

}  // namespace

TEST_F(EFiling, EstimateFilingRunsTheWholeSequence)
{
    FilingBoxes boxes;
    // A register has to be loaded before a filing, because a successful one ends by adding its
    // entry there.
    LoadRegister();

    TFilingRequest r;
    r.Main = {"Odhad 12.xml", "<Odhad/>", ""};
    // The five attachments cover the three outcomes: sent, left out because the file is empty, and
    // refused by the service, which happens to "vadny.jpg". A refused attachment is reported but
    // does not stop the filing.
    r.Attachments = {{"Odhad 12.pdf", "%PDF-odhad", "Send Odhad"},
                     {"Supervize.pdf", "%PDF-supervize", "Send Supervize"},
                     {"prázdný.jpg", "", "Send Prilohy"},
                     {"vadny.jpg", "JPEG", "Send Prilohy"},
                     {"foto&1.jpg", "JPEG2", "Send Prilohy"}};
    r.Number = "12/2026";
    r.Orderer = "Jan Novák";
    std::vector<std::string> lines;
    std::string confirmed;
    TFilingEvents ev;
    ev.Line = [&](const std::string& l) { lines.push_back(l); };
    ev.Confirm = [&](const std::string& t) {
        confirmed = t;
        return true;
    };
    ASSERT_TRUE(FileSubmission(client, r, ev));

    // Five documents are sent: the main one and four attachments. Signing comes after the last
    // document, and the final state query belongs to the register entry.
    EXPECT_EQ(Operations(*service),
              (std::vector<std::string>{"PodaniTyp_Filter", "Podani_New", "Dokument_New_Podani", "Dokument_New_Podani",
                                        "Dokument_New_Podani", "Dokument_New_Podani", "Dokument_New_Podani",
                                        "Podani_Edit_Odeslano", "Podani_Edit_Podepsano", "Podani_View_Stav"}));
    const auto x = service->Exchanges();
    EXPECT_NE(x[1].body.find("<Predmet>Posudek programu Vestora</Predmet>"), std::string::npos);
    EXPECT_NE(x[1].body.find("<ID_PodaniTyp>3</ID_PodaniTyp>"), std::string::npos);
    EXPECT_NE(x[2].body.find("<Obsah>XML</Obsah>"), std::string::npos);
    EXPECT_NE(x[2].body.find("<ID_DokumentTyp>HlavniDokument</ID_DokumentTyp>"), std::string::npos);
    // The estimate's PDF first, the supervision second; the empty file is not sent.
    EXPECT_NE(x[3].body.find("<DisplayName>Odhad 12.pdf</DisplayName>"), std::string::npos);
    EXPECT_NE(x[3].body.find("<Obsah>PDF</Obsah>"), std::string::npos);
    EXPECT_NE(x[4].body.find("<DisplayName>Supervize.pdf</DisplayName>"), std::string::npos);
    EXPECT_NE(x[6].body.find("<DisplayName>foto&amp;1.jpg</DisplayName>"), std::string::npos);
    EXPECT_NE(x[6].body.find("<Obsah>JPG</Obsah>"), std::string::npos);
    // The progress line counts what is really sent: without the empty file there are four
    // attachments, and the refused one keeps its place in the count.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "   odesílá se příloha 4/4"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "   odesílá se příloha 5/5"), 0);

    EXPECT_NE(confirmed.find("Odhad 12.pdf (10 B)"), std::string::npos);
    EXPECT_EQ(confirmed.find("prázdný.jpg"), std::string::npos);
    // Before signing, the user is shown the hash of the very bytes the service issued, "ABC" from
    // "65,66,67", together with the list of files and their sizes.
    EXPECT_NE(confirmed.find(cms::Sha256Hex("ABC")), std::string::npos);
    EXPECT_EQ(service->GoodSignatures(), 1);

    ASSERT_EQ(boxes.ui.Boxes.size(), 2u);
    // The box for the refused attachment comes before the one for success, so the user learns
    // about the missing file although the filing as a whole went through.
    EXPECT_EQ(std::string(boxes.ui.Boxes[0].Text.c_str()).rfind("Nepodařilo se odeslat přílohu č. [vadny.jpg].\n\n", 0), 0u);
    EXPECT_EQ(boxes.ui.Boxes[1].Text, AnsiString("Odhad číslo 12/2026 byl úspěšně odeslán na Vuvivir.\n\n"));
    EXPECT_EQ(boxes.ui.Boxes[1].Caption, AnsiString("Dorvena"));
    ASSERT_EQ(client.Register()->GetList("Podání")->GetSize(), 1);
    EXPECT_EQ(Entry(client, 0)->GetString("Číslo posudku"), TKaString("12/2026"));
    EXPECT_EQ(Entry(client, 0)->GetString("Objednatel"), TKaString("Jan Novák"));
    EXPECT_EQ(Entry(client, 0)->GetString("Stav podání"), TKaString("Prijato"));
}

TEST_F(EFiling, ProtocolFilingAndItsStops)
{
    FilingBoxes boxes;
    LoadRegister();
    TFilingRequest r;
    r.Protocol = true;
    r.Main = {"Protokol.xml", "<P/>", ""};
    r.Attachments = {{"Protokol.pdf", "%PDF-p", "Send Odhad"}};
    r.Number = "12/2026 - 3";

    // No certificate: handed in, not signed, nothing registered.
    TEFilingSettings noCert = settings;
    noCert.Certificate.clear();
    client.SetSettings(noCert);
    // Events without functions are allowed: a missing Confirm does not stop the filing, as the
    // successful filings with empty events in other tests show.
    EXPECT_FALSE(FileSubmission(client, r, {}));
    ASSERT_EQ(boxes.ui.Boxes.size(), 1u);
    EXPECT_EQ(std::string(boxes.ui.Boxes[0].Text.c_str())
                  .rfind("Protokol se nepodařilo odeslat na Vuvivir kvůli problémům s elektronickým podpisem.\n\n", 0),
              0u);
    EXPECT_EQ(client.Register()->GetList("Podání")->GetSize(), 0);

    // The valuer declines at the confirmation: nothing is signed.
    client.SetSettings(settings);
    TFilingEvents decline;
    decline.Confirm = [](const std::string&) { return false; };
    EXPECT_FALSE(FileSubmission(client, r, decline));
    // Covers both attempts so far, the one without a certificate and the declined one.
    EXPECT_EQ(service->GoodSignatures(), 0);

    // A failed connection check stops an estimate before anything is sent,
    // but not a protocol.
    TFilingEvents offline;
    offline.CheckConnection = [] { return false; };
    TFilingRequest estimate = r;
    estimate.Protocol = false;
    // The service already holds the exchanges of two attempts, so "nothing sent" can only be seen
    // as an unchanged count.
    const std::size_t sent = service->Exchanges().size();
    EXPECT_FALSE(FileSubmission(client, estimate, offline));
    EXPECT_EQ(service->Exchanges().size(), sent);

    // Without the type "Obecne" the type 0 is sent; the whole filing succeeds.
    service->SetReply("PodaniTyp_Filter", {200, fakedorvena::Envelope("<Typ><ID>1</ID><Key>Odhad</Key>"
                                                                      "<DisplayName>O</DisplayName></Typ>")});
    // The same failing connection check is passed as for the estimate above. The protocol goes out
    // all the same, since this check is applied to estimates.
    EXPECT_TRUE(FileSubmission(client, r, offline));
    const auto x = service->Exchanges();
    // Searched from the end because earlier attempts have left their own Podani_New in the record;
    // the newest one belongs to this filing.
    const auto newOne = std::find_if(x.rbegin(), x.rend(), [](const auto& e) { return e.operation == "Podani_New"; });
    EXPECT_NE(newOne->body.find("<Predmet>Protokol programu Vestora</Predmet>"), std::string::npos);
    EXPECT_NE(newOne->body.find("<ID_PodaniTyp>0</ID_PodaniTyp>"), std::string::npos);
    EXPECT_EQ(boxes.ui.Boxes.back().Text, AnsiString("Protokol byl úspěšně odeslán na Vuvivir.\n\n"));
    // One entry after three stopped attempts and one success: the attempts that were not signed
    // have left nothing in the register.
    ASSERT_EQ(client.Register()->GetList("Podání")->GetSize(), 1);
    EXPECT_EQ(Entry(client, 0)->GetString("Číslo posudku"), TKaString("12/2026 - 3"));

    // A failing submission stops at once with the step's box.
    service->SetReply("Podani_New", {500, "<html/>"});
    const std::size_t before = boxes.ui.Boxes.size();
    EXPECT_FALSE(FileSubmission(client, r, {}));
    ASSERT_EQ(boxes.ui.Boxes.size(), before + 1);
    // A page with no text of its own leaves the message at the bare status, without a colon and
    // text after it.
    EXPECT_EQ(boxes.ui.Boxes.back().Text,
              AnsiString("Protokol se nepodařilo odeslat na Vuvivir, protože se nepodařilo založit podání.\n\n"
                         "Služba Dorvena odpověděla chybou HTTP 500."));
}

// ------------------------------------------------------------- waiting

// A service that trickles its reply one byte at a time would keep the
// exchange going for as long as it likes. "Přerušit" in the wait window ends
// it at once: the filing stops with its one box, nothing more is sent,
// nothing is signed and no register entry is made.
TEST_F(EFiling, PrerusitEndsATricklingFilingAtOnceAndLeavesNoEntry)
{
    using Clock = std::chrono::steady_clock;
    FilingBoxes boxes;
    LoadRegister();
    // The main document's reply: one byte every 300 ms, over a minute.
    service->SetReply("Dokument_New_Podani",
                      {200, fakedorvena::Envelope("<R><ID>7</ID></R>"), false, -1, 300});
    TFilingRequest r;
    r.Main = {"Odhad 12.xml", "<Odhad/>", ""};
    r.Attachments = {{"Odhad 12.pdf", "%PDF-odhad", "Send Odhad"}};
    r.Number = "12/2026";
    MessageWindow wait("Probíhá odesílání odhadu na Vuvivir ...", crHourGlass);
    // The client keeps using this window during its exchanges. It is a local object and the client
    // is not, hence ClearProgressWindow before the test ends.
    client.SetWaitWindow(&wait);
    Clock::time_point pressed;
    int waits = 0;
    // The hook runs once for each exchange that waits with the window, in the order of the filing:
    // type list, new submission, main document. It is static and holds references to local
    // variables, so it must be taken away again before they go out of scope.
    MessageWindow::OnWaiting = [&](MessageWindow& w) {
        // The third exchange is the main document's: once its reply has
        // begun to trickle, the user presses "Přerušit".
        if (++waits != 3)
            return;
        // A ceiling of ten seconds for both loops together; if the reply never starts, the test
        // fails on its checks and does not hang.
        const Clock::time_point until = Clock::now() + std::chrono::seconds(10);
        // The two loops wait for different moments, first for the request to arrive and then for
        // the reply to begin. Pressing earlier would test the end of an exchange that is not yet
        // receiving. Messages are handled meanwhile so that the window stays alive.
        while (service->Exchanges().size() < 3 && Clock::now() < until) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        while (service->Trickling() != "Dokument_New_Podani" && Clock::now() < until) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The time is taken before the click, so the measured span includes all the work that the
        // press sets off.
        pressed = Clock::now();
        VclTest::Click(w.Form()->BPrerusit, 10, 10);
    };
    const bool filed = FileSubmission(client, r, {});
    const Clock::time_point ended = Clock::now();
    MessageWindow::OnWaiting = nullptr;
    client.ClearProgressWindow();

    EXPECT_FALSE(filed);
    // A fourth wait would mean that the filing went on to another exchange after the press.
    EXPECT_EQ(waits, 3);
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(ended - pressed).count();
    std::printf("[ figure ] a trickling e-filing exchange ended %lld ms after \"Přerušit\"\n", ms);
    // The limit is generous for slow machines and still far below the minute that the trickling
    // reply needs, so it separates an ended exchange from one that ran out by itself.
    EXPECT_LT(ms, 10000) << "long before the reply's end (over a minute)";
    EXPECT_EQ(Operations(*service),
              (std::vector<std::string>{"PodaniTyp_Filter", "Podani_New", "Dokument_New_Podani"}));
    ASSERT_EQ(boxes.ui.Boxes.size(), 1u);
    EXPECT_EQ(boxes.ui.Boxes[0].Text, AnsiString("Odhad nebyl odeslán na Vuvivir: odesílání bylo přerušeno "
                                                 "uživatelem. Podání nebylo dokončeno."));
    EXPECT_EQ(service->GoodSignatures(), 0);
    EXPECT_EQ(client.Register()->GetList("Podání")->GetSize(), 0);
}

// The signature was sent but its answer never came: the service may hold
// the signed submission. It is registered with its identifier as
// "neověřeno" (or the state the service then gives), and the box says so,
// instead of "not filed", which made valuers file it again.
TEST_F(EFiling, AFilingWhoseSignatureWentUnansweredIsRegisteredAsUnverified)
{
    // The outcome is open unless the service itself has refused: status 500 with a SOAP 1.1 fault
    // in the body of its envelope. All the replies below miss one of these. Then the client asks
    // for the state; an answer is registered as given, no answer gives "neověřeno". After
    // "Přerušit" that query is left out, since the user wanted no more exchanges.
    struct Case {
        const char* what;
        fakedorvena::Reply signature;  // the answer to the signed step
        bool stateAnswered;            // the state query after it is answered
        bool pressPrerusit;            // the user stops the filing at the signed step
        const char* state;
        std::vector<std::string> operations;
    } cases[] = {
        {"past the deadline", {200, fakedorvena::Envelope("<R/>"), false, -1, 100}, true, false, "Prijato",
         {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"the connection broken, the state query too",
         {200, fakedorvena::Envelope("<R/>"), false, 100000}, false, false, "neověřeno",
         {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"Přerušit", {200, fakedorvena::Envelope("<R/>"), false, -1, 100}, true, true, "neověřeno",
         {"Podani_Edit_Podepsano"}},
        // No answer of the service's own: a gateway's error page, a page
        // that is no SOAP message, an empty reply.
        {"a gateway's 502", {502, "<html><body><h1>502 Bad Gateway</h1></body></html>"}, true, false, "Prijato",
         {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"a gateway's 503", {503, "<html><body>Service Unavailable</body></html>"}, true, false, "Prijato",
         {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"a gateway's 504, the state query broken", {504, "<html><body>Gateway Timeout</body></html>"}, false,
         false, "neověřeno", {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"an HTML page with 200", {200, "<html><body>Přihlášení</body></html>"}, true, false, "Prijato",
         {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"an empty reply", {200, ""}, true, false, "Prijato", {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"a reply cut short", {200, fakedorvena::Envelope("<R/>").substr(0, 40), false, 400}, true, false,
         "Prijato", {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        // A SOAP fault that is not the service's own answer: a gateway's
        // status carrying one, a page that merely contains its text.
        {"a gateway's 502 with a SOAP fault",
         {502, fakedorvena::Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Bad gateway"
                                     "</faultstring></soap:Fault>")},
         true, false, "Prijato", {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"a gateway's 503 with a SOAP fault",
         {503, fakedorvena::Envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Busy"
                                     "</faultstring></soap:Fault>")},
         false, false, "neověřeno", {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"a gateway's 504 with a SOAP fault",
         {504, fakedorvena::Envelope("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>Timeout"
                                     "</faultstring></soap:Fault>")},
         true, false, "Prijato", {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"an HTML page with 500 containing <soap:Fault>",
         {500, "<html><body><pre>&lt;soap:Fault&gt;</pre><soap:Fault><faultcode>x</faultcode></soap:Fault>"
               "</body></html>"},
         true, false, "Prijato", {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"a text with 200 containing <soap:Fault>", {200, "Proxy error: <soap:Fault> not forwarded"}, true, false,
         "Prijato", {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        // A 500 whose envelope is no SOAP 1.1 message of the service's:
        // the names of a fault in no namespace, in a foreign one, or in
        // SOAP 1.2.
        {"a 500 fault in no namespace",
         {500, "<Envelope><Body><Fault><faultcode>Client</faultcode><faultstring>Odmitnuto</faultstring></Fault>"
               "</Body></Envelope>"},
         true, false, "Prijato", {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"a 500 fault in a foreign namespace",
         {500, "<x:Envelope xmlns:x=\"urn:brana:chyby\"><x:Body><x:Fault><faultcode>x:Client</faultcode>"
               "<faultstring>Odmitnuto</faultstring></x:Fault></x:Body></x:Envelope>"},
         true, false, "Prijato", {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"a 500 fault of SOAP 1.2",
         {500, "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><env:Fault>"
               "<env:Code><env:Value>env:Receiver</env:Value></env:Code><env:Reason><env:Text xml:lang=\"cs\">"
               "Odmitnuto</env:Text></env:Reason><faultcode>soap:Client</faultcode><faultstring>Odmitnuto"
               "</faultstring></env:Fault></env:Body></env:Envelope>"},
         true, false, "Prijato", {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"a 500 SOAP 1.1 envelope whose body is in another namespace",
         {500, "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:b=\"urn:jine\">"
               "<b:Body><soap:Fault><faultcode>soap:Client</faultcode><faultstring>Odmitnuto</faultstring>"
               "</soap:Fault></b:Body></soap:Envelope>"},
         true, false, "Prijato", {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
        {"a 500 envelope with the fault outside its body",
         {500, "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Header>"
               "<soap:Fault><faultcode>soap:Client</faultcode></soap:Fault></soap:Header><soap:Body/>"
               "</soap:Envelope>"},
         true, false, "Prijato", {"Podani_Edit_Podepsano", "Podani_View_Stav"}},
    };
    // The service answers one connection at a time: a reply dripping a
    // byte every 100 ms lasts far past the deadline, and the service notices
    // the closed connection at its next byte, in time for the state query.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilingBoxes boxes;
        // The register of the former case is deleted and an empty one loaded, so exactly one entry
        // is expected each time.
        fs::remove_all(base / "data");
        LoadRegister();
        // Two seconds let the trickling answer run into the deadline quickly. When the user is to
        // press the button, the deadline must lie well beyond the press, or the exchange would end
        // by itself and the wrong path would be tested.
        settings.TimeoutSeconds = c.pressPrerusit ? 30 : 2;
        client.SetSettings(settings);
        service->SetReply("Podani_Edit_Podepsano", c.signature);
        if (c.stateAnswered)
            service->SetReply("Podani_View_Stav",
                              {200, fakedorvena::Envelope("<R><ID_PodaniStav>Prijato</ID_PodaniStav></R>")});
        else
            service->SetReply("Podani_View_Stav", {200, fakedorvena::Envelope("<R/>"), false, 100000});
        // The service's record grows over all cases; this position marks where the present filing
        // begins.
        const std::size_t before = service->Exchanges().size();
        TFilingRequest r;
        r.Main = {"Odhad 12.xml", "<Odhad/>", ""};
        r.Number = "12/2026";
        r.Orderer = "Jan Novák";
        // Lives until the end of the case, past the filing that uses it. Cases without the press
        // leave it empty and run without a window.
        std::unique_ptr<MessageWindow> wait;
        if (c.pressPrerusit) {
            wait = std::make_unique<MessageWindow>("Probíhá odesílání odhadu na Vuvivir ...", crHourGlass);
            client.SetWaitWindow(wait.get());
            MessageWindow::OnWaiting = [&](MessageWindow& w) {
                // Each exchange waits here: once the one under way has
                // reached the service and is the signed step, the user
                // presses "Přerušit".
                auto last = [&] {
                    const auto x = service->Exchanges();
                    return x.empty() ? std::string() : x.back().operation;
                };
                // The hook may run before the signed request has arrived; the last operation on
                // record is then still the one before it. Both are therefore let through, and the
                // loop below waits for the signed step.
                if (last() != "Podani_Edit_Odeslano" && last() != "Podani_Edit_Podepsano")
                    return;
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (last() != "Podani_Edit_Podepsano" && std::chrono::steady_clock::now() < until) {
                    Application->ProcessMessages();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                // If the signed step has not come within the limit, nothing is pressed, so a press
                // cannot fall on another exchange.
                if (last() != "Podani_Edit_Podepsano")
                    return;
                // The press comes while the answer trickles.
                while (service->Trickling() != "Podani_Edit_Podepsano" && std::chrono::steady_clock::now() < until) {
                    Application->ProcessMessages();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                VclTest::Click(w.Form()->BPrerusit, 10, 10);
            };
        }
        EXPECT_FALSE(FileSubmission(client, r, {}));
        // Done in all cases, pressed or not: the hook refers to variables of this iteration and
        // the client to its window.
        MessageWindow::OnWaiting = nullptr;
        client.ClearProgressWindow();

        const auto x = service->Exchanges();
        std::vector<std::string> after;
        // The type query, the submission and the documents are the same in all cases and are left
        // out; what counts is whether the state was asked for after the signature.
        for (std::size_t i = before; i < x.size(); ++i)
            if (x[i].operation == "Podani_Edit_Podepsano" || x[i].operation == "Podani_View_Stav")
                after.push_back(x[i].operation);
        EXPECT_EQ(after, c.operations);
        ASSERT_EQ(client.Register()->GetList("Podání")->GetSize(), 1);
        TKaDataObject* entry = Entry(client, 0);
        // The submission the signature was sent for.
        const auto signedStep = std::find_if(x.begin() + static_cast<long>(before), x.end(),
                                             [](const auto& e) { return e.operation == "Podani_Edit_Podepsano"; });
        ASSERT_NE(signedStep, x.end());
        // Four is the length of "<ID>". The identifier is taken from the request itself, so the
        // entry is compared with the submission the signature was really sent for.
        const std::size_t from = signedStep->body.find("<ID>") + 4;
        const std::string id = signedStep->body.substr(from, signedStep->body.find("</ID>") - from);
        EXPECT_EQ(std::to_string(entry->GetDword("Id podání")), id);
        EXPECT_EQ(entry->GetString("Číslo posudku"), TKaString("12/2026"));
        EXPECT_EQ(entry->GetString("Stav podání"), TKaString(c.state));
        // Not final: the register's refresh asks the service for it.
        EXPECT_TRUE(client.HasUnfinishedSubmissions());
        ASSERT_EQ(boxes.ui.Boxes.size(), 1u);
        const std::string text = boxes.ui.Boxes[0].Text.c_str();
        EXPECT_EQ(text.rfind("Odhad číslo 12/2026 možná byl odeslán na Vuvivir: elektronický podpis byl odeslán, ale "
                             "služba Dorvena jeho přijetí nepotvrdila.\n\n",
                             0),
                  0u)
            << text;
        EXPECT_NE(text.find(std::string("je zapsáno v podatelně se stavem \"") + c.state + "\"."), std::string::npos)
            << text;
        // A user who reads that the estimate was not sent would file it again, so these words must
        // not occur in the text of an open outcome.
        EXPECT_EQ(text.find("nebyl odeslán"), std::string::npos) << text;
        service->SetReply("Podani_Edit_Podepsano", {200, fakedorvena::Envelope("<R/>")});
    }
}

// The service's own answer that it refused the signature (its SOAP fault),
// or a connection refused before the signature left: the submission is not
// filed, and the box says so; nothing is registered.
TEST_F(EFiling, ASignatureTheServiceRefusedOrThatNeverLeftIsNotFiled)
{
    // Both cases are certain, unlike those of the test before: the service has said no, or the
    // signature had no connection to travel on. The case that stops the service has to be the
    // last, as it is not started again.
    struct Case {
        const char* what;
        bool serviceGone;  // nobody listens any more when the signature is sent
        std::string reason;
    } cases[] = {
        // The service's text in its own letters, its Czech letters too.
        {"the service's fault", false,
         "Volání funkce Dorveny skončilo neúspěšně\r\n\r\nChybový kód: soap:Client\r\n\r\nPopis chyby:\r\n"
         "Podpis neodpovídá certifikátu ředitele číslo 7"},
        {"the connection refused", true, Tried("k serveru se nepodařilo připojit")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilingBoxes boxes;
        fs::remove_all(base / "data");
        LoadRegister();
        // The service writes UTF-8.
        service->SetReply("Podani_Edit_Podepsano",
                          {500, fakedorvena::Envelope("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>" +
                                                      Cp1250ToUtf8("Podpis neodpovídá certifikátu ředitele číslo 7") +
                                                      "</faultstring></soap:Fault>")});
        TFilingRequest r;
        r.Main = {"Odhad 12.xml", "<Odhad/>", ""};
        r.Number = "12/2026";
        TFilingEvents ev;
        ev.Confirm = [&](const std::string&) {
            // The confirmation comes after the bytes were issued and before the signature is sent.
            // Stopping the service here makes the signed step the first one that finds nobody
            // listening.
            if (c.serviceGone)
                service->Stop();
            return true;
        };
        EXPECT_FALSE(FileSubmission(client, r, ev));
        EXPECT_EQ(client.Register()->GetList("Podání")->GetSize(), 0);
        ASSERT_EQ(boxes.ui.Boxes.size(), 1u);
        // The whole text is compared: the sentence of the failed step, an empty line and the
        // reason, with the service's UTF-8 turned into the program's letters.
        EXPECT_EQ(std::string(boxes.ui.Boxes[0].Text.c_str()),
                  std::string("Odhad se nepodařilo odeslat na Vuvivir, protože se nepodařilo odeslat elektronický "
                              "podpis.\n\n") +
                      c.reason);
    }
}

// The whole exchange has a deadline: a reply that trickles in faster than
// any low-speed guard notices still ends when it passes.
TEST_F(EFiling, ATricklingReplyEndsAtTheDeadline)
{
    // The reply sends a byte every 100 ms, so data keeps coming and the time since the last byte
    // stays short. Two seconds allow for about 20 bytes, far from the whole envelope, so the limit
    // has to apply to the exchange as a whole.
    settings.TimeoutSeconds = 2;
    client.SetSettings(settings);
    service->SetReply("Podani_View_Stav",
                      {200, fakedorvena::Envelope("<R><ID_PodaniStav>Prevzato</ID_PodaniStav></R>"), false, -1, 100});
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    EXPECT_EQ(client.PodaniViewStav(5, error), "");
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(error, "Služba Dorvena na adrese https://127.0.0.1:" + std::to_string(settings.Port) +
                         "/soap/dorvenaconnector.asmx neodpověděla do 2 s; spojení bylo ukončeno.");
    EXPECT_LT(seconds, 10) << "the reply would have taken 10 s more";
    // Running out of time is not the user's interruption; the two lead to different messages and
    // must stay apart.
    EXPECT_FALSE(client.Cancelled());
}

// Each record's items are its own: a type without a key does not take the
// next one's, a submission without a reason not the next one's.
TEST(EFilingReplies, ARecordNeverTakesTheNextRecordsItems)
{
    TSeznamTypuPodani types;
    std::string error;
    // The search for an item ends where the next record begins. The first type has no key and gets
    // an empty one; an unlimited search would find "K" from the second. A missing item is allowed,
    // while one that is opened and not closed is an error.
    ASSERT_TRUE(ParseTypyPodani("<T><ID>1</ID><DisplayName>A</DisplayName></T>"
                                "<T><ID>2</ID><Key>K</Key><DisplayName>B</DisplayName></T>",
                                types, error));
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].Key, "");
    EXPECT_EQ(types[1].Key, "K");
    TSeznamFilterPodani list;
    // These records have no element of their own around them, so the next "<ID>" is what bounds
    // the first one.
    ASSERT_TRUE(ParseFilterPodani("<ID>5</ID><DuvodOdmitnuti></DuvodOdmitnuti>"
                                  "<ID>6</ID><CP>C6</CP><DuvodOdmitnuti>x</DuvodOdmitnuti>",
                                  list, error));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].CP, "");
    EXPECT_EQ(list[1].CP, "C6");
}

// The service's texts reach the user without control characters; a wrong
// passphrase of the certificate is said in Czech.
TEST_F(EFiling, ServiceTextsArePrintableAndAWrongPassphraseIsNamed)
{
    std::string text;
    ASSERT_TRUE(SoapFaultText(fakedorvena::Envelope("<soap:Fault><faultcode>soap:Server\x07</faultcode>"
                                                    "<faultstring>Chyba\x1b[2J\r\nkonec\x7f</faultstring></soap:Fault>"),
                              text));
    // Control characters become "?", one for one, and the printable rest of a sequence such as
    // "[2J" stays. The line break inside the description becomes a single blank, while those in
    // the message's own frame remain.
    EXPECT_EQ(text, "Volání funkce Dorveny skončilo neúspěšně\r\n\r\nChybový kód: soap:Server?\r\n\r\nPopis chyby:\r\n"
                    "Chyba?[2J konec?");
    TSeznamFilterPodani list;
    std::string error;
    ASSERT_TRUE(ParseFilterPodani("<ID>5</ID><DuvodOdmitnuti>Chyb\xC3\xAD\x1b[1m podpis\x08</DuvodOdmitnuti>", list,
                                  error));
    EXPECT_EQ(list[0].DuvodOdmitnuti, "Chybí?[1m podpis?");

    settings.Passphrase = "spatne";
    client.SetSettings(settings);
    // The certificate is opened for an ordinary exchange already, not first for signing. A wrong
    // passphrase therefore stops the filing at its first step, before a submission is founded that
    // could not be signed.
    EXPECT_EQ(client.PodaniNew("x", "Obecne", error), 0);
    EXPECT_EQ(error, "Certifikát " + settings.Certificate +
                         " se nepodařilo otevřít zadaným heslem. Zkontrolujte heslo k certifikátu a soubor s "
                         "certifikátem.");
}

// The request log is moved aside before it passes its limit: the log and
// its one former part stay small however long the program files.
TEST_F(EFiling, RequestLogIsRotatedAtItsLimit)
{
    settings.ZLogEnabled = true;
    // Small enough for eight exchanges to pass it, large enough for one to fit, so the log must be
    // moved at least once during the loop.
    settings.ZLogLimit = 3000;
    client.SetSettings(settings);
    std::string error;
    for (int i = 0; i < 8; ++i) {
        // The identifiers run from 100 to 107 and appear in the logged requests, which makes the
        // age of an exchange visible in the file.
        client.PodaniViewStav(100 + i, error);
        ASSERT_TRUE(error.empty()) << error;
    }
    const fs::path log = base / "Dorvena.log", former = base / "Dorvena.log.1";
    ASSERT_TRUE(fs::exists(log));
    ASSERT_TRUE(fs::exists(former));
    EXPECT_LE(fs::file_size(log), 3000u) << ReadAll(log);
    EXPECT_LE(fs::file_size(former), 3000u);
    // The newest exchange is in the log, an early one only in its former part
    // or gone.
    EXPECT_NE(ReadAll(log).find("<ID>107</ID>"), std::string::npos);
    EXPECT_EQ(ReadAll(log).find("<ID>100</ID>"), std::string::npos);
}

// The state the service answers is what the register keeps and the window
// shows: its text read once (an entity or a character reference becomes its
// character, never decoded a second time), in the program's letters, on one
// line and cut as a fault's text is, whether the filing asks for it or
// "Aktualizovat" does.
TEST_F(EFiling, TheRegisterTakesTheStateDecodedOnceOnOneLineAndCut)
{
    // The icon shows the order of the steps: decoding and trimming come first and the comparison
    // with the final states after them. "Prevzato" between blanks and line ends is therefore final
    // with icon 1, and the CDATA refusal gives 0, while further words after the state leave it
    // unfinished. "&amp;lt;" becomes "&lt;" and stops there. The longest text is cut to 300
    // characters plus "…".
    struct Case {
        const char* what;
        std::string reply;  // the element's text as the service writes it (UTF-8, escaped)
        std::string state;  // what the register keeps (code page 1250)
        unsigned icon;
    } cases[] = {
        {"an escaped tag", "Prevzato &lt;b&gt;dnes&lt;/b&gt;", "Prevzato <b>dnes</b>", 2},
        {"a tab by its reference", "Prijato&#x9;5.3.2026", "Prijato 5.3.2026", 2},
        {"an escaped ampersand, decoded once", "&amp;lt;b&amp;gt;", "&lt;b&gt;", 2},
        {"the service's own letters", "P\xC5\x99" "evzato ok", "Převzato ok", 2},
        {"blanks and line ends around", " \r\n Prevzato&#13;&#10; ", "Prevzato", 1},
        {"a refusal in a CDATA section", "<![CDATA[Odmitnuto]]>", "Odmitnuto", 0},
        {"200 000 characters", std::string(200000, 'x'), std::string(300, 'x') + "…", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FilingBoxes boxes;
        // Without this the entry of the former case would be loaded again and index 0 would be the
        // wrong one.
        fs::remove_all(base / "data");
        LoadRegister();
        service->SetReply("Podani_View_Stav",
                          {200, fakedorvena::Envelope("<Podani_View_StavResponse><Podani_View_StavResult><ID_PodaniStav>" +
                                                      c.reply +
                                                      "</ID_PodaniStav></Podani_View_StavResult></Podani_View_StavResponse>")});
        TFilingRequest r;
        r.Main = {"Odhad 12.xml", "<Odhad/>", ""};
        r.Number = "12/2026";
        r.Orderer = "Jan Novák";
        ASSERT_TRUE(FileSubmission(client, r, {}));
        ASSERT_EQ(client.Register()->GetList("Podání")->GetSize(), 1);
        EXPECT_EQ(std::string(Entry(client, 0)->GetString("Stav podání").c_str()), c.state);
        EXPECT_EQ(Entry(client, 0)->GetDword("Ikona"), c.icon);
        // "Aktualizovat" asks for the same state.
        std::string error;
        // The returned text is compared with the same expectation as the register's field, so a
        // later refresh cannot change an entry just by reading the same answer differently.
        EXPECT_EQ(client.PodaniViewStav(static_cast<int>(Entry(client, 0)->GetDword("Id podání")), error), c.state);
        EXPECT_EQ(error, "");
    }
}
