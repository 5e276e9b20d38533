// The button: its drawing (caption, icon, colours), the undo group of a
// click, the keys, and the data button.
#include "ControlsFixture.h"

#include <functional>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaSelection.h"

namespace {

// "Ikona" holds the icon index of a data button, "Druh" the choice of a selection and "Ano" the
// state of a check box. The entry with a null name ends the table.
DataItem buttonItems[] = {
    {"Ikona", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Druh", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Ano", DT_BOOL, 0, 0, 0, 1, nullptr},
    {nullptr},
};
TKaDataClass DC_BUTTON_TEST("DC_BUTTON_TEST", 0, buttonItems);

// The choices for "Druh", ended by the SEL_END entry. The undo test moves the item from 1 to 2, so
// both values must stay in the list.
SelItem kinds[] = {
    {1, "jedna", nullptr, 0xFFFF},
    {2, "dvě", nullptr, 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

// Each test gets a form bound to fresh data and an image list. Buttons are drawn into a recording
// device context, so the tests can ask what was drawn, where and in which colour, without reading
// pixels.
class ButtonTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first: the calls below and the tests use what it prepares, such as
        // the undo stack.
        ControlsFixture::SetUp();
        data = std::make_unique<TKaDataClassObject>(&DC_BUTTON_TEST);
        form = NewForm();
        TKaForm::SetDataObjects(form, data.get(), nullptr);
        images = new TImageList(form);
        images->SetWidth(16);
        images->SetHeight(16);
        TBitmap strip;
        // The strip is 96 by 16, and the list cuts it by its own image width into six icons,
        // indices 0 to 5. The size of the list therefore has to be set before the strip is added.
        strip.SetSize(16 * 6, 16);
        images->AddMasked(&strip, clWhite);
    }
    // The size of 100 by 30 is built into the expected positions below; changing it here means
    // changing those numbers too.
    TKaButton* NewButton(const char* caption)
    {
        auto* b = Place<TKaButton>(form, form, 20, 20, 100, 30);
        b->SetText(caption);
        return b;
    }
    // Draws the button as its window would (item rectangle at 0, 0).
    static std::unique_ptr<TRecordingDC> Draw(TKaButton* b, UINT state)
    {
        auto dc = std::make_unique<TRecordingDC>();
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_BUTTON;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hDC = dc->Handle();
        dis.rcItem = TRect(0, 0, b->Width(), b->Height());
        // CN_DRAWITEM is the form in which a VCL parent hands WM_DRAWITEM back to the control.
        // Sending it directly draws at once, with the item state the test chose, and needs no
        // visible window.
        b->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        return dc;
    }

    std::unique_ptr<TKaDataClassObject> data;
    TKaForm* form = nullptr;
    TImageList* images = nullptr;
    // What the click handler of the key test should find: true when the key runs the click inside
    // an undo group. It is set before each key press.
    bool groupExpected = false;
};

TEST_F(ButtonTest, TheCaptionIsCentredAndMovesRightBesideAnIcon)
{
    TKaButton* b = NewButton("Uložit");
    auto plain = Draw(b, 0);
    const TRecordingDC::TOp* text = plain->FindText("Uložit");
    ASSERT_NE(text, nullptr);
    TMeasureDC m;
    // The caption has to be measured in the button's own font, or the expected left edge would be
    // that of another text width.
    m.Font = b->Font()->Data();
    TSize ts = m.TextExtent("Uložit");
    EXPECT_EQ(text->Rect.left, (100 - ts.cx) / 2);
    EXPECT_EQ(text->Rect.top, (30 - ts.cy) / 2);
    EXPECT_EQ(plain->Count(TRecordingDC::opBitmap), 0);
    // With an icon: shifted by half the inner height (30 - 8 = 22 -> 11).
    b->SetImages(images);
    b->SetImageIndex(2);
    auto withIcon = Draw(b, 0);
    text = withIcon->FindText("Uložit");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Rect.left, 11 + (100 - ts.cx) / 2);
    ASSERT_EQ(withIcon->Count(TRecordingDC::opBitmap), 1);
    for (const auto& op : withIcon->Ops())
        if (op.Kind == TRecordingDC::opBitmap) {
            // The icon stands at a quarter of the width that caption and icon leave free, but at
            // least 2 pixels from the edge. A caption 40 wide would give (100 - 40 - 16) / 4 = 11;
            // one 80 wide would give 1, which is raised to 2.
            EXPECT_EQ(op.Rect.left, std::max(2, (100 - ts.cx - 16) / 4));
            EXPECT_EQ(op.Rect.top, (30 - 16) / 2);
        }
    // 65535 is no icon, and neither is an index beyond the list.
    for (unsigned short none : {static_cast<unsigned short>(65535), static_cast<unsigned short>(40)}) {
        b->SetImageIndex(none);
        auto dc = Draw(b, 0);
        EXPECT_EQ(dc->Count(TRecordingDC::opBitmap), 0);
        // With no icon to draw the caption also loses its shift of 11 pixels and is centred again.
        EXPECT_EQ(dc->FindText("Uložit")->Rect.left, (100 - ts.cx) / 2);
    }
}

