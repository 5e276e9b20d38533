// Flats and non-residential units in family houses.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "methods/BytyVRodinnychDomech.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/Rounding.h"
#include "test_building_support.h"

namespace {

using building_test::AddArea;
using building_test::AddSpace;
using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;
using building_test::StandardEquipment;

// Unit starts a new review under one decree and adds a single method to it. A test then fills in
// further inputs, and Price runs the calculation. Results come back in three places: the return
// value and record, the method's result data, and its input data, where ZCena and Cena are
// written. Inputs therefore have to be set before Price, and the checks on them read afterwards.
class FlatInHouse : public DecreeReviewTest {
protected:
    // A unit of the stem in a house of 500 m³ with all-standard equipment.
    TKaMethod* Unit(const char* stem, unsigned char d, const char* area = nullptr, double total = 0.0)
    {
        NewReview(d);
        // The stem must end with a space, since the decree number is appended directly: "Byt domek
        // " under decree 10 gives "Byt domek 640".
        TKaMethod* m = AddMethod(std::string(stem) + DecreeShortNumber(d));
        TKaDataObject* in = m->GetInputData();
        AddSpace(in, "500");
        StandardEquipment(in);
        // Without an area the list "P plocha" stays empty; the total below is written in either
        // case, and its default of 0 means no total is known.
        if (area)
            AddArea(in, "P plocha", area);
        in->SetDouble("Plocha celkem", total);
        return m;
    }

    double Price(TKaMethod* m)
    {
        // Starts from an empty record, so a second pricing in the same test cannot pass on values
        // left by the first.
        record = MethodPriceResult();
        return m->Calculate(record);
    }

    MethodPriceResult record;
};

TEST(FlatInHouseShare, Ratio)
{
    EXPECT_DOUBLE_EQ(FlatInHouseShare(60, 150), 0.4);
    // 40 / 150 = 0.26666…, so the share is rounded to four decimals.
    EXPECT_DOUBLE_EQ(FlatInHouseShare(40, 150), 0.2667);
    // A zero or NaN total gives no usable quotient, and the share falls back to 1.0, the whole
    // house. The last case would be 40 / 0.001 = 40 000 and also ends at 1.0.
    EXPECT_DOUBLE_EQ(FlatInHouseShare(40, 0), 1.0);
    EXPECT_DOUBLE_EQ(FlatInHouseShare(40, std::nan("")), 1.0);
    EXPECT_DOUBLE_EQ(FlatInHouseShare(40, 0.001), 1.0);
}

TEST_F(FlatInHouse, ShareOfTheHouse)
{
    // With a total of 0 the share is 1.0, so this unit yields the price of the whole house, the
    // baseline for the second unit.
    TKaMethod* whole = Unit("Byt domek ", 10, "60", 0.0);
    Price(whole);
    const double house = RoundToStepHundredth(record.AdjustedBasePrice * 500);
    EXPECT_DOUBLE_EQ(whole->GetInputData()->GetDouble("ZCena"), house);
    EXPECT_DOUBLE_EQ(whole->GetResultData()->GetDouble("Podil bytu"), 1.0);

    // The area is an expression: 35 + 25 = 60, which sets "Is true expr", and 60 / 150 gives the
    // share 0.4.
    TKaMethod* m = Unit("Byt domek ", 10, "35+25", 150.0);
    const double price = Price(m);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("Podil bytu"), 0.4);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("PP"), 60.0);
    EXPECT_TRUE(m->GetResultData()->GetBool("Is true expr"));
    // The share multiplies the house price already rounded to hundredths, and the product is
    // rounded again; a single rounding at the end could differ by 0.01.
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("ZCena"), RoundToStepHundredth(house * 0.4));
    EXPECT_DOUBLE_EQ(price, RoundToStepHundredth(house * 0.4));
    EXPECT_EQ(record.Count, 8);
    EXPECT_NE(record.Mask & MPR_KP, 0u);
    EXPECT_EQ(m->GetResultData()->GetByte("Paragraf"), 13);
    EXPECT_EQ(m->GetResultData()->GetByte("Par movita"), 17);
    EXPECT_TRUE(m->GetResultData()->GetBool("Is KP"));
}

TEST_F(FlatInHouse, ReturnsTheFinalPrice)
{
    TKaMethod* m = Unit("Nebyt domek ", 9, "50", 100.0);
    TKaDataObject* share = m->GetInputData()->GetDataObject("VPodil");
    share->SetBool("Is vpodil", true);
    share->SetDword("Podil 1", 1);
    // A co-owner's share of 1/4, which takes effect only when the flag "Is vpodil" is set with it.
    share->SetDword("Podil 2", 4);
    const double price = Price(m);
    // ZCena keeps the price before the ownership share, while the return value, TotalPrice and
    // Cena hold the quarter.
    const double before = m->GetInputData()->GetDouble("ZCena");
    EXPECT_GT(before, 0.0);
    EXPECT_DOUBLE_EQ(price, RoundToStepHundredth(before / 4));
    EXPECT_DOUBLE_EQ(record.TotalPrice, price);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena"), price);
    // With no accessories the price before and after adding them is the same. Both are still
    // undivided, so the ownership share is applied after this step.
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("Puvodni cena"), before);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("Nova cena"), before);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("SPodil U cena"), 0.0);
    MethodPriceResult sum;
    EXPECT_DOUBLE_EQ(m->GetObject()->GetPrice(sum), price);
}

