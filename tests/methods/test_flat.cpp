// Flats in buildings and halls.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "methods/BytyVBudovach.h"
#include "methods/Depreciation.h"
#include "methods/Rounding.h"
#include "platform/vcl/Streams.h"
#include "test_building_support.h"

namespace {

using building_test::AddArea;
using building_test::AddObjectRow;
using building_test::AddSpace;
using building_test::AddStorey;
using building_test::DecreeReviewTest;
using building_test::Findings;
using building_test::HasFinding;
using building_test::NewObjectWithVariant;
using building_test::NewPricedObject;
using building_test::StandardEquipment;

// Prepares a flat in a building or hall under a chosen decree. SimpleFlat supplies the least input
// that gives a price, and a test adds kind, shares, accessories or adjustments before it calls
// Calculate. Prices and coefficients are then read from the record and the result data.
// SoundDepreciation is added where a test needs the consistency check free of depreciation errors.
class Flat : public DecreeReviewTest {
protected:
    // An expert's estimate of the depreciation, so the check finds no error.
    static void SoundDepreciation(TKaMethod* m)
    {
        // The dotted names reach into the nested object "Opotrebeni", so the values can be set
        // without fetching that object first.
        TKaDataObject* in = m->GetInputData();
        in->SetByte("Opotrebeni.Opotrebeni typ", 1);
        in->SetDouble("Opotrebeni.Opotrebeni", 20.0);
        in->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
    }

    // A flat of 60 m² in a building of kind A under the decree, standard equipment.
    TKaMethod* SimpleFlat(unsigned char d, bool hall = false)
    {
        NewReview(d);
        // Building and hall differ only in the stem of the variant's name; "Typ" is not set here,
        // and the flat then counts as kind 0, which is kind A.
        TKaMethod* m = AddMethod(std::string(hall ? "Byt v hale " : "Byt v budově ") + DecreeShortNumber(d));
        AddArea(m->GetInputData(), "Plocha", "60");
        StandardEquipment(m->GetInputData());
        return m;
    }
};

TEST(FlatData, VariantsFrom279Only)
{
    // The names with 178 and 295 have no flat variant, so the lookup gives null; the loop below
    // covers decrees 3 to 10, which do.
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Byt v budově 178"), nullptr);
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Byt v hale 295"), nullptr);
    for (unsigned char d = 3; d <= 10; ++d) {
        const std::string n = DecreeShortNumber(d);
        TKaMVariant* b = TKaRegReviewHierarchy::FindVariant(("Byt v budově " + n).c_str());
        TKaMVariant* h = TKaRegReviewHierarchy::FindVariant(("Byt v hale " + n).c_str());
        // Assertions that end the test, because both pointers are dereferenced right below.
        ASSERT_NE(b, nullptr);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(b->Kind, 7);
        EXPECT_EQ(b->SecondCode, 3);
        EXPECT_EQ(h->Kind, 8);
        EXPECT_EQ(h->SecondCode, 4);
        EXPECT_STREQ(h->TemplateName, "Byt budova hala");
        // Building and hall share one check function, so a change in it affects both variants.
        EXPECT_EQ(b->Check, &CheckFlatInBuilding);
        EXPECT_EQ(h->Check, &CheckFlatInBuilding);
    }
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Byt v budově 279")->LongCaption,
                 "Ocenění bytu v budově dle § 13 vyhl. MF 279/1997 Sb.");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindVariant("Byt v hale 640")->LongCaption,
                 "Ocenění bytu v hale dle § 13 vyhl. MF 640/2004 Sb.");
}

