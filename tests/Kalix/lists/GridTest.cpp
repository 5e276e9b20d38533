// The data-bound grid: filling cells from a real list item, cell paths,
// inserting and deleting rows, moves over read-only cells and the painting
// of cells by the kind of their pattern.
#include <string>
#include <vector>

#include "GridFixture.h"
#include "Kalix/lists/KaGridDraw.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "support/ItemMissCheck.h"
#include "Kalix/controls/KaBars.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaExpEdit.h"

namespace {

using GridTest = GridFixture;

// Three elements give four rows, since an editor grid adds an empty one at the end. The height
// follows the rows: 4 * 22 + 4 = 92, although MakeGrid asked for 200.
TEST_F(GridTest, EditorGridShowsEveryElementAndATrailingEmptyRow)
{
    AddRow("Přízemí", 120.5, true);
    AddRow("Patro", 80, false);
    AddRow("Podkroví", 40, false);
    TKaGrid* g = MakeGrid(rtSeqEditor);
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->Height(), 4 * 22 + 4);
    EXPECT_EQ(g->Cells(1, 0), "Přízemí");
    EXPECT_EQ(g->Cells(1, 2), "Podkroví");
    EXPECT_EQ(g->Cells(2, 1), "80");
    EXPECT_EQ(g->Cells(3, 0), "1");
    EXPECT_EQ(g->Cells(3, 1), "0");
    // The trailing row: empty texts, unchecked checks.
    EXPECT_EQ(g->Cells(1, 3), "");
    EXPECT_EQ(g->Cells(2, 3), "");
    EXPECT_EQ(g->Cells(3, 3), "0");
    // The whole fill leaves the static column alone; the one-cell fill writes it.
    EXPECT_EQ(g->Cells(0, 0), "");
    g->FillCell(0, 0);
    EXPECT_EQ(g->Cells(0, 0), "Název:");
}

// A plain grid adds no trailing row, but its row count does not fall below one: zero elements
// still give one row, with empty text.
TEST_F(GridTest, PlainGridOverAnEmptyListKeepsOneRow)
{
    TKaGrid* g = MakeGrid(rtSeq);
    EXPECT_EQ(g->RowCount(), 1);
    EXPECT_EQ(g->Cells(1, 0), "");
}

TEST_F(GridTest, APlainGridOverAnEmptiedListShowsNoStaleRowAndAppendsAtTheEnd)
{
    AddRow("A", 1, true);
    TKaGrid* g = MakeGrid(rtSeq);
    ASSERT_EQ(g->Cells(1, 0), "A");
    ASSERT_EQ(g->Cells(3, 0), "1");
    // Extract hands the element back, so the test frees it. The grid keeps the old texts until
    // GetData reads the list again.
    delete List()->Extract(static_cast<unsigned short>(0));
    g->GetData();
    EXPECT_EQ(g->RowCount(), 1);
    EXPECT_EQ(g->Cells(1, 0), "");
    EXPECT_EQ(g->Cells(3, 0), "0");
    // The one row the grid keeps becomes the first element's row.
    ASSERT_TRUE(g->InsertLine(TKaGrid::AppendRow));
    EXPECT_EQ(List()->GetSize(), 1);
    EXPECT_EQ(g->RowCount(), 1);
    // These rows go straight into the list, so GetData has to run before the next append. The list
    // then holds an unnamed element, B and C, and the append lands at index 3.
    AddRow("B", 2, false);
    AddRow("C", 3, false);
    g->GetData();
    ASSERT_TRUE(g->InsertLine(TKaGrid::AppendRow));
    ASSERT_EQ(List()->GetSize(), 4);
    EXPECT_EQ(AnsiString(Element(2)->GetString("Nazev").c_str()), "C");
    EXPECT_EQ(AnsiString(Element(3)->GetString("Nazev").c_str()), "");
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->Cells(1, 2), "C");
    EXPECT_EQ(g->Cells(1, 3), "");
}

