// The recapitulation and the base-price information of the property.
#include <cmath>

#include "ReportsFixture.h"

#include "reports/ReportRecapitulation.h"

namespace reptests {
namespace {

// Checks two groups of report functions: those that add up the prices of the review's methods, and
// the one that describes the property and its base land price. The recapitulation functions share
// one record, so their order matters: Init, then a setter that picks the kind of price, then
// ResetSection for each section and AddItem for each method. The property tests fill a test
// lexicon and the review's data, call the function and read the record it returns. Both groups
// also run through the engine, to show that templates see the same values.
class Recapitulation : public ReportTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the options follow because the rounded total reads its
        // step from them.
        ReportTest::SetUp();
        FakeOptions::Get().Install();
    }
    // Adds every method of the review through the engine's stack, section
    // by section, as a recapitulation template does.
    std::string Sum(const char* setter)
    {
        // The section's sum is printed before the next ResetSection clears it, and the totals come
        // after all the loops. The setter runs before the first item, as it decides which price is
        // added and which heading is printed.
        return RunBody(H("func(RekapitulaceInit)") + H(std::string("func(") + setter + ")") + H("[Nadpis]") + ":" +
                       H("for(s, SECTION, x)") + H("func(RekapitulaceResetSection)") + H("for(o, OBJECT, y)") +
                       H("for(m, METHOD, z)") + H("func(RekapitulaceAddItem)") + H("endfor") + H("endfor") +
                       H("[SECTION_NAME]") + "=" + H("[CenaSection|0]") + ";" + H("endfor") + H("[Popisek]") + " " +
                       H("[CenaCelkem|0]") + "/" + H("[CenaCBO|0]") + "/" + H("[CenaCVO|0]"));
    }
};

// Each kind takes its own price of the calculation's record: the test
// variant gives stage k as (k + 1) * "Cena".
TEST_F(Recapitulation, EachKindSumsItsPricePerSectionAndInTotal)
{
    Catalogue& c = Catalogue::Get();
    AddObject(c.Objects, "a", 100);
    AddObject(c.Objects, "b", 200);
    AddObject(c.Land, "p", 1000);
    // The factor is the kind's number plus one. For RekapitulaceSetCC, kind 4, the sections give 5
    // * 300 = 1 500 and 5 * 1000 = 5 000, together 6 500. The two wear sums do not depend on the
    // kind: 3 * 1300 = 3 900 and 5 * 1300 = 6 500 in each case.
    struct Case {
        const char* setter;
        const char* heading;
        int factor;
    } cases[] = {
        {"RekapitulaceSetCM", "Rekapitulace cen bez úprav", 1},
        {"RekapitulaceSetCMN", "Rekapitulace nákladových cen bez úprav", 2},
        {"RekapitulaceSetCO", "Rekapitulace cen bez odpočtu opotřebení", 3},
        {"RekapitulaceSetCON", "Rekapitulace nákladových cen bez odpočtu opotřebení", 4},
        {"RekapitulaceSetCC", "Rekapitulace výsledných cen", 5},
        {"RekapitulaceSetCN", "Rekapitulace nákladových cen (bez koeficientu Kp)", 6},
    };
    for (const Case& k : cases) {
        // Thousands are grouped with a space.
        auto group = [](int v) {
            // One separator is enough here, since the largest sum is 6 * 1300 = 7 800.
            std::string s = std::to_string(v);
            if (s.size() > 3)
                s.insert(s.size() - 3, " ");
            return s;
        };
        const std::string want = std::string(k.heading) + ":Stavby=" + group(300 * k.factor) + ";Pozemky=" + group(1000 * k.factor) +
               ";Cena celkem " + group(1300 * k.factor) + "/3 900/6 500";
        // Each call begins with RekapitulaceInit, so the sums of the previous kind do not carry
        // over in the shared record.
        EXPECT_EQ(Sum(k.setter), want) << k.setter;
        // The cases are listed in the order of their kind numbers.
        EXPECT_EQ(SharedRecapitulation()->GetByte("Typ"), &k - cases) << k.setter;
    }
}