TEST(FlatData, AccessoryDescriptors)
{
    // Registration comes first, since the descriptors are looked up by name further down.
    RegisterFlatAccessoryDescriptors();
    // Decrees 2 and 11 lie just outside the range 3 to 10, and 4 is no valid accessory list; each
    // yields null instead of reading past a table.
    EXPECT_EQ(FlatAccessoryDesc(2, falObjekty), nullptr);
    EXPECT_EQ(FlatAccessoryDesc(11, falObjekty), nullptr);
    EXPECT_EQ(FlatAccessoryDesc(3, 4), nullptr);
    TKaMethodDesc* d = FlatAccessoryDesc279Objekty();
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->Name, "Byt279PrislusenstviObjektyMD");
    EXPECT_STREQ(d->Caption, "Byt. a nebyt. prostor - příslušenství - objekty");
    EXPECT_EQ(d->AlwaysUsed, 1);
    EXPECT_EQ(d->Methodology, GetDecreeMethodology(3));
    ASSERT_GE(d->Variants.size(), 3u);
    // The order matters: the building variant stands first, and a method given such a descriptor
    // is expected to start as a building, as the document test below shows for 640/2004.
    EXPECT_STREQ(d->Variants[0]->Id, "Budova 279");
    EXPECT_STREQ(d->Variants[1]->Id, "Hala 279");
    // The search by name has to return the very object the accessor returns, not an equal copy.
    EXPECT_EQ(TKaRegReviewHierarchy::FindMethodDesc("Byt640PrislusenstviBremenaMD"), FlatAccessoryDesc640Bremena());
    EXPECT_STREQ(FlatAccessoryDesc540Porosty()->Caption, "Byt. a nebyt. prostor - příslušenství - porosty");
    EXPECT_STREQ(FlatAccessoryDesc452Pozemky()->Name, "Byt452PrislusenstviPozemkyMD");
    // Building them again adds nothing.
    const std::size_t before = TKaRegReviewHierarchy::Instance().MethodDescs.size();
    // Registration can be repeated: the count of descriptors taken before the second call must not
    // grow.
    RegisterFlatAccessoryDescriptors();
    EXPECT_EQ(TKaRegReviewHierarchy::Instance().MethodDescs.size(), before);
}

TEST_F(Flat, BalconyAndCellarAreasFrom127)
{
    // Decree 3 is 279/1997 and decree 4 is the one numbered 127, so the loop runs the same areas
    // on both sides of the change.
    for (unsigned char d : {3, 4}) {
        TKaMethod* m = SimpleFlat(d);
        TKaDataObject* in = m->GetInputData();
        AddArea(in, "Plocha B", "10");
        AddArea(in, "Plocha T", "5");
        MethodPriceResult r;
        m->Calculate(r);
        TKaDataObject* out = m->GetResultData();
        if (d == 4) {
            // 10 m² of "Plocha B" count as 1.7 and 5 m² of "Plocha T" as 0.5, that is by 0.17 and
            // 0.10, so the total is 60 + 1.7 + 0.5 = 62.2.
            EXPECT_DOUBLE_EQ(out->GetDouble("PP BU"), 1.7);
            EXPECT_DOUBLE_EQ(out->GetDouble("PP TU"), 0.5);
            EXPECT_DOUBLE_EQ(out->GetDouble("PP C"), 62.2);
            EXPECT_TRUE(out->GetBool("Is plochy ex"));
        } else {
            // The same two rows are present but add nothing, and the total stays at the 60 m² of
            // the main area.
            EXPECT_DOUBLE_EQ(out->GetDouble("PP C"), 60.0);
            EXPECT_FALSE(out->GetBool("Is plochy ex"));
        }
        EXPECT_EQ(r.Count, 8);
    }
}