// The handler must be in place before the first fill, so the grid is made with fill false. Setting
// custom to true keeps GetData from writing cell texts: the element has a name, yet its cell stays
// empty.
TEST_F(GridTest, CustomFillLeavesEveryCellToTheHandler)
{
    AddRow("Přízemí", 1, true);
    TKaGrid* g = MakeGrid(rtSeq, false);
    int calls = 0;
    g->OnGetData = [&](TObject*, bool& custom) {
        ++calls;
        custom = true;
    };
    g->SetColumnObjects();
    g->GetData();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g->RowCount(), 1);
    EXPECT_EQ(g->Cells(1, 0), "");
}

// FillCell writes what follows the star. With nothing after it, or with an empty entry, the cell
// keeps the text it had, here x.
TEST_F(GridTest, StaticColumnEntriesGiveTheirTextAfterTheStar)
{
    TKaGrid* g = MakeGrid(rtSeq);
    struct Case { const char* entry; const char* before; const char* after; };
    for (const Case& c : {Case{"*Kč/m2", "x", "Kč/m2"}, Case{"*", "x", "x"}, Case{"", "x", "x"}}) {
        g->ColControls()->Clear();
        g->ColControls()->Add(c.entry);
        g->SetCells(0, 0, c.before);
        g->FillCell(0, 0);
        EXPECT_EQ(g->Cells(0, 0), c.after) << c.entry;
    }
}

// ComposeCellReference changes ref in place. A sequence path is reference, row and column, as in
// Podlazi.#2.Nazev; a vector path puts the row after the column, as in Stav.#3.
TEST_F(GridTest, CellPathsJoinTheReferenceRowAndColumn)
{
    TKaGrid* g = MakeGrid(rtSeq);
    struct Case { eGridType type; const char* reference; const char* column; int row; const char* path; };
    const Case cases[] = {
        {rtSeq, "Zem", "Rozloha", 0, "Zem.#0.Rozloha"},
        {rtSeqEditor, "Podlazi", "Nazev", 2, "Podlazi.#2.Nazev"},
        {rtVector, "", "Stav", 3, "Stav.#3"},
    };
    for (const Case& c : cases) {
        g->SetReferenceType(c.type);
        g->SetReference(c.reference);
        AnsiString ref = c.column;
        g->ComposeCellReference(ref, 1, c.row);
        EXPECT_EQ(ref, c.path);
    }
    // An empty column reference takes the pattern's; a column without one gives nothing.
    g->SetReferenceType(rtSeq);
    g->SetReference("Podlazi");
    AnsiString ref;
    g->ComposeCellReference(ref, 2, 1);
    EXPECT_EQ(ref, "Podlazi.#1.Plocha");
    ref = "";
    g->ComposeCellReference(ref, 0, 1);
    EXPECT_EQ(ref, "");
}

// The new element goes in above row 1 as a copy of B, and the handler gets both. Renaming the copy
// turns A, B, C into A, B2, B, C; the original B moves to row 2 unchanged.
TEST_F(GridTest, InsertingAboveARowDuplicatesItBeforeTheHandlerRuns)
{
    AddRow("A", 1, false);
    AddRow("B", 2, true);
    AddRow("C", 3, false);
    TKaGrid* g = MakeGrid(rtSeq);
    AnsiString seenSrc, seenDest;
    g->OnInsertLine = [&](TObject*, TKaDataObject* src, TKaDataObject*& dest) {
        seenSrc = src->GetString("Nazev").c_str();
        seenDest = dest->GetString("Nazev").c_str();
        dest->SetString("Nazev", "B2");
    };
    ASSERT_TRUE(g->InsertLine(1));
    EXPECT_EQ(seenSrc, "B");
    EXPECT_EQ(seenDest, "B");
    ASSERT_EQ(List()->GetSize(), 4);
    EXPECT_EQ(AnsiString(Element(1)->GetString("Nazev").c_str()), "B2");
    EXPECT_EQ(AnsiString(Element(2)->GetString("Nazev").c_str()), "B");
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->Cells(1, 1), "B2");
    EXPECT_EQ(g->Cells(1, 2), "B");
    EXPECT_EQ(g->Cells(3, 1), "1");
}

