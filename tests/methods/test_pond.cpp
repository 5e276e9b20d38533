/*
 * Prices and checks ponds and other water areas under the ten decrees, from the registered
 * variants down to the percentage tables. The fixture builds a pond with its main inputs filled
 * in, Calc prices it into a fresh record, and R reads single items of the result data. Tests often
 * change one input and price the same method again, so earlier changes stay in force unless they
 * are undone. A pond of another decree brings a new review with it, so a test finishes with one
 * decree before it asks for the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Kalix/core/Kaexpression.h"
#include "methods/Pozemky.h"
#include "methods/Rybniky.h"
#include "test_land_fixture.h"

namespace {

using land_testing::LandReviewTest;

class PondTest : public LandReviewTest {
protected:
    // The defaults describe a fishpond (kind 0) that passes the check, so a test needs to set only
    // what it is about. Kind 2 is a large water area, for which the land alone is priced. A
    // buildingPrice of NaN leaves the municipality's price missing.
    TKaMethod* Pond(unsigned char decree, unsigned kind = 0, double buildingPrice = 100.0)
    {
        TKaMethod* m = AddMethod(decree, "SG_RYBNIKY");
        // Set after AddMethod, because the price is kept in the review and adding a method under
        // another decree replaces that review.
        ReviewData()->SetDouble("Cena SPoz", buildingPrice);
        TKaDataObject* in = m->GetInputData();
        in->SetByte("Druh", static_cast<unsigned char>(kind));
        in->SetExpression("Rozloha", TKaExpression("1000"));
        in->SetWord("Stari", 10);
        in->SetDouble("Hloubka vody", 2.0);
        in->SetDouble("Vyska hraze", 1.0);
        in->SetDouble("Sirka koruny", 4.0);
        in->SetDouble("Delka hraze", 100.0);
        in->SetDouble("Preliv", 0.5);
        in->SetDouble("Zasobeni vodou", 3.0);
        return m;
    }

    double Calc(TKaMethod* m)
    {
        // Clears what an earlier run left, as several tests price one method repeatedly.
        record = MethodPriceResult();
        return m->Calculate(record);
    }

    // Reads the result data of the latest calculation, so Calc has to run again after a changed
    // input before R tells anything about it.
    double R(TKaMethod* m, const char* item) { return m->GetResultData()->GetDouble(item); }

    MethodPriceResult record;
};

TEST_F(PondTest, VariantsOfEveryDecreeAreRegistered)
{
    for (unsigned char d = 1; d <= 10; ++d) {
        TKaMVariant* v = PondVariant(d);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(TKaRegReviewHierarchy::FindVariant(v->Id), v);
        EXPECT_EQ(v->Kind, 14);
        EXPECT_EQ(v->SecondCode, 18);
        EXPECT_STREQ(v->Caption, "Rybníky a vodní plochy");
        EXPECT_STREQ(v->TemplateName, "Rybnik");
        // The section can also be reached through AddMethod, and both ways must end at the very
        // same variant object, not at an equal one.
        EXPECT_EQ(AddMethod(d, "SG_RYBNIKY")->GetVariant(), v);
    }
    EXPECT_STREQ(PondVariant(1)->Id, "Rybnik 178");
    EXPECT_STREQ(PondVariant(8)->LongCaption, "Ocenění rybníků a vodních ploch podle § 32 vyhl. MF 540/2002 Sb.");
}

TEST_F(PondTest, NewPondAsksForItsAge)
{
    // Uses AddMethod directly, because Pond would fill in the fields whose absence is tested. The
    // building price is still given, so that its own error does not join the list.
    TKaMethod* m = AddMethod(10, "SG_RYBNIKY");
    ReviewData()->SetDouble("Cena SPoz", 100.0);
    EXPECT_EQ(m->GetInputData()->GetWord("Stari"), POND_AGE_NONE);
    TKaConsistList list;
    // The return value is 0 although seven findings follow, so callers have to look at the list
    // and not at this number.
    EXPECT_EQ(m->CheckConsistency(list), 0);
    std::vector<std::string> messages;
    for (unsigned i = 0; i < list.Count(); ++i)
        messages.push_back(list.GetItem(i).Message.c_str());
    // Compares the whole list at once, so a missing, additional or reordered message fails the
    // test.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Chybí vyplněna rozloha rybníka.", "Chybí vyplněno stáří rybníka.",
                            "Chybí vyplněna délka hráze.", "Chybí vyplněna šířka koruny hráze.",
                            "Chybí vyplněna normální výška hladiny.", "Chybí vyplněno převýšení koruny hráze.",
                            "Chybí vyplněna položka zásobení rybníka vodou."}));
    EXPECT_STREQ(list.GetItem(1).Reference.c_str(), "Stari");
}

TEST_F(PondTest, CheckByKind)
{
    TKaMethod* m = Pond(10, 0);
    // The new channel has neither width nor length, which gives exactly two findings, since the
    // rest of the pond is complete.
    TKaDataObject* channel = new TKaDataClassObject(&DC_STOKA);
    m->GetInputData()->GetList("Stoky")->Insert(channel);
    TKaConsistList list;
    m->CheckConsistency(list);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_STREQ(list.GetItem(0).Message.c_str(), "Chybí vyplněna šířka stoky.");
    EXPECT_STREQ(list.GetItem(1).Message.c_str(), "Chybí vyplněna délka stoky.");

    // A large water area needs only its area; negative values pass.
    TKaMethod* big = Pond(10, 2);
    big->GetInputData()->SetDouble("Delka hraze", -5.0);
    big->GetInputData()->SetWord("Stari", POND_AGE_NONE);
    TKaConsistList list2;
    big->CheckConsistency(list2);
    EXPECT_TRUE(list2.IsEmpty());

    // The share of a fishpond is validated.
    TKaDataObject* share = m->GetInputData()->GetDataObject("VPodil");
    share->SetBool("Is vpodil", true);
    // A share of 3/2 is more than the whole, so it must be reported.
    share->SetDword("Podil 1", 3);
    share->SetDword("Podil 2", 2);
    // Removes the unfinished channel; its two findings would otherwise be counted along with that
    // of the share.
    m->GetInputData()->GetList("Stoky")->Clear();
    TKaConsistList list3;
    m->CheckConsistency(list3);
    EXPECT_EQ(list3.Count(), 1u);

    // From 338/2001 the land needs the municipality's building-land price;
    // the message says that this edition does not enter it.
    for (unsigned char d : {6, 9, 10}) {
        TKaMethod* without = Pond(d, 0, std::nan(""));
        TKaConsistList found;
        without->CheckConsistency(found);
        bool said = false;
        for (unsigned i = 0; i < found.Count(); ++i)
            said = said || std::string(found.GetItem(i).Message.c_str()) ==
                               "Rybník nelze ocenit: od vyhlášky 338/2001 Sb. se jeho pozemek oceňuje z ceny "
                               "stavebního pozemku obce, kterou tato verze programu nezadává";
        EXPECT_TRUE(said) << int(d);
    }
    // With kind 2 the dam and age are not asked for, so the missing price is the only finding and
    // can be examined as item 0.
    TKaMethod* noPrice = Pond(6, 2, std::nan(""));
    TKaConsistList list4;
    noPrice->CheckConsistency(list4);
    ASSERT_EQ(list4.Count(), 1u);
    EXPECT_STREQ(list4.GetItem(0).Reference.c_str(), "Cena SPoz");
    // It is an error, but not one a window can mend: no window of this
    // edition enters the municipality's prices.
    EXPECT_TRUE(list4.IsError());
    EXPECT_EQ(list4.GetItem(0).Kind, cikNotMendable);
    EXPECT_FALSE(list4.IsErrorToCorrect());
}

TEST_F(PondTest, AgeCoefficient)
{
    TKaMethod* m = Pond(10);
    TKaDataObject* in = m->GetInputData();
    in->SetWord("Stari", 30);
    // The last argument is the index that takes the place of % in the item name, so this ticks
    // surcharge 0 and the next line deduction 1.
    in->SetBool("Prirazky.%", true, 0);
    in->SetBool("Srazky.%", true, 1);
    Calc(m);
    EXPECT_DOUBLE_EQ(R(m, "KR1"), 0.46);

    // Under 26 years the surcharges do not count; deductions do.
    in->SetWord("Stari", 25);
    Calc(m);
    // Five years less would raise the coefficient, but the lost surcharge takes most of that back:
    // 0,46 becomes only 0,48.
    EXPECT_DOUBLE_EQ(R(m, "KR1"), 0.48);

    // Every deduction at the lowest age coefficient: never below 0.
    for (unsigned short i = 0; i < 8; ++i)
        in->SetBool("Srazky.%", true, i);
    // At 60 years a surcharge would count again and could lift the result above 0, hiding whether
    // the lower limit works.
    in->SetBool("Prirazky.%", false, 0);
    in->SetWord("Stari", 60);
    Calc(m);
    EXPECT_DOUBLE_EQ(R(m, "KR1"), 0.0);
    EXPECT_GE(R(m, "Upravena cena"), 0.0);

    // Another decree makes a new review, so this comes last.
    TKaMethod* old = Pond(1);
    old->GetInputData()->SetWord("Stari", 50);
    Calc(old);
    // Nothing is ticked on this new pond, so 0,12 comes from the age of 50 under decree 1 alone.
    EXPECT_DOUBLE_EQ(R(old, "KR1"), 0.12);
}

TEST_F(PondTest, ChannelPrices)
{
    TKaDataClassObject earth(&DC_STOKA);
    earth.SetDouble("Sirka", 1.2);
    earth.SetDouble("Delka", 10.0);
    // An earth channel is priced by its width in started metres: 1,2 m counts as 2 m, giving 400
    // per metre of length and 4000 for 10 m. The call also writes the unit price and the total
    // back into the channel object.
    EXPECT_DOUBLE_EQ(ChannelPrice(&earth), 4000.0);
    EXPECT_DOUBLE_EQ(earth.GetDouble("Jedn cena"), 400.0);
    EXPECT_DOUBLE_EQ(earth.GetDouble("Cena"), 4000.0);
    earth.SetDouble("Sirka", 2.0);
    EXPECT_DOUBLE_EQ(ChannelPrice(&earth), 4000.0);  // whole metres stay
    TKaDataClassObject other(&DC_STOKA);
    other.SetByte("Typ", 1);
    other.SetDouble("Sirka", 1.2);
    other.SetDouble("Delka", 10.0);
    // Type 1 has a much lower rate: 6 per metre of length at the same width, so 10 m cost 60.
    EXPECT_DOUBLE_EQ(ChannelPrice(&other), 60.0);
    EXPECT_DOUBLE_EQ(other.GetDouble("Jedn cena"), 6.0);
}

TEST_F(PondTest, SpillwayAndDam)
{
    TKaMethod* m = Pond(10);
    struct {
        double spillway, price;
    } cases[] = {{0.6, 0.0}, {0.61, 80000.0}, {1.6, 80000.0}, {2.1, 100000.0}};
    // The limit of 0,6 is itself still free of charge and 0,61 already costs 80000. The flag that
    // shows the item must be set exactly when its price is not 0.
    for (const auto& c : cases) {
        m->GetInputData()->SetDouble("Preliv", c.spillway);
        Calc(m);
        EXPECT_DOUBLE_EQ(R(m, "Cena preliv"), c.price) << c.spillway;
        EXPECT_EQ(m->GetResultData()->GetBool("Is preliv"), c.price != 0);
    }
    // A dam 3 m above the water counts as 2 m.
    m->GetInputData()->SetDouble("Vyska hraze", 3.0);
    Calc(m);
    // The height is the water depth of 2 plus the capped 2, so 4. Twice that plus the crown width
    // of 4 is 12, and 12 × 4 × 100 × 0,6 = 2880. With the fixture's 1 m the height is 3 and the
    // volume 1800.
    EXPECT_DOUBLE_EQ(R(m, "Objem hraze"), (2 * 4.0 + 4.0) * 4.0 * 100.0 * 0.6);
    EXPECT_DOUBLE_EQ(R(m, "Jed cena hraze"), 700.0);
    // Outlet of a 6 m deep pond: 60000 + 4 * 30000 + 1 * 30000.
    m->GetInputData()->SetBool("Kbel", true);
    m->GetInputData()->SetDouble("Hloubka vody", 6.0);
    Calc(m);
    EXPECT_DOUBLE_EQ(R(m, "Cena kbel"), 210000.0);
    EXPECT_TRUE(m->GetResultData()->GetBool("Is kbel"));
}

TEST_F(PondTest, FishpondUnder640)
{
    TKaMethod* m = Pond(10);
    const double price = Calc(m);
    EXPECT_DOUBLE_EQ(R(m, "Jed cena pozemku"), 4.0);
    // The land costs 4 % of the building price: 100 × 0,04 = 4 per m², and 4000 for 1000 m².
    EXPECT_DOUBLE_EQ(R(m, "Cena pozemku"), 4000.0);
    EXPECT_DOUBLE_EQ(R(m, "Objem hraze"), 1800.0);
    // 1800 m³ at 600 each. The higher dam in SpillwayAndDam falls under a unit price of 700, so
    // the rate depends on the dam and is no constant.
    EXPECT_DOUBLE_EQ(R(m, "Cena hraze"), 1080000.0);
    EXPECT_DOUBLE_EQ(R(m, "KR1"), 0.8);
    EXPECT_DOUBLE_EQ(R(m, "KR2"), 0.8);
    EXPECT_DOUBLE_EQ(R(m, "KR3"), 0.5);
    // KR3 is reported as 0,5 but flagged as not used, and the price below agrees: it comes out
    // only when KR3 is left out of the product.
    EXPECT_FALSE(m->GetResultData()->GetBool("Is KR3"));
    EXPECT_DOUBLE_EQ(R(m, "KR4"), 1.1);
    EXPECT_DOUBLE_EQ(R(m, "KR5"), 0.6);
    EXPECT_DOUBLE_EQ(R(m, "KR6"), 1.2);
    EXPECT_DOUBLE_EQ(R(m, "KR7"), 1.2);
    EXPECT_DOUBLE_EQ(R(m, "KI"), 1.862);
    // 1080000 × 0,8 × 0,8 × 1,1 × 0,6 × 1,2 × 1,2 = 656916,48, and with KI of 1,862 this is
    // 1223178,49 after rounding. The land is not in it and is added afterwards, giving 1227178,49.
    EXPECT_NEAR(R(m, "Upravena cena"), 1223178.49, 1e-6);
    EXPECT_NEAR(price, 1227178.49, 1e-6);
    // NCena holds the price before KI, with the land on top.
    EXPECT_NEAR(m->GetInputData()->GetDouble("NCena"), 656916.48 + 4000.0, 1e-6);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena"), price);
    EXPECT_EQ(record.Count, 1);
    EXPECT_EQ(record.Mask, MPR_CC);
    EXPECT_DOUBLE_EQ(record.CoefficientPrice, price);
    EXPECT_NEAR(record.PriceWithoutKP, 1223178.49 + 4000.0, 1e-6);
    EXPECT_TRUE(m->GetResultData()->GetBool("Is rybnik"));
    EXPECT_TRUE(m->GetResultData()->GetBool("Is 540"));
    EXPECT_EQ(m->GetResultData()->GetByte("Paragraf"), 32);
    EXPECT_STREQ(m->GetResultData()->GetString("Typ plochy nazev").c_str(),
                 "rybníky určené pro chov ryb a vodní drůbeže");
    EXPECT_STREQ(m->GetResultData()->GetString("Typ hraze nazev").c_str(), "údolního typu");

    // An ownership share of one half.
    TKaDataObject* share = m->GetInputData()->GetDataObject("VPodil");
    share->SetBool("Is vpodil", true);
    share->SetDword("Podil 1", 1);
    share->SetDword("Podil 2", 2);
    const double half = Calc(m);
    // Half of 1227178,49 is 613589,245, which lies between two hundredths. The tolerance accepts
    // rounding either way.
    EXPECT_NEAR(half, 613589.245, 0.0051);
    EXPECT_TRUE(m->GetResultData()->GetBool("USED VPODIL"));
    EXPECT_NEAR(record.TotalPriceWithoutKP, 613589.245, 0.0051);
    EXPECT_DOUBLE_EQ(record.TotalPrice, half);
}

TEST_F(PondTest, KPCorrection)
{
    TKaMethod* m = Pond(8, 2);
    m->GetInputData()->SetBool("KP.No automaticky KP", true);
    m->GetInputData()->SetDouble("KP.Korekce KP", 20.0);
    Calc(m);
    // The correction is limited to 15 % under decree 8, and the limited value is written back to
    // the input, so the 20 entered is gone after pricing.
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("KP.Korekce KP"), 15.0);
    EXPECT_DOUBLE_EQ(R(m, "KP"), 1.15);
    EXPECT_TRUE(m->GetResultData()->GetBool("Is KKP"));
    // Land 100 * 0.03 = 3 Kč/m² over 1000 m², then KKP.
    EXPECT_DOUBLE_EQ(R(m, "UCena pozemku"), 3450.0);

    TKaMethod* m6 = Pond(6, 2);
    m6->GetInputData()->SetBool("KP.No automaticky KP", true);
    m6->GetInputData()->SetDouble("KP.Korekce KP", -20.0);
    Calc(m6);
    // Decree 6 has a narrower limit of 10 %, tested here on the negative side.
    EXPECT_DOUBLE_EQ(m6->GetInputData()->GetDouble("KP.Korekce KP"), -10.0);
    EXPECT_DOUBLE_EQ(R(m6, "KP"), 0.9);

    // Before 338/2001 no correction.
    TKaMethod* m5 = Pond(5, 2);
    m5->GetInputData()->SetBool("KP.No automaticky KP", true);
    m5->GetInputData()->SetDouble("KP.Korekce KP", 20.0);
    Calc(m5);
    EXPECT_DOUBLE_EQ(R(m5, "KP"), 1.0);
    // Where no correction applies, the entered value must stay as it was: neither limited nor
    // cleared.
    EXPECT_DOUBLE_EQ(m5->GetInputData()->GetDouble("KP.Korekce KP"), 20.0);
}

// The pond frame offers the correction alone: ticked with +12 % under
// 540/2002 it counts (3 Kč/m² over 1000 m² × 1,12).
TEST_F(PondTest, ATickedKPCorrectionCounts)
{
    TKaMethod* m = Pond(8, 2);
    m->GetInputData()->SetBool("KP.Is korekce KP", true);
    // 12 lies within the 15 % that KPCorrection shows for this decree, so it is used unchanged.
    m->GetInputData()->SetDouble("KP.Korekce KP", 12.0);
    Calc(m);
    EXPECT_DOUBLE_EQ(R(m, "KP"), 1.12);
    EXPECT_TRUE(m->GetResultData()->GetBool("Is KKP"));
    EXPECT_DOUBLE_EQ(R(m, "UCena pozemku"), 3360.0);
}

TEST_F(PondTest, LargeReservoirsAndMarshes)
{
    TKaMethod* m = Pond(4, 2);
    // Only the land counts for kind 2: 1000 m² at 0,70. The adjusted price of the structures and
    // KR2 stay at 0.
    EXPECT_DOUBLE_EQ(Calc(m), 700.0);
    EXPECT_DOUBLE_EQ(R(m, "Upravena cena"), 0.0);
    EXPECT_DOUBLE_EQ(R(m, "KR2"), 0.0);
    EXPECT_FALSE(m->GetResultData()->GetBool("Is nadrz"));

    TKaMethod* marsh = Pond(9, 2, 1000.0);
    marsh->GetInputData()->SetBool("Is bazina", true);
    // A marsh costs 7 per m² here, so 7000. Once the flag is cleared, the same area takes 3 % of
    // the building price of 1000, which is 30 per m² and 30000 in total.
    EXPECT_DOUBLE_EQ(Calc(marsh), 7000.0);
    EXPECT_DOUBLE_EQ(R(marsh, "Jed cena pozemku"), 7.0);
    marsh->GetInputData()->SetBool("Is bazina", false);
    EXPECT_DOUBLE_EQ(Calc(marsh), 30000.0);
}

TEST_F(PondTest, Tables)
{
    EXPECT_EQ(PondSurchargePercent(6, 0), 8u);
    EXPECT_EQ(PondSurchargePercent(6, 15), 1u);
    EXPECT_EQ(PondSurchargePercent(5, 0), 3u);
    // Surcharges and deductions are added or taken off, so an entry that does not apply must give
    // 0. For the coefficient tables below the neutral value is 100.
    EXPECT_EQ(PondSurchargePercent(5, 10), 0u);
    EXPECT_EQ(PondDeductionPercent(10, 7), 2u);
    EXPECT_EQ(PondDeductionPercent(1, 6), 0u);
    EXPECT_EQ(PondImportancePercent(10, 6), 100u);
    EXPECT_EQ(PondImportancePercent(3, 3), 20u);
    EXPECT_EQ(PondImportancePercent(3, 4), 100u);  // outside the table: neutral
    EXPECT_EQ(PondFlowPercent(1, 4), 140u);
    EXPECT_EQ(PondFlowPercent(0, 2), 110u);
    EXPECT_EQ(PondFlowPercent(2, 2), 100u);
    EXPECT_EQ(PondSiltationPercent(3), 10u);
    EXPECT_EQ(PondIntegrationPercent(1), 80u);
    EXPECT_EQ(PondAccessibilityPercent(2), 80u);
    EXPECT_EQ(PondMudPercent(2), 70u);
    EXPECT_EQ(PondContaminationPercent(1), 30u);
    // A value far outside the table must not read beyond it, and gives the neutral 100.
    EXPECT_EQ(PondContaminationPercent(255), 100u);
    EXPECT_DOUBLE_EQ(PondPriceIndex(2), 1.0);
    EXPECT_DOUBLE_EQ(PondPriceIndex(7), 1.641);
    EXPECT_STREQ(PondDamTypeName(2), "hráze zahloubených rybníků");
    // An unknown type gives an empty string and not a null pointer, so the name can be put into
    // the result text directly.
    EXPECT_STREQ(PondDamTypeName(3), "");
}

}  // namespace
