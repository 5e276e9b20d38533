// The bank's market comparison method: its classes, variant, methodology,
// calculation, coefficients and the in-memory store of comparables.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kastream.h"
#include "QZTestSupport.h"
#include "bank/model/PorovnavaciHodnota.h"
#include "bank/model/QZDataClasses.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "test_vecna_fixture.h"

using vecnatest::AddObject;
using vecnatest::Raw;

namespace {

// Puts one comparable straight into the input's "Seznam", so no coefficients are attached to it.
// The area goes into the item named by areaItem. The list is given the raw pointer and no test
// deletes it; the caller uses the returned pointer only to edit the row further.
TKaDataObject* AddComparable(TKaDataObject* input, double price, double area, double kc = 1.0,
                             const char* areaItem = "Plocha")
{
    auto* row = new TKaDataClassObject(&DC_POROV_TRH_ITEM);
    row->SetDouble("Cena", price);
    row->SetDouble(areaItem, area);
    row->SetDouble("KC", kc);
    input->GetList("Seznam")->Insert(row);
    return row;
}

// The index counts from 0 in the order of insertion. The cast gives null for an item of another
// type, and the tests use the result unchecked, so ask only for rows that were added.
TKaDataObject* Row(TKaDataObject* input, unsigned short i)
{
    return dynamic_cast<TKaDataObject*>(input->GetList("Seznam")->GetItem(i));
}

// Each test gets a fresh estimate with one comparison object and that object's single method.
// Tests fill the method's input, run the calculation, then read three places: the input itself,
// the separate result object and the estimate's recapitulation.
class Comparison : public ::testing::Test {
protected:
    void SetUp() override
    {
        review = qztest::NewEstimate();
        Estimate()->SetWord("Typ nemovitosti", 0);  // a family house: the stored kind holds
        // With this code the value lands in the present recapitulation item;
        // FutureStateGoesToTheFutureRecapitulation switches it to other codes.
        Estimate()->SetDword("Typ stavby", 1);
        object = AddObject(review.get(), "QZPorovnání");
        // A fatal failure here ends SetUp and GoogleTest then skips the test body, so no test runs
        // with a null method or input.
        ASSERT_EQ(object->GetMethodCount(), 1);
        method = object->GetMethod(0);
        input = method->GetInputData();
    }
    TKaDataObject* Estimate() { return review->GetReviewData(); }
    // Builds the dotted path to an item inside the recapitulation. The temporary string lives
    // until the end of the full expression, so c_str() stays valid during the call.
    double Recap(const char* item) { return Estimate()->GetDouble((std::string("Rekapitulace.") + item).c_str()); }
    // Calls the variant's function directly rather than through the method, because this way the
    // detailed results land in the fixture's own object, where a test can read them. The price
    // record is dropped.
    double Calculate()
    {
        MethodPriceResult record;
        return CalcPorovTrh(method, record, &result);
    }

    // Owns the estimate; the raw pointers below lead into it and must not outlive it or be
    // deleted.
    std::unique_ptr<TKaReview> review;
    TKaObject* object = nullptr;
    TKaMethod* method = nullptr;
    TKaDataObject* input = nullptr;
    TKaDataClassObject result{&DC_POROVNAVACI_TRH_V};
};

}  // namespace

TEST(ComparisonModel, ClassesRegisteredInOrder)
{
    const char* names[] = {"DC_LEXIKON_DATA",     "DC_PLOCHA_ITEM",     "DC_KOEFICIENT_ITEM",  "DC_POROV_TRH_ITEM",
                           "DC_POROV_TRH_SEARCH", "DC_POROVNAVACI_TRH", "DC_POROVNAVACI_TRH_V"};
    const auto& classes = MarketComparisonDataClasses();
    // Fatal on purpose: the loop indexes names by the size of classes, so a longer list would read
    // past the array.
    ASSERT_EQ(classes.size(), 7u);
    for (std::size_t i = 0; i < classes.size(); ++i) {
        EXPECT_EQ(std::string(classes[i]->GetName()), names[i]);
        EXPECT_EQ(TKaDataClass::FindDataClass(names[i]), classes[i]) << names[i];
    }
}

