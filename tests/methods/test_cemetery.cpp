// Cemetery structures: tables, report rows, check and price.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Kalix/core/Kaexpression.h"
#include "methods/HrbitovniStavby.h"
#include "methods/Rounding.h"
#include "test_building_support.h"

namespace {

using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;

// Adds a construction row priced from the table. The price has to be set along with kind and
// material, because a new row starts with 1019, the price of kind 0 and material 0. The quantity
// is an expression with a decimal comma.
TKaDataObject* AddConstruction(TKaDataObject* input, unsigned char kind, unsigned char material, const char* quantity)
{
    auto* row = new TKaDataClassObject(&DC_ITEM_HRBITOV);
    row->SetByte("Typ", kind);
    row->SetByte("Material", material);
    row->SetDouble("Jed cena", CemeteryUnitPrice(kind, material));
    row->SetExpression("Mnozstvi", TKaExpression(quantity));
    input->GetList("H konstrukce")->Insert(row);
    return row;
}

// Creates a review under a given decree with one cemetery method in it, and keeps the price record
// of the last calculation for the tests to inspect.
class Cemetery : public DecreeReviewTest {
protected:
    TKaMethod* NewCemetery(unsigned char d)
    {
        // The review has to exist before the method is added to it. The variant name ends with the
        // decree's short number, as in "Hrbitov 452".
        NewReview(d);
        return AddMethod(std::string("Hrbitov ") + DecreeShortNumber(d));
    }

    double Price(TKaMethod* m)
    {
        // Starts from an empty record, so Count and Mask describe this calculation alone when a
        // test calculates twice.
        record = MethodPriceResult();
        return m->Calculate(record);
    }

    MethodPriceResult record;
};

// The ten decree codes share one input class and one result class, so a change to either reaches
// every variant checked here.
TEST(CemeteryData, DefaultsAndVariants)
{
    TKaDataClassObject item(&DC_ITEM_HRBITOV);
    EXPECT_EQ(item.GetByte("Typ"), 0);
    EXPECT_EQ(item.GetByte("Material"), 0);
    EXPECT_EQ(item.GetDouble("Jed cena"), 1019.0);
    TKaDataClassObject in(&DC_HRBITOVNI_STAVBA);
    for (const char* sub : {"KP", "Pamatka", "Opotrebeni", "Radon", "VPodil"})
        EXPECT_NE(in.GetDataObject(sub), nullptr) << sub;
    for (unsigned char d = 1; d <= 10; ++d) {
        TKaMVariant* v = TKaRegReviewHierarchy::FindVariant((std::string("Hrbitov ") + DecreeShortNumber(d)).c_str());
        // Stops the test when a variant is not registered, since the lines below read through the
        // pointer.
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Kind, 16);
        EXPECT_EQ(v->SecondCode, 13);
        EXPECT_STREQ(v->Caption, "Hřbitovní stavby");
        EXPECT_EQ(v->InputClass, &DC_HRBITOVNI_STAVBA);
        EXPECT_EQ(v->ResultClass, &DC_HRBITOVNI_STAVBA_V);
    }
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Hrbitov 452")->LongCaption,
                 "Ocenění hřbitovních staveb a hřbitovních zařízení podle § 11 vyhl. MF 452/2003 Sb.");
}

// Kinds 6 and 7 have one price whatever the material, even for material 200. For the others both
// numbers must be in the table, and a pair that is not offered, such as 5 with 4, costs 0 just
// like a kind or material out of range.
TEST(CemeteryData, UnitPrices)
{
    EXPECT_EQ(CemeteryUnitPrice(6, 0), 140.0);
    EXPECT_EQ(CemeteryUnitPrice(6, 3), 140.0);
    EXPECT_EQ(CemeteryUnitPrice(7, 200), 1800.0);
    EXPECT_EQ(CemeteryUnitPrice(2, 3), 14391.0);
    EXPECT_EQ(CemeteryUnitPrice(0, 0), 1019.0);
    EXPECT_EQ(CemeteryUnitPrice(5, 4), 0.0);
    EXPECT_EQ(CemeteryUnitPrice(8, 0), 0.0);
    EXPECT_EQ(CemeteryUnitPrice(0, 5), 0.0);
    EXPECT_EQ(CemeteryUnitPrice(200, 0), 0.0);
}