TEST_F(ButtonTest, FaceAndCaptionColoursFollowTheState)
{
    TKaButton* b = NewButton("OK");
    // The face: the rectangle 2 pixels inside the item (the frame control
    // draws its own fills around it).
    const TRect face(2, 2, 98, 28);
    // Gives the colour of the last fill that covers exactly the face, or clNone when there was
    // none. The check of UseFontColor below relies on that clNone.
    auto fillColor = [face](const TRecordingDC& dc) {
        TColor c = clNone;
        for (const auto& op : dc.Ops())
            if (op.Kind == TRecordingDC::opFillRect && op.Rect == face) c = op.Brush.Color;
        return c;
    };
    auto normal = Draw(b, 0);
    EXPECT_EQ(fillColor(*normal), Globals->ButtonColor);
    EXPECT_EQ(normal->FindText("OK")->TextColor, Globals->ButtonFontColor);
    auto pushed = Draw(b, ODS_SELECTED);
    EXPECT_EQ(fillColor(*pushed), Globals->ButtonPushedColor);
    EXPECT_EQ(pushed->FindText("OK")->TextColor, Globals->ButtonPushedFontColor);
    auto focused = Draw(b, ODS_FOCUS);
    EXPECT_EQ(fillColor(*focused), Globals->ButtonActiveColor);
    EXPECT_EQ(focused->Count(TRecordingDC::opFocusRect), 1);
    // The face follows the item state passed to Draw, but the active caption colour is checked
    // with the control's own status set to msActive as well.
    b->SetMStatus(msActive);
    EXPECT_EQ(Draw(b, ODS_FOCUS)->FindText("OK")->TextColor, Globals->ButtonActiveFontColor);
    b->SetEnabled(false);
    // These two lines look at the end of the recording: when disabled, the caption has to be the
    // last operation, and its colour the disabled one.
    EXPECT_EQ(Draw(b, ODS_DISABLED)->Texts().back(), "OK");
    EXPECT_EQ(Draw(b, ODS_DISABLED)->Ops().back().TextColor, Globals->ButtonDisabledFontColor);
    // With UseFontColor: no face and the caption in UserColor, whatever the state.
    b->SetEnabled(true);
    b->SetUseFontColor(true);
    b->SetUserColor(0x0000FF);
    for (UINT state : {0u, ODS_SELECTED, ODS_FOCUS}) {
        auto dc = Draw(b, state);
        EXPECT_EQ(fillColor(*dc), TColor(clNone)) << state;
        EXPECT_EQ(dc->FindText("OK")->TextColor, TColor(0x0000FF)) << state;
    }
}