TEST_F(GridTest, AppendingOnAnEditorGridPutsAFreshElementAtTheEnd)
{
    AddRow("A", 1, true);
    AddRow("B", 2, true);
    AddRow("C", 3, true);
    TKaGrid* g = MakeGrid(rtSeqEditor);
    // A non-null marker that is never dereferenced: src can be null afterwards only if the handler
    // ran and was given null, as an append has no source element.
    TKaDataObject* src = reinterpret_cast<TKaDataObject*>(1);
    g->OnInsertLine = [&](TObject*, TKaDataObject* s, TKaDataObject*&) { src = s; };
    ASSERT_TRUE(g->InsertLine(TKaGrid::AppendRow));
    EXPECT_EQ(src, nullptr);
    ASSERT_EQ(List()->GetSize(), 4);
    EXPECT_EQ(AnsiString(Element(3)->GetString("Nazev").c_str()), "");
    EXPECT_FALSE(Element(3)->GetBool("Hotovo"));
    // Four elements and the trailing row. The current row is 3, the new element, not the empty row
    // 4 below it.
    EXPECT_EQ(g->RowCount(), 5);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Cells(1, 2), "C");
    EXPECT_EQ(g->Cells(3, 3), "0");
    EXPECT_EQ(g->Cells(3, 4), "0");
}

TEST_F(GridTest, VectorGridsNeitherInsertNorDelete)
{
    // The fixture's class has no arrays for a vector grid's columns: their
    // cells read nothing, and only inserting and deleting are tested here.
    vestora_test::ItemMissCheckOff off;
    TKaGrid* g = MakeGrid(rtVector);
    EXPECT_FALSE(g->InsertLine(0));
    EXPECT_FALSE(g->DeleteLine(0));
}

// An editor grid allows deletion by default, so OnCanDelete receives result as true and can veto
// it. OnDeleteLine then runs while the element can still be read, and the grid ends with two
// elements plus the trailing row.
TEST_F(GridTest, DeletingAsksAndTheHandlerSeesTheLiveElement)
{
    AddRow("A", 1, false);
    AddRow("B", 2, false);
    AddRow("C", 3, false);
    TKaGrid* plain = MakeGrid(rtSeq);
    EXPECT_FALSE(plain->DeleteLine(1));  // a plain list refuses unless asked to allow
    EXPECT_EQ(List()->GetSize(), 3);
    // Deleting a component takes it off its owner's list, so the form does not free this grid
    // again.
    delete plain;

    TKaGrid* g = MakeGrid(rtSeqEditor);
    bool allow = false;
    g->OnCanDelete = [&](TObject*, TKaDataObject* item, int row, bool& result) {
        EXPECT_TRUE(result);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(AnsiString(item->GetString("Nazev").c_str()), "B");
        result = allow;
    };
    AnsiString deletedName;
    int deletedRow = -1;
    g->OnDeleteLine = [&](TObject*, TKaDataObject* item, int row) {
        deletedName = item->GetString("Nazev").c_str();
        deletedRow = row;
    };
    EXPECT_FALSE(g->DeleteLine(1));
    EXPECT_EQ(List()->GetSize(), 3);
    allow = true;
    g->SetRow(1);
    ASSERT_TRUE(g->DeleteLine(1));
    EXPECT_EQ(deletedName, "B");
    EXPECT_EQ(deletedRow, 1);
    ASSERT_EQ(List()->GetSize(), 2);
    EXPECT_EQ(AnsiString(Element(1)->GetString("Nazev").c_str()), "C");
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->Cells(1, 1), "C");
    EXPECT_EQ(g->Row(), 1);  // the row that followed the deleted one
    EXPECT_EQ(g->Height(), 3 * 22 + 4);
    // OnCanDelete expects row 1, so a call for row 2 must be refused before that handler is asked.
    EXPECT_FALSE(g->DeleteLine(2));  // the trailing row is no element
}

// Three elements in a grid where rows 0 and 2 can be edited in columns 1 to 3 and row 1 only in
// column 3. The handler is set after the fill, as the moves consult it when they run.
class GridMoves : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        for (int i = 0; i < 3; ++i) AddRow("X", i, false);
        g = MakeGrid(rtSeq);
        // Column 0 is a label; row 1 is read-only but for its check box.
        g->OnEnableCell = [](TObject*, int col, int row, eEnableCell& e) {
            if (col == 0 || (row == 1 && col != 3)) e = 1;
        };
    }
    TKaGrid* g = nullptr;
};

