// The growth frames in real object windows: each frame for every decree of
// its group, the grids' labels and minimum prices after a change of kind,
// the deduction limits and panels by decree, the newest frame's names,
// ages and plant picker, and the prices the growths calculation gives for
// what was entered.
#include <cmath>

#include "GrowthFixture.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/richtext/KaRichText.h"
#include "Kalix/lists/KaListView.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FOkrasne.h"
#include "frames/buildings/FVPodilFrame.h"
#include "frames/land/FPorosty1Frame.h"
#include "frames/land/FPorosty2Frame.h"
#include "frames/land/FPorosty3Frame.h"
#include "methods/Rounding.h"
#include "platform/vcl/ComCtrls.h"
#include "shell/MTextEditorFrame.h"
#include "platform/vcl/Streams.h"
#include "support/ScopedHook.h"

using growthtest::GrowthFrameTest;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

// The list the kind editor of a grid gets, as the grid's editor asks for it.
std::vector<std::uint32_t> EditorKeys(TKaGrid* g, int col, int row)
{
    std::vector<std::uint32_t> keys;
    if (!g->NewSelection(col, row))
        return keys;
    auto* sel = dynamic_cast<TKaSelection*>(g->Editor());
    if (!sel)
        return keys;
    sel->UpdateParams();
    for (const SelItem* i = sel->Params(); i && i->key != SEL_END; ++i)
        if (i->key != SEL_GROUP && i->key != SEL_GROUP_END)
            keys.push_back(i->key);
    return keys;
}

TEST_F(GrowthFrameTest, EachFrameOpensForEveryDecreeOfItsGroup)
{
    for (unsigned char d = 1; d <= 10; ++d) {
        SCOPED_TRACE(int(d));
        TFPorostyBaseFrame* f = nullptr;
        if (d <= 4)
            f = Open<TFPorosty1Frame>(d);
        else if (d <= 7)
            f = Open<TFPorosty2Frame>(d);
        else
            f = Open<TFPorosty3Frame>(d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Decree(), d);
        EXPECT_EQ(f->KaPageControl1->PageCount(), 8);
        EXPECT_EQ(Raw(f->KaPageControl1->ActivePage()->Caption()), "Zatřídění");
        EXPECT_EQ(Raw(f->KaPageControl1->Pages(7)->Caption()), "Popis");
        EXPECT_EQ(f->DataObject(), Input());
        EXPECT_EQ(f->ExtraDataObject(), object->GetData());
        const std::string name = "growth_frame_" + std::to_string(int(d));
        Screenshot(window, name.c_str());
    }
}

// ---------------------------------------------------------------------------
// Fruit rows: unit labels and minimum price by kind

TEST_F(GrowthFrameTest, FruitRowsOfTheOlderDecreesFollowTheirKind)
{
    for (unsigned char d = 1; d <= 4; ++d) {
        SCOPED_TRACE(int(d));
        auto* f = Open<TFPorosty1Frame>(d);
        ASSERT_NE(f, nullptr);
        TKaGrid* g = f->KaGrid1;
        // An empty list: one row of labels and empty values.
        ASSERT_EQ(g->RowCount(), 1);
        EXPECT_EQ(Cell(g, 2, 0), "Počet:");
        EXPECT_EQ(Cell(g, 3, 0), "");
        EXPECT_EQ(Cell(g, 10, 0), "Min. cena:");
        EXPECT_EQ(Cell(g, 12, 0), "Kč");

        // A row added by typing its quantity: "Min cena" without a value.
        ASSERT_TRUE(Type(g, 3, 0, "4"));
        ASSERT_EQ(Count("Ovocne"), 1);
        EXPECT_EQ(Row("Ovocne", 0)->GetByte("Min cena"), 0xFF);
        EXPECT_EQ(Cell(g, 11, 0), "");
        EXPECT_EQ(Cell(g, 3, 0), "4,00");

        // Raspberries are valued by area; the minimum price comes with the kind.
        ASSERT_TRUE(Choose(g, 0, 0, 55));
        EXPECT_EQ(Cell(g, 0, 0), "maliník");
        EXPECT_EQ(Cell(g, 2, 0), "Výměra:");
        EXPECT_EQ(Cell(g, 4, 0), "m2");
        EXPECT_EQ(Row("Ovocne", 0)->GetByte("Min cena"), FruitKindRow(d, 55));
        EXPECT_EQ(Cell(g, 11, 0), std::to_string(FruitKindRow(d, 55)));
        // A refill keeps the labels of the kind.
        g->GetData();
        EXPECT_EQ(Cell(g, 2, 0), "Výměra:");
        EXPECT_EQ(Cell(g, 4, 0), "m2");

        // Another kind: pieces; the typed minimum gives way to the kind's.
        ASSERT_TRUE(Type(g, 11, 0, "99"));
        EXPECT_EQ(Row("Ovocne", 0)->GetByte("Min cena"), 99);
        ASSERT_TRUE(Choose(g, 0, 0, 0));
        EXPECT_EQ(Cell(g, 2, 0), "Počet:");
        EXPECT_EQ(Cell(g, 4, 0), "ks");
        EXPECT_EQ(Row("Ovocne", 0)->GetByte("Min cena"), 120);
        EXPECT_EQ(Cell(g, 11, 0), "120");
        EXPECT_EQ(Cell(g, 0, 0), "jabloň vysokokmen");
        // The empty row stays the last.
        EXPECT_EQ(g->RowCount(), 2);
        EXPECT_EQ(Cell(g, 0, 1), "");
        EXPECT_EQ(Cell(g, 2, 1), "Počet:");
    }
    Screenshot(window, "growth_frame_4_fruit");
}

