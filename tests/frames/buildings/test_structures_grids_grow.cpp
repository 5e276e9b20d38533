// The grids of list rows on the structure frames (the cemetery's
// constructions, the income's rents, the pond's drains) as the valuer fills
// them: every row typed on the grid's empty row adds a row, and the grid's
// panel grows with it, so that the empty row for the next entry is never cut
// and the panel below moves down.
#include <string>

#include "KindsFixture.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/controls/KaSelection.h"
#include "shell/FObjekt.h"
#include "support/TestStrings.h"
#include "frames/buildings/FHrbitovFrame.h"
#include "frames/buildings/FRybnikFrame.h"
#include "frames/buildings/FVynosFrame.h"

using kindstest::KindFrameTest;
using kindstest::Screenshot;

namespace {

class GridsGrowTest : public KindFrameTest {};

TEST_F(GridsGrowTest, EveryRowTypedKeepsTheEmptyRowInView)
{
    struct Case {
        const char* stem;
        const char* grid;
        const char* list;
        int col;
        const char* text;
    } cases[] = {
        {"Hrbitov ", "KaGrid1", "H konstrukce", 5, "rám"},
        {"Výnosová metoda ", "KaGrid1", "Vynosy", 1, "Byt"},
        {"Rybnik ", "KaGrid1", "Stoky", 3, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        CloseWindow();
        auto* f = Open<TFStructureFrameBase>(c.stem, 10);
        ASSERT_NE(f, nullptr);
        VclTest::ShowAndActivate(window);
        VclTest::ProcessMessages();
        auto* grid = dynamic_cast<TKaGrid*>(f->FindComponent(c.grid));
        ASSERT_NE(grid, nullptr);
        auto* panel = dynamic_cast<TKaPanel*>(grid->Parent());
        ASSERT_NE(panel, nullptr);
        for (int n = 1; n <= 4; ++n) {
            SCOPED_TRACE(n);
            f->KaScrollBox1->ScrollInView(grid);
            grid->SetFocus();
            VclTest::ProcessMessages();
            ASSERT_TRUE(grid->NewSelection(c.col, n - 1));
            VclTest::ProcessMessages();
            // The first character typed on the empty row adds the row.
            VclTest::TypeText(c.text);
            VclTest::ProcessMessages();
            ASSERT_EQ(Input()->GetList(c.list)->GetSize(), n);
            // The rows and the empty one, each whole, inside the panel.
            EXPECT_EQ(grid->RowCount(), n + 1);
            EXPECT_GE(grid->Height(), (n + 1) * grid->DefaultRowHeight());
            EXPECT_LE(grid->Top() + grid->Height(), panel->Height());
            // Nothing of the frame below the panel lies over it.
            for (int i = 0; i < panel->Parent()->ControlCount(); ++i) {
                TControl* other = panel->Parent()->Controls(i);
                if (other != panel && other->Visible() && other->Top() > panel->Top())
                    EXPECT_GE(other->Top(), panel->Top() + panel->Height()) << other->Name().c_str();
            }
        }
        Screenshot(window, (std::string("grid_grows_") + c.list).c_str());
    }
}

}  // namespace

namespace {

// A pond's drain typed on the empty row reads as it is stored: the kind it
// shows while the row is new is the kind the window shows when it is opened
// again.
TEST_F(GridsGrowTest, ANewDrainShowsTheKindItIsStoredWith)
{
    auto* f = Open<TFStructureFrameBase>("Rybnik ", 10);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    VclTest::ProcessMessages();
    auto* grid = dynamic_cast<TKaGrid*>(f->FindComponent("KaGrid1"));
    ASSERT_NE(grid, nullptr);
    f->KaScrollBox1->ScrollInView(grid);
    grid->SetFocus();
    VclTest::ProcessMessages();
    ASSERT_TRUE(grid->NewSelection(3, 0));
    VclTest::ProcessMessages();
    VclTest::TypeText("2");
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    TKaList* drains = Input()->GetList("Stoky");
    ASSERT_EQ(drains->GetSize(), 1);
    const unsigned stored = drains->GetItem(0)->GetInternalData()->GetByte("Typ");
    const std::string shownNew = vestora_test::Raw(grid->Cells(1, 0));
    ASSERT_TRUE(grid->NewSelection(1, 0));
    VclTest::ProcessMessages();
    auto* kind = dynamic_cast<TKaSelection*>(grid->Editor());
    ASSERT_NE(kind, nullptr);
    const std::string editedNew = vestora_test::Raw(kind->Text());
    Screenshot(window, "pond_new_drain");
    EXPECT_EQ(stored, 0u);
    EXPECT_EQ(shownNew, "Zemní stoky");
    EXPECT_EQ(editedNew, "Zemní stoky");
    TFObjekt* again = ReopenWindow();
    ASSERT_NE(again, nullptr);
    auto* reopened = dynamic_cast<TFStructureFrameBase*>(again->MethodFrame());
    ASSERT_NE(reopened, nullptr);
    auto* grid2 = dynamic_cast<TKaGrid*>(reopened->FindComponent("KaGrid1"));
    ASSERT_NE(grid2, nullptr);
    EXPECT_EQ(vestora_test::Raw(grid2->Cells(1, 0)), shownNew);
}

}  // namespace
