// A new bank estimate worked from the keyboard alone, as the program wires
// it: Ctrl+Tab and Ctrl+Page Down go to the next page and Ctrl+Shift+Tab
// and Ctrl+Page Up back, from any field; Left from a page's first field
// reaches the side bar, whose arrows choose the page while it keeps the
// focus and whose Enter goes into the page; Alt+Down opens a choice. Every
// control of the estimate's pages and of the main window that has a hint to
// show shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BankWalkFixture.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaSelection.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "platform/vcl/Menus.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;

namespace {

class KeyboardWalk : public bankwalk::MainWindowWalk {
protected:
    KeyboardWalk() : MainWindowWalk("vestora_keyboard_walk", 1200, 900) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        InstallBankPages();
        main->InstallConfigHooks();
    }
    // The page shown: its heading.
    static std::string Page(TFPosudekBar* w) { return Utf8(w->KaLabel1->Caption()); }
    // Whether the focus is on a control of the page shown.
    static bool FocusInPage(TFPosudekBar* w)
    {
        auto* page = dynamic_cast<TWinControl*>(w->CurrentPage());
        TWinControl* focused = VclTest::FocusedControl();
        return page && focused && focused != page && page->ContainsControl(focused);
    }
    // A new estimate named so, made from the menu: its window, the first
    // page shown.
    TFPosudekBar* NewWindow(const char* name)
    {
        TKaReview* review = NewEstimate(name);
        TFPosudekBar* w = review ? Window(review) : nullptr;
        VclTest::ProcessMessages();
        return w;
    }
    static void Press(Word key, TShiftState shift = TShiftState())
    {
        VclTest::PressKey(key, shift);
        VclTest::ProcessMessages();
    }
};

// The pages of a new estimate in the side bar's order, as the headings show
// them.
const char* const kPages[] = {"Titulní strana", "Identifikace nemovitosti", "Místopis a rizika"};

}  // namespace

TEST_F(KeyboardWalk, CtrlTabAndCtrlPageDownChangeTheEstimatesPage)
{
    TFPosudekBar* w = NewWindow("klavesy");
    ASSERT_NE(w, nullptr);
    // The new estimate opens with the focus in the title page's first field.
    EXPECT_EQ(Page(w), Utf8("Titulní strana"));
    ASSERT_TRUE(FocusInPage(w));
    const int pages = w->dxSideBar1->Groups(0)->ItemCount();
    ASSERT_GE(pages, 4);

    struct Step {
        Word key;
        TShiftState shift;
        const char* page;
    } steps[] = {
        {VK_TAB, TShiftState{ssCtrl}, kPages[1]},
        {VK_NEXT, TShiftState{ssCtrl}, kPages[2]},
        {VK_PRIOR, TShiftState{ssCtrl}, kPages[1]},
        {VK_TAB, TShiftState{ssCtrl, ssShift}, kPages[0]},
    };
    for (const Step& s : steps) {
        Press(s.key, s.shift);
        EXPECT_EQ(Page(w), Utf8(s.page)) << "key " << s.key;
        // The focus went on into the page: the next key types there.
        EXPECT_TRUE(FocusInPage(w)) << Utf8(s.page);
    }
    // Back from the first page: the last one.
    Press(VK_PRIOR, TShiftState{ssCtrl});
    const TSideBarItem* last = w->dxSideBar1->Groups(0)->Items(pages - 1);
    EXPECT_EQ(w->dxSideBar1->SelectedItem(), last);
    Press(VK_TAB, TShiftState{ssCtrl});
    EXPECT_EQ(Page(w), Utf8(kPages[0]));
    vestora_test::Screenshot(w, "keyboard_ctrl_tab_pages");
}