TEST_F(GrowthFrameTest, BothFruitGridsOfTheMiddleDecreesStartWithoutMinimum)
{
    for (unsigned char d = 5; d <= 7; ++d) {
        SCOPED_TRACE(int(d));
        auto* f = Open<TFPorosty2Frame>(d);
        ASSERT_NE(f, nullptr);
        f->KaPageControl1->SetActivePage(f->TabSheet2);
        for (TKaGrid* g : {f->KaGrid1, f->KaGrid7}) {
            ASSERT_TRUE(Type(g, 3, 0, "2"));
            EXPECT_EQ(Cell(g, 11, 0), "");
        }
        EXPECT_EQ(Row("Ovocne2", 0)->GetByte("Min cena"), 0xFF);
        // A kind the minimum-price look-up does not know gives 0, shown in the
        // grid where the kind changed.
        ASSERT_TRUE(Choose(f->KaGrid7, 0, 0, 16));
        EXPECT_EQ(Cell(f->KaGrid7, 0, 0), "višeň");
        EXPECT_EQ(Row("Ovocne2", 0)->GetByte("Min cena"), 0);
        EXPECT_EQ(Cell(f->KaGrid7, 11, 0), "0");
        EXPECT_EQ(Cell(f->KaGrid1, 11, 0), "");
        ASSERT_TRUE(Choose(f->KaGrid7, 0, 0, 0));
        EXPECT_EQ(Cell(f->KaGrid7, 11, 0), "120");
        EXPECT_EQ(Cell(f->KaGrid7, 0, 0), "jabloň - Vk");
        // The plantation grid offers its own kinds, the extensive one the
        // orchard kinds with quince and medlar.
        const std::vector<std::uint32_t> plantation = EditorKeys(f->KaGrid1, 0, 0);
        const std::vector<std::uint32_t> orchard = EditorKeys(f->KaGrid7, 0, 0);
        EXPECT_EQ(plantation.size(), 26u);
        EXPECT_EQ(orchard.size(), 50u);
        EXPECT_NE(std::find(orchard.begin(), orchard.end(), 63u), orchard.end());
        ASSERT_TRUE(Choose(f->KaGrid1, 0, 0, 55));
        EXPECT_EQ(Cell(f->KaGrid1, 2, 0), "Výměra:");
        f->KaGrid1->GetData();
        EXPECT_EQ(Cell(f->KaGrid1, 2, 0), "Výměra:");
        EXPECT_EQ(Cell(f->KaGrid1, 4, 0), "m2");
        if (d == 6)
            Screenshot(window, "growth_frame_6_fruit");
    }
}

TEST_F(GrowthFrameTest, ExtensiveOrchardOfTheNewestDecreesShowsRaspberriesByArea)
{
    auto* f = Open<TFPorosty3Frame>(10);
    ASSERT_NE(f, nullptr);
    f->KaPageControl1->SetActivePage(f->TabSheet2);
    TKaGrid* g = f->KaGrid7;
    ASSERT_TRUE(Type(g, 3, 0, "12,5"));
    ASSERT_TRUE(Choose(g, 0, 0, 55));
    EXPECT_EQ(Cell(g, 2, 0), "Výměra:");
    EXPECT_EQ(Cell(g, 4, 0), "m2");
    // "Min cena" is filled in but no column shows it.
    EXPECT_EQ(Row("Ovocne2", 0)->GetByte("Min cena"), FruitKindRow(10, 55));
    EXPECT_EQ(Cell(g, 10, 0), "Přirážka:");
    g->GetData();
    EXPECT_EQ(Cell(g, 2, 0), "Množství:");
    EXPECT_EQ(Cell(g, 3, 0), "13");
    EXPECT_EQ(Cell(g, 4, 0), "m2");
    // The empty row ends with the surcharge label, an empty cell and "%".
    EXPECT_EQ(Cell(f->KaGrid1, 10, 0), "Přirážka:");
    EXPECT_EQ(Cell(f->KaGrid1, 11, 0), "");
    EXPECT_EQ(Cell(f->KaGrid1, 12, 0), "%");
    // A plantation row of kind 41 has no grid text: the menu text.
    ASSERT_TRUE(Choose(f->KaGrid1, 0, 0, 41));
    EXPECT_EQ(Cell(f->KaGrid1, 0, 0), "meruňka");
    f->KaGrid1->GetData();
    EXPECT_EQ(Cell(f->KaGrid1, 0, 0), "meruňka");
    Screenshot(window, "growth_frame_10_fruit");
}

