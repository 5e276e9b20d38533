// A form holding a grid and a sheet side by side, as the frames do: both
// headers in one file, and both cell-enabling events answered with the same
// eEnableCell values.
#include "GridFixture.h"

#include <filesystem>

#include "Kalix/lists/KaGrid.h"
#include "Kalix/lists/KaSheet.h"
#include "platform/vcl/Graphics.h"

namespace {

class GridBesideSheetTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        AddRow("A", 1, false);
        AddRow("B", 2, false);
        g = MakeGrid(rtSeqEditor);
        g->SetBounds(10, 40, 330, 120);
        s = new TKaSheet(form);
        s->SetParent(form);
        s->SetBounds(350, 40, 200, 50);
        s->SetReference("Podlazi");
        TGridColumn* column = s->Columns()->Add();
        column->SetReference("Nazev");
        column->Name = "nazev";
        column->SetWidth(120);
        VclTest::ShowAndActivate(form);
        s->GetData();
        VclTest::ProcessMessages();
    }
    TKaGrid* g = nullptr;
    TKaSheet* s = nullptr;
};

TEST_F(GridBesideSheetTest, BothAnswerTheirCellsWithTheSharedValues)
{
    static_assert(ecEditable == 0 && ecReadOnly == 1 && ecHidden == 2);
    g->OnEnableCell = [](TObject*, int col, int row, eEnableCell& e) {
        if (col == 1 && row == 0) e = ecReadOnly;
    };
    s->OnEditControlEnable = [](TObject*, int row, int, const AnsiString&, int& enabled) {
        if (row == 0) enabled = ecReadOnly;
    };
    EXPECT_EQ(g->AllowedCell(1, 0), ecReadOnly);
    EXPECT_EQ(g->AllowedCell(1, 1), ecEditable);

    // A click on the read-only grid cell changes nothing.
    g->SetFocus();
    VclTest::ProcessMessages();
    ASSERT_TRUE(g->NewSelection(2, 1));
    VclTest::ProcessMessages();
    TRect cell = g->CellRect(1, 0);
    VclTest::Click(g, cell.left + 5, cell.top + 5);
    VclTest::ProcessMessages();
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 1);

    // The sheet beside it edits its first line with the editor disabled.
    s->SetFocus();
    VclTest::ProcessMessages();
    s->FocusOnColRow(0, 0);
    VclTest::ProcessMessages();
    ASSERT_NE(s->Columns()->GetItem(0)->EditControl(), nullptr);
    EXPECT_FALSE(s->Columns()->GetItem(0)->EditControl()->Enabled());
    // The grid gave its editor up when the focus left it.
    EXPECT_EQ(g->Editor(), nullptr);
}

TEST_F(GridBesideSheetTest, RendersToAPicture)
{
    Element(0)->SetBool("Hotovo", true);
    g->GetData();
    TBitmap picture;
    picture.SetSize(form->ClientWidth(), form->ClientHeight());
    form->PaintTo(picture.Canvas()->Handle(), 0, 0);
    picture.FreeCanvas();
    std::filesystem::create_directories("screens");
    picture.SaveToFile("screens/grid_beside_sheet.png");
    EXPECT_TRUE(std::filesystem::exists("screens/grid_beside_sheet.png"));
}

}  // namespace
