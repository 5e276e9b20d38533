// A family house in a real object window of a decree review, worked as the
// valuer works it: the equipment grid's level columns under their headers,
// the volume rows' type button, the analytic splits by volume and by area
// from the grid's context menu, and the equipment shares the valuer types
// where the decree's table has no row.
#include <string>
#include <vector>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaTabPages.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "KindsFixture.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FKVAMainFrame.h"
#include "frames/buildings/FPodlaziFrame.h"
#include "frames/buildings/FUpravaFrame.h"
#include "methods/BuildingElements.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Testing.h"
#include "support/ScopedHook.h"

using kindstest::KindFrameTest;
using vestora_test::Raw;

namespace {

class HouseWindowTest : public KindFrameTest {
protected:
    TFDomekFrame* OpenHouse(unsigned char d = 10)
    {
        TFDomekFrame* f = Open<TFDomekFrame>("Domek ", d);
        if (f)
            VclTest::ProcessMessages();
        return f;
    }
    TKaList* List(const char* name) { return Input()->GetList(name); }
    TKaDataObject* At(const char* name, int i)
    {
        return List(name)->GetItem(static_cast<unsigned short>(i))->GetInternalData();
    }
    TKaDataObject* AddRow(TKaDataClass* cls, const char* list, const char* name, const char* item,
                          const char* formula, unsigned char part, double height = 0.0)
    {
        auto* row = new TKaDataClassObject(cls);
        row->SetString("Nazev", name);
        row->SetExpression(item, TKaExpression(formula));
        row->SetByte("Pristavba", part);
        if (height > 0.0)
            row->SetDouble("Vyska", height);
        List(list)->Insert(row);
        return row;
    }
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            VclTest::ProcessMessages();
    }
    // Empties the focused field, types the text and presses Enter.
    void Retype(const char* text)
    {
        VclTest::PressKey(VK_END);
        for (int i = 0; i < 12; ++i)
            VclTest::PressKey(VK_BACK);
        VclTest::TypeText(text);
        VclTest::PressKey(VK_RETURN);
        Settle();
    }
    // The fields' refusals (boxes of the platform layer) and the library's
    // boxes, recorded and answered.
    vestora_test::Boxes refusals{vestora_test::Boxes::kYesToYesNo, true};
};

// The level columns of the equipment grid: the letter above each column is
// the level a tick in that column sets (P below standard "S1", S standard
// "S2", N above standard "S3", C missing "S4").
TEST_F(HouseWindowTest, EachLevelHeaderStandsAboveTheColumnOfItsLevel)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    f->PageControl1->SetActivePageIndex(1);
    Settle();
    TKaGrid* grid = f->VSGrid1;
    struct Case {
        const char* header;
        const char* item;
    };
    const Case cases[] = {{"P", "S1"}, {"S", "S2"}, {"N", "S3"}, {"C", "S4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        TKaLabel* label = nullptr;
        for (int i = 0; i < 9 && !label; ++i) {
            auto* l = dynamic_cast<TKaLabel*>(f->FindComponent(("VSHeader" + std::to_string(i)).c_str()));
            if (l && Raw(l->Caption()) == c.header)
                label = l;
        }
        ASSERT_NE(label, nullptr);
        // The column under the letter (drawn from the label's left edge, a
        // few points wide).
        ASSERT_EQ(label->Parent(), grid->Parent());
        const int middle = label->Left() + 3 - grid->Left();
        int col = -1;
        for (int k = 0; k < grid->ColCount(); ++k) {
            const TRect cell = grid->CellRect(k, 0);
            if (middle >= cell.left && middle < cell.right)
                col = k;
        }
        ASSERT_GE(col, 0);
        // A tick in that column, with the mouse, on the first construction.
        const TRect cell = grid->CellRect(col, 0);
        VclTest::Click(grid, cell.left + 5, cell.top + 5);
        Settle();
        if (!At("Vybaveni", 0)->GetBool(c.item)) {
            // The first click made the cell's editor: the second ticks it.
            VclTest::Click(grid, cell.left + 5, cell.top + 5);
            Settle();
        }
        for (const char* level : {"S1", "S2", "S3", "S4"})
            EXPECT_EQ(At("Vybaveni", 0)->GetBool(level), std::string(level) == c.item) << level;
    }
    vestora_test::Screenshot(f, "house_equipment_headers");
}

