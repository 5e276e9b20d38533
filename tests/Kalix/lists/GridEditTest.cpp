// Editing in the grid through its live editor on a shown form: typing on the
// trailing row appends an element, a forwarded click appends without typing,
// Insert copies a row and Ctrl+Delete deletes one.
#include "GridFixture.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaExpEdit.h"
#include "Kalix/core/Kaexpression.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "support/ScopedHook.h"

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
    // A field of the window at the height given, walked by Tab (both ways).
    TKaStringEdit* TabField(int top)
    {
        auto* field = new TKaStringEdit(form);
        field->SetParent(form);
        field->SetBounds(10, top, 100, 20);
        field->SetWindowUserData(NAV_BOTH);
        return field;
    }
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

TEST_F(GridEditTest, QuickTypingOnTheTrailingRowLandsEveryCharacterInTheOneNewRow)
{
    ASSERT_TRUE(g->NewSelection(1, 2));
    Settle();
    // Both keys reach the trailing row's editor before the grid appends.
    VclTest::TypeText("56");
    Settle();
    ASSERT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(g->RowCount(), 4);
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Editor()->Text(), "56");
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

// The cells and the data-changed hook seen by the activation tests.
std::vector<TWinControl*> hookedControls;
void RecordDataChanged(TWinControl* control) { hookedControls.push_back(control); }

// Whether the grid paints the check mark of a check-box cell.
bool PaintsCheckMark(TKaGrid* g, int col, int row)
{
    TRecordingDC dc;
    g->PaintTo(dc.Handle(), 0, 0);
    TRect cell = g->CellRect(col, row);
    for (const auto& op : dc.Ops())
        if (op.Kind == TRecordingDC::opLine && op.Pen.Width == 2 && op.From.x >= cell.left && op.From.x < cell.right &&
            op.From.y >= cell.top && op.From.y < cell.bottom)
            return true;
    return false;
}

TEST_F(GridEditTest, EveryActivationOfACheckBoxEditorReachesTheGrid)
{
    hookedControls.clear();
    vestora_test::ScopedHook onControlDataChanged(Globals->OnControlDataChanged, RecordDataChanged);
    std::vector<TPoint> changed;
    g->OnDataChanged = [&](TObject*, int col, int row) { changed.push_back(TPoint(col, row)); };
    ASSERT_TRUE(g->NewSelection(1, 0));
    Settle();
    // The first click makes the editor and hands the press over to it.
    TRect cell = g->CellRect(3, 0);
    VclTest::Click(g, cell.left + 8, cell.top + 8);
    Settle();
    TKaWinControl* box = g->Editor();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(g->Col(), 3);
    // Then a click on the editor itself, Space, Enter and X: each one reaches
    // the grid, which stores the cell and announces it.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool expected;
    } steps[] = {
        {"first click", [] {}, true},
        {"click on the editor", [&] { VclTest::Click(box, 6, 6); }, false},
        {"Space", [] { VclTest::PressKey(VK_SPACE); }, true},
        {"Enter", [] { VclTest::PressKey(VK_RETURN); }, false},
        {"X", [] { VclTest::PressKey('X'); }, true},
    };
    size_t n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Settle();
        ++n;
        ASSERT_EQ(g->Editor(), box);
        EXPECT_EQ(Element(0)->GetBool("Hotovo"), step.expected);
        EXPECT_EQ(g->Cells(3, 0), step.expected ? "1" : "0");
        ASSERT_EQ(changed.size(), n);
        EXPECT_EQ(changed.back().x, 3);
        EXPECT_EQ(changed.back().y, 0);
        ASSERT_EQ(hookedControls.size(), n);
        EXPECT_EQ(hookedControls.back(), g);
    }
    // X on a checked box changes nothing and announces nothing.
    VclTest::PressKey('X');
    Settle();
    EXPECT_EQ(changed.size(), n);
    // Once the focus has left the grid the cell is painted from its text.
    auto* other = new TKaStringEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 300, 100, 20);
    other->SetFocus();
    Settle();
    ASSERT_EQ(g->Editor(), nullptr);
    EXPECT_TRUE(Element(0)->GetBool("Hotovo"));
    EXPECT_EQ(g->Cells(3, 0), "1");
    EXPECT_TRUE(PaintsCheckMark(g, 3, 0));
    EXPECT_FALSE(PaintsCheckMark(g, 3, 1));
    EXPECT_EQ(changed.size(), n);
    onControlDataChanged.Restore();
}

