// The data-bound list view over a real list item: lines and the add line,
// column texts by item type, inserting copies and deleting with renumbering.
#include <cmath>
#include <utility>
#include <vector>

#include "GridFixture.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/lists/KaListView.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Testing.h"

namespace {

// Builds list views over the fixture's list and reads which element a line stands for. GetData
// builds the lines from the list, so the tests call it after setting the options and again after
// changing the list directly.
class ListViewTest : public GridFixture {
protected:
    TKaListView* MakeView(int columns, std::initializer_list<const char*> refs)
    {
        auto* v = new TKaListView(form);
        v->SetParent(form);
        v->SetBounds(10, 10, 400, 200);
        for (int i = 0; i < columns; ++i) v->AddColumn()->Width = 100;
        for (const char* r : refs) v->ColumnReferences()->Add(r);
        v->Reference = "Podlazi";
        return v;
    }
    // The element's index in the list, or -1 for the add line; it is kept with the line and need
    // not equal the row.
    static int DataOf(TListItem* l) { return TKaListView::LineIndex(l); }
};

TEST_F(ListViewTest, ElementsAndTheAddLineWithTheirData)
{
    AddRow("A", 1, false);
    AddRow("B", 2, false);
    TKaListView* v = MakeView(1, {"Nazev"});
    v->EnableAdding = true;
    v->LastLineText = "Přidat";
    v->GetData();
    ASSERT_EQ(v->Items()->Count(), 3);
    EXPECT_EQ(v->Items()->Item(0)->Caption, "A");
    EXPECT_EQ(DataOf(v->Items()->Item(0)), 0);
    EXPECT_EQ(DataOf(v->Items()->Item(1)), 1);
    EXPECT_EQ(DataOf(v->Items()->Item(2)), -1);
    EXPECT_EQ(v->Items()->Item(2)->Caption, "Přidat");
    TRecordingDC dc;
    v->PaintTo(dc.Handle(), 0, 0);
    const auto* add = dc.FindText("Přidat");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->TextColor, clBlue);
    EXPECT_TRUE(add->Font.Style.Contains(fsItalic));
    EXPECT_FALSE(dc.FindText("A")->Font.Style.Contains(fsItalic));
}

TEST_F(ListViewTest, ColumnsWithoutReferenceShiftTheNextTextsLeftAndNaNHasItsText)
{
    AddRow("A", KaNaN(), false);
    TKaListView* v = MakeView(3, {"Nazev", "", "Plocha"});
    v->NaNRepresentation = "-";
    v->GetData();
    TListItem* l = v->Items()->Item(0);
    EXPECT_EQ(l->Caption, "A");
    // Three columns but one sub-item: the empty middle reference adds no text, so the text for
    // Plocha moves up to sub-item 0 instead of leaving a blank there.
    ASSERT_EQ(l->SubItems()->Count(), 1);
    EXPECT_EQ(l->SubItems()->Strings(0), "-");
    v->NaNRepresentation = "";
    v->GetData();
    EXPECT_NE(v->Items()->Item(0)->SubItems()->Strings(0), "-");
}

TEST_F(ListViewTest, RememberedSelectionIsKeptWithinTheRebuiltLines)
{
    for (int i = 0; i < 6; ++i) AddRow("X", i, false);
    TKaListView* v = MakeView(1, {"Nazev"});
    v->GetData();
    v->SetSelected(v->Items()->Item(5));
    while (List()->GetSize() > 3) delete List()->Extract(static_cast<unsigned short>(List()->GetSize() - 1));
    v->GetData();
    ASSERT_NE(v->Selected(), nullptr);
    EXPECT_EQ(v->Selected()->Index(), 2);
}