// The type button of a volume row: each activation (a click, a double
// click, Space, Enter) moves the row on to the next kind, nadzemní ->
// podkroví -> podzemní -> nadzemní, and the button shows it.
TEST_F(HouseWindowTest, VolumeRowTypeButtonCyclesTheKindOfTheRow)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    AddRow(&DC_OP, "OP", "1.PP", "OP", "10*10*2,5", 255);
    AddRow(&DC_OP, "OP", "1.NP", "OP", "10*10*3", 255);
    TFPodlaziFrame* p = f->FPodlaziFrame1;
    ASSERT_NE(p, nullptr);
    f->PageControl1->SetActivePageIndex(0);
    p->OPGrid->GetData();
    Settle();
    // The grid in view of its scroll box.
    f->KaScrollBox1->ScrollInView(p->OPGrid);
    Settle();
    TKaDataObject* row = At("OP", 0);
    EXPECT_EQ(Raw(p->OPGrid->Cells(0, 0)), "nadzemní");
    const TRect cell = p->OPGrid->CellRect(0, 0);
    VclTest::Click(p->OPGrid, cell.left + 5, cell.top + 5);
    Settle();
    EXPECT_EQ(row->GetByte("Typ"), 1);
    EXPECT_EQ(Raw(p->OPGrid->Cells(0, 0)), "podkroví");
    VclTest::PressKey(VK_SPACE);
    Settle();
    EXPECT_EQ(row->GetByte("Typ"), 2);
    EXPECT_EQ(Raw(p->OPGrid->Cells(0, 0)), "podzemní");
    VclTest::PressKey(VK_RETURN);
    Settle();
    EXPECT_EQ(row->GetByte("Typ"), 0);
    EXPECT_EQ(Raw(p->OPGrid->Cells(0, 0)), "nadzemní");
    // The button itself under the mouse: a click, then a double click
    // (two presses of the button).
    ASSERT_NE(p->OPGrid->Editor(), nullptr);
    VclTest::Click(p->OPGrid->Editor(), 5, 5);
    Settle();
    EXPECT_EQ(row->GetByte("Typ"), 1);
    ASSERT_NE(p->OPGrid->Editor(), nullptr);
    VclTest::DoubleClick(p->OPGrid->Editor(), 5, 5);
    Settle();
    EXPECT_EQ(row->GetByte("Typ"), 0);
    EXPECT_EQ(Raw(p->OPGrid->Cells(0, 0)), "nadzemní");
    VclTest::PressKey(VK_SPACE);
    VclTest::PressKey(VK_SPACE);
    Settle();
    EXPECT_EQ(row->GetByte("Typ"), 2);
    EXPECT_EQ(Raw(p->OPGrid->Cells(0, 0)), "podzemní");
    // The other row kept its kind.
    EXPECT_EQ(At("OP", 1)->GetByte("Typ"), 0);
    vestora_test::Screenshot(p, "house_volume_types");
}

