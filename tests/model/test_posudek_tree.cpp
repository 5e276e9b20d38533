// The review tree: construction, ids, sections and variants, used methods,
// sums, consistency, captions and names, pages, address formatting.
#include <gtest/gtest.h>

#include <memory>

#include "Kalix/core/Kastream.h"
#include "ModelTestSupport.h"
#include "support/ScopedHook.h"

using modeltest::BoxRecorder;
using modeltest::DC_TEST_RESULT;
using modeltest::NewReview640;

namespace {

// Looks a variant up in the global registry by its id string. The tests pass the result straight
// on, so each id written here must match a registered variant exactly, diacritics included.
TKaMVariant* V(const char* id) { return TKaRegReviewHierarchy::FindVariant(id); }

// A review built without a type still gets one alternative, already pointing back at its review,
// so alternative 0 can be used at once. The pages stay empty because they come from the type.
TEST(ReviewTree, NewReviewWithoutTypeHasOneEmptyAlternative)
{
    std::unique_ptr<TKaReview> r(new TKaReview());
    EXPECT_EQ(r->GetReviewType(), nullptr);
    ASSERT_EQ(r->GetAlternativeCount(), 1);
    EXPECT_EQ(r->GetAlternative(0)->GetObjectCount(), 0);
    EXPECT_EQ(r->GetAlternative(0)->GetReview(), r.get());
    EXPECT_EQ(r->GetPartCount(), 0);
    EXPECT_TRUE(r->GetPages().empty());
    EXPECT_TRUE(r->Backup);
    EXPECT_FALSE(r->ReadOnly);
    EXPECT_FALSE(r->Saved);
    EXPECT_TRUE(r->GetLexikon().IsBound());
}

// The review holds its own page records: the pointers differ from the type's while the PageId at
// each index agrees. Parameters and visibility can therefore be changed per review although the
// type record is shared.
TEST(ReviewTree, NewReviewWithTypeCopiesThePages)
{
    TKaMReview* bank = GetReviewTypeQuorvia();
    std::unique_ptr<TKaReview> r(new TKaReview(bank));
    ASSERT_EQ(r->GetPages().size(), bank->Pages.size());
    for (size_t i = 0; i < bank->Pages.size(); ++i) {
        EXPECT_NE(r->GetPages()[i], bank->Pages[i]);
        EXPECT_EQ(r->GetPages()[i]->PageId, bank->Pages[i]->PageId);
    }
    EXPECT_EQ(r->GetAlternativeCount(), 1);
    // Page parameters of a review do not touch the type.
    EXPECT_TRUE(r->SetPageParams(QZ_PAGE_VYNOSOVA, 5, 6));
    EXPECT_EQ(r->FindPage(QZ_PAGE_VYNOSOVA)->Param1, 5);
    EXPECT_EQ(r->FindPage(QZ_PAGE_VYNOSOVA)->Param2, 6);
    // Index 9 is the type's yield page, whose Param1 starts at 0. Finding 0 here after 5 was set
    // through the review shows that the write went to the review's copy.
    EXPECT_EQ(bank->Pages[9]->Param1, 0);
    // An unknown page id, here 999, is answered with false by the setters and with null by
    // FindPage; nothing is thrown.
    EXPECT_FALSE(r->SetPageParams(999, 1, 1));
    EXPECT_TRUE(r->SetPageVisible(QZ_PAGE_SUPERVIZE, false));
    EXPECT_EQ(r->FindPage(QZ_PAGE_SUPERVIZE)->Visible, 0);
    EXPECT_FALSE(r->SetPageVisible(999, false));
    EXPECT_EQ(r->FindPage(999), nullptr);
}

// A part takes the review's NextId and moves the counter on, so ids 0, 1 and 2 leave it at 3.
// Copying a single part draws a new id, unlike copying the whole review, where the part ids are
// kept.
TEST(ReviewTree, PartsTakeIdsFromTheReviewCounter)
{
    std::unique_ptr<TKaReview> r(NewReview640(0));
    TKaPart* first = r->AddPart();
    TKaPart* second = r->AddPart();
    EXPECT_EQ(first->Data.GetDword("Id"), 0u);
    EXPECT_EQ(second->Data.GetDword("Id"), 1u);
    // This copy is a local that was not made by AddPart, yet it still draws id 2 from the review
    // of its source.
    TKaPart copy(*second);
    EXPECT_EQ(copy.Data.GetDword("Id"), 2u);
    EXPECT_EQ(r->NextId, 3u);
}

// The defaults belong to the part's data class, so a part without any review has them too,
// including the nested Nemovitost object.
TEST(ReviewTree, PartDefaults)
{
    TKaPart part;
    TKaDataClassObject& d = part.Data;
    EXPECT_EQ(d.GetDword("Obec"), 554782u);
    EXPECT_EQ(d.GetDword("Kód obce"), 554782u);
    EXPECT_STREQ(d.GetString("Kód okres").c_str(), "CZ0110");
    EXPECT_STREQ(d.GetString("Kód region").c_str(), "CZ011");
    // Both KU items start with all bits set instead of 0, so a test for zero does not recognise a
    // part whose KU was left unfilled.
    EXPECT_EQ(d.GetDword("KU"), 0xFFFFFFFFu);
    EXPECT_EQ(d.GetDword("Kód KU"), 0xFFFFFFFFu);
    EXPECT_EQ(d.GetByte("Region"), 11);
    EXPECT_EQ(d.GetDouble("Koeficient K5"), 1.0);
    EXPECT_TRUE(d.GetBool("Is prirazka ZP"));
    EXPECT_TRUE(d.GetBool("Is auto STP"));
    EXPECT_FALSE(d.GetBool("Is VPodil"));
    EXPECT_EQ(d.GetDword("SPodilP 2"), 1u);
    EXPECT_NE(d.GetDataObject("Nemovitost"), nullptr);
    EXPECT_EQ(d.GetDataObject("Nemovitost")->GetDword("TypBudovy"), 2u);
}

TEST(ReviewTree, DataClassesHaveTheirItemTables)
{
    // Pairs a data class with the number of items its table must have. Adding or removing an item
    // in a class means changing the count here as well.
    struct Case {
        TKaDataClass* c;
        unsigned long items;
    } cases[] = {
        {&DC_OBJ_TMP, 6},     {&DC_ADRESA, 18},     {&DC_LV_VLASTNIK, 28}, {&DC_LV_CAST_STAVBY, 1},
        {&DC_QZ_KREF, 1},     {&DC_QZ_LVJEDN, 45},  {&DC_LV_STAVBA, 59},   {&DC_LV_POZEMEK, 35},
        {&DC_LV_JEDNOTKA, 36}, {&DC_PART, 53},      {&DC_ALTERNATIVE, 3},  {&DC_OBJECT, 7},
        {&DC_REVIEW_DATA, 44},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.c->GetCount(), c.items) << c.c->GetName();
        // The lookup by name has to give back the very same object, which also means that two of
        // these classes cannot share a name.
        EXPECT_EQ(TKaDataClass::FindDataClass(c.c->GetName()), c.c) << c.c->GetName();
    }
    // The stored flag separates the two: the section is kept by its id, while the variant index is
    // not stored. An object read from a stream finds its section again through that id.
    EXPECT_EQ(DC_OBJECT.GetItem("Variant index")->stored, 0);
    EXPECT_EQ(DC_OBJECT.GetItem("Section id")->stored, 1);
    TKaDataClassObject tmp(&DC_OBJ_TMP);
    EXPECT_TRUE(tmp.GetBool("Tisk popis"));
    EXPECT_EQ(tmp.GetByte("idx"), 1);
    TKaDataClassObject owner(&DC_LV_VLASTNIK);
    // The second owner exists as soon as the outer object is built, so callers can reach into it
    // without creating it first.
    EXPECT_NE(owner.GetDataObject("Vlastnik 2"), nullptr);
    EXPECT_EQ(owner.GetDword("Podil 2"), 1u);
}