TEST_F(ListViewTest, InsertCopiesBelowAndDeleteRenumbers)
{
    AddRow("A", 1, false);
    AddRow("B", 2, false);
    AddRow("C", 3, false);
    TKaListView* v = MakeView(1, {"Nazev"});
    v->GetData();
    ASSERT_NE(v->InsertOneItem(1, v->Items()->Item(0)), nullptr);
    ASSERT_EQ(List()->GetSize(), 4);
    const char* names[] = {"A", "A", "B", "C"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v->Items()->Item(i)->Caption, names[i]);
        EXPECT_EQ(DataOf(v->Items()->Item(i)), i);
    }
    TKaDataObject* deleted = nullptr;
    AnsiString seen;
    // Called after the element has left the list, where IndexOf gives 0xFFFF for not found, but
    // while the object still exists, so the handler can read its name.
    v->OnDeleteItem = [&](TObject*, TKaList* list, TKaDataObject* item) {
        deleted = item;
        seen = item->GetString("Nazev").c_str();
        EXPECT_EQ(list->IndexOf(item), 0xFFFF);
    };
    VclTest::ShowAndActivate(form);
    v->SetFocus();
    v->SetItemFocused(v->Items()->Item(2));
    VclTest::PressKey(VK_DELETE);
    VclTest::ProcessMessages();
    EXPECT_EQ(seen, "B");
    ASSERT_EQ(List()->GetSize(), 3);
    EXPECT_EQ(v->Items()->Item(2)->Caption, "C");
    EXPECT_EQ(DataOf(v->Items()->Item(2)), 2);
}

TEST_F(ListViewTest, SubItemsAreDrawnThroughTheirOwnHook)
{
    AddRow("A", 1, false);
    AddRow("B", 2, false);
    TKaListView* v = MakeView(2, {"Nazev", "Plocha"});
    v->EnableAdding = true;
    v->LastLineText = "Přidat";
    v->GetData();
    ASSERT_EQ(v->Items()->Item(0)->SubItems()->Count(), 1);
    AnsiString hidden = v->Items()->Item(0)->SubItems()->Strings(0);
    AnsiString shown = v->Items()->Item(1)->SubItems()->Strings(0);
    // The painted output is searched by text, so two equal values would make the hidden one look
    // drawn.
    ASSERT_NE(hidden, shown);
    std::vector<std::pair<int, int>> calls;
    v->OnCustomDrawSubItem = [&](TObject*, TListItem* item, int sub, bool& draw) {
        calls.emplace_back(item->Index(), sub);
        if (item->Index() == 0) draw = false;
    };
    TRecordingDC dc;
    v->PaintTo(dc.Handle(), 0, 0);
    EXPECT_EQ(dc.FindText(hidden), nullptr);
    EXPECT_NE(dc.FindText(shown), nullptr);
    EXPECT_NE(dc.FindText("A"), nullptr);  // the caption is no sub-item
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_pair(0, 1));
    EXPECT_EQ(calls[2], std::make_pair(2, 1));
}

TEST_F(ListViewTest, DoubleClicksActOnTheLineUnderThePointer)
{
    AddRow("A", 1, false);
    AddRow("B", 2, false);
    TKaListView* v = MakeView(1, {"Nazev"});
    v->EnableAdding = true;
    v->LastLineText = "Přidat";
    v->GetData();
    std::vector<AnsiString> opened;
    int inserted = 0;
    v->OnCreateInterface = [&](TObject*, TKaList*, TKaDataObject* item) { opened.push_back(item->GetString("Nazev").c_str()); };
    v->OnInsertItem = [&](TObject*, TKaList*, TKaDataObject*) { ++inserted; };
    VclTest::ShowAndActivate(form);
    // With this line focused, a double click that went by the focus and not by the pointer would
    // insert an element and be noticed.
    v->SetItemFocused(v->Items()->Item(2));  // the add line
    VclTest::DoubleClick(v, 20, v->Height() - 5);  // below the lines
    VclTest::ProcessMessages();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(inserted, 0);
    VclTest::DoubleClick(v, 20, v->ItemRect(1).top + 3);
    VclTest::ProcessMessages();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "B");
    VclTest::DoubleClick(v, 20, v->ItemRect(2).top + 3);
    VclTest::ProcessMessages();
    // The add line inserts an element and opens it as well, which gives the second entry in
    // opened; the focus ends on the new line with index 2.
    EXPECT_EQ(inserted, 1);
    ASSERT_EQ(List()->GetSize(), 3);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(DataOf(v->ItemFocused()), 2);
}

