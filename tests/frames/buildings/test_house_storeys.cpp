// The storeys and the built-up volume of a family house in a real object
// window, worked with the mouse and the keyboard as the valuer works them:
// annexes added one by one while rows are typed and assigned to them, the
// split buttons of the rows, and every column of both lists within reach.
#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "KindsFixture.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FPodlaziFrame.h"
#include "frames/buildings/FPristavbaItem.h"
#include "frames/buildings/FPristavbyFrame.h"
#include "methods/BuildingElements.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Testing.h"
#include "platform/vcl/ExtCtrls.h"
#include "support/ScopedHook.h"
#include "support/TestPaths.h"

using kindstest::KindFrameTest;
using vestora_test::Raw;

namespace {

class HouseStoreysTest : public KindFrameTest {
protected:
    TFDomekFrame* OpenHouse()
    {
        TFDomekFrame* f = Open<TFDomekFrame>("Domek ", 10);
        if (f) {
            VclTest::ShowAndActivate(window);
            f->PageControl1->SetActivePageIndex(0);
            Settle();
        }
        return f;
    }
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            VclTest::ProcessMessages();
    }
    TKaList* List(const char* name) { return Input()->GetList(name); }
    TKaDataObject* At(const char* name, int i)
    {
        return List(name)->GetItem(static_cast<unsigned short>(i))->GetInternalData();
    }
    // A click into a cell of a list, the list brought into view first.
    void ClickCell(TFDomekFrame* f, TKaGrid* grid, int col, int row)
    {
        f->KaScrollBox1->ScrollInView(grid);
        Settle();
        const TRect cell = grid->CellRect(col, row);
        ASSERT_FALSE(cell.IsEmpty()) << col << "," << row;
        // The cell's field, when the editing is there, lies over the cell
        // and takes the click.
        if (grid->Editor() && grid->Editor()->Visible() && grid->Col() == col && grid->Row() == row)
            VclTest::Click(grid->Editor(), 5, 5);
        else
            VclTest::Click(grid, cell.left + 5, cell.top + 5);
        Settle();
    }
    // An annex added with the button of the annex list's empty last row,
    // its dialog filled as the valuer fills it.
    void AddAnnex(TFDomekFrame* f, const char* name, const char* year, const char* life)
    {
        TFPristavbyFrame* annexes = f->FPristavbyFrame1;
        int shown = 0;
        vestora_test::ScopedHook dialog(TFPristavbyFrame::RunDialog(), [&](TFPristavbaItem* d) {
            ++shown;
            // The dialog's fields as the valuer leaves them.
            auto enter = [](TKaWinControl* edit, const char* text) {
                edit->SetText(text);
                EXPECT_TRUE(edit->SetData(nullptr, sopWrite)) << text;
            };
            enter(d->KaStringEdit1, name);
            enter(d->FOpotrebeniFrame1->KaStringEdit1, year);
            enter(d->FOpotrebeniFrame1->KaIntEdit3, life);
            return static_cast<int>(mrOk);
        });
        const int row = annexes->KaGrid1->RowCount() - 1;
        ClickCell(f, annexes->KaGrid1, 2, row);
        ASSERT_EQ(shown, 1);
    }
    // Types a storey line into the empty last row of the storeys: name,
    // Tab, height, Tab, area formula, Tab.
    void TypeStorey(TFDomekFrame* f, const char* name, const char* height, const char* area)
    {
        TKaGrid* g = f->FPodlaziFrame1->PodlaziGrid;
        ClickCell(f, g, 1, g->RowCount() - 1);
        // Key by key, each one handled before the next, as typed by hand.
        for (const char* text : {name, height, area}) {
            for (const char* c = text; *c; ++c) {
                VclTest::TypeText(AnsiString(std::string(1, *c).c_str()));
                Settle();
            }
            VclTest::PressKey(VK_TAB);
            Settle();
        }
    }
    // Opens the annex choice of a storey line with the mouse and picks an
    // entry; answers what the menu offered.
    std::vector<std::string> ChooseAnnex(TFDomekFrame* f, int row, const char* caption)
    {
        std::vector<std::string> offered;
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            TMenuItem* chosen = nullptr;
            for (int i = 0; i < m->Items()->Count(); ++i) {
                TMenuItem* item = m->Items()->Items(i);
                offered.push_back(Raw(item->Caption));
                if (Raw(item->Caption) == caption)
                    chosen = item;
            }
            return chosen;
        });
        TKaGrid* g = f->FPodlaziFrame1->PodlaziGrid;
        ClickCell(f, g, 9, row);
        if (offered.empty() && g->Editor()) {
            // The first click made the cell's field: the second opens it.
            VclTest::Click(g->Editor(), 5, 5);
            Settle();
        }
        return offered;
    }

    vestora_test::Boxes refusals{vestora_test::Boxes::kYesToYesNo, true};
};

