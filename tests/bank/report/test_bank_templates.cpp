// The bank edition's report templates: the lint over their bodies with the
// bank's stacks, the reports of the stored fixture estimates compared with
// reviewed goldens and with the figures of the recapitulation, the methods
// and the views, the reports of damaged or scant estimates, and LibreOffice
// reading them.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "BankReportSupport.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "reports/OfficeCheck.h"
#include "reports/ReportColumns.h"
#include "support/ScopedHook.h"

using bankreport::AddCostObject;
using bankreport::AddPhotoSheet;
using bankreport::BankReporter;
using bankreport::Dump;
using bankreport::ExpectGolden;
using bankreport::Fixture;
using bankreport::MakeFlatEstimate;
using bankreport::MakeHouseEstimate;
using bankreport::MakeProtocolEstimate;
using bankreport::MakeSupervisedEstimate;
using bankreport::Photo;
using bankreport::ReadFile;
using bankreport::SetAddress;
using bankreport::SetFile;
using bankreport::WriteFile;
using qzviewtest::AddRow;
using vestora_test::Utf8;
using officecheck::Capture;
using officecheck::Squeeze;

namespace {

// Where a text of the program's code page stands in a report dump (UTF-8).
std::size_t Find(const std::string& dump, const std::string& cp1250) { return dump.find(Cp1250ToUtf8(cp1250)); }

int Pictures(const std::string& dump)
{
    int n = 0;
    for (std::size_t at = dump.find("{pic "); at != std::string::npos; at = dump.find("{pic ", at + 1))
        ++n;
    return n;
}

class BankTemplates : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qztest::LoadBuiltCodeBooks(); }
    void SetUp() override
    {
        qzviewtest::Options().user = std::make_unique<TKaDataClassObject>(&qzviewtest::UserClass());
        qzviewtest::Options().bank = std::make_unique<TKaDataClassObject>(&qzviewtest::BankClass());
        TKaDataObject* user = qzviewtest::Options().user.get();
        SetAddress(user->GetDataObject("Znalec"), "Jana", "Malá", "Krátká", "3", "370 05", "České Budějovice");
        user->SetString("Telefon", "+420 777 123 456");
        user->SetString("e-mail", "jana.mala@example.cz");
        qzviewtest::Options().bank->SetBool("External", true);
        qzviewtest::Options().bank->SetString("Technik", "Ing. Karel Veselý");
        hook = vestora_test::ScopedHook(SetQZOptionGroupProvider, qzviewtest::ProvideGroup);
    }
    void TearDown() override
    {
        ReleaseReportRunObjects();
        qzviewtest::Options().user.reset();
        qzviewtest::Options().bank.reset();
    }
    // The method of the first object of the bundle and section.
    static TKaMethod* FirstMethod(TKaReview* r, const char* section, bool future = false)
    {
        TKaList* bundle = r->GetReviewData()->GetBundle(future ? "ObjectsF" : "Objects");
        for (unsigned short i = 0; bundle && i < bundle->GetSize(); ++i) {
            auto* o = dynamic_cast<TKaObject*>(bundle->GetItem(i));
            if (o && o->GetData()->GetString("Section id") == TKaString(section) && o->GetMethodCount() > 0)
                return o->GetMethod(0);
        }
        return nullptr;
    }

    BankReporter reporter;
    vestora_test::ScopedHook hook;
};

// ---------------------------------------------------------------------------
// The lint

TEST_F(BankTemplates, LintOfEveryBodyWithTheBankStacks)
{
    templatelint::Linter lint(reporter.profiles);
    lint.Decode();
    for (const char* name : {"QZ Odhad", "QZ Quorvia", "QZ Protokol", "Vecna", "QZ Porovnávací metoda"})
        EXPECT_TRUE(lint.commands.count(name)) << Utf8(TKaString(name));
    templatelint::LintRoots roots;
    roots["QZ Odhad"] = {"DC_QZ_ODHAD", "DC_STATIC_DATA_QZ", "DC_QZ_ODHAD_V"};
    roots["QZ Quorvia"] = roots["QZ Odhad"];
    roots["QZ Protokol"] = {"DC_QZ_ODHAD", "DC_QZ_PROTOKOLY_ITEM", "DC_QZ_PROTOKOL_V"};
    // F9 in the object window: the object record and the object's data.
    roots["Vecna"] = {"DC_OBJ_TMP", "DC_OBJECT"};
    roots["QZ Porovnávací metoda"] = roots["Vecna"];
    lint.Propagate(roots);
    // The decree's templates are the report tests' to lint.
    std::set<std::string> decree;
    for (const auto& [name, commands] : lint.commands)
        if (!templatelint::BankTemplateNames().count(name))
            decree.insert(name);
    lint.Check(decree);
    for (const std::string& p : lint.problems)
        ADD_FAILURE() << p;
}