// KP and KI come from the statutory tables for the review's municipality
// 110050. Under 640/2004 a flat of building kind 0 lies in category 4 (KP
// 1.653) and its kind has no class in the program's map (KI 1.0, with a
// warning); under 279/1997 kind 9 lies in category 6 "Bytové domy" (KP
// 2.331) and in the class 46.21.12 (KI 1.348).
TEST_F(Flat, PriceOfAFlatInABuilding)
{
    struct Case {
        unsigned char decree;
        std::uint32_t kind;
        double unitPrice, kp, ki;
        const char* warning;  // the check's only finding; none when the tables have every row
    };
    // Each row reaches a different fall-back: the first has no class for KI and uses 1.0, the
    // second lacks the construction shares of its kind and borrows those of kind A.
    const Case cases[] = {
        {10, 0, 9754.0, 1.653, 1.0,
         "Index ceny KI: pro budovu typu „A. zdravotní péče“ chybí zatřídění SKP v tabulkách vyhlášky 640/2004 Sb., "
         "použito KI = 1,000."},
        {3, 9, 8020.0, 2.331, 1.348,
         "Podíly konstrukcí a vybavení: v tabulce vyhlášky 279/1997 Sb. chybí řádek druhu „J. domy vícebytové "
         "(typové)“, použity podíly druhu „A. zdravotní péče“."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TKaMethod* m = SimpleFlat(c.decree);
        // The expected KP values hold for this municipality only, so the test stops here if the
        // review starts with another one.
        ASSERT_EQ(review->GetReviewData()->GetDword("Kód obce"), 110050u);
        m->GetInputData()->SetDword("Typ", c.kind);
        MethodPriceResult r;
        const double price = m->Calculate(r);
        TKaDataObject* out = m->GetResultData();
        EXPECT_DOUBLE_EQ(out->GetDouble("KP"), c.kp);
        EXPECT_DOUBLE_EQ(out->GetDouble("KI"), c.ki);
        EXPECT_DOUBLE_EQ(r.KP, c.kp);
        EXPECT_DOUBLE_EQ(r.KI, c.ki);
        // K1, K4 and K5 are taken from the results, as this test fixes only the unit price, KI and
        // KP.
        const double others = out->GetDouble("K1") * out->GetDouble("K4") * out->GetDouble("K5");
        // The adjusted unit price is rounded before it is multiplied by the area. With 60 m² a
        // difference of 0.005 per m² would grow to 0.30 in the price, so the rounding must stay at
        // this step.
        const double unit = RoundToStepHundredth(c.unitPrice * others * c.ki * c.kp);
        EXPECT_DOUBLE_EQ(out->GetDouble("Jed cena"), c.unitPrice);
        EXPECT_DOUBLE_EQ(out->GetDouble("Upravena cena"), unit);
        EXPECT_NEAR(price, RoundToStepHundredth(unit * 60), 0.005);
        EXPECT_EQ(out->GetByte("Paragraf"), 13);
        EXPECT_EQ(r.Mask & 0x663u, 0x663u);
        EXPECT_NE(r.Mask & (MPR_KI | MPR_KP), 0u);
        EXPECT_DOUBLE_EQ(r.BasePrice, c.unitPrice);
        EXPECT_NEAR(m->GetInputData()->GetDouble("Cena"), price, 1e-9);
        EXPECT_NEAR(m->GetInputData()->GetDouble("ZCena"), price, 1e-9);
        // NCena follows the same chain with KP left out, again rounded once per square metre and
        // once for the whole area.
        EXPECT_NEAR(m->GetInputData()->GetDouble("NCena"),
                    RoundToStepHundredth(RoundToStepHundredth(c.unitPrice * others * c.ki) * 60), 0.005);

        // The fall-back is told in the check (of a sound input) and in the
        // report data.
        SoundDepreciation(m);
        TKaConsistList list;
        m->CheckConsistency(list);
        if (c.warning) {
            // Exactly one finding is required, which also protects the access to item 0 below.
            ASSERT_EQ(list.Count(), 1u) << list.AsText().c_str();
            EXPECT_EQ(list.GetItem(0).Type, ciWarning);
            EXPECT_STREQ(list.GetItem(0).Message.c_str(), c.warning);
            // The report carries the same sentence as the check, with "Upozornění: " put before
            // it.
            EXPECT_STREQ(out->GetString("Upozorneni").c_str(), (std::string("Upozornění: ") + c.warning).c_str());
        } else {
            EXPECT_TRUE(list.IsEmpty()) << list.AsText().c_str();
            EXPECT_STREQ(out->GetString("Upozorneni").c_str(), "");
        }
    }
}

// A municipality the KP table does not list: KP 1.0, and the warning names
// the code and the value used.
TEST_F(Flat, UnlistedMunicipalityIsWarnedOf)
{
    TKaMethod* m = SimpleFlat(10);
    m->GetInputData()->SetDword("Typ", 9);
    // The code is replaced on the review itself, from which the flat takes its municipality, and
    // before the first calculation.
    review->GetReviewData()->SetDword("Kód obce", 554782);
    MethodPriceResult r;
    m->Calculate(r);
    // The missing row does not stop the calculation: KP becomes 1.0, even for a kind whose price
    // ends as zero.
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("KP"), 1.0);
    const char* expected =
        "Koeficient prodejnosti KP: obec s kódem 554782 chybí v tabulce vyhlášky 640/2004 Sb., použito KP = 1,000.";
    SoundDepreciation(m);
    // A flat of kind J is told that the decree gives it no cost price; KP,
    // which prices nothing of it, has no gap to tell.
    TKaConsistList list;
    m->CheckConsistency(list);
    // A count of one shows that the KP gap is withheld here, not merely listed behind the sentence
    // on kind J.
    ASSERT_EQ(list.Count(), 1u) << list.AsText().c_str();
    EXPECT_EQ(list.GetItem(0).Type, ciWarning);
    EXPECT_STREQ(list.GetItem(0).Message.c_str(),
                 "Byt v domě vícebytovém (typ J nebo K) se podle této vyhlášky oceňuje porovnávacím způsobem, "
                 "nákladovým způsobem se jeho cena nezjišťuje (cena zjištěná je 0 Kč).");
    EXPECT_EQ(std::string(m->GetResultData()->GetString("Upozorneni").c_str()).find("Koeficient prodejnosti"),
              std::string::npos);

    // A flat of kind A is priced with KP: the gap is told, by the check and
    // in the report.
    m->GetInputData()->SetDword("Typ", 0);
    // The kind has changed since the last calculation, so the results are renewed before the check
    // and the report text are looked at.
    m->Calculate(r);
    TKaConsistList priced;
    m->CheckConsistency(priced);
    // The warning is searched for, not expected at a fixed position, because kind A under this
    // decree also has a KI gap of its own.
    bool told = false;
    for (const TKaConsistItem& item : priced.Items)
        told = told || (item.Type == ciWarning && item.Message == expected && item.Kind == cikTableGap);
    EXPECT_TRUE(told) << priced.AsText().c_str();
    // A search within the text, since the report string can hold several warnings.
    EXPECT_NE(std::string(m->GetResultData()->GetString("Upozorneni").c_str()).find(expected), std::string::npos);
}