TEST_F(GrowthFrameTest, PassingThroughTheKindCellKeepsATypedMinimumAndName)
{
    auto* f = Open<TFPorosty1Frame>(4);
    ASSERT_NE(f, nullptr);
    TKaGrid* g = f->KaGrid1;
    ASSERT_TRUE(Choose(g, 0, 0, 0));
    EXPECT_EQ(Row("Ovocne", 0)->GetByte("Min cena"), 120);
    ASSERT_TRUE(Type(g, 11, 0, "99"));
    // The editor goes onto the kind and leaves it: the kind is stored again.
    ASSERT_TRUE(g->NewSelection(0, 0));
    ASSERT_TRUE(g->NewSelection(3, 0));
    EXPECT_EQ(Row("Ovocne", 0)->GetByte("Min cena"), 99);
    EXPECT_EQ(Cell(g, 11, 0), "99");
    // After a row above is deleted the row is still known by its kind.
    ASSERT_TRUE(Choose(g, 0, 1, 55));
    ASSERT_TRUE(Type(g, 11, 1, "7"));
    ASSERT_TRUE(g->DeleteLine(0));
    VclTest::ProcessMessages();
    ASSERT_EQ(Count("Ovocne"), 1);
    ASSERT_TRUE(g->NewSelection(0, 0));
    ASSERT_TRUE(g->NewSelection(3, 0));
    EXPECT_EQ(Row("Ovocne", 0)->GetByte("Min cena"), 7);

    auto* f3 = Open<TFPorosty3Frame>(9);
    ASSERT_NE(f3, nullptr);
    f3->KaPageControl1->SetActivePage(f3->TabSheet3);
    ASSERT_TRUE(Choose(f3->KaGrid5, 0, 0, 20));
    EXPECT_EQ(Raw(Row("Lesni", 0)->GetString("Jmeno")), "modřín evropský");
    ASSERT_TRUE(Type(f3->KaGrid5, 1, 0, "modříny u cesty"));
    ASSERT_TRUE(f3->KaGrid5->NewSelection(0, 0));
    ASSERT_TRUE(f3->KaGrid5->NewSelection(3, 0));
    EXPECT_EQ(Raw(Row("Lesni", 0)->GetString("Jmeno")), "modříny u cesty");
}

TEST_F(GrowthFrameTest, OrnamentalLabelsFollowTheKindAndADescriptionLeavesThem)
{
    auto* f = Open<TFPorosty1Frame>(3);
    ASSERT_NE(f, nullptr);
    TKaGrid* g = f->KaGrid4;
    ASSERT_TRUE(Choose(g, 0, 0, 13));
    EXPECT_EQ(Cell(g, 2, 0), "Délka:");
    EXPECT_EQ(Cell(g, 4, 0), "m");
    ASSERT_TRUE(Type(g, 1, 0, "habr"));
    EXPECT_EQ(Cell(g, 2, 0), "Délka:");
    ASSERT_TRUE(Choose(g, 0, 0, 15));
    EXPECT_EQ(Cell(g, 2, 0), "Výměra:");
    EXPECT_EQ(Cell(g, 4, 0), "m2");
    g->GetData();
    EXPECT_EQ(Cell(g, 2, 0), "Výměra:");
    ASSERT_TRUE(Choose(g, 0, 0, 3));
    EXPECT_EQ(Cell(g, 2, 0), "Počet:");
    EXPECT_EQ(Cell(g, 4, 0), "ks");
}

// ---------------------------------------------------------------------------
// Decrees 178/1994 to 127/1999: forest panels and limits

TEST_F(GrowthFrameTest, ForestPanelsAndLimitsFollowTheOlderDecrees)
{
    struct Case {
        unsigned char d;
        bool blackPine, other, position, accepts25;
        const char* title;
    };
    for (const Case& c : {Case{1, false, false, false, true, "Lesní porosty dle § 29 - § 32:"},
                          Case{2, true, true, false, false, "Lesní porosty dle § 29 - § 32:"},
                          Case{3, true, true, false, true, " Lesní porosty dle § 28 -  § 31:"},
                          Case{4, false, true, true, true, " Lesní porosty dle § 28 -  § 31:"}}) {
        SCOPED_TRACE(int(c.d));
        auto* f = Open<TFPorosty1Frame>(c.d);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->KaPanel7->Visible(), c.blackPine);
        EXPECT_EQ(f->KaPanel9->Visible(), c.other);
        EXPECT_EQ(f->KaPanel10->Visible(), c.position);
        EXPECT_TRUE(f->KaPanel8->Visible());
        EXPECT_EQ(Raw(f->KaLabel11->Caption()), c.title);
        if (!c.other)
            continue;
        f->KaPageControl1->SetActivePage(f->TabSheet3);
        VclTest::ProcessMessages();
        const std::size_t boxes = refusals.Boxes.size();
        f->KaIntEdit47->SetText("25");
        EXPECT_EQ(f->KaIntEdit47->SetData(nullptr, sopWrite), c.accepts25);
        EXPECT_EQ(Input()->GetByte("Srazky.%", 24), c.accepts25 ? 25 : 0);
        EXPECT_EQ(refusals.Boxes.size(), boxes + (c.accepts25 ? 0 : 1));
        if (c.d == 4)
            Screenshot(window, "growth_frame_4_forest");
    }
    // The first deduction panel: "Srazky.#8" has 20 as its limit.
    auto* f = Open<TFPorosty1Frame>(4);
    auto* e8 = dynamic_cast<TKaIntEdit*>(f->FindComponent("KaIntEditS8"));
    ASSERT_NE(e8, nullptr);
    EXPECT_EQ(Raw(e8->Reference()), "Srazky.#8");
    e8->SetText("21");
    EXPECT_FALSE(e8->SetData(nullptr, sopWrite));
    e8->SetText("20");
    EXPECT_TRUE(e8->SetData(nullptr, sopWrite));
    EXPECT_EQ(Input()->GetByte("Srazky.%", 8), 20);
    EXPECT_EQ(Raw(f->KaLabel7->Caption()),
              "Ocenění lesních porostů dle § 28 až 31 se provádí na kartě:  Lesní porosty");
}