// Annexes added one by one while the storeys are open: each storey line
// typed after an annex came takes its values, and the annex choice of the
// lines offers every annex by its name.
TEST_F(HouseStoreysTest, AnnexesAddedOneByOneWhileStoreysAreTyped)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    TFPodlaziFrame* p = f->FPodlaziFrame1;
    ASSERT_NE(p, nullptr);
    // The original house first, before there is any annex.
    TypeStorey(f, "1.NP", "3", "10*10");
    ASSERT_EQ(List("Podlazi")->GetSize(), 1);

    // "Přístavby a nástavby" ticked, the first annex added.
    f->KaScrollBox1->ScrollInView(f->FPristavbyFrame1->KaCheckBox1);
    Settle();
    VclTest::Click(f->FPristavbyFrame1->KaCheckBox1, 5, 5);
    Settle();
    ASSERT_TRUE(Input()->GetBool("Is pristavba"));
    AddAnnex(f, "Přístavba garáže", "2016", "90");
    ASSERT_EQ(List("Pristavba")->GetSize(), 1);
    EXPECT_EQ(Raw(At("Pristavba", 0)->GetString("Nazev")), "Přístavba garáže");

    TypeStorey(f, "Přístavba", "2,5", "4*6");
    ASSERT_EQ(List("Podlazi")->GetSize(), 2);
    EXPECT_EQ(Raw(At("Podlazi", 1)->GetString("Nazev")), "Přístavba");
    EXPECT_DOUBLE_EQ(At("Podlazi", 1)->GetDouble("Vyska"), 2.5);
    EXPECT_DOUBLE_EQ(At("Podlazi", 1)->GetExpression("Plocha").Evaluate(), 24.0);
    EXPECT_EQ(At("Podlazi", 1)->GetByte("Pristavba"), 255);
    EXPECT_EQ(Raw(p->PodlaziGrid->Cells(9, 1)), "Původní část");

    std::vector<std::string> offered = ChooseAnnex(f, 1, "Přístavba garáže");
    EXPECT_EQ(offered, (std::vector<std::string>{"Původní část", "Přístavba garáže"}));
    EXPECT_EQ(At("Podlazi", 1)->GetByte("Pristavba"), 0);
    EXPECT_EQ(Raw(p->PodlaziGrid->Cells(9, 1)), "Přístavba garáže");

    // The second annex, and a line of it.
    AddAnnex(f, "Nástavba", "2020", "100");
    ASSERT_EQ(List("Pristavba")->GetSize(), 2);
    TypeStorey(f, "Podkroví", "2,8", "5*5");
    ASSERT_EQ(List("Podlazi")->GetSize(), 3);
    EXPECT_DOUBLE_EQ(At("Podlazi", 2)->GetExpression("Plocha").Evaluate(), 25.0);
    offered = ChooseAnnex(f, 2, "Nástavba");
    EXPECT_EQ(offered, (std::vector<std::string>{"Původní část", "Přístavba garáže", "Nástavba"}));
    EXPECT_EQ(At("Podlazi", 2)->GetByte("Pristavba"), 1);

    // Every line keeps its own part.
    const char* parts[] = {"Původní část", "Přístavba garáže", "Nástavba"};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Raw(p->PodlaziGrid->Cells(9, r)), parts[r]) << r;
    EXPECT_EQ(At("Podlazi", 0)->GetByte("Pristavba"), 255);
    EXPECT_TRUE(refusals.texts.empty()) << refusals.texts.front();
    vestora_test::Screenshot(p, "house_storeys_annexes");
}