TEST_F(Flat, ReturnsTheFinalPriceAfterTheAdjustments)
{
    TKaMethod* m = SimpleFlat(10);
    TKaDataObject* in = m->GetInputData();
    MethodPriceResult r;
    // The price without any adjustment is kept as the base for the expected value.
    const double base = m->Calculate(r);
    in->SetByte("Opotrebeni.Opotrebeni typ", 1);
    in->SetDouble("Opotrebeni.Opotrebeni", 25.0);
    in->SetBool("Radon.Is radon", true);
    in->SetBool("VPodil.Is vpodil", true);
    in->SetDword("VPodil.Podil 1", 1);
    in->SetDword("VPodil.Podil 2", 2);
    const double price = m->Calculate(r);
    // The order is depreciation, radon, ownership share, with rounding after each step. A base of
    // 1 000 000 would go to 750 000 by 25 %, to 697 500 by the factor 0.93 and to 348 750 by one
    // half.
    const double expected = RoundToStepHundredth(RoundToStepHundredth(RoundToStepHundredth(base * 0.75) * 0.93) / 2);
    EXPECT_NEAR(price, expected, 0.005);
    EXPECT_NEAR(r.TotalPrice, expected, 0.005);
    EXPECT_NEAR(in->GetDouble("Cena"), expected, 0.005);
    // ZCena still holds the price before the three adjustments, while Cena holds the one after
    // them.
    EXPECT_NEAR(in->GetDouble("ZCena"), base, 0.005);
    // The object's and the review's totals take the final price.
    EXPECT_NEAR(review->GetAlternative(0)->GetPrice(), expected, 0.005);
    TKaDataObject* out = m->GetResultData();
    // The flags tell that each adjustment really took part, which the final price alone does not
    // show.
    EXPECT_TRUE(out->GetBool("USED OPOTREBENI"));
    EXPECT_TRUE(out->GetBool("USED RADON"));
    EXPECT_TRUE(out->GetBool("USED VPODIL"));
}