TEST_F(GridEditTest, EveryActivationOfAButtonEditorReachesTheGrid)
{
    auto* b = Pattern<TKaButton>("pAkce", "", 60);
    b->SetCaption("...");
    int ownClicks = 0;
    b->OnClick = [&](TObject*) { ++ownClicks; };
    delete g;
    g = MakeGrid(rtSeqEditor, false);
    g->ColControls()->Put(3, "pAkce");
    g->SetColumnObjects();
    g->GetData();
    g->SetFocus();
    Settle();
    std::vector<TPoint> clicked;
    g->OnButtonClicked = [&](TObject*, int col, int row) { clicked.push_back(TPoint(col, row)); };
    TRect cell = g->CellRect(3, 0);
    VclTest::Click(g, cell.left + 5, cell.top + 5);
    Settle();
    TKaWinControl* button = g->Editor();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(g->Col(), 3);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(ownClicks, 1);
    // A second click on the button, Space and Enter: each one a click of
    // the cell.
    VclTest::Click(button, 5, 5);
    Settle();
    EXPECT_EQ(clicked.size(), 2u);
    EXPECT_EQ(ownClicks, 2);
    VclTest::PressKey(VK_SPACE);
    Settle();
    EXPECT_EQ(clicked.size(), 3u);
    EXPECT_EQ(ownClicks, 3);
    VclTest::PressKey(VK_RETURN);
    Settle();
    ASSERT_EQ(clicked.size(), 4u);
    EXPECT_EQ(ownClicks, 4);
    for (const TPoint& p : clicked) {
        EXPECT_EQ(p.x, 3);
        EXPECT_EQ(p.y, 0);
    }
    // A press that leaves the button before its release is no click.
    VclTest::MouseDown(button, 5, 5);
    VclTest::MouseUp(button, 500, 5);
    Settle();
    EXPECT_EQ(clicked.size(), 4u);
    EXPECT_EQ(List()->GetSize(), 2);

    // On the trailing row every click appends an element.
    TRect trailing = g->CellRect(3, 2);
    VclTest::Click(g, trailing.left + 5, trailing.top + 5);
    Settle();
    ASSERT_EQ(List()->GetSize(), 3);
    ASSERT_EQ(clicked.size(), 5u);
    EXPECT_EQ(clicked.back().y, 2);
    ASSERT_TRUE(g->NewSelection(3, 3));
    Settle();
    ASSERT_NE(g->Editor(), nullptr);
    ASSERT_EQ(g->Editor()->ControlFunction(), cfGridPattern);
    VclTest::PressKey(VK_SPACE);
    Settle();
    ASSERT_EQ(List()->GetSize(), 4);
    ASSERT_EQ(clicked.size(), 6u);
    EXPECT_EQ(clicked.back().y, 3);
    // The focus leaves the grid: its rows stay as the clicks left them.
    auto* other = new TKaStringEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 300, 100, 20);
    other->SetFocus();
    Settle();
    EXPECT_EQ(g->Editor(), nullptr);
    EXPECT_EQ(g->RowCount(), 5);
    EXPECT_EQ(clicked.size(), 6u);
    // Every row's cell, the appended ones too, is painted as a button.
    TRecordingDC dc;
    g->PaintTo(dc.Handle(), 0, 0);
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        TRect cell = g->CellRect(3, row);
        bool face = false;
        for (const auto& op : dc.Ops())
            if (op.Kind == TRecordingDC::opFillRect && op.Brush.Color == clBtnFace && op.Rect.left >= cell.left &&
                op.Rect.top >= cell.top && op.Rect.bottom <= cell.bottom)
                face = true;
        EXPECT_TRUE(face);
    }
    const auto texts = dc.Texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), AnsiString("...")), 5);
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

