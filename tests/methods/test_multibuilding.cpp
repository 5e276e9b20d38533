// Multi-building objects valued part by part.
#include <cmath>

#include <gtest/gtest.h>

#include "methods/Multistavba.h"
#include "test_building_support.h"

namespace {

using building_test::AddObjectRow;
using building_test::AddSpace;
using building_test::AddStorey;
using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;
using building_test::NewObjectWithVariant;
using building_test::NewPricedObject;
using building_test::PricedInputClass;
using building_test::PricedVariant;
using building_test::StandardEquipment;

// Gives the tests a method whose price is the sum of the nested objects in its "Seznam" list. Each
// row holds an object with methods of its own.
class MultiBuilding : public DecreeReviewTest {
protected:
    // Starts a new review under decree index d and adds one of the two variants; "uses" picks the
    // one for mixed use, which exists from index 3 on.
    TKaMethod* Method(unsigned char d, bool uses = false)
    {
        NewReview(d);
        return AddMethod(std::string(uses ? "Stavba s víceúčelovým užitím " : "Stavba z více konstrukčních systémů ") +
                         DecreeShortNumber(d));
    }
};

// A price function for a part without a usable price: the total is not a number, yet the total
// without KP is a valid 7. The two differ so that a test can see each being summed on its own.
double NotANumber(TKaMethod*, MethodPriceResult& record, TKaDataObject*)
{
    record.TotalPrice = std::nan("");
    record.TotalPriceWithoutKP = 7.0;
    return std::nan("");
}

TEST(MultiBuildingData, VariantsAndDescriptors)
{
    for (unsigned char d = 1; d <= 10; ++d) {
        const std::string n = DecreeShortNumber(d);
        TKaMVariant* k = TKaRegReviewHierarchy::FindVariant(("Stavba z více konstrukčních systémů " + n).c_str());
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->Kind, 21);
        EXPECT_EQ(k->SecondCode, 22);
        EXPECT_EQ(k->InputClass, &DC_MULTISTAVBA);
        TKaMVariant* u = TKaRegReviewHierarchy::FindVariant(("Stavba s víceúčelovým užitím " + n).c_str());
        // The mixed-use variant is missing under indexes 1 and 2, and the lookup must then give
        // null. The guard below keeps the test from following that null.
        EXPECT_EQ(u != nullptr, d >= 3);
        if (u) {
            EXPECT_EQ(u->Kind, 22);
            EXPECT_EQ(u->SecondCode, 23);
        }
    }
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Stavba z více konstrukčních systémů 178")->LongCaption,
                 "Ocenění staveb podle § 18 vyhl. MF 178/1994 Sb.");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Stavba s víceúčelovým užitím 279")->LongCaption,
                 "Ocenění staveb podle § 19 vyhl. MF 279/1997 Sb.");

    // The module is initialised before the first descriptor is asked for.
    InitMultiBuildingModule();
    TKaMethodDesc* d178 = MultiBuildingDesc178();
    ASSERT_NE(d178, nullptr);
    EXPECT_STREQ(d178->Name, "Vyhl178Multi");
    EXPECT_STREQ(d178->Caption, "Administrativní cena - Multistavba");
    EXPECT_EQ(d178->AlwaysUsed, 1);
    EXPECT_EQ(d178->Methodology, GetDecreeMethodology(1));
    // The order of the variants matters: the building is expected at the front.
    EXPECT_STREQ(d178->Variants.front()->Id, "Budova 178");
    for (TKaMVariant* v : d178->Variants)
        EXPECT_EQ(v->DecreeIndex, 1) << v->Id;
    // The variants of d178 were checked for their decree index above; here the list must also
    // offer a flat in a building.
    TKaMethodDesc* d279 = MultiBuildingDesc279();
    bool flats = false;
    for (TKaMVariant* v : d279->Variants)
        flats = flats || std::string(v->Id) == "Byt v budově 279";
    EXPECT_TRUE(flats);
    EXPECT_EQ(MultiBuildingDesc(0), nullptr);
    // Compares pointers, so the lookup by name must return the registered descriptor itself and
    // not a copy.
    EXPECT_EQ(TKaRegReviewHierarchy::FindMethodDesc("Vyhl640Multi"), MultiBuildingDesc640());
}

TEST_F(MultiBuilding, EmptyListGivesNothing)
{
    TKaMethod* m = Method(10);
    MethodPriceResult r;
    EXPECT_DOUBLE_EQ(m->Calculate(r), 0.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("NCena"), 0.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("ZCena"), 0.0);
    // The mask is set even when there is nothing to add up.
    EXPECT_EQ(r.Mask, MPR_CC);
}