TEST_F(Flat, MultiFlatBuildingsHaveNoPriceFrom540)
{
    TKaMethod* m = SimpleFlat(8);
    m->GetInputData()->SetDword("Typ", 9);
    MethodPriceResult r;
    // Kind 9 is priced at zero under this decree, both with and without KP, and ZCena is zero as
    // well.
    EXPECT_DOUBLE_EQ(m->Calculate(r), 0.0);
    EXPECT_DOUBLE_EQ(r.TotalPrice, 0.0);
    EXPECT_DOUBLE_EQ(r.PriceWithoutKP, 0.0);
    EXPECT_DOUBLE_EQ(m->GetInputData()->GetDouble("ZCena"), 0.0);
    TKaDataObject* out = m->GetResultData();
    // Only the totals are zero: the unit price, K1 and the adjusted unit price are still worked
    // out and available to the report.
    EXPECT_DOUBLE_EQ(out->GetDouble("Jed cena"), 8020.0);
    EXPECT_GT(out->GetDouble("Upravena cena"), 0.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("K1"), 0.939);
    // Under 338/2001 the same flat has its price.
    TKaMethod* m6 = SimpleFlat(6);
    m6->GetInputData()->SetDword("Typ", 9);
    // The counterpart under decree 6 shows that the zero comes from the decree and not from the
    // kind or the inputs.
    EXPECT_GT(m6->Calculate(r), 0.0);
}

TEST_F(Flat, AccessoriesByTheCoOwnershipShare)
{
    TKaMethod* m = SimpleFlat(10);
    TKaDataObject* in = m->GetInputData();
    MethodPriceResult r;
    // The flat's own price, taken before any accessory is added; the expected values below build
    // on it.
    const double alone = m->Calculate(r);
    in->SetDword("SPodil 1", 1);
    in->SetDword("SPodil 2", 4);
    AddObjectRow(in, "Prislusenstvi pozemky", NewPricedObject(100000.0), "zahrada");
    const double with = m->Calculate(r);
    // The share 1/4 applies to the accessories alone: 100 000 / 4 = 25 000 is added to the
    // undivided price of the flat.
    EXPECT_NEAR(with, alone + 25000.0, 0.005);
    TKaDataObject* out = m->GetResultData();
    // The price passes through several fields: the sum of the land list, the sum of the
    // accessories, the amount before the share and the amount after it.
    EXPECT_DOUBLE_EQ(out->GetDouble("Prisl poz"), 100000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("Prisl sum"), 100000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("SPodil V cena"), 100000.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("SPodil U cena"), 25000.0);
    // These two hold the flat's price before and after the shared accessories were added.
    EXPECT_NEAR(out->GetDouble("Puvodni cena"), alone, 0.005);
    EXPECT_NEAR(out->GetDouble("Nova cena"), alone + 25000.0, 0.005);
    EXPECT_TRUE(out->GetBool("Is prislusenstvi"));
    // The accessories' own stage prices enter the record by the share.
    EXPECT_NEAR(r.PriceBeforeDepreciation, alone + 25000.0, 0.01);
    // Only the flat's own price is divided by KP; the 25 000 of the accessories is added as it
    // stands, because the flat's KP never entered it.
    EXPECT_NEAR(r.TotalPriceWithoutKP, DivideOrZero(alone, out->GetDouble("KP")) + 25000.0, 0.01);
    // A denominator of 0 counts as 1.
    in->SetDword("SPodil 2", 0);
    // With 1/0 read as 1/1 the accessories count in full, hence the whole 100 000.
    EXPECT_NEAR(m->Calculate(r), alone + 100000.0, 0.005);
    // A structure whose check fails adds nothing.
    AddObjectRow(in, "Prislusenstvi objekty", NewPricedObject(50000.0, true), "kolna");
    EXPECT_NEAR(m->Calculate(r), alone + 100000.0, 0.005);
    // The result data fetched earlier are read again: a new calculation refills the same object.
    EXPECT_DOUBLE_EQ(out->GetDouble("Prisl obj"), 0.0);
}

