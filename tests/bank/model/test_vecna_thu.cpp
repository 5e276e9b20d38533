// The calculation of the cost value by price indicators on estimates built in
// the test.
#include <cmath>

#include "test_vecna_fixture.h"

namespace {

using vecnatest::AddConstruction;
using vecnatest::AddFloor;
using vecnatest::AddRow;
using vecnatest::AddVolume;
using vecnatest::Construction;
using vestora_test::Raw;
using vecnatest::SetFormula;
using vecnatest::VecnaEstimate;

using VecnaCalc = VecnaEstimate;

// Worked through with numbers: 300 units of volume at 5000 each give a basic price of 1 500 000.
// The constructions take 50 % (750 000), 30 % (450 000) and 20 % of it, and wear of 20 % leaves 1
// 200 000. The same figures are then read from three places, the result object, the input rows and
// the record, so a change to one output cannot drift from the others unnoticed.
TEST_F(VecnaCalc, BuildingFromVolumeSharesAndWear)
{
    StandardBuilding();
    EXPECT_DOUBLE_EQ(Calculate(), 1200000.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_OP"), 300.0);
    EXPECT_DOUBLE_EQ(Construction(input, 0)->GetDouble("Cena"), 750000.0);
    EXPECT_DOUBLE_EQ(Construction(input, 1)->GetDouble("Computed_cena"), 450000.0);
    EXPECT_DOUBLE_EQ(Construction(input, 2)->GetDouble("UP"), 20.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_JCena"), 5000.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_RCS"), 1500000.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_RCB"), 1500000.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_Opotrebeni"), 20.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_VHS"), 1200000.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_Rozestavenost"), 100.0);
    EXPECT_EQ(record.Mask, 0x4034u);
    EXPECT_DOUBLE_EQ(record.TotalPrice, 1200000.0);
    EXPECT_DOUBLE_EQ(record.Quantity, 300.0);
    EXPECT_DOUBLE_EQ(record.UnitPrice, 5000.0);
    EXPECT_DOUBLE_EQ(record.DepreciationRate, 20.0);
    EXPECT_DOUBLE_EQ(record.UnfinishedPercent, 100.0) << "valuation kind 1 reports its completion";
    EXPECT_DOUBLE_EQ(input->GetDouble("AdditionalLD.Obestaveny prostor"), 300.0);
}

// The second argument of AddFloor is the floor kind: the two floors of kind 0 are counted in NP
// and the one of kind 2 in PP. The cellar's 150 is the largest area, yet the built-up area is 120,
// because cellars stay out of that maximum. The usable area does include it: 80 + 90 + 60 = 230.
TEST_F(VecnaCalc, FloorsGiveBuiltUpAreaCountsAndUsableArea)
{
    AddFloor(input, 0, "100", "80");
    AddFloor(input, 0, "120", "90");
    AddFloor(input, 2, "150", "60");
    Calculate();
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_ZP"), 120.0) << "the largest above-ground floor";
    EXPECT_EQ(input->GetWord("AdditionalLD.NP"), 2);
    EXPECT_EQ(input->GetWord("AdditionalLD.PP"), 1);
    EXPECT_DOUBLE_EQ(input->GetDouble("Plocha"), 230.0);
    EXPECT_DOUBLE_EQ(input->GetDouble("AdditionalLD.Zastavena plocha"), 120.0);
    EXPECT_FALSE(Result()->GetBool("Is vycet mistnosti"));

    // Starting over with one cellar shows that a second calculation replaces the first one's 120
    // by 0. The cellar also gets a room row, and that row is what turns the room listing flag on.
    input->GetList("Podlazi")->Clear();
    TKaDataObject* cellar = AddFloor(input, 2, "90", "70");
    AddRow(cellar, "Jednotky", &DC_JEDNOTKA);
    Calculate();
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_ZP"), 0.0) << "no above-ground floor: no built-up area";
    EXPECT_TRUE(Result()->GetBool("Is vycet mistnosti"));
}

// The usable areas typed on the floors sheet are the building's usable
// area: 68,5 + 84 + 40,5 + 62 = 255 m2; a floor stored with only its formula
// keeps it (80 + 255 = 335 m2).
TEST_F(VecnaCalc, TheUsableAreasTypedForTheFloorsAreTheBuildingsUsableArea)
{
    // No usable area is passed as a formula here. The number goes straight into UPlocha, so the
    // calculation has to leave a typed number alone when there is no formula to work it out from.
    for (double typed : {68.5, 84.0, 40.5, 62.0})
        AddFloor(input, 0, "100", "")->SetDouble("UPlocha", typed);
    Calculate();
    EXPECT_DOUBLE_EQ(input->GetDouble("Plocha"), 255.0);
    AddFloor(input, 2, "100", "80");
    Calculate();
    EXPECT_DOUBLE_EQ(input->GetDouble("Plocha"), 335.0);
}