// The sum of an alternative leaves out methods that are switched off: 1000 + 2000 + 3000 gives
// 6000, and without the middle object 4000 remains. The input value itself stays in the method.
TEST(ReviewTree, NewMethodsAreUsedAndSumsCountOnlyUsedMethods)
{
    std::unique_ptr<TKaReview> r(NewReview640(3));  // 1000, 2000, 3000
    TKaAlternative* alt = r->GetAlternative(0);
    for (unsigned short i = 0; i < alt->GetObjectCount(); ++i)
        EXPECT_TRUE(alt->GetObject(i)->GetMethod(0)->IsUsed());
    EXPECT_DOUBLE_EQ(alt->GetPrice(), 6000.0);
    alt->GetObject(1)->SetMethodUsed(alt->GetObject(1)->GetMethod(0)->Descriptor, false);
    EXPECT_DOUBLE_EQ(alt->GetPrice(), 4000.0);
    MethodPriceResult record;
    // An object whose one method is switched off has a price of 0; that is a normal result and not
    // an error.
    EXPECT_DOUBLE_EQ(alt->GetObject(1)->GetPrice(record), 0.0);
    // A copied method keeps its flag.
    TKaMethod copy(*alt->GetObject(1)->GetMethod(0));
    EXPECT_FALSE(copy.IsUsed());
}