// "Rozdělit podle obest. prostoru" and "Rozdělit podle zastavěné plochy",
// chosen from the analytic grid's context menu, divide the current row's
// share between the original part and each annex by the volume (area) of
// the rows that belong to each.
TEST_F(HouseWindowTest, SplitByVolumeAndByAreaFromTheContextMenu)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    Input()->SetBool("Is pristavba", true);
    auto* annex = new TKaDataClassObject(&DC_PRISTAVBA);
    annex->SetString("Nazev", "Garáž");
    List("Pristavba")->Insert(annex);
    // Volume: the original part 300 + 100 m3, the annex 100 m3.
    AddRow(&DC_OP, "OP", "1.NP", "OP", "10*10*3", 255);
    AddRow(&DC_OP, "OP", "Garáž", "OP", "5*5*4", 0);
    AddRow(&DC_OP, "OP", "Podkroví", "OP", "100", 255);
    // Area: the original part 120 m2, the annex 80 m2.
    AddRow(&DC_PODLAZI, "Podlazi", "1.NP", "Plocha", "10*12", 255, 3.0);
    AddRow(&DC_PODLAZI, "Podlazi", "Garáž", "Plocha", "8*10", 0, 2.5);
    f->PageControl1->SetActivePageIndex(2);
    f->AMOGrid1->GetData();
    Settle();
    TKaList* amo = List("Opotrebeni.Items");
    const int before = amo->GetSize();
    ASSERT_GE(before, 4);

    struct Case {
        const char* command;
        int row;
        double kept, added;
    };
    for (const Case& c : {Case{"Rozdělit podle obest. prostoru", 1, 80.0, 20.0},
                          Case{"Rozdělit podle zastavěné plochy", 3, 60.0, 40.0}}) {
        SCOPED_TRACE(c.command);
        const int size = amo->GetSize();
        TKaBasic* current = amo->GetItem(static_cast<unsigned short>(c.row));
        const unsigned char construction = current->GetInternalData()->GetByte("Konstrukce");
        ASSERT_DOUBLE_EQ(current->GetInternalData()->GetDouble("Podil"), 100.0);
        const TRect cell = f->AMOGrid1->CellRect(6, c.row);
        VclTest::Click(f->AMOGrid1, cell.left + 5, cell.top + 5);
        Settle();
        ASSERT_EQ(f->AMOGrid1->Row(), c.row);
        std::vector<std::string> offered;
        TMenuItem* chosen = nullptr;
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            for (int i = 0; i < m->Items()->Count(); ++i) {
                TMenuItem* item = m->Items()->Items(i);
                offered.push_back(Raw(item->Caption));
                if (Raw(item->Caption) == c.command && item->Enabled && item->Visible)
                    chosen = item;
            }
            return chosen;
        });
        VclTest::ContextMenu(f->AMOGrid1, cell.left + 5, cell.top + 5);
        Settle();
        hook.Restore();
        ASSERT_NE(chosen, nullptr) << "offered: " << offered.size();
        ASSERT_EQ(amo->GetSize(), size + 1);
        TKaDataObject* kept = amo->GetItem(static_cast<unsigned short>(c.row))->GetInternalData();
        TKaDataObject* added = amo->GetItem(static_cast<unsigned short>(c.row + 1))->GetInternalData();
        EXPECT_EQ(amo->GetItem(static_cast<unsigned short>(c.row)), current);
        EXPECT_DOUBLE_EQ(kept->GetDouble("Podil"), c.kept);
        EXPECT_DOUBLE_EQ(added->GetDouble("Podil"), c.added);
        EXPECT_EQ(added->GetByte("Konstrukce"), construction);
    }
    vestora_test::Screenshot(f, "house_analytic_split");
}