// The annex dialog shown as the button shows it, the total life typed and
// the dialog closed at once by its close box: what was typed is kept, as
// when the field had been left first.
TEST_F(HouseStoreysTest, TheAnnexDialogClosedByItsCloseBoxKeepsWhatWasTyped)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    TFPristavbyFrame* annexes = f->FPristavbyFrame1;
    f->KaScrollBox1->ScrollInView(annexes->KaCheckBox1);
    Settle();
    VclTest::Click(annexes->KaCheckBox1, 5, 5);
    Settle();
    ASSERT_TRUE(Input()->GetBool("Is pristavba"));
    bool typed = false;
    // Acts once the dialog is on the screen, from the dialog's own loop.
    TTimer* watch = new TTimer(nullptr);
    watch->SetInterval(10);
    watch->OnTimer = [&](TObject*) {
        TFPristavbaItem* d = nullptr;
        for (int i = 0; i < Screen->FormCount(); ++i)
            if (auto* shown = dynamic_cast<TFPristavbaItem*>(Screen->Forms(i)))
                if (shown->Visible())
                    d = shown;
        if (!d)
            return;
        watch->SetEnabled(false);
        TKaIntEdit* life = d->FOpotrebeniFrame1->KaIntEdit3;
        VclTest::Click(life, 5, 5);
        life->SetFocus();
        VclTest::ProcessMessages();
        VclTest::TypeText("90");
        VclTest::ProcessMessages();
        typed = life->Text() == AnsiString("90");
        VclTest::CloseWindow(d);
        VclTest::ProcessMessages();
        // Never left waiting.
        if (d->Visible() && d->ModalResult() == mrNone)
            d->SetModalResult(mrAbort);
    };
    watch->SetEnabled(true);
    ClickCell(f, annexes->KaGrid1, 2, annexes->KaGrid1->RowCount() - 1);
    delete watch;
    ASSERT_TRUE(typed);
    ASSERT_EQ(List("Pristavba")->GetSize(), 1);
    EXPECT_EQ(At("Pristavba", 0)->GetWord("Opotrebeni.Celkova zivotnost"), 90);
}

// The type button of a volume line shows the kind of its line: after a
// click the line is a roof part and its button reads "podkroví", under the
// mouse and in the list once the editing moved on; the line below, still
// above ground, keeps "nadzemní".
TEST_F(HouseStoreysTest, VolumeTypeButtonShowsTheKindOfItsLine)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    TFPodlaziFrame* p = f->FPodlaziFrame1;
    for (const char* name : {"1.NP", "2.NP"}) {
        auto* row = new TKaDataClassObject(&DC_OP);
        row->SetString("Nazev", name);
        row->SetExpression("OP", TKaExpression("10*10*3"));
        row->SetByte("Pristavba", 255);
        List("OP")->Insert(row);
    }
    p->OPGrid->GetData();
    Settle();
    TKaGrid* g = p->OPGrid;
    // The list's picture: the button cell of a line, drawn by the list.
    auto cellImage = [&](int row, const char* name) {
        const std::string path = std::string(VESTORA_PROGRAM_DIR) + "/../screens/" + name + ".png";
        EXPECT_TRUE(SaveControlImage(g, AnsiString(path.c_str())));
        const QImage all = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
        const TRect cell = g->CellRect(0, row);
        const TPoint at = g->ClientToScreen(TPoint(cell.left, cell.top));
        const TPoint origin = g->ClientToScreen(TPoint(0, 0));
        // The image holds the whole control: its client area starts at
        // the border.
        const int border = (g->Width() - g->ClientWidth()) / 2;
        return all.copy(at.x - origin.x + border, at.y - origin.y + border, cell.right - cell.left, cell.bottom - cell.top);
    };
    struct Step {
        int clicks;
        unsigned char kind;
        const char* caption;
        bool sameAsBelow;
    };
    const Step steps[] = {{1, 1, "podkroví", false}, {1, 2, "podzemní", false}, {1, 0, "nadzemní", true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.caption);
        for (int i = 0; i < s.clicks; ++i)
            ClickCell(f, g, 0, 0);
        EXPECT_EQ(At("OP", 0)->GetByte("Typ"), s.kind);
        ASSERT_NE(g->Editor(), nullptr);
        EXPECT_EQ(Raw(g->Editor()->Caption()), s.caption);
        // The editing moves on to the volume of the second line.
        ClickCell(f, g, 4, 1);
        ASSERT_EQ(g->Row(), 1);
        const QImage first = cellImage(0, "house_volume_type_first");
        const QImage second = cellImage(1, "house_volume_type_second");
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first == second, s.sameAsBelow);
    }
    EXPECT_EQ(At("OP", 1)->GetByte("Typ"), 0);
    // Back on the first line's button: the next click shows the next kind.
    ClickCell(f, g, 0, 0);
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(At("OP", 0)->GetByte("Typ"), 1);
    EXPECT_EQ(Raw(g->Editor()->Caption()), "podkroví");
    vestora_test::Screenshot(p, "house_volume_type_button");
}