// Calls the functions directly, to see the fields between the steps. Setting a kind clears the
// total; whether it also clears the two wear sums depends on the kind.
TEST_F(Recapitulation, CostKindWithoutAdjustmentsKeepsTheWearSums)
{
    Catalogue& c = Catalogue::Get();
    TKaObject* o = AddObject(c.Objects, "a", 100);
    TDataStack stack;
    stack.InsertData(posudek.get());
    TKaDataClassObject tmp(&DC_OBJ_TMP);
    tmp.SetBasic("Method", o->GetMethod(0));
    stack.InsertData(&tmp);

    TKaDataClassObject* r = static_cast<TKaDataClassObject*>(RekapitulaceInitFce(&stack));
    // The returned record is the shared one, so r shows the effect of the later calls without
    // being fetched again.
    ASSERT_EQ(r, SharedRecapitulation());
    // The flags tell a template which kinds have something to show. Here the kind without
    // adjustments is off while the final and the cost price are on.
    EXPECT_FALSE(r->GetBool("IsRekapitulaceCM"));
    EXPECT_TRUE(r->GetBool("IsRekapitulaceCC"));
    EXPECT_TRUE(r->GetBool("IsRekapitulaceCN"));
    // A setter changes the shared record and returns null, so it puts nothing new on the stack.
    EXPECT_EQ(RekapitulaceSetCCFce(&stack), nullptr);
    // Adding the same method twice separates the item fields from the sums: CenaBO stays at 3 *
    // 100 = 300, while CenaCBO grows to 600.
    RekapitulaceAddItemFce(&stack);
    RekapitulaceAddItemFce(&stack);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaItem"), 500);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaBO"), 300);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaVO"), 500);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCBO"), 600);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCVO"), 1000);

    // Switching to this kind clears the total but keeps 600 and 1000 in the wear sums. The next
    // setter, RekapitulaceSetCOFce, clears those too.
    RekapitulaceSetCMNFce(&stack);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCelkem"), 0);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCBO"), 600);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCVO"), 1000);
    RekapitulaceSetCOFce(&stack);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCBO"), 0);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCVO"), 0);

    // A kind outside 0 to 5 adds nothing.
    r->SetByte("Typ", 9);
    RekapitulaceAddItemFce(&stack);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCelkem"), 0);
    EXPECT_DOUBLE_EQ(r->GetDouble("CenaCVO"), 500);
    // The method belongs to the review, so the pointer is taken out before the local record is
    // destroyed.
    tmp.SetBasic("Method", nullptr);
}

// The resulting price is 5 * 246913.48 = 1234567.40. The option "Zaokr R" gives the rounding step,
// and it is read again for each run, so a change takes effect at once.
TEST_F(Recapitulation, RoundedTotalFollowsTheOption)
{
    Catalogue& c = Catalogue::Get();
    AddObject(c.Objects, "a", 246913.48);  // resulting price 1 234 567,40
    const std::string body = H("func(RekapitulaceInit)") + H("func(RekapitulaceSetCC)") + H("for(s, SECTION, x)") +
                             H("for(o, OBJECT, y)") + H("for(m, METHOD, z)") + H("func(RekapitulaceAddItem)") +
                             H("endfor") + H("endfor") + H("endfor") + H("[CenaCelkemZaokr|0]");
    EXPECT_EQ(RunBody(body), "1 234 570");
    // Rounding goes into an item of its own; CenaCelkem keeps the exact sum.
    EXPECT_NEAR(SharedRecapitulation()->GetDouble("CenaCelkem"), 1234567.40, 1e-6);
    // A step of 0 does not switch rounding off but rounds to whole units.
    FakeOptions::Get().Count->SetDouble("Zaokr R", 0);
    EXPECT_EQ(RunBody(body), "1 234 567");
    // 1234567.40 is 1234.5674 thousands, which rounds to 1235 and so to 1 235 000.
    FakeOptions::Get().Count->SetDouble("Zaokr R", 1000);
    EXPECT_EQ(RunBody(body), "1 235 000");
    // Without an options store the default step of 10 applies.
    SetReportOptionGroupSource(nullptr);
    EXPECT_EQ(RunBody(body), "1 234 570");
}