TEST(ComparisonModel, DefaultsOfTheInputAndOfAComparable)
{
    TKaDataClassObject in(&DC_POROVNAVACI_TRH);
    EXPECT_TRUE(in.GetBool("Plochy automaticky"));
    EXPECT_EQ(in.GetByte("Typ srovnani"), 0);
    // An unset number is held as NaN, which is unequal even to itself, so it has to be tested with
    // isnan and not by comparison.
    EXPECT_TRUE(std::isnan(in.GetDouble("VK1")));
    EXPECT_TRUE(std::isnan(in.GetDouble("VK2")));
    TKaDataClassObject row(&DC_POROV_TRH_ITEM);
    EXPECT_EQ(row.GetDouble("KC"), 1.0);
    EXPECT_EQ(row.GetDouble("Vaha"), 1.0);
    EXPECT_NE(row.GetDataObject("Nemovitost"), nullptr);
    TKaDataClassObject k(&DC_KOEFICIENT_ITEM);
    EXPECT_EQ(k.GetDouble("Hodnota"), 1.0);
}

TEST(ComparisonModel, VariantAndMethodologyAreTheBanks)
{
    TKaMMethod* m = GetPorovnavaciMethodology();
    // Repeated calls must give the same instance, since the checks below and other code compare
    // methodologies and variants by pointer.
    EXPECT_EQ(GetPorovnavaciMethodology(), m);
    ASSERT_EQ(m->Variants.size(), 1u);
    EXPECT_STREQ(m->Name, "Porovnávací hodnota");
    TKaMVariant* v = m->Variants[0];
    EXPECT_EQ(v, PorovTrhVariant());
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("POROVNAVACI_HODNOTA_VAR"), v);
    EXPECT_EQ(v->Kind, 212);
    EXPECT_EQ(v->SecondCode, 202);
    EXPECT_EQ(v->DecreeIndex, 2);
    EXPECT_STREQ(v->Caption, "Porovnávací metoda");
    EXPECT_STREQ(v->TemplateName, "QZ Porovnávací metoda");

    TKaMSection* section = GetReviewTypeQuorvia()->FindSectionByGroup("SG_POROVNANI");
    ASSERT_NE(section, nullptr);
    ASSERT_EQ(section->Descriptors.size(), 1u);
    TKaMethodDesc* desc = section->Descriptors[0];
    EXPECT_STREQ(desc->Name, "QZPorov");
    ASSERT_EQ(desc->Variants.size(), 1u);
    EXPECT_EQ(desc->Variants[0], v);
    EXPECT_TRUE(desc->MissingVariantIds.empty());
    EXPECT_EQ(desc->Methodology, m);
    // No variant reported as missing may belong to this review type; the Id in the message tells
    // which one failed to resolve.
    for (const TKaMissingVariant& missing : FindMissingVariants())
        EXPECT_NE(missing.Review, GetReviewTypeQuorvia()) << missing.Id;

    TKaConsistList list;
    // A null method is accepted by the check and yields 0.
    EXPECT_EQ(CheckPorovTrh(nullptr, list), 0);
    EXPECT_EQ(CreatePorovTrhFrame(nullptr, nullptr), nullptr) << "no frame creator installed";
}

// Unit prices are 3 000 000 / 60 = 50 000 and 2 500 000 / 50 = 50 000. Times KC they become 50 000
// and 45 000, averaging 47 500, and 47 500 x 55.5 = 2 636 250.
TEST_F(Comparison, WorkedExample)
{
    AddComparable(input, 3000000, 60, 1.0);
    AddComparable(input, 2500000, 50, 0.9);
    input->SetDouble("Plocha", 55.5);
    EXPECT_DOUBLE_EQ(Calculate(), 2636250.0);
    EXPECT_EQ(Row(input, 0)->GetDouble("JCena"), 50000.0);
    EXPECT_EQ(Row(input, 1)->GetDouble("JCena"), 50000.0);
    EXPECT_EQ(Row(input, 0)->GetDouble("UCena"), 50000.0);
    EXPECT_EQ(Row(input, 1)->GetDouble("UCena"), 45000.0);
    EXPECT_EQ(result.GetDouble("Prum_jedn_cena"), 47500.0);
    // VK1 is the variation in percent of the unit prices before KC, here equal, so 0. VK2 is that
    // of the adjusted ones: both lie 2 500 from 47 500, and 2 500 / 47 500 = 5.26 %.
    EXPECT_DOUBLE_EQ(input->GetDouble("VK1"), 0.0);
    EXPECT_DOUBLE_EQ(input->GetDouble("VK2"), 5.26);
    EXPECT_EQ(input->GetDouble("JCena"), 47500.0);
    EXPECT_EQ(input->GetDouble("Porovnavaci hodnota"), 2636250.0);
    EXPECT_EQ(result.GetDouble("Vymera"), 55.5);
    EXPECT_TRUE(result.GetBool("Is porovnani UP"));
    EXPECT_FALSE(result.GetBool("Is slovne"));
    // The recapitulation takes the value rounded to thousands, while the input and the returned
    // price keep 2 636 250.
    EXPECT_EQ(Recap("Porovnávací hodnota"), 2636000.0);
    EXPECT_TRUE(std::isnan(Recap("Porovnávací hodnota budoucí")));
    // The method's own calculation gives the same.
    MethodPriceResult record;
    EXPECT_DOUBLE_EQ(method->Calculate(record), 2636250.0);
}

