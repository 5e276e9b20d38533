// The building-kind frames in real object windows of the decree reviews,
// opened the way the program opens them: the sub-frames set up for each
// decree, the classification lists, the flats' share and floor areas.
#include <string>

#include "../../methods/FakeLexikon.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/lists/KaGrid.h"
#include "methods/BuildingElements.h"
#include "frames/buildings/BuildingFrames.h"
#include "frames/buildings/FBudovaFrame.h"
#include "frames/buildings/FBytBudovaFrame.h"
#include "frames/buildings/FBytPodlaziFrame.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FNedostavbaFrame.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FKPamatkaFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FPodlaziFrame.h"
#include "frames/buildings/FRadonFrame.h"
#include "methods/BudovyAHaly.h"
#include "model/DecreeIndex.h"
#include "model/ReviewTypes.h"
#include "platform/vcl/ComCtrls.h"
#include "shell/FObjekt.h"
#include "shell/ShellFixture.h"
#include "KindsFixture.h"

using kindstest::KindFrameTest;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

// Each table row opens its own window, is checked and is closed again, so the frames read belong
// to the decree just opened. Row {6, 0, 1, 1, true} expects the monument frame in mode 0, the
// correction and radon frames in mode 1 and KaCheckBox2 shown. Decree 10 is the one row that
// expects the box hidden.
TEST_F(KindFrameTest, BuildingSubFramesFollowTheDecree)
{
    struct Case {
        unsigned char d;
        int monument, correction, radon;
        bool foundations;
    };
    for (const Case& c : {Case{1, 2, 0, 0, true}, Case{3, 1, 0, 1, true}, Case{6, 0, 1, 1, true},
                          Case{8, 0, 2, 1, true}, Case{10, 0, 3, 1, false}}) {
        // The cast prints the decree as a number; an unsigned char would be streamed as a
        // character.
        SCOPED_TRACE(int(c.d));
        auto* f = Open<TFBudovaFrame>("Budova ", c.d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->SetUpDecree(), c.d);
        EXPECT_EQ(f->FKPamatkaFrame1->Mode(), c.monument);
        EXPECT_EQ(f->FKorekceKPFrame1->Mode(), c.correction);
        EXPECT_EQ(f->FRadonFrame1->Mode(), c.radon);
        EXPECT_EQ(f->KaCheckBox2->Visible(), c.foundations);
        // A whole building has the storey frame and no flat storey frame;
        // FlatFloorAreaCaptionsFollowTheDecree checks the reverse pair.
        EXPECT_NE(f->FPodlaziFrame1, nullptr);
        EXPECT_EQ(f->FBytPodlaziFrame1, nullptr);
        EXPECT_EQ(Input()->GetList("Vybaveni")->GetSize(), 26);
        if (c.d == 1 || c.d == 10)
            Screenshot(window, c.d == 1 ? "kind_budova_178" : "kind_budova_640");
        CloseWindow();
    }
}

TEST_F(KindFrameTest, PurposeListsFollowTheDecreeAndKind)
{
    auto* f = Open<TFBudovaFrame>("Budova ", 10);
    ASSERT_NE(f, nullptr);
    // The entries are refreshed before CreateText reads them; the other tests keep the same order.
    f->KaSelection1->UpdateParams();
    TKaString t;
    // The key is a position and not a letter offset: key 18 carries "Z.", though counting from A
    // as 0 would give 25.
    EXPECT_TRUE(f->KaSelection1->CreateText(&t, 18));
    EXPECT_EQ(Raw(t), "Z. skladování a úprava zemědělských produktů");
    f->KaSelection2->UpdateParams();
    EXPECT_TRUE(f->KaSelection2->CreateText(&t, 7));
    EXPECT_EQ(Raw(t), "dřevěná na bázi dřevní hmoty");
    CloseWindow();

    auto* h = Open<TFHalaFrame>("Hala ", 1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Input()->GetList("Vybaveni")->GetSize(), 25);
    h->KaSelection1->UpdateParams();
    EXPECT_TRUE(h->KaSelection1->CreateText(&t, 0));
    EXPECT_EQ(Raw(t), "A. věda, osvěta a kultura");
    // The hall list of decree 1 has no entry 13, which CreateText reports by returning false.
    EXPECT_FALSE(h->KaSelection1->CreateText(&t, 13));
    Screenshot(window, "kind_hala_178");
}

