// The recapitulation of a bank estimate: building, land, other structures,
// totals and the income value, on estimates built in the test.
#include <cmath>
#include <memory>

#include "bank/model/QZDataClasses.h"
#include "bank/model/QZRecapitulation.h"
#include "methods/Rounding.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Streams.h"
#include "test_vecna_fixture.h"

namespace {

using vecnatest::AddObject;
using vecnatest::AddRow;
using vecnatest::AddVolume;
using vecnatest::VecnaEstimate;

// Runs the recalculation of a bank estimate on small hand-built data and checks the figures it
// leaves there. A test sets inputs on the objects behind Estimate() and input, calls
// RecalculateRecapitulation on the review, and only then reads the results back through Rekap(),
// Land() and Income(). The recalculation returns nothing, so the data objects carry both input and
// output. Tests that loop over cases call SetUp() at the top of the pass, because rows added for
// one case would otherwise add to the sums of the next.
class Recap : public VecnaEstimate {
protected:
    TKaDataObject* Rekap() { return Estimate()->GetDataObject("Rekapitulace"); }
    TKaDataObject* Land() { return Estimate()->GetDataObject("Ocenění pozemku"); }
    TKaDataObject* Income() { return Estimate()->GetDataObject("Výnosová metoda"); }
    double R(const char* item) { return Rekap()->GetDouble(item); }

