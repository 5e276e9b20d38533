// The rows of a family house's lists as the valuer meets them with the mouse
// and the keys: a right click on an analytic row splits or removes that row
// (after a question), a mistaken annex is removed from its list's context
// menu or with Ctrl+Delete on its button and the storey and volume rows that
// named it follow, a storey goes only after a question, the annex column
// shows a long annex name whole and the annex button keeps its font when it
// has the focus.
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaTabPages.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "KindsFixture.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FKVAMainFrame.h"
#include "frames/buildings/FPodlaziFrame.h"
#include "frames/buildings/FPristavbaItem.h"
#include "frames/buildings/FPristavbyFrame.h"
#include "methods/BuildingElements.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Testing.h"
#include "support/RecordedBoxes.h"
#include "support/ScopedHook.h"

using kindstest::KindFrameTest;
using vestora_test::Raw;

namespace {

class HouseRowsTest : public KindFrameTest {
protected:
    TFDomekFrame* OpenHouse()
    {
        TFDomekFrame* f = Open<TFDomekFrame>("Domek ", 10);
        if (f)
            Settle();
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
        // Each row a storey of its own.
        row->SetByte("Idx", static_cast<unsigned char>(List(list)->GetSize()));
        row->SetString("Nazev", name);
        row->SetExpression(item, TKaExpression(formula));
        row->SetByte("Pristavba", part);
        if (height > 0.0)
            row->SetDouble("Vyska", height);
        List(list)->Insert(row);
        return row;
    }
    void AddAnnex(const char* name, bool flag = true)
    {
        if (flag)
            Input()->SetBool("Is pristavba", true);
        auto* annex = new TKaDataClassObject(&DC_PRISTAVBA);
        annex->SetString("Nazev", name);
        List("Pristavba")->Insert(annex);
    }
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            VclTest::ProcessMessages();
    }
    // A right click on a cell as the mouse gives it (the right button
    // pressed and released, then the context-menu request); the menu's
    // entry named `command` is chosen when it is offered enabled. Answers
    // whether it was.
    bool RightClick(TKaGrid* grid, int col, int row, const char* command)
    {
        const TRect cell = grid->CellRect(col, row);
        EXPECT_FALSE(cell.IsEmpty()) << col << "," << row;
        TMenuItem* chosen = nullptr;
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            for (int i = 0; i < m->Items()->Count(); ++i) {
                TMenuItem* item = m->Items()->Items(i);
                if (Raw(item->Caption) == command && item->Enabled && item->Visible)
                    chosen = item;
            }
            return chosen;
        });
        VclTest::Click(grid, cell.left + 5, cell.top + 5, mbRight);
        Settle();
        VclTest::ContextMenu(grid, cell.left + 5, cell.top + 5);
        Settle();
        return chosen != nullptr;
    }
    // The names the analytic grid shows, row by row.
    std::vector<std::string> AnalyticNames(TFKVAMainFrame* f)
    {
        std::vector<std::string> names;
        for (int r = 0; r < List("Opotrebeni.Items")->GetSize(); ++r)
            names.push_back(Raw(f->AMOGrid1->Cells(1, r)));
        return names;
    }
    // A house with one annex "Garáž": the original part 400 m3 and 120 m2,
    // the annex 100 m3 and 80 m2; the analytic tab shown.
    TFDomekFrame* HouseWithAnnex()
    {
        TFDomekFrame* f = OpenHouse();
        if (!f)
            return nullptr;
        AddAnnex("Garáž");
        AddRow(&DC_OP, "OP", "1.NP", "OP", "10*10*3", 255);
        AddRow(&DC_OP, "OP", "Garáž", "OP", "5*5*4", 0);
        AddRow(&DC_OP, "OP", "Podkroví", "OP", "100", 255);
        AddRow(&DC_PODLAZI, "Podlazi", "1.NP", "Plocha", "10*12", 255, 3.0);
        AddRow(&DC_PODLAZI, "Podlazi", "Garáž", "Plocha", "8*10", 0, 2.5);
        f->PageControl1->SetActivePageIndex(2);
        f->AMOGrid1->GetData();
        Settle();
        return f;
    }

    vestora_test::Boxes boxes{vestora_test::Boxes::kYesToYesNo, true};
};

