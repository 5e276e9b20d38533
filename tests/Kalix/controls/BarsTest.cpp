// The thin classes: the image list's index from an item, the status bar's
// hit test, the pop-up menu's estimates, kind codes and the tool bar.
#include "ControlsFixture.h"

#include "Kalix/controls/KaBars.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

// One item for each integer type that the image list is asked to read, and a text item that holds
// no index. The entry with a null name ends the table, so a new item goes before it.
DataItem barItems[] = {
    {"Bajt", DT_BYTE, 0, 0, 0, 1, nullptr},  {"Maly", DT_INT8, 0, 0, 0, 1, nullptr},
    {"Slovo", DT_WORD, 0, 0, 0, 1, nullptr}, {"Kratky", DT_INT16, 0, 0, 0, 1, nullptr},
    {"Dlouhy", DT_DWORD, 0, 0, 0, 1, nullptr}, {"Text", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_BARS_TEST("DC_BARS_TEST", 0, barItems);

using BarsTest = ControlsFixture;

TEST_F(BarsTest, TheStatusBarFindsThePanelUnderAPoint)
{
    TKaForm* f = NewForm();
    auto* bar = new TKaStatusBar(f);
    bar->SetParent(f);
    // The panels cover x from 0 to 99, 100 to 149 and 150 to 229. A left edge belongs to its own
    // panel, so 100 gives panel 1, and 230 is past them all.
    for (int w : {100, 50, 80}) bar->Panels()->Add()->SetWidth(w);
    struct TCase {
        int x;
        int panel;
    } cases[] = {{0, 0}, {99, 0}, {100, 1}, {149, 1}, {150, 2}, {229, 2}, {230, -1}, {500, -1}};
    for (const TCase& c : cases) {
        // A miss is a null pointer; the check below turns it into -1, so that hits and misses fit
        // in one table.
        TStatusPanel* p = bar->GetPanelAtPos(c.x, 7);
        EXPECT_EQ(p ? p->Index() : -1, c.panel) << c.x;
    }
    EXPECT_EQ(bar->Tag, KIND_STATUS_BAR);
    EXPECT_EQ(bar->Align(), alBottom);
    // The panels' texts are painted.
    bar->Panels()->Items(1)->SetText("Stav");
    VclTest::ShowAndActivate(f);
    TRecordingDC dc;
    bar->PaintTo(dc.Handle(), 0, 0);
    EXPECT_NE(dc.FindText("Stav"), nullptr);
}

TEST_F(BarsTest, TheImageListTakesItsIndexFromAnIntegerItem)
{
    TKaForm* f = NewForm();
    TKaDataClassObject data(&DC_BARS_TEST);
    TKaForm::SetDataObjects(f, &data, nullptr);
    // The values show how each type widens to int: 40000 is above 32767 and must not turn
    // negative, byte 255 stays 255, and the double word 0xFFFFFFFF comes out as -1.
    data.SetInt8("Maly", -1);
    data.SetByte("Bajt", 255);
    data.SetWord("Slovo", 40000);
    data.SetInt16("Kratky", -300);
    data.SetDword("Dlouhy", 0xFFFFFFFFu);
    auto* list = new TKaImageList(f);
    struct TCase {
        const char* path;
        int index;
    } cases[] = {{"Maly", -1}, {"Bajt", 255}, {"Slovo", 40000}, {"Kratky", -300}, {"Dlouhy", -1},
                 {"Text", -1}, {"Chybi", -1}, {"", -1}};
    for (const TCase& c : cases) {
        list->SetReference(c.path);
        list->GetData();
        EXPECT_EQ(list->ImageIndex(), c.index) << c.path;
    }
    // Without a data object the index is -1.
    list->SetReference("Bajt");
    TKaForm::SetDataObjects(f, nullptr, nullptr);
    list->GetData();
    EXPECT_EQ(list->ImageIndex(), -1);
    EXPECT_EQ(list->Tag, KIND_IMAGE_LIST);
}

TEST_F(BarsTest, ThePopupMenuEstimatesItsSize)
{
    TKaForm* f = NewForm();
    auto* menu = new TKaPopupMenu(f);
    // An empty menu has no height but still the 17 pixels of width that are added to the longest
    // caption below. Two items give 32, so each adds 16.
    EXPECT_EQ(menu->ComputeHeight(), 0);
    EXPECT_EQ(menu->ComputeWidth(), 17);
    EXPECT_EQ(menu->Tag, KIND_POPUP_MENU);
    for (const char* c : {"Krátká", "Mnohem delší položka"}) {
        auto* item = new TMenuItem(menu);
        item->Caption = c;
        menu->Items()->Add(item);
    }
    TMeasureDC m;
    EXPECT_EQ(menu->ComputeHeight(), 32);
    EXPECT_EQ(menu->ComputeWidth(), m.TextExtent("Mnohem delší položka").cx + 17);
}

TEST_F(BarsTest, TheToolBarIsFlatWithoutHintsAndLinesUpItsControls)
{
    TKaForm* f = NewForm();
    auto* bar = new TKaToolBar(f);
    bar->SetParent(f);
    EXPECT_TRUE(bar->Flat);
    EXPECT_FALSE(bar->ShowHint);
    EXPECT_EQ(bar->Tag, KIND_TOOL_BAR);
    auto* a = new TPanel(f);
    a->SetParent(bar);
    a->SetWidth(30);
    auto* b = new TPanel(f);
    b->SetParent(bar);
    b->SetWidth(40);
    // Realign puts the controls side by side in the order they were added: the first is 30 wide,
    // so the second starts at 30. It also gives them the button height.
    bar->Realign();
    EXPECT_EQ(a->Left(), 0);
    EXPECT_EQ(b->Left(), 30);
    EXPECT_EQ(b->Height(), bar->ButtonHeight());
    auto* box = new TKaImageScrollBox(f);
    box->SetParent(f);
    TBitmap pic;
    pic.SetSize(40, 20);
    box->Picture()->Assign(&pic);
    box->SetZoom(200);
    EXPECT_EQ(box->Zoom(), 200);
}

}  // namespace