    // The defaults stand for fields not filled in: 0xFFFFFFFF for the two halves of the share and
    // NAN for price B. They are written into the row like real values, so the recalculation has to
    // recognise them; a share left this way counts the whole parcel.
    TKaDataObject* AddParcel(double area, double price, std::uint32_t num = 0xFFFFFFFFu,
                             std::uint32_t den = 0xFFFFFFFFu, double priceB = NAN)
    {
        TKaDataObject* p = AddRow(Land(), "Pozemky", &DC_QZ_POZEMEK);
        p->SetDouble("Rozloha", area);
        p->SetDouble("Jednotková cena", price);
        p->SetDouble("Jednotková cena B", priceB);
        p->SetDword("Podil 1", num);
        p->SetDword("Podil 2", den);
        return p;
    }
    // Rows add up: rents of 10 000 and 2 000 give a gross yield of 12 000.
    TKaDataObject* AddRent(double yearly)
    {
        TKaDataObject* r = AddRow(Income(), "Výnosy", &DC_QZ_VYNOS_ITEM);
        r->SetDouble("Roční nájem", yearly);
        return r;
    }
    // A house of the volume at 5 000 Kč/m3 with the wear and a progress
    // entered by hand.
    void House(const char* volume1, const char* volume2, double wear, double progress)
    {
        input->SetDouble("Jedn_cena", 5000.0);
        AddVolume(input, volume1);
        // A null volume2 leaves a house with one volume row; otherwise the two rows are summed.
        if (volume2)
            AddVolume(input, volume2);
        input->SetDouble("Opotrebeni.Opotrebeni", wear);
        input->SetBool("IsRozestManualne", true);
        input->SetDouble("Rozestavenost", progress);
    }
};

TEST_F(Recap, FamilyHouseCurrentAndInProgress)
{
    // Both cases have 300.4 + 199.7 = 500.1 m3, times 5 000 = 2 500 500, less 20 % wear = 2 000
    // 400. Rounding the volume to 500 m3 would give 2 500 000 instead. At 60 % progress the
    // current values are 1 500 300 and 1 200 240, while the future ones stay at the full amounts.
    struct Case {
        std::uint32_t typStavby;
        double progress;
        double rv, vh, rvf, vhf;
    } cases[] = {
        // Current state only: the volume sum is not rounded in this class.
        {1, 100.0, 2500500.0, 2000400.0, NAN, NAN},
        // A building in progress: the finished building is the future state.
        {2, 60.0, 1500300.0, 1200240.0, 2500500.0, 2000400.0},
    };
    for (const Case& c : cases) {
        SetUp();
        Estimate()->SetDword("Typ stavby", c.typStavby);
        House("300.4", "199.7", 20.0, c.progress);
        RecalculateRecapitulation(review.get());
        EXPECT_DOUBLE_EQ(R("Reprodukční hodnota"), c.rv) << c.typStavby;
        EXPECT_DOUBLE_EQ(R("VH stavby"), c.vh) << c.typStavby;
        // NAN marks a case that makes no claim about the future values. It has to be tested with
        // isnan, since NAN compares unequal even to itself.
        if (!std::isnan(c.rvf)) {
            EXPECT_DOUBLE_EQ(R("Reprodukční hodnota budoucí"), c.rvf);
            EXPECT_DOUBLE_EQ(R("VH stavby budoucí"), c.vhf);
        }
        // No land, no other structures: the cost value is the building's.
        EXPECT_DOUBLE_EQ(R("Věcná hodnota"), RoundTens(c.vh));
    }
}

TEST_F(Recap, CurrentAndFutureStateValuedApart)
{
    // With mode 4 the two states come from separate cost objects: 100 m3 x 5 000 = 500 000, less
    // 10 % = 450 000 now, and 150 m3 x 6 000 = 900 000 without wear later.
    Estimate()->SetDword("Typ stavby", 4);
    House("100", nullptr, 10.0, 100.0);
    // The object added with true supplies the future values; the fixture's own input keeps
    // supplying the current ones.
    TKaDataObject* future = AddObject(review.get(), "ObjektyQZ", true)->GetMethod(0)->GetInputData();
    future->SetDouble("Jedn_cena", 6000.0);
    AddVolume(future, "150");
    future->SetDouble("Opotrebeni.Opotrebeni", 0.0);
    // One parcel serves both states through its two prices: 100 x 1 000 = 100 000 now and 100 x 1
    // 500 = 150 000 later. Added to the building values this gives 550 000 and 1 050 000.
    AddParcel(100, 1000, 1, 1, 1500);
    RecalculateRecapitulation(review.get());
    EXPECT_DOUBLE_EQ(R("Reprodukční hodnota"), 500000.0);
    EXPECT_DOUBLE_EQ(R("VH stavby"), 450000.0);
    EXPECT_DOUBLE_EQ(R("Reprodukční hodnota budoucí"), 900000.0);
    EXPECT_DOUBLE_EQ(R("VH stavby budoucí"), 900000.0);
    EXPECT_DOUBLE_EQ(R("VH pozemku"), 100000.0);
    EXPECT_DOUBLE_EQ(R("VH pozemku budoucí"), 150000.0);
    EXPECT_DOUBLE_EQ(Land()->GetDouble("Celková cena B"), 150000.0);
    EXPECT_DOUBLE_EQ(R("Věcná hodnota"), 550000.0);
    EXPECT_DOUBLE_EQ(R("Věcná hodnota budoucí"), 1050000.0);
}

TEST_F(Recap, LandPricesSharesAndOverview)
{
    struct Parcel {
        double area, price;
        std::uint32_t num, den;
    };
    // The half share gives 1 000 x 1 500 / 2 = 750 000, and a second parcel of 100 x 200 brings it
    // to 770 000. A zero denominator must not be divided by, so it counts as a whole share. The
    // overview flag needs more than one priced parcel: with one of the two prices missing it stays
    // off.
    struct Case {
        const char* name;
        unsigned short type;
        std::vector<Parcel> parcels;
        double price;
        bool overview;
    } cases[] = {
        {"half share", 11, {{1000, 1500, 1, 2}}, 750000, false},
        {"denominator 0 counts whole", 11, {{1000, 1500, 1, 0}}, 1500000, false},
        {"share not set counts whole", 11, {{1000, 1500, 0xFFFFFFFFu, 0xFFFFFFFFu}}, 1500000, false},
        {"two priced parcels", 11, {{1000, 1500, 1, 2}, {100, 200, 1, 1}}, 770000, true},
        {"a unit never has the overview", 101, {{1000, 1500, 1, 2}, {100, 200, 1, 1}}, 770000, false},
        {"unpriced parcel", 11, {{1000, NAN, 1, 1}, {100, 200, 1, 1}}, 20000, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Estimate()->SetWord("Typ nemovitosti", c.type);
        // The expected area is the plain sum: a half share of 1 000 m2 still counts 1 000, and a
        // parcel without a price adds its area though it adds no value.
        double area = 0;
        for (const Parcel& p : c.parcels) {
            AddParcel(p.area, p.price, p.num, p.den);
            area += p.area;
        }
        RecalculateRecapitulation(review.get());
        EXPECT_DOUBLE_EQ(R("VH pozemku"), c.price) << c.name;
        EXPECT_DOUBLE_EQ(Land()->GetDouble("Celková cena"), c.price) << c.name;
        // Without any price B the second total stays unset rather than zero, so that a missing
        // price can be told from a worthless parcel.
        EXPECT_TRUE(std::isnan(Land()->GetDouble("Celková cena B"))) << c.name;
        EXPECT_DOUBLE_EQ(Land()->GetDouble("Výměra celkem"), area) << c.name;
        EXPECT_EQ(Land()->GetBool("IsPozemkyPrehled"), c.overview) << c.name;
        // Current state only: the future land value is the current one.
        EXPECT_DOUBLE_EQ(R("VH pozemku budoucí"), c.price) << c.name;
    }
}

TEST_F(Recap, OtherStructuresGoToTheStateOfTheMode)
{
    // The same two rows are valued in modes 1 and 4; only the fields that receive the sums differ.
    // The value sums to 150 000 and the reproduction price, entered as twice the value, to 300
    // 000.
    for (std::uint32_t typStavby : {1u, 4u}) {
        SetUp();
        Estimate()->SetDword("Typ stavby", typStavby);
        for (double v : {100000.0, 50000.0}) {
            TKaDataObject* row = AddRow(Land(), "Příslušenství", &DC_QZ_PRISLUSENSTVI_ITEM);
            row->SetDouble("Reprodukční cena", v * 2);
            row->SetDouble("Věcná hodnota", v);
        }
        AddParcel(100, 1000);
        RecalculateRecapitulation(review.get());
        const bool current = typStavby == 1;
        EXPECT_DOUBLE_EQ(R(current ? "VH ostatní" : "VH ostatní budoucí"), 150000.0);
        EXPECT_DOUBLE_EQ(R(current ? "Reprodukční hodnota ostatní" : "Reprodukční hodnota ostatní budoucí"),
                         300000.0);
        // No building is entered, so the cost value is 150 000 of structures plus 100 x 1 000 of
        // land.
        if (current)
            EXPECT_DOUBLE_EQ(R("Věcná hodnota"), 250000.0);
    }
}

TEST_F(Recap, IncomeValue)
{
    // Rents of 12 000 less 5 % leave 11 400; less 10 000 of insurance that is 1 400, and 1 400 /
    // 0.05 = 28 000. A rate that is missing or below 0.1 divides by 1, so the value equals the
    // yield. In the last case 5 000 of tax plus the insurance exceed 11 400, and the yield stops
    // at 0 instead of going to -3 600.
    struct Case {
        const char* name;
        double tax;
        double rate;  // capitalisation in %
        double expenses, yield, value;
    } cases[] = {
        {"the example", 0.0, 5.0, 10000.0, 1400.0, 28000.0},
        {"capitalisation not set counts 100 %", 0.0, NAN, 10000.0, 1400.0, 1400.0},
        {"capitalisation below 0.1 counts 100 %", 0.0, 0.05, 10000.0, 1400.0, 1400.0},
        {"expenses above the gross yield", 5000.0, 5.0, 15000.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SetUp();
        // The house is here for the insurance: 200 m3 x 5 000 = 1 000 000 is the base its
        // percentage is taken from.
        House("200", nullptr, 0.0, 100.0);
        Estimate()->SetBool("Is Výnosová metoda", true);
        AddRent(10000.0);
        AddRent(2000.0);
        Income()->SetDouble("Ztráta nájemného", 5.0);
        // Type 1 makes the insurance a percentage of the reproduction value, here 1 % = 10 000.
        Income()->SetByte("Pojištění typ", 1);
        Income()->SetDouble("Pojištění", 1.0);
        Income()->SetDouble("Daň", c.tax);
        Income()->SetDouble("Kapitalizace", c.rate);
        RecalculateRecapitulation(review.get());
        // An assertion that stops the test, because the insurance and all figures after it depend
        // on this base.
        ASSERT_DOUBLE_EQ(R("Reprodukční hodnota"), 1000000.0);
        EXPECT_DOUBLE_EQ(Income()->GetDouble("Hrubý výnos"), 12000.0) << c.name;
        EXPECT_DOUBLE_EQ(Income()->GetDouble("Hrubý výnos celkem"), 11400.0) << c.name;
        EXPECT_DOUBLE_EQ(Income()->GetDouble("Pojištění cena"), 10000.0) << c.name;
        EXPECT_DOUBLE_EQ(Income()->GetDouble("Výdaje celkem"), c.expenses) << c.name;
        EXPECT_DOUBLE_EQ(Income()->GetDouble("Výnos"), c.yield) << c.name;
        EXPECT_DOUBLE_EQ(Income()->GetDouble("Výnosová hodnota"), c.value) << c.name;
        EXPECT_DOUBLE_EQ(Income()->GetDouble("Hodnota"), c.value) << c.name;
        EXPECT_DOUBLE_EQ(R("Výnosová hodnota"), c.value) << c.name;
        EXPECT_DOUBLE_EQ(R("Výnosová hodnota budoucí"), 0.0) << c.name;
    }
}

TEST_F(Recap, ExpensesAndYieldKeepHundredths)
{
    Estimate()->SetBool("Is Výnosová metoda", true);
    AddRent(10000.0);
    Income()->SetDouble("Ztráta nájemného", 0.0);
    // Three decimals force a rounding: the expenses become 1 234.57 and the yield, 10 000 - 1
    // 234.567 = 8 765.433, becomes 8 765.43.
    Income()->SetDouble("Údržba", 1234.567);
    Income()->SetDouble("Kapitalizace", 10.0);
    RecalculateRecapitulation(review.get());
    // A tolerance is used because hundredths have no exact binary form.
    EXPECT_NEAR(Income()->GetDouble("Výdaje celkem"), 1234.57, 1e-9);
    EXPECT_NEAR(Income()->GetDouble("Výnos"), 8765.43, 1e-9);
    EXPECT_DOUBLE_EQ(Income()->GetDouble("Hodnota"), RoundTens(8765.433 / 0.1));
}

// The future state's yield with the insurance as a percentage of the
// reproduction value: the insurance enters the expenses in whole crowns, as
// the outputs print it, and the value is the printed net yield capitalised.
// By hand: 5 000 Kč/m3 x 1 334,718 m3 = 6 673 590; 0,15 % of it 10 010,385,
// printed 10 010; expenses 19 100 + 10 010 = 29 110; net yield
// 353 664 - 29 110 = 324 554; 324 554 / 0,045 = 7 212 311,11, in tens
// 7 212 310 (the unrounded insurance gave 7 212 300, which no printed line
// gives).
TEST_F(Recap, TheFutureYieldAddsUpFromItsPrintedLines)
{
    Estimate()->SetDword("Typ stavby", 2);
    House("1334.718", nullptr, 0.0, 100.0);
    Estimate()->SetBool("Is Výnosová metoda", true);
    AddRent(353664.0);
    Income()->SetByte("Stav", 1);
    Income()->SetDouble("Ztráta nájemného", 0.0);
    Income()->SetDouble("Daň", 19100.0);
    Income()->SetByte("Pojištění typ", 1);
    Income()->SetDouble("Pojištění", 0.15);
    Income()->SetDouble("Kapitalizace", 4.5);
    RecalculateRecapitulation(review.get());
    // The insurance is 0.15 % of this value, so a wrong base would make the lines below
    // meaningless.
    ASSERT_DOUBLE_EQ(R("Reprodukční hodnota budoucí"), 6673590.0);
    EXPECT_DOUBLE_EQ(Income()->GetDouble("Pojištění cena"), 10010.0);
    EXPECT_DOUBLE_EQ(Income()->GetDouble("Výdaje celkem"), 29110.0);
    EXPECT_DOUBLE_EQ(Income()->GetDouble("Výnos"), 324554.0);
    EXPECT_DOUBLE_EQ(Income()->GetDouble("Výnosová hodnota"), 7212310.0);
    EXPECT_DOUBLE_EQ(R("Výnosová hodnota budoucí"), 7212310.0);
    // The income belongs to one state at a time; the current value is zero, not a copy of the
    // future one.
    EXPECT_DOUBLE_EQ(R("Výnosová hodnota"), 0.0);
}

TEST_F(Recap, WithoutAnIncomeMethodBothIncomeValuesAreZero)
{
    // Values left from an earlier calculation: the zeros below prove that the recalculation
    // overwrites both fields and does not merely skip them.
    Rekap()->SetDouble("Výnosová hodnota", 5.0);
    Rekap()->SetDouble("Výnosová hodnota budoucí", 7.0);
    Estimate()->SetBool("Is Výnosová metoda", false);
    RecalculateRecapitulation(review.get());
    EXPECT_EQ(R("Výnosová hodnota"), 0.0);
    EXPECT_EQ(R("Výnosová hodnota budoucí"), 0.0);
}

TEST_F(Recap, InABuildingInProgressTheIncomeValueIsTheFutureOne)
{
    // Mode 2 moves the result to the future field: 12 000 without loss or expenses, divided by
    // 0.10, is 120 000.
    Estimate()->SetDword("Typ stavby", 2);
    Estimate()->SetBool("Is Výnosová metoda", true);
    AddRent(12000.0);
    Income()->SetDouble("Ztráta nájemného", 0.0);
    Income()->SetDouble("Kapitalizace", 10.0);
    RecalculateRecapitulation(review.get());
    EXPECT_EQ(R("Výnosová hodnota"), 0.0);
    EXPECT_DOUBLE_EQ(R("Výnosová hodnota budoucí"), 120000.0);
}

TEST_F(Recap, CompoundWithoutCostValueMethodsHasNoBuildingValue)
{
    // The fixture's estimate is replaced by a new one, so from here on the test goes through
    // Estimate() and review and leaves input alone.
    review = qztest::NewEstimate();
    Estimate()->SetWord("Typ nemovitosti", 61);
    Estimate()->SetDword("Typ stavby", 1);
    // A stale building value that has to be reset to zero, since the one object added below is a
    // comparison and not a cost value.
    Estimate()->GetDataObject("Rekapitulace")->SetDouble("VH stavby", 123.0);
    AddObject(review.get(), "QZPorovnání");
    RecalculateRecapitulation(review.get());
    EXPECT_EQ(R("Reprodukční hodnota"), 0.0);
    EXPECT_EQ(R("VH stavby"), 0.0);
}

TEST_F(Recap, CompoundSumsItsCostValueObjects)
{
    review = qztest::NewEstimate();
    Estimate()->SetWord("Typ nemovitosti", 61);
    Estimate()->SetDword("Typ stavby", 1);
    // Rounding comes before the sum: 100.4 becomes 100, so (100 + 200) x 1 000 = 300 000, where
    // the raw volumes would give 300 400. Less 10 % wear this is 270 000.
    for (const char* volume : {"100.4", "200"}) {
        TKaObject* o = AddObject(review.get());
        TKaDataObject* data = o->GetMethod(0)->GetInputData();
        data->SetDouble("Jedn_cena", 1000.0);
        AddVolume(data, volume);
        data->SetDouble("Opotrebeni.Opotrebeni", 10.0);
    }
    RecalculateRecapitulation(review.get());
    // Volumes rounded per object: 100 and 200 m3.
    EXPECT_DOUBLE_EQ(R("Reprodukční hodnota"), 300000.0);
    EXPECT_DOUBLE_EQ(R("VH stavby"), 270000.0);
}

TEST_F(Recap, ARentChangedInASavedEstimateMovesTheIncomeValue)
{
    House("200", nullptr, 10.0, 100.0);
    Estimate()->SetBool("Is Výnosová metoda", true);
    AddRent(10000.0);
    Income()->SetDouble("Ztráta nájemného", 0.0);
    Income()->SetDouble("Kapitalizace", 5.0);
    RecalculateRecapitulation(review.get());
    EXPECT_DOUBLE_EQ(R("Výnosová hodnota"), 200000.0);

    TMemoryStream s;
    review->Write(&s);
    // Writing leaves the position at the end of the stream, so it goes back to the start before
    // the read.
    s.SetPosition(0);
    TKaReview back;
    back.Read(&s);
    TKaDataObject* income = back.GetReviewData()->GetDataObject("Výnosová metoda");
    // The change is made in the reopened copy, whose objects are separate from those Income() and
    // Rekap() return. The value moves from 10 000 / 0.05 = 200 000 to 12 000 / 0.05 = 240 000.
    income->GetList("Výnosy")->GetItem(0)->GetInternalData()->SetDouble("Roční nájem", 12000.0);
    RecalculateRecapitulation(&back);
    TKaDataObject* recap = back.GetReviewData()->GetDataObject("Rekapitulace");
    EXPECT_DOUBLE_EQ(recap->GetDouble("Výnosová hodnota"), 240000.0);
    // The building's values come from the reopened cost object.
    EXPECT_DOUBLE_EQ(recap->GetDouble("Reprodukční hodnota"), 1000000.0);
    EXPECT_DOUBLE_EQ(recap->GetDouble("VH stavby"), 900000.0);
}

TEST(RecapOther, AReviewOfAnotherTypeIsLeftAlone)
{
    // A null review is accepted and does nothing.
    RecalculateRecapitulation(nullptr);
    RegisterReviewTypes();
    // A court expert's review with its number: its data are the same bytes
    // after the bank's recalculation as before.
    TKaReview other(GetReviewTypeVyhlaska640());
    other.ReviewData.SetString("Číslo odhadu", "7/2026");
    // Each call writes the whole review to a new stream. The string is built from pointer and
    // size, so zero bytes inside the data do not cut it short.
    auto bytes = [&other] {
        TMemoryStream s;
        other.Write(&s);
        return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
    };
    const std::string before = bytes();
    // Shows that the review's data really are in the written bytes; without it two empty outputs
    // would compare as equal.
    ASSERT_NE(before.find("7/2026"), std::string::npos);
    RecalculateRecapitulation(&other);
    EXPECT_EQ(bytes(), before);
}

TEST(RecapWear, WearPercentFollowsTheWearKind)
{
    // Without data the wear is 0, so the building counts in full.
    EXPECT_EQ(WearPercent(nullptr), 0.0);
    auto review = qztest::NewEstimate();
    TKaDataObject* data = AddObject(review.get())->GetMethod(0)->GetInputData();
    data->SetDouble("Opotrebeni.Opotrebeni", 35.0);
    // The kinds of the method lists: linear (0), typed (1), the curves (3 to
    // 5) count the stored wear; the analytic kind (2) holds none here. A
    // code no list offers is the bank's linear wear, as the estimate's
    // computation takes it, and counts the wear it stored.
    const struct {
        unsigned first, last;
        double percent;
    } kinds[] = {
        {0, 0, 35.0}, {1, 1, 35.0}, {2, 2, 0.0}, {3, 3, 35.0}, {4, 4, 35.0}, {5, 5, 35.0}, {6, 255, 35.0},
    };
    for (const auto& k : kinds)
        for (unsigned kind = k.first; kind <= k.last; ++kind) {
            data->SetByte("Opotrebeni.Opotrebeni typ", static_cast<unsigned char>(kind));
            EXPECT_EQ(WearPercent(data), k.percent) << kind;
        }
}

// A code no list offers: the estimate's computation keeps the linear wear
// of the ages (capped at 85 %), and the recapitulation counts the same
// figure.
TEST(RecapWear, ACodeNoListOffersCountsTheWearTheEstimateKeeps)
{
    auto review = qztest::NewEstimate();
    TKaDataObject* data = AddObject(review.get())->GetMethod(0)->GetInputData();
    data->SetByte("Opotrebeni.Opotrebeni typ", 7);
    data->SetWord("Opotrebeni.Stari", 40);
    data->SetWord("Opotrebeni.Dalsi zivotnost", 60);
    data->SetWord("Opotrebeni.Celkova zivotnost", 100);
    // Has to run before WearPercent, which reads the stored wear. Age 40 of a total life of 100
    // gives 40 %, well under the cap.
    review->ComputeDerived();
    EXPECT_DOUBLE_EQ(data->GetDouble("Opotrebeni.Opotrebeni"), 40.0);
    EXPECT_DOUBLE_EQ(WearPercent(data), 40.0);
}

// A parcel of a negative area is an input error (the consistency check names
// it): it adds neither area nor value.
TEST_F(Recap, ANegativeParcelAddsNothing)
{
    // Counting the -35 m2 would give 95 m2 and 90 000; the expected 130 m2 and 125 000 come from
    // the other two parcels alone.
    AddParcel(120.0, 1000.0);
    AddParcel(-35.0, 1000.0);
    AddParcel(10.0, 500.0);
    RecalculateRecapitulation(review.get());
    EXPECT_DOUBLE_EQ(Land()->GetDouble("Výměra celkem"), 130.0);
    EXPECT_DOUBLE_EQ(R("VH pozemku"), 125000.0);
}

}  // namespace