// Keys pressed in the editors move across cells that may not be edited:
// column 0 is a label, row 1 is read-only, and so is the area of row 0.
TEST_F(GridEditTest, ArrowTabAndPageKeysMoveOverReadOnlyCells)
{
    AddRow("C", 3, false);
    g->GetData();
    g->OnEnableCell = [](TObject*, int col, int row, eEnableCell& e) {
        if (col == 0 || row == 1 || (row == 0 && col == 2)) e = 1;
    };
    ASSERT_TRUE(g->NewSelection(1, 0));
    Settle();
    struct Step { Word key; TShiftState shift; int col, row; };
    const Step steps[] = {
        {VK_TAB, TShiftState(), 3, 0},             // over the read-only area
        {VK_TAB, TShiftState(), 1, 2},             // over the read-only row
        {VK_TAB, TShiftState() << ssShift, 3, 0},  // and back
        {VK_DOWN, TShiftState(), 3, 2},
        {VK_UP, TShiftState(), 3, 0},
        {VK_LEFT, TShiftState(), 1, 0},            // from the check box
        {VK_NEXT, TShiftState(), 1, 3},            // the page ends below the last row
        {VK_PRIOR, TShiftState(), 1, 0},
    };
    for (const Step& st : steps) {
        VclTest::PressKey(st.key, st.shift);
        Settle();
        EXPECT_EQ(g->Col(), st.col) << "key " << st.key;
        EXPECT_EQ(g->Row(), st.row) << "key " << st.key;
        ASSERT_NE(g->Editor(), nullptr);
        EXPECT_EQ(VclTest::FocusedControl(), g->Editor()) << "key " << st.key;
    }
}

TEST_F(GridEditTest, TheCellUnderTheEditorIsPaintedOnlyAfterTheGridLostTheFocus)
{
    ASSERT_TRUE(g->NewSelection(2, 1));
    Settle();
    ASSERT_EQ(g->Cells(2, 1), "2");
    auto texts = [&] {
        TRecordingDC dc;
        g->PaintTo(dc.Handle(), 0, 0);
        int twos = 0;
        for (const auto& op : dc.Ops())
            if (op.Kind == TRecordingDC::opText && op.Text == "2" && op.Rect.top >= g->CellRect(2, 1).top &&
                op.Rect.top < g->CellRect(2, 1).bottom && op.Rect.left >= g->CellRect(2, 1).left)
                ++twos;
        return twos;
    };
    int withEditor = texts();
    auto* other = new TKaStringEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 300, 100, 20);
    other->SetFocus();
    Settle();
    ASSERT_EQ(g->Editor(), nullptr);
    EXPECT_EQ(texts(), withEditor + 1);
}

TEST_F(GridEditTest, SetCellReachesTheEditorOnItsCell)
{
    ASSERT_TRUE(g->NewSelection(1, 0));
    Settle();
    g->SetCell(1, 0, "Suterén");
    EXPECT_EQ(g->Editor()->Text(), "Suterén");
    g->SetCell(1, 1, "Jinde");
    EXPECT_EQ(g->Editor()->Text(), "Suterén");
    EXPECT_EQ(g->Cells(1, 1), "Jinde");
}

TEST_F(GridEditTest, ADataButtonEditorShowsTheImageItsCellNames)
{
    auto* images = new TImageList(form);
    TBitmap bmp;
    bmp.SetSize(16, 16);
    for (int i = 0; i < 3; ++i) images->Add(&bmp, nullptr);
    auto* b = Pattern<TKaButton>("pAkce", "", 60);
    b->SetImages(images);
    b->DataButton = true;
    delete g;
    g = MakeGrid(rtSeqEditor, false);
    g->ColControls()->Put(3, "pAkce");
    g->SetColumnObjects();
    g->GetData();
    g->SetFocus();
    Settle();
    g->SetCells(3, 0, "2");
    g->SetCells(3, 1, "x");
    ASSERT_TRUE(g->NewSelection(3, 0));
    auto* editor = dynamic_cast<TKaButton*>(g->Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->ImageIndex(), 2);
    ASSERT_TRUE(g->NewSelection(3, 1));
    editor = dynamic_cast<TKaButton*>(g->Editor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->ImageIndex(), 0);  // no number: the first image
}