// Without volume rows the quantity is 0, so the basic price and everything derived from it are 0
// too. The unit price is checked for NaN because working it back from a price and a quantity of 0
// would be 0 / 0.
TEST_F(VecnaCalc, NoBuiltUpVolumeGivesNothing)
{
    StandardBuilding();
    input->GetList("OP")->Clear();
    EXPECT_DOUBLE_EQ(Calculate(), 0.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_OP"), 0.0);
    EXPECT_DOUBLE_EQ(Construction(input, 0)->GetDouble("Computed_cena"), 0.0) << "basic price 0";
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_VHS"), 0.0);
    EXPECT_FALSE(std::isnan(Result()->GetDouble("LD_JCena")));
}

// One construction with a share of 100 % of 1000 x 1000 keeps Computed_cena at 1 000 000 in every
// case, while the level decides what Cena becomes. For S2 with a part of 40 that is 1 000 000 x
// 0.40 = 400 000, and the entered price is ignored.
TEST_F(VecnaCalc, EquipmentLevelsChooseTheConstructionPrice)
{
    struct Case {
        const char* level;
        double ownPrice;
        unsigned char part;
        double expected;
    };
    const Case cases[] = {
        {"S1", 123456.0, 100, 123456.0},  // below standard: the price entered
        {"S2", 0.0, 40, 400000.0},        // standard: the part of the computed price
        {"S3", 777.0, 100, 777.0},        // above standard: the price entered
        {"S4", 5000.0, 100, 0.0},         // missing
        {"", 5000.0, 40, 1000000.0},      // none: the computed price in full, whatever the part
    };
    input->SetDouble("Jedn_cena", 1000.0);
    AddVolume(input, "1000");
    NoConstructions();
    TKaDataObject* c = AddConstruction(input, 100.0);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        c->SetBool("S2", false);
        // At most one level flag is set per case. The empty level matches no name, so it leaves
        // the four flags off and covers a construction with no level chosen.
        for (const char* s : {"S1", "S2", "S3", "S4"})
            c->SetBool(s, std::string(s) == k.level);
        // Calculate writes its result into Cena, the same field that holds the entered price. The
        // field has to be filled again on each pass, or S1 and S3 would take the previous case's
        // result for a price typed by the user.
        c->SetDouble("Cena", k.ownPrice);
        c->SetByte("Podil", k.part);
        Calculate();
        EXPECT_DOUBLE_EQ(c->GetDouble("Computed_cena"), 1000000.0);
        EXPECT_DOUBLE_EQ(c->GetDouble("Cena"), k.expected);
    }
}

// With shares of 50, 30 and 20 % and the first construction half built, completion is 25 + 30 + 20
// = 75 %. The cases fix the order of precedence: a completion entered by hand comes first, then
// the whole future state, then the computed value. The computed value is used for building type 4,
// while type 1 gives 100.
TEST_F(VecnaCalc, CompletionRules)
{
    struct Case {
        const char* what;
        std::uint32_t typStavby;
        double firstBuilt;
        bool fullFuture;
        bool manual;
        double expected;
    };
    const Case cases[] = {
        {"partly built, future state valued", 4, 50.0, false, false, 75.0},
        {"all built", 4, 100.0, false, false, 100.0},
        {"whole building in its future state", 4, 50.0, true, false, 100.0},
        {"by hand wins over the future state", 4, 50.0, true, true, 40.0},
        {"no future state", 1, 50.0, false, false, 100.0},
        {"by hand without future state", 1, 50.0, false, true, 40.0},
    };
    StandardBuilding();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Estimate()->SetDword("Typ stavby", k.typStavby);
        Construction(input, 0)->SetDouble("Rozestavenost", k.firstBuilt);
        input->SetBool("Is FullFuture", k.fullFuture);
        input->SetBool("IsRozestManualne", k.manual);
        // The calculated completion is written back to this field, as the last check of the loop
        // shows. Without setting 40 again, the manual cases would read the previous case's result
        // as the value entered by hand.
        input->SetDouble("Rozestavenost", 40.0);
        Calculate();
        EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_Rozestavenost"), k.expected);
        EXPECT_DOUBLE_EQ(input->GetDouble("Rozestavenost"), k.expected);
    }
}