// The share is E · a / b with one rounding: 99 999 · 3 / 40 = 7 499.925
// gives 7 499.93, where 99 999 · (3 / 40) would give 7 499.92.
TEST_F(Flat, CoOwnershipShareIsOneProductAndOneDivision)
{
    TKaMethod* m = SimpleFlat(10);
    TKaDataObject* in = m->GetInputData();
    MethodPriceResult r;
    const double alone = m->Calculate(r);
    in->SetDword("SPodil 1", 3);
    in->SetDword("SPodil 2", 40);
    // The amount is chosen so that the exact share, 299 997 / 40, falls on half a hundredth, where
    // the order of multiplying and dividing decides the rounding.
    AddObjectRow(in, "Prislusenstvi pozemky", NewPricedObject(99999.0), "zahrada");
    const double with = m->Calculate(r);
    TKaDataObject* out = m->GetResultData();
    // The amount before the share is unchanged; rounding is applied to the share only, and that
    // rounded value is added to the price.
    EXPECT_DOUBLE_EQ(out->GetDouble("SPodil V cena"), 99999.0);
    EXPECT_DOUBLE_EQ(out->GetDouble("SPodil U cena"), 7499.93);
    EXPECT_NEAR(with, alone + 7499.93, 0.005);
}

TEST_F(Flat, AccessoryFindingsAreWarnings)
{
    TKaMethod* m = SimpleFlat(4);
    TKaDataObject* in = m->GetInputData();
    // The flat gets its own depreciation entry, even if of 0 %, so that errors in the list could
    // come only from the accessory.
    in->SetByte("Opotrebeni.Opotrebeni typ", 1);
    in->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
    in->SetDouble("Opotrebeni.Opotrebeni", 0.0);
    TKaObject* shed = NewObjectWithVariant("Budova 127");
    // Stops the test if the variant was not found, since the shed's input data are filled in next.
    ASSERT_NE(shed->GetMethod(0)->GetVariant(), nullptr);
    TKaDataObject* shedIn = shed->GetMethod(0)->GetInputData();
    AddStorey(shedIn, 0, "20", 2.5);
    AddSpace(shedIn, "50");
    StandardEquipment(shedIn);
    TKaDataObject* row = AddObjectRow(in, "Prislusenstvi objekty", shed, "kůlna");
    TKaConsistList list;
    // The shed has storey, space and equipment but no depreciation, and the flat's check passes on
    // what the shed's check finds.
    m->IsConsistent(list);
    // The finding arrives with the prefix "Příslušenství - stavby - " and as a warning, so an
    // incomplete accessory does not put the flat itself in error.
    EXPECT_TRUE(HasFinding(list, ciWarning,
                           "Příslušenství - stavby - Chybí uvedena celková předpokládaná životnost objektu",
                           "Celkova zivotnost"))
        << Findings(list);
    EXPECT_FALSE(list.IsError()) << Findings(list);
    EXPECT_EQ(row->GetString("Name"), "kůlna");
    // The nested object has to point to the flat's review and alternative, although it was created
    // outside both.
    EXPECT_EQ(shed->Review, review.get());
    EXPECT_EQ(shed->Alternative, review->GetAlternative(0));
    MethodPriceResult r;
    const double price = m->Calculate(r);
    // While its check fails the shed counts as 0, and the flat keeps a finite price.
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("Prisl obj"), 0.0);
    EXPECT_TRUE(std::isfinite(price));
    // With its depreciation filled in, the structure counts.
    shedIn->SetByte("Opotrebeni.Opotrebeni typ", 1);
    shedIn->SetDouble("Opotrebeni.Opotrebeni", 10.0);
    shedIn->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
    m->Calculate(r);
    // The last calculation used the same shed and row; only the depreciation was added, so this
    // alone makes the shed count.
    EXPECT_GT(m->GetResultData()->GetDouble("Prisl obj"), 0.0);
}