TEST_F(GridEditTest, AFocusMoveLandingOnTheGridPicksTheNearestRowAndKeepsTheTypedValue)
{
    for (int i = 0; i < 3; ++i) AddRow("X", i, false);
    g->GetData();
    g->OnEnableCell = [](TObject*, int col, int row, eEnableCell& e) {
        if (col == 0 || row == 3) e = 1;
    };
    ASSERT_TRUE(g->NewSelection(1, 0));
    Settle();
    g->Editor()->SetText("Sklep");
    auto* nav = dynamic_cast<TKaNavigable*>(g);
    ASSERT_NE(nav, nullptr);
    // In the grid's coordinates: the middle of row 3, which is read-only;
    // row 4's top is nearer than row 2's.
    nav->SelectCellAtPosY(3 * 22 + 14);
    Settle();
    EXPECT_EQ(AnsiString(Element(0)->GetString("Nazev").c_str()), "Sklep");
    EXPECT_EQ(g->Row(), 4);
    EXPECT_EQ(g->Col(), 1);
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Editor()->Text(), g->Cells(1, 4));
    // The core then focuses the grid itself: what is typed reaches the editor.
    g->SetFocus();
    Settle();
    VclTest::TypeText("7");
    Settle();
    ASSERT_NE(g->Editor(), nullptr);
    // (The field selects its text as it takes the focus.)
    EXPECT_GT(g->Editor()->Text().Pos("7"), 0);
}

// Rows inserted or deleted by the owner while a cell of a plain grid is
// being edited: the typed value stays with its element and the editor
// follows the element to its new row.
TEST_F(GridEditTest, RowsChangingAboveTheEditorKeepItOnItsElement)
{
    AddRow("C", 3, false);
    delete g;
    g = MakeGrid(rtSeq);
    g->OnEnableCell = [](TObject*, int col, int, eEnableCell& e) {
        if (col == 0) e = 1;
    };
    g->OnCanDelete = [](TObject*, TKaDataObject*, int, bool& can) { can = true; };
    g->SetFocus();
    Settle();
    ASSERT_TRUE(g->NewSelection(1, 1));
    Settle();
    g->Editor()->SetText("B2");
    ASSERT_TRUE(g->InsertLine(0));  // a copy of A above
    ASSERT_EQ(List()->GetSize(), 4);
    EXPECT_EQ(AnsiString(Element(1)->GetString("Nazev").c_str()), "A");
    EXPECT_EQ(AnsiString(Element(2)->GetString("Nazev").c_str()), "B2");
    EXPECT_EQ(g->Row(), 2);
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Editor()->Text(), "B2");
    g->Editor()->SetText("B3");
    ASSERT_TRUE(g->DeleteLine(0));
    ASSERT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(g->Row(), 1);
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Editor()->Text(), "B3");
    g->Editor()->SetText("B4");
    ASSERT_TRUE(g->SetData(g->Col(), g->Row()));
    EXPECT_EQ(AnsiString(Element(0)->GetString("Nazev").c_str()), "A");
    EXPECT_EQ(AnsiString(Element(1)->GetString("Nazev").c_str()), "B4");
    EXPECT_EQ(AnsiString(Element(2)->GetString("Nazev").c_str()), "C");
    EXPECT_EQ(g->Cells(1, 1), "B4");
}

// A sheet as the editors of its cells see it; its window logs the commands.
class SheetWindow : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<WPARAM> commands;
    void WndProc(TMessage& m) override
    {
        if (m.Msg == WM_SHEET_COMMAND) commands.push_back(m.WParam);
        TCustomControl::WndProc(m);
    }
};

class FakeSheet : public TKaSheetLink {
public:
    explicit FakeSheet(SheetWindow* w) : window(w) {}
    SheetWindow* window;
    TWinControl* SheetControl() override { return window; }
    void SubComponentFocused(TKaWinControl*) override {}
    void EditCurrentLine() override {}
    int CurrentLineIndex() override { return 0; }
    int LineCount() override { return 1; }
    bool ExtraLineShown() override { return false; }
};

TEST_F(GridEditTest, FocusComingFromASheetsEditorTellsTheSheetToLeaveEditing)
{
    g->OnEnableCell = [](TObject*, int col, int, eEnableCell& e) {
        if (col == 0) e = 1;
    };
    auto* window = new SheetWindow(form);
    window->SetParent(form);
    window->SetBounds(10, 260, 300, 60);
    FakeSheet sheet(window);
    auto* cell = new TKaStringEdit(form);
    cell->SetParent(window);
    cell->SetBounds(0, 0, 100, 20);
    cell->SetOwningSheet(&sheet);
    cell->SetFocus();
    Settle();
    ASSERT_EQ(g->Editor(), nullptr);
    window->commands.clear();
    g->SetFocus();
    Settle();
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(VclTest::FocusedControl(), g->Editor());
    ASSERT_EQ(window->commands.size(), 1u);
    EXPECT_EQ(window->commands[0], static_cast<WPARAM>(SC_LEAVE_EDITING));
    // A focus coming from anything else tells no sheet.
    auto* plain = new TKaStringEdit(form);
    plain->SetParent(form);
    plain->SetBounds(10, 340, 100, 20);
    plain->SetFocus();
    Settle();
    g->SetFocus();
    Settle();
    EXPECT_EQ(window->commands.size(), 1u);
    delete cell;
}

}  // namespace

