// Wells: data, variants, check and price.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "methods/Rounding.h"
#include "methods/Studny.h"
#include "platform/vcl/Streams.h"
#include "test_building_support.h"

namespace {

using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;

class Well : public DecreeReviewTest {
protected:
    TKaMethod* NewWell(unsigned char d, unsigned char kind, double depth, unsigned short profile = 0)
    {
        NewReview(d);
        TKaMethod* m = AddMethod(std::string("Studna ") + DecreeShortNumber(d));
        TKaDataObject* in = m->GetInputData();
        in->SetByte("Typ", kind);
        in->SetDouble("Hloubka", depth);
        in->SetWord("Prumer", profile);
        return m;
    }

    double Price(TKaMethod* m)
    {
        record = MethodPriceResult();
        return m->Calculate(record);
    }

    TKaDataObject* Out(TKaMethod* m) { return m->GetResultData(); }

    MethodPriceResult record;
};

TEST(WellData, DefaultsAndVariants)
{
    TKaDataClassObject in(&DC_STUDNA);
    EXPECT_EQ(in.GetByte("Typ"), 0);
    EXPECT_TRUE(in.GetBool("Slouzi trvale"));
    EXPECT_TRUE(in.GetBool("IS_NOT_VYNOS338"));
    EXPECT_EQ(in.GetWord("CBREFINT"), 0);
    EXPECT_EQ(in.GetWord("Prumer"), 0);
    for (const char* sub : {"KP", "Pamatka", "Opotrebeni", "Radon", "VPodil"})
        EXPECT_NE(in.GetDataObject(sub), nullptr) << sub;
    for (unsigned char d = 1; d <= 10; ++d) {
        TKaMVariant* v = TKaRegReviewHierarchy::FindVariant((std::string("Studna ") + DecreeShortNumber(d)).c_str());
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Kind, 13);
        EXPECT_EQ(v->SecondCode, 16);
        EXPECT_EQ(v->DecreeIndex, d);
        EXPECT_STREQ(v->Caption, "Studna");
        EXPECT_EQ(v->Calculation, &CalcWell);
    }
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Studna 178")->LongCaption,
                 "Ocenění studny podle § 10 vyhl. MF 178/1994 Sb.");
}

TEST(WellData, Tables)
{
    EXPECT_EQ(WellBoredUnitPrice(1, 0), 975.0);
    EXPECT_EQ(WellBoredUnitPrice(3, 2), 3490.0);
    EXPECT_EQ(WellBoredUnitPrice(0, 0), 0.0);
    EXPECT_EQ(WellBoredUnitPrice(4, 0), 0.0);
    EXPECT_EQ(WellHandPumpPrice(0, 1), 2054.0);
    EXPECT_EQ(WellHandPumpPrice(1, 2), 2820.0);
    EXPECT_EQ(WellElectricPumpPrice(0, 2), 11990.0);
    EXPECT_EQ(WellElectricPumpPrice(3, 1), 12720.0);
    EXPECT_EQ(WellElectricPumpPrice(4, 1), 0.0);
    EXPECT_STREQ(FindSelItem(3, WellKinds())->text, "Kombinovaná");
}

TEST_F(Well, DugWellOfSevenMetres)
{
    TKaMethod* m = NewWell(2, wkDug, 7.0);
    EXPECT_DOUBLE_EQ(Price(m), 17370.00);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("Cena"), 17370.00);
    EXPECT_DOUBLE_EQ(record.TotalPrice, 17370.00);
    EXPECT_EQ(record.Mask & (MPR_KI | MPR_KP), 0u);
    EXPECT_NE(record.Mask & MPR_K5, 0u);
    TKaDataObject* out = Out(m);
    EXPECT_TRUE(out->GetBool("IS GREAT FIVE"));
    EXPECT_FALSE(out->GetBool("IS GREAT TEN"));
    EXPECT_TRUE(out->GetBool("IS KOPANA"));
    EXPECT_DOUBLE_EQ(out->GetDouble("ZBYT HLOUBKA"), 2.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("ZBYT CENA"), 7620.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("JCENA"), 3810.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("KONST C10"), 19050.0);
    EXPECT_EQ(out->GetByte("PARAGRAF"), 10);
    EXPECT_FALSE(out->GetBool("IS KP"));
    EXPECT_TRUE(out->GetBool("IS KOEF"));
    EXPECT_STREQ(out->GetString("NAZEV TYPU STUDNY").c_str(), "Kopaná");
}

TEST_F(Well, DepthBands)
{
    struct Case {
        double depth;
        double price;
    } cases[] = {{3.0, 5850.0}, {5.0, 9750.0}, {10.0, 28800.0}, {12.5, 41800.0}, {-3.0, -5850.0}};
    for (const Case& c : cases) {
        TKaMethod* m = NewWell(1, wkDug, c.depth);
        EXPECT_DOUBLE_EQ(Price(m), c.price) << c.depth;
    }
}