// The arguments are the starting cell; a successful move sets the current cell, a failed one
// returns false and leaves the column. Going left from column 3 of row 1 meets only read-only
// cells, so it fails instead of going up to row 0.
TEST_F(GridMoves, RightAndLeftSkipReadOnlyCellsAndDoNotWrap)
{
    EXPECT_TRUE(g->GoRight(1, 0));
    EXPECT_EQ(g->Col(), 2);
    EXPECT_TRUE(g->GoRight(2, 0));
    EXPECT_EQ(g->Col(), 3);
    EXPECT_FALSE(g->GoRight(3, 0));
    EXPECT_EQ(g->Col(), 3);
    EXPECT_FALSE(g->GoLeft(3, 1));  // only the check box of row 1 is editable
    EXPECT_FALSE(g->GoLeft(1, 0));          // column 0 is a label
}

// Tab goes on at the next row's first editable cell: from column 3 of row 0 to column 3 of row 1,
// then to column 1 of row 2. Shift+Tab takes the last step back. Both fail at their end of the
// grid.
TEST_F(GridMoves, TabWrapsToTheNextEditableRowAndStopsAtTheEnd)
{
    EXPECT_TRUE(g->GoTab(3, 0));
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_TRUE(g->GoTab(3, 1));
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_FALSE(g->GoTab(3, 2));
    EXPECT_TRUE(g->GoShiftTab(1, 2));
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_FALSE(g->GoShiftTab(1, 0));
}

TEST_F(GridMoves, DownSkipsReadOnlyRowsAndTopAndBottomCellsAreFound)
{
    g->SetCol(1);
    g->SetRow(0);
    EXPECT_TRUE(g->GoDown(1, 0));
    EXPECT_EQ(g->Row(), 2);
    TPoint p;
    // With the label column current, the search still has to find an editable cell: column 1 of
    // row 0 for the top.
    g->SetCol(0);
    ASSERT_TRUE(g->GetTopActiveCell(&p));
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 0);
    ASSERT_TRUE(g->GetBottomActiveCell(&p));
    EXPECT_EQ(p.y, 2);
}

// ---------------------------------------------------------------------------
// Painting

std::vector<const TRecordingDC::TOp*> FillsInside(const TRecordingDC& dc, const TRect& r)
{
    // Collects the fills that lie wholly inside r, shared edges included, in painting order; a
    // larger background fill is left out. The pointers lead into dc's own records, so dc must
    // outlive the result and record nothing more meanwhile.
    std::vector<const TRecordingDC::TOp*> out;
    for (const auto& op : dc.Ops())
        if (op.Kind == TRecordingDC::opFillRect && op.Rect.left >= r.left && op.Rect.top >= r.top &&
            op.Rect.right <= r.right && op.Rect.bottom <= r.bottom)
            out.push_back(&op);
    return out;
}

TEST_F(GridTest, CellsPaintAsPicturesOfTheirPatterns)
{
    AddRow("Přízemí", 120, true);
    AddRow("Patro", 80, false);
    TKaGrid* g = MakeGrid(rtSeq);
    // Painting asks this handler, so setting it after the fill is enough. Value 1 makes the name
    // of row 1 read-only, 2 hides its area.
    g->OnEnableCell = [](TObject*, int col, int row, eEnableCell& e) {
        if (row == 1 && col == 1) e = 1;
        if (row == 1 && col == 2) e = 2;
    };
    // Two distinct colours tell an editable field from a read-only one; TearDown restores the
    // defaults.
    Globals->NormalColor = clWhite;
    Globals->DisabledColor = clSilver;
    TRecordingDC dc;
    g->PaintTo(dc.Handle(), 0, 0);
    // Row 0: a white field with its text; row 1: a silver read-only field,
    // and a hidden cell with no text and no field.
    const auto* t0 = dc.FindText("Přízemí");
    ASSERT_NE(t0, nullptr);
    EXPECT_EQ(t0->Rect.left, g->CellRect(1, 0).left + 3);
    ASSERT_NE(dc.FindText("Patro"), nullptr);
    bool white = false, silver = false;
    for (const auto* op : FillsInside(dc, g->CellRect(1, 0))) white |= op->Brush.Color == clWhite;
    for (const auto* op : FillsInside(dc, g->CellRect(1, 1))) silver |= op->Brush.Color == clSilver;
    EXPECT_TRUE(white);
    EXPECT_TRUE(silver);
    // A hidden cell may have no fill at all; those it has must use the button face colour.
    for (const auto* op : FillsInside(dc, g->CellRect(2, 1))) EXPECT_EQ(op->Brush.Color, clBtnFace);
    // The check cells carry the pattern's caption.
    int captions = 0;
    for (const auto& t : dc.Texts()) captions += t == "Hotovo";
    EXPECT_EQ(captions, 2);
}