TEST_F(MultiBuilding, PartsAddTheirPrices)
{
    TKaMethod* m = Method(4, true);
    TKaDataObject* in = m->GetInputData();
    // Four rows cover the outcomes: 100,000 without findings, 50,000 with a warning, 70,000 with
    // an error, and a pair of methods giving 1,000 + 2,000. A warning does not exclude a part but
    // an error does, so the sum is 100,000 + 50,000 + 3,000 = 153,000.
    TKaDataObject* good = AddObjectRow(in, "Seznam", NewPricedObject(100000.0), "sklad");
    TKaDataObject* warn = AddObjectRow(in, "Seznam", NewPricedObject(50000.0, false, true), "dílna");
    TKaDataObject* bad = AddObjectRow(in, "Seznam", NewPricedObject(70000.0, true), "kancelář");
    // A price left from an earlier run. The calculation must reset it to 0, or the row would show
    // a price that is not in the sum.
    bad->SetDouble("Cena", 123.0);
    // A part with two methods adds both.
    TKaObject* twice = NewPricedObject(1000.0);
    auto* second = new TKaMethod(twice);
    // The method joins the object's list before its variant and price are set, so the object holds
    // two methods when it is added as a row.
    twice->Methods.Insert(second);
    second->SetVariant(PricedVariant());
    second->GetInputData()->SetDouble("Cena", 2000.0);
    AddObjectRow(in, "Seznam", twice, "dva");
    MethodPriceResult r;
    r.Mask = 0xFFFF;  // whatever an earlier calculation left
    const double price = m->Calculate(r);
    EXPECT_DOUBLE_EQ(price, 153000.0);
    // The status of a row is -1 without findings, 1 with a warning and 0 with an error. Zero is
    // thus the bad case, not the neutral one.
    EXPECT_EQ(good->GetInt8("Status"), -1);
    EXPECT_EQ(warn->GetInt8("Status"), 1);
    EXPECT_EQ(bad->GetInt8("Status"), 0);
    EXPECT_DOUBLE_EQ(bad->GetDouble("Cena"), 0.0);
    EXPECT_DOUBLE_EQ(good->GetDouble("Cena"), 100000.0);
    EXPECT_DOUBLE_EQ(r.TotalPrice, 153000.0);
    EXPECT_DOUBLE_EQ(r.TotalPriceWithoutKP, 153000.0);
    EXPECT_DOUBLE_EQ(r.CoefficientPrice, 153000.0);
    // The mask is replaced, not extended: none of the 0xFFFF bits beyond MPR_CC may survive.
    EXPECT_EQ(r.Mask, MPR_CC);
    EXPECT_DOUBLE_EQ(in->GetDouble("Cena"), 153000.0);
    EXPECT_DOUBLE_EQ(in->GetDouble("ZCena"), 153000.0);
    EXPECT_DOUBLE_EQ(review->GetAlternative(0)->GetPrice(), 153000.0);
    // The parts' findings reach the method's check, each naming its part.
    TKaConsistList list;
    // Runs after Calculate. Each finding of a part is repeated with the row's name in front, so
    // the user can tell which part it concerns.
    m->IsConsistent(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Část „kancelář“: Chyba stavby.", "Cena")) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciWarning, "Část „dílna“: Varování stavby.", "Cena"));
    // The nested objects must know the outer review and alternative, because they are built on
    // their own and have neither from the start.
    EXPECT_EQ(NestedObject(good)->Review, review.get());
    EXPECT_EQ(NestedObject(good)->Alternative, review->GetAlternative(0));
}

TEST_F(MultiBuilding, PriceWithoutValueAddsNothing)
{
    // Static, so the variant is created once and outlives the methods that point to it. The last
    // argument is the price function.
    static TKaMVariant* nan = new TKaMVariant("Test not a number", 901, 0, "Test", "Test", "Test", 10,
                                              &PricedInputClass(), nullptr, nullptr, nullptr, NotANumber);
    TKaMethod* m = Method(10);
    auto* object = new TKaObject();
    auto* part = new TKaMethod(object);
    object->Methods.Insert(part);
    part->SetVariant(nan);
    AddObjectRow(m->GetInputData(), "Seznam", object);
    AddObjectRow(m->GetInputData(), "Seznam", NewPricedObject(10.0));
    MethodPriceResult r;
    EXPECT_DOUBLE_EQ(m->Calculate(r), 10.0);
    // 7 + 10 = 17: the part's total is dropped because it is not a number, but its valid total
    // without KP still counts. One such value added to a sum would make the whole sum not a
    // number.
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("NCena"), 17.0);
}

TEST_F(MultiBuilding, RealBuildingPart)
{
    TKaMethod* m = Method(1);
    // The nested object uses a real building variant of the same decree as the outer method, so
    // the full building calculation runs inside the sum.
    TKaObject* part = NewObjectWithVariant("Budova 178");
    TKaDataObject* in = part->GetMethod(0)->GetInputData();
    AddStorey(in, 0, "100", 3.0);
    AddSpace(in, "300");
    StandardEquipment(in);
    in->SetByte("Opotrebeni.Opotrebeni typ", 1);
    in->SetByte("Opotrebeni.Opotrebeni met", 8);
    // Depreciation of 0 leaves the building's price undiminished, so the outer total has no
    // deduction to account for.
    in->SetDouble("Opotrebeni.Opotrebeni", 0.0);
    AddObjectRow(m->GetInputData(), "Seznam", part, "hlavní budova");
    MethodPriceResult r;
    EXPECT_NEAR(m->Calculate(r), 862500.0, 1e-6);
    EXPECT_NEAR(m->GetInputData()->GetDouble("ZCena"), 862500.0, 1e-6);
}

}  // namespace