TEST_F(Well, BoredDrivenAndWideWells)
{
    // Bored, 200 mm, 30 m: class 2, depth class 2 -> 2380 per metre.
    TKaMethod* bored = NewWell(2, wkBored, 30.0, 200);
    EXPECT_DOUBLE_EQ(Price(bored), 30 * 2380.0);
    EXPECT_DOUBLE_EQ(Out(bored)->GetDouble("VRT JCENA"), 2380.0);
    EXPECT_TRUE(Out(bored)->GetBool("IS VRTANA"));

    // A bored well above 500 mm is priced as a dug well of its depth.
    TKaMethod* wide = NewWell(2, wkBored, 7.0, 600);
    EXPECT_DOUBLE_EQ(Price(wide), 17370.0);

    // A driven well of 400 mm is priced in profile class 1: 12 m -> 1210.
    TKaMethod* driven = NewWell(2, wkDriven, 12.0, 400);
    EXPECT_DOUBLE_EQ(Price(driven), 12 * 1210.0);
}

TEST_F(Well, CombinedWellWithPumps)
{
    // Dug part 4 m, bored part 8 m at 100 mm (12 m: depth class 1).
    TKaMethod* m = NewWell(2, wkCombined, 12.0, 100);
    m->GetInputData()->SetDouble("Hloubka kop", 4.0);
    m->GetInputData()->SetByte("Man pumpa", 1);
    m->GetInputData()->SetByte("El pumpa", 2);
    const double price = Price(m);
    const double dug = 4 * 1950.0;
    const double boredPart = 8 * 1210.0;
    const double pumps = 2410.0 + 2 * 12720.0;
    EXPECT_DOUBLE_EQ(price, dug + boredPart + pumps);
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("VRT HLOUBKA"), 8.0);
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("JCMP"), 2410.0);
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("JCEP"), 12720.0);
    EXPECT_TRUE(Out(m)->GetBool("IS KOMBINOVANA"));

    // 255 pumps mean none.
    m->GetInputData()->SetByte("Man pumpa", 255);
    m->GetInputData()->SetByte("El pumpa", 0);
    EXPECT_DOUBLE_EQ(Price(m), dug + boredPart);
    EXPECT_FALSE(Out(m)->GetBool("IS MAN PUMPA"));
}

TEST_F(Well, NotServingPermanently)
{
    TKaMethod* dug = NewWell(2, wkDug, 7.0);
    dug->GetInputData()->SetBool("Slouzi trvale", false);
    EXPECT_DOUBLE_EQ(Price(dug), RoundToStepHundredth(17370.0 * 0.2));
    EXPECT_TRUE(Out(dug)->GetBool("IS SUCHA"));

    TKaMethod* bored = NewWell(2, wkBored, 10.0, 100);
    bored->GetInputData()->SetBool("Slouzi trvale", false);
    EXPECT_DOUBLE_EQ(Price(bored), 0.0);
    EXPECT_DOUBLE_EQ(record.PriceWithoutKP, 0.0);
}