// The unit follows from the kind, and the report shows it by setting one of four flags. The price
// is unit price times quantity, here 100 * 2.5 = 250.
TEST(CemeteryData, ReportRowUnitsMatchTheEntry)
{
    struct Case {
        unsigned char kind;
        unsigned char material;
        const char* flag;
        const char* materialText;
    } cases[] = {
        {0, 1, "Metry", "žuly"},       {3, 4, "Plocha", "umělý kámen"}, {5, 3, "Kusy", "žuly švédské labradory, gabra"},
        {6, 0, "Kusy", "umělý kámen"}, {7, 0, "Kubiky", "všechny typy"},
    };
    for (const Case& c : cases) {
        TKaDataClassObject row(&DC_ITEM_HRBITOV);
        row.SetByte("Typ", c.kind);
        row.SetByte("Material", c.material);
        row.SetDouble("Jed cena", 100.0);
        row.SetExpression("Mnozstvi", TKaExpression("2,5"));
        // The caller owns the returned row, so it is held in a unique_ptr.
        std::unique_ptr<TKaDataClassObject> out(CemeteryItemReportRow(&row));
        EXPECT_TRUE(out->GetBool(c.flag)) << int(c.kind);
        // Counting the flags catches a second unit set beside the right one, which the check above
        // would miss.
        int flags = 0;
        for (const char* f : {"Metry", "Kubiky", "Kusy", "Plocha"})
            flags += out->GetBool(f) ? 1 : 0;
        EXPECT_EQ(flags, 1) << int(c.kind);
        EXPECT_STREQ(out->GetString("Nazev material").c_str(), c.materialText);
        EXPECT_DOUBLE_EQ(out->GetDouble("Cena konstrukce"), 250.0);
        EXPECT_EQ(CemeteryKindUnit(c.kind) != cuNone, true);
    }
    // A material its kind does not offer and a kind outside the table.
    TKaDataClassObject row(&DC_ITEM_HRBITOV);
    // Material 4 exists for other kinds but not for kind 4, so the row keeps the kind's name and
    // leaves the material's name empty.
    row.SetByte("Typ", 4);
    row.SetByte("Material", 4);
    std::unique_ptr<TKaDataClassObject> out(CemeteryItemReportRow(&row));
    EXPECT_STREQ(out->GetString("Nazev material").c_str(), "");
    EXPECT_STREQ(out->GetString("Nazev typ").c_str(), "urny");
    // With a kind outside the table there is no unit, so none of the four flags may be set.
    row.SetByte("Typ", 9);
    std::unique_ptr<TKaDataClassObject> none(CemeteryItemReportRow(&row));
    EXPECT_FALSE(none->GetBool("Metry") || none->GetBool("Kubiky") || none->GetBool("Kusy") ||
                 none->GetBool("Plocha"));
    EXPECT_STREQ(none->GetString("Nazev typ").c_str(), "");
}

// Two units at 1019 make 2038, and installation adds a quarter of that: 509.5, together 2547.5.
// The same method is calculated twice, so the second result must replace the first and not add to
// it.
TEST_F(Cemetery, FrameOfMarbleWithInstallation)
{
    TKaMethod* m = NewCemetery(1);
    AddConstruction(m->GetInputData(), 0, 0, "2");
    EXPECT_DOUBLE_EQ(Price(m), 2038.0);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("Zakladni cena"), 2038.0);
    m->GetInputData()->SetBool("Pripocist montaz", true);
    const double price = Price(m);
    EXPECT_DOUBLE_EQ(price, 2038.0 + 509.5);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("Cena montaze"), 509.5);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("Upravena cena"), 2547.5);
    // 178/1994: no coefficient, no subtotal.
    EXPECT_FALSE(m->GetResultData()->GetBool("Is mezisoucet"));
    EXPECT_FALSE(m->GetResultData()->GetBool("Is K5"));
    EXPECT_EQ(record.Count, 2);
    EXPECT_EQ(record.Mask, MPR_ZC | MPR_CC | MPR_OL);
    // The paragraph number depends on the decree: 12 here, 11 under decree code 10.
    EXPECT_EQ(m->GetResultData()->GetByte("Paragraf"), 12);
}