// The order 2, 0, 2, 1 makes the tab appear, vanish, appear and vanish again, so both ways of
// leaving method 2 and the way back to it are covered.
TEST_F(KindFrameTest, AnalyticTabFollowsTheDepreciationMethod)
{
    auto* f = Open<TFBudovaFrame>("Budova ", 10);
    ASSERT_NE(f, nullptr);
    TKaSelection* method = f->FOpotrebeniFrame1->KaSelection1;
    for (int key : {2, 0, 2, 1}) {
        // SetData takes an address, so a copy is passed and key stays fixed for the comparisons
        // below.
        int value = key;
        method->SetData(&value, sopWrite);
        VclTest::ProcessMessages();
        EXPECT_EQ(Input()->GetByte("Opotrebeni.Opotrebeni typ"), key);
        EXPECT_EQ(f->TabSheet4->TabVisible(), key == 2) << key;
    }
}

TEST_F(KindFrameTest, FlatFloorAreaCaptionsFollowTheDecree)
{
    struct Case {
        const char* stem;
        unsigned char d;
        const char* label;
    };
    // Both stems expect the same caption for the same decree: the cellars are named under decree
    // 10 and not under decree 8, whether the flat is in a building or a hall.
    for (const Case& c : {Case{"Byt v budově ", 8, "Podlahové plochy teras:"},
                          Case{"Byt v budově ", 10, "Podlahové plochy teras a sklepů:"},
                          Case{"Byt v hale ", 8, "Podlahové plochy teras:"},
                          Case{"Byt v hale ", 10, "Podlahové plochy teras a sklepů:"}}) {
        SCOPED_TRACE(std::string(c.stem) + DecreeShortNumber(c.d));
        // One type, TFBudovaKindFrame, serves both stems, as it holds the members compared here.
        auto* f = Open<TFBudovaKindFrame>(c.stem, c.d);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->FBytPodlaziFrame1, nullptr);
        EXPECT_EQ(f->FPodlaziFrame1, nullptr);
        EXPECT_EQ(Raw(f->FBytPodlaziFrame1->KaLabel3->Caption()), c.label);
        // Modes 2 and 3 are the ones the whole building expects for decrees 8 and 10 in
        // BuildingSubFramesFollowTheDecree.
        EXPECT_EQ(f->FKorekceKPFrame1->Mode(), c.d == 10 ? 3 : 2);
        // The stem is made a std::string because == on two char pointers would compare addresses,
        // not text.
        if (c.d == 10 && std::string(c.stem) == "Byt v budově ")
            Screenshot(window, "kind_byt_budova_640");
        CloseWindow();
    }
}

// The handler is called directly with a value, so nothing is typed into the edits. Zero passes in
// KaIntEdit2 and is refused in KaIntEdit3, where 1 passes; -1 is refused in KaIntEdit2.
TEST_F(KindFrameTest, FlatShareRefusesAZeroDenominator)
{
    auto* f = Open<TFBytBudovaFrame>("Byt v budově ", 10);
    ASSERT_NE(f, nullptr);
    struct Case {
        TKaIntEdit* edit;
        int value;
        bool ok;
    };
    for (const Case& c : {Case{f->KaIntEdit2, 1, true}, Case{f->KaIntEdit3, 0, false}, Case{f->KaIntEdit2, 0, true},
                          Case{f->KaIntEdit3, 1, true}, Case{f->KaIntEdit2, -1, false}}) {
        TKaString message;
        // The result starts as true for each case, so a refusal can only come from the handler,
        // and one case cannot leak into the next.
        bool result = true;
        c.edit->OnValidate(c.edit, c.value, message, result);
        EXPECT_EQ(result, c.ok) << c.value;
        // A refusal must also bring a text for the user.
        if (!c.ok)
            EXPECT_FALSE(message.IsEmpty());
    }
}