// An accessory priced with a table fall-back: the flat's check names it
// once, as the accessory's and as a table gap, and the flat's report data
// carries it.
TEST_F(Flat, AccessoryTableFallbacksReachTheFlat)
{
    TKaMethod* m = SimpleFlat(10);
    m->GetInputData()->SetDword("Typ", 9);  // the flat's own KP and KI are in the tables
    SoundDepreciation(m);
    // The shed's kind is not set, so it is kind A, whose class for KI is missing under 640/2004;
    // that produces the fall-back wanted here.
    TKaObject* shed = NewObjectWithVariant("Budova 640");
    TKaDataObject* shedIn = shed->GetMethod(0)->GetInputData();
    AddStorey(shedIn, 0, "20", 2.5);
    AddSpace(shedIn, "50");
    StandardEquipment(shedIn);
    // The depreciation must be complete, or the shed would fail its check and be left out of the
    // price.
    shedIn->SetByte("Opotrebeni.Opotrebeni typ", 1);
    shedIn->SetDouble("Opotrebeni.Opotrebeni", 10.0);
    shedIn->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
    AddObjectRow(m->GetInputData(), "Prislusenstvi objekty", shed, "kůlna");
    const std::string note =
        "Příslušenství - stavby - Index ceny KI: pro budovu typu „A. zdravotní péče“ chybí zatřídění SKP v tabulkách "
        "vyhlášky 640/2004 Sb., použito KI = 1,000.";
    TKaConsistList list;
    m->IsConsistent(list);
    EXPECT_FALSE(list.IsError()) << Findings(list);
    // The matches are counted, because a plain search would not notice the same gap being reported
    // twice.
    int seen = 0;
    for (const TKaConsistItem& item : list.Items)
        seen += item.Message == note.c_str() ? 1 : 0;
    EXPECT_EQ(seen, 1) << Findings(list);
    // Neither the accessory's table gap nor the sentence of the kind J flat
    // can be mended in a window: the gap stays a gap, the sentence is beyond
    // mending, and nothing is offered for mending.
    for (const TKaConsistItem& item : list.Items) {
        if (item.Message == note.c_str())
            EXPECT_EQ(item.Kind, cikTableGap);
        else if (std::string(item.Message.c_str()).rfind("Byt v domě vícebytovém (typ J nebo K)", 0) == 0)
            EXPECT_EQ(item.Kind, cikNotMendable);
    }
    // Follows from the two item kinds above: neither counts as a warning that the user could
    // correct.
    EXPECT_FALSE(list.IsWarningToCorrect()) << Findings(list);
    MethodPriceResult r;
    m->Calculate(r);
    EXPECT_GT(m->GetResultData()->GetDouble("Prisl obj"), 0.0);
    // In the report the word "Upozornění: " stands before the accessory prefix, so the shed's note
    // reads as one warning of the flat.
    EXPECT_NE(std::string(m->GetResultData()->GetString("Upozorneni").c_str()).find("Upozornění: " + note),
              std::string::npos);
}

TEST_F(Flat, FlatInAHall)
{
    TKaMethod* m = SimpleFlat(10, true);
    m->GetInputData()->SetDword("Typ", 12);
    // The land row is there on purpose: a hall has to ignore it even when the document contains
    // one.
    AddObjectRow(m->GetInputData(), "Prislusenstvi pozemky", NewPricedObject(100000.0));
    MethodPriceResult r;
    const double price = m->Calculate(r);
    TKaDataObject* out = m->GetResultData();
    EXPECT_NEAR(out->GetDouble("Jed cena"), 9211.2, 1e-9);
    EXPECT_DOUBLE_EQ(out->GetDouble("K1"), 1.075);
    EXPECT_EQ(out->GetString("Nazev typu"), "M. vodní hospodářství (čistírenské a úpravy vod)");
    // No accessories in a hall.
    EXPECT_DOUBLE_EQ(out->GetDouble("SPodil V cena"), 0.0);
    // The price is the flat's 60 m² alone, without the 100 000 of the land.
    EXPECT_NEAR(price, RoundToStepHundredth(out->GetDouble("Upravena cena") * 60), 0.005);
}

