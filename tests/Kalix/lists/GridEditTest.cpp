// Editing in the grid through its live editor on a shown form: typing on the
// trailing row appends an element, a forwarded click appends without typing,
// Insert copies a row and Ctrl+Delete deletes one.
#include "GridFixture.h"

#include <vector>

#include "Kalix/controls/KaButton.h"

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
    other->SetBounds(10, 10, 100, 20);  // above the grid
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

TEST_F(GridEditTest, ClickingACheckBoxCellChecksItAndStoresAtOnce)
{
    ASSERT_TRUE(g->NewSelection(1, 0));
    Settle();
    ASSERT_EQ(g->Cells(3, 0), "0");
    std::vector<TPoint> changed;
    g->OnDataChanged = [&](TObject*, int col, int row) { changed.push_back(TPoint(col, row)); };
    TRect cell = g->CellRect(3, 0);
    VclTest::Click(g, cell.left + 8, cell.top + 8);
    Settle();
    EXPECT_EQ(g->Col(), 3);
    EXPECT_TRUE(Element(0)->GetBool("Hotovo"));
    EXPECT_EQ(g->Cells(3, 0), "1");
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].x, 3);
    EXPECT_EQ(changed[0].y, 0);
    // Another row's box: the press reaches its own new editor only.
    TRect other = g->CellRect(3, 1);
    VclTest::Click(g, other.left + 8, other.top + 8);
    Settle();
    EXPECT_TRUE(Element(0)->GetBool("Hotovo"));
    EXPECT_TRUE(Element(1)->GetBool("Hotovo"));
    EXPECT_EQ(g->Cells(3, 1), "1");
    ASSERT_EQ(changed.size(), 2u);
    EXPECT_EQ(changed[1].y, 1);
}

TEST_F(GridEditTest, ButtonClicksReachTheOwnerAndAppendOnTheTrailingRow)
{
    auto* b = Pattern<TKaButton>("pAkce", "", 60);
    b->SetCaption("...");
    delete g;
    g = MakeGrid(rtSeqEditor, false);
    g->ColControls()->Put(3, "pAkce");
    g->SetColumnObjects();
    g->GetData();
    g->SetFocus();
    Settle();
    std::vector<TPoint> clicked;
    g->OnButtonClicked = [&](TObject*, int col, int row) { clicked.push_back(TPoint(col, row)); };
    TRect cell = g->CellRect(3, 1);
    VclTest::Click(g, cell.left + 5, cell.top + 5);
    Settle();
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0].x, 3);
    EXPECT_EQ(clicked[0].y, 1);
    EXPECT_EQ(List()->GetSize(), 2);
    TRect trailing = g->CellRect(3, 2);
    VclTest::Click(g, trailing.left + 5, trailing.top + 5);
    Settle();
    EXPECT_EQ(List()->GetSize(), 3);
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(clicked[1].y, 2);
}

TEST_F(GridEditTest, FocusFromBelowLandsOnTheLastRowWithAnEditableCell)
{
    g->OnEnableCell = [](TObject*, int col, int row, eEnableCell& e) {
        if (col == 0 || row == 2) e = 1;  // the trailing row is read-only here
    };
    auto* below = new TKaStringEdit(form);
    below->SetParent(form);
    below->SetBounds(10, 300, 100, 20);
    below->SetFocus();
    Settle();
    g->SetFocus();
    Settle();
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
}

TEST_F(GridEditTest, PageKeysMoveByTheFormHeightAndStoreFirst)
{
    for (int i = 0; i < 40; ++i) AddRow("X", i, false);
    g->GetData();
    ASSERT_TRUE(g->NewSelection(2, 0));
    Settle();
    g->Editor()->SetText("7");
    SendMessage(g->Handle(), WM_GRID_COMMAND, GC_PAGE_DOWN, 0);
    Settle();
    EXPECT_DOUBLE_EQ(Element(0)->GetDouble("Plocha"), 7.0);
    // The form is 400 pixels high: 360 pixels down from the middle of row 0.
    int expected = (11 + form->Height() - 40) / 22;
    EXPECT_EQ(g->Row(), expected);
    EXPECT_EQ(g->Col(), 2);
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Editor()->Text(), g->Cells(2, expected));
    SendMessage(g->Handle(), WM_GRID_COMMAND, GC_PAGE_UP, 0);
    Settle();
    EXPECT_EQ(g->Row(), 0);
    // On the first editable row the move goes on outside; the form does
    // not scroll, so the cell stays.
    SendMessage(g->Handle(), WM_GRID_COMMAND, GC_PAGE_UP, 0);
    Settle();
    EXPECT_EQ(g->Row(), 0);
    ASSERT_NE(g->Editor(), nullptr);
}

TEST_F(GridEditTest, ScrollingHidesAndReplacesTheEditor)
{
    for (int i = 0; i < 20; ++i) AddRow("X", i, false);
    g->GetData();
    ASSERT_TRUE(g->NewSelection(1, 0));
    Settle();
    g->SetTopRow(5);
    Settle();
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_FALSE(g->Editor()->Visible());
    g->SetTopRow(0);
    Settle();
    EXPECT_TRUE(g->Editor()->Visible());
    EXPECT_EQ(g->Editor()->Top(), g->CellRect(1, 0).top);
    // A key reaching the grid while the editor is hidden scrolls the cell
    // back and goes on to the editor.
    g->SetTopRow(5);
    g->SetFocus();
    Settle();
    SendMessage(g->Handle(), WM_KEYDOWN, VK_END, 0);
    Settle();
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_TRUE(g->Editor()->Visible());
    EXPECT_FALSE(g->CellRect(1, 0).IsEmpty());
}

class WheelParent : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<WPARAM> scrolls;
    void WndProc(TMessage& m) override
    {
        if (m.Msg == WM_VSCROLL) scrolls.push_back(m.WParam);
        TCustomControl::WndProc(m);
    }
};

TEST_F(GridEditTest, TheWheelScrollsTheParentOneLinePerTurn)
{
    auto* panel = new WheelParent(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 580, 380);
    g->SetParent(panel);
    Settle();
    VclTest::Wheel(g, 20, 20, -120);
    Settle();
    VclTest::Wheel(g, 20, 20, 120);
    Settle();
    ASSERT_EQ(panel->scrolls.size(), 2u);
    EXPECT_EQ(panel->scrolls[0], static_cast<WPARAM>(SB_LINEDOWN));
    EXPECT_EQ(panel->scrolls[1], static_cast<WPARAM>(SB_LINEUP));
    EXPECT_EQ(g->TopRow(), 0);
}

TEST_F(GridEditTest, UpFromAGridBelowEntersAtTheBottomInTheSameColumn)
{
    auto readOnlyLabels = [](TObject*, int col, int, eEnableCell& e) {
        if (col == 0) e = 1;
    };
    g->OnEnableCell = readOnlyLabels;
    g->SetBounds(10, 10, 500, 100);
    TKaGrid* below = MakeGrid(rtSeqEditor);
    below->SetBounds(10, 200, 500, 100);
    below->OnEnableCell = readOnlyLabels;
    below->aaUp = g;
    below->SetFocus();
    Settle();
    ASSERT_TRUE(below->NewSelection(2, 0));
    Settle();
    SendMessage(below->Handle(), WM_GRID_COMMAND, GC_UP, 0);
    Settle();
    EXPECT_EQ(TKaGrid::LastNavigatedGrid(), below);
    EXPECT_EQ(below->Editor(), nullptr);
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Row(), 2);  // the focus came from below
    EXPECT_EQ(g->Col(), 2);  // the column that was left
}

}  // namespace