TEST_F(Comparison, ManualUnitPriceByWordAndEmptyLists)
{
    input->SetByte("Typ srovnani", POROV_SLOVNE_JC);
    input->SetDouble("JCena", 12345.6);
    input->SetDouble("Plocha", 80.004);
    // The area is rounded before it is multiplied: 12 345.6 x 80.0 = 987 648, whereas 80.004 would
    // give about 987 697.
    EXPECT_DOUBLE_EQ(Calculate(), 987648.0);
    EXPECT_DOUBLE_EQ(result.GetDouble("Vymera"), 80.0);
    EXPECT_TRUE(result.GetBool("Is slovne JC"));

    // Kind 0 with nothing to compare: 0, and the coefficients stay unset.
    input->SetByte("Typ srovnani", POROV_PLOCHA);
    // The unit price typed for the previous kind is still in the input at this point, yet it must
    // not be used: without the manual flag only comparables can supply one.
    EXPECT_EQ(Calculate(), 0.0);
    EXPECT_TRUE(std::isnan(input->GetDouble("VK1")));
    // Every comparable without a usable area: skipped, the value 0.
    TKaDataObject* small = AddComparable(input, 1000000, 0.5);
    small->SetDouble("JCena", 7.0);
    AddComparable(input, 1000000, NAN);
    EXPECT_EQ(Calculate(), 0.0);
    EXPECT_EQ(small->GetDouble("JCena"), 7.0) << "a skipped comparable keeps its unit price";
    EXPECT_TRUE(std::isnan(input->GetDouble("VK1")));
    // ... unless the unit price is entered.
    input->SetBool("IsJCenaManual", true);
    input->SetDouble("JCena", 1000.0);
    input->SetDouble("Plocha", 10.0);
    EXPECT_EQ(Calculate(), 10000.0);
}

// The average and the variation do not run over the same rows. A row skipped for its area is left
// out of the average, but its stored unit prices still enter the deviation around that average.
TEST_F(Comparison, SkippedComparableStillCountsInTheVariation)
{
    AddComparable(input, 100000, 10);  // 10 000
    // Were this row not skipped, 5 000 / 0.5 would overwrite its unit price with 10 000 and both
    // variations would come out 0. The stored 20 000 makes the difference visible.
    TKaDataObject* small = AddComparable(input, 5000, 0.5);
    small->SetDouble("JCena", 20000.0);
    small->SetDouble("UCena", 20000.0);
    input->SetDouble("Plocha", 1.0);
    EXPECT_EQ(Calculate(), 10000.0);
    // Deviation of {10 000, 20 000} around 10 000: sqrt(1e8 / 2).
    EXPECT_DOUBLE_EQ(input->GetDouble("VK1"), 70.71);
    EXPECT_DOUBLE_EQ(input->GetDouble("VK2"), 70.71);
}

