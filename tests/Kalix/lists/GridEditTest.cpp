// Editing in the grid through its live editor on a shown form: typing on the
// trailing row appends an element, a forwarded click appends without typing,
// Insert copies a row and Ctrl+Delete deletes one.
#include "GridFixture.h"

namespace {

class GridEditTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        AddRow("A", 1, false);
        AddRow("B", 2, false);
        g = MakeGrid(rtSeqEditor);
        VclTest::ShowAndActivate(form);
        g->SetFocus();
        VclTest::ProcessMessages();
    }
    void Settle() { VclTest::ProcessMessages(); }
    TKaGrid* g = nullptr;
};

TEST_F(GridEditTest, TypingOnTheTrailingRowAppendsAndTheCharacterLandsThere)
{
    TKaDataObject* src = reinterpret_cast<TKaDataObject*>(1);
    g->OnInsertLine = [&](TObject*, TKaDataObject* s, TKaDataObject*&) { src = s; };
    ASSERT_TRUE(g->NewSelection(1, 2));
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Editor()->ControlFunction(), cfGridPattern);
    Settle();
    VclTest::TypeText("5");
    Settle();
    EXPECT_EQ(src, nullptr);
    ASSERT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->Row(), 2);
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Editor()->ControlFunction(), cfGridControl);
    EXPECT_EQ(g->Editor()->Text(), "5");
}

TEST_F(GridEditTest, AForwardedClickAppendsWithoutTypingIntoTheNewRow)
{
    ASSERT_TRUE(g->NewSelection(1, 2));
    Settle();
    // A Ctrl+double click forwarded by the trailing row's editor carries the
    // mouse flags MK_LBUTTON | MK_CONTROL, which are no character.
    PostMessage(g->Handle(), WM_GRID_INC, 0x0009, (10 << 16) | 5);
    Settle();
    ASSERT_EQ(List()->GetSize(), 3);
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Editor()->Text(), "");
    EXPECT_NE(g->Editor()->Status(), msEdited);
}

TEST_F(GridEditTest, InsertCopiesTheRowAndCtrlDeleteDeletesIt)
{
    ASSERT_TRUE(g->NewSelection(1, 1));
    Settle();
    SendMessage(g->Handle(), WM_GRID_COMMAND, GC_INSERT, 0);
    Settle();
    ASSERT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(AnsiString(Element(1)->GetString("Nazev").c_str()), "B");
    EXPECT_EQ(AnsiString(Element(2)->GetString("Nazev").c_str()), "B");
    int asked = 0;
    g->OnCanDelete = [&](TObject*, TKaDataObject*, int, bool& can) {
        ++asked;
        EXPECT_TRUE(can);
    };
    SendMessage(g->Handle(), WM_GRID_COMMAND, GC_CTRL_DELETE, 0);
    Settle();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(List()->GetSize(), 2);
    EXPECT_EQ(g->RowCount(), 3);
}

TEST_F(GridEditTest, StoringWritesTheItemAndTheCellText)
{
    int changed = 0;
    g->OnDataChanged = [&](TObject*, int, int) { ++changed; };
    ASSERT_TRUE(g->NewSelection(1, 0));
    Settle();
    g->Editor()->SetText("Sklep");
    ASSERT_TRUE(g->SetData(1, 0));
    EXPECT_EQ(AnsiString(Element(0)->GetString("Nazev").c_str()), "Sklep");
    EXPECT_EQ(g->Cells(1, 0), "Sklep");
    EXPECT_EQ(changed, 1);
}

TEST_F(GridEditTest, FocusPutsTheEditorOnTheFirstEditableCellAndDownSkipsReadOnlyRows)
{
    AddRow("C", 3, false);
    g->GetData();
    // The label column and row 1 are read-only.
    g->OnEnableCell = [](TObject*, int col, int row, eEnableCell& e) {
        if (col == 0 || row == 1) e = 1;
    };
    auto* other = new TKaStringEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 300, 100, 20);
    other->SetFocus();
    Settle();
    EXPECT_EQ(g->Editor(), nullptr);  // no editor while the grid has no focus
    g->SetFocus();
    Settle();
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Row(), 0);
    EXPECT_EQ(g->Editor()->ControlFunction(), cfGridControl);
    g->Editor()->SetText("A2");
    SendMessage(g->Handle(), WM_GRID_COMMAND, GC_DOWN, 0);
    Settle();
    EXPECT_EQ(AnsiString(Element(0)->GetString("Nazev").c_str()), "A2");
    EXPECT_EQ(g->Cells(1, 0), "A2");
    EXPECT_EQ(g->Row(), 2);
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Editor()->Text(), "C");
}

TEST_F(GridEditTest, ClicksMoveTheEditorButNotOntoReadOnlyCells)
{
    g->OnEnableCell = [](TObject*, int col, int, eEnableCell& e) {
        if (col == 0) e = 1;
    };
    ASSERT_TRUE(g->NewSelection(1, 0));
    Settle();
    TRect ro = g->CellRect(0, 1);
    VclTest::Click(g, ro.left + 3, ro.top + 3);
    Settle();
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Row(), 0);
    TRect cell = g->CellRect(2, 1);
    VclTest::Click(g, cell.left + 3, cell.top + 3);
    Settle();
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 1);
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Editor()->Text(), g->Cells(2, 1));
}

}  // namespace