// A well stored by the version that priced pumps (or a combined well's
// bored part) whose own wear was ticked but not given as unworn (version 0
// of the input) is read as it is priced now, wearing with the well, and
// marked, so that the opening can tell the valuer; a well whose own wears
// are known, or not ticked, reads alike at either version and is written
// at version 0, so that the version before opens the review.
TEST(WellData, AStoredUnknownOwnWearIsMarkedAndOnlyItNeedsTheNewVersion)
{
    struct Case {
        unsigned char kind;
        bool pumps, pumpsKnown, bored, boredKnown;
        unsigned short written;
        bool marked;  // read back at version 0
    } cases[] = {
        {wkBored, false, false, false, false, 0, false},
        {wkBored, true, true, false, false, 0, false},
        {wkBored, true, false, false, false, 1, true},
        {wkBored, false, false, true, false, 0, false},  // no bored part of its own
        {wkCombined, false, false, true, true, 0, false},
        {wkCombined, false, false, true, false, 1, true},
        {wkCombined, true, false, true, true, 1, true},
    };
    EXPECT_EQ(DC_STUDNA.GetVersion(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        TKaDataClassObject input(&DC_STUDNA);
        input.SetByte("Typ", c.kind);
        input.SetDouble("Hloubka", 30.0);
        input.SetBool("Is opotrebeni pumpy", c.pumps);
        if (c.pumpsKnown) {
            input.SetWord("Pumpy stari", 10);
            input.SetWord("Pumpy celk ziv", 30);
            input.SetDouble("Opotrebeni pump", 33.333);
        }
        input.SetBool("Is opotrebeni kombi", c.bored);
        if (c.boredKnown) {
            input.SetWord("Kombi stari", 5);
            input.SetWord("Kombi predpokl ziv", 15);
            input.SetDouble("Opotrebeni kombi", 25.0);
        }
        TMemoryStream stream;
        input.Write(&stream);
        auto* bytes = static_cast<unsigned char*>(stream.Memory());
        const std::size_t at = 4 + std::string("DC_STUDNA").size();
        EXPECT_EQ(bytes[at] | bytes[at + 1] << 8, c.written);
        for (unsigned short version : {0, 1}) {
            SCOPED_TRACE(version);
            bytes[at] = static_cast<unsigned char>(version);
            bytes[at + 1] = 0;
            stream.SetPosition(0);
            TKaDataClassObject read;
            read.Read(&stream);
            ASSERT_EQ(read.GetDataClass(), &DC_STUDNA);
            EXPECT_EQ(read.GetBool("Opotrebeni prevzato"), version == 0 && c.marked);
            EXPECT_EQ(read.GetByte("Typ"), c.kind);
            EXPECT_DOUBLE_EQ(read.GetDouble("Hloubka"), 30.0);
            EXPECT_EQ(read.GetBool("Is opotrebeni pumpy"), c.pumps);
            EXPECT_EQ(read.GetWord("Pumpy stari"), c.pumpsKnown ? 10 : 0xFFFF);
            EXPECT_EQ(read.GetWord("Kombi predpokl ziv"), c.boredKnown ? 15 : 0xFFFF);
            EXPECT_NE(read.GetDataObject("Opotrebeni"), nullptr);
        }
    }
}

TEST_F(Well, OwnPumpDepreciation)
{
    // 6 m dug well (13560) with one hand pump (depth class 1: 2054), the
    // well depreciated 50 %, the pump 10 %: the pump keeps 90 % of its
    // value, the rest loses half.
    TKaMethod* m = NewWell(2, wkDug, 6.0);
    TKaDataObject* in = m->GetInputData();
    in->SetByte("Man pumpa", 1);
    in->SetBool("Is opotrebeni pumpy", true);
    in->SetWord("Pumpy stari", 4);
    in->SetWord("Pumpy celk ziv", 40);
    in->SetDouble("Opotrebeni pump", 10.0);
    TKaDataObject* dep = in->GetDataObject("Opotrebeni");
    dep->SetByte("Opotrebeni typ", 1);
    dep->SetDouble("Opotrebeni", 50.0);
    const double price = Price(m);
    EXPECT_DOUBLE_EQ(price, RoundToStepHundredth(13560.0 * 0.5 + 2054.0 * 0.9));
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("PUMPY CENA"), 2054.0);
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("OPOTREBENI PUMP CENA"), 2054.0 * 0.9);
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("V CENA"), 13560.0);
    EXPECT_TRUE(Out(m)->GetBool("IS SPECIAL OPOTREBENI"));

    // A new pump is worth its full price; a worn-out one nothing.
    in->SetDouble("Opotrebeni pump", 0.0);
    EXPECT_DOUBLE_EQ(Price(m), RoundToStepHundredth(13560.0 * 0.5 + 2054.0));
    in->SetDouble("Opotrebeni pump", 100.0);
    EXPECT_DOUBLE_EQ(Price(m), RoundToStepHundredth(13560.0 * 0.5));

    // Without the age the pump's own wear is not known: the pump wears with
    // the well (never at a silent 0 %), and the check asks for the age.
    in->SetWord("Pumpy stari", 0xFFFF);
    EXPECT_DOUBLE_EQ(Price(m), RoundToStepHundredth((13560.0 + 2054.0) * 0.5));
    EXPECT_FALSE(Out(m)->GetBool("IS OPOTREBENI PUMP"));
    TKaConsistList list;
    CheckWell(m, list);
    EXPECT_TRUE(HasFinding(list, ciError, "Chybí stáří čerpadel.", "Pumpy stari")) << Findings(list);
    EXPECT_FALSE(HasFinding(list, ciError, "Chybí celková životnost čerpadel.", "Pumpy celk ziv")) << Findings(list);
}

