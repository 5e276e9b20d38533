// The variant of an object, chosen in its window as the valuer chooses it: a
// click on the variant choice of the header and an item of its menu. A
// change that would drop what the valuer entered (the new variant's class
// has no place for it) asks first, and "Ne" keeps the variant and every
// entry; a change that drops nothing asks nothing. The same holds in the
// item dialog of a building valued in parts, whose choice names each kind
// once.
#include <algorithm>
#include <string>
#include <vector>

#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaListView.h"
#include "KindsFixture.h"
#include "frames/buildings/FBudovaFrame.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FMultistavbaFrame.h"
#include "frames/buildings/FStudnaFrame.h"
#include "methods/BuildingElements.h"
#include "methods/Multistavba.h"
#include "methods/RDDomky.h"
#include "methods/Studny.h"
#include "platform/vcl/Menus.h"
#include "shell/FHeaderFrame.h"

using kindstest::KindFrameTest;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

const char* const kVariantChangeQuestion = "Změnou varianty se ztratí zadané údaje. Pokračovat?";

class VariantChangeTest : public KindFrameTest {
protected:
    void TearDown() override
    {
        while (TFObjekt4Multi* d = LastPartDialog()) {
            if (KalixBasedApplication)
                KalixBasedApplication->DeleteWnd(d);
            delete d;
        }
        KindFrameTest::TearDown();
    }
    // Clicks the variant choice and takes the item of its menu with the
    // caption; the captions the menu offered are kept in `offered`. An
    // empty caption takes nothing (the menu is closed).
    bool ChooseVariant(TFHeaderFrame* header, const std::string& caption)
    {
        TKaSelection* sel = header->VarSelection;
        offered.clear();
        bool picked = false;
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            TMenuItem* chosen = nullptr;
            for (int i = 0; i < m->Items()->Count(); ++i) {
                TMenuItem* item = m->Items()->Items(i);
                offered.push_back(Raw(item->Caption));
                if (!chosen && !caption.empty() && Raw(item->Caption) == caption && item->Enabled && item->Visible)
                    chosen = item;
            }
            picked = chosen != nullptr;
            return chosen;
        });
        VclTest::Click(sel, 5, 5);
        VclTest::ProcessMessages();
        return picked;
    }
    static std::string ShownVariant(TFHeaderFrame* header)
    {
        TKaString text;
        header->VarSelection->GetText(text);
        return Raw(text);
    }
    // A house as the valuer left it: a storey, a row of enclosed space, an
    // attic, an annex, a level ticked in the equipment and the age; then
    // the window opened anew on it, as after saving and reopening.
    TFDomekFrame* OpenEnteredHouse()
    {
        if (!Open<TFDomekFrame>("Domek ", 10))
            return nullptr;
        TKaDataObject* in = Input();
        auto* storey = new TKaDataClassObject(&DC_PODLAZI);
        storey->SetString("Nazev", "1. NP");
        storey->SetExpression("Plocha", TKaExpression("120"));
        storey->SetDouble("Vyska", 2.8);
        in->GetList("Podlazi")->Insert(storey);
        auto* space = new TKaDataClassObject(&DC_OP);
        space->SetString("Nazev", "1. NP");
        space->SetExpression("OP", TKaExpression("12*10*3"));
        in->GetList("OP")->Insert(space);
        in->SetByte("Podkrovi", 1);
        in->SetBool("Is pristavba", true);
        auto* annex = new TKaDataClassObject(&DC_PRISTAVBA);
        annex->SetString("Nazev", "Kůlna");
        in->GetList("Pristavba")->Insert(annex);
        EXPECT_GT(in->GetList("Vybaveni")->GetSize(), 0);
        in->GetList("Vybaveni")->GetItem(0)->GetInternalData()->SetBool("S3", true);
        in->SetWord("Opotrebeni.Stari", 20);
        if (!ReopenWindow())
            return nullptr;
        return dynamic_cast<TFDomekFrame*>(window->MethodFrame());
    }
    // Everything the house above was given, read from its input.
    void ExpectHouseEntries()
    {
        TKaDataObject* in = Input();
        ASSERT_EQ(in->TestData("Podlazi"), DT_LIST);
        ASSERT_EQ(in->GetList("Podlazi")->GetSize(), 1);
        EXPECT_EQ(Raw(in->GetList("Podlazi")->GetItem(0)->GetInternalData()->GetString("Nazev")), "1. NP");
        ASSERT_EQ(in->GetList("OP")->GetSize(), 1);
        EXPECT_EQ(Raw(in->GetList("OP")->GetItem(0)->GetInternalData()->GetExpression("OP")), "12*10*3");
        EXPECT_EQ(in->GetByte("Podkrovi"), 1);
        EXPECT_TRUE(in->GetBool("Is pristavba"));
        ASSERT_EQ(in->GetList("Pristavba")->GetSize(), 1);
        EXPECT_EQ(Raw(in->GetList("Pristavba")->GetItem(0)->GetInternalData()->GetString("Nazev")), "Kůlna");
        EXPECT_TRUE(in->GetList("Vybaveni")->GetItem(0)->GetInternalData()->GetBool("S3"));
        EXPECT_EQ(in->GetWord("Opotrebeni.Stari"), 20);
    }
    TFObjekt4Multi* LastPartDialog()
    {
        TFObjekt4Multi* found = nullptr;
        for (int i = 0; Application && i < Application->ComponentCount(); ++i)
            if (auto* d = dynamic_cast<TFObjekt4Multi*>(Application->Components(i)))
                found = d;
        return found;
    }
    // A part added through the add line of the building's list of parts.
    TFObjekt4Multi* AddPart(TFMultistavbaFrame* f)
    {
        TKaListView* view = f->KaListView1;
        view->GetData();
        const int last = view->Items()->Count() - 1;
        if (last < 0)
            return nullptr;
        const TRect r = view->ItemRect(last);
        VclTest::DoubleClick(view, r.left + 20, (r.top + r.bottom) / 2);
        VclTest::ProcessMessages();
        TFObjekt4Multi* dialog = LastPartDialog();
        if (dialog)
            VclTest::ShowAndActivate(dialog);
        return dialog;
    }
    std::vector<std::string> offered;
};