// The property type can overrule the stored kind. Every case gives the row three areas and the
// input three matching ones, so each kind yields a different price and a wrong choice shows.
TEST_F(Comparison, KindsChooseTheAreas)
{
    struct Case {
        unsigned short propertyType;
        unsigned char stored;
        unsigned char used;
        double expected;
        const char* flag;
    } cases[] = {
        {0, POROV_OP, POROV_OP, 300 * 2000.0, "Is porovnani OP"},
        {101, POROV_OP, POROV_PLOCHA, 50 * 1000.0, "Is porovnani UP"},   // a flat: usable area
        {131, POROV_PLOCHA, POROV_VYMERA, 700 * 500.0, nullptr},         // land: land area
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.propertyType);
        // The fixture lives through all the cases, so the previous comparable has to go or it
        // would join the average.
        input->GetList("Seznam")->Clear();
        Estimate()->SetWord("Typ nemovitosti", c.propertyType);
        input->SetByte("Typ srovnani", c.stored);
        TKaDataObject* row = AddComparable(input, 100000, 100);  // Plocha: 1 000 / m²
        row->SetDouble("OP", 50);                                  // 2 000 / m³
        row->SetDouble("Vymera", 200);                             // 500 / m²
        input->SetDouble("Plocha", 50);
        input->SetDouble("OP", 300);
        input->SetDouble("Vymera", 700);
        EXPECT_EQ(Calculate(), c.expected);
        // The kind actually used is written back to the input, replacing the stored one.
        EXPECT_EQ(input->GetByte("Typ srovnani"), c.used);
        // The land case names no flag, and a null name must not reach GetBool.
        if (c.flag)
            EXPECT_TRUE(result.GetBool(c.flag));
    }
}

// The typed value is returned as it is. The comparable, which would give 50 000 per unit, leaves
// no trace: unit price and area stay unset.
TEST_F(Comparison, ValueByWordIgnoresComparables)
{
    AddComparable(input, 3000000, 60);
    input->SetByte("Typ srovnani", POROV_SLOVNE);
    input->SetDouble("Porovnavaci hodnota", 1234567.0);
    EXPECT_EQ(Calculate(), 1234567.0);
    EXPECT_TRUE(std::isnan(input->GetDouble("JCena")));
    EXPECT_TRUE(std::isnan(result.GetDouble("Vymera")));
    EXPECT_TRUE(result.GetBool("Is slovne"));
    EXPECT_EQ(Recap("Porovnávací hodnota"), 1235000.0);
}

// A kind outside the known values falls back to usable area: 100 000 / 10 x 2 = 20 000.
TEST_F(Comparison, OutOfRangeKindCountsAsUsableArea)
{
    input->SetByte("Typ srovnani", 9);
    AddComparable(input, 100000, 10);
    input->SetDouble("Plocha", 2);
    EXPECT_EQ(Calculate(), 20000.0);
}

TEST_F(Comparison, FutureStateGoesToTheFutureRecapitulation)
{
    // 0x104 shares its low byte with 4 and must behave the same, so the higher bit may not affect
    // the choice.
    for (unsigned code : {2u, 4u, 5u, 0x104u}) {
        Estimate()->SetDword("Typ stavby", code);
        input->SetByte("Typ srovnani", POROV_SLOVNE);
        input->SetDouble("Porovnavaci hodnota", 2500499.0);
        // The return value is not needed, as the calculation itself writes the recapitulation. The
        // value goes to one item only and the other stays unset.
        Calculate();
        EXPECT_TRUE(std::isnan(Recap("Porovnávací hodnota"))) << code;
        EXPECT_EQ(Recap("Porovnávací hodnota budoucí"), 2500000.0) << code;
    }
}

TEST_F(Comparison, CoefficientsAtMostTwelveRenumberedAfterDelete)
{
    // The row exists before the coefficients do, so the test also covers adding each new one to
    // the comparables already listed.
    TKaDataObject* row = AddComparable(input, 100000, 10);
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(AddComparisonCoefficient(input, TKaString(("krit " + std::to_string(i + 1)).c_str())));
    EXPECT_FALSE(AddComparisonCoefficient(input, "navíc"));
    TKaList* defs = input->GetList("Koeficienty");
    EXPECT_EQ(defs->GetSize(), 12);
    TKaList* values = row->GetList("Koeficienty");
    ASSERT_EQ(values->GetSize(), 12);
    dynamic_cast<TKaDataObject*>(values->GetItem(1))->SetDouble("Hodnota", 0.9);
    dynamic_cast<TKaDataObject*>(values->GetItem(2))->SetDouble("Hodnota", 1.1);
    // The total is the product of the row's values: 0.9 x 1.1 = 0.99, with the other ten still at
    // their default of 1.
    EXPECT_DOUBLE_EQ(ComparableTotalCoefficient(row), 0.99);
    EXPECT_EQ(row->GetDouble("KC"), 1.0) << "the total is the dialog's to set";

    // Positions count from 0, so 12 is one past the last and is refused.
    EXPECT_FALSE(DeleteComparisonCoefficient(input, 12));
    // Removes "krit 2", the one valued 0.9, from the definitions and from the row alike. The two
    // lists are matched by position and Id, so both must shrink and be renumbered K1 to K11
    // together.
    ASSERT_TRUE(DeleteComparisonCoefficient(input, 1));
    ASSERT_EQ(defs->GetSize(), 11);
    ASSERT_EQ(values->GetSize(), 11);
    for (unsigned short i = 0; i < 11; ++i) {
        auto* d = dynamic_cast<TKaDataObject*>(defs->GetItem(i));
        auto* v = dynamic_cast<TKaDataObject*>(values->GetItem(i));
        EXPECT_EQ(Raw(d->GetString("Id")), "K" + std::to_string(i + 1));
        EXPECT_EQ(Raw(v->GetString("Id")), "K" + std::to_string(i + 1));
        EXPECT_EQ(Raw(v->GetString("Nazev")), Raw(d->GetString("Nazev")));
    }
    EXPECT_EQ(Raw(dynamic_cast<TKaDataObject*>(defs->GetItem(1))->GetString("Nazev")), "krit 3");
    // With the 0.9 gone only 1.1 differs from 1, which shows that the values moved along with
    // their names.
    EXPECT_DOUBLE_EQ(ComparableTotalCoefficient(row), 1.1);
}