TEST_F(Recapitulation, RoundToMultipleRoundsHalfUp)
{
    EXPECT_DOUBLE_EQ(RoundToMultiple(1234567.40, 10), 1234570);
    // Exactly half of the step goes up, while a hundredth less, on the next line, goes down.
    EXPECT_DOUBLE_EQ(RoundToMultiple(1234565.00, 10), 1234570);
    EXPECT_DOUBLE_EQ(RoundToMultiple(1234564.99, 10), 1234560);
    // A step of zero or less counts as 1, so there is no division by zero: .50 goes up and .49
    // goes down.
    EXPECT_DOUBLE_EQ(RoundToMultiple(1234567.50, 0), 1234568);
    EXPECT_DOUBLE_EQ(RoundToMultiple(1234567.49, -5), 1234567);
    // NaN passes through. It equals nothing, itself included, so isnan has to be used for the
    // check.
    EXPECT_TRUE(std::isnan(RoundToMultiple(NAN, 10)));
}

// --- "Nemovitost informace" ----------------------------------------------------

class PropertyInfo : public ReportTest {
protected:
    // Calls the function with just the review on the stack. The data is read at the time of the
    // call, so a test has to call again after it changes the review or the lexicon.
    TKaDataObject* Info()
    {
        TDataStack stack;
        stack.InsertData(posudek.get());
        return NemovitostInformaceFce(&stack);
    }
    void Town(std::uint32_t code, std::uint32_t population, std::int8_t priceClass)
    {
        // Writes the lexicon entry and the review's municipality code together, so that the lookup
        // finds this entry.
        TownEntry t{"Jihomoravský kraj", "Brno-venkov", "Obec", "Katastr", code, population, priceClass};
        lexikon->Towns[code] = t;
        review->GetReviewData()->SetDword("Kód obce", code);
    }
};

TEST_F(PropertyInfo, LetterPriceAndCoefficientByPriceClass)
{
    // Up to 1000 inhabitants the price is 35; above that, each further one adds 0.007414, so 3000
    // give 2000 * 0.007414 + 35 = 49.828. The two-digit classes here have a price and a
    // coefficient, class 9 a price alone, and classes 1, 5 and 7 just a letter. The remapped codes
    // take their letter from the code and get neither price nor coefficient, even with class 11.
    struct Case {
        std::uint32_t code;
        std::uint32_t population;
        std::int8_t priceClass;
        char letter;
        double price;
        double coefficient;
    } cases[] = {
        {582786, 500, 11, 'b', 35.0, 4.0},
        {582786, 3000, 71, 'j', 2000 * 0.007414 + 35, 2.0},
        {582786, 1000, 21, 'd', 35.0, 3.5},
        {582786, 1500, 61, 'h', 500 * 0.007414 + 35, 2.5},
        {582786, 800, 1, 'a', 0, 0},
        {582786, 800, 5, 'g', 0, 0},
        {582786, 800, 7, 'i', 0, 0},
        {582786, 2000, 9, 'k', 1000 * 0.007414 + 35, 0},
        // Remapped municipalities, whatever their class.
        {599051, 500, 11, 'd', 0, 0},
        {585599, 500, 71, 'f', 0, 0},
        {567256, 500, 11, 'h', 0, 0},
        {561860, 9000, 11, 'j', 0, 0},
    };
    for (const Case& c : cases) {
        // Removes the previous case's entry, as most cases share one code and none may depend on
        // another.
        lexikon->Towns.clear();
        Town(c.code, c.population, c.priceClass);
        TKaDataObject* info = Info();
        ASSERT_NE(info, nullptr);
        const std::string want = std::string("Základní cena podle §28 odst. 1 písm. ") + c.letter + ")";
        EXPECT_EQ(std::string(info->GetString("ZC_TEXT").c_str()), want) << c.code << "/" << int(c.priceClass);
        EXPECT_DOUBLE_EQ(info->GetDouble("ZC_CENA"), c.price) << c.code << "/" << int(c.priceClass);
        EXPECT_DOUBLE_EQ(info->GetDouble("ZC_KOEF"), c.coefficient) << c.code << "/" << int(c.priceClass);
        EXPECT_EQ(std::string(info->GetString("OKRES_TXT").c_str()), "Brno-venkov");
        EXPECT_EQ(std::string(info->GetString("REGION_TXT").c_str()), "Jihomoravský kraj");
        EXPECT_EQ(std::string(info->GetString("OBEC_TXT").c_str()), "Obec");
        EXPECT_EQ(std::string(info->GetString("KU_TXT").c_str()), "Katastr");
    }
}