// Every kind of well takes KI of the dug well's class; where the decree's
// table lacks it, the note of a well of another kind says whose index it
// is, so that it agrees with the class the report prints for the well.
TEST_F(Well, AnotherKindsKINoteNamesTheDugWellsIndex)
{
    struct Case {
        unsigned char kind;
        unsigned short profile;
        const char* note;
    } cases[] = {
        {wkDug, 0,
         "Index ceny KI: zatřídění 46.25.22.2 chybí v tabulce vyhlášky 452/2003 Sb., použito KI = 1,000."},
        {wkBored, 150,
         "Index ceny KI: vrtaná studna: použit index kopané studny 46.25.22.2, zatřídění chybí v tabulce "
         "vyhlášky 452/2003 Sb., použito KI = 1,000."},
        {wkDriven, 100,
         "Index ceny KI: narážená studna: použit index kopané studny 46.25.22.2, zatřídění chybí v tabulce "
         "vyhlášky 452/2003 Sb., použito KI = 1,000."},
        {wkCombined, 150,
         "Index ceny KI: kombinovaná studna: použit index kopané studny 46.25.22.2, zatřídění chybí v tabulce "
         "vyhlášky 452/2003 Sb., použito KI = 1,000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        TKaMethod* m = NewWell(9, c.kind, 30.0, c.profile);
        m->GetInputData()->SetDouble("Hloubka kop", 5.0);
        // A new well: 0 of 80 years.
        m->GetInputData()->SetWord("Opotrebeni.Stari", 0);
        m->GetInputData()->SetWord("Opotrebeni.Dalsi zivotnost", 80);
        m->GetInputData()->SetWord("Opotrebeni.Celkova zivotnost", 80);
        TKaConsistList list;
        CheckWell(m, list);
        EXPECT_TRUE(HasFinding(list, ciWarning, c.note, "")) << Findings(list);
        Price(m);
        EXPECT_DOUBLE_EQ(record.KI, 1.0);
        const std::string printed = Out(m)->GetString("Upozorneni").c_str();
        EXPECT_NE(printed.find(std::string("Upozornění: ") + c.note), std::string::npos) << printed;
    }
}

TEST_F(Well, CoefficientsFrom279)
{
    TKaMethod* m = NewWell(10, wkDug, 5.0);
    review->GetReviewData()->SetDouble("Koeficient K5", 1.1);
    const double price = Price(m);
    EXPECT_NE(record.Mask & (MPR_KI | MPR_KP | MPR_K5), 0u);
    EXPECT_EQ(record.Count, 7);
    EXPECT_DOUBLE_EQ(price, RoundToStepHundredth(9750.0 * 1.1 * record.KI * record.KP));
    EXPECT_DOUBLE_EQ(record.PriceWithoutKP, RoundToStepHundredth(9750.0 * 1.1 * record.KI));
    EXPECT_EQ(Out(m)->GetByte("PARAGRAF"), 9);
    EXPECT_EQ(Out(m)->GetByte("PKI"), 35);
    EXPECT_STREQ(Out(m)->GetString("PAR KKP").c_str(), "§ 47 odst. 7");
}

// A well's correction ticked while its KP is chosen automatically counts:
// a well alone on the land takes the KP of "Inženýrské stavby" of the
// municipality 110050 under 640/2004, 0,952; +10 % gives 1,0472. Left
// unticked, the typed value changes nothing.
TEST_F(Well, ATickedKPCorrectionCountsInTheAutomaticChoice)
{
    TKaMethod* m = NewWell(10, wkDug, 5.0);
    TKaDataObject* in = m->GetInputData();
    in->SetDouble("KP.Korekce KP", 10.0);
    Price(m);
    EXPECT_DOUBLE_EQ(record.KP, 0.952);
    EXPECT_FALSE(Out(m)->GetBool("IS KKP"));
    in->SetBool("KP.Is korekce KP", true);
    Price(m);
    EXPECT_DOUBLE_EQ(record.KP, 1.0472);
    EXPECT_DOUBLE_EQ(Out(m)->GetDouble("OKP"), 0.952);
    EXPECT_TRUE(Out(m)->GetBool("IS KKP"));
}

TEST_F(Well, Check)
{
    TKaMethod* m = NewWell(10, wkBored, 0.0, 0);
    TKaConsistList list;
    CheckWell(m, list);
    EXPECT_TRUE(HasFinding(list, ciError, "Chybí hloubka studny.", "Hloubka")) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Chybí profil studny.", "Prumer")) << Findings(list);

    m->GetInputData()->SetDouble("Hloubka", -3.0);
    m->GetInputData()->SetWord("Prumer", 100);
    TKaConsistList second;
    CheckWell(m, second);
    EXPECT_FALSE(HasFinding(second, ciError, "Chybí hloubka studny.", "Hloubka")) << Findings(second);
    EXPECT_FALSE(HasFinding(second, ciError, "Chybí profil studny.", "Prumer")) << Findings(second);

    m->GetInputData()->SetByte("Typ", 7);
    TKaConsistList third;
    CheckWell(m, third);
    EXPECT_TRUE(HasFinding(third, ciError, "Není zadán druh studny.", "Typ")) << Findings(third);
}

TEST_F(Well, MissingDepthNeverGivesNaN)
{
    TKaMethod* m = NewWell(10, wkDug, std::nan(""));
    const double price = Price(m);
    EXPECT_TRUE(std::isfinite(price));
    EXPECT_DOUBLE_EQ(price, 0.0);
}

}  // namespace