// The shares are not scaled up to 100 %. With the first construction half built the result is 25 +
// 30 = 55, where scaling by the total of 80 would give 68.75. When every construction is finished
// the answer is 100 and not the bare sum of 80.
TEST_F(VecnaCalc, UnitSharesAreTakenAsEnteredAndFullyBuiltMeansComplete)
{
    // A flat's shares are its volume shares as entered; here they make 80 %.
    Estimate()->SetWord("Typ nemovitosti", 101);
    Estimate()->SetDword("Typ stavby", 4);
    NoConstructions();
    AddConstruction(input, 50.0);
    AddConstruction(input, 30.0);
    Calculate();
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_Rozestavenost"), 100.0);
    Construction(input, 0)->SetDouble("Rozestavenost", 50.0);
    Calculate();
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_Rozestavenost"), 55.0);
}

// Half of the 50 % construction is missing, so 75 % of the building stands: 1 500 000 x 0.75 = 1
// 125 000, less 20 % wear = 900 000. The future values skip the completion but keep the wear,
// hence 1 200 000. The current unit price follows from 1 125 000 / 300 = 3750.
TEST_F(VecnaCalc, FutureStateValues)
{
    StandardBuilding();
    Construction(input, 0)->SetDouble("Rozestavenost", 50.0);
    // Current and future state valued apart: the future state is the whole
    // building.
    Estimate()->SetDword("Typ stavby", 4);
    EXPECT_DOUBLE_EQ(Calculate(), 900000.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_RCS"), 1125000.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_RCB"), 1500000.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_VHS"), 900000.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_VHB"), 1200000.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_JCS"), 3750.0);
    // A building in progress: the future values are the current ones.
    Estimate()->SetDword("Typ stavby", 2);
    EXPECT_DOUBLE_EQ(Calculate(), 900000.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_RCB"), Result()->GetDouble("LD_RCS"));
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_VHB"), Result()->GetDouble("LD_VHS"));
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_VHB"), 900000.0);
}

// With a quantity of 1 the entered 1234.56 passes through to the unit price and the basic price,
// and rounding to 1235 happens in the record's total. With a quantity of 2 the unit price is
// rounded first, so the basic price is 2 x 1235 = 2470 and not 2469.12.
TEST_F(VecnaCalc, QuantityUpToOneKeepsTheEnteredUnitPriceUnrounded)
{
    input->SetDouble("Jedn_cena", 1234.56);
    TKaDataObject* volume = AddVolume(input, "1");
    NoConstructions();
    AddConstruction(input, 100.0);
    Calculate();
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_JCena"), 1234.56);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_RCB"), 1234.56);
    EXPECT_DOUBLE_EQ(record.TotalPrice, 1235.0);

    SetFormula(volume, "OP", "2");
    Calculate();
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_JCena"), 1235.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_RCB"), 2470.0);
}