// After one split, a right click on the name of "2. Zdivo" (a cell that
// takes no input) and "Rozdělit podle zastavěné plochy" split that row, not
// the row that was current; the question named it first, and No leaves the
// rows as they were.
TEST_F(HouseRowsTest, ARightClickSplitsTheRowUnderTheMouse)
{
    TFDomekFrame* f = HouseWithAnnex();
    ASSERT_NE(f, nullptr);
    TKaList* amo = List("Opotrebeni.Items");
    const int size = amo->GetSize();
    ASSERT_GE(size, 4);
    ASSERT_EQ(Raw(f->AMOGrid1->Cells(1, 0)), "1. Základy");
    ASSERT_EQ(Raw(f->AMOGrid1->Cells(1, 1)), "2. Zdivo");

    // The first split, by volume, on the first row.
    ASSERT_TRUE(RightClick(f->AMOGrid1, 1, 0, "Rozdělit podle obest. prostoru"));
    ASSERT_EQ(amo->GetSize(), size + 1);
    EXPECT_EQ(Raw(f->AMOGrid1->Cells(1, 0)), "1. Základy – Původní část");
    EXPECT_EQ(Raw(f->AMOGrid1->Cells(1, 1)), "1. Základy – Garáž");
    EXPECT_DOUBLE_EQ(At("Opotrebeni.Items", 0)->GetDouble("Podil"), 80.0);
    EXPECT_DOUBLE_EQ(At("Opotrebeni.Items", 1)->GetDouble("Podil"), 20.0);
    ASSERT_EQ(Raw(f->AMOGrid1->Cells(1, 2)), "2. Zdivo");

    // Answered No: nothing changes, the clicked row is current.
    boxes.Clear();
    boxes.answers.push_back(KaBox::IdNo);
    ASSERT_TRUE(RightClick(f->AMOGrid1, 1, 2, "Rozdělit podle zastavěné plochy"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Rozdělit konstrukci „2. Zdivo“ podle zastavěné plochy?");
    EXPECT_EQ(amo->GetSize(), size + 1);
    EXPECT_EQ(f->AMOGrid1->Row(), 2);
    ASSERT_NE(f->AMOGrid1->Editor(), nullptr);
    EXPECT_TRUE(f->AMOGrid1->Editor()->Visible());

    // Answered Yes: "2. Zdivo" is split by area, 120 : 80.
    boxes.Clear();
    ASSERT_TRUE(RightClick(f->AMOGrid1, 1, 2, "Rozdělit podle zastavěné plochy"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    ASSERT_EQ(amo->GetSize(), size + 2);
    const std::vector<std::string> expected = {"1. Základy – Původní část", "1. Základy – Garáž",
                                               "2. Zdivo – Původní část", "2. Zdivo – Garáž"};
    std::vector<std::string> names = AnalyticNames(f);
    names.resize(4);
    EXPECT_EQ(names, expected);
    EXPECT_DOUBLE_EQ(At("Opotrebeni.Items", 0)->GetDouble("Podil"), 80.0);
    EXPECT_DOUBLE_EQ(At("Opotrebeni.Items", 1)->GetDouble("Podil"), 20.0);
    EXPECT_DOUBLE_EQ(At("Opotrebeni.Items", 2)->GetDouble("Podil"), 60.0);
    EXPECT_DOUBLE_EQ(At("Opotrebeni.Items", 3)->GetDouble("Podil"), 40.0);
    vestora_test::Screenshot(f, "house_rows_right_click_split");
}

// "Odstranit konstrukci" from the menu of a right-clicked row removes that
// row after a question; its share goes back to the construction's first
// row. No keeps it.
TEST_F(HouseRowsTest, ARightClickRemovesTheRowUnderTheMouseAfterAQuestion)
{
    TFDomekFrame* f = HouseWithAnnex();
    ASSERT_NE(f, nullptr);
    TKaList* amo = List("Opotrebeni.Items");
    const int size = amo->GetSize();
    ASSERT_TRUE(RightClick(f->AMOGrid1, 1, 1, "Rozdělit podle obest. prostoru"));
    ASSERT_EQ(amo->GetSize(), size + 1);
    ASSERT_EQ(Raw(f->AMOGrid1->Cells(1, 2)), "2. Zdivo – Garáž");

    boxes.Clear();
    boxes.answers.push_back(KaBox::IdNo);
    ASSERT_TRUE(RightClick(f->AMOGrid1, 1, 2, "Odstranit konstrukci"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Odstranit konstrukci „2. Zdivo – Garáž“?");
    EXPECT_EQ(amo->GetSize(), size + 1);

    boxes.Clear();
    ASSERT_TRUE(RightClick(f->AMOGrid1, 1, 2, "Odstranit konstrukci"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    ASSERT_EQ(amo->GetSize(), size);
    EXPECT_EQ(Raw(f->AMOGrid1->Cells(1, 1)), "2. Zdivo – Původní část");
    EXPECT_DOUBLE_EQ(At("Opotrebeni.Items", 1)->GetDouble("Podil"), 100.0);
    EXPECT_EQ(Raw(f->AMOGrid1->Cells(1, 2)), "3. Stropy");
}

// A mistaken annex goes from its list's context menu, after a question that
// says which storey and volume rows named it; those rows then belong to the
// original part and the rows of the later annex name it by its new place.
// A second removal, with Ctrl+Delete on the annex's button, asks too.
TEST_F(HouseRowsTest, AnAnnexIsRemovedAndTheRowsThatNamedItFollow)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    AddAnnex("Garáž", false);
    AddAnnex("Nástavba podkroví", false);
    AddRow(&DC_PODLAZI, "Podlazi", "1.NP", "Plocha", "10*12", 255, 3.0);
    AddRow(&DC_PODLAZI, "Podlazi", "Garáž", "Plocha", "8*10", 0, 2.5);
    AddRow(&DC_PODLAZI, "Podlazi", "Podkroví", "Plocha", "10*12", 1, 2.6);
    AddRow(&DC_OP, "OP", "1.NP", "OP", "10*10*3", 255);
    AddRow(&DC_OP, "OP", "Garáž 1", "OP", "5*5*4", 0);
    AddRow(&DC_OP, "OP", "Garáž 2", "OP", "5*5*2", 0);
    AddRow(&DC_OP, "OP", "Podkroví", "OP", "100", 1);
    f->PageControl1->SetActivePageIndex(0);
    TFPristavbyFrame* annexes = f->FPristavbyFrame1;
    annexes->KaGrid1->GetData();
    Settle();
    // "Přístavby a nástavby" ticked: the list of annexes shows.
    f->KaScrollBox1->ScrollInView(annexes->KaCheckBox1);
    Settle();
    VclTest::Click(annexes->KaCheckBox1, 5, 5);
    Settle();
    ASSERT_TRUE(Input()->GetBool("Is pristavba"));
    ASSERT_TRUE(annexes->KaGrid1->Visible());
    f->KaScrollBox1->ScrollInView(annexes->KaGrid1);
    Settle();
    ASSERT_EQ(annexes->KaGrid1->RowCount(), 3);

    // No annex is removed from the empty last row.
    EXPECT_FALSE(RightClick(annexes->KaGrid1, 1, 2, "Odstranit přístavbu"));
    EXPECT_EQ(List("Pristavba")->GetSize(), 2);

    // No keeps it.
    boxes.Clear();
    boxes.answers.push_back(KaBox::IdNo);
    ASSERT_TRUE(RightClick(annexes->KaGrid1, 1, 0, "Odstranit přístavbu"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Odstranit přístavbu „Garáž“?\nPřístavbu uvádějí řádky podlaží: 1, řádky obestavěného "
                              "prostoru: 2. Budou uvedeny jako „Původní část“.");
    EXPECT_EQ(List("Pristavba")->GetSize(), 2);

    boxes.Clear();
    ASSERT_TRUE(RightClick(annexes->KaGrid1, 1, 0, "Odstranit přístavbu"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    ASSERT_EQ(List("Pristavba")->GetSize(), 1);
    EXPECT_EQ(Raw(At("Pristavba", 0)->GetString("Nazev")), "Nástavba podkroví");
    EXPECT_EQ(Raw(annexes->KaGrid1->Cells(1, 0)), "Nástavba podkroví");
    // The storeys: "Garáž" now of the original part, "Podkroví" of annex 0.
    const unsigned char storeyParts[] = {255, 255, 0};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(At("Podlazi", i)->GetByte("Pristavba"), storeyParts[i]) << i;
    const unsigned char volumeParts[] = {255, 255, 255, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(At("OP", i)->GetByte("Pristavba"), volumeParts[i]) << i;
    TFPodlaziFrame* p = f->FPodlaziFrame1;
    EXPECT_EQ(Raw(p->PodlaziGrid->Cells(9, 1)), "Původní část");
    EXPECT_EQ(Raw(p->PodlaziGrid->Cells(9, 2)), "Nástavba podkroví");
    EXPECT_EQ(Raw(p->OPGrid->Cells(7, 2)), "Původní část");
    EXPECT_EQ(Raw(p->OPGrid->Cells(7, 3)), "Nástavba podkroví");
    vestora_test::Screenshot(f, "house_rows_annex_removed");

    // Ctrl+Delete on the remaining annex's button: its dialog, opened by the
    // click that focused the button, is closed first.
    int shown = 0;
    vestora_test::ScopedHook dialog(TFPristavbyFrame::RunDialog(), [&](TFPristavbaItem*) {
        ++shown;
        return static_cast<int>(mrCancel);
    });
    const TRect button = annexes->KaGrid1->CellRect(2, 0);
    // The cell's button, when the editing is there, lies over the cell.
    if (annexes->KaGrid1->Editor() && annexes->KaGrid1->Col() == 2 && annexes->KaGrid1->Row() == 0)
        VclTest::Click(annexes->KaGrid1->Editor(), 5, 5);
    else
        VclTest::Click(annexes->KaGrid1, button.left + 5, button.top + 5);
    Settle();
    ASSERT_EQ(shown, 1);
    ASSERT_NE(annexes->KaGrid1->Editor(), nullptr);
    ASSERT_EQ(VclTest::FocusedControl(), annexes->KaGrid1->Editor());
    // The focused button is drawn in the font of the list's other cells
    // (the empty last row's button beside it) and its caption fits.
    TKaWinControl* focusedButton = annexes->KaGrid1->Editor();
    EXPECT_EQ(Raw(focusedButton->Caption()), "Příst. a nást");
    EXPECT_EQ(focusedButton->Font()->Size(), annexes->KaGrid1->Font()->Size());
    EXPECT_EQ(focusedButton->Font()->Name(), annexes->KaGrid1->Font()->Name());
    TBitmap probe;
    probe.SetSize(10, 10);
    probe.Canvas()->Font()->Assign(focusedButton->Font());
    EXPECT_LE(probe.Canvas()->TextWidth("Příst. a nást") + 4, focusedButton->Width());
    vestora_test::Screenshot(annexes, "house_rows_annex_button_focused");
    boxes.Clear();
    VclTest::PressKey(VK_DELETE, TShiftState() << ssCtrl);
    Settle();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Odstranit přístavbu „Nástavba podkroví“?\nPřístavbu uvádějí řádky podlaží: 1, řádky "
                              "obestavěného prostoru: 1. Budou uvedeny jako „Původní část“.");
    EXPECT_EQ(List("Pristavba")->GetSize(), 0);
    EXPECT_EQ(At("Podlazi", 2)->GetByte("Pristavba"), 255);
    EXPECT_EQ(At("OP", 3)->GetByte("Pristavba"), 255);
}

// A construction divided between the house and its annex: removing the
// annex asks about its analytic part row too, and that row goes with the
// annex as the storey and volume rows do, its share joining the original
// part's row (whose age then holds for the whole construction). The annex's
// name and own age are gone from the analytic grid.
TEST_F(HouseRowsTest, AnAnnexRemovedTakesItsAnalyticPartRowAlong)
{
    TFDomekFrame* f = HouseWithAnnex();
    ASSERT_NE(f, nullptr);
    TKaList* amo = List("Opotrebeni.Items");
    const int size = amo->GetSize();
    ASSERT_TRUE(RightClick(f->AMOGrid1, 1, 1, "Rozdělit podle obest. prostoru"));
    ASSERT_EQ(amo->GetSize(), size + 1);
    ASSERT_EQ(Raw(f->AMOGrid1->Cells(1, 1)), "2. Zdivo – Původní část");
    ASSERT_EQ(Raw(f->AMOGrid1->Cells(1, 2)), "2. Zdivo – Garáž");
    At("Opotrebeni.Items", 1)->SetWord("Stari", 40);
    At("Opotrebeni.Items", 1)->SetWord("Celk ziv", 100);
    At("Opotrebeni.Items", 2)->SetWord("Stari", 5);
    At("Opotrebeni.Items", 2)->SetWord("Celk ziv", 100);

    f->PageControl1->SetActivePageIndex(0);
    TFPristavbyFrame* annexes = f->FPristavbyFrame1;
    annexes->KaGrid1->GetData();
    Settle();
    if (!annexes->KaGrid1->Visible()) {
        // The box was read before the annex came: ticked with the mouse.
        f->KaScrollBox1->ScrollInView(annexes->KaCheckBox1);
        Settle();
        VclTest::Click(annexes->KaCheckBox1, 5, 5);
        Settle();
    }
    ASSERT_TRUE(Input()->GetBool("Is pristavba"));
    ASSERT_TRUE(annexes->KaGrid1->Visible());
    f->KaScrollBox1->ScrollInView(annexes->KaGrid1);
    Settle();
    boxes.Clear();
    boxes.answers.push_back(KaBox::IdNo);
    ASSERT_TRUE(RightClick(annexes->KaGrid1, 1, 0, "Odstranit přístavbu"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Odstranit přístavbu „Garáž“?\nPřístavbu uvádějí řádky podlaží: 1, řádky obestavěného "
                              "prostoru: 1. Budou uvedeny jako „Původní část“.\nPřístavbu uvádějí části konstrukcí "
                              "analytického opotřebení: 1. Jejich podíl připadne původní části konstrukce.");
    EXPECT_EQ(amo->GetSize(), size + 1);

    boxes.Clear();
    ASSERT_TRUE(RightClick(annexes->KaGrid1, 1, 0, "Odstranit přístavbu"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    ASSERT_EQ(List("Pristavba")->GetSize(), 0);
    ASSERT_EQ(amo->GetSize(), size);
    EXPECT_DOUBLE_EQ(At("Opotrebeni.Items", 1)->GetDouble("Podil"), 100.0);
    EXPECT_EQ(At("Opotrebeni.Items", 1)->GetWord("Stari"), 40);
    f->PageControl1->SetActivePageIndex(2);
    Settle();
    EXPECT_EQ(Raw(f->AMOGrid1->Cells(1, 1)), "2. Zdivo – Původní část");
    EXPECT_EQ(Raw(f->AMOGrid1->Cells(4, 1)), "100,00");
    EXPECT_EQ(Raw(f->AMOGrid1->Cells(1, 2)), "3. Stropy");
    for (const std::string& name : AnalyticNames(f))
        EXPECT_EQ(name.find("Garáž"), std::string::npos) << name;
    vestora_test::Screenshot(f, "house_rows_annex_removed_analytic");
}

// Ctrl+Delete in a storey's cell, or in a volume row's, asks before the
// line goes; No keeps it.
TEST_F(HouseRowsTest, CtrlDeleteInAStoreyOrVolumeRowAsksFirst)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    AddRow(&DC_PODLAZI, "Podlazi", "1.NP", "Plocha", "10*12", 255, 3.0);
    AddRow(&DC_PODLAZI, "Podlazi", "2.NP", "Plocha", "10*12", 255, 3.0);
    AddRow(&DC_OP, "OP", "1.NP", "OP", "10*10*3", 255);
    AddRow(&DC_OP, "OP", "2.NP", "OP", "10*10*3", 255);
    f->PageControl1->SetActivePageIndex(0);
    TFPodlaziFrame* p = f->FPodlaziFrame1;
    p->PodlaziGrid->GetData();
    p->OPGrid->GetData();
    Settle();
    struct Case {
        TKaGrid* grid;
        const char* list;
        int nameCol;
        const char* question;
    };
    for (const Case& c : {Case{p->PodlaziGrid, "Podlazi", 1, "Odstranit podlaží „2.NP“?"},
                          Case{p->OPGrid, "OP", 2, "Odstranit řádek obestavěného prostoru „2.NP“?"}}) {
        SCOPED_TRACE(c.list);
        f->KaScrollBox1->ScrollInView(c.grid);
        Settle();
        const TRect cell = c.grid->CellRect(c.nameCol, 1);
        VclTest::Click(c.grid, cell.left + 5, cell.top + 5);
        Settle();
        ASSERT_EQ(c.grid->Row(), 1);
        ASSERT_EQ(VclTest::FocusedControl(), c.grid->Editor());
        for (int answer : {static_cast<int>(KaBox::IdNo), static_cast<int>(KaBox::IdYes)}) {
            boxes.Clear();
            boxes.answers.push_back(answer);
            VclTest::PressKey(VK_DELETE, TShiftState() << ssCtrl);
            Settle();
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_EQ(boxes.texts[0], c.question);
            EXPECT_EQ(List(c.list)->GetSize(), answer == KaBox::IdYes ? 1 : 2);
        }
        EXPECT_EQ(Raw(At(c.list, 0)->GetString("Nazev")), "1.NP");
    }
}

// The annex column of both lists shows "Nástavba podkroví" whole: the cell
// and its choice field hold the name and the field's arrow.
TEST_F(HouseRowsTest, TheAnnexColumnShowsALongAnnexNameWhole)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    AddAnnex("Nástavba podkroví");
    AddRow(&DC_PODLAZI, "Podlazi", "Podkroví", "Plocha", "10*12", 0, 2.6);
    AddRow(&DC_OP, "OP", "Podkroví", "OP", "100", 0);
    f->PageControl1->SetActivePageIndex(0);
    TFPodlaziFrame* p = f->FPodlaziFrame1;
    p->PodlaziGrid->GetData();
    p->OPGrid->GetData();
    Settle();
    // The name's width in the field's font (10 points), measured apart.
    TBitmap probe;
    probe.SetSize(10, 10);
    probe.Canvas()->Font()->Assign(p->PristavbaSelection->Font());
    probe.Canvas()->Font()->SetSize(10);
    const int text = probe.Canvas()->TextWidth("Nástavba podkroví");
    ASSERT_GT(text, 60);
    struct Case {
        TKaGrid* grid;
        int col;
    };
    for (const Case& c : {Case{p->PodlaziGrid, 9}, Case{p->OPGrid, 7}}) {
        EXPECT_EQ(Raw(c.grid->Cells(c.col, 0)), "Nástavba podkroví");
        auto* pattern = dynamic_cast<TKaSelection*>(c.grid->ColumnObject(c.col));
        ASSERT_NE(pattern, nullptr);
        // The text, the arrow (as wide as the field is high) and margins.
        EXPECT_GE(pattern->Width(), text + pattern->Height() + 6) << c.col;
        EXPECT_LE(pattern->Width(), c.grid->ColWidths(c.col)) << c.col;
        // The list shows the whole column.
        EXPECT_GE(c.grid->Width(), c.grid->CellRect(c.col, 0).right) << c.col;
    }
    vestora_test::Screenshot(f, "house_rows_long_annex_name");
}

}  // namespace
