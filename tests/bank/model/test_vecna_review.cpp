// The cost value in the bank review: the methodology in the review type's
// cost section, estimates with cost-value objects saved and opened again,
// and old estimates whose valuations move into the method.
#include <memory>

#include "bank/model/QZDataClasses.h"
#include "model/ReviewTypeQuorvia.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/Streams.h"
#include "test_vecna_fixture.h"

namespace {

using vecnatest::AddObject;
using vecnatest::AddRow;
using vecnatest::Construction;
using vestora_test::Raw;
using vecnatest::SetFormula;
using vecnatest::VecnaEstimate;

// Follows the cost-value method from its registration in the bank review type to its use in stored
// estimates. The first tests pin the single methodology and variant that the cost section, the
// catalogue and the accessors share by address. The others write a review or an estimate to a
// memory stream, rewind it, read it into a new object and calculate there, which shows that the
// input alone is enough to get the price again. Estimates in an old layout must come back in the
// current class, with their valuations turned into objects that have the method.
TEST(VecnaMethodology, OneInstanceInTheBankReviewType)
{
    TKaMMethod* methodology = CostValueTHUMethodology();
    EXPECT_EQ(CostValueTHUMethodology(), methodology);
    EXPECT_STREQ(methodology->Name, "Věcná hodnota");
    EXPECT_EQ(methodology->Kind, 1);
    ASSERT_EQ(methodology->Variants.size(), 1u);
    TKaMVariant* variant = methodology->Variants[0];
    EXPECT_EQ(variant, VecnaTHUVariant());
    // The catalogue must give the same object as the accessor, because code elsewhere in these
    // tests compares variants by address.
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Vecna THU"), variant);
    EXPECT_EQ(variant->Kind, 210);
    EXPECT_EQ(variant->SecondCode, 207);
    EXPECT_EQ(variant->DecreeIndex, 0);
    EXPECT_STREQ(variant->TemplateName, "Vecna");
    EXPECT_STREQ(variant->LongCaption, "Ocenění stavby věcnou hodnotou dle THU");
    EXPECT_EQ(variant->InputClass, &DC_VECNA_THU);
    EXPECT_EQ(variant->ResultClass, &DC_VECNA_THU_V);
    EXPECT_EQ(variant->Calculation, &CalculateVecnaTHU);

    TKaMSection* costs = GetReviewTypeQuorvia()->FindSectionByGroup("SG_OBJEKTY");
    ASSERT_NE(costs, nullptr);
    ASSERT_EQ(costs->Descriptors.size(), 1u);
    TKaMethodDesc* desc = costs->Descriptors[0];
    EXPECT_EQ(desc->Methodology, methodology);
    ASSERT_EQ(desc->Variants.size(), 1u);
    EXPECT_EQ(desc->Variants[0], variant);
    EXPECT_STREQ(desc->VariantCaption(0), "Věcná hodnota dle THU");
    // An empty list here goes with the single resolved variant above.
    EXPECT_TRUE(desc->MissingVariantIds.empty());
    TKaConsistList list;
    // Both calls must cope with null arguments: the check returns 0 and the frame factory returns
    // null while no frame is installed.
    EXPECT_EQ(CheckVecnaTHU(nullptr, list), 0);
    EXPECT_EQ(CreateVecnaTHUFrame(nullptr, nullptr), nullptr) << "no cost frame installed";
}

TEST(VecnaMethodology, SurvivesAClearedCatalogue)
{
    // The comma operator calls the methodology first and drops its result; only the variant is
    // kept, for comparing addresses after the clear.
    TKaMVariant* variant = (CostValueTHUMethodology(), VecnaTHUVariant());
    // The comparison variant is kept across the clear; putting it back by
    // hand does no harm.
    TKaMVariant* comparison = TKaRegReviewHierarchy::FindVariant("POROVNAVACI_HODNOTA_VAR");
    // The catalogue is static, so the clear reaches beyond this test; the registration below has
    // to fill it again.
    TKaRegReviewHierarchy::Clear();
    // The lookup may have found nothing, and a null variant must not be added.
    if (comparison)
        TKaRegReviewHierarchy::Instance().AddVariant(comparison);
    RegisterReviewTypes();
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Vecna THU"), variant);
    TKaMSection* costs = GetReviewTypeQuorvia()->FindSectionByGroup("SG_OBJEKTY");
    ASSERT_NE(costs, nullptr);
    // The same address as before the clear means the variant was registered again and not built
    // anew.
    EXPECT_EQ(costs->Descriptors[0]->Variants.at(0), variant);
    EXPECT_EQ(costs->Descriptors[0]->Methodology, CostValueTHUMethodology());
}

// A class of its own gives these tests their own suite name while they keep the fixture's estimate
// and building.
class VecnaReview : public VecnaEstimate {};

// A saved estimate with a cost-value object in each state and a comparison
// object opens again with its methods; a changed share recalculates.
TEST_F(VecnaReview, SavedEstimateOpensAndRecalculates)
{
    StandardBuilding();
    // Kind 4 is the one where the future state is valued apart, from its own object in "ObjectsF".
    Estimate()->SetDword("Typ stavby", 4);
    // Half of the 50 % share is done, so completion is 50 x 50 % + 30 + 20 = 75 %.
    Construction(input, 0)->SetDouble("Rozestavenost", 50.0);
    object->GetData()->SetString("Name", "Rodinný dům č.p. 15");
    TKaObject* future = AddObject(review.get(), "ObjektyQZ", true);
    future->GetMethod(0)->GetInputData()->SetDouble("Jedn_cena", 6000.0);
    TKaObject* comparison = AddObject(review.get(), "QZPorovnání");
    ASSERT_EQ(comparison->GetMethodCount(), 1);
    // A unit price the valuer set by hand (reading computes the estimate).
    comparison->GetMethod(0)->GetInputData()->SetBool("IsJCenaManual", true);
    comparison->GetMethod(0)->GetInputData()->SetDouble("JCena", 41000.0);
    // 300 m3 x 5 000 = 1 500 000; 75 % completion gives 1 125 000 and 20 % wear leaves 900 000.
    EXPECT_DOUBLE_EQ(Calculate(), 900000.0);

    TMemoryStream s;
    review->Write(&s);
    // Writing leaves the position at the end of the data, so reading has to start from 0 again.
    s.SetPosition(0);
    TKaReview back;
    back.Read(&s);
    TKaObject* reopened = back.FindObjectBySection("SG_OBJEKTY", false);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Raw(reopened->GetData()->GetString("Name")), "Rodinný dům č.p. 15");
    ASSERT_EQ(reopened->GetMethodCount(), 1);
    TKaMethod* m = reopened->GetMethod(0);
    // The variant is compared by address: the reopened method must be tied to the registered one,
    // not to a copy.
    EXPECT_EQ(m->GetVariant(), VecnaTHUVariant());
    TKaDataObject* in = m->GetInputData();
    EXPECT_EQ(m->GetInputData()->GetDataClass(), &DC_VECNA_THU);
    EXPECT_EQ(in->GetList("Vybaveni")->GetSize(), 3);
    EXPECT_DOUBLE_EQ(Construction(in, 0)->GetDouble("Rozestavenost"), 50.0);
    // The flag selects the future state; the price of 6000 proves that the two objects were not
    // swapped or merged on reading.
    TKaDataObject* futureIn = back.FindObjectMethodData("SG_OBJEKTY", true);
    ASSERT_NE(futureIn, nullptr);
    EXPECT_DOUBLE_EQ(futureIn->GetDouble("Jedn_cena"), 6000.0);
    TKaDataObject* comparisonIn = back.FindObjectMethodData("SG_POROVNANI", false);
    ASSERT_NE(comparisonIn, nullptr);
    EXPECT_DOUBLE_EQ(comparisonIn->GetDouble("JCena"), 41000.0);