// The callback adds the prices of all alternatives, here 100000 + 250000 = 350000. It delivers
// only the sum and no data object, which is why GetResultData of such a review is null.
TEST(ReviewTree, ValueCallbackSumsTheAlternatives)
{
    std::unique_ptr<TKaReview> r(NewReview640(0));
    TKaMSection* buildings = r->ReviewType->Sections[0];
    r->GetAlternative(0)->AddObject(buildings)->GetMethod(0)->InputData.SetDouble("Cena", 100000.0);
    r->AddAlternative()->AddObject(buildings)->GetMethod(0)->InputData.SetDouble("Cena", 250000.0);
    // Starts as null so that the check after the call can show that the callback left it alone.
    TKaDataObject* out = nullptr;
    EXPECT_DOUBLE_EQ(SumAlternativePrices(r.get(), &out), 350000.0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(r->GetResultData(), nullptr);
}

// Calculate delivers the price in three places: as its return value, in the method's ResultData,
// and in the record, where TotalPrice is accompanied by the MPR_CC mask.
TEST(ReviewTree, CalculateFillsTheResultDataOfTheVariantsClass)
{
    std::unique_ptr<TKaReview> r(NewReview640(1));
    TKaMethod* m = r->GetAlternative(0)->GetObject(0)->GetMethod(0);
    MethodPriceResult record;
    EXPECT_DOUBLE_EQ(m->Calculate(record), 1000.0);
    EXPECT_EQ(m->ResultData.GetDataClass(), &DC_TEST_RESULT);
    EXPECT_DOUBLE_EQ(m->ResultData.GetDouble("Cena"), 1000.0);
    EXPECT_EQ(record.Mask, MPR_CC);
    EXPECT_DOUBLE_EQ(record.TotalPrice, 1000.0);
}

// IsConsistent answers true when a check reported something and false when nothing came up.
// Callers have to read true as "there are findings", which is the reverse of what the name
// suggests.
TEST(ReviewTree, ConsistencyCombinesEverySubResult)
{
    std::unique_ptr<TKaReview> r(NewReview640(2));
    r->AddPart();  // parts report 0 and come last
    TKaConsistList list;
    EXPECT_FALSE(r->IsConsistent(list));
    EXPECT_TRUE(list.IsEmpty());

    TKaMethod* m = r->GetAlternative(0)->GetObject(0)->GetMethod(0);
    m->InputData.SetBool("Chyba", true);
    // The method's finding has to survive the 0 that the part reports afterwards. Keeping only the
    // last result would turn this into false even though the list holds an error.
    EXPECT_TRUE(r->IsConsistent(list));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_TRUE(list.IsError());
    EXPECT_STREQ(list.GetItem(0).Message.c_str(), "Cena musí být vyplněna.");

    // A method that is not used is not checked.
    m->Used = 0;
    // A fresh list is needed because the first one still holds the error from the check above.
    TKaConsistList second;
    EXPECT_FALSE(r->IsConsistent(second));
    EXPECT_TRUE(second.IsEmpty());
}

// Switching the type keeps the objects and rebuilds their methods for the new type's section. A
// variant is replaced by one of the same kind, so Hala 640 becomes Hala 338, and the input values
// move along with it.
TEST(ReviewTree, TypeSwitchCarriesVariantsAndValuesByKind)
{
    std::unique_ptr<TKaReview> r(NewReview640(0));
    TKaObject* o = r->GetAlternative(0)->AddObject(r->ReviewType->Sections[0]);
    TKaMethod* m = o->GetMethod(0);
    m->SetVariant(V("Hala 640"));
    m->InputData.SetDouble("Cena", 5.0);
    m->InputData.SetDouble("Vyska", 7.5);
    TKaObject* chata = r->GetAlternative(0)->AddObject(r->ReviewType->Sections[0]);
    chata->GetMethod(0)->SetVariant(V("PorovAdminChata 640"));
    chata->GetMethod(0)->InputData.SetString("Popis", "chata");
    // Set by hand so that the switch has something to reset: a change of type makes the review
    // unsaved again.
    r->Saved = true;

    r->SetReviewType(GetReviewTypeVyhlaska338());
    EXPECT_FALSE(r->Saved);
    // From here on the method is fetched through the object again. The pointer m dates from before
    // the switch, and a rebuilt method list need not contain that method any more.
    ASSERT_EQ(o->GetMethodCount(), 1);
    EXPECT_STREQ(o->GetSection()->UniqueName, "Objekty338");
    EXPECT_STREQ(o->Data.GetString("Section id").c_str(), "Objekty338");
    EXPECT_STREQ(o->GetMethod(0)->Variant->Id, "Hala 338");
    EXPECT_DOUBLE_EQ(o->GetMethod(0)->InputData.GetDouble("Cena"), 5.0);
    EXPECT_DOUBLE_EQ(o->GetMethod(0)->InputData.GetDouble("Vyska"), 7.5);
    // No variant of that kind under 338/2001: the descriptor's first variant.
    EXPECT_STREQ(chata->GetMethod(0)->Variant->Id, "Budova 338");
    EXPECT_STREQ(chata->GetMethod(0)->InputData.GetString("Popis").c_str(), "chata");
    // The decree flags in the static data follow the type: the new one is raised and the old one
    // is cleared.
    EXPECT_TRUE(r->StaticData.GetBool("Is338"));
    EXPECT_FALSE(r->StaticData.GetBool("Is640"));
}

// Two old methods with the same descriptor are folded into one, and the later one wins both
// variant and values: Garáž 640 followed by Studna 640 with 42 leaves Studna 640 with 42.
TEST(ReviewTree, LaterOldMethodOfTheSameKindDecides)
{
    std::unique_ptr<TKaReview> r(NewReview640(0));
    TKaMSection* buildings = r->ReviewType->Sections[0];
    TKaObject* o = r->GetAlternative(0)->AddObject(buildings);
    o->GetMethod(0)->SetVariant(V("Garáž 640"));
    auto* second = new TKaMethod(o);
    second->SetDescriptor(buildings->Descriptors[0]);
    second->SetVariant(V("Studna 640"));
    second->InputData.SetDouble("Cena", 42.0);
    o->Methods.Insert(second);
    // The object already has this section. Setting it again still rebuilds the method list, which
    // brings the two methods down to one.
    o->SetSection(buildings);
    ASSERT_EQ(o->GetMethodCount(), 1);
    EXPECT_STREQ(o->GetMethod(0)->Variant->Id, "Studna 640");
    EXPECT_DOUBLE_EQ(o->GetMethod(0)->InputData.GetDouble("Cena"), 42.0);
}

// An id that matches no section must not cost any input: the section becomes null, but the method
// and its 1000 stay, even through a later change of type.
TEST(ReviewTree, SectionIdNamingNoSectionKeepsTheMethods)
{
    std::unique_ptr<TKaReview> r(NewReview640(1));
    TKaObject* o = r->GetAlternative(0)->GetObject(0);
    o->Data.SetString("Section id", "Neexistuje");
    // AttachToReview resolves the section id, which the line above changed only in the object's
    // data.
    o->AttachToReview(r.get());
    EXPECT_EQ(o->GetSection(), nullptr);
    ASSERT_EQ(o->GetMethodCount(), 1);
    EXPECT_DOUBLE_EQ(o->GetMethod(0)->InputData.GetDouble("Cena"), 1000.0);
    EXPECT_EQ(r->FindObjectBySection("SG_OBJEKTY", false), nullptr);
    // The type switch leaves it alone as well.
    r->SetReviewType(GetReviewTypeVyhlaska452());
    EXPECT_EQ(o->GetMethodCount(), 1);
}

// SetSection on an object is all or nothing: when a descriptor offers no variant it throws, and
// the object still has its old section, method and variant.
TEST(ReviewTree, DescriptorWithoutVariantsIsRefusedAndTheObjectKeepsItsMethods)
{
    std::unique_ptr<TKaReview> r(NewReview640(1));
    TKaObject* o = r->GetAlternative(0)->GetObject(0);
    // The section and the descriptor enter themselves into the global registry when constructed.
    // The registry keeps plain pointers, so both have to be taken out again before these locals go
    // out of scope.
    TKaMSection empty("TestPrazdna", "SG_TEST", "Prázdná", "Prázdná");
    TKaMethodDesc desc("TestPrazdnyDesc", "Nic", 0);
    empty.Descriptors.push_back(&desc);
    try {
        o->SetSection(&empty);
        FAIL() << "no error";
    } catch (const EKaException& e) {
        EXPECT_STREQ(e.Message.c_str(), "nelze provést nastavení descriptoru, protože nexistuje žádná varianta");
    }
    ASSERT_EQ(o->GetMethodCount(), 1);
    EXPECT_STREQ(o->GetMethod(0)->Variant->Id, "Budova 640");
    EXPECT_STREQ(o->GetSection()->UniqueName, "Objekty640");
    TKaMethod m;
    // A bare method is not rolled back as the object is: the descriptor is stored before the error
    // is thrown, leaving the method with a descriptor but no variant.
    EXPECT_THROW(m.SetDescriptor(&desc), EKaException);
    EXPECT_EQ(m.Descriptor, &desc);
    EXPECT_EQ(m.Variant, nullptr);
    // Keep the registry free of the stack records.
    auto& reg = TKaRegReviewHierarchy::Instance();
    // Calling erase with the end iterator is not allowed, so this line and the next depend on both
    // records really being in their lists.
    reg.Sections.erase(std::find(reg.Sections.begin(), reg.Sections.end(), &empty));
    reg.MethodDescs.erase(std::find(reg.MethodDescs.begin(), reg.MethodDescs.end(), &desc));
}

// SetDescriptor keeps the current variant if the descriptor lists it, as with Chata 640. Otherwise
// it takes the listed variant of the same kind, so Hala 338 turns into Hala 640.
TEST(ReviewTree, SetDescriptorKeepsAListedVariantOrTakesOneOfTheSameKind)
{
    TKaMethodDesc* ob640 = TKaRegReviewHierarchy::FindMethodDesc("Vyhl640Ob");
    TKaMethod m;
    m.SetVariant(V("Hala 338"));
    m.SetDescriptor(ob640);
    EXPECT_STREQ(m.Variant->Id, "Hala 640");
    EXPECT_TRUE(m.HasVariant(V("Hala 640")));
    EXPECT_FALSE(m.HasVariant(V("Hala 338")));
    // The search by kind returns null when the descriptor lists nothing suitable. Falling back to
    // the first variant, as the type switch does for the chata, is a separate step outside this
    // function.
    EXPECT_EQ(m.FindVariantOfKind(V("Pozemky 338")), nullptr);
    m.SetVariant(V("Chata 640"));
    m.SetDescriptor(ob640);
    EXPECT_STREQ(m.Variant->Id, "Chata 640");
}

// Both the copy constructor and BasicAssign copy deeply: the new object gets its own methods
// pointing back at it, while the section is a shared type record and stays the same pointer.
TEST(ReviewTree, CopiedObjectHasItsOwnMethods)
{
    std::unique_ptr<TKaReview> r(NewReview640(1));
    TKaObject* o = r->GetAlternative(0)->GetObject(0);
    o->Data.SetString("Name", "Dům");
    TKaObject copy(*o);
    ASSERT_EQ(copy.GetMethodCount(), 1);
    EXPECT_NE(copy.GetMethod(0), o->GetMethod(0));
    EXPECT_EQ(copy.GetMethod(0)->Object, &copy);
    EXPECT_EQ(copy.GetSection(), o->GetSection());
    EXPECT_STREQ(copy.Data.GetString("Name").c_str(), "Dům");
    // Writing 9 into the copy and still reading 1000 from the source shows that the two methods do
    // not share their input data.
    copy.GetMethod(0)->InputData.SetDouble("Cena", 9.0);
    EXPECT_DOUBLE_EQ(o->GetMethod(0)->InputData.GetDouble("Cena"), 1000.0);

    // Starts without a review or section, so everything checked below must have come over through
    // BasicAssign.
    TKaObject assigned;
    assigned.BasicAssign(o);
    EXPECT_EQ(assigned.GetReview(), r.get());
    EXPECT_EQ(assigned.GetSection(), o->GetSection());
    ASSERT_EQ(assigned.GetMethodCount(), 1);
    EXPECT_DOUBLE_EQ(assigned.GetMethod(0)->InputData.GetDouble("Cena"), 1000.0);
    EXPECT_STREQ(assigned.Data.GetString("Name").c_str(), "Dům");
}

TEST(ReviewTree, CopiedReviewHasItsOwnTree)
{
    std::unique_ptr<TKaReview> r(NewReview640(2));
    r->AddPart();
    r->FileName = "/tmp/x.pos";
    std::unique_ptr<TKaBasic> dup(r->Duplicate());
    // Duplicate returns the base type. The cast only gives a typed view of the copy; dup remains
    // its owner and must outlive this pointer.
    auto* copy = dynamic_cast<TKaReview*>(dup.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ReviewType, r->ReviewType);
    EXPECT_STREQ(copy->FileName.c_str(), "/tmp/x.pos");
    // The original had handed out a single id, 0. The copy keeps that id on its part and takes
    // over the counter at 1, so the next part cannot clash with it.
    EXPECT_EQ(copy->NextId, 1u);
    ASSERT_EQ(copy->GetPartCount(), 1);
    EXPECT_EQ(copy->GetPart(0)->Data.GetDword("Id"), 0u);
    EXPECT_EQ(copy->GetPart(0)->Review, copy);
    TKaObject* o = copy->GetAlternative(0)->GetObject(1);
    EXPECT_EQ(o->Review, copy);
    EXPECT_EQ(o->GetAlternative(), copy->GetAlternative(0));
    EXPECT_EQ(o->GetMethod(0)->Review, copy);
    EXPECT_FALSE(copy->LockStream);
    EXPECT_EQ(copy->Window, nullptr);
    EXPECT_DOUBLE_EQ(copy->GetAlternative(0)->GetPrice(), 3000.0);
}

// A copy owns its whole tree: once the original is gone the copy's parts,
// objects, summary, methods and the objects kept in method data still work
// and every back pointer names the copy. Part ids stay, since objects refer
// to their part by id.
TEST(ReviewTree, CopiedReviewOutlivesTheOriginal)
{
    std::unique_ptr<TKaReview> r(NewReview640(1));
    r->AddPart()->Data.SetString("Název", "Brno");
    r->AddPart()->Data.SetString("Název", "Jihlava");
    TKaAlternative* alt = r->GetAlternative(0);
    TKaMSection* buildings = r->ReviewType->FindSectionByGroup("SG_OBJEKTY");
    // The summary is held apart from the object list, so it has to be copied and given new back
    // pointers separately from the listed objects.
    alt->Summary = std::make_unique<TKaObject>(alt);
    alt->Summary->SetSection(buildings);
    alt->Summary->GetMethod(0)->InputData.SetDouble("Cena", 250.0);
    // An object kept in a method's data, as multi-building structures do.
    auto* nested = new TKaObject(alt);
    nested->SetSection(buildings);
    alt->GetObject(0)->GetMethod(0)->InputData.SetBasic("Objekt", nested);

    std::unique_ptr<TKaBasic> dup(r->Duplicate());
    auto* copy = dynamic_cast<TKaReview*>(dup.get());
    ASSERT_NE(copy, nullptr);
    // The original is destroyed before the checks, so a pointer in the copy that still led into
    // the old tree would now refer to freed memory.
    r.reset();

    ASSERT_EQ(copy->GetPartCount(), 2);
    for (unsigned short i = 0; i < 2; ++i) {
        EXPECT_EQ(copy->GetPart(i)->Review, copy);
        EXPECT_EQ(copy->GetPart(i)->Data.GetDword("Id"), i);
    }
    EXPECT_STREQ(copy->GetPart(1)->Data.GetString("Název").c_str(), "Jihlava");
    EXPECT_EQ(copy->NextId, 2u);
    // Ids 0 and 1 came over with the copied parts, so the counter stands at 2 and the new part
    // gets an unused id.
    EXPECT_EQ(copy->AddPart()->Data.GetDword("Id"), 2u);

    TKaAlternative* calt = copy->GetAlternative(0);
    TKaObject* summary = calt->GetSummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->Review, copy);
    EXPECT_EQ(summary->Alternative, calt);
    ASSERT_EQ(summary->GetMethodCount(), 1);
    EXPECT_EQ(summary->GetMethod(0)->Review, copy);
    EXPECT_EQ(summary->GetMethod(0)->Object, summary);
    MethodPriceResult scratch;
    EXPECT_DOUBLE_EQ(summary->GetPrice(scratch), 250.0);

    TKaObject* object = calt->GetObject(0);
    EXPECT_EQ(object->Review, copy);
    EXPECT_EQ(object->GetMethod(0)->Review, copy);
    auto* nestedCopy = dynamic_cast<TKaObject*>(object->GetMethod(0)->InputData.GetBasic("Objekt"));
    ASSERT_NE(nestedCopy, nullptr);
    EXPECT_EQ(nestedCopy->Review, copy);
    EXPECT_EQ(nestedCopy->Alternative, calt);
    EXPECT_EQ(nestedCopy->GetMethod(0)->Review, copy);
    // Only the listed object counts here. The summary's 250 is not added to the 1000.
    EXPECT_DOUBLE_EQ(calt->GetPrice(), 1000.0);

    TKaConsistList list;
    // The result is ignored on purpose; the call is made to walk the copy's tree now that the
    // original is gone.
    copy->IsConsistent(list);
    // The copy writes and reads back whole.
    TMemoryStream stream;
    copy->Write(&stream);
    // Writing leaves the position at the end of the stream, so it has to go back to the start
    // before reading.
    stream.SetPosition(0);
    TKaReview back;
    back.Read(&stream);
    ASSERT_NE(back.GetAlternative(0)->GetSummary(), nullptr);
    EXPECT_EQ(back.GetAlternative(0)->GetSummary()->Review, &back);
    // Two copied parts plus the one added above make three.
    EXPECT_EQ(back.GetPartCount(), 3);
}