// A house with a cellar or two floors, under decrees whose tables hold
// only the share row of a house without cellar on one floor: the valuer
// chooses the features, types the basic shares from the decree's annex into
// the K4 column, and the check warns of the table's gap instead of failing
// on shares of 0 %.
TEST_F(HouseWindowTest, WithoutTheDecreesShareRowTheValuerTypesTheShares)
{
    struct Case {
        unsigned char d;
        bool cellar, twoFloors;
        const char* gap;
    };
    const Case cases[] = {
        {1, true, false, "v tabulce vyhlášky 178/1994 Sb. chybí řádek 3 podílů rodinného domu"},
        {3, false, true, "v tabulce vyhlášky 279/1997 Sb. chybí řádek 2 podílů rodinného domu"},
        {8, true, true, "v tabulce vyhlášky 540/2002 Sb. chybí řádek 4 podílů rodinného domu"},
        {10, true, false, "v tabulce vyhlášky 640/2004 Sb. chybí řádek 3 podílů rodinného domu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.d));
        CloseWindow();
        TFDomekFrame* f = OpenHouse(c.d);
        ASSERT_NE(f, nullptr);
        f->PageControl1->SetActivePageIndex(0);
        Settle();
        // The features, chosen from their selections.
        auto choose = [&](TKaSelection* selection, const char* caption) {
            f->KaScrollBox1->ScrollInView(selection);
            Settle();
            vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
                for (int i = 0; i < m->Items()->Count(); ++i)
                    if (Raw(m->Items()->Items(i)->Caption) == caption)
                        return m->Items()->Items(i);
                return nullptr;
            });
            selection->SetFocus();
            VclTest::Click(selection, 5, 5);
            Settle();
        };
        if (c.cellar)
            choose(f->KaSelection5, "podsklepená");
        if (c.twoFloors)
            choose(f->KaSelection4, "se dvěma nadzemními podlažími");
        ASSERT_EQ(Input()->GetByte("Podsklepena"), c.cellar ? 1 : 0);
        ASSERT_EQ(Input()->GetByte("Patrovy"), c.twoFloors ? 1 : 0);
        EXPECT_TRUE(f->SharesTyped());

        // The equipment grid: the first construction's share, typed.
        f->PageControl1->SetActivePageIndex(1);
        Settle();
        TKaGrid* grid = f->VSGrid1;
        eEnableCell e = ecReadOnly;
        f->VSGrid1EnableCell(grid, 2, 0, e);
        EXPECT_EQ(e, ecEditable);
        const TRect cell = grid->CellRect(2, 0);
        VclTest::Click(grid, cell.left + 5, cell.top + 5);
        Settle();
        Retype("100");
        EXPECT_TRUE(refusals.texts.empty()) << refusals.texts.front();
        TKaDataObject* first = At("Vybaveni", 0);
        EXPECT_DOUBLE_EQ(first->GetDouble("ZP"), 100.0);
        EXPECT_DOUBLE_EQ(first->GetDouble("K4"), 100.0);
        // The other standard constructions are open too.
        f->VSGrid1EnableCell(grid, 5, 7, e);
        EXPECT_EQ(e, ecEditable);

        TKaConsistList list;
        object->GetMethod(0)->CheckConsistency(list);
        bool gap = false;
        for (const TKaConsistItem& item : list.Items) {
            const std::string text = Raw(item.Message);
            EXPECT_EQ(text.find("Součet objemových podílů"), std::string::npos) << text;
            if (text.find(c.gap) != std::string::npos) {
                gap = true;
                EXPECT_EQ(item.Type, ciWarning);
            }
        }
        EXPECT_TRUE(gap) << Raw(list.AsText());
        if (c.d == 10)
            vestora_test::Screenshot(f, "house_typed_shares");
    }
}

// Negative values are refused where the valuer types them, with the
// program's message, and the item keeps what it held: a unit price and a
// quantity of an outdoor improvement, a storey's height and area and a
// volume row.
TEST_F(HouseWindowTest, NegativeValuesAreRefusedAtEntry)
{
    const std::string refused = "Zadaná hodnota musí být kladná.";

    // The outdoor improvement: its own edits.
    {
        auto* f = Open<TFUpravaFrame>("Uprava ", 10);
        ASSERT_NE(f, nullptr);
        Settle();
        Input()->SetDouble("Jed cena", 660.0);
        f->KaDoubleEdit1->GetData();
        f->KaDoubleEdit1->SetFocus();
        Settle();
        Retype("-800");
        EXPECT_TRUE(refusals.Has(refused));
        EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), 660.0);
        refusals.Clear();
        f->KaDoubleEdit1->SetFocus();
        Settle();
        Retype("800");
        EXPECT_FALSE(refusals.Has(refused));
        EXPECT_DOUBLE_EQ(Input()->GetDouble("Jed cena"), 800.0);
        f->VymeraExpEdit->Edit()->SetFocus();
        Settle();
        Retype("-66");
        EXPECT_TRUE(refusals.Has(refused));
        EXPECT_NE(Raw(Input()->GetExpression("Mnozstvi")), "-66");
        refusals.Clear();
        CloseWindow();
    }

    // The house's storeys and volume rows, in their grids.
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    AddRow(&DC_PODLAZI, "Podlazi", "1.NP", "Plocha", "10*10", 255, 3.0);
    AddRow(&DC_OP, "OP", "1.NP", "OP", "300", 255);
    TFPodlaziFrame* p = f->FPodlaziFrame1;
    f->PageControl1->SetActivePageIndex(0);
    p->PodlaziGrid->GetData();
    p->OPGrid->GetData();
    Settle();
    struct Case {
        TKaGrid* grid;
        int col;
        const char* typed;
        const char* list;
        const char* item;
        const char* kept;
    };
    const Case cases[] = {
        {p->PodlaziGrid, 3, "-3", "Podlazi", "Vyska", nullptr},
        {p->PodlaziGrid, 6, "-50", "Podlazi", "Plocha", "10*10"},
        {p->OPGrid, 4, "-300", "OP", "OP", "300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        f->KaScrollBox1->ScrollInView(c.grid);
        Settle();
        const TRect cell = c.grid->CellRect(c.col, 0);
        VclTest::Click(c.grid, cell.left + 5, cell.top + 5);
        Settle();
        Retype(c.typed);
        EXPECT_TRUE(refusals.Has(refused));
        TKaDataObject* row = At(c.list, 0);
        if (c.kept)
            EXPECT_EQ(Raw(row->GetExpression(c.item)), c.kept);
        else
            EXPECT_DOUBLE_EQ(row->GetDouble(c.item), 3.0);
        refusals.Clear();
        VclTest::PressKey(VK_ESCAPE);
        Settle();
    }
}