// Every column of the storeys and of the volume lines is within the mouse's
// reach in a window 1000 points wide: inside its list, and in view once the
// window's contents are scrolled sideways as far as they go. The annex
// column is chosen with the mouse in both lists.
TEST_F(HouseStoreysTest, EveryColumnOfBothListsIsWithinReach)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    TFPodlaziFrame* p = f->FPodlaziFrame1;
    Input()->SetBool("Is pristavba", true);
    auto* annex = new TKaDataClassObject(&DC_PRISTAVBA);
    annex->SetString("Nazev", "Přístavba garáže");
    List("Pristavba")->Insert(annex);
    auto* storey = new TKaDataClassObject(&DC_PODLAZI);
    storey->SetString("Nazev", "1.NP");
    storey->SetExpression("Plocha", TKaExpression("10*12"));
    storey->SetDouble("Vyska", 2.8);
    storey->SetByte("Pristavba", 255);
    List("Podlazi")->Insert(storey);
    auto* volume = new TKaDataClassObject(&DC_OP);
    volume->SetString("Nazev", "1.NP");
    volume->SetExpression("OP", TKaExpression("10*12*2,8"));
    volume->SetByte("Pristavba", 255);
    List("OP")->Insert(volume);
    p->PodlaziGrid->GetData();
    p->OPGrid->GetData();
    Settle();
    vestora_test::Screenshot(p, "house_storeys_and_volume_grids");

    struct Case {
        TKaGrid* grid;
        int annexCol;
        TKaDataObject* row;
    };
    for (const Case& c : {Case{p->PodlaziGrid, 9, storey}, Case{p->OPGrid, 7, volume}}) {
        SCOPED_TRACE(c.grid->Name().c_str());
        // Every column inside the list.
        for (int col = 0; col < c.grid->ColCount(); ++col) {
            const TRect cell = c.grid->CellRect(col, 0);
            EXPECT_FALSE(cell.IsEmpty()) << col;
            EXPECT_LE(cell.right, c.grid->ClientWidth()) << col;
        }
        // The annex cell in view of the window's contents, scrolled as far
        // to the right as they go.
        f->KaScrollBox1->ScrollInView(c.grid);
        Settle();
        TControlScrollBar* bar = f->KaScrollBox1->HorzScrollBar();
        bar->SetPosition(bar->MaxPosition());
        Settle();
        const TRect cell = c.grid->CellRect(c.annexCol, 0);
        const TPoint right = c.grid->ClientToScreen(TPoint(cell.right - 1, cell.top + 1));
        const TPoint boxRight = f->KaScrollBox1->ClientToScreen(TPoint(f->KaScrollBox1->ClientWidth(), 0));
        EXPECT_LE(right.x, boxRight.x);
        // Chosen with the mouse.
        bool offered = false;
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            for (int i = 0; i < m->Items()->Count(); ++i)
                if (Raw(m->Items()->Items(i)->Caption) == "Přístavba garáže") {
                    offered = true;
                    return m->Items()->Items(i);
                }
            return nullptr;
        });
        VclTest::Click(c.grid, cell.left + 5, cell.top + 5);
        Settle();
        if (!offered && c.grid->Editor()) {
            VclTest::Click(c.grid, cell.left + 5, cell.top + 5);
            Settle();
        }
        EXPECT_TRUE(offered);
        EXPECT_EQ(c.row->GetByte("Pristavba"), 0);
        bar->SetPosition(0);
        Settle();
    }
    vestora_test::Screenshot(window, "house_storeys_window");
}

// "Rozdělit podlaží" divides a line that is there; the empty last line of
// either list has nothing to divide and offers no button.
TEST_F(HouseStoreysTest, TheEmptyLastLineHasNothingToDivide)
{
    TFDomekFrame* f = OpenHouse();
    ASSERT_NE(f, nullptr);
    TFPodlaziFrame* p = f->FPodlaziFrame1;
    TypeStorey(f, "1.NP", "3", "10*10");
    ASSERT_EQ(List("Podlazi")->GetSize(), 1);
    struct Case {
        TKaGrid* grid;
        const char* list;
        int col;
    };
    auto* volume = new TKaDataClassObject(&DC_OP);
    volume->SetString("Nazev", "1.NP");
    volume->SetExpression("OP", TKaExpression("300"));
    volume->SetByte("Pristavba", 255);
    List("OP")->Insert(volume);
    p->OPGrid->GetData();
    Settle();
    for (const Case& c : {Case{p->PodlaziGrid, "Podlazi", 7}, Case{p->OPGrid, "OP", 5}}) {
        SCOPED_TRACE(c.list);
        // On the empty last line: nothing happens.
        ClickCell(f, c.grid, c.col, 1);
        ClickCell(f, c.grid, c.col, 1);
        EXPECT_EQ(List(c.list)->GetSize(), 1);
        EXPECT_EQ(c.grid->RowCount(), 2);
        // On the line: it is divided into two.
        ClickCell(f, c.grid, c.col, 0);
        EXPECT_EQ(List(c.list)->GetSize(), 2);
        EXPECT_EQ(c.grid->RowCount(), 3);
    }
    vestora_test::Screenshot(p, "house_storeys_divided");
}

}  // namespace