// ---------------------------------------------------------------------------
// Decrees 173/2000 to 325/2002

TEST_F(GrowthFrameTest, OneVineyardGridAndOnePlantingGroupByDecree)
{
    for (unsigned char d = 5; d <= 7; ++d) {
        SCOPED_TRACE(int(d));
        auto* f = Open<TFPorosty2Frame>(d);
        ASSERT_NE(f, nullptr);
        const bool older = d == 5;
        EXPECT_EQ(f->KaPanel8->Visible(), older);
        EXPECT_EQ(f->KaPanel2->Visible(), !older);
        EXPECT_EQ(f->KaPanel12->Visible(), older);
        EXPECT_EQ(f->KaPanel13->Visible(), !older);
        TKaGrid* vine = older ? f->KaGrid8 : f->KaGrid2;
        EXPECT_EQ(vine->ColCount(), older ? 10 : 13);
        f->KaPageControl1->SetActivePage(f->TabSheet7);
        VclTest::ProcessMessages();
        EXPECT_EQ(EditorKeys(vine, 0, 0).size(), older ? 7u : 6u);
        f->KaPageControl1->SetActivePage(f->TabSheet6);
        VclTest::ProcessMessages();
        EXPECT_EQ(EditorKeys(f->KaGrid3, 0, 0), (std::vector<std::uint32_t>{0, 1, 2, 3}));
        f->KaPageControl1->SetActivePage(f->TabSheet7);
        VclTest::ProcessMessages();
        if (!older) {
            EXPECT_EQ(Cell(vine, 10, 0), "Přirážka:");
        }
        Screenshot(window, ("growth_frame_" + std::to_string(int(d)) + "_vinice").c_str());
        // The planting kind: the fifth button of the newer group stores 6.
        f->KaPageControl1->SetActivePage(f->TabSheet5);
        VclTest::ProcessMessages();
        TKaGroupBox* group = older ? f->KaGroupBox1 : f->KaGroupBox2;
        int v = older ? 4 : 6;
        EXPECT_TRUE(group->SetData(&v, sopWrite));
        EXPECT_EQ(Input()->GetByte("Druh okr"), v);
        if (!older) {
            auto* fifth = dynamic_cast<TKaRadioButton*>(f->FindComponent("KaGroupBox2R4"));
            ASSERT_NE(fifth, nullptr);
            EXPECT_EQ(fifth->Index, 6);
            EXPECT_EQ(Raw(fifth->Caption()),
                      "Stromořadí a doprovodná zeleň vodních toků, komunikací apod. ve volné krajině");
        }
        Screenshot(window, ("growth_frame_" + std::to_string(int(d)) + "_okrasne").c_str());
    }
}

TEST_F(GrowthFrameTest, PositionDeductionsHaveTheirLimitsFrom173)
{
    auto* f = Open<TFPorosty2Frame>(6);
    ASSERT_NE(f, nullptr);
    f->KaPageControl1->SetActivePage(f->TabSheet3);
    VclTest::ProcessMessages();
    auto* d1 = dynamic_cast<TKaDoubleEdit*>(f->FindComponent("KaDoubleEditD1"));
    ASSERT_NE(d1, nullptr);
    d1->SetText("8");
    EXPECT_FALSE(d1->SetData(nullptr, sopWrite));
    d1->SetText("6,5");
    EXPECT_TRUE(d1->SetData(nullptr, sopWrite));
    EXPECT_DOUBLE_EQ(Input()->GetDouble("D srazky.%", 1), 6.5);
    // Element 23 is the three-line row with limit 40, element 24 black pine.
    auto* e23 = dynamic_cast<TKaIntEdit*>(f->FindComponent("KaIntEditS23"));
    ASSERT_NE(e23, nullptr);
    EXPECT_EQ(e23->MaxValue(), 40);
    auto* e22 = dynamic_cast<TKaIntEdit*>(f->FindComponent("KaIntEditS22"));
    ASSERT_NE(e22, nullptr);
    EXPECT_EQ(e22->MaxValue(), 50);
    Screenshot(window, "growth_frame_6_forest");
}

// ---------------------------------------------------------------------------
// Decrees 540/2002 to 640/2004

