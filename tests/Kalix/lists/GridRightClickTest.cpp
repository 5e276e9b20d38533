// A right click on a grid makes the row under the mouse the current one,
// with the editor on it, before the context menu opens: the menu's commands
// act on that row, also when the click fell on a cell that takes no input.
#include "GridFixture.h"

#include <vector>

#include "platform/vcl/Menus.h"
#include "support/ScopedHook.h"

namespace {

class GridRightClickTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        AddRow("A", 1, false);
        AddRow("B", 2, false);
        AddRow("C", 3, false);
        g = MakeGrid(rtSeqEditor, false);
        g->OnEnableCell = [this](TObject*, int col, int row, eEnableCell& e) {
            // The label column takes no input; row 1 none of its cells; in
            // row 2 the name cannot be edited.
            e = col == 0 || row == 1 || (row == 2 && col == 1) ? ecReadOnly : ecEditable;
        };
        g->SetColumnObjects();
        g->GetData();
        menu = new TPopupMenu(form);
        auto* item = new TMenuItem(menu);
        item->Caption = "Řádek";
        item->OnClick = [this](TObject*) { seen.push_back(g->Row()); };
        menu->Items()->Add(item);
        g->SetPopupMenu(menu);
        VclTest::ShowAndActivate(form);
        g->SetFocus();
        VclTest::ProcessMessages();
    }
    // The right button pressed and released over the cell, then the
    // context-menu request; the menu's one command chosen.
    void RightClick(int col, int row)
    {
        const TRect cell = g->CellRect(col, row);
        vestora_test::ScopedHook hook(SetPopupTracker,
                                      [](TPopupMenu* m, int, int) -> TMenuItem* { return m->Items()->Items(0); });
        VclTest::Click(g, cell.left + 5, cell.top + 5, mbRight);
        VclTest::ProcessMessages();
        VclTest::ContextMenu(g, cell.left + 5, cell.top + 5);
        VclTest::ProcessMessages();
    }
    TKaGrid* g = nullptr;
    TPopupMenu* menu = nullptr;
    std::vector<int> seen;
};

TEST_F(GridRightClickTest, TheClickedRowIsCurrentWhenTheMenuCommandRuns)
{
    ASSERT_EQ(g->Row(), 0);
    ASSERT_EQ(g->Col(), 1);
    struct Case {
        int col, row;
        // Where the current cell is after the click; -1: no editor.
        int currentCol, currentRow;
        bool editor;
    };
    const Case cases[] = {
        {0, 3, 1, 3, true},    // the label of the empty last row: its name field
        {0, 2, 2, 2, true},    // the label; the name is read-only there: the area
        {3, 0, 3, 0, true},    // a field of another row
        {0, 1, 3, 1, false},   // a row without any field: current, no editor
        {0, 2, 3, 2, true},    // back: the column kept where it can be edited
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        seen.clear();
        RightClick(c.col, c.row);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], c.row);
        EXPECT_EQ(g->Row(), c.currentRow);
        EXPECT_EQ(g->Col(), c.currentCol);
        if (c.editor) {
            ASSERT_NE(g->Editor(), nullptr);
            EXPECT_TRUE(g->Editor()->Visible());
            const TRect cell = g->CellRect(c.currentCol, c.currentRow);
            // (A check box sits one point in.)
            EXPECT_GE(g->Editor()->Left(), cell.left);
            EXPECT_LE(g->Editor()->Left(), cell.left + 1);
            EXPECT_EQ(g->Editor()->Top(), cell.top);
        } else {
            EXPECT_EQ(g->Editor(), nullptr);
        }
    }
}

// A value typed into the editor is stored before a right click moves the
// editor to another row.
TEST_F(GridRightClickTest, ATypedValueIsStoredBeforeTheRowChanges)
{
    ASSERT_NE(g->Editor(), nullptr);
    g->Editor()->SetText("Z");
    RightClick(0, 2);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(std::string(Element(0)->GetString("Nazev").c_str()), "Z");
}

}  // namespace