TEST_F(Comparison, SavedEstimateWithAComparisonOpensAgain)
{
    AddComparable(input, 3000000, 60, 1.0);
    AddComparable(input, 2500000, 50, 0.9);
    AddComparisonCoefficient(input, "poloha");
    // The valuer's own area: reading computes the estimate, and taken
    // automatically the area would be the estimate's.
    input->SetBool("Plochy automaticky", false);
    input->SetDouble("Plocha", 55.5);
    Calculate();

    TMemoryStream s;
    review->Write(&s);
    // Writing leaves the position at the end, so it must be reset before reading.
    s.SetPosition(0);
    TKaReview back;
    back.Read(&s);
    TKaObject* reopened = back.FindObjectBySection("SG_POROVNANI", false);
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->GetMethodCount(), 1);
    TKaMethod* m = reopened->GetMethod(0);
    // Pointer equality: the reopened method is tied to the shared registered variant, not to a
    // copy of it.
    EXPECT_EQ(m->GetVariant(), PorovTrhVariant());
    TKaDataObject* in = m->GetInputData();
    EXPECT_EQ(in->GetList("Seznam")->GetSize(), 2);
    EXPECT_EQ(in->GetList("Koeficienty")->GetSize(), 1);
    EXPECT_DOUBLE_EQ(in->GetDouble("VK2"), 5.26);
    MethodPriceResult record;
    EXPECT_DOUBLE_EQ(m->Calculate(record), 2636250.0);
}

TEST(ComparisonStore, AddsWhatTheClassesShare)
{
    ASSERT_NE(ProvDB, nullptr);
    // The store is global and may already hold rows, so the checks are relative to its size at the
    // start.
    const unsigned short before = ProvDB->List()->GetSize();
    TKaDataClassObject in(&DC_POROVNAVACI_TRH);
    in.SetString("Lokalita", "Nusle");
    in.SetDouble("Plocha", 55.5);
    in.SetDouble("OP", 200.0);
    in.SetDouble("JCena", 40000.0);
    AddComparisonCoefficient(&in, "poloha");
    ProvDB->Add(&in);
    // Null is ignored, which the count of one added row below confirms.
    ProvDB->Add(nullptr);
    ASSERT_EQ(ProvDB->List()->GetSize(), before + 1);
    // New rows go to the end, so the old size is the index of the added one.
    auto* row = dynamic_cast<TKaDataClassObject*>(ProvDB->List()->GetItem(before));
    ASSERT_NE(row, nullptr);
    // The store does not keep the input's class: it makes a row of the comparable class and fills
    // the items both have, nested lists included.
    EXPECT_EQ(row->GetDataClass(), &DC_POROV_TRH_ITEM);
    EXPECT_EQ(Raw(row->GetString("Lokalita")), "Nusle");
    EXPECT_EQ(row->GetDouble("Plocha"), 55.5);
    EXPECT_EQ(row->GetDouble("OP"), 200.0);
    EXPECT_EQ(row->GetDouble("JCena"), 40000.0);
    EXPECT_EQ(row->GetList("Koeficienty")->GetSize(), 1);
    EXPECT_EQ(row->GetDouble("KC"), 1.0) << "a default of the comparable";
}