namespace {

// Down on the last row of a plain grid leaves for aaDown; a value the
// decimal field refuses keeps the editor, its cell and the focus.
TEST_F(GridEditTest, DownFromTheLastRowStoresAndLeavesUnlessTheValueIsRefused)
{
    TRecordingMessageBoxUI boxes;
    TScopedMessageBoxUI scope(&boxes);
    delete g;
    g = MakeGrid(rtSeq);
    auto* below = new TKaStringEdit(form);
    below->SetParent(form);
    below->SetBounds(10, 300, 100, 20);
    g->aaDown = below;
    g->SetFocus();
    Settle();
    struct Case { const char* typed; bool refused; };
    const Case cases[] = {{"abc", true}, {"12", false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(g->NewSelection(2, 1));
        Settle();
        ASSERT_NE(g->Editor(), nullptr);
        TKaWinControl* editor = g->Editor();
        g->Editor()->SetFocus();
        Settle();
        editor->SetText(c.typed);
        static_cast<TKaDoubleEdit*>(editor)->SetEdited();
        SendMessage(g->Handle(), WM_GRID_COMMAND, GC_DOWN, 0);
        Settle();
        if (c.refused) {
            EXPECT_FALSE(boxes.Boxes.empty()) << c.typed;
            EXPECT_EQ(g->Editor(), editor) << c.typed;
            EXPECT_EQ(g->Row(), 1);
            EXPECT_EQ(g->Col(), 2);
            EXPECT_EQ(VclTest::FocusedControl(), editor) << c.typed;
            EXPECT_DOUBLE_EQ(Element(1)->GetDouble("Plocha"), 2.0);
            EXPECT_EQ(g->Cells(2, 1), "2");
        } else {
            EXPECT_EQ(VclTest::FocusedControl(), below) << c.typed;
            EXPECT_EQ(g->Editor(), nullptr) << c.typed;
            EXPECT_DOUBLE_EQ(Element(1)->GetDouble("Plocha"), 12.0);
            EXPECT_EQ(g->Cells(2, 1), "12");
            EXPECT_EQ(TKaGrid::LastNavigatedGrid(), g);
        }
        g->SetFocus();
        Settle();
    }
}

// Tab on the last cell of the last row leaves the grid for the next field
// of the window, as from any field; Shift+Tab from that field comes back
// into the grid with its editor on a cell (past the column of fixed texts),
// so that the focus shows and what is typed goes into the cell.
TEST_F(GridEditTest, TabPastTheLastCellLeavesTheGrid)
{
    delete g;
    g = MakeGrid(rtSeq);
    TabField(0);  // the field before the grid
    TKaStringEdit* after = TabField(300);
    g->SetTop(40);
    Settle();
    const int lastRow = g->RowCount() - 1;
    int lastCol = g->ColCount() - 1;
    while (lastCol > 0 && (g->AllowedCell(lastCol, lastRow) != 0 || !g->ColumnObject(lastCol))) --lastCol;
    ASSERT_TRUE(g->NewSelection(lastCol, lastRow));
    Settle();
    ASSERT_NE(g->Editor(), nullptr);
    g->Editor()->SetFocus();
    Settle();
    VclTest::PressKey(VK_TAB);
    Settle();
    EXPECT_EQ(VclTest::FocusedControl(), after) << "Tab on the last cell stayed in the grid";
    // Back: Shift+Tab lands in the grid, on a cell with its editor focused.
    VclTest::PressKey(VK_TAB, TShiftState() << ssShift);
    Settle();
    ASSERT_NE(g->Editor(), nullptr) << "the grid took the focus without an editor on a cell";
    EXPECT_EQ(VclTest::FocusedControl(), g->Editor());
}

}  // namespace

namespace {

// The rows' captions stand in a column of fixed texts that takes no input:
// Shift+Tab on a row's first cell goes over it to the previous row's last
// cell, and on the first row's first cell it leaves the grid for the
// previous field of the window; Tab and the arrows pass over it too.
TEST_F(GridEditTest, ShiftTabOnTheFirstCellLeavesTheGridOverTheCaptionColumn)
{
    TKaStringEdit* before = TabField(0);
    TabField(300);  // the field after the grid
    g->SetTop(40);
    Settle();
    struct Step {
        const char* what;
        int col, row;
        UINT key;
        bool shift;
        TControl* to;  // null: the grid's editor on (toCol, toRow)
        int toCol, toRow;
    };
    const Step steps[] = {
        {"Shift+Tab on the first row's first cell", 1, 0, VK_TAB, true, before, 0, 0},
        {"Shift+Tab on the second row's first cell", 1, 1, VK_TAB, true, nullptr, 3, 0},
        {"Left on a row's first cell", 1, 1, VK_LEFT, false, nullptr, 1, 1},
        {"Tab on a row's last cell", 3, 0, VK_TAB, false, nullptr, 1, 1},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        ASSERT_TRUE(g->NewSelection(st.col, st.row));
        Settle();
        ASSERT_NE(g->Editor(), nullptr);
        g->Editor()->SetFocus();
        Settle();
        VclTest::PressKey(st.key, st.shift ? TShiftState() << ssShift : TShiftState());
        Settle();
        if (st.to) {
            EXPECT_EQ(VclTest::FocusedControl(), st.to);
            continue;
        }
        EXPECT_EQ(g->Col(), st.toCol);
        EXPECT_EQ(g->Row(), st.toRow);
        ASSERT_NE(g->Editor(), nullptr) << "the current cell has no editor: the focus shows nowhere";
        EXPECT_EQ(VclTest::FocusedControl(), g->Editor());
    }
}

// Enter on the trailing empty row appends a row, as a typed character does:
// exactly one, with the new row's editor (empty, Enter types nothing) taking
// the focus; typing on the next trailing row appends the next one.
TEST_F(GridEditTest, EnterOnTheTrailingRowAppendsARowAsTypingDoes)
{
    const int elements = List()->GetSize();
    const int trailing = g->RowCount() - 1;
    ASSERT_TRUE(g->NewSelection(1, trailing));
    Settle();
    ASSERT_NE(g->Editor(), nullptr);
    g->Editor()->SetFocus();
    Settle();
    VclTest::PressKey(VK_RETURN);
    Settle();
    ASSERT_EQ(List()->GetSize(), elements + 1) << "Enter on the trailing row appended no row";
    EXPECT_EQ(g->RowCount(), elements + 2);
    EXPECT_EQ(g->Row(), trailing);
    EXPECT_EQ(g->Col(), 1);
    ASSERT_NE(g->Editor(), nullptr);
    EXPECT_EQ(g->Editor()->ControlFunction(), cfGridControl);
    EXPECT_EQ(g->Editor()->Text(), "");
    EXPECT_EQ(VclTest::FocusedControl(), g->Editor());
    ASSERT_TRUE(g->NewSelection(1, trailing + 1));
    Settle();
    ASSERT_NE(g->Editor(), nullptr);
    g->Editor()->SetFocus();
    Settle();
    VclTest::TypeText("7");
    Settle();
    EXPECT_EQ(List()->GetSize(), elements + 2);
    EXPECT_EQ(g->RowCount(), elements + 3);
}

}  // namespace

namespace {

// The expression editor keeps the focus in its inner field: the moves it
// asks for still carry the editor to the new cell.
TEST_F(GridEditTest, MovesFromAnExpressionEditorCarryTheEditorAlong)
{
    Pattern<TKaExpEdit>("pVzorec", "Vzorec", 100);
    delete g;
    g = MakeGrid(rtSeqEditor, false);
    g->ColControls()->Put(2, "pVzorec");
    g->SetColumnObjects();
    g->GetData();
    g->OnEnableCell = [](TObject*, int col, int, eEnableCell& e) {
        if (col == 0) e = 1;
    };
    g->SetFocus();
    Settle();
    // From the formula cell (column 2) of a row to the cell the move names.
    struct Step { int row; WPARAM command; int col, toRow; };
    const Step steps[] = {
        {0, GC_TAB, 3, 0},
        {0, GC_DOWN, 2, 1},
        {1, GC_RIGHT, 3, 1},
    };
    for (const Step& st : steps) {
        ASSERT_TRUE(g->NewSelection(2, st.row));
        Settle();
        ASSERT_NE(dynamic_cast<TKaExpEdit*>(g->Editor()), nullptr);
        SendMessage(g->Handle(), WM_GRID_COMMAND, st.command, 0);
        Settle();
        EXPECT_EQ(g->Col(), st.col) << st.command;
        EXPECT_EQ(g->Row(), st.toRow) << st.command;
        ASSERT_NE(g->Editor(), nullptr) << st.command;
        // (A check box editor stands one pixel right of its cell.)
        EXPECT_EQ(g->Editor()->Left(), g->CellRect(st.col, st.toRow).left + (st.col == 3 ? 1 : 0)) << st.command;
        EXPECT_EQ(g->Editor()->Top(), g->CellRect(st.col, st.toRow).top) << st.command;
    }
}

}  // namespace

namespace {

// The trailing empty row becomes a real row from whichever cell the valuer
// starts in: the formula field of an expression column as much as a text
// field.
TEST_F(GridEditTest, TypingIntoAnyCellOfTheTrailingRowAppendsARow)
{
    Pattern<TKaExpEdit>("pVzorec", "Vzorec", 100);
    delete g;
    g = MakeGrid(rtSeqEditor, false);
    g->ColControls()->Put(2, "pVzorec");
    g->SetColumnObjects();
    g->GetData();
    g->SetFocus();
    Settle();
    struct Case { int col; const char* typed; };
    const Case cases[] = {{2, "12*3"}, {1, "Sklep"}, {2, "7"}};
    int elements = List()->GetSize();
    for (const Case& c : cases) {
        const int trailing = g->RowCount() - 1;
        ASSERT_EQ(trailing, elements) << c.col;
        ASSERT_TRUE(g->NewSelection(c.col, trailing)) << c.col;
        Settle();
        ASSERT_NE(g->Editor(), nullptr) << c.col;
        EXPECT_EQ(g->Editor()->ControlFunction(), cfGridPattern) << c.col;
        VclTest::TypeText(c.typed);
        Settle();
        // One new element, a new empty row below it, and the typing in the
        // new row's editor.
        ASSERT_EQ(List()->GetSize(), elements + 1) << c.col;
        EXPECT_EQ(g->RowCount(), elements + 2) << c.col;
        EXPECT_EQ(g->Row(), elements) << c.col;
        EXPECT_EQ(g->Col(), c.col) << c.col;
        ASSERT_NE(g->Editor(), nullptr) << c.col;
        EXPECT_EQ(g->Editor()->ControlFunction(), cfGridControl) << c.col;
        if (auto* x = dynamic_cast<TKaExpEdit*>(g->Editor())) {
            EXPECT_EQ(x->Edit()->ControlFunction(), cfGridControl);
            EXPECT_EQ(x->Edit()->Text(), c.typed);
        } else {
            EXPECT_EQ(g->Editor()->Text(), c.typed);
        }
        // Leaving the row stores the typed value in the new element.
        SendMessage(g->Handle(), WM_GRID_COMMAND, GC_UP, 0);
        Settle();
        if (c.col == 2)
            EXPECT_EQ(AnsiString(Element(elements)->GetExpression("Vzorec").c_str()), c.typed);
        else
            EXPECT_EQ(AnsiString(Element(elements)->GetString("Nazev").c_str()), c.typed);
        ++elements;
    }
    // Ctrl+V in either cell of the trailing row pastes into a new row, and
    // the pasted value is stored.
    for (int col : {2, 1}) {
        Clipboard()->SetAsText("2*4");
        ASSERT_TRUE(g->NewSelection(col, g->RowCount() - 1)) << col;
        Settle();
        VclTest::PressKey('V', TShiftState() << ssCtrl);
        Settle();
        ASSERT_EQ(List()->GetSize(), elements + 1) << col;
        EXPECT_EQ(g->RowCount(), elements + 2) << col;
        EXPECT_EQ(g->Row(), elements) << col;
        SendMessage(g->Handle(), WM_GRID_COMMAND, GC_UP, 0);
        Settle();
        if (col == 2)
            EXPECT_EQ(AnsiString(Element(elements)->GetExpression("Vzorec").c_str()), "2*4");
        else
            EXPECT_EQ(AnsiString(Element(elements)->GetString("Nazev").c_str()), "2*4");
        ++elements;
    }
}

}  // namespace