// A municipality without a population in the lexicon: where the population
// decides the printed price (that of the smallest municipality) the report
// carries the warning; where the class or the municipality's own price
// decides, nothing is said.
TEST_F(PropertyInfo, AnUnknownPopulationIsWarnedOfWhereItPricesTheLand)
{
    // The full sentence is compared, so a change of wording in the function has to be made here
    // too.
    const std::string warning = "Upozornění: Lexikon obcí neuvádí počet obyvatel obce Lhota. Základní cena "
                                "stavebního pozemku je stanovena jako pro obec bez obyvatel.";
    // The population is 0 in all the cases, and the flag alone tells a missing number from a real
    // zero. The first and the last case therefore get the same 35 and 4.0, but just the first is
    // warned of.
    struct Case {
        std::uint32_t code;
        std::int8_t priceClass;
        bool known;
        double price;
        double coefficient;
        bool warned;
    } cases[] = {
        {582786, 11, false, 35.0, 4.0, true},
        {582786, 71, false, 35.0, 2.0, true},
        {582786, 9, false, 35.0, 0, true},
        {582786, 2, false, 0, 0, false},
        {582786, 6, false, 0, 0, false},
        {599051, 11, false, 0, 0, false},
        {582786, 11, true, 35.0, 4.0, false},
    };
    for (const Case& c : cases) {
        lexikon->Towns.clear();
        TownEntry t{"Jihomoravský kraj", "Brno-venkov", "Lhota", "Lhota", c.code, 0, c.priceClass, c.known};
        lexikon->Towns[c.code] = t;
        review->GetReviewData()->SetDword("Kód obce", c.code);
        TKaDataObject* info = Info();
        ASSERT_NE(info, nullptr);
        EXPECT_DOUBLE_EQ(info->GetDouble("ZC_CENA"), c.price) << c.code << "/" << int(c.priceClass);
        EXPECT_DOUBLE_EQ(info->GetDouble("ZC_KOEF"), c.coefficient) << c.code << "/" << int(c.priceClass);
        EXPECT_EQ(std::string(info->GetString("Upozorneni").c_str()), c.warned ? warning : "")
            << c.code << "/" << int(c.priceClass) << "/" << c.known;
    }
    // The report shows it where the template asks for it.
    lexikon->Towns.clear();
    Town(582786, 0, 11);
    // Town() writes a fixed name, which is replaced here because the warning quotes the
    // municipality.
    lexikon->Towns[582786].Municipality = "Lhota";
    lexikon->Towns[582786].HasPopulation = false;
    // The text serves as a condition as well: a non-empty warning is printed, and an empty one, as
    // in the second run, leaves out the slash too.
    EXPECT_EQ(RunBody(H("func(Nemovitost informace)") + H("[ZC_CENA|0]") + " x " + H("[ZC_KOEF|0]") +
                      H("if(Upozorneni)") + " / " + H("[Upozorneni]") + H("endif")),
              "35 x 4 / " + warning);
    lexikon->Towns[582786].HasPopulation = true;
    EXPECT_EQ(RunBody(H("func(Nemovitost informace)") + H("[ZC_CENA|0]") + " x " + H("[ZC_KOEF|0]") +
                      H("if(Upozorneni)") + " / " + H("[Upozorneni]") + H("endif")),
              "35 x 4");
}

