// The owner-drawn list box: data words, user data following deletions,
// swapping and copying items, selection and the text limit.
#include <string>

#include "GridFixture.h"
#include "Kalix/lists/KaListBox.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

namespace {

using ListBoxTest = GridFixture;

TEST_F(ListBoxTest, DataWordsCarryValueImageAndFont)
{
    auto* b = new TKaListBox(form);
    b->SetParent(form);
    EXPECT_EQ(b->AddItem("Jedna", 7, 0x1234), 0);
    EXPECT_EQ(b->AddItem("Dvě", 5, static_cast<unsigned char>(3), static_cast<unsigned char>(1)), 1);
    EXPECT_EQ(b->GetItemData(0), 0x12340007);
    EXPECT_EQ(b->GetItemData(1), 0x01030005);
    EXPECT_EQ(b->GetItemData(2), -1);
    EXPECT_EQ(b->GetItemText(5), "");
    b->UpdateItem("Tři", 1, 2);
    EXPECT_EQ(b->GetItemText(1), "Tři");
    EXPECT_EQ(b->GetItemData(1), 0x00020001);
    EXPECT_TRUE(b->ChangeItem(0, "Nula", 0xFFFFFFFFul));
    EXPECT_EQ(b->GetItemData(0), 0x12340007);  // kept
    EXPECT_FALSE(b->ChangeItem(4, "x", 0));
    EXPECT_EQ(b->GetItemText(b->AddString(AnsiString(std::string(300, 'a').c_str()))).Length(), TKaListBox::MaxItemText);
}

TEST_F(ListBoxTest, UserDataMoveUpWithDeletedItems)
{
    auto* b = new TKaListBox(form);
    b->SetParent(form);
    int p[4];
    for (int i = 0; i < 4; ++i) {
        b->AddString(AnsiString::Format("%d", i));
        b->SetUserData(i, &p[i]);
    }
    EXPECT_TRUE(b->DeleteItem(1));
    EXPECT_EQ(b->GetUserData(0), &p[0]);
    EXPECT_EQ(b->GetUserData(1), &p[2]);
    EXPECT_EQ(b->GetUserData(2), &p[3]);
    EXPECT_EQ(b->GetUserData(3), nullptr);
    EXPECT_FALSE(b->DeleteItem(3));
    int cleared = 0;
    b->OnClear = [&](TObject*) { ++cleared; };
    b->Clear();
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(b->GetCount(), 0);
}

TEST_F(ListBoxTest, SwapCopyAndDropOnAnItem)
{
    auto* b = new TKaListBox(form);
    b->SetParent(form);
    b->SetBounds(0, 0, 100, 100);
    for (const char* s : {"A", "B", "C"}) b->AddString(s);
    EXPECT_TRUE(b->SwapItems(0, 2));
    EXPECT_EQ(b->GetItemText(0), "C");
    EXPECT_EQ(b->GetItemText(2), "A");
    EXPECT_TRUE(b->CopyItem(2, 0));
    EXPECT_EQ(b->GetCount(), 4);
    EXPECT_EQ(b->GetItemText(0), "A");
    EXPECT_FALSE(b->CopyItem(9, 0));
    int selected = 0;
    b->OnSelect = [&](TObject*) { ++selected; };
    b->SetCurSel(3, false);  // "A" at the end
    b->DropAt(5, b->ItemHeight + 2, false);  // swapped with item 1
    EXPECT_EQ(b->GetItemText(1), "A");
    EXPECT_EQ(b->GetCurSel(), 1);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(b->ItemAtPos(0, b->ItemHeight * 2 + 1), 2);
    EXPECT_EQ(b->ItemAtPos(0, 10000), 4);
    TRecordingDC dc;
    b->PaintTo(dc.Handle(), 0, 0);
    EXPECT_NE(dc.FindText("C"), nullptr);
}

TEST_F(ListBoxTest, EscapeAndCtrlEnterAskTheFormToClose)
{
    auto* b = new TKaListBox(form);
    b->SetParent(form);
    b->SetBounds(10, 10, 150, 100);
    b->AddString("Jedna");
    int selected = 0, asked = 0;
    b->OnSelected = [&](TObject*, int) { ++selected; };
    form->OnCloseQuery = [&](TObject*, bool& can) {
        ++asked;
        can = false;  // the form stays for the test
    };
    VclTest::ShowAndActivate(form);
    b->SetFocus();
    VclTest::ProcessMessages();
    Word key = VK_ESCAPE;
    b->Perform(WM_KEYDOWN, key, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form->Tag, KIND_FORM);
    EXPECT_EQ(selected, 0);
    VclTest::PressKey(VK_RETURN, TShiftState() << ssCtrl);
    VclTest::ProcessMessages();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(form->Tag, 1);
    EXPECT_EQ(selected, 0);
    VclTest::PressKey(VK_RETURN);
    VclTest::ProcessMessages();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(selected, 1);
    form->Tag = KIND_FORM;
    form->OnCloseQuery = nullptr;
}

TEST_F(ListBoxTest, SelectOnMouseMoveFollowsThePointer)
{
    auto* b = new TKaListBox(form);
    b->SetParent(form);
    b->SetBounds(10, 10, 150, 100);
    for (const char* t : {"A", "B", "C"}) b->AddString(t);
    int selects = 0;
    b->OnSelect = [&](TObject*) { ++selects; };
    VclTest::ShowAndActivate(form);
    b->SetCurSel(0, false);
    selects = 0;
    int y2 = -1;
    for (int y = 0; y < 100 && y2 < 0; ++y)
        if (b->ItemUnderPoint(5, y) == 2) y2 = y;
    ASSERT_GE(y2, 0);
    VclTest::MouseMove(b, 5, y2);
    EXPECT_EQ(b->GetCurSel(), 0);  // off by default
    b->SelectOnMouseMove = true;
    VclTest::MouseMove(b, 5, y2);
    EXPECT_EQ(b->GetCurSel(), 2);
    EXPECT_EQ(selects, 1);
    VclTest::MouseMove(b, 6, y2);
    EXPECT_EQ(selects, 1);  // the same item is not selected again
}

TEST_F(ListBoxTest, AutoWidthWidensToTheWidestImageListText)
{
    auto* images = new TImageList(form);
    auto* b = new TKaListBox(form);
    b->SetParent(form);
    b->SetBounds(10, 10, 60, 100);
    b->Images = images;
    b->SetType(tImageList);
    AnsiString longText = "Velmi dlouhý text položky seznamu";
    b->AddString("Krátký");
    b->AddString(longText);
    TRecordingDC off;
    b->PaintTo(off.Handle(), 0, 0);
    EXPECT_EQ(b->Width(), 60);  // off by default
    b->AutoWidth = true;
    TRecordingDC dc;
    b->PaintTo(dc.Handle(), 0, 0);
    int expected = b->Canvas()->TextWidth(longText) + 30;
    ASSERT_GT(expected, 60);
    EXPECT_EQ(b->Width(), expected);
}

}  // namespace