TEST_F(BankTemplates, TheLintFindsAMisspeltItemOfTheView)
{
    templates::TTemplateSource t;
    std::string error;
    ASSERT_TRUE(templates::TranslateTemplateSource(
        Cp1250ToUtf8("@template QZ Odhad\n[Předmět oceněni txt]{for(f, Podklady.Podklady)}{for(s, Soubory)}"
                     "[Soubor9][Soubor1]{endfor}{endfor}\n\\pic(100,100,Titulní obrázek)\n{endtemplate}\n"),
        t, error))
        << error;
    templatelint::Linter lint(reporter.profiles);
    for (const std::string& run : templates::HiddenRuns(t.Rtf)) {
        TKaString text(run.c_str());
        while (*text.c_str()) {
            unsigned long used = 0;
            auto c = reporter.R().DecodeCommand(text, used);
            if (!c)
                break;
            lint.commands["QZ Odhad"].push_back(
                {c->Kind, c->Flags, c->T1() ? c->T1() : "", c->T2() ? c->T2() : "", c->T3() ? c->T3() : ""});
        }
    }
    lint.Propagate({{"QZ Odhad", {"DC_QZ_ODHAD", "DC_QZ_ODHAD_V"}}});
    lint.Check();
    std::string all;
    for (const std::string& p : lint.problems)
        all += p + "\n";
    EXPECT_NE(Find(all, "\"Předmět oceněni txt\""), std::string::npos) << all;
    EXPECT_NE(Find(all, "\"Soubor9\""), std::string::npos) << all;
    // The files of a sheet in the nested loop are known.
    EXPECT_EQ(Find(all, "\"Soubor1\""), std::string::npos) << all;
}

// ---------------------------------------------------------------------------
// The stored estimates

struct FixtureCase {
    const char* file;
    std::unique_ptr<TKaReview> (*make)();
};
const FixtureCase kFixtures[] = {{"qz_dum.pos", MakeHouseEstimate},
                                 {"qz_byt.pos", MakeFlatEstimate},
                                 {"qz_supervize.pos", MakeSupervisedEstimate},
                                 {"qz_protokol.pos", MakeProtocolEstimate}};

TEST_F(BankTemplates, StoredEstimatesAreTheProgramsOwnAndReadBackAsMadeNow)
{
    for (const FixtureCase& c : kFixtures) {
        std::unique_ptr<TKaReview> stored = Fixture(c.file, c.make);
        std::unique_ptr<TKaReview> made = c.make();
        ASSERT_NE(stored->GetReviewType(), nullptr) << c.file;
        EXPECT_STREQ(stored->GetReviewType()->Name, "REV_QUORVIA") << c.file;
        const double storedPrice = stored->GetReviewData()->GetDouble("Rekapitulace.Obvyklá cena stávající");
        const double madePrice = made->GetReviewData()->GetDouble("Rekapitulace.Obvyklá cena stávající");
        EXPECT_TRUE(storedPrice == madePrice || (std::isnan(storedPrice) && std::isnan(madePrice))) << c.file;
        EXPECT_EQ(stored->GetPartCount(), made->GetPartCount()) << c.file;
        // The same report from the file as from the estimate made now.
        EXPECT_EQ(Dump(reporter.Estimate(stored.get(), "QZ Odhad")), Dump(reporter.Estimate(made.get(), "QZ Odhad")))
            << c.file;
    }
}

// ---------------------------------------------------------------------------
// The reports and their goldens

TEST_F(BankTemplates, HouseReportPrintsTheFiguresOfTheRecapitulationAndTheMethods)
{
    std::unique_ptr<TKaReview> house = Fixture("qz_dum.pos", MakeHouseEstimate);
    const std::string rtf = reporter.Estimate(house.get(), "QZ Odhad");
    ASSERT_FALSE(rtf.empty());
    const std::string dump = Dump(rtf);
    ExpectGolden("QZ_Odhad_Dum.txt", dump);
    // The extract (a PDF document) is listed, but gets no empty photo page.
    EXPECT_NE(Find(dump, "Výpis z katastru nemovitostí\\t2 str."), std::string::npos);
    EXPECT_EQ(Find(dump, "Fotodokumentace – Výpis"), std::string::npos);

    // The cost values of both states, worked by hand from the fixture: the
    // house of 600 m3 at 5 000 Kč/m3 is 600 x 5 000 = 3 000 000 Kč new; its
    // standard constructions (50 + 30 + 20 = 100 %) change nothing. Now, with
    // 20 % wear: 3 000 000 x (100 - 20) x 0.01 = 2 400 000 Kč; finished,
    // without wear: 3 000 000 Kč.
    const struct {
        bool future;
        double value;
        const char* printed;
    } costs[] = {{false, 2400000.0, "Věcná hodnota:\\t2 400 000 Kč"},
                 {true, 3000000.0, "Věcná hodnota:\\t3 000 000 Kč"}};
    for (const auto& c : costs) {
        TKaMethod* m = FirstMethod(house.get(), "ObjektyQZ", c.future);
        ASSERT_NE(m, nullptr);
        TKaDataClassObject result(&DC_VECNA_THU_V);
        MethodPriceResult record;
        CalculateVecnaTHU(m, record, &result);
        EXPECT_DOUBLE_EQ(result.GetDouble("LD_VHS"), c.value) << (c.future ? "future" : "current");
        EXPECT_NE(Find(dump, c.printed), std::string::npos) << c.printed;
    }
    // The comparison: 5 500 000 / 110 = 50 000 and 6 800 000 / 130 = 52 308
    // Kč/m2, x 0.95 = 49 693 Kč/m2; on average 49 847 Kč/m2 over 120 m2.
    TKaMethod* comparison = FirstMethod(house.get(), "QZPorovnání");
    ASSERT_NE(comparison, nullptr);
    MethodPriceResult record;
    comparison->Calculate(record);
    EXPECT_DOUBLE_EQ(comparison->GetResultData()->GetDouble("Cena"), 5981640.0);
    EXPECT_NE(Find(dump, "Porovnávací hodnota:\\t5 981 640 Kč"), std::string::npos);
    EXPECT_NE(Find(dump, "--T|49 693"), std::string::npos);
    // The usual prices of the recapitulation.
    TKaDataObject* recap = house->GetReviewData()->GetDataObject("Rekapitulace");
    EXPECT_NE(Find(dump, "Obvyklá cena – stávající stav:\\t5 900 000 Kč"),
              std::string::npos);
    EXPECT_NE(Find(dump, "Obvyklá cena – budoucí stav:\\t6 400 000 Kč"),
              std::string::npos);
    // The current cost value adds the land, 650 m2 at 1 200 Kč/m2 = 780 000 Kč,
    // to the house: 2 400 000 + 780 000 = 3 180 000 Kč (the fence counts for
    // the future state of a building with ongoing changes).
    EXPECT_DOUBLE_EQ(recap->GetDouble("Věcná hodnota"), 3180000.0);
    EXPECT_NE(Find(dump, "Věcná hodnota stávající:\\t3 180 000 Kč"), std::string::npos);
    // The comparison of an estimate of the future state counts for that state.
    EXPECT_NE(Find(dump, "Porovnávací hodnota budoucí:\\t5 982 000 Kč"),
              std::string::npos);
    EXPECT_DOUBLE_EQ(recap->GetDouble("Porovnávací hodnota budoucí"), 5982000.0);
    // The title page counts the pages with the attachments; the four photos of
    // the sheet are pictures.
    EXPECT_NE(Find(dump, "Rozsah odhadu:\\t{NPM2}"), std::string::npos);
    EXPECT_EQ(Pictures(dump), 4);
    // Ready texts only: no code of a code book.
    EXPECT_NE(Find(dump, "Radošovice u Českých Budějovic"), std::string::npos);
    EXPECT_EQ(Find(dump, "Typ nemovitosti"), std::string::npos);
}

