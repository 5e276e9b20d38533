// The bank's review type: sections, fifteen pages, callbacks through the
// bank edition's slots and icons that may be missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Kalix/core/Kastream.h"
#include "ModelTestSupport.h"
#include "support/ScopedHook.h"

using modeltest::DC_QZ_ODHAD_TEST;
using modeltest::DC_TEST_RESULT;

namespace {

// One expected page. The path is the page's DataPath and may be empty; the icon is given relative
// to the program folder, and the test puts that folder in front.
struct PageRow {
    std::int32_t id;
    const char* caption;
    const char* path;
    const char* icon;
    std::int32_t param1;
};

// The order matters, since rows are compared with the type's pages index by index. The ids do not
// follow it (30 is second), so code that wants a certain page has to search by id. The two yield
// pages differ in path and in param1, 0 and 1.
const PageRow kExpectedPages[15] = {
    {1, "Titulní strana", "", "Graphics/TitulniStrana.ico", -1},
    {30, "Identifikace nemovitosti", "", "Graphics/Identifikace.ico", -1},
    {3, "Místopis a rizika", "", "Graphics/Mistopis.ico", 0},
    {10, "Přehled jednotek", "Tabulka jednotek", "Graphics/PrehledJednotek.ico", -1},
    {19, "Přehled jednotek - \n\rbudoucí stav", "Tabulka jednotek", "Graphics/PrehledJednotek.ico", -1},
    {15, "Věcná hodnota", "", "Graphics/Stavba.ico", -1},
    {16, "Věcná hodnota - \n\rbudoucí stav", "", "Graphics/Stavba.ico", -1},
    {7, "Pozemky, příslušenství", "", "Graphics/PozPrisl.ico", -1},
    {14, "Porovnávací metoda", "", "Graphics/Porov.ico", -1},
    {8, "Výnosová metoda", "Výnosová metoda", "Graphics/Vynos.ico", 0},
    {18, "Výnosová metoda - \n\rbudoucí stav", "Výnosová metoda F", "Graphics/Vynos.ico", 1},
    {9, "Rekapitulace, obvyklá cena", "", "Graphics/Cena.ico", -1},
    {6, "Podklady a přílohy", "Podklady", "Graphics/Podklady.ico", -1},
    {11, "Protokoly o stavu stavby", "", "Graphics/Protokoly.ico", -1},
    {12, "Supervize", "Supervize", "Graphics/Supervize.ico", -1},
};

// Pins the names and numbers other code looks things up by. The type's Id 1025, for one, is also
// the value a new review carries in its Metodika item.
TEST(Quorvia, TypeRecord)
{
    TKaMReview* t = TKaRegReviewHierarchy::FindReview("REV_QUORVIA");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t, GetReviewTypeQuorvia());
    EXPECT_EQ(t->Id, 1025u);
    EXPECT_STREQ(t->ShortCaption, "Metodika Quorvia");
    EXPECT_STREQ(t->LongCaption, "Ocenění dle metodiky Quorvia a.s.");
    EXPECT_STREQ(t->TemplateName, "QZ Odhad");
    EXPECT_EQ(t->ReviewDataClass, &DC_QZ_ODHAD_TEST);
    EXPECT_EQ(t->StaticDataClass, &DC_STATIC_DATA_QZ);
    EXPECT_EQ(t->WindowCallback, OpenReviewWindowQZ);
    EXPECT_NE(t->CheckCallback, nullptr);
    EXPECT_NE(t->ValueCallback, nullptr);
    EXPECT_EQ(t->NotifyCallback, nullptr);
    ASSERT_EQ(t->Sections.size(), 2u);

    TKaMSection* costs = t->Sections[0];
    EXPECT_STREQ(costs->UniqueName, "ObjektyQZ");
    EXPECT_STREQ(costs->GroupId, "SG_OBJEKTY");
    EXPECT_STREQ(costs->Caption, "Ocenění nákladovou metodou");
    TKaMethodDesc* qzob = costs->Descriptors.at(0);
    EXPECT_STREQ(qzob->Name, "QZOb");
    EXPECT_STREQ(qzob->Caption, "Věcná hodnota");
    EXPECT_EQ(qzob->DecreeCode, 138);
    EXPECT_EQ(qzob->AlwaysUsed, 1);
    ASSERT_NE(qzob->Methodology, nullptr);
    EXPECT_EQ(qzob->Methodology->Kind, 1);
    EXPECT_STREQ(qzob->Variants.at(0)->Id, "Vecna THU");

    TKaMSection* comparison = t->Sections[1];
    EXPECT_STREQ(comparison->UniqueName, "QZPorovnání");
    EXPECT_STREQ(comparison->GroupId, "SG_POROVNANI");
    TKaMethodDesc* porov = comparison->Descriptors.at(0);
    EXPECT_STREQ(porov->Name, "QZPorov");
    EXPECT_STREQ(porov->Caption, "Tržní porovnávací cena");
    EXPECT_EQ(porov->DecreeCode, 255);
    EXPECT_EQ(porov->AlwaysUsed, 0);
    EXPECT_STREQ(porov->Methodology->Name, "Porovnávací hodnota");
    // The variant's caption is the same text as its id.
    EXPECT_STREQ(porov->VariantCaption(0), "POROVNAVACI_HODNOTA_VAR");
}