TEST_F(PropertyInfo, CadastralAreaCodeIsPreferred)
{
    Town(582786, 500, 11);
    TownEntry area{"Kraj", "Okres", "Obec", "Jiný katastr", 582786, 500, 71};
    lexikon->Towns[612345] = area;
    // Now both codes are set and lead to different entries. The coefficient 2.0 comes from class
    // 71 of the cadastral area; the municipality's class 11 would give 4.0.
    review->GetReviewData()->SetDword("Kód KU", 612345);
    TKaDataObject* info = Info();
    EXPECT_EQ(std::string(info->GetString("KU_TXT").c_str()), "Jiný katastr");
    EXPECT_DOUBLE_EQ(info->GetDouble("ZC_KOEF"), 2.0);
}

// A code that is not in the lexicon still gives a record, so a template can print its tags. The
// texts are empty, the prices are 0, and ZC_TEXT drops the paragraph and letter.
TEST_F(PropertyInfo, UnknownMunicipalityGivesEmptyTextsAndNoPrice)
{
    review->GetReviewData()->SetDword("Kód obce", 999999);
    TKaDataObject* info = Info();
    ASSERT_NE(info, nullptr);
    for (const char* item : {"REGION_TXT", "OKRES_TXT", "OBEC_TXT", "KU_TXT"})
        EXPECT_TRUE(info->GetString(item).IsEmpty()) << item;
    EXPECT_EQ(std::string(info->GetString("ZC_TEXT").c_str()), "Základní cena");
    EXPECT_DOUBLE_EQ(info->GetDouble("ZC_CENA"), 0);
    EXPECT_DOUBLE_EQ(info->GetDouble("ZC_KOEF"), 0);

    // A failing lexicon is no failure either.
    Town(582786, 500, 11);
    // The entry exists this time, so the empty text comes from the failing lookup and not from a
    // missing code.
    lexikon->Fail = true;
    info = Info();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->GetString("OBEC_TXT").IsEmpty());
    EXPECT_DOUBLE_EQ(info->GetDouble("ZC_CENA"), 0);
}

// The reduced price is 65 % of "Cena SPoz", rounded to two decimals, and it stays 0 until the
// review is marked as a satellite.
TEST_F(PropertyInfo, SatelliteGetsTheReducedPriceAndTheAddressIsFormatted)
{
    Town(582786, 500, 11);
    TKaDataClassObject* data = review->GetReviewData();
    data->SetDouble("Cena SPoz", 1234.57);
    TKaDataObject* info = Info();
    EXPECT_DOUBLE_EQ(info->GetDouble("UCENA_SPOS"), 0);
    data->SetBool("Is satelit", true);
    info = Info();
    EXPECT_DOUBLE_EQ(info->GetDouble("UCENA_SPOS"), 802.47);  // 1234.57 * 0.65 = 802.4705

    TKaDataObject* address = data->GetDataObject("Nemovitost");
    address->SetString("Ulice", "Nádražní");
    address->SetString("Mesto", "Tišnov");
    info = Info();
    // Compares with the formatting functions themselves, so this test does not fix how an address
    // looks. The last check rules out that both sides are merely empty.
    EXPECT_EQ(info->GetString("NEM_ULICE"), FormatAddressStreet(address));
    EXPECT_EQ(info->GetString("NEM_MESTO"), FormatAddressTown(address));
    EXPECT_FALSE(info->GetString("NEM_ULICE").IsEmpty());
}

// Population 500 and class 11 give letter b, price 35 and coefficient 4, as in the table above.
// The record made for the run is released with it.
TEST_F(PropertyInfo, ThroughTheEngine)
{
    Town(582786, 500, 11);
    EXPECT_EQ(RunBody(H("func(Nemovitost informace)") + H("[ZC_TEXT]") + " " + H("[ZC_CENA|0]") + " " +
                      H("[ZC_KOEF|0]")),
              "Základní cena podle §28 odst. 1 písm. b) 35 4");
    EXPECT_EQ(ReportRunObjectCount(), 0u);
}

}  // namespace
}  // namespace reptests