TEST(ReviewTree, CopiedBankReviewOwnsTheObjectsOfItsBundles)
{
    std::unique_ptr<TKaReview> r(new TKaReview(GetReviewTypeQuorvia()));
    auto* o = new TKaObject();
    // This object is in no alternative, so its review is set by hand before the section builds the
    // method.
    o->Review = r.get();
    o->SetSection(r->ReviewType->FindSectionByGroup("SG_POROVNANI"));
    o->GetMethod(0)->InputData.SetDouble("Cena", 77.0);
    r->ReviewData.GetBundle("ObjectsF")->Insert(o);

    std::unique_ptr<TKaBasic> dup(r->Duplicate());
    auto* copy = dynamic_cast<TKaReview*>(dup.get());
    ASSERT_NE(copy, nullptr);
    r.reset();
    TKaObject* found = copy->FindObjectBySection("SG_POROVNANI", true);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Review, copy);
    EXPECT_EQ(found->GetMethod(0)->Review, copy);
    MethodPriceResult scratch;
    EXPECT_DOUBLE_EQ(found->GetPrice(scratch), 77.0);
}

// The running number is shared by all reviews, while asking one review again must not use up
// another. The test therefore reads the first number from the caption instead of expecting a fixed
// one.
TEST(ReviewTree, UnnamedCaptionIsStablePerReview)
{
    std::unique_ptr<TKaReview> a(NewReview640(0));
    std::unique_ptr<TKaReview> b(NewReview640(0));
    const std::string first = a->GetWindowCaption().c_str();
    EXPECT_EQ(first, a->GetWindowCaption().c_str());
    EXPECT_EQ(first, a->GetWindowCaption().c_str());
    const std::string second = b->GetWindowCaption().c_str();
    ASSERT_TRUE(first.starts_with("Posudek - Nepojmenovaný "));
    // If the first caption ends in 4, n is 4 and the second must end in 5. Cutting by size()
    // counts bytes, which fits because the same accented prefix was just matched.
    const int n = std::stoi(first.substr(std::string("Posudek - Nepojmenovaný ").size()));
    EXPECT_EQ(second, "Posudek - Nepojmenovaný " + std::to_string(n + 1));
}