TEST(Quorvia, FifteenPagesInOrder)
{
    TKaMReview* t = GetReviewTypeQuorvia();
    ASSERT_EQ(t->Pages.size(), 15u);
    const TKaString exe = GetExeDir();
    for (int i = 0; i < 15; ++i) {
        const TKaReviewInterfaceItem* p = t->Pages[i];
        const PageRow& e = kExpectedPages[i];
        EXPECT_EQ(p->PageId, e.id) << i;
        EXPECT_STREQ(p->Caption, e.caption) << i;
        EXPECT_STREQ(p->DataPath, e.path) << i;
        EXPECT_STREQ(p->IconFile.c_str(), (exe + e.icon).c_str()) << i;
        EXPECT_EQ(p->Param1, e.param1) << i;
        EXPECT_EQ(p->Param2, -1) << i;
        EXPECT_EQ(p->Visible, 1) << i;
        EXPECT_EQ(p->Enabled, 1) << i;
        EXPECT_NE(p->Factory, nullptr) << i;
    }
    // The two yield pages share one factory.
    EXPECT_EQ(t->Pages[9]->Factory, t->Pages[10]->Factory);
    EXPECT_NE(t->Pages[0]->Factory, t->Pages[1]->Factory);
}

// Its value is not used; its address serves as a recognisable non-null frame pointer.
int gCalls = 0;
std::string gLastFactory;

// Fills a page slot for the test and notes that it ran. The returned pointer is no real frame and
// may only be compared, never dereferenced.
TFrame* TitulniStrana(TComponent*, TWinControl*)
{
    gLastFactory = "TitulniStrana";
    return reinterpret_cast<TFrame*>(&gCalls);
}

// A page's factory reads its slot at the time of the call. The type can therefore be registered
// while the slots are still empty, and a slot filled afterwards takes effect without registering
// the type again.
TEST(Quorvia, PageFactoriesCallTheSlotsFilledLater)
{
    TKaMReview* t = GetReviewTypeQuorvia();
    EXPECT_EQ(t->Pages[0]->Factory(nullptr, nullptr), nullptr);  // empty slot: no frame
    vestora_test::ScopedHook createQZTitulniStranaPage(QuorviaServices().CreateQZTitulniStranaPage, TitulniStrana);
    EXPECT_EQ(t->Pages[0]->Factory(nullptr, nullptr), reinterpret_cast<TFrame*>(&gCalls));
    EXPECT_EQ(gLastFactory, "TitulniStrana");
    // Each of these pages has its own slot: filling the one for the title page leaves the second
    // page without a frame.
    EXPECT_EQ(t->Pages[1]->Factory(nullptr, nullptr), nullptr);
    // The slots are global, so the empty one is put back for the tests that follow.
    createQZTitulniStranaPage.Restore();
}

TEST(Quorvia, ValueAndCheckCallbacksAreTheBanks)
{
    std::unique_ptr<TKaReview> r(new TKaReview(GetReviewTypeQuorvia()));
    EXPECT_EQ(r->GetResultData(), nullptr);
    TKaConsistList list;
    EXPECT_FALSE(r->IsConsistent(list));

    // The callbacks the bank's data model gave the type are the review's.
    TKaMReview* t = GetReviewTypeQuorvia();
    // Static because the lambda below captures nothing and can still reach it, and because the
    // pointer handed out must stay valid after the callback returns.
    static TKaDataClassObject view(&DC_TEST_RESULT);
    // The hooks change the type record although the review already exists. That the review sees
    // them shows that it calls through its type and keeps no callbacks of its own.
    vestora_test::ScopedHook buildQZOutputView(t->ValueCallback, [](TKaReview*, TKaDataObject** out) {
        // A data object the caller has already supplied is left in place; only a null pointer is
        // filled.
        if (!*out)
            *out = &view;
        return 0.0;
    });
    vestora_test::ScopedHook checkQZReviewConsistency(t->CheckCallback, [](TKaReview*, TKaConsistList& l) {
        l.AddWarning("Nemovitosti uvedené na záložce Identifikace nemovitostí nejsou ověřeny v katastru nemovitostí.",
                     "IsValidated");
        return 7;
    });
    EXPECT_EQ(r->GetResultData(), &view);
    // IsConsistent reduces the callback's 7 to true, while CheckConsistency passes the number on
    // unchanged.
    EXPECT_TRUE(r->IsConsistent(list));
    EXPECT_EQ(r->CheckConsistency(list), 7);
    EXPECT_TRUE(list.IsWarning());
    // The type record is shared by all bank reviews, so both callbacks go back before the test
    // ends.
    buildQZOutputView.Restore();
    checkQZReviewConsistency.Restore();
}