TEST_F(Flat, CheckFindings)
{
    NewReview(10);
    TKaMethod* m = AddMethod("Byt v budově 640");
    TKaDataObject* in = m->GetInputData();
    TKaConsistList list;
    // No area row has been added yet, so the finding concerns the list as a whole.
    m->IsConsistent(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být vyplněno alespoň jedna podlahová plocha.", "Plocha"))
        << Findings(list);
    list.Clear();
    // Three faulty rows: 0 counts as not filled in, -5 and -1 as negative. The field named in the
    // finding tells the main areas from "Plocha B".
    AddArea(in, "Plocha", "0");
    AddArea(in, "Plocha", "-5");
    AddArea(in, "Plocha B", "-1");
    in->SetDword("Typ", 19);  // a garage stall: no kind of the flat's decree
    m->IsConsistent(list);
    // Rows now exist, so the complaint about the missing area has to disappear, even though none
    // of the values is valid.
    EXPECT_FALSE(HasFinding(list, ciError, "Musí být vyplněno alespoň jedna podlahová plocha.", "Plocha"));
    EXPECT_TRUE(HasFinding(list, ciError, "Musí být vyplněna podlahová plocha.", "Plocha")) << Findings(list);
    EXPECT_TRUE(HasFinding(list, ciError, "Podlahová plocha nesmí být záporná.", "Plocha"));
    EXPECT_TRUE(HasFinding(list, ciError, "Podlahová plocha nesmí být záporná.", "Plocha B"));
    // A kind unknown to the decree is reported as if no purpose of use had been entered.
    EXPECT_TRUE(HasFinding(list, ciError, "Není zadán účel užití stavby.", "Typ"));
    // Every kind of the decree has its flat price.
    EXPECT_FALSE(HasFinding(list, ciError, "Pro zvolený účel užití stavby není k dispozici jednotková cena bytu.", "Typ"));
    MethodPriceResult r;
    // Calculate can be called on input that failed the check, and even with an area of -5 the
    // price must not fall below zero.
    EXPECT_GE(m->Calculate(r), 0.0);
}

TEST_F(Flat, AccessoriesSurviveTheDocument)
{
    TKaMethod* m = SimpleFlat(10);
    TKaDataObject* in = m->GetInputData();
    in->SetByte("Opotrebeni.Opotrebeni typ", 1);
    in->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
    in->SetDouble("Opotrebeni.Opotrebeni", 0.0);
    // A shed valued as a building, with the accessory descriptor of 640/2004.
    auto* shed = new TKaObject();
    auto* method = new TKaMethod(shed);
    shed->Methods.Insert(method);
    method->SetDescriptor(FlatAccessoryDesc640Objekty());
    // Setting the descriptor alone selects the building variant; the storey, space and equipment
    // below are inputs of that variant.
    ASSERT_STREQ(method->GetVariant()->Id, "Budova 640");
    TKaDataObject* shedIn = method->GetInputData();
    AddStorey(shedIn, 0, "20", 2.5);
    AddSpace(shedIn, "50");
    StandardEquipment(shedIn);
    shedIn->SetByte("Opotrebeni.Opotrebeni typ", 1);
    shedIn->SetByte("Opotrebeni.Opotrebeni met", dmEstimate);
    shedIn->SetDouble("Opotrebeni.Opotrebeni", 10.0);
    AddObjectRow(in, "Prislusenstvi objekty", shed, "kůlna");
    MethodPriceResult r;
    const double price = m->Calculate(r);
    const double accessory = m->GetResultData()->GetDouble("Prisl obj");
    // The accessory must have a value here, or the comparison after reading would only match zero
    // with zero.
    EXPECT_GT(accessory, 0.0);

    TMemoryStream stream;
    review->Write(&stream);
    // After writing, the position is at the end of the stream, so it has to return to the start
    // before the review is read.
    stream.SetPosition(0);
    // A separate review takes the data, so nothing kept in the first one can help the comparison.
    std::unique_ptr<TKaReview> back(new TKaReview());
    back->Read(&stream);
    TKaMethod* read = back->GetAlternative(0)->GetObject(0)->GetMethod(0);
    ASSERT_NE(read, nullptr);
    ASSERT_STREQ(read->GetVariant()->Id, "Byt v budově 640");
    TKaList* rows = read->GetInputData()->GetList("Prislusenstvi objekty");
    // Exactly one row is expected, which shows that the list came back whole and that item 0 can
    // be read.
    ASSERT_EQ(rows->GetSize(), 1);
    TKaObject* readShed = NestedObject(rows->GetItem(0)->GetInternalData());
    ASSERT_NE(readShed, nullptr);
    // Equal pointers mean that reading linked the method to the registered descriptor and did not
    // create a new one.
    EXPECT_EQ(readShed->GetMethod(0)->GetDescriptor(), FlatAccessoryDesc640Objekty());
    MethodPriceResult r2;
    // The price is calculated anew from the inputs read back, so an input lost on the way that
    // affects it would show up as a difference.
    EXPECT_NEAR(read->Calculate(r2), price, 1e-6);
    // Compared on its own, so that a changed accessory is told apart from a change in the flat's
    // own price.
    EXPECT_NEAR(read->GetResultData()->GetDouble("Prisl obj"), accessory, 1e-6);
}

}  // namespace