TEST_F(GrowthFrameTest, NewestFrameNamesTheSpeciesAndWantsAnAgeOfOneYear)
{
    for (unsigned char d = 8; d <= 10; ++d) {
        SCOPED_TRACE(int(d));
        auto* f = Open<TFPorosty3Frame>(d);
        ASSERT_NE(f, nullptr);
        f->KaPageControl1->SetActivePage(f->TabSheet3);
        VclTest::ProcessMessages();
        ASSERT_TRUE(Type(f->KaGrid5, 1, 0, "můj les"));
        EXPECT_EQ(Raw(Row("Lesni", 0)->GetString("Jmeno")), "můj les");
        ASSERT_TRUE(Choose(f->KaGrid5, 0, 0, 13));
        EXPECT_EQ(Raw(Row("Lesni", 0)->GetString("Jmeno")), "borovice lesní");
        EXPECT_EQ(Cell(f->KaGrid5, 1, 0), "borovice lesní");
        EXPECT_EQ(Cell(f->KaGrid5, 0, 0), "borovice lesní");
        // The small stands too.
        ASSERT_TRUE(Choose(f->KaGrid6, 0, 0, 66));
        EXPECT_EQ(Raw(Row("Male lesni", 0)->GetString("Jmeno")), "akát trnovník");

        f->KaPageControl1->SetActivePage(f->TabSheet2);
        VclTest::ProcessMessages();
        ASSERT_TRUE(Type(f->KaGrid1, 3, 0, "3"));
        const std::size_t boxes = refusals.Boxes.size();
        EXPECT_FALSE(Type(f->KaGrid1, 6, 0, "0"));
        EXPECT_EQ(refusals.Boxes.size(), boxes + 1);
        EXPECT_EQ(Row("Ovocne", 0)->GetWord("Stari"), 1);
        EXPECT_TRUE(Type(f->KaGrid1, 6, 0, "1"));
        EXPECT_TRUE(Type(f->KaGrid1, 6, 0, "7"));
        EXPECT_EQ(Row("Ovocne", 0)->GetWord("Stari"), 7);
        // A deduction may be cleared.
        EXPECT_TRUE(Type(f->KaGrid1, 8, 0, "10"));
        EXPECT_TRUE(Type(f->KaGrid1, 8, 0, ""));
        EXPECT_EQ(Row("Ovocne", 0)->GetByte("Srazka"), 0xFF);
        EXPECT_EQ(Cell(f->KaGrid1, 8, 0), "");
        // The forest age editors have no lower limit.
        f->KaPageControl1->SetActivePage(f->TabSheet3);
        VclTest::ProcessMessages();
        EXPECT_TRUE(Type(f->KaGrid5, 6, 0, "0"));
        // The Kp correction is on the classification tab, bound to "KP".
        EXPECT_EQ(f->FKorekceKPFrame1->Mode(), d == 8 ? 2 : 0);
        EXPECT_EQ(f->FKorekceKPFrame1->DataObject(), Input()->GetDataObject("KP"));
    }
}

// The growths' KP is corrected by the valuer under 540/2002 and no later:
// the classification tab offers the correction there only, and the frame
// of the older decrees has none.
TEST_F(GrowthFrameTest, TheKpCorrectionIsOfferedWhereTheGrowthsTakeIt)
{
    for (unsigned char d = 8; d <= 10; ++d) {
        SCOPED_TRACE(int(d));
        auto* f = Open<TFPorosty3Frame>(d);
        ASSERT_NE(f, nullptr);
        VclTest::ShowAndActivate(window);
        f->KaPageControl1->SetActivePage(f->TabSheet1);
        VclTest::ProcessMessages();
        EXPECT_EQ(f->FKorekceKPFrame1->Visible(), d == 8);
        EXPECT_EQ(f->FKorekceKPFrame1->KaCheckBox1->IsShowing(), d == 8);
        if (d == 8) {
            EXPECT_DOUBLE_EQ(f->FKorekceKPFrame1->KaDoubleEdit1->MinValue(), -15.0);
            EXPECT_DOUBLE_EQ(f->FKorekceKPFrame1->KaDoubleEdit1->MaxValue(), 15.0);
        }
        Screenshot(window, ("growth_frame_" + std::to_string(d) + "_classification").c_str());
    }
}

TEST_F(GrowthFrameTest, OlderFramesRefuseNoAgeButAcceptZero)
{
    auto* f = Open<TFPorosty2Frame>(5);
    ASSERT_NE(f, nullptr);
    f->KaPageControl1->SetActivePage(f->TabSheet2);
    ASSERT_TRUE(Type(f->KaGrid1, 3, 0, "3"));
    EXPECT_TRUE(Type(f->KaGrid1, 6, 0, "0"));
    // An empty deduction is refused here ("Hodnota musí být zadána.").
    EXPECT_FALSE(Type(f->KaGrid1, 8, 0, ""));
}

// The picker chosen from with the user's clicks: a header click sorts, a
// double click on a line chooses it.
struct PickerScript {
    int sortColumn = -1;   // header to click first (-1: none)
    int line = -1;         // line to double-click (-1: close without choice)
    bool shown = false;
};

int RunScript(TFOkrasne* d, PickerScript& s)
{
    s.shown = true;
    d->SetBounds(0, 0, 640, 300);
    VclTest::ShowAndActivate(d);
    VclTest::ProcessMessages();
    TKaListView* list = d->KaListView1;
    if (s.sortColumn >= 0)
        VclTest::Click(list, 200 * s.sortColumn + 20, 5);
    VclTest::ProcessMessages();
    Screenshot(d, "growth_okrasne_picker");
    if (s.line < 0) {
        d->SetModalResult(mrCancel);
        return mrCancel;
    }
    const TRect r = list->ItemRect(s.line);
    VclTest::Click(list, 30, r.top + 3);
    VclTest::DoubleClick(list, 30, r.top + 3);
    VclTest::ProcessMessages();
    return d->ModalResult();
}

