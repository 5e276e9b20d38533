// Exports of fixture estimates along the bank's schema, checked by our own
// log and by xmllint against the schema documents written from the same
// arrays.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "QZTestSupport.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZExportEvents.h"
#include "bank/model/QZSchema.h"
#include "bank/model/XmlExporter.h"
#include "bank/model/XsdLog.h"
#include "platform/win/Codepage.h"
#include "test_qz_schema_support.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;

using qzschema::FixtureClasses;

namespace {

using ExportValues = std::vector<std::pair<std::string, std::string>>;

// Items the export's events read beside the schema's own keys.
const std::vector<std::pair<const char*, unsigned char>> kEventItems = {
    {"Podklady.Podklady", DT_LIST},
    {"Podklady.Podklady.Nazev", DT_STRING},
    {"Rekapitulace.Is porovnávací hodnota", DT_BOOL},
    {"Rekapitulace.Nabývací ceny", DT_BOOL},
    {"Rekapitulace.Posouzení nákladů", DT_BOOL},
    {"Rekapitulace.Is varianta stávající", DT_BOOL},
    {"Rekapitulace.Is varianta minimální", DT_BOOL},
    {"Rekapitulace.Is varianta budoucí", DT_BOOL},
    {"Is Výnosová metoda", DT_BOOL},
    {"Typ nemovitosti", DT_DWORD},
    {"Místopis a rizika.Druhy rizik", DT_DWORD},
    {"Místopis a rizika.Druhy rizik ano", DT_DWORD},
    {"Místopis a rizika.Nemovitost v KN", DT_BYTE},
    {"Místopis a rizika.Záplavová oblast popis", DT_STRING},
    {"Místopis a rizika.Zánik stavby popis", DT_STRING},
    {"Místopis a rizika.Nedořešený přístup popis", DT_STRING},
    {"Místopis a rizika.Věcné břemeno popis", DT_STRING},
    {"Místopis a rizika.Poznámka vztah ke KN", DT_STRING},
    {"Místopis a rizika.Cizi pozemek popis", DT_STRING},
    {"Místopis a rizika.Ostatní omezení popis", DT_STRING},
};

// Fixture for both suites of exports. The classes, the folder and the schema path are shared by a
// whole suite, while the estimate, the events and the exporter are made anew for each test. A test
// fills the estimate, calls Export, and then reads the same file through Written, Lint, Errors and
// Warnings.
class QZExportTest : public ::testing::Test {
protected:
    // Runs once for each suite, so it runs again for QZOutputKindTest, which inherits it.
    // Everything set here must therefore stand being made a second time after TearDownTestSuite.
    static void SetUpTestSuite()
    {
        // The code books are loaded before the schema is bound to them. The bind is done only
        // here: the test that frees and reloads the books exports again without binding anew.
        qztest::LoadBuiltCodeBooks();
        QZSchema::BindCodeBooks();
        // The classes must carry both the schema's keys and the items the events read for
        // themselves. A path that neither provides makes Fill report a failure.
        classes = new FixtureClasses(kEventItems);
        folder = std::filesystem::temp_directory_path() / "qz_export";
        std::filesystem::create_directories(folder);
        // The returned path is what xmllint gets later, so every Lint of the suite checks against
        // this one set of schema documents.
        xsd = qzschema::WriteSchemaFiles(folder.string());
    }
    // By now the fixture object of every test is gone, and its estimate with it, so no estimate
    // outlives the classes it was made from.
    static void TearDownTestSuite()
    {
        delete classes;
        // Cleared because the pointer is static and is set afresh when the next suite starts.
        classes = nullptr;
    }

    void SetUp() override
    {
        // A fresh estimate for each test, since Fill only overwrites the paths it is given and
        // clears nothing.
        estimate = classes->NewEstimate();
        // The events hold a plain pointer to the estimate. A test that replaces the estimate must
        // set this pointer again before the next export, or the events would read a freed object.
        events.ReviewData = estimate.get();
        // The hooks are installed once for each test. They reach the estimate through ReviewData,
        // so swapping the estimate later needs no second Install.
        events.Install(exporter);
    }

