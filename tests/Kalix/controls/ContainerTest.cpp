// The panel, the scroll box and the page control.
#include "ControlsFixture.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "support/LayoutCheck.h"

namespace {

using ContainerTest = ControlsFixture;

class TAutoFrame : public TKaFrame {
public:
    explicit TAutoFrame(TComponent* owner) : TKaFrame(owner)
    {
        for (int i = 0; i < 3; ++i) {
            Panels[i] = new TKaPanel(this);
            Panels[i]->SetParent(this);
            Panels[i]->SetBounds(0, i * 50, 200, 30 + i * 10);
            Panels[i]->SetAlign(alTop);
        }
        SetAutoSize(true);
    }
    TKaPanel* Panels[3];
};

TEST_F(ContainerTest, HidingAPanelShrinksItsAutoSizedFrameAndShowingRestoresIt)
{
    TKaForm* f = NewForm();
    auto* frame = CreateComponent<TAutoFrame>(f);
    frame->SetParent(f);
    VclTest::ShowAndActivate(f);
    EXPECT_EQ(frame->Height(), 30 + 40 + 50);
    frame->Panels[1]->SetVisible(false);
    EXPECT_EQ(frame->Height(), 30 + 50);
    EXPECT_EQ(frame->Panels[2]->Top(), 30);
    frame->Panels[1]->SetVisible(true);
    EXPECT_EQ(frame->Height(), 120);
    frame->Panels[2]->SetHeight(10);
    EXPECT_EQ(frame->Height(), 80);
}

TEST_F(ContainerTest, PanelClientAreaShrinksByBorderAndBevels)
{
    TKaForm* f = NewForm();
    auto* p = new TKaPanel(f);
    p->SetParent(f);
    p->SetBounds(0, 0, 100, 60);
    p->SetBevelInner(bvLowered);
    p->SetBevelOuter(bvRaised);
    p->SetBevelWidth(2);
    p->SetBorderWidth(1);
    auto* child = new TKaPanel(f);
    child->SetParent(p);
    child->SetAlign(alClient);
    EXPECT_EQ(child->BoundsRect(), TRect(5, 5, 95, 55));
    VclTest::ShowAndActivate(f);
    EXPECT_EQ(p->Tag, KIND_PANEL);
    EXPECT_EQ(GetWindowLong(p->Handle(), GWL_USERDATA), NAV_CONTAINER);
}

TEST_F(ContainerTest, TransparentPanelDrawsNothingAndAnOpaqueOneItsCaption)
{
    TKaForm* f = NewForm();
    auto* p = new TKaPanel(f);
    p->SetParent(f);
    p->SetBounds(0, 0, 120, 40);
    p->SetCaption("Pozemky");
    TRecordingDC dc;
    p->PaintTo(dc.Handle(), 0, 0);
    ASSERT_NE(dc.FindText("Pozemky"), nullptr);
    int highlights = 0, shadows = 0;
    for (const auto& op : dc.Ops()) {
        if (op.Kind != TRecordingDC::opFillRect) continue;
        if (op.Brush.Color == clBtnHighlight) ++highlights;
        if (op.Brush.Color == clBtnShadow) ++shadows;
    }
    EXPECT_EQ(highlights, 2);  // top and left of the raised bevel
    EXPECT_EQ(shadows, 2);
    p->SetTransparent(true);
    TRecordingDC dc2;
    p->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc2.Handle()), 0);
    EXPECT_TRUE(dc2.Ops().empty());
}