TEST_F(KindFrameTest, FlatAreasShowTheirFormulas)
{
    auto* f = Open<TFBytBudovaFrame>("Byt v budově ", 10);
    ASSERT_NE(f, nullptr);
    TKaGrid* g = f->FBytPodlaziFrame1->KaGrid1;
    ASSERT_EQ(g->RowCount(), 1);
    EXPECT_EQ(Raw(g->Cells(3, 0)), ";= ??? m2");
    // The row is handed to the list by Insert and is not deleted here.
    auto* row = new TKaDataClassObject(&DC_PLOCHA);
    row->SetString("Nazev", "pokoj");
    row->SetExpression("Plocha", TKaExpression("4*5,5"));
    Input()->GetList("Plocha")->Insert(row);
    // The row went straight into the data, so the grid has to read the list again before it can
    // show it.
    g->GetData();
    // Two rows are the new area and the one that was there with no area stored.
    ASSERT_EQ(g->RowCount(), 2);
    EXPECT_EQ(Raw(g->Cells(1, 0)), "pokoj");
    // The cell holds the expression, a semicolon and the result. The first eight characters are
    // "4*5,5;= ", with the decimal comma kept as entered; 4 times 5.5 gives the 22 sought below,
    // and searching for it leaves the number's format open.
    EXPECT_EQ(Raw(g->Cells(3, 0)).substr(0, 8), "4*5,5;= ");
    EXPECT_NE(Raw(g->Cells(3, 0)).find("22"), std::string::npos);
}

TEST_F(KindFrameTest, GarageUpTo173ShowsTheStandardElements)
{
    auto* g = Open<TFGarazFrame>("Garáž ", 5);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Input()->GetList("Vybaveni")->GetSize(), 12);
    EXPECT_TRUE(g->VybaveniPanel->Visible());
    // The walls' standard description of a brick garage without roof space.
    EXPECT_EQ(Raw(g->VybaveniLabel[1]->Caption()), "Zděné, betonové tl. 15 - 30 cm");
    // Every one of the twelve elements shows a caption: the elements whose
    // standard the tables do not describe say so instead of standing empty.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(g->VybaveniLabel[i]->Visible());
        // Element 1, the walls, is left out because its own description was checked above.
        if (i != 1) {
            EXPECT_EQ(Raw(g->VybaveniLabel[i]->Caption()),
                      "popis standardu není v tabulkách programu, viz příloha vyhlášky");
        }
    }
    // A metal garage has its own walls.
    int metal = 1;
    g->KaSelection1->SetData(&metal, sopWrite);
    VclTest::ProcessMessages();
    EXPECT_EQ(Raw(g->VybaveniLabel[1]->Caption()), "Kovová kostra opláštěná plechem");
    metal = 0;
    g->KaSelection1->SetData(&metal, sopWrite);
    VclTest::ProcessMessages();
    EXPECT_FALSE(g->TabSheet3->TabVisible());
    EXPECT_FALSE(g->TabSheet4->TabVisible());
    EXPECT_FALSE(g->K4ManualPanel->Visible());
    EXPECT_EQ(g->FNedostavbaFrame1->Mode(), 1);
    EXPECT_EQ(g->FKPFrame1->Mode(), 2);
    // Only the linear method and the expert estimate.
    g->FOpotrebeniFrame1->KaSelection1->UpdateParams();
    TKaString t;
    // Key 2 is the method that shows the analytic tab in AnalyticTabFollowsTheDepreciationMethod.
    // Decree 5 does not offer it to a garage; decree 6 below does.
    EXPECT_FALSE(g->FOpotrebeniFrame1->KaSelection1->CreateText(&t, 2));
    Screenshot(window, "kind_garaz_173");
    CloseWindow();

    // One decree later the expectations turn round: the element panel is hidden, TabSheet3 is
    // shown and the unfinished-building frame goes from mode 1 to 0.
    auto* g6 = Open<TFGarazFrame>("Garáž ", 6);
    ASSERT_NE(g6, nullptr);
    EXPECT_FALSE(g6->VybaveniPanel->Visible());
    EXPECT_TRUE(g6->TabSheet3->TabVisible());
    EXPECT_EQ(g6->FNedostavbaFrame1->Mode(), 0);
    EXPECT_EQ(g6->FKorekceKPFrame1->Mode(), 1);
    g6->FOpotrebeniFrame1->KaSelection1->UpdateParams();
    EXPECT_TRUE(g6->FOpotrebeniFrame1->KaSelection1->CreateText(&t, 2));
    Screenshot(window, "kind_garaz_338");
}