TEST(ReviewTree, NamedCaptionAndNames)
{
    std::unique_ptr<TKaReview> r(NewReview640(0));
    EXPECT_STREQ(r->GetFileName().c_str(), "Pos");
    r->ReviewData.SetString("Číslo odhadu", "12/2024:a");
    // Characters that do not belong in a file name become hyphens: the slash and the colon of
    // 12/2024:a give Pos12-2024-a.
    EXPECT_STREQ(r->GetFileName().c_str(), "Pos12-2024-a");
    r->FileName = GetExeDir() + "Posudky/Dum.pos";
    // The program's own folder is cut from the front of the path, so only the part below it
    // appears in the caption.
    EXPECT_STREQ(r->GetWindowCaption().c_str(), "Posudek - Posudky/Dum.pos");
    EXPECT_STREQ(r->GetExtension().c_str(), "*.pos");
    EXPECT_STREQ(r->GetFilter().c_str(), "Posudky programu Vestora (*.pos)|*.pos|Všechny soubory (*.*)|*.*");
    EXPECT_STREQ(r->GetTitle().c_str(), "posudek");
}

// A null methodology acts as a wildcard on both sides: an entry stored with null disables the
// variant under every methodology, and a query with null matches an entry for any of them.
TEST(ReviewTree, DisabledVariants)
{
    std::unique_ptr<TKaReview> r(new TKaReview());
    TKaMMethod* m640 = GetMethodologyVyhlaska640();
    TKaMMethod* m452 = GetMethodologyVyhlaska452();
    r->DisabledVariants.push_back({V("Budova 640"), m640});
    r->DisabledVariants.push_back({V("Hala 640"), nullptr});
    EXPECT_TRUE(r->IsVariantDisabled(V("Budova 640"), m640));
    EXPECT_TRUE(r->IsVariantDisabled(V("Budova 640"), nullptr));
    // Budova 640 was disabled for the 640 methodology only, so asking with the 452 one finds no
    // match.
    EXPECT_FALSE(r->IsVariantDisabled(V("Budova 640"), m452));
    EXPECT_TRUE(r->IsVariantDisabled(V("Hala 640"), m452));
    EXPECT_FALSE(r->IsVariantDisabled(V("Chata 640"), nullptr));
}