TEST_F(GridTest, ExpressionCellsShowTheFormulaAndPutItIntoTheirLabel)
{
    AddRow("A", 1, false);
    AddRow("B", 2, false);
    auto* e = Pattern<TKaExpEdit>("pVzorec", "Vzorec", 150);
    // The formula field takes 60 of the cell, so the label text starts at 60 + 3.
    e->SetEditWidth(60);
    TKaGrid* g = MakeColumnGrid("pVzorec", 160);
    g->SetCells(0, 0, "12*3;= % m2");
    g->SetCells(0, 1, "12*3;= 36.00 m2");
    TRecordingDC dc;
    g->PaintTo(dc.Handle(), 0, 0);
    TRect r0 = g->CellRect(0, 0), r1 = g->CellRect(0, 1);
    const auto* label = dc.FindText("= 12*3 m2");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Rect.left, r0.left + 60 + 3);
    ASSERT_NE(dc.FindText("= 36.00 m2"), nullptr);
    EXPECT_EQ(dc.FindText("= 36.00 m2")->Rect.top, r1.top + 3);
    int formulas = 0;
    for (const auto& op : dc.Ops())
        if (op.Kind == TRecordingDC::opText && op.Text == "12*3") {
            ++formulas;
            EXPECT_EQ(op.Rect.left, r0.left + 3);
        }
    EXPECT_EQ(formulas, 2);
}

TEST_F(GridTest, ImageListColumnsDrawTheItemsImageAndNoneForMinusOne)
{
    AddRow("A", 1, false);
    AddRow("B", 2, false);
    // The field holds the image index: 0 is the one image in the list, -1 means no image. Both are
    // set before the grid reads the elements.
    Element(0)->SetInt32("Ikona", 0);
    Element(1)->SetInt32("Ikona", -1);
    auto* il = new TKaImageList(form);
    il->SetName("pIkona");
    il->SetReference("Ikona");
    TBitmap red;
    red.SetSize(16, 16);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(TRect(0, 0, 16, 16));
    red.FreeCanvas();
    il->Add(&red, nullptr);
    TKaGrid* g = MakeColumnGrid("pIkona", 40);
    TRecordingDC dc;
    g->PaintTo(dc.Handle(), 0, 0);
    std::vector<TRect> images;
    for (const auto& op : dc.Ops())
        if (op.Kind == TRecordingDC::opBitmap) images.push_back(op.Rect);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].left, g->CellRect(0, 0).left + 1);
    EXPECT_EQ(images[0].top, g->CellRect(0, 0).top + 1);
    // The pattern's own path is back after the painting.
    EXPECT_EQ(il->Reference(), "Ikona");
}

TEST(GridDraw, EditCellTextStartsByAlignmentButNeverLeftOfThree)
{
    TRecordingDC dc;
    TSize one{0, 0}, wide{0, 0};
    AnsiString shortText = "7", longText = "123456789012345678901234567890";
    GetTextExtentPoint32(dc.Handle(), shortText.c_str(), 1, &one);
    GetTextExtentPoint32(dc.Handle(), longText.c_str(), static_cast<int>(longText.Length()), &wide);
    // Right-aligned text starts at width - text - 4. In a cell 80 wide that drops below 3 once the
    // text is wider than 73, which is 80 - 7; the long text must pass this for the lower limit to
    // be tested.
    ASSERT_GT(wide.cx, 80 - 7);
    DrawEditCell(dc.Handle(), shortText, clWhite, almRight, true, 10, 0, 90, 20);
    DrawEditCell(dc.Handle(), longText, clWhite, almRight, true, 10, 30, 90, 50);
    DrawEditCell(dc.Handle(), shortText, clWhite, almCenter, true, 10, 60, 90, 80);
    std::vector<const TRecordingDC::TOp*> texts;
    for (const auto& op : dc.Ops())
        if (op.Kind == TRecordingDC::opText) texts.push_back(&op);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]->Rect.left, 10 + 80 - one.cx - 4);
    EXPECT_EQ(texts[1]->Rect.left, 13);
    EXPECT_EQ(texts[2]->Rect.left, 13);  // other alignments paint as left
}