// "Studna" chosen by mistake for a house with its entries: the question
// comes first. "Ne": the house keeps its variant, its frame and every entry,
// and the choice shows "Rodinný dům" again. "Ano": the well's frame, and of
// the house only what a well has too (its age) stays.
TEST_F(VariantChangeTest, AChangeThatWouldDropEntriesAsksFirst)
{
    struct Case {
        const char* answer;
        int id;
    } cases[] = {{"Ne", KaBox::IdNo}, {"Ano", KaBox::IdYes}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TFDomekFrame* house = OpenEnteredHouse();
        ASSERT_NE(house, nullptr);
        ASSERT_EQ(ShownVariant(window->FHeaderFrame1), "Rodinný dům");
        boxes.Clear();
        boxes.answers = {c.id};
        ASSERT_TRUE(ChooseVariant(window->FHeaderFrame1, "Studna"));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], kVariantChangeQuestion);
        EXPECT_EQ(boxes.captions[0], "Upozornění");
        EXPECT_EQ(boxes.flags[0] & 0xF, unsigned(KaBox::YesNo));
        TKaMethod* method = object->GetMethod(0);
        if (c.id == KaBox::IdNo) {
            EXPECT_EQ(std::string(method->GetVariant()->Id), "Domek 640");
            EXPECT_EQ(method->GetInputData()->GetDataClass(), &DC_DOMKY);
            EXPECT_EQ(window->MethodFrame(), house);
            EXPECT_EQ(object->GetData()->GetWord("Variant index"), 3);
            EXPECT_EQ(ShownVariant(window->FHeaderFrame1), "Rodinný dům");
            ExpectHouseEntries();
            Screenshot(window, "variant_change_answered_no");
        } else {
            EXPECT_EQ(std::string(method->GetVariant()->Id), "Studna 640");
            EXPECT_EQ(method->GetInputData()->GetDataClass(), &DC_STUDNA);
            EXPECT_NE(dynamic_cast<TFStudnaFrame*>(window->MethodFrame()), nullptr);
            EXPECT_EQ(ShownVariant(window->FHeaderFrame1), "Studna");
            EXPECT_EQ(Input()->TestData("Podlazi"), 0);
            EXPECT_EQ(Input()->GetWord("Opotrebeni.Stari"), 20);
            Screenshot(window, "variant_change_answered_yes");
        }
        CloseWindow();
    }
}