// The wheel scrolls a page as the desktop scrolls its views: three lines of
// 20 px a notch (the offscreen desktop's wheel lines), a larger increment
// making the lines larger, and a touchpad's part of a notch its part.
TEST_F(ContainerTest, ScrollBoxWheelMovesThreeLinesANotch)
{
    TKaForm* f = NewForm();
    f->SetClientSize(300, 200);
    auto* box = new TKaScrollBox(f);
    box->SetParent(f);
    box->SetBounds(0, 0, 300, 150);
    EXPECT_EQ(box->VertScrollBar()->Margin(), 24);
    EXPECT_EQ(box->HorzScrollBar()->Margin(), 12);
    EXPECT_EQ(box->Tag, KIND_SCROLL_BOX);
    auto* field = new TStateControl(f);
    field->SetParent(box);
    field->SetBounds(10, 10, 60, 20);
    auto* deep = new TStateControl(f);
    deep->SetParent(box);
    deep->SetBounds(10, 600, 60, 20);
    VclTest::ShowAndActivate(f);
    field->SetFocus();
    struct Case {
        int increment, from, delta, to;
    } cases[] = {
        {8, 300, 240, 180},   // two notches away from the user: 2 x 3 x 20 px up
        {8, 300, -120, 360},  // one notch towards the user
        {8, 300, 30, 285},    // a quarter notch of a touchpad
        {8, 40, 120, 0},      // stops at the top
        {8, 480, -240, 498},  // and at the bottom (600 + 20 + the margin 24 - the client's 146)
        {30, 300, -120, 390}, // lines of a larger increment
    };
    for (const Case& c : cases) {
        box->VertScrollBar()->SetIncrement(c.increment);
        box->VertScrollBar()->SetPosition(c.from);
        // The wheel reaches the box through the focused field.
        VclTest::Wheel(field, 5, 5, c.delta);
        EXPECT_EQ(box->VertScrollBar()->Position(), c.to) << c.from << " by " << c.delta;
    }
    // With the bar hidden nothing scrolls.
    deep->SetTop(deep->Top() - 500);
    box->VertScrollBar()->SetPosition(0);
    deep->SetVisible(false);
    box->UpdateScrollBars();
    ASSERT_FALSE(box->VertScrollBar()->IsScrollBarVisible());
    VclTest::Wheel(field, 5, 5, 240);
    EXPECT_EQ(box->VertScrollBar()->Position(), 0);
}

// A page of a page area: it asks for the size it is made with.
class TAreaPage : public TKaFrame {
public:
    TAreaPage(TComponent* owner, int w, int h) : TKaFrame(owner)
    {
        SetBounds(0, 0, w, h);
        Field = new TStateControl(this);
        Field->SetParent(this);
        Field->SetBounds(w - 70, h - 30, 60, 20);
    }
    TStateControl* Field;
};

TEST_F(ContainerTest, APageFillsItsAreaAndTheAreaScrollsWhereThePageDoesNotFit)
{
    const struct {
        int w, h;            // the size the page asks for
        bool across, down;   // the bars the area shows
    } cases[] = {{200, 100, false, false}, {600, 150, true, false}, {250, 500, false, true}, {600, 500, true, true}};
    for (const auto& c : cases) {
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        TKaForm* f = NewForm();
        f->SetClientSize(500, 400);
        auto* area = new TKaScrollBox(f);
        area->SetParent(f);
        area->SetBounds(0, 0, 400, 300);
        VclTest::ShowAndActivate(f);
        auto* page = CreateComponent<TAreaPage>(f, c.w, c.h);
        page->SetParent(area);
        area->SetPage(page);
        VclTest::ProcessMessages();
        EXPECT_EQ(area->HorzScrollBar()->IsScrollBarVisible(), c.across) << at;
        EXPECT_EQ(area->VertScrollBar()->IsScrollBarVisible(), c.down) << at;
        const TRect client = area->ClientRect();
        EXPECT_EQ(page->Left(), 0) << at;
        EXPECT_EQ(page->Top(), 0) << at;
        EXPECT_EQ(page->Width(), c.across ? c.w : client.Width()) << at;
        EXPECT_EQ(page->Height(), c.down ? c.h : client.Height()) << at;
        EXPECT_EQ(layoutcheck::Lines(layoutcheck::Unreachable(page)), "") << at;
        // Scrolled to its end, the page's far corner is in view.
        area->HorzScrollBar()->SetPosition(10000);
        area->VertScrollBar()->SetPosition(10000);
        EXPECT_EQ(page->Left() + page->Width(), client.Width()) << at;
        EXPECT_EQ(page->Top() + page->Height(), client.Height()) << at;
        Forget(f);
        delete f;
    }
}

