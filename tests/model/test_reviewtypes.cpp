// The decree review types and the catalogue registry.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ModelTestSupport.h"

using modeltest::FakeShell;
using modeltest::FakeWindow;

namespace {

// Checks the process-wide catalogue of review types: what the ten decree types and the bank's type
// hold, which variants their sections offer, the defaults a new review starts with, and the check
// for missing variants. Every test works on the same registry, reached through
// TKaRegReviewHierarchy and filled by RegisterReviewTypes. The two helpers here turn a section
// name into the variant ids of its first descriptor, so that the tests can compare plain strings.
// Tests that call Clear must add the static variants again, run RegisterReviewTypes and leave a
// complete catalogue behind, because later tests in the same process read it. Type pointers
// fetched before a Clear must be fetched again after it.
std::vector<std::string> VariantIds(const char* sectionName)
{
    std::vector<std::string> ids;
    TKaMSection* s = TKaRegReviewHierarchy::FindSection(sectionName);
    // An unknown section gives an empty list, which also makes Offers answer false. A negative
    // check therefore proves something only for a section known to exist; the building test checks
    // the list sizes of its sections first.
    if (!s)
        return ids;
    // Only the first descriptor is read, which is enough while each decree section has exactly
    // one. A section without descriptors makes at(0) throw instead of reading past the end.
    for (TKaMVariant* v : s->Descriptors.at(0)->Variants)
        ids.push_back(v->Id);
    return ids;
}

bool Offers(const char* section, const std::string& id)
{
    // The list is kept in a local because both iterators must come from the same vector; two calls
    // of VariantIds would return two unrelated ones.
    const auto ids = VariantIds(section);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(ReviewTypes, RegisteredByNameAndOnlyOnce)
{
    TKaMReview* t = TKaRegReviewHierarchy::FindReview("REV_VYHLASKA127");
    ASSERT_NE(t, nullptr);
    // Decree ids are 128 plus the decree's place in the registration order: 127/1999 is the
    // fourth, so 132.
    EXPECT_EQ(t->Id, 132u);
    EXPECT_STREQ(t->ShortCaption, "Vyhláška 127/1999 Sb.");
    EXPECT_STREQ(t->LongCaption, "Ocenění dle vyhlášky Ministerstva Financí č.127/1999 Sb.");
    EXPECT_STREQ(TKaRegReviewHierarchy::FindReview("REV_VYHLASKA338")->ShortCaption, "Vyhláška 338/2001 Sb.");
    // A null or empty name is an ordinary miss and gives null.
    EXPECT_EQ(TKaRegReviewHierarchy::FindReview(nullptr), nullptr);
    EXPECT_EQ(TKaRegReviewHierarchy::FindReview(""), nullptr);

    auto& reg = TKaRegReviewHierarchy::Instance();
    // The sizes are copied before the second registration, while reg is a reference and shows the
    // live lists afterwards. The lookups above have already shown that the types are registered,
    // so any growth here would be a duplicate.
    const size_t reviews = reg.Reviews.size(), sections = reg.Sections.size(), descs = reg.MethodDescs.size(),
                 methods = reg.Methodologies.size();
    RegisterReviewTypes();
    EXPECT_EQ(reg.Reviews.size(), reviews);
    EXPECT_EQ(reg.Sections.size(), sections);
    EXPECT_EQ(reg.MethodDescs.size(), descs);
    EXPECT_EQ(reg.Methodologies.size(), methods);
    // Types in registration order: the ten decrees, then the bank's.
    std::vector<std::string> names;
    for (TKaMReview* r : reg.Reviews)
        names.push_back(r->Name);
    // Comparing whole vectors fixes the order as well as the names. The order matters because a
    // decree's index, counted from 1, is also the offset of its id.
    const std::vector<std::string> expected = {"REV_VYHLASKA178", "REV_VYHLASKA295", "REV_VYHLASKA279",
                                               "REV_VYHLASKA127", "REV_VYHLASKA173", "REV_VYHLASKA338",
                                               "REV_VYHLASKA325", "REV_VYHLASKA540", "REV_VYHLASKA452",
                                               "REV_VYHLASKA640", "REV_QUORVIA"};
    EXPECT_EQ(names, expected);
}

TEST(ReviewTypes, FiveSectionsWithOneAlwaysUsedDescriptorEach)
{
    // Decree indexes start at 1, not 0. The last, 10, is 640/2004 and gives id 138, the same
    // number a new 640 review carries in "Metodika".
    for (unsigned char d = 1; d <= DECREE_COUNT; ++d) {
        TKaMReview* t = GetDecreeReviewType(d);
        const std::string n = DecreeShortNumber(d);
        EXPECT_EQ(t->Id, 128u + d);
        EXPECT_STREQ(t->TemplateName, "Vyhlaska");
        EXPECT_EQ(t->ReviewDataClass, &DC_REVIEW_DATA);
        // One page: the review's valued objects, from which each opens.
        ASSERT_EQ(t->Pages.size(), 1u);
        EXPECT_STREQ(t->Pages[0]->Caption, "Oceňované objekty");
        EXPECT_EQ(t->Pages[0]->PageId, DECREE_PAGE_OBJEKTY);
        EXPECT_NE(t->Pages[0]->Factory, nullptr);
        EXPECT_EQ(t->CheckCallback, nullptr);
        EXPECT_EQ(t->NotifyCallback, nullptr);
        EXPECT_EQ(t->SummaryDescriptor, nullptr);
        EXPECT_EQ(t->ValueCallback, SumAlternativePrices);
        ASSERT_EQ(t->Sections.size(), 5u);
        // Group ids are the same in every decree, while section and descriptor names carry the
        // decree number: for 640 the first row reads SG_OBJEKTY, "Objekty640" and "Vyhl640Ob". A
        // group id is therefore looked up within one type, not in the whole registry.
        const char* groups[5] = {"SG_OBJEKTY", "SG_POZEMKY", "SG_RYBNIKY", "SG_POROSTY", "SG_BREMENA"};
        const std::string names[5] = {"Objekty" + n, "Pozemky" + n, "Rybniky" + n, "Porosty" + n, "Břemena" + n};
        const std::string descs[5] = {"Vyhl" + n + "Ob", "Vyhl" + n + "Pz", "Vyhl" + n + "Ry", "Vyhl" + n + "Pr",
                                      "Vyhl" + n + "Br"};
        for (int i = 0; i < 5; ++i) {
            TKaMSection* s = t->Sections[i];
            EXPECT_EQ(s->UniqueName, names[i]);
            EXPECT_STREQ(s->GroupId, groups[i]);
            EXPECT_STREQ(s->Caption, s->Caption2);
            // ASSERT ends the test here, since reading element 0 of an empty vector on the next
            // line would be undefined.
            ASSERT_EQ(s->Descriptors.size(), 1u);
            TKaMethodDesc* desc = s->Descriptors[0];
            EXPECT_EQ(desc->Name, descs[i]);
            EXPECT_STREQ(desc->Caption, "Administrativní cena");
            EXPECT_EQ(desc->AlwaysUsed, 1);
            EXPECT_EQ(desc->DecreeCode, 255);
            EXPECT_EQ(desc->Methodology, GetDecreeMethodology(d));
            // The lookup by group must return the very object found by position, so the order of
            // Sections and the group ids have to stay in step.
            EXPECT_EQ(t->FindSectionByGroup(groups[i]), s);
        }
        EXPECT_STREQ(t->Sections[4]->Descriptors[0]->Variants.at(0)->Id, "Věcná břemena");
    }
    EXPECT_STREQ(GetReviewTypeVyhlaska178()->Sections[0]->Caption, "Ocenění staveb nákladovým a výnosovým způsobem");
    EXPECT_STREQ(GetReviewTypeVyhlaska295()->Sections[0]->Caption, "Stavby oceněné nákladovým a výnosovým oceněním");
    EXPECT_STREQ(GetReviewTypeVyhlaska295()->Sections[2]->Caption, "Ocenění vodních ploch");
    EXPECT_STREQ(GetReviewTypeVyhlaska640()->Sections[2]->Caption, "Ocenění rybníků a vodních nádrží");
}

TEST(ReviewTypes, BuildingVariantsByDecreeGroup)
{
    // 338/2001 and 325/2002 offer the income method, which exists from
    // 338/2001 on, after the flats: eighteen variants and the income method.
    const auto v338 = VariantIds("Objekty338");
    // ASSERT rather than EXPECT, because indexes up to 18 are read below.
    ASSERT_EQ(v338.size(), 19u);
    // A set drops duplicates, so equal sizes mean that no id is offered twice.
    EXPECT_EQ(std::set<std::string>(v338.begin(), v338.end()).size(), 19u);
    EXPECT_EQ(v338[15], "Nebyt domek 338");
    // The income method stands at index 16, ahead of the two composite buildings, which therefore
    // take 17 and 18. Appending it at the end would change the order of the choice.
    EXPECT_EQ(v338[16], "Výnosová metoda 338");
    EXPECT_EQ(v338[17], "Stavba z více konstrukčních systémů 338");
    EXPECT_EQ(v338[18], "Stavba s víceúčelovým užitím 338");
    const auto v325 = VariantIds("Objekty325");
    ASSERT_EQ(v325.size(), 19u);
    EXPECT_EQ(v325[16], "Výnosová metoda 325");
    EXPECT_EQ(VariantIds("Objekty279").size(), 18u);
    EXPECT_EQ(VariantIds("Objekty127").size(), 18u);
    EXPECT_EQ(VariantIds("Objekty173").size(), 18u);
    EXPECT_EQ(VariantIds("Objekty178").size(), 13u);
    EXPECT_EQ(VariantIds("Objekty295").size(), 13u);
    // One fewer than the 22 of decrees 452 and 640, which offer PorovAdminChata as well; the
    // checks below confirm that 540 does not.
    EXPECT_EQ(VariantIds("Objekty540").size(), 21u);
    EXPECT_EQ(VariantIds("Objekty452").size(), 22u);
    EXPECT_EQ(VariantIds("Objekty640").size(), 22u);
    for (const char* n : {"178", "295"}) {
        const std::string sec = std::string("Objekty") + n;
        EXPECT_FALSE(Offers(sec.c_str(), std::string("Byt v budově ") + n));
        EXPECT_FALSE(Offers(sec.c_str(), std::string("Stavba s víceúčelovým užitím ") + n));
    }
    for (const char* n : {"279", "127", "173", "338", "325"}) {
        const std::string sec = std::string("Objekty") + n;
        EXPECT_FALSE(Offers(sec.c_str(), std::string("PorovAdminByt ") + n));
    }
    for (const char* n : {"178", "295", "279", "127", "173"})
        EXPECT_FALSE(Offers((std::string("Objekty") + n).c_str(), std::string("Výnosová metoda ") + n));
    EXPECT_TRUE(Offers("Objekty338", "Výnosová metoda 338"));
    EXPECT_TRUE(Offers("Objekty325", "Výnosová metoda 325"));
    EXPECT_TRUE(Offers("Objekty540", "PorovAdminByt 540"));
    EXPECT_TRUE(Offers("Objekty540", "Výnosová metoda 540"));
    EXPECT_FALSE(Offers("Objekty540", "PorovAdminChata 540"));
    EXPECT_TRUE(Offers("Objekty452", "PorovAdminChata 452"));
    EXPECT_TRUE(Offers("Objekty640", "PorovAdminChata 640"));
    EXPECT_EQ(VariantIds("Pozemky640"), std::vector<std::string>{"Pozemky 640"});
    // Pointers are compared, not ids: the decrees share a single easement variant, whose id has no
    // decree number. Taking it away therefore affects every decree type at once, which the
    // start-up check test relies on.
    for (const char* s : {"Břemena178", "Břemena338", "Břemena640"})
        EXPECT_EQ(TKaRegReviewHierarchy::FindSection(s)->Descriptors[0]->Variants.at(0),
                  TKaRegReviewHierarchy::FindVariant("Věcná břemena"));
}

TEST(ReviewTypes, NewReview640HasTheDefaults)
{
    std::unique_ptr<TKaReview> r(new TKaReview(GetReviewTypeVyhlaska640()));
    TKaDataClassObject& d = r->ReviewData;
    EXPECT_EQ(d.GetDataClass(), &DC_REVIEW_DATA);
    EXPECT_EQ(d.GetDword("Metodika"), 138u);
    EXPECT_EQ(d.GetByte("Region"), 11);
    EXPECT_EQ(d.GetByte("Okres"), 0);
    EXPECT_EQ(d.GetDword("Obec"), 554782u);
    EXPECT_EQ(d.GetDword("Kód obce"), 110050u);
    EXPECT_EQ(d.GetDword("Last LV ID"), 0u);
    EXPECT_EQ(d.GetByte("Typ výstupu"), 0);
    EXPECT_EQ(d.GetDouble("Korekce KP"), 0.0);
    EXPECT_TRUE(d.GetBool("Is prirazka ZP"));
    EXPECT_TRUE(d.GetBool("Is auto STP"));
    EXPECT_EQ(d.GetByte("Is varianty"), 0);
    EXPECT_EQ(d.GetByte("Druh casti"), 0);
    // Both nested objects must exist before "Nemovitost" is dereferenced below.
    ASSERT_NE(d.GetDataObject("Objednatel"), nullptr);
    ASSERT_NE(d.GetDataObject("Nemovitost"), nullptr);
    EXPECT_EQ(d.GetDataObject("Nemovitost")->GetDword("TypBudovy"), 2u);
    EXPECT_TRUE(r->StaticData.GetBool("Is640"));
    // Together with Is640 above these are the flags of all ten decrees, and exactly one may be
    // set.
    for (const char* flag : {"Is178", "Is295", "Is279", "Is127", "Is173", "Is338", "Is325", "Is540", "Is452"})
        EXPECT_FALSE(r->StaticData.GetBool(flag)) << flag;
    // The type's own defaults are not touched by the review.
    d.SetDword("Obec", 1);
    // The review works on its own copy of the defaults. If it shared the type's object, the 1
    // written above would become the municipality of the next new review.
    EXPECT_EQ(GetReviewTypeVyhlaska640()->DefaultReviewData->GetDword("Obec"), 554782u);
}

TEST(ReviewTypes, WindowCallbackRunsTheShellStepsInOrder)
{
    // Declared before the review, so it is destroyed after it. Without a shell CreateWindow gives
    // null, as the next test shows.
    FakeShell shell;
    std::unique_ptr<TKaReview> r(new TKaReview(GetReviewTypeVyhlaska640()));
    TKaForm* w = r->CreateWindow();
    EXPECT_EQ(w, FakeWindow(1));
    // The review and its data must be handed over before the window is created. Comparing the
    // whole list catches a swapped, missing or additional step.
    const std::vector<std::string> steps = {"SetPendingReview", "SetPendingFormData", "CreateReviewWindow",
                                            "UpdateSideBar(true)"};
    EXPECT_EQ(shell.log.steps, steps);
    EXPECT_EQ(shell.log.pendingReview, r.get());
    // The address of the review's own data is expected, not that of a copy.
    EXPECT_EQ(shell.log.pendingData, &r->ReviewData);
}

TEST(ReviewTypes, WithoutTheShellNoWindowResults)
{
    std::unique_ptr<TKaReview> r(new TKaReview(GetReviewTypeVyhlaska640()));
    EXPECT_EQ(r->CreateWindow(), nullptr);
    // A review created without a type must also give null instead of failing on the absent type.
    std::unique_ptr<TKaReview> none(new TKaReview());
    EXPECT_EQ(none->CreateWindow(), nullptr);
}

TEST(Catalogue, FirstRegisteredRecordWins)
{
    TKaMVariant* first = TKaRegReviewHierarchy::FindVariant("Budova 640");
    TKaMVariant twin("Budova 640", 0, 0, "Dvojník", "", "", 10, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("Budova 640"), first);
    auto& reg = TKaRegReviewHierarchy::Instance();
    // The constructor entered twin in the registry, but twin lives on the stack. It has to be
    // taken out before the test ends, or the list would keep a dangling pointer.
    reg.Variants.erase(std::find(reg.Variants.begin(), reg.Variants.end(), &twin));
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant(""), nullptr);
    EXPECT_EQ(TKaRegReviewHierarchy::FindMethodDesc(nullptr), nullptr);
}

TEST(Catalogue, DescriptorCaptionsOfVariants)
{
    TKaMethodDesc* ob = TKaRegReviewHierarchy::FindMethodDesc("Vyhl640Ob");
    EXPECT_STREQ(ob->VariantCaption(1), "Hala 640");  // the variant's own caption
    EXPECT_EQ(ob->GetSelItems(), nullptr);
    TKaMethodDesc* qz = TKaRegReviewHierarchy::FindMethodDesc("QZOb");
    ASSERT_EQ(qz->Variants.size(), 1u);
    EXPECT_STREQ(qz->VariantCaption(0), "Věcná hodnota dle THU");
    // The long captions are a list of the descriptor, matched to its Variants by index.
    EXPECT_STREQ(qz->VariantLongCaptions.at(0), "Ocenění staveb věcnou hodnotou dle THU");
}

TEST(Catalogue, ClearEmptiesTheRegistryAndTheBuildersBuildAnew)
{
    auto& reg = TKaRegReviewHierarchy::Instance();
    // Created with new and not deleted here: as an owned variant it belongs to the registry, and
    // Clear disposes of it.
    new TKaMVariant("TestOwned", 0, 0, "", "", "", 0, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
    // Only variants that are not owned are collected. Clear frees the owned ones, so keeping their
    // pointers would leave them dangling.
    std::vector<TKaMVariant*> statics;
    for (TKaMVariant* v : reg.Variants)
        if (!v->Owned)
            statics.push_back(v);
    const unsigned generation = TKaRegReviewHierarchy::Generation();
    TKaRegReviewHierarchy::Clear();
    EXPECT_TRUE(reg.Reviews.empty());
    EXPECT_TRUE(reg.Sections.empty());
    EXPECT_TRUE(reg.MethodDescs.empty());
    EXPECT_TRUE(reg.Methodologies.empty());
    EXPECT_TRUE(reg.Variants.empty());
    EXPECT_EQ(TKaRegReviewHierarchy::Generation(), generation + 1);
    // The static variants were not freed: they can register again (as the
    // next start of the program would have them).
    for (TKaMVariant* v : statics)
        reg.AddVariant(v);
    // The variants must be back before this call, because the types pick theirs up by id while
    // they are being built; one that is absent then is left out of the choice.
    RegisterReviewTypes();
    // Ten decree types and REV_QUORVIA.
    EXPECT_EQ(reg.Reviews.size(), 11u);
    EXPECT_EQ(TKaRegReviewHierarchy::FindVariant("TestOwned"), nullptr);
    TKaMReview* t = GetReviewTypeVyhlaska640();
    EXPECT_EQ(TKaRegReviewHierarchy::FindReview("REV_VYHLASKA640"), t);
    EXPECT_EQ(GetMethodologyVyhlaska640()->Variants.size(), 16u);
    EXPECT_EQ(t->Sections[0]->Descriptors[0]->Variants.size(), 22u);
}

// Every id the review types name is provided here; with one taken away the
// start-up check names it, its descriptor and its type.
TEST(Catalogue, StartUpCheckNamesAMissingVariant)
{
    // The catalogue must be complete at the start, so that whatever is reported later comes only
    // from the variant left out on purpose.
    EXPECT_TRUE(FindMissingVariants().empty());
    EXPECT_NO_THROW(CheckReviewTypeVariants());

    auto& reg = TKaRegReviewHierarchy::Instance();
    TKaMVariant* hall = TKaRegReviewHierarchy::FindVariant("Hala 640");
    ASSERT_NE(hall, nullptr);
    std::vector<TKaMVariant*> statics;
    for (TKaMVariant* v : reg.Variants)
        if (!v->Owned)
            statics.push_back(v);
    // Builds the catalogue anew without one variant, or with all of them for nullptr. It works
    // from the saved list, not from reg, so a variant left out in one round is back in the next.
    auto rebuild = [&](const TKaMVariant* leftOut) {
        TKaRegReviewHierarchy::Clear();
        for (TKaMVariant* v : statics)
            if (v != leftOut)
                reg.AddVariant(v);
        RegisterReviewTypes();
    };

    rebuild(hall);
    const std::vector<TKaMissingVariant> missing = FindMissingVariants();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].Id, "Hala 640");
    EXPECT_STREQ(missing[0].Descriptor->Name, "Vyhl640Ob");
    // The type is fetched after the rebuild, since Clear has discarded the earlier one.
    EXPECT_EQ(missing[0].Review, GetReviewTypeVyhlaska640());
    // The choice offers the others.
    EXPECT_EQ(GetReviewTypeVyhlaska640()->Sections[0]->Descriptors[0]->Variants.size(), 21u);
    // Stays empty if nothing is thrown, so the comparison below fails in that case too.
    std::string message;
    try {
        CheckReviewTypeVariants();
    } catch (const EKaException& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "neexistující identifikátor varianty metody [Hala 640] (Vyhl640Ob, REV_VYHLASKA640)");

    // Missing from every decree type: one line each.
    rebuild(TKaRegReviewHierarchy::FindVariant(kSharedEasementVariantId));
    // The hall is back, and the shared easement variant is now absent from each of the ten decree
    // types: ten entries for one id.
    EXPECT_EQ(FindMissingVariants().size(), 10u);
    EXPECT_THROW(CheckReviewTypeVariants(), EKaException);

    // Besides the check itself, this leaves the shared registry complete for the tests that
    // follow.
    rebuild(nullptr);
    EXPECT_TRUE(FindMissingVariants().empty());
    EXPECT_NO_THROW(CheckReviewTypeVariants());
}

}  // namespace