TEST_F(ListViewTest, ACopyTheHandlerDidNotPlaceGetsNoLine)
{
    AddRow("A", 1, false);
    TKaListView* v = MakeView(1, {"Nazev"});
    v->GetData();
    v->OnCopyItem = [](TObject*, TKaList*, TKaDataObject*, TKaDataObject*, int) {};
    // The handler puts the copy nowhere, so the list stays at one element and the result is null
    // rather than a line without an element.
    EXPECT_EQ(v->InsertOneItem(1, v->Items()->Item(0)), nullptr);
    EXPECT_EQ(v->Items()->Count(), 1);
    EXPECT_EQ(List()->GetSize(), 1);
    // A handler that puts the copy first: the lines follow the list.
    v->OnCopyItem = [](TObject*, TKaList* list, TKaDataObject* item, TKaDataObject*, int) {
        item->SetString("Nazev", "A2");
        list->Insert(item, 0);
    };
    TListItem* line = v->InsertOneItem(1, v->Items()->Item(0));
    ASSERT_NE(line, nullptr);
    // The handler chose index 0 over the requested 1. The new line carries 0 and the old line,
    // still first in the view, is raised to 1: the index kept with a line, not its row, finds the
    // element.
    EXPECT_EQ(DataOf(line), 0);
    EXPECT_EQ(DataOf(v->Items()->Item(0)), 1);
}

TEST_F(ListViewTest, ArrowKeysAtTheEndsHandTheFocusOnAndAnEmptyViewIsPassedBy)
{
    AddRow("A", 1, false);
    AddRow("B", 2, false);
    auto* above = new TKaStringEdit(form);
    above->SetParent(form);
    above->SetBounds(10, 10, 100, 20);
    TKaListView* v = MakeView(1, {"Nazev"});
    v->SetBounds(10, 50, 300, 100);
    auto* below = new TKaStringEdit(form);
    below->SetParent(form);
    below->SetBounds(10, 300, 100, 20);
    VclTest::ShowAndActivate(form);
    v->GetData();
    v->SetFocus();
    // Within the lines the arrows move the selection, not the focus.
    v->SetSelected(v->Items()->Item(0));
    v->SetItemFocused(v->Items()->Item(0));
    VclTest::PressKey(VK_DOWN);
    VclTest::ProcessMessages();
    EXPECT_EQ(VclTest::FocusedControl(), v);
    EXPECT_EQ(v->Selected(), v->Items()->Item(1));
    v->SetSelected(v->Items()->Item(1));
    v->SetItemFocused(v->Items()->Item(1));
    VclTest::PressKey(VK_DOWN);
    VclTest::ProcessMessages();
    EXPECT_EQ(VclTest::FocusedControl(), below);
    // Without lines the view is no stop on the way up.
    while (List()->GetSize() > 0) delete List()->Extract(static_cast<unsigned short>(0));
    v->GetData();
    // Up is pressed in the lower field; the empty view in between is skipped and the focus goes to
    // the field above it.
    VclTest::PressKey(VK_UP);
    VclTest::ProcessMessages();
    EXPECT_EQ(VclTest::FocusedControl(), above);
}

// A parent that records each wheel message and does not pass it on, so the test sees what arrives
// there and how often.
class WheelSink : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    std::vector<WPARAM> wheels;
    void WndProc(TMessage& m) override
    {
        if (m.Msg == WM_MOUSEWHEEL) {
            wheels.push_back(m.WParam);
            return;
        }
        TCustomControl::WndProc(m);
    }
};

TEST_F(ListViewTest, TheWheelGoesUnchangedToTheParent)
{
    auto* sink = new WheelSink(form);
    sink->SetParent(form);
    sink->SetBounds(0, 0, 500, 300);
    TKaListView* v = MakeView(1, {"Nazev"});
    v->SetParent(sink);
    VclTest::ShowAndActivate(form);
    VclTest::Wheel(v, 10, 10, -120);
    VclTest::ProcessMessages();
    ASSERT_EQ(sink->wheels.size(), 1u);
    // The delta is the signed high word: 0xFF88 reads as 65416 unsigned and as -120 after the
    // cast.
    EXPECT_EQ(static_cast<short>(HIWORD(sink->wheels[0])), -120);
}

}  // namespace
