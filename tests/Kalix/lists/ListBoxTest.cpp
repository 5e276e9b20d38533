// The owner-drawn list box: data words, user data following deletions,
// swapping and copying items, keys leaving the list, dragging items, focus
// entry, measuring and drawing by type, icons.
#include <string>

#include "GridFixture.h"
#include "Kalix/lists/KaListBox.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Icons.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ScrollBar.h"
#include "Kalix/controls/KaStringEdit.h"

namespace {

/* XPM */
const char* const green_xpm[] = {"4 4 1 1", "g c #00FF00", "gggg", "gggg", "gggg", "gggg"};

// Helpers that build list boxes and fields on the fixture's form and read back what was painted.
// The form owns the controls, so the tests do not free them. Painting is checked by sending
// PaintTo into a recording device context and searching the recorded operations, not by comparing
// pixels.
class ListBoxTest : public GridFixture {
protected:
    // The box spans 60 to 180 vertically, which leaves room for a Field at 10 above it and one at
    // 220 below.
    TKaListBox* Make(std::initializer_list<const char*> texts, eType type = tStrings)
    {
        auto* b = new TKaListBox(form);
        b->SetParent(form);
        b->SetBounds(10, 60, 150, 120);
        b->SetType(type);
        for (const char* t : texts) b->AddString(t);
        return b;
    }
    // A focusable field beside the list box.
    TKaStringEdit* Field(int top)
    {
        auto* e = new TKaStringEdit(form);
        e->SetParent(form);
        e->SetBounds(10, top, 100, 22);
        return e;
    }
    // Shows the form and gives the control the focus.
    void Focus(TWinControl* c)
    {
        // The form comes first because a control on a hidden form cannot take the focus; the
        // messages are then pumped so that what the focus change queued is done before a test
        // checks anything.
        VclTest::ShowAndActivate(form);
        c->SetFocus();
        VclTest::ProcessMessages();
    }
    // The y of the middle of an item.
    static int Mid(TKaListBox* b, int index) { return (b->ItemRect(index).top + b->ItemRect(index).bottom) / 2; }
    static std::string Texts(TKaListBox* b)
    {
        std::string s;
        for (int i = 0; i < b->GetCount(); ++i) s += b->GetItemText(i).c_str();
        return s;
    }
    // The brush colour of the fill under an item's text.
    static TColor BackOf(const TRecordingDC& dc, const AnsiString& text)
    {
        // Takes the last fill recorded before the text, since a later fill covers an earlier one:
        // a background filled first and a selection colour filled over it give the selection
        // colour. The result is clNone when the text was not drawn or no fill lies under it.
        const TRecordingDC::TOp* t = dc.FindText(text);
        if (!t) return clNone;
        TColor back = clNone;
        for (const auto& op : dc.Ops()) {
            if (&op == t) break;
            // Only the vertical extent is tested, top included and bottom excluded: a fill from 0
            // to 16 counts for a text whose top is 1 but not for one whose top is 16.
            if (op.Kind == TRecordingDC::opFillRect && op.Rect.top <= t->Rect.top && op.Rect.bottom > t->Rect.top)
                back = op.Brush.Color;
        }
        return back;
    }
};

TEST_F(ListBoxTest, DataWordsCarryValueImageAndFont)
{
    auto* b = Make({});
    // The value fills the low word, the image the byte above it and the font the top byte: 7, 3
    // and 1 give 0x01030007. The casts pick the overload with two separate bytes; the next AddItem
    // passes one word, 0x1234, for the whole upper half.
    EXPECT_EQ(b->AddItem("Sklep", 7, static_cast<unsigned char>(3), static_cast<unsigned char>(1)), 0);
    EXPECT_EQ(b->GetItemData(0), 0x01030007);
    EXPECT_EQ(b->AddItem("Jedna", 7, 0x1234), 1);
    EXPECT_EQ(b->GetItemData(1), 0x12340007);
    // Reading past the end gives -1, the same as a data word of 0xFFFFFFFF, so the two cannot be
    // told apart; the refusals for item 3 below depend on this.
    EXPECT_EQ(b->GetItemData(2), -1);
    EXPECT_EQ(b->GetItemText(5), "");
    b->UpdateItem("Garáž", 2, 5);  // a list of 2: nothing
    EXPECT_EQ(b->GetCount(), 2);
    b->AddString("C");
    b->AddString("D");
    // The 2 serves both as the item's index and as the low word of its new data, with 5 going to
    // the upper word: 0x00050002.
    b->UpdateItem("Garáž", 2, 5);
    EXPECT_EQ(b->GetItemText(2), "Garáž");
    EXPECT_EQ(b->GetItemData(2), 0x00050002);
    // ChangeItem takes 0xFFFFFFFF to mean that the data stay and only the text is replaced.
    // ChangeItemData further down stores the same value as it stands.
    EXPECT_TRUE(b->ChangeItem(1, "x", 0xFFFFFFFFul));
    EXPECT_EQ(b->GetItemText(1), "x");
    EXPECT_EQ(b->GetItemData(1), 0x12340007);  // kept
    EXPECT_FALSE(b->ChangeItem(4, "x", 0));
    EXPECT_TRUE(b->ChangeItemData(3, 0xFFFFFFFFul));
    EXPECT_FALSE(b->ChangeItem(3, "y", 1));  // an item whose data read -1
    EXPECT_FALSE(b->SwapItems(0, 3));
    EXPECT_FALSE(b->CopyItem(3, 0));
    EXPECT_EQ(b->GetItemText(b->AddString(AnsiString(std::string(300, 'a').c_str()))).Length(), TKaListBox::MaxItemText);
}

TEST_F(ListBoxTest, SortedListsInsertInOrder)
{
    auto* b = Make({});
    b->SetSorted(true);
    b->AddString("Půda");
    b->AddString("garáž");
    b->AddItem("Sklep", 1, 0);
    b->AddString("Balkon");
    // The word garáž stands between Balkon and Půda, so the order ignores case: by character code
    // its small g would come after the capitals and put it last. AddItem sorts its item in as
    // AddString does.
    EXPECT_EQ(Texts(b), "Balkongaráž" "PůdaSklep");
}

TEST_F(ListBoxTest, UserDataMoveUpWithDeletedItems)
{
    auto* b = Make({});
    int p[4];
    for (int i = 0; i < 4; ++i) {
        b->AddString(AnsiString::Format("%d", i));
        b->SetUserData(i, &p[i]);
    }
    // Taking out item 1 shifts the pointers along with the texts: slots 1 and 2 now hold those of
    // the old items 2 and 3, and slot 3 reads null.
    EXPECT_TRUE(b->DeleteItem(1));
    EXPECT_EQ(b->GetUserData(0), &p[0]);
    EXPECT_EQ(b->GetUserData(1), &p[2]);
    EXPECT_EQ(b->GetUserData(2), &p[3]);
    EXPECT_EQ(b->GetUserData(3), nullptr);
    EXPECT_FALSE(b->DeleteItem(3));
    EXPECT_FALSE(b->SetUserData(3, &p[0]));
    int cleared = 0;
    b->OnClear = [&](TObject*) { ++cleared; };
    b->Clear();
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(b->GetCount(), 0);
    EXPECT_EQ(b->GetUserData(0), nullptr);
}

TEST_F(ListBoxTest, SwapAndCopyKeepUserDataWithPositions)
{
    auto* b = Make({"A", "B", "C"});
    int marker = 0;
    b->SetUserData(0, &marker);
    // The texts trade places but the user data do not: A moves to index 2 while its pointer stays
    // at index 0, now beside C. A caller that ties user data to an item has to move them itself.
    EXPECT_TRUE(b->SwapItems(2, 0));
    EXPECT_EQ(Texts(b), "CBA");
    EXPECT_EQ(b->GetUserData(0), &marker);
    // The copy goes in before the target index: item 2 of CBA is A, and inserted at 0 it gives
    // ACBA.
    EXPECT_TRUE(b->CopyItem(2, 0));
    EXPECT_EQ(Texts(b), "ACBA");
    EXPECT_TRUE(b->CopyItem(1, 1));
    EXPECT_FALSE(b->CopyItem(9, 0));
    EXPECT_FALSE(b->SwapItems(0, 9));
    EXPECT_TRUE(b->SwapItems(1, 1));
    EXPECT_EQ(b->ItemAtPos(0, b->ItemHeight() * 2 + 1), 2);
    EXPECT_EQ(b->ItemAtPos(0, 10000), 4);
}

TEST_F(ListBoxTest, ArrowKeysWalkTheItemsAndLeaveAtTheEnds)
{
    auto* above = Field(10);
    auto* b = Make({"A", "B", "C"});
    auto* below = Field(220);
    int selects = 0;
    b->OnSelect = [&](TObject*) { ++selects; };
    Focus(b);
    ASSERT_EQ(VclTest::FocusedControl(), b);
    EXPECT_EQ(b->GetCurSel(), 0);  // entered: the first item
    // Entering has already selected an item, so the selection is taken away again to get the case
    // where Down finds none; the counter is reset afterwards so that only the key press is
    // counted.
    b->SetCurSel(-1, false);
    selects = 0;

    VclTest::PressKey(VK_DOWN);  // none selected: the first, announced twice
    EXPECT_EQ(b->GetCurSel(), 0);
    EXPECT_EQ(selects, 2);
    VclTest::PressKey(VK_RIGHT);
    VclTest::PressKey(VK_LEFT);
    EXPECT_EQ(VclTest::FocusedControl(), b);
    EXPECT_EQ(b->GetCurSel(), 0);
    VclTest::PressKey(VK_DOWN);
    VclTest::PressKey(VK_DOWN);
    EXPECT_EQ(b->GetCurSel(), 2);
    VclTest::PressKey(VK_DOWN);  // the last: the selection goes, the focus moves down
    VclTest::ProcessMessages();
    EXPECT_EQ(b->GetCurSel(), -1);
    EXPECT_EQ(VclTest::FocusedControl(), below);

    // Coming back from below selects the last item; Up on the first leaves.
    b->SetFocus();
    VclTest::ProcessMessages();
    EXPECT_EQ(b->GetCurSel(), 2);
    VclTest::PressKey(VK_UP);
    VclTest::PressKey(VK_UP);
    EXPECT_EQ(b->GetCurSel(), 0);
    VclTest::PressKey(VK_UP);
    VclTest::ProcessMessages();
    EXPECT_EQ(b->GetCurSel(), -1);
    EXPECT_EQ(VclTest::FocusedControl(), above);
    b->SetFocus();
    VclTest::ProcessMessages();
    EXPECT_EQ(b->GetCurSel(), 0);  // from above: the first
}

TEST_F(ListBoxTest, EmptyListSelectsNothingOnEntryAndPassesDownAtOnce)
{
    auto* b = Make({});
    auto* below = Field(220);
    int selects = 0;
    b->OnSelect = [&](TObject*) { ++selects; };
    Focus(b);
    EXPECT_EQ(b->GetCurSel(), -1);
    EXPECT_EQ(selects, 0);
    VclTest::PressKey(VK_DOWN);
    VclTest::ProcessMessages();
    EXPECT_EQ(VclTest::FocusedControl(), below);
}

TEST_F(ListBoxTest, EscapeAndCtrlEnterAskTheFormToClose)
{
    auto* b = Make({"Jedna"});
    int selected = 0, asked = 0, entered = 0;
    b->OnSelected = [&](TObject*, int) { ++selected; };
    b->OnEnterDown = [&](TObject*) { ++entered; };
    form->OnCloseQuery = [&](TObject*, bool& can) {
        ++asked;
        can = false;  // the form stays for the test
    };
    Focus(b);
    VclTest::PressKey(VK_ESCAPE);
    EXPECT_EQ(asked, 1);
    // Both keys ask the form to close, and the Tag tells them apart: Escape leaves it at
    // KIND_FORM, Ctrl+Enter sets it to 1. Neither counts as choosing the item.
    EXPECT_EQ(form->Tag, KIND_FORM);
    EXPECT_EQ(selected, 0);
    VclTest::PressKey(VK_RETURN, TShiftState() << ssCtrl);
    VclTest::ProcessMessages();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(form->Tag, 1);
    EXPECT_EQ(selected, 0);
    VclTest::PressKey(VK_RETURN);  // OnSelected wins over OnEnterDown
    VclTest::ProcessMessages();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(entered, 0);
    b->OnSelected = nullptr;
    VclTest::PressKey(VK_RETURN);
    EXPECT_EQ(entered, 1);
    // The form outlives this body while its handler refers to the counters above, so the handler
    // has to go before they do; the Tag gets back the value it had before Ctrl+Enter.
    form->Tag = KIND_FORM;
    form->OnCloseQuery = nullptr;
}

TEST_F(ListBoxTest, DoubleClickChoosesTheItem)
{
    auto* b = Make({"A", "B"});
    int chosen = -2;
    b->OnSelected = [&](TObject*, int cur) { chosen = cur; };
    VclTest::ShowAndActivate(form);
    VclTest::DoubleClick(b, 5, Mid(b, 1));
    EXPECT_EQ(chosen, 1);
}

TEST_F(ListBoxTest, CtrlDragWithTheLeftButtonSwapsWithTheRightButtonCopies)
{
    auto* b = Make({"A", "B", "C"});
    VclTest::ShowAndActivate(form);
    VclTest::Drag(b, 5, Mid(b, 0), b, 5, Mid(b, 2), mbLeft, TShiftState() << ssCtrl);
    VclTest::ProcessMessages();
    EXPECT_EQ(Texts(b), "CBA");
    EXPECT_EQ(b->GetCurSel(), 2);
    EXPECT_FALSE(b->Dragging());

    b->Clear();
    for (const char* t : {"A", "B", "C"}) b->AddString(t);
    b->SetCurSel(0, false);
    int selects = 0;
    b->OnSelect = [&](TObject*) { ++selects; };
    // The right press on B does not select it: the selected A is copied.
    VclTest::Drag(b, 5, Mid(b, 1), b, 5, Mid(b, 2), mbRight, TShiftState() << ssCtrl);
    VclTest::ProcessMessages();
    // A copy of item 0 goes in at index 2, in front of C: ABC becomes ABAC. The selection lands on
    // the copy and is announced once.
    EXPECT_EQ(Texts(b), "ABAC");
    EXPECT_EQ(b->GetCurSel(), 2);
    EXPECT_EQ(selects, 1);
    EXPECT_FALSE(b->Dragging());

    // Without Ctrl a press only selects.
    VclTest::Drag(b, 5, Mid(b, 0), b, 5, Mid(b, 3));
    EXPECT_EQ(Texts(b), "ABAC");
}

TEST_F(ListBoxTest, DropsFromElsewhereOrOffTheItemsChangeNothing)
{
    auto* b = Make({"A", "B"});
    auto* other = Make({"X"});
    other->SetBounds(200, 60, 100, 100);
    VclTest::ShowAndActivate(form);
    VclTest::Drag(other, 5, Mid(other, 0), b, 5, Mid(b, 1), mbLeft, TShiftState() << ssCtrl);
    VclTest::ProcessMessages();
    EXPECT_EQ(Texts(b), "AB");
    EXPECT_EQ(Texts(other), "X");
    // Below the last item there is no target.
    VclTest::Drag(b, 5, Mid(b, 0), b, 5, b->ItemRect(1).bottom + 10, mbLeft, TShiftState() << ssCtrl);
    VclTest::ProcessMessages();
    EXPECT_EQ(Texts(b), "AB");
}

TEST_F(ListBoxTest, SelectOnMouseMoveFollowsThePointer)
{
    auto* b = Make({"A", "B", "C"});
    int selects = 0;
    b->OnSelect = [&](TObject*) { ++selects; };
    VclTest::ShowAndActivate(form);
    b->SetCurSel(0, false);
    selects = 0;
    VclTest::MouseMove(b, 5, Mid(b, 2));
    EXPECT_EQ(b->GetCurSel(), 0);  // off by default
    b->SetSelectOnMouseMove(true);
    VclTest::MouseMove(b, 5, Mid(b, 2));
    EXPECT_EQ(b->GetCurSel(), 2);
    EXPECT_EQ(selects, 1);
    VclTest::MouseMove(b, 6, Mid(b, 2));
    EXPECT_EQ(selects, 1);  // the same item is not selected again
    // Every left press starts a drag then.
    VclTest::Drag(b, 5, Mid(b, 2), b, 5, Mid(b, 0));
    VclTest::ProcessMessages();
    // No Ctrl was held: with this setting a plain left drag from item 2 to item 0 swaps them.
    EXPECT_EQ(Texts(b), "CBA");
}

TEST_F(ListBoxTest, ItemsMeasureByType)
{
    auto* b = Make({"A", "B"});
    b->Canvas()->Font()->Assign(b->Font());
    const int text = b->Canvas()->TextHeight("Q") + 2;
    EXPECT_EQ(b->ItemHeight(0), text);
    b->Font()->SetSize(b->Font()->Size() * 2);  // a new font is measured anew
    b->Canvas()->Font()->Assign(b->Font());
    const int bigger = b->Canvas()->TextHeight("Q") + 2;
    ASSERT_GT(bigger, text);
    EXPECT_EQ(b->ItemHeight(0), bigger);
    b->Font()->SetSize(b->Font()->Size() / 2);
    EXPECT_EQ(b->ItemHeight(0), text);
    b->SetType(tIcons);
    EXPECT_EQ(b->ItemHeight(0), 18);
    auto* images = new TImageList(form);
    images->SetHeight(24);
    b->SetType(tImageList);
    EXPECT_EQ(b->ItemHeight(0), text);  // no images: as text
    b->SetImages(images);
    // The image height of 24 replaces the text height, so item 1 starts at 24 and three items need
    // a client height of 72 once the height is automatic.
    EXPECT_EQ(b->ItemHeight(1), 24);
    EXPECT_EQ(b->ItemRect(1).top, 24);

    b->SetAutoHeight(true);
    b->AddItem("C", 0, 0);
    EXPECT_EQ(b->ClientHeight(), 3 * 24);
    b->SetStyle(lbOwnerDrawVariable);
    b->DeleteItem(0);
    EXPECT_EQ(b->ClientHeight(), 2 * 24);
    delete images;  // the list box forgets a freed image list
    EXPECT_EQ(b->Images(), nullptr);
    EXPECT_EQ(b->ItemHeight(0), text);
}

TEST_F(ListBoxTest, SelectedItemsPaintByFocusAndHideSelection)
{
    auto* b = Make({"A", "B"});
    auto* edit = Field(10);
    Focus(b);
    b->SetCurSel(1, false);
    TRecordingDC focused;
    b->PaintTo(focused.Handle(), 0, 0);
    EXPECT_EQ(BackOf(focused, "B"), Globals->ListSelectedColor);
    EXPECT_EQ(focused.FindText("B")->TextColor, clWhite);
    EXPECT_EQ(BackOf(focused, "A"), Globals->ListColor);
    EXPECT_EQ(focused.FindText("A")->TextColor, Globals->ListFontColor);
    EXPECT_EQ(focused.FindText("A")->Rect.left, 2);

    edit->SetFocus();
    VclTest::ProcessMessages();
    // Losing the focus through SetFocus keeps the selection, whereas leaving by an arrow key
    // clears it. The grey checked below can show only if the item is still selected.
    ASSERT_EQ(b->GetCurSel(), 1);
    TRecordingDC unfocused;
    b->PaintTo(unfocused.Handle(), 0, 0);
    EXPECT_EQ(BackOf(unfocused, "B"), static_cast<TColor>(0xC0C0C0));
    b->HideSelection = true;
    TRecordingDC hidden;
    b->PaintTo(hidden.Handle(), 0, 0);
    EXPECT_EQ(BackOf(hidden, "B"), Globals->ListColor);
    EXPECT_EQ(hidden.FindText("B")->TextColor, clBlack);

    // An icon list box always marks the selection in the list colours.
    b->SetType(tIcons);
    TRecordingDC icons;
    b->PaintTo(icons.Handle(), 0, 0);
    EXPECT_EQ(BackOf(icons, "B"), Globals->ListSelectedColor);
    EXPECT_EQ(icons.FindText("B")->TextColor, Globals->ListSelectedFontColor);
    EXPECT_EQ(icons.FindText("A")->Rect.left, 16 + 6);
}

TEST_F(ListBoxTest, ImageListItemsDrawTheirImageAndFont)
{
    auto* images = new TImageList(form);
    TBitmap strip;
    // An image list is 16 by 16 unless told otherwise, so this strip is cut into two images, 0 and
    // 1.
    strip.SetSize(32, 16);
    images->Add(&strip, nullptr);
    auto* b = Make({}, tImageList);
    TRecordingDC none;
    // The third argument is the image and the fourth the font: 1 takes the font given to SetFont2,
    // 0 the list's own, which is why Sklep comes out red and Půda does not.
    b->AddItem("Sklep", 7, static_cast<unsigned char>(1), static_cast<unsigned char>(1));
    b->PaintTo(none.Handle(), 0, 0);
    EXPECT_EQ(none.FindText("Sklep"), nullptr);  // nothing without images
    b->SetImages(images);
    TFont big;
    big.SetColor(clRed);
    b->SetFont2(&big);
    b->AddItem("Půda", 8, static_cast<unsigned char>(7), static_cast<unsigned char>(0));
    TRecordingDC dc;
    b->PaintTo(dc.Handle(), 0, 0);
    ASSERT_NE(dc.FindText("Sklep"), nullptr);
    EXPECT_EQ(dc.FindText("Sklep")->TextColor, clRed);
    EXPECT_EQ(dc.FindText("Sklep")->Rect.left, 16);
    EXPECT_EQ(dc.FindText("Půda")->TextColor, b->Font()->Color());
    EXPECT_EQ(dc.Count(TRecordingDC::opBitmap), 1);  // image 7 does not exist
}

TEST_F(ListBoxTest, AutoWidthWidensToTheWidestImageListText)
{
    auto* images = new TImageList(form);
    auto* b = Make({}, tImageList);
    b->SetBounds(10, 10, 60, 100);
    b->SetImages(images);
    AnsiString longText = "Velmi dlouhý text položky seznamu";
    b->AddString("Krátký");
    b->AddString(longText);
    TRecordingDC off;
    b->PaintTo(off.Handle(), 0, 0);
    EXPECT_EQ(b->Width(), 60);  // off by default
    b->SetAutoWidth(true);
    TRecordingDC dc;
    b->PaintTo(dc.Handle(), 0, 0);
    int expected = b->Canvas()->TextWidth(longText) + 30;
    ASSERT_GT(expected, 60);
    EXPECT_EQ(b->Width(), expected);
}

TEST_F(ListBoxTest, IconItemsDrawTheirIcons)
{
    ASSERT_TRUE(RegisterPictureResource("LBTEST", green_xpm));
    // A number as a resource name is written with a leading #, so AddIcon with 4711 finds this
    // picture.
    ASSERT_TRUE(RegisterPictureResource("#4711", green_xpm));
    auto* b = Make({}, tIcons);
    EXPECT_EQ(b->AddIconFromResource("Zelená", "LBTEST"), 0);
    EXPECT_EQ(b->AddIcon("Číslo", 4711u), 1);
    // An icon that cannot be loaded still gets its item, with a data word of 0, so the indexes go
    // on counting: 2 for the missing file and 3 for the unknown resource.
    EXPECT_EQ(b->AddIcon("Chybí", "/nonexistent/icon.ico"), 2);
    EXPECT_EQ(b->AddIconFromResource("Neznámá", "NOSUCH"), 3);
    EXPECT_EQ(IconFromHandleValue(static_cast<std::uint32_t>(b->GetItemData(0))), LoadIconResource("LBTEST"));
    EXPECT_EQ(b->GetItemData(2), 0);
    EXPECT_EQ(b->GetItemData(3), 0);
    TRecordingDC dc;
    b->PaintTo(dc.Handle(), 0, 0);
    int drawn = 0;
    for (const auto& op : dc.Ops())
        if (op.Kind == TRecordingDC::opBitmap) {
            ++drawn;
            EXPECT_EQ(op.Rect.Width(), 4);
            EXPECT_EQ(op.Rect.left, 0);
        }
    EXPECT_EQ(drawn, 2);
    EXPECT_EQ(dc.FindText("Zelená")->Rect.left, 22);
}

TEST_F(ListBoxTest, WheelAndSelectionKeepTheItemsInView)
{
    auto* b = Make({});
    // Adds the difference between outer and client height, so that exactly five items show; the
    // top indexes below rest on that.
    b->SetBounds(10, 60, 150, 5 * b->ItemHeight() + (b->Height() - b->ClientHeight()));
    for (int i = 0; i < 20; ++i) b->AddString(AnsiString::Format("Položka %d", i));
    VclTest::ShowAndActivate(form);
    b->SetCurSel(12, false);
    // Item 12 ends up in the last of the five rows: 12 - 5 + 1 = 8. Item 3 then lies above the
    // view and becomes the top row itself.
    EXPECT_EQ(b->TopIndex(), 8);  // scrolled just far enough
    EXPECT_EQ(b->ItemUnderPoint(5, Mid(b, 12)), 12);
    b->SetCurSel(3, true);
    EXPECT_EQ(b->TopIndex(), 3);
    // A notch of 120 moves three items, downwards for a negative delta: 3 to 6 here, then two
    // notches back up to 0.
    VclTest::Wheel(b, 5, 5, -120);
    EXPECT_EQ(b->TopIndex(), 6);
    VclTest::Wheel(b, 5, 5, 120);
    VclTest::Wheel(b, 5, 5, 120);
    EXPECT_EQ(b->TopIndex(), 0);
    EXPECT_EQ(b->ItemUnderPoint(5, b->ClientHeight() + 500), -1);
    EXPECT_EQ(b->ItemUnderPoint(-1, 2), -1);
}

TEST_F(ListBoxTest, TheScrollBarFollowsAndMovesTheTopItem)
{
    auto* b = Make({"A", "B"});
    b->SetBounds(10, 60, 150, 5 * b->ItemHeight() + (b->Height() - b->ClientHeight()));
    b->SetVScroll(true);
    VclTest::ShowAndActivate(form);
    EXPECT_EQ(b->VerticalBar(), nullptr);  // everything fits
    // 2 + 18 = 20 items with five showing: the page is 5 and the top item can go up to 20 - 5 =
    // 15.
    for (int i = 0; i < 18; ++i) b->AddString(AnsiString::Format("Položka %d", i));
    TScrollBar* bar = b->VerticalBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->PageSize(), 5);
    EXPECT_EQ(bar->MaxPosition(), 15);
    EXPECT_EQ(b->ItemRect(0).right, b->ClientWidth() - bar->Width());
    b->SetCurSel(12, false);
    EXPECT_EQ(bar->Position(), 8);
    // The notification is sent to the bar directly, in the form in which a parent hands it back to
    // its control: one line down takes the top from 8 to 9.
    bar->Perform(CN_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(b->TopIndex(), 9);
    bar->Perform(CN_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(b->TopIndex(), 15);
    bar->Perform(CN_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 4), 4);
    EXPECT_EQ(b->TopIndex(), 4);
    while (b->GetCount() > 3) b->DeleteItem(b->GetCount() - 1);
    // Three items fit again, so the bar goes and the top falls back from 4 to 0; the old bar
    // pointer is not used from here on.
    EXPECT_EQ(b->VerticalBar(), nullptr);
    EXPECT_EQ(b->TopIndex(), 0);
}

}  // namespace