TEST_F(KeyboardWalk, TheSideBarTakesTheFocusAndChoosesByArrows)
{
    TFPosudekBar* w = NewWindow("bocni-lista");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(FocusInPage(w));
    // Left from the first field: nothing to its left on the page but the
    // side bar.
    Press(VK_LEFT);
    ASSERT_TRUE(w->dxSideBar1->Focused());
    EXPECT_EQ(Page(w), Utf8(kPages[0]));
    // The arrows choose the page; the bar keeps the focus for the next key.
    Press(VK_DOWN);
    EXPECT_EQ(Page(w), Utf8(kPages[1]));
    EXPECT_TRUE(w->dxSideBar1->Focused());
    Press(VK_DOWN);
    EXPECT_EQ(Page(w), Utf8(kPages[2]));
    EXPECT_TRUE(w->dxSideBar1->Focused());
    vestora_test::Screenshot(w, "keyboard_side_bar_focus");
    Press(VK_UP);
    EXPECT_EQ(Page(w), Utf8(kPages[1]));
    Press(VK_END);
    EXPECT_EQ(w->dxSideBar1->SelectedItem(),
              w->dxSideBar1->Groups(0)->Items(w->dxSideBar1->Groups(0)->ItemCount() - 1));
    Press(VK_HOME);
    EXPECT_EQ(Page(w), Utf8(kPages[0]));
    // The page keys act from the bar too, and leave it the focus.
    Press(VK_NEXT, TShiftState{ssCtrl});
    EXPECT_EQ(Page(w), Utf8(kPages[1]));
    EXPECT_TRUE(w->dxSideBar1->Focused());
    // Enter goes into the page shown.
    Press(VK_RETURN);
    EXPECT_EQ(Page(w), Utf8(kPages[1]));
    EXPECT_TRUE(FocusInPage(w));
}

TEST_F(KeyboardWalk, AltDownOpensAChoice)
{
    TFPosudekBar* w = NewWindow("volba");
    ASSERT_NE(w, nullptr);
    auto* title = dynamic_cast<TFQZTitulniStrana*>(w->CurrentPage());
    ASSERT_NE(title, nullptr);
    TKaSelection* type = title->KaSelection1;
    type->SetFocus();
    VclTest::ProcessMessages();
    ASSERT_TRUE(type->Focused());
    int menus = 0;
    vestora_test::ScopedHook popups(SetPopupTracker, [&menus](TPopupMenu*, int, int) -> TMenuItem* {
        ++menus;
        return nullptr;
    });
    Press(VK_DOWN, TShiftState{ssAlt});
    EXPECT_EQ(menus, 1);
    EXPECT_TRUE(type->Focused());
}

TEST_F(KeyboardWalk, EveryControlWithAHintToShowShowsIt)
{
    TFPosudekBar* w = NewWindow("napovedy");
    ASSERT_NE(w, nullptr);
    // Each control that says what it does (its own ShowHint, a hint to
    // show, on the screen now) shows the hint, on every page of the
    // estimate and on the main window.
    std::vector<std::string> shown;
    std::function<void(TControl*)> visit = [&](TControl* c) {
        if (c->ShowHint && !c->Hint.IsEmpty() && c->IsShowing() && c->Width() > 0 && c->Height() > 0) {
            VclTest::Hover(c, c->Width() / 2, c->Height() / 2);
            std::string hint = Utf8(c->Hint);
            hint = hint.substr(0, hint.find('|'));
            EXPECT_EQ(Utf8(VclTest::ShownHint()), hint) << Utf8(c->Name());
            shown.push_back(hint);
        }
        if (auto* parent = dynamic_cast<TWinControl*>(c))
            for (int i = 0; i < parent->ControlCount(); ++i)
                visit(parent->Controls(i));
    };
    TSideBarGroup* pages = w->dxSideBar1->Groups(0);
    for (int i = 0; i < pages->ItemCount(); ++i) {
        const TRect r = w->dxSideBar1->ItemRect(pages->Items(i));
        VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
        VclTest::ProcessMessages();
        if (auto* page = dynamic_cast<TWinControl*>(w->CurrentPage()))
            visit(page);
    }
    visit(main);
    EXPECT_NE(std::find(shown.begin(), shown.end(), Utf8("Nový odhad QZ")), shown.end());
    EXPECT_GE(shown.size(), 20u);
}