TEST_F(ContainerTest, APageFollowsItsAreaAndTheSizeItSetsItself)
{
    TKaForm* f = NewForm();
    f->SetClientSize(900, 800);
    auto* area = new TKaScrollBox(f);
    area->SetParent(f);
    area->SetBounds(0, 0, 400, 300);
    VclTest::ShowAndActivate(f);
    auto* page = CreateComponent<TAreaPage>(f, 500, 200);
    page->SetParent(area);
    area->SetPage(page);
    // The area grows with its window: the page grows with it, no bar.
    area->SetBounds(0, 0, 800, 700);
    VclTest::ProcessMessages();
    EXPECT_FALSE(area->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(area->VertScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(page->Width(), area->ClientRect().Width());
    EXPECT_EQ(page->Height(), area->ClientRect().Height());
    // The page asks for more width itself (another variant's frame): the
    // area scrolls sideways to it and keeps the page's full height.
    page->SetWidth(1000);
    VclTest::ProcessMessages();
    EXPECT_EQ(page->Width(), 1000);
    EXPECT_TRUE(area->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(area->VertScrollBar()->IsScrollBarVisible());
    EXPECT_EQ(page->Height(), area->ClientRect().Height());
    // A control placed past the page's edge widens the page too.
    auto* far = new TStateControl(page);
    far->SetParent(page);
    far->SetBounds(20, 900, 60, 20);
    area->Realign();
    VclTest::ProcessMessages();
    EXPECT_EQ(page->Height(), 920);
    EXPECT_EQ(layoutcheck::Lines(layoutcheck::Unreachable(page)), "");
}

TEST_F(ContainerTest, APanelGrowingToContentWidensForWhatItHolds)
{
    TKaForm* f = NewForm();
    f->SetClientSize(600, 400);
    auto* panel = new TKaPanel(f);
    panel->SetParent(f);
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(0, 0, 200, 100);
    panel->GrowToContent = true;
    auto* wide = new TStateControl(f);
    wide->SetParent(panel);
    wide->SetBounds(8, 10, 150, 20);
    VclTest::ShowAndActivate(f);
    EXPECT_EQ(panel->Width(), 200);
    // The control grows (a sheet with more columns): 8 + 300 + 8.
    wide->SetWidth(300);
    VclTest::ProcessMessages();
    EXPECT_EQ(panel->Width(), 316);
    EXPECT_EQ(layoutcheck::Lines(layoutcheck::Unreachable(wide)), "");
    // Without the setting a panel keeps its size and cuts what it holds.
    auto* plain = new TKaPanel(f);
    plain->SetParent(f);
    plain->SetBevelOuter(bvNone);
    plain->SetBounds(0, 200, 200, 100);
    auto* cut = new TStateControl(f);
    cut->SetParent(plain);
    cut->SetBounds(8, 10, 300, 20);
    VclTest::ProcessMessages();
    EXPECT_EQ(plain->Width(), 200);
    EXPECT_NE(layoutcheck::Lines(layoutcheck::Unreachable(cut)), "");
}

struct TPcForm {
    TKaForm* form;
    TKaPageControl* pc;
    TTabSheet* sheets[3];
};

TPcForm MakePages(ControlsFixture* fx, TKaForm* f)
{
    (void)fx;
    TPcForm p{f, nullptr, {}};
    p.pc = new TKaPageControl(f);
    p.pc->SetParent(f);
    p.pc->SetBounds(0, 40, 400, 250);
    const char* names[] = {"Stavba", "Pozemek", "Výsledky"};
    for (int i = 0; i < 3; ++i) {
        p.sheets[i] = new TTabSheet(f);
        p.sheets[i]->SetPageControl(p.pc);
        p.sheets[i]->SetCaption(names[i]);
    }
    VclTest::ShowAndActivate(f);
    return p;
}

TEST_F(ContainerTest, TabChangeByMouseIsUndoableAndItsReplayIsRedoable)
{
    TKaForm* f = NewForm();
    TPcForm p = MakePages(this, f);
    EXPECT_EQ(p.pc->Tag, KIND_PAGE_CONTROL);
    TRect tab = p.pc->TabRect(2);
    VclTest::Click(p.pc, tab.left + 4, tab.top + 4);
    EXPECT_EQ(p.pc->ActivePageIndex(), 2);
    ASSERT_EQ(stack->UndoList().size(), 1u);
    EXPECT_EQ(stack->UndoList()[0].ValueKind, 10);
    EXPECT_EQ(*stack->UndoList()[0].ValueAs<short>(), 0);
    EXPECT_STREQ(stack->UndoList()[0].Description, "Změna aktivní záložky");
    stack->Undo();
    EXPECT_EQ(p.pc->ActivePageIndex(), 0);
    ASSERT_EQ(stack->RedoList().size(), 1u);
    EXPECT_EQ(*stack->RedoList()[0].ValueAs<short>(), 2);  // the tab it left
    stack->Redo();
    EXPECT_EQ(p.pc->ActivePageIndex(), 2);
}

TEST_F(ContainerTest, LeftOnTheFirstPageGoesToItsTargetOrNowhere)
{
    TKaForm* f = NewForm();
    TPcForm p = MakePages(this, f);
    auto* target = new TStateControl(f);
    target->SetParent(f);
    target->SetBounds(0, 0, 60, 20);
    p.pc->SetFocus();
    VclTest::PressKey(VK_LEFT);
    EXPECT_EQ(p.pc->ActivePageIndex(), 0);
    EXPECT_EQ(VclTest::FocusedControl(), p.pc);
    p.pc->SetaaLeft(target);
    VclTest::PressKey(VK_LEFT);
    EXPECT_EQ(VclTest::FocusedControl(), target);
    // Right walks the tabs.
    p.pc->SetFocus();
    VclTest::PressKey(VK_RIGHT);
    EXPECT_EQ(p.pc->ActivePageIndex(), 1);
}

TEST_F(ContainerTest, AltArrowsWalkThePagesAndNeverReachTheTabs)
{
    TKaForm* f = NewForm();
    TPcForm p = MakePages(this, f);
    int platformKeys = 0;
    p.pc->OnKeyDown = [&](TObject*, Word&, TShiftState) { ++platformKeys; };
    p.pc->SetFocus();
    VclTest::PressKey(VK_RIGHT, TShiftState{ssAlt});
    VclTest::PressKey(VK_RIGHT, TShiftState{ssAlt});
    EXPECT_EQ(p.pc->ActivePageIndex(), 2);
    VclTest::PressKey(VK_RIGHT, TShiftState{ssAlt});
    EXPECT_EQ(p.pc->ActivePageIndex(), 2);
    VclTest::PressKey(VK_LEFT, TShiftState{ssAlt});
    EXPECT_EQ(p.pc->ActivePageIndex(), 1);
    EXPECT_EQ(platformKeys, 0);
}

// A stand-in for the rich text on a page.
class TRichStandIn : public TKaWinControl {
public:
    explicit TRichStandIn(TComponent* o) : TKaWinControl(o) { Tag = KIND_RICH_TEXT; }
    std::string Typed;
    void WndProc(TMessage& m) override
    {
        if (m.Msg == WM_CHAR) Typed += static_cast<char>(m.WParam);
        TKaWinControl::WndProc(m);
    }
};

TEST_F(ContainerTest, CharacterTypedOnTheTabsGoesToThePagesRichText)
{
    TKaForm* f = NewForm();
    TPcForm p = MakePages(this, f);
    auto* rich = new TRichStandIn(f);
    rich->SetParent(p.sheets[0]);
    rich->SetBounds(10, 10, 100, 50);
    p.pc->SetFocus();
    VclTest::PressKey('K');
    EXPECT_EQ(rich->Typed, "k");
    EXPECT_EQ(VclTest::FocusedControl(), rich);
}

TEST_F(ContainerTest, WheelOverAPageScrollsItsOnlyScrollBox)
{
    TKaForm* f = NewForm();
    TPcForm p = MakePages(this, f);
    auto* box = new TKaScrollBox(f);
    box->SetParent(p.sheets[0]);
    box->SetBounds(0, 0, 300, 100);
    auto* deep = new TStateControl(f);
    deep->SetParent(box);
    deep->SetBounds(0, 500, 50, 20);
    box->UpdateScrollBars();
    p.pc->SetFocus();
    VclTest::Wheel(p.pc, 5, 5, -120);
    EXPECT_EQ(box->VertScrollBar()->Position(), 60);  // three lines of 20 px
    // With a second child on the page the wheel does nothing.
    auto* other = new TStateControl(f);
    other->SetParent(p.sheets[0]);
    VclTest::Wheel(p.pc, 5, 5, -120);
    EXPECT_EQ(box->VertScrollBar()->Position(), 60);
}

TEST_F(ContainerTest, TabsAreDrawnInTheConfigurationsColours)
{
    TKaForm* f = NewForm();
    TPcForm p = MakePages(this, f);
    auto* elsewhere = new TStateControl(f);
    elsewhere->SetParent(f);
    elsewhere->SetFocus();
    ASSERT_FALSE(p.pc->Focused());
    TRecordingDC dc;
    p.pc->Canvas()->SetHandle(dc.Handle());
    p.pc->DrawTab(0, TRect(0, 0, 80, 20), true);
    p.pc->DrawTab(1, TRect(80, 0, 160, 20), false);
    p.pc->Canvas()->SetHandle(nullptr);
    ASSERT_EQ(dc.Count(TRecordingDC::opFillRect), 2);
    EXPECT_EQ(dc.Ops()[0].Brush.Color, Globals->SelectedTabColor);  // no focus
    const auto* first = dc.FindText("Stavba");
    ASSERT_NE(first, nullptr);
    // White on the light grey of the desktop's button shadow cannot be read:
    // the text is black.
    EXPECT_EQ(ColorToRGB(Globals->SelectedTabFontColor), 0xFFFFFFu);
    EXPECT_EQ(first->TextColor, clBlack);
    const auto* second = dc.FindText("Pozemek");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->TextColor, Globals->TabFontColor);
    // With the focus the active tab takes the focused colour.
    p.pc->SetFocus();
    TRecordingDC focused;
    p.pc->Canvas()->SetHandle(focused.Handle());
    p.pc->DrawTab(0, TRect(0, 0, 80, 20), true);
    p.pc->Canvas()->SetHandle(nullptr);
    EXPECT_EQ(focused.Ops()[0].Brush.Color, Globals->FocusedTabColor);
    // White on the blue, also when the options made the tab text dark (the
    // desktop's colours give it the window text).
    const auto* onBlue = focused.FindText("Stavba");
    ASSERT_NE(onBlue, nullptr);
    EXPECT_EQ(onBlue->TextColor, clWhite);
    Globals->SelectedTabFontColor = clWindowText;
    TRecordingDC dark;
    p.pc->Canvas()->SetHandle(dark.Handle());
    p.pc->DrawTab(0, TRect(0, 0, 80, 20), true);
    p.pc->Canvas()->SetHandle(nullptr);
    ASSERT_NE(dark.FindText("Stavba"), nullptr);
    EXPECT_EQ(dark.FindText("Stavba")->TextColor, clWhite);
    EXPECT_EQ(p.pc->GetAbsoluteIndex(1), 1);
    p.sheets[1]->SetTabVisible(false);
    EXPECT_EQ(p.pc->GetAbsoluteIndex(1), 2);
    EXPECT_EQ(p.pc->GetAbsoluteIndex(5), -1);
}

}  // namespace