// The raw areas add up to 60 + 10 + 4 + 3 = 77 and the converted ones to 60 + 5 + 4 + 0 = 69. The
// sums by kind use raw areas, so kind 2 shows 10 and not 5. The construction price is based on the
// converted total: 69 x 50 000 = 3 450 000. That construction comes from the fixture's input, as
// none is added here.
TEST_F(VecnaCalc, FlatsHaveAreasButNoCostValue)
{
    Estimate()->SetWord("Typ nemovitosti", 101);
    input->SetDouble("Jedn_cena", 50000.0);
    input->SetDword("AdditionalLD.Garaz", 1);
    const struct {
        const char* area;
        unsigned char kind;
        double converted;
    } rooms[] = {{"60", 1, 60.0}, {"10", 2, 5.0}, {"4", 6, 4.0}, {"3", 9, 0.0}};
    for (const auto& r : rooms) {
        TKaDataObject* room = AddRow(input, "Jednotky", &DC_JEDNOTKA);
        SetFormula(room, "Plocha", r.area);
        room->SetByte("Typ_vymery", r.kind);
        room->SetDouble("Prepoctena_plocha", r.converted);
    }
    AddVolume(input, "500");  // not used for a flat
    EXPECT_DOUBLE_EQ(Calculate(), 0.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_PP"), 77.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("PPB"), 60.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("PPL"), 10.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("PPZ"), 4.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("PPC"), 69.0);
    EXPECT_EQ(Result()->GetDword("Garaz"), 1u);
    EXPECT_DOUBLE_EQ(input->GetDouble("AdditionalLD.Prepoctena plocha"), 69.0);
    // The construction keeps its price for the report; the unit price and
    // the cost value are 0.
    EXPECT_DOUBLE_EQ(Construction(input, 0)->GetDouble("Cena"), 3450000.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_JCena"), 0.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("LD_VHS"), 0.0);
    EXPECT_DOUBLE_EQ(record.Quantity, 0.0);
    EXPECT_DOUBLE_EQ(record.FloorArea, 77.0);
}

// K3 has no description and is left out before pairing, so the lines are K1 with K2, K4 with K5,
// and K6 alone. Pairing first and filtering later would give different partners.
TEST_F(VecnaCalc, PrintLinesPairDescribedConstructionsAndKeepAnOddHalf)
{
    NoConstructions();
    for (int i = 1; i <= 6; ++i) {
        TKaDataObject* c = AddConstruction(input, 10.0, ("K" + std::to_string(i)).c_str());
        if (i != 3)
            c->SetString("Popis", TKaString(("popis " + std::to_string(i)).c_str()));
    }
    Calculate();
    // This pointer is read again after the second Calculate, so the calculation must empty and
    // refill the same list object instead of putting a new one in its place.
    TKaList* lines = Result()->GetList("Konstrukce tisk");
    ASSERT_EQ(lines->GetSize(), 3) << "five described constructions";
    TKaDataObject* second = lines->GetItem(1)->GetInternalData();
    EXPECT_EQ(Raw(second->GetString("Název1")), "K4");
    EXPECT_EQ(Raw(second->GetString("Popis2")), "popis 5");
    TKaDataObject* last = lines->GetItem(2)->GetInternalData();
    EXPECT_EQ(Raw(last->GetString("Název1")), "K6");
    EXPECT_TRUE(last->GetString("Název2").IsEmpty());
    EXPECT_TRUE(last->GetString("Popis2").IsEmpty());
    Calculate();
    EXPECT_EQ(lines->GetSize(), 3) << "rebuilt, not appended";
}

TEST_F(VecnaCalc, HouseDataTextsAndMissingKeys)
{
    input->SetDword("AdditionalLD.ZpusobProvedeni", 2);
    input->SetDword("AdditionalLD.RelevantnostRozpoctu", 4);
    Calculate();
    EXPECT_EQ(Raw(input->GetString("AdditionalLD.ZpusobProvedeni txt")), "převážně dodavatelsky");
    EXPECT_EQ(Raw(input->GetString("AdditionalLD.RelevantnostRozpoctu txt")), "více než 20% nad obvyklé náklady");
    // Neither 9 nor 0xFFFFFFFF has a text. The calculation then leaves the text field as it was,
    // so the texts from the first run are expected to remain.
    input->SetDword("AdditionalLD.ZpusobProvedeni", 9);
    input->SetDword("AdditionalLD.RelevantnostRozpoctu", 0xFFFFFFFFu);
    Calculate();
    EXPECT_EQ(Raw(input->GetString("AdditionalLD.ZpusobProvedeni txt")), "převážně dodavatelsky") << "unchanged";
    EXPECT_EQ(Raw(input->GetString("AdditionalLD.RelevantnostRozpoctu txt")), "více než 20% nad obvyklé náklady");
}

// NaN is put into the unit price, one construction's share and the wear at once. The price has to
// come out as 0, and no result may carry the NaN on. The third construction is not touched itself,
// but its UP is a share of a total that is now 0, which would otherwise be 0 / 0.
TEST_F(VecnaCalc, MissingValuesNeverDivideOrSpreadNaN)
{
    StandardBuilding();
    input->SetDouble("Jedn_cena", std::nan(""));
    Construction(input, 1)->SetDouble("ZP", std::nan(""));
    input->SetDouble("Opotrebeni.Opotrebeni", std::nan(""));
    const double price = Calculate();
    EXPECT_DOUBLE_EQ(price, 0.0);
    for (const char* item : {"LD_RCS", "LD_RCB", "LD_VHS", "LD_VHB", "LD_Rozestavenost"})
        EXPECT_FALSE(std::isnan(Result()->GetDouble(item))) << item;
    EXPECT_DOUBLE_EQ(Construction(input, 2)->GetDouble("UP"), 0.0) << "no share of a total of 0";
}

// Both a null result object and the shared empty object must still give the full price as the
// return value. A null method gives 0 instead of being followed.
TEST_F(VecnaCalc, WithoutResultObjectOnlyThePriceIsGiven)
{
    StandardBuilding();
    MethodPriceResult r;
    EXPECT_DOUBLE_EQ(CalculateVecnaTHU(method, r, nullptr), 1200000.0);
    EXPECT_DOUBLE_EQ(CalculateVecnaTHU(method, r, TKaDataEmptyObject::Shared()), 1200000.0);
    EXPECT_DOUBLE_EQ(CalculateVecnaTHU(nullptr, r, nullptr), 0.0);
}

}  // namespace