TEST_F(BankTemplates, FlatReportHasItsUnitsYieldAndTwoPhotographs)
{
    std::unique_ptr<TKaReview> flat = Fixture("qz_byt.pos", MakeFlatEstimate);
    const std::string dump = Dump(reporter.Estimate(flat.get(), "QZ Odhad"));
    ExpectGolden("QZ_Odhad_Byt.txt", dump);
    EXPECT_NE(Find(dump, "Přehled jednotek"), std::string::npos);
    EXPECT_NE(Find(dump, "15/1"), std::string::npos);
    EXPECT_NE(Find(dump, "4 200 000"), std::string::npos);
    EXPECT_NE(Find(dump, "Výnosová hodnota – stávající stav"), std::string::npos);
    // The yield, worked by hand from the fixture: rents (14 000 + 18 500) x 12
    // = 390 000 Kč a year; less the default 10 % loss of rent:
    // 390 000 x (100 - 10) x 0.01 = 351 000 Kč; no expenses entered; at the
    // capitalisation rate of 5 %: 351 000 / 0.05 = 7 020 000 Kč.
    TKaDataObject* income = flat->GetReviewData()->GetDataObject("Výnosová metoda");
    EXPECT_DOUBLE_EQ(income->GetDouble("Výnosová hodnota"), 7020000.0);
    EXPECT_NE(Find(dump, "Výnosová hodnota:\\t7 020 000 Kč"), std::string::npos);
    EXPECT_EQ(Pictures(dump), 2);
    // No cost value: its chapter is left out. No comparison either: the
    // valuer made none (no comparable, "Použít v ocenění" not ticked), so
    // neither its chapter nor a line "Porovnávací hodnota: 0 Kč".
    EXPECT_EQ(Find(dump, "Věcná hodnota –"), std::string::npos);
    EXPECT_EQ(Find(dump, "Porovnávací hodnota"), std::string::npos);
}

// The units overview prints each unit's countable area and price as the
// page "Přehled jednotek" shows them, and their total: 3 100 000 +
// 4 200 000 = 7 300 000 Kč.
TEST_F(BankTemplates, TheUnitsOverviewPrintsTheAreasPricesAndTheirTotal)
{
    std::unique_ptr<TKaReview> flat = MakeFlatEstimate();
    const std::string dump = Dump(reporter.Estimate(flat.get(), "QZ Odhad"));
    for (const char* row : {"--T|15/1\n--T|byt 2+kk\n--T|1. NP\n--T|54,30\n--T|3 100 000",
                            "--T|15/2\n--T|byt 3+1\n--T|2. NP\n--T|78,60\n--T|4 200 000",
                            "Obvyklá cena jednotek celkem:\\t7 300 000"})
        EXPECT_NE(Find(dump, row), std::string::npos) << Utf8(TKaString(row)) << "\n" << dump;
}