TEST_F(KindFrameTest, CottageAtticSetsTheRoofSpace)
{
    auto* c = Open<TFChataFrame>("Chata ", 10);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Input()->GetList("Vybaveni")->GetSize(), 22);
    // Krov is cleared first, so the 1 read below must come from the attic selection.
    Input()->SetByte("Krov", 0);
    int attic = 2;
    c->KaSelection3->SetData(&attic, sopWrite);
    VclTest::ProcessMessages();
    EXPECT_EQ(Input()->GetByte("Krov"), 1);
    EXPECT_FALSE(c->KaSelection4->Visible());
    // Attic 0 brings KaSelection4 back, so hiding it is not final.
    attic = 0;
    c->KaSelection3->SetData(&attic, sopWrite);
    EXPECT_TRUE(c->KaSelection4->Visible());
    Screenshot(window, "kind_chata_640");
}

TEST_F(KindFrameTest, FamilyHouseRoofHidesTheAttic)
{
    auto* h = Open<TFDomekFrame>("Domek ", 10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Input()->GetList("Vybaveni")->GetSize(), 26);
    h->KaSelection1->UpdateParams();
    TKaString t;
    // This is an assertion because the next line reads the text that the call fills in.
    ASSERT_TRUE(h->KaSelection1->CreateText(&t, 0));
    EXPECT_EQ(Raw(t), "se šikmou nebo strmou střechou");
    int flat = 1;
    h->KaSelection1->SetData(&flat, sopWrite);
    EXPECT_FALSE(h->KaSelection6->Visible());
    flat = 0;
    h->KaSelection1->SetData(&flat, sopWrite);
    EXPECT_TRUE(h->KaSelection6->Visible());
    EXPECT_EQ(h->FKorekceKPFrame1->Mode(), 3);
    Screenshot(window, "kind_domek_640");
    CloseWindow();

    // Under decree 1 the same key 0 has another wording, so the text depends on the decree while
    // the stored key does not.
    auto* old = Open<TFDomekFrame>("Domek ", 1);
    ASSERT_NE(old, nullptr);
    old->KaSelection1->UpdateParams();
    ASSERT_TRUE(old->KaSelection1->CreateText(&t, 0));
    EXPECT_EQ(Raw(t), "se sklonitou střechou");
    EXPECT_EQ(old->FKPamatkaFrame1->Mode(), 2);
}

TEST_F(KindFrameTest, FlatInAHouseTakesKpByDecree)
{
    for (unsigned char d : {3, 4, 5, 10}) {
        auto* f = Open<TFBytDomekFrame>("Byt domek ", d);
        ASSERT_NE(f, nullptr);
        // Decrees 3 and 4 expect mode 1, decrees 5 and 10 mode 2.
        EXPECT_EQ(f->FKPFrame1->Mode(), d < 3 ? 0 : d < 5 ? 1 : 2) << int(d);
        ASSERT_NE(f->KaGrid1, nullptr);
        EXPECT_EQ(Raw(f->KaGrid1->Cells(3, 0)), ";= ??? m2");
        if (d == 10)
            Screenshot(window, "kind_byt_domek_640");
        CloseWindow();
    }
}

}  // namespace