TEST_F(ButtonTest, OneUndoRestoresEverythingAClickWrote)
{
    data->SetByte("Druh", 1);
    data->SetBool("Ano", false);
    auto* sel = Place<TKaSelection>(form, form, 20, 80, 120, 20);
    sel->SetParams(kinds);
    sel->SetReference("Druh");
    auto* check = Place<TKaCheckBox>(form, form, 20, 120, 120, 20);
    check->SetReference("Ano");
    TKaButton* b = NewButton("Nastavit");
    // One click writes two items through two different controls. Both writes must fall into the
    // group that the click opens, or a single Undo could not take them back together.
    b->OnClick = [&](TObject*) {
        // The selection is handed a 32-bit integer, although the item behind it is a single byte.
        std::int32_t two = 2;
        sel->SetData(&two, sopWrite);
        check->SetChecked(true);
    };
    VclTest::ShowAndActivate(form);
    // Both controls load their items first, so that they show 1 and unchecked when the click
    // changes them.
    sel->GetData();
    check->GetData();
    VclTest::Click(b, 50, 15);
    EXPECT_EQ(data->GetByte("Druh"), 2);
    EXPECT_TRUE(data->GetBool("Ano"));
    // After the click the group has neither an owner nor an open level; otherwise later changes
    // would be joined to this click.
    EXPECT_EQ(stack->GroupControl(), nullptr);
    EXPECT_EQ(stack->GroupOpen, 0);
    ASSERT_FALSE(stack->UndoList().empty());
    EXPECT_STREQ(stack->UndoList().back().Description, "Stisknutí tlačítka");
    stack->Undo();
    EXPECT_EQ(data->GetByte("Druh"), 1);
    EXPECT_FALSE(data->GetBool("Ano"));
    // One Undo has to use up the whole list; an entry left over would mean that one of the writes
    // stood outside the group.
    EXPECT_TRUE(stack->UndoList().empty());
}

TEST_F(ButtonTest, EnterClicksInAGroupSpaceOnlyFiresOnClickCtrlEnterNeither)
{
    TKaButton* b = NewButton("Akce");
    int clicks = 0;
    b->OnClick = [&](TObject*) {
        ++clicks;
        // Checked while the click is running, since the group is closed again by the time PressKey
        // returns.
        EXPECT_EQ(stack->GroupOpen != 0, groupExpected);
    };
    // The form refuses to close, so the button and its focus last through all the keys below.
    form->OnCloseQuery = [](TObject*, bool& can) { can = false; };
    VclTest::ShowAndActivate(form);
    b->SetFocus();
    EXPECT_EQ(b->Status(), msActive);
    EXPECT_EQ(b->Color(), Globals->ButtonActiveColor);
    groupExpected = true;
    VclTest::PressKey(VK_RETURN);
    EXPECT_EQ(clicks, 1);
    // Enter leaves one entry in the undo list even though the handler writes nothing. Space runs
    // the handler without a group, so the count stays at 1 after it.
    EXPECT_EQ(stack->UndoList().size(), 1u);
    groupExpected = false;
    VclTest::PressKey(VK_SPACE);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(stack->UndoList().size(), 1u);
    VclTest::PressKey(VK_RETURN, TShiftState{ssCtrl});
    EXPECT_EQ(clicks, 2);
}

// A window that records the click notifications of its child buttons.
class ClickParent : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // The window handles of the senders, in the order in which their notifications came.
    std::vector<HWND> clicks;
    void WndProc(TMessage& m) override
    {
        // A click notification has BN_CLICKED in the high word of WParam and the sender's window
        // handle in LParam.
        if (m.Msg == WM_COMMAND && HIWORD(m.WParam) == BN_CLICKED) clicks.push_back(reinterpret_cast<HWND>(m.LParam));
        // The message is recorded and still passed on; without this call the base class would
        // handle none of this window's messages.
        TCustomControl::WndProc(m);
    }
};

