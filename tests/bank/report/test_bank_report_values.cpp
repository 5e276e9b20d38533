// The figures and texts of the bank report as the valuer entered them: the
// house's flats, the cost value of an estimate without a future state, the
// yield under the captions of its page, the other structures of the land
// page, the orderer's identification number and the valuer's closing line,
// and the check's notes naming the valuer's data that are missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BankReportSupport.h"
#include "Kalix/core/Kaconsistlist.h"
#include "bank/model/QZConsistencyCheck.h"
#include "bank/model/QZLVCopy.h"
#include "support/ScopedHook.h"

using bankreport::AddCostObject;
using bankreport::BankReporter;
using bankreport::Dump;
using bankreport::NewEstimate;
using bankreport::SetAddress;
using bankreport::Store;
using qzviewtest::AddRow;
using vestora_test::Utf8;

namespace {

// Whether a text of the program's code page stands in a report dump (UTF-8).
bool Has(const std::string& dump, const char* cp1250) { return dump.find(Utf8(cp1250)) != std::string::npos; }

class BankReportValues : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qztest::LoadBuiltCodeBooks(); }
    void SetUp() override
    {
        qzviewtest::Options().user = std::make_unique<TKaDataClassObject>(&qzviewtest::UserClass());
        qzviewtest::Options().bank = std::make_unique<TKaDataClassObject>(&qzviewtest::BankClass());
        SetAddress(User()->GetDataObject("Znalec"), "Jana", "Malá", "Krátká", "3", "370 05", "České Budějovice");
        Bank()->SetBool("External", true);
        Bank()->SetString("Technik", "Ing. Karel Veselý");
        hook = vestora_test::ScopedHook(SetQZOptionGroupProvider, qzviewtest::ProvideGroup);
    }
    void TearDown() override
    {
        ReleaseReportRunObjects();
        qzviewtest::Options().user.reset();
        qzviewtest::Options().bank.reset();
    }
    static TKaDataObject* User() { return qzviewtest::Options().user.get(); }
    static TKaDataObject* Bank() { return qzviewtest::Options().bank.get(); }

    // A family house valued in its current state only ("Typ stavby" 1): a
    // cost object of 500 m3 at 5 000 Kč/m3 with 20 % wear and a parcel of
    // 650 m2 at 1 200 Kč/m2.
    static std::unique_ptr<TKaReview> CurrentStateHouse()
    {
        auto review = NewEstimate(1, 11, 1, "020/02/2026");
        AddCostObject(review.get(), false, "Rodinný dům", "500", 5000.0, 20.0);
        TKaDataObject* parcel =
            AddRow(review->GetReviewData()->GetDataObject("Ocenění pozemku"), "Pozemky", &DC_QZ_POZEMEK);
        parcel->SetString("Parcelní číslo.PC", "245/3");
        parcel->SetString("Název kú", "Radošovice u Českých Budějovic");
        parcel->SetDouble("Rozloha", 650.0);
        parcel->SetDouble("Jednotková cena", 1200.0);
        return review;
    }
    static TKaDataObject* CostInput(TKaReview* review)
    {
        return review->FindObjectMethodData("SG_OBJEKTY", false);
    }
    std::string Report(TKaReview* review)
    {
        RecalculateRecapitulation(review);
        return Dump(reporter.Estimate(review, "QZ Odhad"));
    }

    BankReporter reporter;
    vestora_test::ScopedHook hook;
};

// The house type of the older house panel is no field of the bank's cost
// page (its hidden choice writes its first entry); the report prints the
// flats the valuer chose under "byt č.1" and nothing for a flat left
// "Neuvedeno".
TEST_F(BankReportValues, AHouseFlatLeftUnstatedPrintsNoType)
{
    auto review = CurrentStateHouse();
    TKaDataObject* in = CostInput(review.get());
    ASSERT_NE(in, nullptr);
    in->SetByte("AdditionalLD.SelTyp domku", 0);
    in->SetString("AdditionalLD.Typ domku", "garsoniéra");
    in->SetDword("AdditionalQZ.Typ bytu1 kód", 0xFFFFFFFFu);
    std::string dump = Report(review.get());
    EXPECT_FALSE(Has(dump, "garsoniéra")) << dump;
    EXPECT_FALSE(Has(dump, "Typ domu")) << dump;
    EXPECT_FALSE(Has(dump, "Typy bytových jednotek")) << dump;

    in->SetDword("AdditionalQZ.Typ bytu1 kód", 6);
    dump = Report(review.get());
    EXPECT_TRUE(Has(dump, "---|Typy bytových jednotek: 3+1\n")) << dump;
    EXPECT_FALSE(Has(dump, "garsoniéra")) << dump;
}