// A click on the name button of a row: on the cell when the button is not
// there yet (the grid hands the press on to it), else on the button.
void PressNameButton(TKaGrid* g, int row)
{
    VclTest::ProcessMessages();
    if (auto* b = dynamic_cast<TKaButton*>(g->Editor()); b && g->Row() == row && g->Col() == 0) {
        VclTest::Click(b, 5, 5);
    } else {
        const TRect r = g->CellRect(0, row);
        VclTest::Click(g, r.left + 5, r.top + 5);
    }
    VclTest::ProcessMessages();
}

TEST_F(GrowthFrameTest, NameButtonFillsTheRowFromThePlantPicker)
{
    auto* f = Open<TFPorosty3Frame>(10);
    ASSERT_NE(f, nullptr);
    f->KaPageControl1->SetActivePage(f->TabSheet5);
    VclTest::ProcessMessages();
    TKaGrid* g = f->KaGrid4;
    EXPECT_EQ(g->ColCount(), 11);
    EXPECT_EQ(Cell(g, 0, 0), "");
    PickerScript script;
    vestora_test::ScopedHook runPlantPicker(TFPorosty3Frame::RunPlantPicker(), [&script](TFOkrasne* d) { return RunScript(d, script); });
    int changed = 0;
    static int* changedCounter = nullptr;
    changedCounter = &changed;
    vestora_test::ScopedHook dataChanged(Globals->OnControlDataChanged, [](TWinControl*) { ++*changedCounter; });

    // Cancelling on the empty row adds a row with its defaults only.
    script.line = -1;
    PressNameButton(g, 0);
    auto* button = dynamic_cast<TKaButton*>(g->Editor());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Raw(button->Caption()), "Název");
    EXPECT_TRUE(script.shown);
    ASSERT_EQ(Count("Okrasne"), 1);
    EXPECT_EQ(Row("Okrasne", 0)->GetByte("Typ"), 0);
    EXPECT_EQ(Raw(Row("Okrasne", 0)->GetString("Jiny popis")), "");

    // Sorted by the Latin names, the chosen line gives its Latin name and group.
    script = PickerScript{1, 2};
    changed = 0;
    PressNameButton(g, 0);
    EXPECT_EQ(TFOkrasne::SortMode(), 1);
    EXPECT_EQ(Raw(Row("Okrasne", 0)->GetString("Jiny popis")), "Thujopsis dolabrata cv.");
    EXPECT_EQ(Row("Okrasne", 0)->GetByte("Typ"), 21);
    EXPECT_EQ(Cell(g, 1, 0), "Jehličnaté keře 2.");
    EXPECT_EQ(Cell(g, 2, 0), "Thujopsis dolabrata cv.");
    EXPECT_EQ(Cell(g, 3, 0), "Počet:");
    EXPECT_GE(changed, 1);

    // Sorted by the Czech names: the Czech name.
    script = PickerScript{0, 0};
    PressNameButton(g, 0);
    EXPECT_EQ(Raw(Row("Okrasne", 0)->GetString("Jiny popis")), "javor jasanolistý");
    EXPECT_EQ(Row("Okrasne", 0)->GetByte("Typ"), 0);
    EXPECT_EQ(Cell(g, 1, 0), "Listnaté stromy 1.");

    // Cancelling leaves the row as it is.
    script = PickerScript{-1, -1};
    PressNameButton(g, 0);
    EXPECT_EQ(Raw(Row("Okrasne", 0)->GetString("Jiny popis")), "javor jasanolistý");
    EXPECT_EQ(Count("Okrasne"), 1);

    dataChanged.Restore();
    runPlantPicker.Restore();
    TFOkrasne::SetSortMode(0);
    Screenshot(window, "growth_frame_10_okrasne");
}

// ---------------------------------------------------------------------------
// Common behaviour

TEST_F(GrowthFrameTest, ClassificationButtonsOpenTheirTabs)
{
    auto* f = Open<TFPorosty2Frame>(6);
    ASSERT_NE(f, nullptr);
    struct Case {
        TKaButton* button;
        TTabSheet* tab;
        TKaGrid* grid;
    };
    for (const Case& c : {Case{f->KaButton1, f->TabSheet2, f->KaGrid1}, Case{f->KaButton7, f->TabSheet2, f->KaGrid7},
                          Case{f->KaButton3, f->TabSheet7, f->KaGrid2}, Case{f->KaButton6, f->TabSheet8, f->KaGrid6}}) {
        f->KaPageControl1->SetActivePage(f->TabSheet1);
        VclTest::ProcessMessages();
        VclTest::Click(c.button, 10, 10);
        VclTest::ProcessMessages();
        EXPECT_EQ(f->KaPageControl1->ActivePage(), c.tab);
        TWinControl* focused = VclTest::FocusedControl();
        bool inGrid = false;
        for (TWinControl* w = focused; w; w = w->Parent())
            inGrid = inGrid || w == c.grid;
        EXPECT_TRUE(inGrid) << Raw(c.grid->Name());
    }
}