TEST(GridDraw, ComboCellsShowTheirArrowAndCheckCellsGreyTheirText)
{
    TRecordingDC dc;
    DrawComboCell(dc.Handle(), "Dobrý", clWhite, true, 0, 0, 100, 20);
    ASSERT_NE(dc.FindText("Dobrý"), nullptr);
    EXPECT_EQ(dc.FindText("Dobrý")->Rect.left, 4);
    // Each check cell has its own recording, so that FindText finds the text of that cell and not
    // of the other.
    TRecordingDC check;
    DrawCheckCell(check.Handle(), true, "Ano", false, clBtnFace, 0, 0, 80, 20);
    ASSERT_NE(check.FindText("Ano"), nullptr);
    EXPECT_EQ(check.FindText("Ano")->Rect.left, 19);
    EXPECT_EQ(check.FindText("Ano")->TextColor, clGrayText);
    TRecordingDC on;
    DrawCheckCell(on.Handle(), true, "Ano", true, clBtnFace, 0, 0, 80, 20);
    EXPECT_NE(on.FindText("Ano")->TextColor, clGrayText);
    EXPECT_GT(on.Ops().size(), 2u);
}

TEST_F(GridTest, ButtonIconsOfCellsThatCannotBeEditedAreGreyed)
{
    AddRow("A", 1, false);
    AddRow("B", 2, false);
    auto* images = new TImageList(form);
    TBitmap red;
    red.SetSize(16, 16);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(TRect(0, 0, 16, 16));
    red.Canvas()->SetPixel(0, 15, clWhite);  // the transparent corner
    red.FreeCanvas();
    images->AddMasked(&red, clWhite);
    auto* b = Pattern<TKaButton>("pAkce", "", 60);
    b->SetImages(images);
    // Without a caption the icon stands alone in the middle of the button, which the pixel
    // positions below rely on.
    b->SetCaption("");
    b->SetImageIndex(0);
    auto* g = new TKaGrid(form);
    g->SetParent(form);
    g->SetBounds(10, 40, 300, 100);
    g->SetGridLineWidth(0);
    g->SetColCount(1);
    g->SetColWidths(0, 64);
    g->SetDefaultRowHeight(22);
    g->SetReference("Podlazi");
    g->ColControls()->Add("pAkce");
    g->SetColumnObjects();
    g->GetData();
    g->OnEnableCell = [](TObject*, int, int row, eEnableCell& e) {
        if (row == 1) e = 1;
    };
    // A real bitmap instead of a recording, because the test reads the colour of single pixels.
    TBitmap shot;
    shot.SetSize(g->Width(), g->Height());
    g->PaintTo(shot.Canvas()->Handle(), 0, 0);
    // The icon's middle: x = left + (60 - 16) / 2 + 8, y = top + 2 + 8.
    TColor on = shot.Canvas()->Pixels(22 + 8, 10);
    TColor off = shot.Canvas()->Pixels(22 + 8, 22 + 10);
    EXPECT_EQ(on & 0xFFFFFF, static_cast<TColor>(clRed));
    // Equal channels mean grey; pure red would give 255, 0, 0. The last check rules out black and
    // very dark greys, whose channels are equal too.
    int r = off & 0xFF, gr = (off >> 8) & 0xFF, bl = (off >> 16) & 0xFF;
    EXPECT_EQ(r, gr);
    EXPECT_EQ(gr, bl);
    EXPECT_GT(r, 100);
}

}  // namespace