    MethodPriceResult r;
    // Calculated from the input that was read, with the same result as before saving.
    EXPECT_DOUBLE_EQ(m->Calculate(r), 900000.0);
    // The user changes the first construction's share and recalculates.
    Construction(in, 0)->SetDouble("ZP", 30.0);
    // Swapping 30 and 50 keeps the sum of shares at 100, so only the weight of the unfinished
    // construction changes.
    Construction(in, 1)->SetDouble("ZP", 50.0);
    m->Calculate(r);
    TKaDataObject* result = m->GetResultData();
    EXPECT_EQ(static_cast<TKaDataClassObject*>(result)->GetDataClass(), &DC_VECNA_THU_V);
    // Completion 30 x 50 % + 50 + 20 = 85 %.
    EXPECT_DOUBLE_EQ(result->GetDouble("LD_Rozestavenost"), 85.0);
    // 1 500 000 x 85 % = 1 275 000; the next value takes off 20 % wear, 255 000, and leaves 1 020
    // 000.
    EXPECT_DOUBLE_EQ(result->GetDouble("LD_RCS"), 1275000.0);
    EXPECT_DOUBLE_EQ(result->GetDouble("LD_VHS"), 1020000.0);
}

// ---------------------------------------------------------------------------
// Old estimates

DataItem kOldVecnaItems[] = {
    {"Typ nemovitosti", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Typ stavby", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Ocenění", DT_DATA_OBJECT, &DC_QZ_OCENENI, 0, 0, 1, nullptr},
    {"Ocenění - budoucí stav", DT_DATA_OBJECT, &DC_QZ_OCENENI, 0, 0, 1, nullptr},
    {"Rekapitulace", DT_DATA_OBJECT, &DC_QZ_REKAPITULACE, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

TEST(VecnaUpgrade, OldValuationsMoveIntoTheCostValueMethod)
{
    // Versions 0 to 2 are converted; version 3 is the boundary at which the valuations no longer
    // turn into objects.
    for (unsigned short version = 0; version <= 3; ++version) {
        SCOPED_TRACE(version);
        // Carries the name DC_QZ_ODHAD with the older version number, and is built anew in each
        // pass because the version is set on construction.
        TKaDataClass oldClass("DC_QZ_ODHAD", version, kOldVecnaItems, 0, nullptr, nullptr, false);
        auto old = std::make_unique<TKaDataClassObject>(&oldClass);
        old->SetWord("Typ nemovitosti", 11);
        // The nested objects are created first, since the dotted paths below lead into them.
        old->CreateDataObject("Ocenění");
        old->CreateDataObject("Ocenění - budoucí stav");
        old->CreateDataObject("Rekapitulace");
        old->SetDouble("Ocenění.Cena garáže", 180000.0);
        old->SetByte("Ocenění.Opotrebeni.Opotrebeni met", 4);
        // The row takes its class from the old list itself, so it fits the layout about to be
        // written.
        TKaDataObject* floor = AddRow(old.get(), "Ocenění.Plocha", old->GetListClass("Ocenění.Plocha"));
        // The name is set only where the row's class has it as a string.
        if (floor->TestData("Nazev") == DT_STRING)
            floor->SetString("Nazev", "1. NP");
        TMemoryStream s;
        old->Write(&s);
        old.reset();
        s.SetPosition(0);
        // Starts without a class; reading has to supply it, and the check below expects the
        // current one.
        TKaDataClassObject estimate;
        estimate.Read(&s);
        ASSERT_EQ(estimate.GetDataClass(), &DC_QZ_ODHAD);
        TKaList* objects = estimate.GetBundle("Objects");
        TKaList* futures = estimate.GetBundle("ObjectsF");
        if (version == 3) {
            EXPECT_EQ(objects->GetSize(), 0);
            EXPECT_EQ(futures->GetSize(), 0);
            continue;
        }
        ASSERT_EQ(objects->GetSize(), 1);
        ASSERT_EQ(futures->GetSize(), 1);
        // Only the current valuation was filled in, yet the empty future one must become an object
        // with the method too.
        for (TKaList* bundle : {objects, futures}) {
            auto* o = dynamic_cast<TKaObject*>(bundle->GetItem(0));
            ASSERT_NE(o, nullptr);
            ASSERT_EQ(o->GetMethodCount(), 1) << "the object has the cost-value method";
            EXPECT_EQ(o->GetMethod(0)->GetVariant(), VecnaTHUVariant());
            EXPECT_EQ(o->GetMethod(0)->GetInputData()->GetDataClass(), &DC_VECNA_THU);
        }
        TKaDataObject* in = dynamic_cast<TKaObject*>(objects->GetItem(0))->GetMethod(0)->GetInputData();
        EXPECT_DOUBLE_EQ(in->GetDouble("Cena garáže"), 180000.0);
        // The wear method's code is translated, not copied: the 4 stored above comes back as 8,
        // together with type 1.
        EXPECT_EQ(in->GetByte("Opotrebeni.Opotrebeni met"), 8);
        EXPECT_EQ(in->GetByte("Opotrebeni.Opotrebeni typ"), 1);
        TKaList* floors = in->GetList("Podlazi");
        ASSERT_EQ(floors->GetSize(), 1);
        EXPECT_EQ(static_cast<TKaDataClassObject*>(floors->GetItem(0))->GetDataClass(), &DC_PODLAZI_VECNA);
        // The old estimate was given no such row, so the conversion has to supply one.
        EXPECT_EQ(in->GetList("Jednotky")->GetSize(), 1);
        // The moved method calculates.
        MethodPriceResult r;
        // No unit price or volume was entered, so the result is 0 even though the garage price was
        // carried over.
        EXPECT_DOUBLE_EQ(dynamic_cast<TKaObject*>(objects->GetItem(0))->GetMethod(0)->Calculate(r), 0.0);
    }
}

// A whole document of an old version: the review's estimate is stored in the
// old layout, and the moved objects belong to the opened review.
TEST(VecnaUpgrade, OldDocumentOpensWithItsCostValueObjects)
{
    // Declared outside the block because the review built there uses this class until it is
    // destroyed.
    TKaDataClass oldClass("DC_QZ_ODHAD", 2, kOldVecnaItems, 0, nullptr, nullptr, false);
    TMemoryStream s;
    {
        std::unique_ptr<TKaReview> review = qztest::NewEstimate();
        // The layout is switched before any value is set, so that the items below are stored by
        // the old definitions.
        review->GetReviewData()->SetDataClass(&oldClass);
        TKaDataObject* old = review->GetReviewData();
        old->SetWord("Typ nemovitosti", 11);
        // A word here, as the old item table declares it, whereas the fixture sets this item as a
        // double word.
        old->SetWord("Typ stavby", 1);
        old->CreateDataObject("Ocenění");
        old->CreateDataObject("Ocenění - budoucí stav");
        old->CreateDataObject("Rekapitulace");
        old->SetDouble("Ocenění.Cena garáže", 90000.0);
        TKaDataObject* volume = AddRow(old, "Ocenění.Obestavěný prostor", &DC_OP);
        SetFormula(volume, "OP", "400");
        review->Write(&s);
    }
    s.SetPosition(0);
    TKaReview back;
    back.Read(&s);
    EXPECT_EQ(back.GetReviewData()->GetDataClass(), &DC_QZ_ODHAD);
    TKaObject* object = back.FindObjectBySection("SG_OBJEKTY", false);
    ASSERT_NE(object, nullptr);
    // Objects made while reading must point to the review being read, since the one that wrote the
    // stream is already gone.
    EXPECT_EQ(object->GetReview(), &back);
    ASSERT_EQ(object->GetMethodCount(), 1);
    TKaMethod* m = object->GetMethod(0);
    EXPECT_EQ(m->GetVariant(), VecnaTHUVariant());
    TKaDataObject* in = m->GetInputData();
    EXPECT_DOUBLE_EQ(in->GetDouble("Cena garáže"), 90000.0);
    // The old document gave a volume but no unit price, so the test adds one to get a value other
    // than 0.
    in->SetDouble("Jedn_cena", 5000.0);
    MethodPriceResult r;
    EXPECT_DOUBLE_EQ(m->Calculate(r), 2000000.0) << "400 m3 at 5 000 Kč, no wear";
    EXPECT_DOUBLE_EQ(m->GetResultData()->GetDouble("LD_OP"), 400.0);
    // Building kind 1 uses no future state, but the stored future valuation still becomes an
    // object.
    EXPECT_NE(back.FindObjectBySection("SG_OBJEKTY", true), nullptr);
}

}  // namespace