// Current state only: 500 x 5 000 = 2 500 000, less 20 % = 2 000 000, with
// the land 650 x 1 200 = 780 000 the cost value is 2 780 000; there is no
// future cost value to print.
TEST_F(BankReportValues, AnEstimateWithoutAFutureStatePrintsNoFutureCostValue)
{
    auto review = CurrentStateHouse();
    const std::string dump = Report(review.get());
    EXPECT_TRUE(Has(dump, "---|\\tVěcná hodnota stávající:\\t2 780 000 Kč\n")) << dump;
    EXPECT_FALSE(Has(dump, "Věcná hodnota budoucí")) << dump;
    EXPECT_FALSE(Has(dump, "budoucí stav")) << dump;
}

// The yield page's figures under its captions: a rent of 15 000 Kč a month
// is a gross yield of 180 000, less 10 % loss of rent 162 000; expenses
// 2 000 + 10 000 (each printed under them) leave 150 000 a year,
// capitalised at 5 % 3 000 000.
TEST_F(BankReportValues, TheYieldPrintsTheGrossAndTheAdjustedGrossUnderTheirCaptions)
{
    auto review = CurrentStateHouse();
    TKaDataObject* est = review->GetReviewData();
    est->SetBool("Is Výnosová metoda", true);
    TKaDataObject* income = est->GetDataObject("Výnosová metoda");
    TKaDataObject* row = AddRow(income, "Výnosy", &DC_QZ_VYNOS_ITEM);
    row->SetString("Název", "Rodinný dům");
    row->SetExpression("Plocha", TKaExpression("100"));
    row->SetDouble("Měsíční nájem", 15000.0);
    row->SetDouble("Roční nájem", 180000.0);
    income->SetDouble("Ztráta nájemného", 10.0);
    income->SetDouble("Daň", 2000.0);
    income->SetDouble("Údržba", 10000.0);
    income->SetDouble("Kapitalizace", 5.0);
    const std::string dump = Report(review.get());
    EXPECT_TRUE(Has(dump,
                    "---|\\tHrubý výnos:\\t180 000 Kč\n"
                    "---|\\tZtráta nájemného:\\t10,00 %\n"
                    "---|\\tUpravený hrubý výnos:\\t162 000 Kč\n"
                    "---|\\tVýdaje:\\t12 000 Kč\n"
                    "---|\\t– daň z nemovitosti:\\t2 000 Kč\n"
                    "---|\\t– běžná údržba a správa:\\t10 000 Kč\n"
                    "---|\\tČistý výnos za rok:\\t150 000 Kč\n"
                    "---|\\tMíra kapitalizace:\\t5,00 %\n"
                    "-K-|\\tVýnosová hodnota:\\t3 000 000 Kč\n"))
        << dump;
    // The same estimate for a look at the program's own preview, with the
    // flat left unstated and the older house type written.
    if (const char* path = std::getenv("VESTORA_WALK_POS")) {
        CostInput(review.get())->SetString("AdditionalLD.Typ domku", "garsoniéra");
        CostInput(review.get())->SetDword("AdditionalQZ.Typ bytu1 kód", 0xFFFFFFFFu);
        Store(review.get(), path);
    }
}