// An estimate of both states whose present state has a value of other
// structures given on the recapitulation: the report says it counts in the
// present cost value, as the sum does; without one the structures count
// only in the future state, and the report says that.
TEST_F(BankTemplates, TheOtherStructuresWordsFollowThePresentStatesSum)
{
    const struct {
        double present;
        const char* words;
        const char* absent;
    } cases[] = {
        {50000.0,
         "Příslušenství a ostatní stavby se započítávají do věcné hodnoty budoucího stavu; do věcné hodnoty "
         "stávajícího stavu se započítává zadaná věcná hodnota ostatních staveb 50 000 Kč.",
         "se započítávají pouze do věcné hodnoty budoucího stavu"},
        {NAN, "Příslušenství a ostatní stavby se započítávají pouze do věcné hodnoty budoucího stavu.",
         "zadaná věcná hodnota ostatních staveb"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TKaReview> house = Fixture("qz_dum.pos", MakeHouseEstimate);
        TKaDataObject* recap = house->GetReviewData()->GetDataObject("Rekapitulace");
        recap->SetDouble("VH ostatní", c.present);
        RecalculateRecapitulation(house.get());
        const std::string dump = Dump(reporter.Estimate(house.get(), "QZ Odhad"));
        EXPECT_NE(Find(dump, c.words), std::string::npos) << dump;
        EXPECT_EQ(Find(dump, c.absent), std::string::npos) << dump;
        if (!std::isnan(c.present)) {
            // 2 400 000 + 780 000 + 50 000 = 3 230 000 Kč.
            EXPECT_DOUBLE_EQ(recap->GetDouble("Věcná hodnota"), 3230000.0);
            EXPECT_NE(Find(dump, "Věcná hodnota stávající:\\t3 230 000 Kč"), std::string::npos) << dump;
        }
    }
}

// A flat on its deed with its share of the common parts, valued by comparison
// and yield: the unit's row prints the share; the cost object its page made
// prints only when its method is used (a unit price entered); the flat's land,
// listed without a price, prints no "Cena pozemků" without a value.
TEST_F(BankTemplates, AFlatsReportPrintsItsShareAndNoCostValueItDoesNotUse)
{
    const struct {
        const char* name;
        double unitPrice;
        bool costPrinted;
    } cases[] = {{"comparison and yield alone", 0.0, false}, {"with a cost value", 60000.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TKaReview> flat = MakeFlatEstimate();
        TKaDataObject* deed = flat->GetPart(0)->GetData();
        TKaDataObject* unit = AddRow(deed, "Jednotky", &DC_LV_JEDNOTKA);
        unit->SetDword("Index", 2);
        unit->SetByte("IsPomocnaIdent", 1);
        unit->SetString("CisloStavby", "15");
        unit->SetString("CisloJednotky", "7");
        unit->SetDword("StavbaIdx", 1);
        unit->SetDword("SPodil 1", 6543);
        unit->SetDword("SPodil 2", 100000);
        AddCostObject(flat.get(), false, "Jednotka", "", c.unitPrice, 0.0);
        TKaDataObject* parcel = AddRow(flat->GetReviewData()->GetDataObject("Ocenění pozemku"), "Pozemky", &DC_QZ_POZEMEK);
        parcel->SetString("Parcelní číslo.PC", "245/3");
        parcel->SetString("Název kú", "Radošovice u Českých Budějovic");
        parcel->SetDouble("Rozloha", 650.0);
        RecalculateRecapitulation(flat.get());
        const std::string dump = Dump(reporter.Estimate(flat.get(), "QZ Odhad"));
        // The unit's row: its number, and the share of the common parts.
        EXPECT_NE(Find(dump, "Podíl na společných částech"), std::string::npos) << dump;
        EXPECT_NE(dump.find("--T|7\n"), std::string::npos) << dump;
        EXPECT_NE(dump.find("--T|6543/100000\n"), std::string::npos) << dump;
        EXPECT_EQ(Find(dump, "Věcná hodnota – stávající stav") != std::string::npos, c.costPrinted) << dump;
        EXPECT_EQ(Find(dump, "Kč/m3") != std::string::npos, c.costPrinted) << dump;
        // The land is listed; its price, which nobody entered, is not.
        EXPECT_NE(Find(dump, "Radošovice u Českých Budějovic"), std::string::npos);
        EXPECT_EQ(Find(dump, "Cena pozemků"), std::string::npos) << dump;
    }
}

TEST_F(BankTemplates, SupervisionReportHasTheCoefficientAndThePledgeValue)
{
    std::unique_ptr<TKaReview> estimate = Fixture("qz_supervize.pos", MakeSupervisedEstimate);
    const std::string dump = Dump(reporter.Estimate(estimate.get(), "QZ Quorvia"));
    ExpectGolden("QZ_Quorvia.txt", dump);
    EXPECT_NE(Find(dump, "interní odhad banky"), std::string::npos);
    EXPECT_NE(Find(dump, "Koeficient nemovitosti:\\t0,85"), std::string::npos);
    // 3 456 789 x 0.85 = 2 938 270.65, in whole thousands 2 938 000.
    EXPECT_NE(Find(dump, "Zástavní hodnota – stávající stav:\\t2 938 000 Kč"), std::string::npos);
    EXPECT_NE(Find(dump, "nákup nemovitosti"), std::string::npos);
    EXPECT_NE(Find(dump, "Radošovice u Českých Budějovic"), std::string::npos);
}

TEST_F(BankTemplates, ProtocolTextHasItsConstructionsCompletionAndPhotographs)
{
    std::unique_ptr<TKaReview> estimate = Fixture("qz_protokol.pos", MakeProtocolEstimate);
    TKaDataObject* item = dynamic_cast<TKaDataObject*>(
        estimate->GetReviewData()->GetList("Protokoly")->GetItem(0));
    ASSERT_NE(item, nullptr);
    const std::string dump = Dump(reporter.Protocol(estimate.get(), item));
    ExpectGolden("QZ_Protokol.txt", dump);
    // 100 x 0.2 + 80 x 0.5 + 10 x 0.3 (9.6 rounded first) = 63 %.
    // The total closes the table, under the completion of the constructions.
    EXPECT_NE(Find(dump, "-T|Dokončovací práce\n--T|30,00\n--T|9,60\n--T|Celková rozestavěnost\n--T|\n--T|63 %"),
              std::string::npos)
        << dump;
    auto view = BuildProtocolOutputView(estimate.get(), item);
    EXPECT_DOUBLE_EQ(view->GetDouble("Celková rozestavěnost"), 63.0);
    for (const char* row : {"-T|Základy", "-T|Hrubá stavba", "-T|Dokončovací práce"})
        EXPECT_NE(Find(dump, row), std::string::npos) << row;
    EXPECT_NE(Find(dump, "Obvyklá cena:\\t6 400 000 Kč"), std::string::npos);
    EXPECT_NE(Find(dump, "Prostavěno:\\t2 900 000 Kč"), std::string::npos);
    EXPECT_NE(Find(dump, "externí odhadce"), std::string::npos);
    EXPECT_EQ(Pictures(dump), 2);
    EXPECT_NE(Find(dump, "Pohled ze zahrady"), std::string::npos);
}

// The address prints the building's number where a house number goes; a
// building under construction has none, and its kind ("rozestavěná stavba")
// never stands in for it: the orientation number alone, or the street
// alone. The cover, section 1 and the protocol print it alike.
TEST_F(BankTemplates, AnAddressPrintsTheHouseNumberAndNeverTheKindOfTheBuilding)
{
    const struct {
        std::uint32_t kind;
        const char* orientation;
        const char* street;  // as the report prints it
    } cases[] = {{2, "", "Dlouhá č.p. 15"},
                 {2, "7", "Dlouhá č.p. 15/7"},
                 {3, "12", "Dlouhá 12"},
                 {3, "", "Dlouhá"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.street);
        std::unique_ptr<TKaReview> estimate = Fixture("qz_protokol.pos", MakeProtocolEstimate);
        TKaDataObject* deed = estimate->GetPart(0)->GetData();
        deed->SetString("ČO", c.orientation);
        auto* building = dynamic_cast<TKaDataObject*>(deed->GetList("Stavby")->GetItem(0));
        ASSERT_NE(building, nullptr);
        building->SetDword("TypStavbyCode", c.kind);
        building->SetByte("IsPomocnaIdent", 1);
        const std::string report = Dump(reporter.Estimate(estimate.get(), "QZ Odhad"));
        const std::string address = std::string("Adresa:\\t") + c.street + ", Radošovice\n";
        // The cover and section 1.
        const std::size_t first = Find(report, address);
        ASSERT_NE(first, std::string::npos) << report.substr(0, 1200);
        EXPECT_NE(report.find(Cp1250ToUtf8(address), first + 1), std::string::npos);
        EXPECT_EQ(Find(report, "rozestavěná stavba/"), std::string::npos);
        auto* item = dynamic_cast<TKaDataObject*>(estimate->GetReviewData()->GetList("Protokoly")->GetItem(0));
        ASSERT_NE(item, nullptr);
        const std::string protocol = Dump(reporter.Protocol(estimate.get(), item));
        EXPECT_NE(Find(protocol, std::string("Ulice:\\t") + c.street + "\n"), std::string::npos) << protocol;
    }
    // The protocol's record for the bank: the house number the building
    // has (none under construction), also from an estimate stored with the
    // kind where the number goes (as the earlier version stored it).
    std::unique_ptr<TKaReview> stored = Fixture("qz_protokol.pos", MakeProtocolEstimate);
    auto* building = dynamic_cast<TKaDataObject*>(stored->GetPart(0)->GetData()->GetList("Stavby")->GetItem(0));
    ASSERT_NE(building, nullptr);
    building->SetDword("TypStavbyCode", 3);
    building->SetByte("IsPomocnaIdent", 1);
    stored->GetReviewData()->SetString("ČP", "rozestavěná stavba");
    auto* item = dynamic_cast<TKaDataObject*>(stored->GetReviewData()->GetList("Protokoly")->GetItem(0));
    ASSERT_NE(item, nullptr);
    for (bool forSending : {false, true}) {
        std::unique_ptr<TKaDataClassObject> record = BuildProtocolExportData(stored.get(), item, forSending);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(Utf8(record->GetString("ČP")), "") << forSending;
    }
}

// Texts the valuer wrote in the pages' rich-text fields print in the
// valuer's own fonts and sizes (a Times New Roman of 12 pt stays one, with
// its bold and its symbol); a plain text, which has no font, takes the
// report's body font. The house report, laid out as printed, keeps every
// value in its column and breaks no word of a table heading.
TEST_F(BankTemplates, RichTextsKeepTheValuersFontsAndTheHouseReportKeepsItsColumns)
{
    std::unique_ptr<TKaReview> house = Fixture("qz_dum.pos", MakeHouseEstimate);
    TKaDataObject* data = house->GetReviewData();
    auto setRich = [&](const char* path, const std::string& stored) {
        TKaRichTextStorage text;
        ASSERT_TRUE(text.SetStoredForm(stored)) << path;
        data->SetRichText(path, &text);
    };
    setRich("Místopis a rizika.Popis",
            "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Wingdings;}"
            "{\\f2\\froman Times New Roman;}}\\pard\\plain\\f2\\fs24 Klidn\\'e1 lokalita u "
            "{\\b lesa}{\\f1 \\'fd}\\par}");
    setRich("Rekapitulace.Zdůvodnění obvyklé ceny", std::string("Cena odpovídá trhu v obci.") + '\0');
    const std::string rtf = reporter.Estimate(house.get(), "QZ Odhad");
    richedit::TRichDocument doc = richedit::TRichDocument::FromRtf(rtf);
    const struct {
        const char* text;
        std::size_t offset;   // a character of it
        const char* font;
        int size;             // half points
        bool bold;
    } chars[] = {{"Klidná lokalita u lesa", 0, "Times New Roman", 24, false},
                 {"Klidná lokalita u lesa", 19, "Times New Roman", 24, true},
                 {"Klidná lokalita u lesa", 22, "Wingdings", 24, false},
                 {"Cena odpovídá trhu v obci.", 0, "Arial", 20, false}};
    for (const auto& c : chars) {
        const std::string wanted = c.text;   // code page 1250, as the report
        std::size_t at = std::string::npos;
        std::size_t par = 0;
        for (; par < doc.ParCount() && at == std::string::npos; ++par)
            at = doc.Par(par).Text().find(wanted);
        ASSERT_NE(at, std::string::npos) << Utf8(TKaString(c.text));
        const richedit::TAttr a = doc.Par(par - 1).AttrAt(static_cast<std::uint32_t>(at + c.offset));
        EXPECT_EQ(a.size, c.size) << c.text << " " << c.offset;
        EXPECT_EQ(doc.FontName(a.font), c.font) << c.text << " " << c.offset;
        EXPECT_EQ(a.Has(richedit::afsBold), c.bold) << c.text << " " << c.offset;
    }
    for (int left : {1134, 1418}) {
        reportcolumns::SetMargins(doc, left, 1134);
        for (const std::string& p : reportcolumns::Problems(doc))
            ADD_FAILURE() << "left margin " << left << ": " << p;
    }
    reportcolumns::SetMargins(doc, 1134, 1134);
    reportcolumns::WritePages(doc, "report_house");
    // The protocol, with its total completion in the table's columns.
    std::unique_ptr<TKaReview> protocol = Fixture("qz_protokol.pos", MakeProtocolEstimate);
    auto* item = dynamic_cast<TKaDataObject*>(protocol->GetReviewData()->GetList("Protokoly")->GetItem(0));
    ASSERT_NE(item, nullptr);
    richedit::TRichDocument protocolDoc = richedit::TRichDocument::FromRtf(reporter.Protocol(protocol.get(), item));
    reportcolumns::SetMargins(protocolDoc, 1134, 1134);
    for (const std::string& p : reportcolumns::Problems(protocolDoc))
        ADD_FAILURE() << "protocol: " << p;
    reportcolumns::WritePages(protocolDoc, "report_protocol");
}

TEST_F(BankTemplates, MethodReportsPrintAloneAsF9ShowsThem)
{
    std::unique_ptr<TKaReview> house = Fixture("qz_dum.pos", MakeHouseEstimate);
    TKaMethod* cost = FirstMethod(house.get(), "ObjektyQZ");
    TKaMethod* comparison = FirstMethod(house.get(), "QZPorovnání");
    ASSERT_NE(cost, nullptr);
    ASSERT_NE(comparison, nullptr);
    const std::string vecna = Dump(reporter.Method(cost));
    const std::string porov = Dump(reporter.Method(comparison));
    ExpectGolden("QZ_Vecna.txt", vecna);
    ExpectGolden("QZ_Porovnavaci_metoda.txt", porov);
    EXPECT_NE(Find(vecna, "Věcná hodnota – Rodinný dům"), std::string::npos);
    EXPECT_NE(Find(vecna, "Věcná hodnota:\\t2 400 000 Kč"), std::string::npos);
    // One construction a row, each with its description: no column is
    // left empty.
    EXPECT_NE(Find(vecna, "--T|Základy\n--T|betonové pasy\n--T|Svislé konstrukce\n--T|zděné z keramických tvárnic\n"
                          "--T|Střecha\n--T|sedlová, pálená krytina\n"),
              std::string::npos)
        << vecna;
    EXPECT_EQ(vecna.find("--T|\n"), std::string::npos) << vecna;
    EXPECT_NE(Find(porov, "Porovnávací hodnota – Porovnání"), std::string::npos);
    EXPECT_NE(Find(porov, "Porovnávací hodnota:\\t5 981 640 Kč"), std::string::npos);
    EXPECT_NE(Find(porov, "RD Husova"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Scant and damaged input

TEST_F(BankTemplates, AnEstimateWithATitlePageOnlyPrintsNoEmptyChapter)
{
    auto bare = qztest::NewEstimate();
    bare->GetReviewData()->SetString("Číslo odhadu", "1/2026");
    const std::string dump = Dump(reporter.Estimate(bare.get(), "QZ Odhad"));
    ASSERT_FALSE(dump.empty());
    // Chapters follow each other only where the one before has text.
    for (const char* absent : {"Přehled jednotek", "Věcná hodnota –", "Pozemky", "Porovnávací hodnota",
                               "Výnosová hodnota", "Podklady a přílohy", "Fotodokumentace", "List vlastnictví",
                               "Objednatel:", "Obec:"})
        EXPECT_EQ(Find(dump, absent), std::string::npos) << absent;
    for (const char* present : {"1. Identifikace nemovitosti", "3. Ocenění", "4. Závěr", "č. 1/2026"})
        EXPECT_NE(Find(dump, present), std::string::npos) << present;
    EXPECT_EQ(Pictures(dump), 0);
    // No line ends with a colon and nothing after it, no "NaN", no empty
    // brackets of a missing text.
    EXPECT_FALSE(std::regex_search(dump, std::regex(":(\\\\t)?\n"))) << dump;
    EXPECT_EQ(Find(dump, "NaN"), std::string::npos);
    EXPECT_EQ(Find(dump, "()"), std::string::npos);
}

TEST_F(BankTemplates, AnUnknownMunicipalityPrintsNoLocationNames)
{
    auto house = MakeHouseEstimate();
    house->GetPart(0)->GetData()->SetDword("Kód KU", 1);
    const std::string dump = Dump(reporter.Estimate(house.get(), "QZ Odhad"));
    ASSERT_FALSE(dump.empty());
    for (const char* absent : {"Obec:", "Okres:", "Kraj:", "Katastrální území:"})
        EXPECT_EQ(Find(dump, absent), std::string::npos) << absent;
    EXPECT_NE(Find(dump, "Obvyklá cena – stávající stav"), std::string::npos);
}

// An eight-photo sheet with three photographs: three pictures with their
// captions; the five empty slots print nothing.
TEST_F(BankTemplates, AnEightPhotoSheetWithThreePhotographsPrintsThreePictures)
{
    std::unique_ptr<TKaReview> estimate = MakeProtocolEstimate();
    AddPhotoSheet(estimate->GetReviewData(), "Fotodokumentace stavby", 9, 3, "Rozestavěný dům");
    const std::string dump = Dump(reporter.Estimate(estimate.get(), "QZ Odhad"));
    EXPECT_NE(Find(dump, "Fotodokumentace – Rozestavěný dům"), std::string::npos) << dump;
    EXPECT_EQ(Pictures(dump), 3) << dump;
    for (const char* caption : {"Pohled 1", "Pohled 2", "Pohled 3"})
        EXPECT_NE(Find(dump, caption), std::string::npos) << caption;
}

// An empty slot of a photo sheet prints nothing, not even its cell's frame;
// the sheet keeps its arrangement (its rows and columns stand as laid out).
TEST_F(BankTemplates, AnEmptyPhotoSlotPrintsNoFrame)
{
    struct Case {
        const char* what;
        unsigned layout;
        int photos;
        int cells;  // the cells of the sheet's grids
    } cases[] = {
        {"four slots, three photographs", 6, 3, 8},
        {"eight slots, three photographs", 9, 3, 16},
        {"one large and four small, two photographs", 7, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<TKaReview> estimate = MakeProtocolEstimate();
        AddPhotoSheet(estimate->GetReviewData(), "Fotodokumentace stavby", c.layout, c.photos, "Rozestavěný dům");
        const std::string rtf = reporter.Estimate(estimate.get(), "QZ Odhad");
        const std::size_t sheet = rtf.find("Rozestav");
        ASSERT_NE(sheet, std::string::npos);
        // The sheet: up to the next page's start.
        const std::string tail = rtf.substr(sheet, rtf.find("\\pagebb", sheet) - sheet);
        EXPECT_EQ(tail.find("\\clbrdr"), std::string::npos) << "a framed cell on the photo sheet";
        int cells = 0;
        for (std::size_t at = tail.find("\\cellx"); at != std::string::npos; at = tail.find("\\cellx", at + 1))
            ++cells;
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(Pictures(Dump(rtf)), c.photos);
    }
}

// A slot whose photograph is missing or cannot be read prints nothing: no
// grey box of an empty picture, only the readable photograph.
TEST_F(BankTemplates, APhotoThatCannotBeReadPrintsNothing)
{
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {{"prazdna.png", ""}, {"rozbita.png", "not a picture"}, {"foto.exe", Photo(40, 30, 0xFF0000FFu)}};
    for (const Case& c : cases) {
        auto flat = MakeFlatEstimate();
        TKaDataObject* doc = dynamic_cast<TKaDataObject*>(
            flat->GetReviewData()->GetDataObject("Podklady")->GetList("Podklady")->GetItem(0));
        TKaDataObject* sheet = dynamic_cast<TKaDataObject*>(doc->GetList("Soubory")->GetItem(0));
        delete sheet->GetFile("Soubor2");
        sheet->GetFile("Soubor2") = nullptr;
        SetFile(sheet, "Soubor2", c.name, c.bytes);
        const std::string dump = Dump(reporter.Estimate(flat.get(), "QZ Odhad"));
        // The readable photo alone.
        EXPECT_EQ(Pictures(dump), 1) << c.name;
        // The caption the valuer wrote stays.
        EXPECT_NE(Find(dump, "Pohled 2"), std::string::npos) << c.name;
        EXPECT_NE(Find(dump, "Obvyklá cena – stávající stav"), std::string::npos) << c.name;
    }
}

TEST_F(BankTemplates, AProfileWithoutTheTemplatesPrintsNothing)
{
    auto house = MakeHouseEstimate();
    reporter.R().SetIdProfilu(7);
    EXPECT_TRUE(reporter.Estimate(house.get(), "QZ Odhad").empty());
    EXPECT_TRUE(reporter.Estimate(house.get(), "QZ Quorvia").empty());
    reporter.R().SetIdProfilu(1);
    EXPECT_FALSE(reporter.Estimate(house.get(), "QZ Odhad").empty());
}

// ---------------------------------------------------------------------------
// LibreOffice

TEST_F(BankTemplates, LibreOfficeReadsTheReportsAndFindsThePhotographs)
{
    ASSERT_FALSE(Capture("command -v soffice").empty()) << "LibreOffice is missing";
    ASSERT_FALSE(Capture("command -v pdfimages").empty()) << "poppler-utils are missing";
    std::unique_ptr<TKaReview> house = Fixture("qz_dum.pos", MakeHouseEstimate);
    std::unique_ptr<TKaReview> protocolEstimate = Fixture("qz_protokol.pos", MakeProtocolEstimate);
    TKaDataObject* item = dynamic_cast<TKaDataObject*>(
        protocolEstimate->GetReviewData()->GetList("Protokoly")->GetItem(0));
    const struct {
        const char* name;
        std::string rtf;
        int photos;
    } reports[] = {{"odhad", reporter.Estimate(house.get(), "QZ Odhad"), 4},
                   {"supervize", reporter.Estimate(house.get(), "QZ Quorvia"), 0},
                   {"protokol", reporter.Protocol(protocolEstimate.get(), item), 2},
                   {"vecna", reporter.Method(FirstMethod(house.get(), "ObjektyQZ")), 0},
                   {"porovnani", reporter.Method(FirstMethod(house.get(), "QZPorovnání")), 0}};
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path dir = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "vestora_lo_bank";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string lo = "cd '" + dir.string() + "' && timeout 300 soffice -env:UserInstallation=file://" +
                           dir.string() + "/profile --headless ";
    std::string files;
    for (const auto& r : reports) {
        ASSERT_FALSE(r.rtf.empty()) << r.name;
        WriteFile((dir / (std::string(r.name) + ".rtf")).string(), r.rtf);
        files += std::string(" ") + r.name + ".rtf";
    }
    Capture(lo + "--convert-to 'txt:Text (encoded):UTF8'" + files + " >/dev/null 2>&1");
    Capture(lo + "--convert-to pdf" + files + " >/dev/null 2>&1");
    for (const auto& r : reports) {
        const std::string loText = ReadFile((dir / (std::string(r.name) + ".txt")).string());
        ASSERT_FALSE(loText.empty()) << r.name << ": LibreOffice wrote no text";
        const std::string loFlat = Squeeze(loText);
        // Every paragraph outside the tables reads the same in LibreOffice.
        richedit::TRichDocument doc = richedit::TRichDocument::FromRtf(r.rtf);
        int compared = 0;
        for (std::size_t p = 0; p < doc.ParCount(); ++p) {
            const richedit::TParagraph& par = doc.Par(p);
            if (par.InTable())
                continue;
            // Check boxes are symbols of the Wingdings font, which LibreOffice
            // reads as characters of its own: the text between them counts.
            std::vector<std::string> pieces(1);
            for (std::uint32_t i = 0; i < par.Length(); ++i) {
                if (par.AttrAt(i).Has(richedit::afsHidden) || par.AttrAt(i).object)
                    continue;
                if (doc.FontName(par.AttrAt(i).font) == "Wingdings")
                    pieces.emplace_back();
                else
                    pieces.back() += par.Text()[i];
            }
            for (const std::string& piece : pieces) {
                const std::string line = Squeeze(Cp1250ToUtf8(piece));
                if (line.empty() || line.find("Rozsah odhadu:") != std::string::npos)
                    continue;
                ++compared;
                EXPECT_NE(loFlat.find(line), std::string::npos) << r.name << ": " << line;
            }
        }
        EXPECT_GT(compared, 5) << r.name;
        const std::string pdf = (dir / (std::string(r.name) + ".pdf")).string();
        const std::string pdfText = Squeeze(Capture("pdftotext -layout '" + pdf + "' - 2>/dev/null"));
        ASSERT_FALSE(pdfText.empty()) << r.name << ": LibreOffice wrote no PDF";
        // The photographs are images of the PDF ("pdfimages -list" lists one
        // line each under its two header lines).
        const std::string images = Capture("pdfimages -list '" + pdf + "' 2>/dev/null");
        int lines = 0;
        for (char ch : images)
            lines += ch == '\n';
        EXPECT_EQ(std::max(0, lines - 2), r.photos) << r.name << "\n" << images;
    }
    const std::string odhad = Squeeze(Capture("pdftotext -layout '" + (dir / "odhad.pdf").string() + "' - 2>/dev/null"));
    EXPECT_NE(Find(odhad, "ODHAD OBVYKLÉ CENY NEMOVITOSTI"), std::string::npos);
    EXPECT_NE(Find(odhad, "5 900 000 Kč"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
