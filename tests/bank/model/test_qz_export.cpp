// Exports of fixture estimates along the bank's schema, checked by our own
// log and by xmllint against the schema documents written from the same
// arrays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "QZTestSupport.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZExportEvents.h"
#include "bank/model/QZSchema.h"
#include "bank/model/XmlExporter.h"
#include "platform/win/Codepage.h"
#include "test_qz_schema_support.h"

using qzschema::FixtureClasses;

namespace {

using Values = std::vector<std::pair<std::string, std::string>>;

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

class QZExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qztest::LoadBuiltCodeBooks();
        QZSchema::BindCodeBooks();
        classes = new FixtureClasses(kEventItems);
        folder = std::filesystem::temp_directory_path() / "qz_export";
        std::filesystem::create_directories(folder);
        xsd = qzschema::WriteSchemaFiles(folder.string());
    }
    static void TearDownTestSuite()
    {
        delete classes;
        classes = nullptr;
    }

    void SetUp() override
    {
        estimate = classes->NewEstimate();
        events.ReviewData = estimate.get();
        events.Install(exporter);
    }

    bool Export(const std::string& name)
    {
        file = (folder / (name + ".xml")).string();
        exporter.XMLFileName = file.c_str();
        return QZExport::ExportEstimate(exporter, events, estimate.get(), true);
    }
    std::string Errors() const { return Cp1250ToUtf8(exporter.GetErrors().c_str()); }
    std::string Written() const
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Lint(std::string* report = nullptr) const { return qzschema::XmllintValidates(file, xsd, report); }

    static FixtureClasses* classes;
    static std::filesystem::path folder;
    static std::string xsd;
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
const Values kHeader = {
    {"TypDokladu", "1"},
    {"Metodika", "1025"},
    {"Version.Major", "3"},
    {"Version.Minor", "1"},
    {"Version.Revision", "0"},
    {"Version.Build", "215"},
};

const Values kEstimate = {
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
    {"Budovy.#0.Jednotky.#0.PocetPokoju", "4"},
    {"Budovy.#0.Jednotky.#0.PocetKuchyni", "1"},
    {"Budovy.#0.Jednotky.#0.KuchynKout", "0"},
    {"Budovy.#0.IsUsed", "1"},
    {"Budovy.#0.Pozemky.#0.Id", "1"},
};

// The internal estimate adds the supervision.
const Values kSupervision = {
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
const Values kProtocol = {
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

void Fill(TKaDataObject* o, const Values& values)
{
    const auto missed = qzschema::SetAll(o, values);
    for (const auto& path : missed)
        ADD_FAILURE() << "fixture path reaches nothing: " << path;
}

TEST_F(QZExportTest, ExternalEstimateIsCompleteAndValid)
{
    estimate->SetByte("TypVystupu", 0);
    Fill(estimate.get(), kHeader);
    Fill(estimate.get(), kEstimate);
    const bool ok = Export("external");
    std::string report;
    const bool lint = Lint(&report);
    EXPECT_TRUE(ok) << Errors();
    EXPECT_TRUE(lint) << report << Written();
    EXPECT_NE(Written().find("<od:Prilohy>"), std::string::npos);
}

}  // namespace