TEST_F(ButtonTest, EveryClickOfAButtonOrABoxIsToldToItsParent)
{
    auto* parent = Place<ClickParent>(form, form, 10, 10, 300, 120);
    auto* b = Place<TKaButton>(parent, form, 10, 10, 100, 30);
    b->SetText("Akce");
    auto* box = Place<TKaCheckBox>(parent, form, 10, 60, 120, 20);
    box->SetText("Ano");
    box->SetReference("Ano");
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    VclTest::ShowAndActivate(form);
    // The steps run in order on one button, and both numbers are running totals. The press
    // released at x 200, outside the 100 pixels of the button, therefore leaves 1 and 1. Space
    // needs the focus that the Enter step sets, so the order matters.
    struct Step {
        const char* what;
        std::function<void()> act;
        size_t told;
        int clicks;
    } steps[] = {
        {"mouse click", [&] { VclTest::Click(b, 20, 10); }, 1, 1},
        {"press released outside", [&] {
             VclTest::MouseDown(b, 20, 10);
             VclTest::MouseUp(b, 200, 10);
         }, 1, 1},
        {"Enter", [&] { b->SetFocus(); VclTest::PressKey(VK_RETURN); }, 2, 2},
        {"Space", [&] { VclTest::PressKey(VK_SPACE); }, 3, 3},
        {"click message", [&] { b->Perform(BM_CLICK, 0, 0); }, 4, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        VclTest::ProcessMessages();
        // This has to stop the test on a mismatch, because back() on the next line needs at least
        // one entry.
        ASSERT_EQ(parent->clicks.size(), step.told);
        EXPECT_EQ(parent->clicks.back(), b->Handle());
        EXPECT_EQ(clicks, step.clicks);
    }
    // The check box tells its parent of a click and of Space, after its
    // state changed; a change made by the program is no click.
    parent->clicks.clear();
    VclTest::Click(box, 5, 5);
    ASSERT_EQ(parent->clicks.size(), 1u);
    EXPECT_EQ(parent->clicks.back(), box->Handle());
    EXPECT_TRUE(data->GetBool("Ano"));
    box->SetFocus();
    VclTest::PressKey(VK_SPACE);
    EXPECT_EQ(parent->clicks.size(), 2u);
    EXPECT_FALSE(data->GetBool("Ano"));
    // The state changes from false to true here, yet the count stays at 2: the parent hears of
    // user clicks, not of SetChecked.
    box->SetChecked(true);
    EXPECT_EQ(parent->clicks.size(), 2u);
}

TEST_F(ButtonTest, AClickThatFreesItsButtonStillClosesTheGroup)
{
    TKaButton* b = NewButton("Zavřít");
    // The handler frees the button that is still in the middle of its click. From then on b points
    // to nothing, so the checks below ask the stack alone.
    b->OnClick = [&](TObject* s) { delete static_cast<TKaButton*>(s); };
    VclTest::ShowAndActivate(form);
    b->Perform(BM_CLICK, 0, 0);
    EXPECT_EQ(stack->GroupControl(), nullptr);
    EXPECT_EQ(stack->GroupOpen, 0);
}

TEST_F(ButtonTest, AThrowingClickHandlerStillClosesTheGroup)
{
    TKaButton* b = NewButton("Chyba");
    b->OnClick = [](TObject*) { throw Exception("selhání"); };
    VclTest::ShowAndActivate(form);
    // The exception has to reach the caller, and the group must be closed on the way out; a group
    // left open would swallow the changes that follow.
    EXPECT_THROW(b->Click(), Exception);
    EXPECT_EQ(stack->GroupControl(), nullptr);
    EXPECT_EQ(stack->GroupOpen, 0);
    // Without an undo stack the click runs alone.
    Globals->UndoStack = nullptr;
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    b->Click();
    EXPECT_EQ(clicks, 1);
    // The fixture's stack is put back, since Globals is shared with everything that runs after
    // this point.
    Globals->UndoStack = stack;
}

TEST_F(ButtonTest, ADataButtonShowsTheIconOfItsItem)
{
    data->SetByte("Ikona", 3);
    TKaButton* b = NewButton("");
    // As a data button it takes its icon index from the item named by its Reference: 3 in "Ikona"
    // becomes icon 3.
    b->DataButton = true;
    b->SetImages(images);
    b->SetReference("Ikona");
    b->GetData();
    EXPECT_EQ(b->ImageIndex(), 3);
    Byte five = 5;
    // SetData takes the address of a byte. It stores the value in the item and shows it as the
    // icon, and its result tells that this worked.
    EXPECT_TRUE(b->SetData(&five, sopWrite));
    EXPECT_EQ(data->GetByte("Ikona"), 5);
    EXPECT_EQ(b->ImageIndex(), 5);
    // Without a data object the icon changes but nothing is stored.
    TKaForm::SetDataObjects(form, nullptr, nullptr);
    Byte one = 1;
    EXPECT_FALSE(b->SetData(&one, sopWrite));
    EXPECT_EQ(b->ImageIndex(), 1);
    // Without a Reference there is nothing to do.
    b->SetReference("");
    // Here the result is true although nothing happened: the icon stays 1 and the 5 is dropped.
    // Without a data object it was the other way round: false, but the icon changed.
    EXPECT_TRUE(b->SetData(&five, sopWrite));
    EXPECT_EQ(b->ImageIndex(), 1);
    // None of these calls leaves an undo entry, not even the one that stored 5 in the item.
    EXPECT_TRUE(stack->UndoList().empty());
}

TEST_F(ButtonTest, CopiesFromAPatternTakeItsClickAndIcon)
{
    TKaButton* pattern = NewButton("Vzor");
    int clicks = 0;
    pattern->OnClick = [&](TObject*) { ++clicks; };
    pattern->SetImages(images);
    pattern->SetImageIndex(4);
    pattern->DataButton = true;
    auto* copy = Place<TKaButton>(form, form, 200, 20, 50, 20);
    copy->CopyFromPattern(pattern, 0, true);
    EXPECT_EQ(copy->Text(), "Vzor");
    EXPECT_EQ(copy->Images(), images);
    EXPECT_EQ(copy->ImageIndex(), 4);
    EXPECT_TRUE(copy->DataButton);
    EXPECT_EQ(copy->Tag, KIND_BUTTON);
    // The copied handler is called directly. It still counts into the variable captured for the
    // pattern, which shows that the handler itself was taken over.
    copy->OnClick(copy);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// A sheet as a cell's button sees it: it may replace the icon to show.
class IconSheet : public TKaSheetLink {
public:
    TWinControl* SheetControl() override { return nullptr; }
    void SubComponentFocused(TKaWinControl*) override {}
    void ButtonFocused(TWinControl* button) override { focused = button; }
    void EditCurrentLine() override {}
    int CurrentLineIndex() override { return 0; }
    int LineCount() override { return 1; }
    bool ExtraLineShown() override { return false; }
    // Notes which control asked and resizes the icon in place: a positive width makes it a square
    // of that size, and 0 empties it, which the button takes as nothing to draw.
    void CellSetImage(TKaWinControl* control, TBitmap* icon) override
    {
        asked = control;
        if (width > 0) icon->SetSize(width, width);
        else icon->SetSize(0, 0);
    }
    TKaWinControl* asked = nullptr;
    TWinControl* focused = nullptr;
    int width = 0;
};

TEST_F(ButtonTest, ASheetCellsOwnerMayReplaceTheIcon)
{
    TKaButton* b = NewButton("Foto");
    b->SetImages(images);
    b->SetImageIndex(1);
    IconSheet sheet;
    b->SetOwningSheet(&sheet);
    // An emptied icon draws nothing and leaves the caption centred.
    auto none = Draw(b, 0);
    EXPECT_EQ(sheet.asked, b);
    EXPECT_EQ(none->Count(TRecordingDC::opBitmap), 0);
    // A replacement is placed by its own size.
    sheet.width = 8;
    auto other = Draw(b, 0);
    ASSERT_EQ(other->Count(TRecordingDC::opBitmap), 1);
    for (const auto& op : other->Ops()) {
        if (op.Kind == TRecordingDC::opBitmap) {
            // The height is 8 and not the 16 of the list's images, so the button drew the bitmap
            // the sheet changed.
            EXPECT_EQ(op.Rect.Height(), 8);
        }
    }
    // The sheet is a local object and ends before the form's button does, so the button must let
    // go of it first.
    b->SetOwningSheet(nullptr);
}

}  // namespace

namespace {

TEST_F(ButtonTest, ACellsButtonTellsItsSheetWhenItGetsTheFocus)
{
    TKaButton* b = NewButton("Foto");
    IconSheet sheet;
    b->SetOwningSheet(&sheet);
    // The focus message is sent directly, so the form need not be shown for the button to tell its
    // sheet.
    b->Perform(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(sheet.focused, b);
    b->SetOwningSheet(nullptr);
}

}  // namespace