// The other structures of the land page: the valued house of the title
// deed is no other structure; a garage of the deed is, named by its
// identification and parcel until the valuer names and values it; a value
// not entered prints nothing.
TEST_F(BankReportValues, OtherStructuresPrintTheLandPagesColumns)
{
    auto review = CurrentStateHouse();
    ASSERT_EQ(review->GetPartCount(), 1);
    TKaDataObject* deed = review->GetPart(0)->GetData();
    ASSERT_NE(deed, nullptr);
    TKaDataObject* house = deed->GetList("Stavby")->GetItem(0)->GetInternalData();
    house->SetString("CastObce", "Radošovice");
    house->SetBool("IsUsed", true);
    house->SetBool("IsManual", true);
    TKaDataObject* garage = AddRow(deed, "Stavby", &DC_LV_STAVBA);
    garage->SetDword("Index", 2);
    garage->SetDword("TypStavbyCode", 0);
    garage->SetString("CastObce", "Radošovice");
    garage->SetBool("IsUsed", true);
    garage->SetBool("IsManual", true);
    TKaDataObject* under = AddRow(deed, "Pozemky", &DC_LV_POZEMEK);
    under->SetDword("Index", 11);
    under->SetString("PCKmen", "246");
    under->SetDword("Vymera", 30);
    under->SetBool("IsUsed", true);
    LinkParcelToBuilding(review.get(), 2, 11, false);
    RebuildAllFromLV(review.get());

    TKaList* others = review->GetReviewData()->GetList("Ocenění pozemku.Příslušenství");
    ASSERT_EQ(others->GetSize(), 1u);
    EXPECT_EQ(Utf8(others->GetItem(0)->GetInternalData()->GetString("Identifikace")),
              Utf8("LV 1234, Radošovice, bez čísla"));
    std::string dump = Report(review.get());
    EXPECT_TRUE(Has(dump,
                    "-K-|Příslušenství a ostatní stavby\n"
                    "--T|Stavba\n--T|Pozemek p.č.\n--T|Reprodukční hodnota\n--T|Opotřebení (%)\n--T|Věcná hodnota\n"
                    "--T|LV 1234, Radošovice, bez čísla\n--T|246\n--T|\n--T|\n--T|\n"))
        << dump;
    EXPECT_FALSE(Has(dump, "LV 1234, Radošovice, č.p. 15")) << dump;

    // Named and valued on the land page: 200 000 less 25 % is 150 000.
    TKaDataObject* entry = others->GetItem(0)->GetInternalData();
    entry->SetString("Název", "garáž");
    entry->SetString("Popis", "zděná, plochá střecha");
    entry->SetDouble("Reprodukční cena", 200000.0);
    entry->SetDouble("Opotřebení", 25.0);
    entry->SetDouble("Věcná hodnota", 150000.0);
    dump = Report(review.get());
    EXPECT_TRUE(Has(dump, "--T|garáž, zděná, plochá střecha\n--T|246\n--T|200 000\n--T|25,00\n--T|150 000\n"))
        << dump;
}

// The title deed's buildings in the identification: each row prints the
// building's number, its kind with its use and the parcel it stands on, as
// the deed links them.
TEST_F(BankReportValues, TheDeedsBuildingsPrintTheirKindAndParcel)
{
    auto review = CurrentStateHouse();
    TKaDataObject* deed = review->GetPart(0)->GetData();
    TKaDataObject* house = deed->GetList("Stavby")->GetItem(0)->GetInternalData();
    house->SetString("ZpusobVyuziti", "rodinný dům");
    TKaDataObject* shed = AddRow(deed, "Stavby", &DC_LV_STAVBA);
    shed->SetDword("Index", 2);
    shed->SetDword("TypStavbyCode", 1);
    shed->SetString("CPAll", "7");
    TKaDataObject* under = AddRow(deed, "Pozemky", &DC_LV_POZEMEK);
    under->SetDword("Index", 11);
    under->SetDword("CislovaniCode", 2);
    under->SetString("PCKmen", "120");
    under->SetString("PCPoddeleni", "4");
    under->SetDword("Vymera", 40);
    LinkParcelToBuilding(review.get(), 2, 11, false);
    TKaDataObject* unfinished = AddRow(deed, "Stavby", &DC_LV_STAVBA);
    unfinished->SetDword("Index", 3);
    unfinished->SetDword("TypStavbyCode", 3);
    const std::string dump = Report(review.get());
    const struct {
        const char* number;
        const char* kind;
        const char* parcel;
    } rows[] = {
        {"č.p. 15", "Budova s číslem popisným, rodinný dům", "st. 245/3"},
        {"7", "Budova s číslem evidenčním", "120/4"},
        {"", "Rozestavěná budova", ""},
    };
    for (const auto& r : rows) {
        const std::string row = std::string("--T|") + r.number + "\n--T|" + r.kind + "\n--T|" + r.parcel + "\n";
        EXPECT_TRUE(Has(dump, row.c_str())) << Utf8(row.c_str()) << dump;
    }
    // The deed is headed by its number.
    EXPECT_TRUE(Has(dump, "List vlastnictví 1234")) << dump;
}