// What a change that drops nothing is: a new object (a building, as it is
// added) made a house, the house a well and the well a house again, nothing
// entered but what the frames fill in by themselves; and a house with its
// entries made a chalet (one class holds both). None asks, and the chalet
// keeps every entry of the house.
TEST_F(VariantChangeTest, AChangeThatDropsNothingAsksNothing)
{
    ASSERT_NE(Open<TFBudovaFrame>("Budova ", 10), nullptr);
    VclTest::ShowAndActivate(window);
    boxes.Clear();
    const struct {
        const char* caption;
        const char* id;
    } steps[] = {{"Rodinný dům", "Domek 640"}, {"Studna", "Studna 640"}, {"Rodinný dům", "Domek 640"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.caption);
        ASSERT_TRUE(ChooseVariant(window->FHeaderFrame1, step.caption));
        EXPECT_TRUE(boxes.texts.empty()) << vestora_test::Utf8(TKaString(boxes.texts[0].c_str()));
        EXPECT_EQ(std::string(object->GetMethod(0)->GetVariant()->Id), step.id);
        EXPECT_EQ(ShownVariant(window->FHeaderFrame1), step.caption);
    }
    CloseWindow();

    ASSERT_NE(OpenEnteredHouse(), nullptr);
    boxes.Clear();
    ASSERT_TRUE(ChooseVariant(window->FHeaderFrame1, "Chata"));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(std::string(object->GetMethod(0)->GetVariant()->Id), "Chata 640");
    ExpectHouseEntries();
}

// A part of a building valued in parts, given its storey and made a well by
// mistake in its item dialog: the same question, and "Ne" keeps the part a
// building with its storey.
TEST_F(VariantChangeTest, APartsVariantChangeAsksTooAndNoKeepsThePart)
{
    auto* f = Open<TFMultistavbaFrame>("Stavba z více konstrukčních systémů ", 10);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    TFObjekt4Multi* dialog = AddPart(f);
    ASSERT_NE(dialog, nullptr);
    TKaMethod* part = dialog->CurrentMethod();
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(std::string(part->GetVariant()->Id), "Budova 640");
    auto* storey = new TKaDataClassObject(&DC_PODLAZI);
    storey->SetString("Nazev", "Sklad");
    storey->SetExpression("Plocha", TKaExpression("80"));
    part->GetInputData()->GetList("Podlazi")->Insert(storey);
    boxes.Clear();
    boxes.answers = {KaBox::IdNo};
    ASSERT_TRUE(ChooseVariant(dialog->FHeaderFrame1, "Studna"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], kVariantChangeQuestion);
    EXPECT_EQ(std::string(part->GetVariant()->Id), "Budova 640");
    ASSERT_EQ(part->GetInputData()->GetList("Podlazi")->GetSize(), 1);
    EXPECT_EQ(Raw(part->GetInputData()->GetList("Podlazi")->GetItem(0)->GetInternalData()->GetString("Nazev")),
              "Sklad");
    EXPECT_NE(dynamic_cast<TFBudovaFrame*>(dialog->MethodFrame()), nullptr);
    EXPECT_EQ(ShownVariant(dialog->FHeaderFrame1), "Budova");
    Screenshot(dialog, "variant_change_part_answered_no");
}

// The variant choice of a part offers each kind once: the comparison
// method's garage and chalet are told from the cost method's.
TEST_F(VariantChangeTest, APartsVariantChoiceNamesEachKindOnce)
{
    auto* f = Open<TFMultistavbaFrame>("Stavba z více konstrukčních systémů ", 10);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    TFObjekt4Multi* dialog = AddPart(f);
    ASSERT_NE(dialog, nullptr);
    ChooseVariant(dialog->FHeaderFrame1, "");
    ASSERT_FALSE(offered.empty());
    for (const char* name : {"Garáž", "Chata", "Byt v budově", "Garáž - porovnávací metoda",
                             "Chata - porovnávací metoda", "Byt - porovnávací metoda"})
        EXPECT_EQ(std::count(offered.begin(), offered.end(), std::string(name)), 1) << name;
    std::vector<std::string> sorted = offered;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

}  // namespace