TEST(ReviewTree, ObjectsOfTheBankBundles)
{
    std::unique_ptr<TKaReview> r(new TKaReview(GetReviewTypeQuorvia()));
    TKaList* bundle = r->ReviewData.GetBundle("ObjectsF");
    ASSERT_NE(bundle, nullptr);
    auto* o = new TKaObject();
    o->Review = r.get();
    o->SetSection(r->ReviewType->FindSectionByGroup("SG_POROVNANI"));
    o->GetMethod(0)->InputData.SetDouble("Cena", 77.0);
    bundle->Insert(o);
    EXPECT_EQ(r->FindObjectBySection("SG_POROVNANI", true), o);
    // The flag chooses where to search: the object lies in ObjectsF and is found with true, but
    // not with false.
    EXPECT_EQ(r->FindObjectBySection("SG_POROVNANI", false), nullptr);
    EXPECT_EQ(r->FindObjectBySection("SG_OBJEKTY", true), nullptr);
    TKaDataObject* data = r->FindObjectMethodData("SG_POROVNANI", true);
    ASSERT_NE(data, nullptr);
    EXPECT_DOUBLE_EQ(data->GetDouble("Cena"), 77.0);
    // Returns the address of the object's own data and not a copy, so a caller that writes through
    // it changes the object.
    EXPECT_EQ(r->FindObjectDataInBundle("SG_POROVNANI", "ObjectsF"), &o->Data);
    EXPECT_EQ(r->FindObjectDataInBundle("SG_POROVNANI", "Neni"), nullptr);
}