TEST_F(GrowthFrameTest, DescriptionTabEditsTheObjectsDescriptionInTheGrowthsContext)
{
    auto* f = Open<TFPorosty1Frame>(2);
    ASSERT_NE(f, nullptr);
    TKaRichText* text = f->FTextEditorFrame1->KaRichText1;
    EXPECT_EQ(text->DataObjectType, dotExtra);
    EXPECT_EQ(Raw(text->Reference()), "Description");
    EXPECT_EQ(text->GetContext(), 19);
    f->KaPageControl1->SetActivePage(f->TabSheet4);
    Screenshot(window, "growth_frame_2_popis");
}

TEST_F(GrowthFrameTest, StoredKeysTheListLacksStayAndShowEmpty)
{
    auto* f = Open<TFPorosty1Frame>(4);
    ASSERT_NE(f, nullptr);
    // Key 2 is a gap of the older hop-garden table.
    auto* hop = new TKaDataClassObject(&DC_CHMELNICE);
    hop->SetByte("Typ", 2);
    hop->SetDouble("Mnozstvi", 100.0);
    Input()->GetList("Chmelnice")->Insert(hop);
    f->KaPageControl1->SetActivePage(f->TabSheet7);
    f->KaGrid3->GetData();
    EXPECT_EQ(Cell(f->KaGrid3, 0, 0), "");
    EXPECT_EQ(Cell(f->KaGrid3, 8, 0), "65535");
    EXPECT_EQ(Cell(f->KaGrid3, 2, 0), "Výměra:");
    EXPECT_EQ(Cell(f->KaGrid3, 3, 0), "100,00");
    EXPECT_EQ(EditorKeys(f->KaGrid3, 0, 0), (std::vector<std::uint32_t>{0, 1, 3}));
    // The editor on the row keeps the key.
    ASSERT_TRUE(Type(f->KaGrid3, 1, 0, "stará"));
    EXPECT_EQ(hop->GetByte("Typ"), 2);
    // A forest row's rotation above 255 shows in full; a byte of 255 empty,
    // 0 as "0".
    auto* stand = new TKaDataClassObject(&DC_LESNI);
    stand->SetWord("Obmyti", 300);
    stand->SetDouble("Mnozstvi", 123456.0);
    Input()->GetList("Lesni")->Insert(stand);
    f->KaGrid5->GetData();
    EXPECT_EQ(Cell(f->KaGrid5, 8, 0), "300");
    EXPECT_EQ(Cell(f->KaGrid5, 1, 0), "smrk ztepilý");
    EXPECT_EQ(Cell(f->KaGrid5, 3, 0), "1,2346E+05");
    EXPECT_EQ(Cell(f->KaGrid5, 15, 0), "1,0");
    EXPECT_EQ(Cell(f->KaGrid5, 10, 0), "100");
    // A planting kind outside the radio group stays stored.
    auto* f2 = Open<TFPorosty2Frame>(6);
    ASSERT_NE(f2, nullptr);
    Input()->SetByte("Druh okr", 200);
    f2->KaGroupBox2->GetData();
    f2->KaPageControl1->SetActivePage(f2->TabSheet5);
    VclTest::ProcessMessages();
    EXPECT_EQ(Input()->GetByte("Druh okr"), 200);
}

// ---------------------------------------------------------------------------
// Priced with the growths calculation