// The valuer empties a line's enclosed space, leaves the field by Tab and
// closes the window by its close box: "Ano" in the box about the missing
// volume puts the caret in that line's volume, and what is typed next is
// its volume, not keys for the split button the Tab had moved to.
TEST_F(HouseWindowTest, KeysTypedAfterTheCloseBoxYesGoToTheVolumeItNames)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    AddRow(&DC_PODLAZI, "Podlazi", "1.NP", "Plocha", "100", 255, 3.0);
    AddRow(&DC_OP, "OP", "1.NP", "OP", "300", 255);
    AddRow(&DC_OP, "OP", "1.PP", "OP", "", 255);
    TFPodlaziFrame* p = f->FPodlaziFrame1;
    f->PageControl1->SetActivePageIndex(0);
    p->PodlaziGrid->GetData();
    p->OPGrid->GetData();
    Settle();
    VclTest::ShowAndActivate(window);
    f->KaScrollBox1->ScrollInView(p->OPGrid);
    Settle();
    const TRect cell = p->OPGrid->CellRect(4, 0);
    VclTest::Click(p->OPGrid, cell.left + 5, cell.top + 5);
    Settle();
    VclTest::PressKey(VK_END);
    for (int i = 0; i < 3; ++i)
        VclTest::PressKey(VK_BACK);
    VclTest::PressKey(VK_TAB);
    Settle();
    EXPECT_EQ(Raw(At("OP", 0)->GetExpression("OP")), "");
    ASSERT_EQ(p->OPGrid->Col(), 5);

    refusals.Clear();
    VclTest::CloseWindow(window);
    Settle();
    ASSERT_TRUE(refusals.Has("Musí být zadán obestavěný prostor."));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    // The editor stands on the first line's volume, with the focus.
    ASSERT_NE(p->OPGrid->Editor(), nullptr);
    EXPECT_EQ(p->OPGrid->Col(), 4);
    EXPECT_EQ(p->OPGrid->Row(), 0);
    EXPECT_TRUE(dynamic_cast<TKaExpEdit*>(p->OPGrid->Editor()) != nullptr);
    TWinControl* focused = VclTest::FocusedControl();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused == p->OPGrid->Editor() || p->OPGrid->Editor()->ContainsControl(focused))
        << Raw(focused->Name());
    vestora_test::Screenshot(p, "house_close_box_volume_focused");

    VclTest::TypeText("450");
    VclTest::PressKey(VK_TAB);
    Settle();
    EXPECT_EQ(Raw(At("OP", 0)->GetExpression("OP")), "450");
    EXPECT_EQ(Raw(At("OP", 1)->GetExpression("OP")), "");
    EXPECT_EQ(Raw(p->OPGrid->Cells(4, 0)).substr(0, 4), "450;");
}

}  // namespace