// Material 4 and kind 6 take installation at 10 % instead of 25 %: 3600 + 700 = 4300 gives 430.
TEST_F(Cemetery, ArtificialStoneAndPostsAddTenPercent)
{
    TKaMethod* m = NewCemetery(2);
    AddConstruction(m->GetInputData(), 0, 4, "10");  // 3600
    AddConstruction(m->GetInputData(), 6, 0, "5");   // 700
    m->GetInputData()->SetBool("Pripocist montaz", true);
    m->GetInputData()->SetDouble("Cena zarizeni", 100.0);
    // K5 is read from the review, not from the method's own input, so it is set there.
    review->GetReviewData()->SetDouble("Koeficient K5", 1.1);
    const double price = Price(m);
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("Cena montaze"), 430.0);
    // The fittings are added after installation and do not raise it: 10 % is taken from 4300, not
    // from 4400.
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("Upravena cena"), 4300.0 + 430.0 + 100.0);
    // The coefficient applies to the whole subtotal, fittings included: 4830 * 1.1 = 5313.
    EXPECT_DOUBLE_EQ(price, RoundToStepHundredth(4830.0 * 1.1));
    EXPECT_TRUE(m->GetResultData()->GetBool("Is mezisoucet"));
    EXPECT_TRUE(m->GetResultData()->GetBool("Is K5"));
    EXPECT_FALSE(m->GetResultData()->GetBool("Is KI"));
    EXPECT_EQ(record.Count, 3);
}

// Follows the price to its end: table price times quantity, the coefficients, then wear. Calculate
// also writes ZCena and Cena back to the input data, which is why they are read there after the
// call.
TEST_F(Cemetery, ReturnsTheFinalPrice)
{
    TKaMethod* m = NewCemetery(10);
    AddConstruction(m->GetInputData(), 2, 1, "1,5");
    TKaDataObject* dep = m->GetInputData()->GetDataObject("Opotrebeni");
    dep->SetByte("Opotrebeni typ", 1);
    dep->SetDouble("Opotrebeni", 40.0);
    const double price = Price(m);
    const double z = m->GetInputData()->GetDouble("ZCena");
    // Rounding happens twice, first 4745 * 1.5 = 7117.5 and then the product with the
    // coefficients. Rounding once at the end could give another last digit.
    EXPECT_DOUBLE_EQ(z, RoundToStepHundredth(RoundToStepHundredth(4745 * 1.5) * record.K5 * record.KI * record.KP));
    // Wear of 40 % leaves 0.6 of the price before wear, and the result is rounded again.
    EXPECT_DOUBLE_EQ(price, RoundToStepHundredth(0.6 * z));
    EXPECT_DOUBLE_EQ(record.TotalPrice, price);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena"), price);
    EXPECT_EQ(record.Count, 5);
    EXPECT_EQ(m->GetResultData()->GetByte("PKP"), 36);
    EXPECT_EQ(m->GetResultData()->GetByte("Paragraf"), 11);
    MethodPriceResult sum;
    // The object holds this one method, so its price must equal the method's.
    EXPECT_DOUBLE_EQ(m->GetObject()->GetPrice(sum), price);
}

// An input without rows gives a finding on the list itself; once a row exists, the findings refer
// to the fields of that row.
TEST_F(Cemetery, Check)
{
    TKaMethod* m = NewCemetery(10);
    TKaConsistList list;
    CheckCemetery(m, list);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být vyplněna alespoň jedna hřbitovní konstrukce.", "H konstrukce"))
        << Findings(list);

    // Kind 4 does not offer material 4, so the material counts as not given although the number is
    // set. The empty text stands for a missing quantity.
    TKaDataObject* row = AddConstruction(m->GetInputData(), 4, 4, "");
    row->SetDouble("Jed cena", 0.0);
    // A new list keeps the finding of the first check out of this one.
    TKaConsistList second;
    CheckCemetery(m, second);
    EXPECT_TRUE(HasFinding(second, ciError, "Musí být vyplněna jednotková cena.", "Jed cena")) << Findings(second);
    EXPECT_TRUE(HasFinding(second, ciError, "Musí být vyplněna položka množství.", "Mnozstvi")) << Findings(second);
    EXPECT_TRUE(HasFinding(second, ciError, "Není zadán materiál hřbitovní konstrukce.", "Material"))
        << Findings(second);
    // Priced anyway: the missing quantity counts 0.
    EXPECT_DOUBLE_EQ(Price(m), 0.0);
}

}  // namespace