TEST_F(GrowthFrameTest, EnteredValuesArePricedByTheGrowthsCalculation)
{
    // 127/1999: an apple tree of one year, three pieces, at the kind's
    // minimum of 120 Kč (3 x 284 Kč), and an ornamental tree of five years.
    {
        auto* f = Open<TFPorosty1Frame>(4);
        ASSERT_NE(f, nullptr);
        f->KaPageControl1->SetActivePage(f->TabSheet2);
        ASSERT_TRUE(Choose(f->KaGrid1, 0, 0, 0));
        ASSERT_TRUE(Type(f->KaGrid1, 3, 0, "3"));
        ASSERT_TRUE(Type(f->KaGrid1, 6, 0, "1"));
        EXPECT_EQ(Row("Ovocne", 0)->GetByte("Min cena"), 120);
        f->KaPageControl1->SetActivePage(f->TabSheet5);
        ASSERT_TRUE(Choose(f->KaGrid4, 0, 0, 0));
        ASSERT_TRUE(Type(f->KaGrid4, 3, 0, "2"));
        ASSERT_TRUE(Type(f->KaGrid4, 6, 0, "5"));
        MethodPriceResult record;
        Method()->Calculate(record);
        TKaDataObject* r = Method()->GetResultData();
        EXPECT_DOUBLE_EQ(r->GetDouble("Cena ovocne"), 852.0);
        EXPECT_DOUBLE_EQ(r->GetDouble("Cena okrasne"), RoundToStepUnit(RoundHundredths(376.0 * 0.75)));
    }
    // 640/2004: a hop garden of kind 3, 100 m², one year (61 Kč/m²), a rock
    // garden of 2 m² in the landscape (kind 6 of the planting) and a forest
    // stand the statutory tables cannot price yet.
    {
        auto* f = Open<TFPorosty3Frame>(10);
        ASSERT_NE(f, nullptr);
        f->KaPageControl1->SetActivePage(f->TabSheet7);
        ASSERT_TRUE(Choose(f->KaGrid3, 0, 0, 3));
        ASSERT_TRUE(Type(f->KaGrid3, 3, 0, "100"));
        ASSERT_TRUE(Type(f->KaGrid3, 6, 0, "1"));
        f->KaPageControl1->SetActivePage(f->TabSheet5);
        ASSERT_TRUE(Choose(f->KaGrid4, 1, 0, 15));
        EXPECT_EQ(Cell(f->KaGrid4, 3, 0), "Výměra:");
        ASSERT_TRUE(Type(f->KaGrid4, 4, 0, "2"));
        ASSERT_TRUE(Type(f->KaGrid4, 7, 0, "3"));
        int six = 6;
        ASSERT_TRUE(f->KaGroupBox2->SetData(&six, sopWrite));
        f->KaPageControl1->SetActivePage(f->TabSheet3);
        ASSERT_TRUE(Choose(f->KaGrid5, 0, 0, 20));
        ASSERT_TRUE(Type(f->KaGrid5, 3, 0, "100"));
        ASSERT_TRUE(Type(f->KaGrid5, 13, 0, "1"));
        Screenshot(window, "growth_frame_10_forest");
        MethodPriceResult record;
        const double price = Method()->Calculate(record);
        TKaDataObject* r = Method()->GetResultData();
        EXPECT_DOUBLE_EQ(r->GetDouble("Cena chmelnice"), 6100.0);
        EXPECT_DOUBLE_EQ(r->GetDouble("KPoloh"), 0.3);
        EXPECT_DOUBLE_EQ(r->GetDouble("Cena okrasne"), 312.0);
        EXPECT_DOUBLE_EQ(r->GetDouble("Cena lesni"), 0.0);
        EXPECT_DOUBLE_EQ(price, 6412.0);
    }
    // 338/2001: the Kp correction is not shown; the hop garden at 51 Kč/m².
    {
        auto* f = Open<TFPorosty2Frame>(6);
        ASSERT_NE(f, nullptr);
        f->KaPageControl1->SetActivePage(f->TabSheet6);
        ASSERT_TRUE(Choose(f->KaGrid3, 0, 0, 0));
        ASSERT_TRUE(Type(f->KaGrid3, 3, 0, "100"));
        MethodPriceResult record;
        EXPECT_DOUBLE_EQ(Method()->Calculate(record), 5100.0);
    }
}

}  // namespace

namespace {

// What was entered is stored with the document and shown again when the
// document is read back and the object opened.
TEST_F(GrowthFrameTest, EnteredRowsComeBackFromTheStoredDocument)
{
    auto* f = Open<TFPorosty3Frame>(10);
    ASSERT_NE(f, nullptr);
    f->KaPageControl1->SetActivePage(f->TabSheet2);
    ASSERT_TRUE(Choose(f->KaGrid7, 0, 0, 55));
    ASSERT_TRUE(Type(f->KaGrid7, 3, 0, "250"));
    f->KaPageControl1->SetActivePage(f->TabSheet5);
    ASSERT_TRUE(Choose(f->KaGrid4, 1, 0, 13));
    ASSERT_TRUE(Type(f->KaGrid4, 2, 0, "živý plot u silnice"));
    int kind = 8;
    ASSERT_TRUE(f->KaGroupBox2->SetData(&kind, sopWrite));
    f->KaPageControl1->SetActivePage(f->TabSheet3);
    VclTest::ProcessMessages();
    auto* e24 = dynamic_cast<TKaIntEdit*>(f->FindComponent("KaIntEditS24"));
    ASSERT_NE(e24, nullptr);
    e24->SetText("30");
    ASSERT_TRUE(e24->SetData(nullptr, sopWrite));

    TMemoryStream stream;
    review->Write(&stream);
    CloseWindow();
    stream.SetPosition(0);
    review = std::make_unique<TKaReview>();
    review->Read(&stream);
    ASSERT_GE(review->GetAlternative(0)->GetObjectCount(), 1);
    object = review->GetAlternative(0)->GetObject(0);
    window = OpenObjectWindow(object, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    window->SetBounds(0, 0, 1100, 760);
    VclTest::ProcessMessages();
    auto* g = dynamic_cast<TFPorosty3Frame*>(window->MethodFrame());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Cell(g->KaGrid7, 0, 0), "maliník");
    EXPECT_EQ(Cell(g->KaGrid7, 2, 0), "Množství:");
    EXPECT_EQ(Cell(g->KaGrid7, 3, 0), "250");
    EXPECT_EQ(Cell(g->KaGrid4, 1, 0), "Živé ploty listnaté");
    EXPECT_EQ(Cell(g->KaGrid4, 2, 0), "živý plot u silnice");
    EXPECT_EQ(Cell(g->KaGrid4, 3, 0), "Délka:");
    EXPECT_EQ(Cell(g->KaGrid4, 5, 0), "m");
    EXPECT_EQ(Input()->GetByte("Druh okr"), 8);
    EXPECT_EQ(Input()->GetByte("Srazky.%", 24), 30);
    EXPECT_EQ(g->KaGroupBox2->CurrentValue(), 8);
}

}  // namespace