TEST(Quorvia, NewBankReview)
{
    std::unique_ptr<TKaReview> r(new TKaReview(GetReviewTypeQuorvia()));
    EXPECT_EQ(r->ReviewData.GetDword("Metodika"), 1025u);
    // The bank type stands outside the decrees, so none of their flags is raised and the decree
    // index is DECREE_NONE.
    for (const char* flag : {"Is178", "Is295", "Is279", "Is127", "Is173", "Is338", "Is325", "Is540", "Is452", "Is640"})
        EXPECT_FALSE(r->StaticData.GetBool(flag)) << flag;
    EXPECT_EQ(GetDecreeIndexOfReview(r.get()), DECREE_NONE);
    EXPECT_EQ(r->GetPages().size(), 15u);
    TKaReviewInterfaceItem* yieldFuture = r->FindPage(18);
    ASSERT_NE(yieldFuture, nullptr);
    EXPECT_STREQ(yieldFuture->DataPath, "Výnosová metoda F");
    EXPECT_EQ(yieldFuture->Param1, 1);
    // The page's DataPath has to name a data object that exists in a new review already, since the
    // page takes its data from there.
    EXPECT_NE(r->ReviewData.GetDataObject(yieldFuture->DataPath), nullptr);
    EXPECT_EQ(r->FindPage(8)->Param1, 0);

    // The comparison method can be switched off; the cost method is always used.
    TKaObject* cost = r->GetAlternative(0)->AddObject(r->ReviewType->Sections[0]);
    TKaObject* comparison = r->GetAlternative(0)->AddObject(r->ReviewType->Sections[1]);
    EXPECT_EQ(cost->GetMethod(0)->Descriptor->AlwaysUsed, 1);
    EXPECT_EQ(comparison->GetMethod(0)->Descriptor->AlwaysUsed, 0);
    comparison->GetMethod(0)->InputData.SetDouble("Cena", 300.0);
    cost->GetMethod(0)->InputData.SetDouble("Cena", 200.0);
    // Both methods count, 300 + 200 = 500. Switching off the comparison leaves the 200 of the cost
    // method.
    EXPECT_DOUBLE_EQ(r->GetAlternative(0)->GetPrice(), 500.0);
    comparison->SetMethodUsed(comparison->GetMethod(0)->Descriptor, false);
    EXPECT_DOUBLE_EQ(r->GetAlternative(0)->GetPrice(), 200.0);

    // Written and read back: the bundles' objects are attached too.
    auto* inBundle = new TKaObject();
    // The object is written with nothing but its section id. The review, the section and the
    // method with its default variant are all supplied when the review is read back.
    inBundle->Data.SetString("Section id", "QZPorovnání");
    r->ReviewData.GetBundle("Objects")->Insert(inBundle);
    TMemoryStream s;
    r->Write(&s);
    s.SetPosition(0);
    // Starts without a type; Read has to restore the type before the objects can find their
    // sections.
    std::unique_ptr<TKaReview> back(new TKaReview());
    back->Read(&s);
    EXPECT_EQ(back->GetReviewType(), GetReviewTypeQuorvia());
    TKaObject* found = back->FindObjectBySection("SG_POROVNANI", false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetReview(), back.get());
    EXPECT_EQ(found->GetMethodCount(), 1);
    EXPECT_STREQ(found->GetMethod(0)->Variant->Id, "POROVNAVACI_HODNOTA_VAR");
}

// Every type is built with all its pages, each bank page naming the file
// of its icon in the program's Graphics folder (the side bar draws it from
// there; a missing file leaves the page without one); a review's pages name
// the same files.
TEST(Quorvia, ThePagesNameTheirIconFiles)
{
    auto& reg = TKaRegReviewHierarchy::Instance();
    // Variants not marked Owned are gathered before the registry is cleared, because registering
    // the types again relies on them being there. They are put back by hand first.
    std::vector<TKaMVariant*> statics;
    for (TKaMVariant* v : reg.Variants)
        if (!v->Owned)
            statics.push_back(v);
    TKaRegReviewHierarchy::Clear();
    for (TKaMVariant* v : statics)
        reg.AddVariant(v);
    EXPECT_NO_THROW(RegisterReviewTypes());

    EXPECT_EQ(reg.Reviews.size(), 11u);
    // Fetched again after the rebuild: a type pointer taken before Clear must not be used any
    // more.
    TKaMReview* t = GetReviewTypeQuorvia();
    ASSERT_EQ(t->Pages.size(), 15u);
    const std::string graphics = std::string(GetExeDir().c_str()) + "Graphics/";
    for (int i = 0; i < 15; ++i) {
        const std::string file = t->Pages[i]->IconFile.c_str();
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the path begins with the Graphics folder.
        EXPECT_EQ(file.rfind(graphics, 0), 0u) << i << ": " << file;
        EXPECT_TRUE(file.ends_with(".ico")) << file;
    }
    // Index 11 is the recapitulation page, which the review below finds by its page id instead.
    EXPECT_EQ(std::string(t->Pages[11]->IconFile.c_str()), graphics + "Cena.ico");
    std::unique_ptr<TKaReview> r(new TKaReview(t));
    EXPECT_EQ(std::string(r->FindPage(QZ_PAGE_REKAPITULACE)->IconFile.c_str()), graphics + "Cena.ico");
}

}  // namespace