TEST_F(FlatInHouse, CommonPartsShareNeverBreaksThePrice)
{
    // 1/3 has no finite decimal form and 1/0 no value at all. As the unit has no accessories to
    // share, neither may alter the price.
    for (std::uint32_t denominator : {3u, 0u}) {
        TKaMethod* m = Unit("Byt domek ", 10, "50", 100.0);
        m->GetInputData()->SetDword("SPodil 1", 1);
        m->GetInputData()->SetDword("SPodil 2", denominator);
        const double price = Price(m);
        EXPECT_TRUE(std::isfinite(price));
        EXPECT_DOUBLE_EQ(price, m->GetInputData()->GetDouble("ZCena"));
    }
}

TEST_F(FlatInHouse, KPOfTheUnit)
{
    for (const char* stem : {"Byt domek ", "Nebyt domek "}) {
        TKaMethod* m = Unit(stem, 10, "50", 100.0);
        Price(m);
        EXPECT_DOUBLE_EQ(record.KP, CategoryKPOfKind(m, 2, 0)) << stem;
        // Guards the comparison above: if the table lookup fell back to 1.0 on both sides, they
        // would agree without proving anything.
        EXPECT_NE(record.KP, 1.0);
    }
    // 173/2000 and 338/2001 take the flats' own category for a flat.
    for (unsigned char d : {5, 6}) {
        TKaMethod* flat = Unit("Byt domek ", d, "50", 100.0);
        Price(flat);
        // The lookup takes 103 here, where the loop above takes 2 for the same stem.
        EXPECT_DOUBLE_EQ(record.KP, CategoryKPOfKind(flat, 103, 0));
    }
    // The correction of the manual choice from 338/2001 on.
    TKaMethod* m = Unit("Byt domek ", 10, "50", 100.0);
    TKaDataObject* kp = m->GetInputData()->GetDataObject("KP");
    kp->SetBool("No automaticky KP", true);
    // The correction is in percent: 5 gives the factor 1.05, so a KP of 1.2 would become 1.26. The
    // product is rounded to four decimals.
    kp->SetDouble("Korekce KP", 5.0);
    Price(m);
    EXPECT_DOUBLE_EQ(record.KP, RoundDecimals(1.05 * CategoryKPOfKind(m, 2, 0), 4));
    EXPECT_TRUE(m->GetResultData()->GetBool("Is KKP"));
}

TEST_F(FlatInHouse, IncomeAdjustmentOnlyBefore173)
{
    for (unsigned char d : {4, 5}) {
        // Decrees 4 and 5 get identical income inputs, so a difference in the outcome can come
        // only from the decree.
        TKaMethod* m = Unit("Byt domek ", d, "50", 100.0);
        TKaDataObject* income = m->GetInputData()->GetDataObject("Vynos");
        income->SetBool("Is vynos", true);
        income->SetDouble("Rocni najemne", 50000.0);
        income->SetDouble("Kapitalizace", 10.0);
        const double price = Price(m);
        const double before = m->GetInputData()->GetDouble("ZCena");
        // Under decree 5 the income data are left unused, not rejected: the price simply stays at
        // ZCena.
        EXPECT_EQ(m->GetResultData()->GetBool("USED VYNOS"), d == 4) << int(d);
        if (d == 4)
            EXPECT_NE(price, before);
        else
            EXPECT_DOUBLE_EQ(price, before);
    }
}

TEST_F(FlatInHouse, Check)
{
    NewReview(8);
    TKaMethod* m = AddMethod("Byt domek 540");
    TKaConsistList list;
    // The unit is still empty, so all three required inputs are reported by one call; the check
    // does not stop at the first error.
    CheckFlatInHouse(m, list);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být zadán alespoň jeden obestavěný prostor.", "OP")) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být zadána alespoň jedna podlahová plocha bytu.", "P plocha"))
        << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být zadána Celková podlahová plocha.", "Plocha celkem"))
        << Findings(list);

    AddSpace(m->GetInputData(), "400");
    // A row now exists but holds 0, so the finding moves from the list "P plocha" to the row's own
    // field "Plocha".
    AddArea(m->GetInputData(), "P plocha", "0");
    m->GetInputData()->SetDouble("Plocha celkem", 120.0);
    StandardEquipment(m->GetInputData());
    // A fresh list is needed, because the errors of the first call would make the negative
    // expectations below fail.
    TKaConsistList second;
    CheckFlatInHouse(m, second);
    EXPECT_TRUE(HasFinding(second, ciError, "Musí být zadána podlahová plocha.", "Plocha")) << Findings(second);
    EXPECT_FALSE(HasFinding(second, ciError, "Musí být zadána Celková podlahová plocha.", "Plocha celkem"));
    EXPECT_FALSE(HasFinding(second, ciError, "Musí být zadán alespoň jeden obestavěný prostor.", "OP"));
}

}  // namespace