TEST(ReviewTree, MissingLexiconRefusesTheReview)
{
    BoxRecorder boxes;
    // Makes the lexicon factory fail as if nothing were installed. The review fetches its lexicon
    // through this factory while it is being constructed.
    vestora_test::ScopedHook hook(SetReviewLexikonFactory, [](std::shared_ptr<ILexikon>&) -> LexResult { return LEX_E_NOTFOUND; });
    try {
        TKaReview r(GetReviewTypeVyhlaska640());
        // ADD_FAILURE records the failure without leaving the test, so the hook is still restored
        // below.
        ADD_FAILURE() << "review created";
    } catch (const EKaException& e) {
        // The exception carries an empty text because the explanation goes to the message box; a
        // handler cannot learn the cause from Message.
        EXPECT_STREQ(e.Message.c_str(), "");
    }
    // The real factory must be back before the next review is built, or that one would be refused
    // too.
    hook.Restore();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.LastText(), "Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován.");
    EXPECT_EQ(boxes.LastCaption(), "Chyba");
    std::unique_ptr<TKaReview> fine(new TKaReview());
    EXPECT_TRUE(fine->GetLexikon().IsBound());
}

// The name puts titles first and the sort name puts them last after a comma. A company shows only
// in the combined text, joined to a person by a comma. House numbers CP and CO are joined by a
// slash, and without a street the town takes its place in the street line.
TEST(AddressFormatting, PersonAndAddressTexts)
{
    struct Case {
        std::vector<std::pair<const char*, const char*>> items;
        const char* name;
        const char* sortName;
        const char* personOrCompany;
        const char* street;
        const char* town;
    } cases[] = {
        {{{"Titul pred", "Ing."}}, "Ing.", "Ing.", "Ing.", "", ""},
        {{{"Prijmeni", "Novák"}, {"Jmeno", "Jan"}, {"Titul pred", "Ing."}},
         "Ing. Jan Novák", "Novák Jan, Ing.", "Ing. Jan Novák", "", ""},
        {{{"Spolecnost", "Stavby s.r.o."}}, "", "", "Stavby s.r.o.", "", ""},
        {{{"Spolecnost", "Stavby s.r.o."}, {"Prijmeni", "Novák"}}, "Novák", "Novák", "Stavby s.r.o., Novák", "", ""},
        {{{"CP", "12"}, {"CO", "3a"}}, "", "", "", "12 / 3a", ""},
        {{{"Ulice", "Dlouhá"}, {"CO", "5"}}, "", "", "", "Dlouhá 5", ""},
        {{{"Mesto", "Brno"}, {"CP", "7"}, {"PSC", "60200"}}, "", "", "", "Brno 7", "60200 Brno"},
        {{{"Mesto", "Brno"}}, "", "", "", "Brno", "Brno"},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps items of the previous row from leaking in; items a row
        // does not set stay empty.
        TKaDataClassObject a(&DC_ADRESA);
        for (const auto& [item, value] : c.items)
            a.SetString(item, value);
        EXPECT_STREQ(FormatPersonName(&a).c_str(), c.name);
        EXPECT_STREQ(FormatPersonSortName(&a).c_str(), c.sortName);
        EXPECT_STREQ(FormatPersonOrCompany(&a).c_str(), c.personOrCompany);
        EXPECT_STREQ(FormatAddressStreet(&a).c_str(), c.street);
        EXPECT_STREQ(FormatAddressTown(&a).c_str(), c.town);
    }
    EXPECT_STREQ(FormatPersonName(nullptr).c_str(), "");
}

}  // namespace