// The orderer's identification number with its blank, on its own line.
TEST_F(BankReportValues, TheOrderersIdentificationNumberHasItsBlank)
{
    auto review = CurrentStateHouse();
    TKaDataObject* orderer = review->GetReviewData()->GetDataObject("Objednatel");
    orderer->SetString("ICO", "12345678");
    std::string dump = Report(review.get());
    EXPECT_TRUE(Has(dump, "---|Objednatel:\\tPetr Svoboda\n---|\\tIČ: 12345678\n")) << dump;
    EXPECT_FALSE(Has(dump, "IČ:1")) << dump;

    orderer->SetString("Spolecnost", "Stavby Jih s.r.o.");
    dump = Report(review.get());
    EXPECT_TRUE(Has(dump, "---|Objednatel:\\tStavby Jih s.r.o.\n---|\\tPetr Svoboda\n---|\\tIČ: 12345678\n")) << dump;
}

// The closing line and the signature print what the options hold: the
// bank's technician of an internal estimate has no address of his own, so
// the line starts with the date.
TEST_F(BankReportValues, TheClosingLinePrintsOnlyWhatIsEntered)
{
    auto review = CurrentStateHouse();
    Bank()->SetBool("External", false);
    const std::string dump = Report(review.get());
    EXPECT_TRUE(Has(dump, "---|dne 12. 2. 2026\n")) << dump;
    EXPECT_TRUE(Has(dump, "---|Vypracoval:\\tIng. Karel Veselý\n")) << dump;
    EXPECT_FALSE(Has(dump, "neuvedena")) << dump;
    EXPECT_FALSE(Has(dump, "000 00 ")) << dump;
}

// The check names each item of the valuer's own data that the options lack,
// as a note: the report prints what is entered and the output goes on.
TEST_F(BankReportValues, TheCheckNotesTheValuersMissingData)
{
    struct Case {
        bool External;
        std::vector<const char*> Cleared;  // items of the valuer's address, or "Technik" of the bank's options
        std::vector<const char*> Notes;
    };
    const Case cases[] = {
        {true, {}, {}},
        {true, {"Jmeno", "Prijmeni"}, {"V nastavení programu chybí jméno odhadce."}},
        // The house number alone still makes the street line.
        {true, {"Ulice"}, {}},
        {true, {"Ulice", "CP"}, {"V nastavení programu chybí adresa odhadce (ulice)."}},
        {true, {"Mesto"}, {"V nastavení programu chybí adresa odhadce (obec)."}},
        {true, {"PSC"}, {"V nastavení programu chybí adresa odhadce (PSČ)."}},
        {true,
         {"Jmeno", "Prijmeni", "Ulice", "CP", "PSC", "Mesto"},
         {"V nastavení programu chybí jméno odhadce.", "V nastavení programu chybí adresa odhadce (ulice).",
          "V nastavení programu chybí adresa odhadce (obec).", "V nastavení programu chybí adresa odhadce (PSČ)."}},
        // The bank's technician signs with the bank's address: only his name
        // is his own.
        {false, {"Jmeno", "Prijmeni", "Ulice", "CP", "PSC", "Mesto"}, {}},
        {false,
         {"Technik"},
         {"V nastavení programu chybí jméno technika banky: zvolte jej v nabídce Volby > Nastavení > Quorvia > "
          "Technik banky."}},
    };
    for (const Case& c : cases) {
        SetAddress(User()->GetDataObject("Znalec"), "Jana", "Malá", "Krátká", "3", "370 05", "České Budějovice");
        Bank()->SetString("Technik", "Ing. Karel Veselý");
        Bank()->SetBool("External", c.External);
        std::string label;
        for (const char* item : c.Cleared) {
            (std::string(item) == "Technik" ? Bank() : User()->GetDataObject("Znalec"))->SetString(item, "");
            label += std::string(item) + " ";
        }
        auto review = CurrentStateHouse();
        TKaConsistList list;
        CheckQZReviewConsistency(review.get(), list);
        std::vector<std::string> notes;
        for (unsigned i = 0; i < list.Count(); ++i) {
            const TKaConsistItem& item = list.GetItem(i);
            const std::string text = Utf8(item.Message.c_str());
            if (text.find(Utf8("V nastavení programu")) == std::string::npos)
                continue;
            EXPECT_EQ(item.Type, ciInfo) << text;
            notes.push_back(text);
        }
        std::vector<std::string> expected;
        for (const char* n : c.Notes)
            expected.push_back(Utf8(n));
        EXPECT_EQ(notes, expected) << (c.External ? "valuer, " : "technician, ") << "cleared: " << label;
    }
}

}  // namespace