    // Exports the current estimate to a file of the given name in the suite's folder and returns
    // whether the document is complete. A false result still leaves a file that Written can read,
    // which the tests of refused values rely on.
    bool Export(const std::string& name)
    {
        // Kept in a member because Written and Lint open the same file after the export. A second
        // Export moves them on to the new file, so text needed later must be read before that.
        file = (folder / (name + ".xml")).string();
        exporter.XMLFileName = file.c_str();
        return QZExport::ExportEstimate(exporter, events, estimate.get(), true);
    }
    // The exporter reports in code page 1250. The text is converted here so that it can be
    // compared with literals passed through Utf8 and printed legibly in a failure.
    std::string Errors() const { return Cp1250ToUtf8(exporter.GetErrors().c_str()); }
    std::string Warnings() const { return Cp1250ToUtf8(exporter.GetWarnings().c_str()); }
    std::string Written() const
    {
        // Opened as binary so that the text is compared byte for byte, line ends included. A file
        // that cannot be opened reads as an empty string.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Checks the last exported file against the suite's schema. The report is optional and is
    // wanted where a refusal would be the test's failure.
    bool Lint(std::string* report = nullptr) const { return qzschema::XmllintValidates(file, xsd, report); }

    static FixtureClasses* classes;
    static std::filesystem::path folder;
    static std::string xsd;
    // Declared before the events and the exporter, so it is destroyed after them, and the events'
    // pointer to it stays valid until they are gone.
    std::unique_ptr<TKaDataClassObject> estimate;
    TQZExportEvents events;
    TKaXSDExporter exporter{nullptr};
    std::string file;
};

FixtureClasses* QZExportTest::classes = nullptr;
std::filesystem::path QZExportTest::folder;
std::string QZExportTest::xsd;

// An external valuer's estimate of a family house on one parcel, as the
// output view leaves it.
const ExportValues kHeader = {
    {"TypDokladu", "1"},
    {"Metodika", "1025"},
    {"Version.Major", "3"},
    {"Version.Minor", "1"},
    {"Version.Revision", "0"},
    {"Version.Build", "215"},
};

// Paths with ".#0." reach the first row of a list. The values are the stored form, not the written
// one: the owner's number 800101/1234 goes out as 8001011234, a room of 28.4 as 28.40 and a wear
// of 25 as 25.00. Some numbers are bit masks: IngSite 5 is bits 0 and 2, and the risks 513 are
// bits 0 and 9 (1 + 512), of which only bit 0 is also set in the second mask.
const ExportValues kEstimate = {
    {"Číslo odhadu", "123/45/2024"},
    {"Datum započtení", "01.02.2024"},
    {"Datum vyhotovení", "5.2.2024"},
    {"Datum prohlídky", "30.01.2024"},
    {"Id odhadce", "5107"},
    {"Klient.Titul pred", "Ing."},
    {"Klient.Jmeno", "Jan"},
    {"Klient.Prijmeni", "Novák"},
    {"Klient.ICO", "12345678"},
    {"Emaily.#0.Email", "jan.novak@example.cz"},
    {"SmerovaniChoice", "0"},
    {"SmerovaniWF", "0"},
    {"Pobočka P1", "0101"},
    {"Ulice", "Dlouhá"},
    {"ČO", "12a"},
    {"Typ nemovitosti NemzKey", "14306"},
    {"Typ nemovitosti NemzP1", "RD"},
    {"Typ nemovitosti NemdKey", "52631"},
    {"Typ nemovitosti NemdP1", "RD1"},
    {"Místopis a rizika.Poloha v obci kód", "02"},
    {"Místopis a rizika.Okolí nemovitosti kód", "0"},
    {"Místopis a rizika.DostupnostPesky", "5"},
    {"Místopis a rizika.DostupnostAutem", "1"},
    {"IngSite", "5"},
    {"Místopis a rizika.Druhy rizik", "513"},
    {"Místopis a rizika.Druhy rizik ano", "1"},
    {"Místopis a rizika.Záplavová oblast popis", "Pozemek leží v záplavové oblasti Q100."},
    {"Místopis a rizika.Cizi pozemek popis", "Příjezd přes pozemek obce."},
    {"Místopis a rizika.Pojištění proti povodni", "1"},
    {"Místopis a rizika.RPZ", "2"},
    {"Místopis a rizika.RPZ txt", "Nízké riziko."},
    {"Místopis a rizika.Vznikla věc", "1"},
    {"Místopis a rizika.Předkupní právo", "0"},
    {"Rekapitulace.Obvyklá cena stávající", "2500000.5"},
    {"Rekapitulace.VH stavby", "1800000"},
    {"Rekapitulace.VH pozemku", "700000"},
    {"Typ stavby", "1"},
    {"Podklady.Podklady.#0.Nazev", "Výpis z KN"},
    {"Podklady.ToXML.#0.Text", "Výpis z katastru nemovitostí"},
    {"Podklady.ToXML.#0.Příloha", "1"},
    {"Podklady.ToXML.#0.Počet stran", "2"},
    {"Podklady.ToXML.#0.Soubory.#0.Titulek", "Výpis LV 123"},
    {"Podklady.ToXML.#0.Soubory.#0.Druh podkladu", "1"},
    {"Podklady.ToXML.#0.Soubory.#0.Počet stran", "2"},
    {"Podklady.ToXML.#0.Soubory.#0.Soubory.#0.Nazev", "vypis_lv.pdf"},
    {"Odhad filename", "odhad_123_45_2024.pdf"},
    {"Odhad filetype", "PDF"},
    {"Odhad hash", "0123456789abcdef0123456789ABCDEF01234567"},
    {"Osoby.#0.TypVlastnictviCode", "0"},
    {"Osoby.#0.Idx", "1"},
    {"Osoby.#0.Vlastnik.Titul pred", "Ing."},
    {"Osoby.#0.Vlastnik.Jmeno", "Jan"},
    {"Osoby.#0.Vlastnik.Prijmeni", "Novák"},
    {"Osoby.#0.Vlastnik.ICO", "800101/1234"},
    {"Osoby.#0.Vlastnik.Mesto", "Brno"},
    {"Osoby.#0.Vlastnik.PSC", "60200"},
    {"ListyVlastnictvi.#0.Idx", "1"},
    {"ListyVlastnictvi.#0.Název", "123"},
    {"ListyVlastnictvi.#0.Kód KU", "610186"},
    {"ListyVlastnictvi.#0.Vlastnici.#0.Podil 1", "1"},
    {"ListyVlastnictvi.#0.Vlastnici.#0.Podil 2", "1"},
    {"ListyVlastnictvi.#0.Vlastnici.#0.Idx", "1"},
    {"Pozemky.#0.IsPomocnaIdent", "1"},
    {"Pozemky.#0.PCKmen", "245"},
    {"Pozemky.#0.PCPoddeleni", "3"},
    {"Pozemky.#0.Kód KU", "610186"},
    {"Pozemky.#0.TypParcelyCode", "0"},
    {"Pozemky.#0.Vymera", "540"},
    {"Pozemky.#0.CenaS", "300000"},
    {"Pozemky.#0.DruhPozemkuCode", "0"},
    {"Pozemky.#0.CislovaniCode", "0"},
    {"Pozemky.#0.UrceniVymeryCode", "0"},
    {"Pozemky.#0.IsUsed", "1"},
    {"Pozemky.#0.Idx", "1"},
    {"Pozemky.#0.IdxLV", "1"},
    {"Budovy.#0.IdxLV", "1"},
    {"Budovy.#0.IsPomocnaIdent", "1"},
    {"Budovy.#0.CP", "12"},
    {"Budovy.#0.TypStavbyCode", "0"},
    {"Budovy.#0.CastObceCode", "411"},
    {"Budovy.#0.TypRadBudovy", "0"},
    {"Budovy.#0.TypStavu", "s"},
    {"Budovy.#0.RokKolaudace", "1985"},
    {"Budovy.#0.TechnickyStav", "02"},
    {"Budovy.#0.Opotrebeni", "25"},
    {"Budovy.#0.Rozestavenost", "100"},
    {"Budovy.#0.PodlaziPP", "1"},
    {"Budovy.#0.PodlaziNP", "2"},
    {"Budovy.#0.Konstrukce", "01"},
    {"Budovy.#0.TypBudovy", "1"},
    {"Budovy.#0.JednCena", "12500"},
    {"Budovy.#0.ObestProstor", "720.5"},
    {"Budovy.#0.ZastPlocha1NP", "110"},
    {"Budovy.#0.Mistnosti.#0.Nazev", "Obývací pokoj"},
    {"Budovy.#0.Mistnosti.#0.Typ_vymery_code", "OBYT"},
    {"Budovy.#0.Mistnosti.#0.Plocha numeric", "28.4"},
    {"Budovy.#0.JednCenaZP", "30000"},
    {"Budovy.#0.Vytapeni", "01"},
    {"Budovy.#0.Jednotky.#0.PocetPokoju", "4"},
    {"Budovy.#0.Jednotky.#0.PocetKuchyni", "1"},
    {"Budovy.#0.Jednotky.#0.KuchynKout", "0"},
    {"Budovy.#0.IsUsed", "1"},
    {"Budovy.#0.Pozemky.#0.Id", "1"},
};

// The internal estimate adds the supervision.
const ExportValues kSupervision = {
    {"Číslo odhadu", "12/45/2024"},
    {"Supervize filename", "supervize.pdf"},
    {"Supervize filetype", "DOC"},
    {"Supervize hash", "fedcba9876543210fedcba9876543210fedcba98"},
    {"Supervize.Číslo supervize", "S-2024-17"},
    {"Supervize.Typ úvěru", "01"},
    {"Supervize.Koeficient nemovitosti", "0.85"},
    {"Supervize.Supervizi schválí VAL", "311"},
};

// An inspection protocol of the building's progress.
const ExportValues kProtocol = {
    {"Číslo protokolu", "123/45/2024-P1"},
    {"Autor", "5107"},
    {"Klientské číslo", "778899"},
    {"SmerovaniChoice", "1"},
    {"ID Workflow", "WF-0042"},
    {"Emaily.#0.Email", "technik@example.cz"},
    {"Datum vyhotovení", "05.02.2024"},
    {"Datum prohlídky", "03.02.2024"},
    {"Stavba na vlastním pozemku", "1"},
    {"Stavební povolení", "1"},
    {"Stavba zapsána v KN", "2"},
    {"Stavba umožňuje zápis do KN", "1"},
    {"Náklady", "3200000"},
    {"Prostavěno", "1500000.25"},
    {"Obvyklá cena", "2100000"},
};

// Sets each path in turn, so a later Fill wins over an earlier one. The supervision's values put
// 12/45/2024 over the estimate's 123/45/2024 in this way. Paths that are not listed keep what they
// had.
void Fill(TKaDataObject* o, const ExportValues& values)
{
    // SetAll hands back the paths it could not set. Each is added as a failure that does not stop
    // the test, so one run shows every misspelt path instead of the first one.
    const auto missed = qzschema::SetAll(o, values);
    for (const auto& path : missed)
        ADD_FAILURE() << "fixture path reaches nothing: " << path;
}

// The base case for the others: the plain fixture must be complete by our own checks, valid by the
// schema and free of warnings. If it fails, look here before the tests that break one value of the
// same fixture.
TEST_F(QZExportTest, ExternalEstimateIsCompleteAndValid)
{
    // The output kind is not part of the value lists, so each test chooses it by itself; 0 is the
    // external estimate.
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    const bool ok = Export("external");
    std::string report;
    // Both checks run before the first expectation, so a failure shows our own list and the report
    // of xmllint side by side.
    const bool lint = Lint(&report);
    EXPECT_TRUE(ok) << Errors();
    EXPECT_TRUE(lint) << report << Written();
    EXPECT_NE(Written().find("<od:Prilohy>"), std::string::npos);
    // An optional value that is refused is left out with a warning and the export still succeeds.
    // Only an empty list of warnings shows that nothing of the fixture was dropped.
    EXPECT_TRUE(Warnings().empty()) << Warnings();
}

// The questions and boxes of an export, answered without a display.
class QuietUI : public IXsdExportUI {
public:
    // Counts the question and answers no. A test can then prove that the export never asked, as
    // the one with the cut text does.
    bool AskKeepAdjustedValue(const TKaString&, const TKaString&) override { ++questions; return false; }
    // Gathers the texts as they come, in the exporter's code page and without a separator. The
    // tests only ask whether any box was shown.
    void ShowError(const TKaString& text, const TKaString&) override { errors += text.c_str(); }
    void ShowWait(const TKaString&) override {}
    void HideWait() override {}
    int questions = 0;
    std::string errors;
};

// Returns the text between the first opening string at or after the given position and the first
// closing string behind it. It knows nothing of nesting, so an element within a party is found by
// calling it twice, first for the party and then for the element. The result is empty when either
// string is missing, which looks the same as an empty element.
std::string Between(const std::string& text, const std::string& open, const std::string& close, std::size_t from = 0)
{
    const auto a = text.find(open, from);
    if (a == std::string::npos)
        return std::string();
    // The search for the end starts behind the opening string, so the two can never overlap.
    const auto b = text.find(close, a + open.size());
    // The length leaves out the opening string: with a seven-character "<od:IC>" at 10 and the
    // closing tag at 25, it is 25 - 10 - 7 = 8 characters.
    return b == std::string::npos ? std::string() : text.substr(a + open.size(), b - a - open.size());
}

// A literal of the code (code page 1250) as the written files hold it.
std::string Squeezed(std::string text)
{
    // Takes out spaces and line ends so that indentation does not matter in a comparison. Spaces
    // inside tags and values go too: "<od:Typ key=" becomes "<od:Typkey=", and an expected text
    // has to be written or squeezed the same way.
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\r')
            out += c;
    return out;
}

// The same fixture with a quiet user interface attached, so that questions and error boxes are
// recorded instead of shown.
class QZOutputKindTest : public QZExportTest {
protected:
    void SetUp() override
    {
        // The base must run first, because it makes the estimate and installs the events this
        // suite's tests work with.
        QZExportTest::SetUp();
        exporter.SetUI(&ui);
    }
    QuietUI ui;
};

// One row of the output kinds: which value lists to fill in, and what the written document must
// then hold.
struct OutputKind {
    int kind;
    const char* element;
    bool estimate;
    // Used twice: it decides whether the supervision is filled in and whether its element must be
    // in the document.
    bool supervision;
    bool protocol;
    // For the protocol kinds this is the protocol's number, put over the one in the shared
    // protocol values.
    const char* number;
};

TEST_F(QZOutputKindTest, EveryOutputKindExportsWhatTheSchemaAccepts)
{
    // Kind 2 is left out here because it exports no body; the next test covers it.
    const OutputKind kinds[] = {
        {0, "<od:ExterniOdhad>", true, false, false, "123/45/2024"},
        {1, "<od:InterniOdhad>", true, true, false, "12/45/2024"},
        {3, "<od:ExterniProtokol>", false, false, true, "123/45/2024-P1"},
        {4, "<od:InterniProtokol>", false, false, true, "12/45/2024-P1"},
    };
    for (const OutputKind& k : kinds) {
        SCOPED_TRACE(k.kind);
        // A new estimate for each kind, since values left from the kind before would otherwise be
        // exported too. The events are pointed at it at once, because the assignment frees the old
        // one.
        estimate = classes->NewEstimate();
        events.ReviewData = estimate.get();
        estimate->SetByte("TypVystupu", static_cast<unsigned char>(k.kind));
        Fill(estimate.get(), kHeader);
        if (k.estimate)
            Fill(estimate.get(), kEstimate);
        // Must come after the estimate's values, because it replaces the estimate's number with
        // 12/45/2024, the form used for the internal kind.
        if (k.supervision)
            Fill(estimate.get(), kSupervision);
        if (k.protocol) {
            Fill(estimate.get(), kProtocol);
            // Set after the shared protocol values so that it replaces their number. For kind 4
            // the number becomes 12/45/2024-P1.
            estimate->SetString("Číslo protokolu", k.number);
        }
        ASSERT_TRUE(Export("kind" + std::to_string(k.kind))) << Errors();
        std::string report;
        EXPECT_TRUE(Lint(&report)) << report;
        const std::string xml = Written();
        EXPECT_NE(xml.find(k.element), std::string::npos);
        // Compares presence with the flag, so the supervision is required for kind 1 and forbidden
        // for the three others.
        EXPECT_EQ(xml.find("<od:Supervize>") != std::string::npos, k.supervision);
    }
}

// A kind without an entry in the schema's choice must fail with a message, even though the rest of
// the estimate is the same as in the valid case.
TEST_F(QZOutputKindTest, OutputKindTwoReportsTheUnchosenValueAndWritesNoBody)
{
    estimate->SetByte("TypVystupu", 2);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    EXPECT_FALSE(Export("kind2"));
    EXPECT_NE(Errors().find(" neni vybrana hodnota hodnota"), std::string::npos) << Errors();
    const std::string xml = Written();
    // The root declares the prefix as "xmlns:od=", which this search does not match. Only a real
    // element of the body would be found.
    EXPECT_EQ(xml.find("<od:"), std::string::npos) << xml;
}

TEST_F(QZOutputKindTest, RootCarriesItsFiveAttributesInOrder)
{
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    ASSERT_TRUE(Export("root"));
    const std::string xml = Written();
    // The whole opening tag is compared as one string, from its name to the closing bracket. A
    // changed order, a sixth attribute or other spacing would therefore fail.
    const std::string expected = std::string("<qz:Podani xmlns:qz=\"") + QZSchema::kNamespaceQZ + "\" xmlns:od=\"" +
                                 QZSchema::kNamespaceOD +
                                 "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" +
                                 QZSchema::kNamespaceQZ + " Podani.xsd\" schemaVersion=\"2.0.2\">";
    EXPECT_NE(xml.find(expected), std::string::npos) << xml.substr(0, 400);
    // The namespace of the body must stay the root's namespace followed by "/odhad/". A change to
    // one constant without the other is caught here.
    EXPECT_EQ(std::string(QZSchema::kNamespaceOD), std::string(QZSchema::kNamespaceQZ) + "/odhad/");
}

TEST_F(QZOutputKindTest, PersonNameGroupIsTheSameUnderEveryParty)
{
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    // The base fixture has no agent, so one is added with the client's name. The orderer needs
    // nothing of its own, since without a flag saying otherwise the client is the orderer.
    Fill(estimate.get(), {{"Obchodní zástupce.Titul pred", "Ing."},
                          {"Obchodní zástupce.Jmeno", "Jan"},
                          {"Obchodní zástupce.Prijmeni", "Novák"}});
    ASSERT_TRUE(Export("names")) << Errors();
    const std::string xml = Written();
    // Cut in two steps, because the name element occurs under several parties and a single search
    // would find the first of them for each.
    const std::string orderer = Squeezed(Between(Between(xml, "<od:Objednavatel>", "</od:Objednavatel>"), "<od:JmenoOsoby>", "</od:JmenoOsoby>"));
    const std::string client = Squeezed(Between(Between(xml, "<od:Klient>", "</od:Klient>"), "<od:JmenoOsoby>", "</od:JmenoOsoby>"));
    // The agent holds the name's parts directly, without the enclosing name element the other
    // parties have, so one step is enough.
    const std::string agent = Squeezed(Between(xml, "<od:ObchZastupce>", "</od:ObchZastupce>"));
    const std::string owner = Squeezed(Between(Between(xml, "<od:OFO>", "</od:OFO>"), "<od:JmenoOsoby>", "</od:JmenoOsoby>"));
    // The orderer is compared with a literal first. Without that, four empty strings would be
    // equal to each other and the checks below would prove nothing.
    EXPECT_EQ(orderer, Utf8("<od:Titul>Ing.</od:Titul><od:Jmeno>Jan</od:Jmeno><od:Prijmeni>Novák</od:Prijmeni>"));
    EXPECT_EQ(client, orderer);
    EXPECT_EQ(agent, orderer);
    EXPECT_EQ(owner, orderer);
}

TEST_F(QZOutputKindTest, OrdererIsReadFromTheOrdererUnlessTheClientIsTheOrderer)
{
    auto items = kEventItems;
    // The shared items do not have this flag, so the test needs classes of its own. The other
    // tests thereby show how the export behaves where the flag does not exist.
    items.push_back({"Klient neni objednatel", DT_BOOL});
    FixtureClasses withFlag(items);
    // The estimate's classes belong to withFlag: the estimate goes first,
    // however the test ends.
    struct Release {
        std::unique_ptr<TKaDataClassObject>& estimate;
        TQZExportEvents& events;
        // This object is declared after withFlag and so destroyed before it, also when an ASSERT
        // leaves the test early. The estimate is thus freed while its classes still exist, and the
        // events are not left with a pointer to it.
        ~Release()
        {
            estimate.reset();
            events.ReviewData = nullptr;
        }
    } release{estimate, events};
    estimate = withFlag.NewEstimate();
    events.ReviewData = estimate.get();
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    // Client and orderer get different names, so each block of the document shows which of them it
    // was read from.
    Fill(estimate.get(), {{"Klient neni objednatel", "1"}, {"Objednatel.Jmeno", "Petr"}, {"Objednatel.Prijmeni", "Malý"}});
    ASSERT_TRUE(Export("orderer")) << Errors();
    std::string xml = Written();
    EXPECT_NE(Between(xml, "<od:Objednavatel>", "</od:Objednavatel>").find("<od:Jmeno>Petr</od:Jmeno>"), std::string::npos);
    EXPECT_NE(Between(xml, "<od:Klient>", "</od:Klient>").find("<od:Jmeno>Jan</od:Jmeno>"), std::string::npos);

    // Only the flag changes. The orderer's own name is still stored, and the export must pass over
    // it and write the client's.
    estimate->SetBool("Klient neni objednatel", false);
    ASSERT_TRUE(Export("orderer_is_client")) << Errors();
    xml = Written();
    EXPECT_NE(Between(xml, "<od:Objednavatel>", "</od:Objednavatel>").find("<od:Jmeno>Jan</od:Jmeno>"), std::string::npos);
}

// One value broken in the valid estimate: our own checks refuse it, and the
// schema refuses the same value put into the valid document.
struct BrokenValue {
    // Names the case in the trace of a failure.
    const char* what;
    // Where the broken value is set in a fresh estimate for our own checks.
    const char* path;
    const char* value;
    // The first place where this text occurs in the valid document is replaced, so it must be
    // specific enough to meet the intended element first.
    const char* validXml;   // text of the valid document
    const char* brokenXml;  // the same text with the broken value
};

// Each value is tried on two independent paths. The schema sees the valid document with one text
// replaced, and our checks see an estimate holding the value. A rule kept on one side only makes
// its case fail.
TEST_F(QZOutputKindTest, EveryRefusingFacetKindIsRefusedByUsAndBySchema)
{
    // The two hashes of the wrong length are one character short of the valid 40 and one over it,
    // so each bound of the length is tried at its nearest value.
    const BrokenValue cases[] = {
        {"length minimum", "Osoby.#0.Vlastnik.ICO", "12345", "<od:Ident>8001011234</od:Ident>", "<od:Ident>12345</od:Ident>"},
        {"pattern: cadastral area 60000x", "ListyVlastnictvi.#0.Kód KU", "600001", "<od:IdKatUzemi>610186</od:IdKatUzemi>", "<od:IdKatUzemi>600001</od:IdKatUzemi>"},
        {"pattern: cadastral area 5xxxxx", "ListyVlastnictvi.#0.Kód KU", "512345", "<od:IdKatUzemi>610186</od:IdKatUzemi>", "<od:IdKatUzemi>512345</od:IdKatUzemi>"},
        {"pattern: hash with a non-hex digit", "Odhad hash", "0123456789abcdef0123456789ABCDEF0123456g", "0123456789abcdef0123456789ABCDEF01234567", "0123456789abcdef0123456789ABCDEF0123456g"},
        {"length: hash of 39", "Odhad hash", "0123456789abcdef0123456789ABCDEF0123456", "0123456789abcdef0123456789ABCDEF01234567", "0123456789abcdef0123456789ABCDEF0123456"},
        {"length: hash of 41", "Odhad hash", "0123456789abcdef0123456789ABCDEF012345678", "0123456789abcdef0123456789ABCDEF01234567", "0123456789abcdef0123456789ABCDEF012345678"},
        {"enumeration: attachment kind 24", "Podklady.ToXML.#0.Soubory.#0.Druh podkladu", "24", "<od:Typ>1</od:Typ>", "<od:Typ>24</od:Typ>"},
        {"enumeration: document type", "Odhad filetype", "TXT", "<od:Typ>PDF</od:Typ>", "<od:Typ>TXT</od:Typ>"},
        {"value bound: wear above 100", "Budovy.#0.Opotrebeni", "120", "<od:Opotrebeni>25.00</od:Opotrebeni>", "<od:Opotrebeni>120.00</od:Opotrebeni>"},
        {"value bound: year of approval", "Budovy.#0.RokKolaudace", "2100", "<od:RokKolaudace>1985</od:RokKolaudace>", "<od:RokKolaudace>2100</od:RokKolaudace>"},
        {"e-mail without a top-level domain", "Emaily.#0.Email", "jan.novak@example", "jan.novak@example.cz", "jan.novak@example"},
    };
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    ASSERT_TRUE(Export("valid")) << Errors();
    // Read before the loop, because the exports inside it direct Written to another file. Every
    // case starts again from this unbroken text.
    const std::string valid = Written();
    for (const BrokenValue& c : cases) {
        SCOPED_TRACE(c.what);
        // The schema, on the valid document with the one value replaced.
        const auto at = valid.find(c.validXml);
        // Stops the test if the text has gone from the document. Replacing at a position that was
        // not found would throw instead of giving a clear failure.
        ASSERT_NE(at, std::string::npos);
        std::string broken = valid;
        broken.replace(at, std::strlen(c.validXml), c.brokenXml);
        const std::string brokenFile = (folder / "broken.xml").string();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before xmllint opens it.
        std::ofstream(brokenFile, std::ios::binary) << broken;
        EXPECT_FALSE(qzschema::XmllintValidates(brokenFile, xsd));
        // Our own checks, on an estimate with the value broken.
        estimate = classes->NewEstimate();
        events.ReviewData = estimate.get();
        estimate->SetByte("TypVystupu", 0);
        Fill(estimate.get(), kHeader);
        Fill(estimate.get(), kEstimate);
        // Must succeed, or the export below would run on an unbroken estimate.
        ASSERT_TRUE(qzschema::SetPath(estimate.get(), c.path, c.value));
        // A required value makes the document incomplete; an optional one is
        // left out with a warning. Either way the value is not written.
        const bool complete = Export("broken_ours");
        // Errors and warnings are joined because the cases differ in which one they raise,
        // depending on whether the element is required.
        const std::string reported = Errors() + Warnings();
        EXPECT_FALSE(reported.empty()) << c.what;
        // For the hash of 39 digits the searched text is the start of the valid hash. The check
        // still holds, because this document was exported from the broken estimate and does not
        // contain the valid one.
        EXPECT_EQ(Written().find(c.brokenXml), std::string::npos);
        (void)complete;
    }
}

// The schema documents leave the count of digits to our own check (it
// counts differently), so only we refuse a nine-digit company number.
// A stored number is written with the decimals of its element, so no
// estimate can break the fraction digits; the chain of the areas and the
// schema both refuse a text with three.
TEST_F(QZOutputKindTest, ThreeDecimalsFailTheAreaChainAndTheSchema)
{
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    ASSERT_TRUE(Export("decimals")) << Errors();
    std::string xml = Written();
    // The stored 28.4 is written with two decimals. The test replaces this exact text, so it also
    // depends on that formatting.
    const std::string area = "<od:Plocha>28.40</od:Plocha>";
    ASSERT_NE(xml.find(area), std::string::npos);
    xml.replace(xml.find(area), area.size(), "<od:Plocha>28.456</od:Plocha>");
    const std::string brokenFile = (folder / "decimals_broken.xml").string();
    std::ofstream(brokenFile, std::ios::binary) << xml;
    EXPECT_FALSE(qzschema::XmllintValidates(brokenFile, xsd));

    // The log is shared by the whole program. It is cleared first so that the check below sees
    // only this evaluation, and again at the end so that nothing is left for later tests.
    XSD::Log::ReInit();
    XSD::BasicTypeEx<std::string> value("28.456");
    // 28.456 has five digits in all and is above zero, so it keeps within the total of 12 and the
    // minimum of 0. Only the limit of two decimals can refuse it.
    EXPECT_FALSE(QZSchema::Chain("fracDigits 2; totalDgts 12; minIncl 0")->Evaluate(value));
    EXPECT_FALSE(XSD::Log::IsEmpty());
    XSD::Log::ReInit();
}

TEST_F(QZOutputKindTest, NineDigitCompanyNumberFailsTheCompanyNumber)
{
    // Code 1 makes the owner a company in place of the person in the fixture, and its number then
    // goes out as a company number.
    const ExportValues company = {{"Osoby.#0.TypVlastnictviCode", "1"}, {"Osoby.#0.Vlastnik.Spolecnost", "Stavby s.r.o."}, {"Osoby.#0.Vlastnik.ICO", "12345678"}};
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    // Filled after the estimate, since it replaces the owner's type and number given there.
    Fill(estimate.get(), company);
    ASSERT_TRUE(Export("company")) << Errors();
    EXPECT_NE(Written().find("<od:IC>12345678</od:IC>"), std::string::npos);
    EXPECT_TRUE(Lint());
    // One digit more than the value just accepted, with everything else unchanged, so the failure
    // can only come from the number.
    ASSERT_TRUE(qzschema::SetPath(estimate.get(), "Osoby.#0.Vlastnik.ICO", "123456789"));
    EXPECT_FALSE(Export("company_ours"));
    EXPECT_NE(Errors().find(Utf8("IČ")), std::string::npos) << Errors();
}

TEST_F(QZOutputKindTest, LongTextIsCutSilentlyAndPassesBoth)
{
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    // One character over the limit: of 256 characters the document must keep 255.
    estimate->SetString("Místopis a rizika.RPZ txt", TKaString(std::string(256, 'x').c_str()));
    ASSERT_TRUE(Export("cut")) << Errors();
    // The cut is made without asking the user whether to keep the adjusted value.
    EXPECT_EQ(ui.questions, 0);
    std::string report;
    EXPECT_TRUE(Lint(&report)) << report;
    EXPECT_EQ(Between(Written(), "<od:PoznRPZ>", "</od:PoznRPZ>"), std::string(255, 'x'));
}

TEST_F(QZOutputKindTest, NetworksBitsAndBuildingKinds)
{
    // IngSite is 5 in the fixture, binary 101, so entries 0 and 2 of the book must be written and
    // entry 1 must not.
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    ASSERT_TRUE(Export("networks")) << Errors();
    std::string xml = Written();
    const BookCodeItem* sites = CodeBookTable(cbSiteNem);
    // The comparison below reads entry 2, so the table needs at least three entries.
    ASSERT_GE(CodeBookCount(sites), 3u);
    // The whole content is compared, not searched, so an extra network would fail as well as a
    // missing one. Squeezing both sides makes the layout irrelevant.
    EXPECT_EQ(Squeezed(Between(xml, "<od:NapojeniSite>", "</od:NapojeniSite>")),
              Squeezed(std::string("<od:Sit key=\"") + std::to_string(sites[0].Key) + "\" cis_p1=\"" + sites[0].P1 +
                       "\" /><od:Sit key=\"" + std::to_string(sites[2].Key) + "\" cis_p1=\"" + sites[2].P1 + "\" />"));
    // A family house: its own content, no units.
    EXPECT_NE(xml.find("<od:RodinnyDum>"), std::string::npos);
    // The fixture does store a unit under the building. A house takes its room counts from it but
    // must not write it out as a unit.
    EXPECT_EQ(xml.find("<od:Jednotky>"), std::string::npos);

    // With no bit set the element is left out altogether. The search is for the bare name, so an
    // empty element in either notation would be found too.
    estimate->SetDword("IngSite", 0);
    ASSERT_TRUE(Export("no_networks")) << Errors();
    EXPECT_EQ(Written().find("NapojeniSite"), std::string::npos);
}

TEST_F(QZOutputKindTest, HelperParcelWithoutNumberMakesTheDocumentIncomplete)
{
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    // The value 0 identifies the parcel by the free text instead of its number. The number 245/3
    // is still stored, but the text is now what is required.
    Fill(estimate.get(), {{"Pozemky.#0.IsPomocnaIdent", "0"}, {"Pozemky.#0.PomocnaIdent", "díl 3 u cesty"}});
    ASSERT_TRUE(Export("helper_parcel")) << Errors();
    EXPECT_NE(Written().find("<od:PomocIdent>"), std::string::npos);
    // An empty text counts as missing. The parcel's stored number does not stand in for it.
    ASSERT_TRUE(qzschema::SetPath(estimate.get(), "Pozemky.#0.PomocnaIdent", ""));
    EXPECT_FALSE(Export("helper_parcel_missing"));
    EXPECT_NE(Errors().find(Utf8("Pomocná identifikace pozemku")), std::string::npos) << Errors();
}

TEST_F(QZOutputKindTest, CodeBookIndexBeyondItsTableMakesTheElementIncomplete)
{
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    // Required: the document is incomplete.
    ASSERT_TRUE(qzschema::SetPath(estimate.get(), "Budovy.#0.TypStavbyCode", "4000"));
    EXPECT_FALSE(Export("book_beyond"));
    EXPECT_NE(Errors().find(Utf8("chybně vybraná položka")), std::string::npos) << Errors();
    // The valuation kind counts from 1: one beyond the last entry chooses
    // nothing, the last entry is written.
    ASSERT_TRUE(qzschema::SetPath(estimate.get(), "Budovy.#0.TypStavbyCode", "0"));
    const std::size_t kinds = CodeBookCount(CodeBookTable(cbTypOceneni));
    // The last entry is read at kinds - 1, so the table must not be empty.
    ASSERT_GT(kinds, 0u);
    // With a table of three entries, 4 would choose nothing and 3 would choose the entry at index
    // 2. The element is optional, so the export still succeeds and only leaves it out.
    estimate->SetDword("Typ stavby", static_cast<std::uint32_t>(kinds + 1));
    ASSERT_TRUE(Export("valuation_kind_beyond")) << Errors();
    EXPECT_EQ(Written().find("<od:TypOceneni"), std::string::npos);
    estimate->SetDword("Typ stavby", static_cast<std::uint32_t>(kinds));
    ASSERT_TRUE(Export("valuation_kind_last")) << Errors();
    EXPECT_NE(Written().find(std::string("<od:TypOceneni key=\"") + std::to_string(CodeBookTable(cbTypOceneni)[kinds - 1].Key)), std::string::npos);
}

TEST_F(QZOutputKindTest, MissingCodeBookReportsItsElementsWithoutCrash)
{
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    // The books are shared by the whole program. Up to the reload below there are only EXPECT
    // checks, which do not leave the test, so a failure here cannot leave later tests without
    // books.
    FreeCodeBooks();
    EXPECT_FALSE(Export("no_books"));
    EXPECT_NE(Errors().find(Utf8("Poloha v obci -  chybně vybraná položka")), std::string::npos) << Errors();
    // What is missing belongs in the list of errors; no error box may be shown for it.
    EXPECT_TRUE(ui.errors.empty()) << ui.errors;
    qztest::LoadBuiltCodeBooks();
    // The same estimate exports again after the reload alone, which shows that the schema's
    // binding follows the new tables.
    EXPECT_TRUE(Export("books_again")) << Errors();
}

TEST_F(QZOutputKindTest, RisksFollowTheirBitsWithTheSwappedEntriesAndTheCadastreRow)
{
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    // Bits 4 (no part), 9 and 10; the cadastre row by its own item.
    Fill(estimate.get(), {{"Místopis a rizika.Druhy rizik", std::to_string((1u << 4) | (1u << 9) | (1u << 10))},
                          {"Místopis a rizika.Druhy rizik ano", std::to_string((1u << 4) | (1u << 10))},
                          {"Místopis a rizika.Nemovitost v KN", "2"},
                          {"Místopis a rizika.Poznámka vztah ke KN", "Stavba není zapsána."}});
    ASSERT_TRUE(Export("risks")) << Errors();
    // Squeezed, so the notes in the expected text below are written without their spaces as well.
    const std::string risks = Squeezed(Between(Written(), "<od:RizikaOdhadu>", "</od:RizikaOdhadu>"));
    const BookCodeItem* book = CodeBookTable(cbRizikaNem);
    // Entry 10 is the highest one read, so the table needs at least eleven.
    ASSERT_GE(CodeBookCount(book), 11u);
    // Builds the type element in its squeezed form, with the key and the code taken from the
    // loaded book so that the test does not depend on their values.
    auto typ = [book](int entry) {
        return "<od:Typkey=\"" + std::to_string(book[entry].Key) + "\"cis_p1=\"" + book[entry].P1 + "\"/>";
    };
    // Table order: the cadastre row (entry 4, never in the price), bit 9
    // (entry 10, with the foreign-land note), bit 10 (entry 9, in the price).
    const std::string expected = "<od:Riziko>" + typ(4) + Utf8("<od:Poznamka>Stavbanenízapsána.</od:Poznamka>") +
                                 "<od:VCene>N</od:VCene></od:Riziko><od:Riziko>" + typ(10) +
                                 Utf8("<od:Poznamka>Příjezdpřespozemekobce.</od:Poznamka>") +
                                 "<od:VCene>N</od:VCene></od:Riziko><od:Riziko>" + typ(9) +
                                 "<od:VCene>A</od:VCene></od:Riziko>";
    EXPECT_EQ(risks, expected);
    // The value slots are clear again after the export.
    for (const XSD::Element* e = QZSchema::ElementArray(26); e->Name; ++e)
        EXPECT_EQ(e->Value, nullptr) << e->Name;
}

TEST_F(QZOutputKindTest, RoutingIsWrittenOnlyForTheRoutedMethodologies)
{
    // The fixture sets the routing for every code, so where it is not expected, its absence comes
    // from the methodology and not from a missing value.
    const std::pair<int, bool> methodologies[] = {{1025, true}, {1029, true}, {1030, true}, {1031, true},
                                                  {1033, true}, {1026, false}, {1032, false}};
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    for (const auto& [code, routed] : methodologies) {
        SCOPED_TRACE(code);
        // Only the methodology changes between the rounds, so the same estimate is used again and
        // the same file is overwritten.
        estimate->SetDword("Metodika", static_cast<std::uint32_t>(code));
        ASSERT_TRUE(Export("routing")) << Errors();
        EXPECT_EQ(Written().find("<od:SmerovaniWF>") != std::string::npos, routed);
    }
}

TEST_F(QZOutputKindTest, AttachmentsGoOutByTheirBareFileNames)
{
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    // One path has backslashes and the other forward slashes, so both kinds of separator are
    // tried, on an attachment and on the estimate's own document.
    Fill(estimate.get(), {{"Podklady.ToXML.#0.Soubory.#0.Soubory.#0.Nazev", "C:\\Odhady\\2024\\vypis_lv.pdf"},
                          {"Odhad filename", "/home/odhadce/odhady/odhad_123.pdf"}});
    ASSERT_TRUE(Export("bare_names")) << Errors();
    const std::string xml = Written();
    EXPECT_NE(xml.find("<od:Nazev>vypis_lv.pdf</od:Nazev>"), std::string::npos);
    EXPECT_NE(xml.find("<od:Jmeno>odhad_123.pdf</od:Jmeno>"), std::string::npos);
    // No folder of either path may reach the document. The first path is caught by its capitalised
    // folder and the second by its root, since the search respects case.
    EXPECT_EQ(xml.find("Odhady"), std::string::npos);
    EXPECT_EQ(xml.find("/home/"), std::string::npos);
}

TEST_F(QZOutputKindTest, NamedChoiceWithoutEntryWritesNothingAndReportsWhenRequired)
{
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    // The code 7 has no entry in the choice of owner types, so the element cannot be chosen. As it
    // is required, the document is incomplete.
    ASSERT_TRUE(qzschema::SetPath(estimate.get(), "Osoby.#0.TypVlastnictviCode", "7"));
    EXPECT_FALSE(Export("choice_none"));
    EXPECT_FALSE(Errors().empty());
    // Searched without the closing bracket, so that an element with attributes would be found too.
    EXPECT_EQ(Written().find("<od:Osoba"), std::string::npos);
    // An unnamed one reports under its own message.
    ASSERT_TRUE(qzschema::SetPath(estimate.get(), "Osoby.#0.TypVlastnictviCode", "0"));
    // The owner is valid again by now, so the message expected below can only come from the
    // building.
    ASSERT_TRUE(qzschema::SetPath(estimate.get(), "Budovy.#0.IsPomocnaIdent", "4"));
    EXPECT_FALSE(Export("choice_unnamed"));
    EXPECT_NE(Errors().find(Utf8("Typ identifikace budovy volba")), std::string::npos) << Errors();
}
}  // namespace

namespace {

// The heading each item of the list of what is missing stands under; an
// item before any heading stands under "".
std::map<std::string, std::string> HeadingsOfItems(const std::string& errors)
{
    std::map<std::string, std::string> out;
    std::istringstream lines(errors);
    std::string line, heading;
    while (std::getline(lines, line)) {
        if (line.rfind("***", 0) == 0) {
            heading = line;
        } else if (line.rfind("  #", 0) == 0) {
            // The item's name runs from behind the "#" to the first " - ", or to the end of the
            // line where there is none. In "  #Stav jednotky - ..." the separator is at 16, and 16
            // - 3 leaves the 13 characters of the name.
            const std::string item = line.substr(3, line.find(" - ") == std::string::npos ? std::string::npos
                                                                                          : line.find(" - ") - 3);
            // Keeps the first heading if an item is listed more than once, as the parcels' type
            // may be here for two parcels.
            out.emplace(item, heading);
        }
    }
    return out;
}

}  // namespace

// The list of what is missing names every item under the heading of the page
// on which the valuer fills it: the parcels' type under the title deeds'
// page, a flat's own items under the flat's page.
TEST_F(QZOutputKindTest, EveryMissingItemStandsUnderTheHeadingOfItsPage)
{
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    // Adds a second parcel, and changes the building's kind from 1, the family house, to 0, for
    // which the items of its units are checked. The unit is identified by a text.
    Fill(estimate.get(), {{"Pozemky.#1.IsPomocnaIdent", "1"},
                          {"Pozemky.#1.PCKmen", "246"},
                          {"Pozemky.#1.Kód KU", "610186"},
                          {"Pozemky.#1.Vymera", "120"},
                          {"Pozemky.#1.CislovaniCode", "0"},
                          {"Pozemky.#1.IsUsed", "1"},
                          {"Pozemky.#1.Idx", "2"},
                          {"Pozemky.#1.IdxLV", "1"},
                          {"Budovy.#0.TypBudovy", "0"},
                          {"Budovy.#0.Jednotky.#0.IsPomocnaIdent", "0"},
                          {"Budovy.#0.Jednotky.#0.PomocnaIdent", "byt 7"}});
    // Two parcels without a valid type, a flat without its orientation.
    ASSERT_TRUE(qzschema::SetPath(estimate.get(), "Pozemky.#0.TypParcelyCode", "4000"));
    ASSERT_TRUE(qzschema::SetPath(estimate.get(), "Pozemky.#1.TypParcelyCode", "4000"));
    EXPECT_FALSE(Export("headings"));
    const std::string errors = Errors();
    ASSERT_FALSE(errors.empty());
    // The first line must be a heading, otherwise the items before it would stand under none.
    EXPECT_EQ(errors.rfind("***", 0), 0u) << "the list begins with a heading:\n" << errors;
    const auto headings = HeadingsOfItems(errors);
    // An item that is not in the list gives a readable text, so the comparison fails with a
    // message instead of an exception.
    const auto headingOf = [&](const char* item) {
        const auto at = headings.find(Utf8(item));
        return at == headings.end() ? std::string("(not listed)") : at->second;
    };
    EXPECT_EQ(headingOf("Typ parcely (KN/ZE)"), Utf8("***Identifikace nemovitosti***")) << errors;
    EXPECT_EQ(headingOf("Orientace hlavních místností"), Utf8("***Jednotka***")) << errors;
    EXPECT_EQ(headingOf("Stav jednotky"), Utf8("***Jednotka***")) << errors;
    EXPECT_EQ(headingOf("Na záložce Jednotka musí být vyplněna položka Evidována na LV jako"),
              Utf8("***Jednotka***"))
        << errors;
}

// The check names the items of a family house under its Czech heading
// (with its accents), as every other part of the list.
TEST_F(QZOutputKindTest, AHousesItemsAreNamedUnderItsCzechHeading)
{
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    // A negative built-up area is refused, which brings an item of the house into the list.
    ASSERT_TRUE(qzschema::SetPath(estimate.get(), "Budovy.#0.ZastPlocha1NP", "-5"));
    EXPECT_FALSE(Export("house heading"));
    const std::string errors = Errors();
    EXPECT_NE(errors.find(Utf8("Rodinný dům:Zastavěná plocha 1.NP")), std::string::npos) << errors;
    // The name without accents must not appear anywhere in the list, not even beside the right
    // one.
    EXPECT_EQ(errors.find("Rodinny dum"), std::string::npos) << errors;
}

// The pages the XML check names are named as the estimate's side bar
// captions them. The building's and the unit's items are on the cost pages
// the valuer sees for the estimate's property type: a single flat's or
// non-residential unit's pages are named after the unit, a set of units' and
// a house's after the building, the future one's when both states are
// valued (an estimate without a type keeps the schema's words there); the
// yield of the present state is on its page; the valuer's number is set in
// the options; a name the schema does not give a page keeps its words.
TEST(QZExportDescribe, TheBuildingsAndUnitsItemsAreNamedByTheCostPageOfTheType)
{
    // Type and state go into the estimate. The message is an item and its page in the schema's
    // words, parted by "|", and the last field is the text the valuer should see. The states 4 and
    // 5 lead to the page of the future state, the states 1 to 3 to the plain one. A message
    // without "|" comes back unchanged.
    const struct {
        int type;
        int state;
        const char* message;
        const char* named;
    } cases[] = {
        {101, 5, "Druh stavby|Stavba", "Druh stavby|Jednotka - budoucí stav"},
        {101, 1, "Druh stavby|Stavba", "Druh stavby|Jednotka"},
        {111, 2, "Stav stavby|Stavba/Jednotka", "Stav stavby|Jednotka"},
        {102, 4, "Orientace hlavních místností|Jednotka", "Orientace hlavních místností|Stavba - budoucí stav"},
        {117, 1, "Druh stavby|Stavba", "Druh stavby|Stavba"},
        {11, 4, "Druh stavby|Stavba", "Druh stavby|Stavba - budoucí stav"},
        {11, 3, "Opotřebení|Stavba/Jednotka", "Opotřebení|Stavba"},
        {11, 4, "Typ parcely (KN/ZE)|Identifikace nemovitostí", "Typ parcely (KN/ZE)|Identifikace nemovitosti"},
        {0, 0, "Typ parcely (KN/ZE)|Identifikace nemovitostí", "Typ parcely (KN/ZE)|Identifikace nemovitosti"},
        {11, 1, "Číslo supervize|Supervize k internímu odhadu", "Číslo supervize|Supervize"},
        {11, 1, "Obvyklá cena stávající|Obvyklá cena", "Obvyklá cena stávající|Rekapitulace, obvyklá cena"},
        {11, 1, "Reprodukční hodnota stávající stav|Obvyklá cena ",
         "Reprodukční hodnota stávající stav|Rekapitulace, obvyklá cena"},
        {101, 1, "Cena započitatelné plochy|Rekapitulace", "Cena započitatelné plochy|Rekapitulace, obvyklá cena"},
        {11, 1, "Stav konstrukcí|Protokol o stavu stavby", "Stav konstrukcí|Protokoly o stavu stavby"},
        {0, 0, "Číslo odhadce|Volby", "Číslo odhadce|Volby > Nastavení"},
        {11, 1, "Uvažovaná míra kapitalizace|Výnosová metoda", "Uvažovaná míra kapitalizace|Výnosová metoda"},
        {11, 4, "Uvažovaná míra kapitalizace|Výnosová metoda",
         "Uvažovaná míra kapitalizace|Výnosová metoda - stávající stav"},
        {11, 1, "Titul|Titulní strana", "Titul|Titulní strana"},
        {11, 1, "Hluk popis|Místopis a rizika", "Hluk popis|Místopis a rizika"},
        {11, 1, "Výměra|Pozemky, příslušenství", "Výměra|Pozemky, příslušenství"},
        {11, 1, "Příloha|Podklady a přílohy", "Příloha|Podklady a přílohy"},
        {11, 1, "Číslo|Neznámá strana", "Číslo|Neznámá strana"},
        {101, 5, "Počet sekcí", "Počet sekcí"},
        {0, 5, "Druh stavby|Stavba", "Druh stavby|Stavba"},
        // The floor counts, in the schema's words without accents, by the
        // captions of the page's fields.
        {101, 5, "Pocet podlaží NP|Stavba/Jednotka", "Počet podlaží NP|Jednotka - budoucí stav"},
        {101, 1, "Pocet podlaží PP|Stavba/Jednotka", "Počet podlaží PP|Jednotka"},
        {11, 4, "Pocet podlaží NP|Stavba/Jednotka", "Počet nadzemních podlaží|Stavba - budoucí stav"},
        {11, 1, "Pocet podlaží PP|Stavba/Jednotka", "Počet podzemních podlaží|Stavba"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.state) + " " + Utf8(c.message));
        // Made from the application's own class instead of the fixture's, so it is independent of
        // the suites above and needs none of their set-up.
        TKaDataClassObject estimate(&DC_QZ_ODHAD);
        estimate.SetWord("Typ nemovitosti", static_cast<std::uint16_t>(c.type));
        estimate.SetDword("Typ stavby", static_cast<std::uint32_t>(c.state));
        TQZExportEvents events;
        // Type 0 stands for having no estimate at all. Pages whose name depends on the type then
        // keep the schema's words, even with state 5, while those with one fixed caption are still
        // renamed.
        events.ReviewData = c.type ? &estimate : nullptr;
        TKaXSDExporter exporter(nullptr);
        events.Install(exporter);
        // The hook is called directly, without an export, so Install must have set it.
        ASSERT_TRUE(exporter.OnDescribeElement);
        // No element is passed: the caption must follow from the message and the estimate alone.
        // Both sides are converted to UTF-8 so that a failure prints legibly.
        EXPECT_EQ(Utf8(exporter.OnDescribeElement(&exporter, nullptr, c.message).c_str()), Utf8(c.named));
    }
}
