// The bank estimate's windows as a valuer works them, from the main window
// with the program's own pages: a new estimate made with "Nový odhad QZ",
// every page of its side bar shown, then the same after "Uložit" and
// opening the file again; an object of a compound in the object window;
// the tool windows of "Nástroje". On every page the side bar and the page
// heading stay uncovered, the page lies in the page area and fills it, and
// every control of the page (on every sheet of its tabs) is in view or
// reached by a scroll bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "BankWalkFixture.h"
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "shell/CodeBookProvider.h"
#include "photo/FFotoEditorMDI.h"
#include "bank/pages/FKatastrEval.h"
#include "bank/pages/FPodlaziFrameVecna.h"
#include "bank/pages/FQZJednotky.h"
#include "bank/pages/FQZLVFrame.h"
#include "bank/pages/FQZOceneni3.h"
#include "bank/pages/FQZProtokoly.h"
#include "bank/pages/FQZTitulniStrana.h"
#include "bank/pages/FVecnaTrh.h"
#include "bank/pages/MQZVecnaFrame.h"
#include "bank/pages/MenuChoice.h"
#include "Kalix/lists/KaSheet.h"
#include "bank/pages/QZValuePages.h"
#include "frames/buildings/BuildingFrames.h"
#include "frames/buildings/EditorVybaveni.h"
#include "frames/buildings/FPorovTrh.h"
#include "frames/land/GrowthFrames.h"
#include "frames/land/LandFrames.h"
#include "Kalix/lists/KaDataSeq.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/MenuBar.h"
#include "platform/vcl/Menus.h"
#include "shell/FCreateFileDialog.h"
#include "shell/FHeaderFrame.h"
#include "shell/FObjekt.h"
#include "shell/FPosudek.h"
#include "shell/SideBar.h"
#include "shell/ToolCommands.h"
#include "support/LayoutCheck.h"
#include "tools/ToolsInstall.h"
#include "support/ScopedHook.h"
#include "support/TestStrings.h"

using vestora_test::Utf8;

namespace {

using vestora_test::Choose;
// A file name of a caption: ASCII letters and digits, the rest '_'.
std::string FileNameOf(const AnsiString& caption)
{
    std::string out;
    for (char c : std::string(caption.c_str()))
        out += std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128
                   ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                   : '_';
    return out;
}

using layoutcheck::Lines;

// The shown page controls under a control.
std::vector<TPageControl*> PageControlsOf(TWinControl* root)
{
    std::vector<TPageControl*> found;
    layoutcheck::ForEachShown(root, [&](TControl* c) {
        if (auto* p = dynamic_cast<TPageControl*>(c))
            found.push_back(p);
    });
    return found;
}

class PageLayoutWalk : public bankwalk::MainWindowWalk {
protected:
    // The main window of a common screen.
    PageLayoutWalk() : MainWindowWalk("vestora_page_layout", 1024, 768) {}
    void SetUp() override
    {
        MainWindowWalk::SetUp();
        // The program's own pages, frames and tools, wired as its start-up
        // wires them.
        InstallBankPages();
        InstallGrowthFrames();
        InstallObjectWindow();
        InstallFotoEditorWindow();
        InstallBuildingFrames(&store);
        InstallLandFrames();
        InstallTools();
        main->InstallConfigHooks();
    }
    void TearDown() override
    {
        toolModalRunner.Restore();
        MainWindowWalk::TearDown();
    }
    // The side bar item clicked as the user clicks it: the page shown.
    TControl* ShowPage(TFPosudekBar* w, TSideBarItem* item)
    {
        VclTest::ShowAndActivate(main);
        KalixBasedApplication->ChangeActiveWnd(w);
        const TRect r = w->dxSideBar1->ItemRect(item);
        VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
        VclTest::ProcessMessages();
        return w->CurrentPage();
    }
    TControl* ShowPage(TFPosudekBar* w, const char* caption)
    {
        TSideBarGroup* g = w->dxSideBar1->Groups(0);
        for (int i = 0; i < g->ItemCount(); ++i)
            if (g->Items(i)->Caption == AnsiString(caption))
                return ShowPage(w, g->Items(i));
        ADD_FAILURE() << "no page " << Utf8(AnsiString(caption));
        return nullptr;
    }
    // The page of the side bar with the page id (its caption follows the
    // kind of property).
    TControl* ShowPageById(TFPosudekBar* w, std::int32_t id)
    {
        TSideBarGroup* g = w->dxSideBar1->Groups(0);
        for (int i = 0; i < g->ItemCount(); ++i)
            if (auto* page = static_cast<TKaReviewInterfaceItem*>(g->Items(i)->Tag); page && page->PageId == id)
                return ShowPage(w, g->Items(i));
        ADD_FAILURE() << "no page " << id;
        return nullptr;
    }
    // Every sheet of every page control under the control shown in turn by
    // a click on its tab, the check run on each; the first sheet again at
    // the end.
    void OnEverySheet(TWinControl* root, const std::string& where, const std::function<void(const std::string&)>& check)
    {
        check(where);
        for (TPageControl* pc : PageControlsOf(root)) {
            TTabSheet* first = pc->ActivePage();
            for (int i = 0; i < pc->PageCount(); ++i) {
                TTabSheet* sheet = pc->Pages(i);
                if (!sheet->TabVisible() || sheet == first)
                    continue;
                const TRect tab = pc->TabRect(sheet->TabIndex());
                VclTest::Click(pc, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
                VclTest::ProcessMessages();
                EXPECT_EQ(pc->ActivePage(), sheet) << where << ": the tab " << Utf8(sheet->Caption()) << " did not open";
                check(where + " / " + Utf8(sheet->Caption()));
                shelltest::Screenshot(main, (FileNameOf(AnsiString(where.c_str())) + "_" +
                                             FileNameOf(sheet->Caption()))
                                                .c_str());
            }
            if (first && pc->ActivePage() != first) {
                const TRect tab = pc->TabRect(first->TabIndex());
                VclTest::Click(pc, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
                VclTest::ProcessMessages();
            }
        }
    }
    // The review window's layout with its page: side bar and heading
    // uncovered, the page in the page area filling it, every control of
    // the page in view or scrolled to.
    void CheckReviewPage(TFPosudekBar* w, const std::string& where)
    {
        VclTest::ProcessMessages();
        EXPECT_EQ(Lines(layoutcheck::Covering(w, w->dxSideBar1)), "") << where << ": the side bar is covered";
        EXPECT_EQ(Lines(layoutcheck::Covering(w, w->KaPanel2)), "") << where << ": the page heading is covered";
        TControl* page = w->CurrentPage();
        ASSERT_NE(page, nullptr) << where;
        EXPECT_EQ(page->Parent(), w->KaScrollBox1) << where << ": the page is not in the page area";
        if (page->Parent() != w->KaScrollBox1)
            return;
        const TRect client = w->KaScrollBox1->ClientRect();
        EXPECT_GE(page->Width(), client.Width()) << where << ": the page does not fill the page area's width";
        EXPECT_GE(page->Height(), client.Height()) << where << ": the page does not fill the page area's height";
        EXPECT_EQ(Lines(layoutcheck::Unreachable(page)), "") << where << ": controls out of reach";
    }
    // Every page of the side bar shown and checked, on every sheet.
    void CheckEveryPage(TKaReview* review, const std::string& prefix)
    {
        TFPosudekBar* w = Window(review);
        ASSERT_NE(w, nullptr);
        TSideBarGroup* g = w->dxSideBar1->Groups(0);
        ASSERT_GT(g->ItemCount(), 5);
        std::vector<AnsiString> captions;
        for (int i = 0; i < g->ItemCount(); ++i)
            captions.push_back(g->Items(i)->Caption);
        for (const AnsiString& caption : captions) {
            const std::string where = prefix + " " + Utf8(caption);
            TControl* page = ShowPage(w, caption.c_str());
            ASSERT_NE(page, nullptr) << where;
            shelltest::Screenshot(main, (FileNameOf(AnsiString(prefix.c_str())) + "_" + FileNameOf(caption)).c_str());
            auto* pageWin = dynamic_cast<TWinControl*>(page);
            ASSERT_NE(pageWin, nullptr) << where;
            OnEverySheet(pageWin, where, [&](const std::string& at) { CheckReviewPage(w, at); });
        }
    }
    // A window of its own (a tool window, a dialog): every control in view
    // or scrolled to.
    static void CheckWindow(TCustomForm* form, const std::string& where)
    {
        VclTest::ProcessMessages();
        EXPECT_EQ(Lines(layoutcheck::Unreachable(form)), "") << where << ": controls out of reach";
    }

    TEditorVybaveni store;
    vestora_test::ScopedHook toolModalRunner;
};

TEST_F(PageLayoutWalk, EveryPageOfANewEstimateAndOfTheReopenedFileLiesInThePageArea)
{
    const std::filesystem::path pos = dir / "rozvrzeni.pos";
    TKaReview* review = NewEstimate("rozvrzeni");
    ASSERT_NE(review, nullptr);
    // A family house with the yield method and the units overview: every
    // page the estimate offers is in the side bar.
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(Window(review), "Titulní strana"));
    ASSERT_NE(title, nullptr);
    Choose(title->KaSelection1, "1.1 bez nebytových prostor");
    for (TKaCheckBox* box : {title->UsedPrehledJednotek, title->UsedVynosovaMetoda}) {
        if (!box->Visible())
            continue;
        VclTest::Click(box, 5, 5);
        VclTest::ProcessMessages();
    }
    // The building's type fills its constructions, 26 for this one: each
    // of them is reached on "Vybavení".
    auto* building = dynamic_cast<TFVecnaTrh*>(ShowPageById(Window(review), QZ_PAGE_VECNA));
    ASSERT_NE(building, nullptr);
    auto* cost = dynamic_cast<TFQZVecnaFrame*>(building->MethodFrame());
    ASSERT_NE(cost, nullptr);
    Choose(cost->KaSelection8, "Rodinný dům - podsklepený s 2 NP");
    ASSERT_EQ(cost->VSGrid1->GetLineCnt(), 26);
    CheckEveryPage(review, "new");

    // Saved with "Uložit", closed, opened again.
    ASSERT_NE(ShowPage(Window(review), "Titulní strana"), nullptr);
    main->MenuBar1->OpenMenu(main->BSoubor);
    ASSERT_TRUE(main->BSave->Enabled);
    main->BSave->Click();
    VclTest::ProcessMessages();
    EXPECT_TRUE(review->Saved);
    VclTest::CloseWindow(review->Window);
    VclTest::ProcessMessages();
    TKaReview* again = Open(pos.string());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(Window(again), nullptr);
    CheckEveryPage(again, "reopened");
    again->Saved = true;
    VclTest::CloseWindow(again->Window);
    VclTest::ProcessMessages();
}

// A flat's "Identifikace nemovitosti" in a window lower than the page: the
// page's own box scrolls it, down to "Ověřit v katastru nemovitostí"; the
// deed's frame has no scroll area of its own inside it (one scroll bar).
TEST_F(PageLayoutWalk, AFlatsTitleDeedPageScrollsWithOneBar)
{
    TKaReview* review = NewEstimate("byt_lv");
    ASSERT_NE(review, nullptr);
    TFPosudekBar* w = Window(review);
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(w, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(Choose(title->KaSelection1, "10.1 Byt"));
    auto* deed = dynamic_cast<TFQZLVFrame*>(ShowPageById(w, QZ_PAGE_IDENTIFIKACE));
    ASSERT_NE(deed, nullptr);
    VclTest::ProcessMessages();
    // The window's page box scrolls: the page is higher than the area.
    ASSERT_TRUE(w->KaScrollBox1->VertScrollBar()->IsScrollBarVisible());
    // The deed's frame holds all its panels; its own box scrolls nothing.
    EXPECT_FALSE(deed->KaScrollBox1->VertScrollBar()->IsScrollBarVisible());
    EXPECT_FALSE(deed->KaScrollBox1->HorzScrollBar()->IsScrollBarVisible());
    EXPECT_GE(deed->Height(), deed->KaButton2->ClientToScreen(TPoint(0, deed->KaButton2->Height())).y -
                                  deed->ClientToScreen(TPoint(0, 0)).y);
    shelltest::Screenshot(main, "bank_flat_deed_page_top");
    CheckReviewPage(w, "flat Identifikace nemovitosti");
    // Scrolled to its end, the page shows the verification's button.
    w->KaScrollBox1->VertScrollBar()->SetPosition(w->KaScrollBox1->VertScrollBar()->Range());
    VclTest::ProcessMessages();
    const TPoint button = deed->KaButton2->ClientToScreen(TPoint(0, 0));
    const TPoint area = w->KaScrollBox1->ClientToScreen(TPoint(0, 0));
    EXPECT_GE(button.y, area.y);
    EXPECT_LE(button.y + deed->KaButton2->Height(), area.y + w->KaScrollBox1->ClientHeight());
    shelltest::Screenshot(main, "bank_flat_deed_page_end");
    review->Saved = true;
}

// An estimate closed right after its cost page was shown, by closing its own
// window or the main window: the moment the estimate is let go its window is
// hidden (a repaint of the floors sheet still pending reads nothing of it),
// and the window goes with the events that follow.
TEST_F(PageLayoutWalk, AnEstimateClosedRightAfterItsCostPageHidesItsWindowBeforeItsDataGo)
{
    struct Case {
        const char* name;
        bool byMainWindow;
    };
    for (const Case& c : {Case{"zavreni_okna", false}, Case{"zavreni_programu", true}}) {
        SCOPED_TRACE(c.name);
        TKaReview* review = NewEstimate(c.name);
        ASSERT_NE(review, nullptr);
        TFPosudekBar* w = Window(review);
        auto* building = dynamic_cast<TFVecnaTrh*>(ShowPageById(w, QZ_PAGE_VECNA));
        ASSERT_NE(building, nullptr);
        auto* cost = dynamic_cast<TFQZVecnaFrame*>(building->MethodFrame());
        ASSERT_NE(cost, nullptr);
        Choose(cost->KaSelection8, "Rodinný dům - podsklepený s 2 NP");
        ASSERT_NE(cost->FPodlaziFrameVecna1, nullptr);
        VclTest::ProcessMessages();
        // A repaint of the floors sheet is pending when the user closes.
        cost->FPodlaziFrameVecna1->KaSheet1->Invalidate();
        cost->FPodlaziFrameVecna1->KaSheet2->Invalidate();
        std::weak_ptr<int> window = w->AliveToken();
        review->Saved = true;
        if (c.byMainWindow) {
            TCloseAction a = caFree;
            main->FormClose(main, a);
        } else {
            VclTest::CloseWindow(w);
        }
        // Closing the main window processes events on its way (each window
        // closed in turn); its own window is released by the next ones.
        if (!c.byMainWindow) {
            ASSERT_FALSE(window.expired());
            EXPECT_FALSE(w->Visible()) << "the closed estimate's window still shows";
        }
        for (TKaDocument* d : KalixBasedApplication->GetDocuments())
            EXPECT_NE(d, static_cast<TKaDocument*>(review));
        VclTest::ProcessMessages();
        EXPECT_TRUE(window.expired()) << "the closed estimate's window was not released";
        Application->ClearTerminated();
    }
}

TEST_F(PageLayoutWalk, TheObjectWindowOfACompoundsBuildingShowsItsWholeFrame)
{
    TKaReview* review = NewEstimate("areal");
    ASSERT_NE(review, nullptr);
    TFPosudekBar* w = Window(review);
    auto* title = dynamic_cast<TFQZTitulniStrana*>(ShowPage(w, "Titulní strana"));
    ASSERT_NE(title, nullptr);
    Choose(title->KaSelection1, "6.1 skladový");
    ASSERT_EQ(review->GetReviewData()->GetWord("Typ nemovitosti"), 61);
    auto* list = dynamic_cast<TFQZOceneni3*>(ShowPageById(w, QZ_PAGE_VECNA));
    ASSERT_NE(list, nullptr);
    CheckReviewPage(w, "compound's objects");
    // A new object: Enter on the list's line for a new one opens its window.
    TListItems* items = list->KaDataSeq1->Items();
    ASSERT_GT(items->Count(), 0);
    list->KaDataSeq1->SetFocus();
    list->KaDataSeq1->SetItemFocused(items->Item(items->Count() - 1));
    VclTest::ProcessMessages();
    VclTest::PressKey(VK_RETURN);
    VclTest::ProcessMessages();
    TFObjekt* object = nullptr;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (auto* f = dynamic_cast<TFObjekt*>(Screen->Forms(i)))
            object = f;
    ASSERT_NE(object, nullptr);
    KalixBasedApplication->ChangeActiveWnd(object);
    object->SetWindowState(wsMaximized);
    VclTest::ProcessMessages();
    TControl* frame = object->MethodFrame();
    ASSERT_NE(frame, nullptr);
    shelltest::Screenshot(main, "object_window");
    auto* frameWin = dynamic_cast<TWinControl*>(frame);
    ASSERT_NE(frameWin, nullptr);
    OnEverySheet(frameWin, "object window", [&](const std::string& at) {
        VclTest::ProcessMessages();
        EXPECT_EQ(Lines(layoutcheck::Covering(object, object->dxSideBar1)), "") << at << ": the side bar is covered";
        EXPECT_EQ(Lines(layoutcheck::Covering(object, object->FHeaderFrame1)), "") << at << ": the header is covered";
        EXPECT_EQ(frame->Parent(), object->KaPanel1) << at;
        EXPECT_EQ(Lines(layoutcheck::Unreachable(frame)), "") << at << ": controls out of reach";
    });
    object->SetVisible(false);
    delete object;
    VclTest::ProcessMessages();
    review->Saved = true;
}

TEST_F(PageLayoutWalk, EveryToolWindowOfTheToolsMenuShowsAllItsControls)
{
    // The tool windows are laid out for a main window of a screen of 1400 ×
    // 950 or more; in a smaller one they are shrunk into its client and
    // scroll over what no longer fits.
    const struct {
        int width, height;
    } sizes[] = {{1400, 950}, {1024, 768}};
    for (const auto& size : sizes) {
        const std::string inMain = " in a main window of " + std::to_string(size.width) + "x" +
                                   std::to_string(size.height);
        const std::string suffix = "_" + std::to_string(size.width);
        main->SetBounds(0, 0, size.width, size.height);
        VclTest::ProcessMessages();
        // The modal ones are checked where they would wait for the user.
        std::string current;
        bool opened = false;
        toolModalRunner.Restore();
        toolModalRunner = vestora_test::ScopedHook(SetToolModalRunner, [&](TCustomForm* form) {
            form->Show();
            VclTest::ProcessMessages();
            CheckWindow(form, current + inMain);
            shelltest::Screenshot(form, ("tool_" + FileNameOf(AnsiString(current.c_str())) + suffix).c_str());
            opened = true;
            form->Hide();
            return static_cast<int>(mrCancel);
        });
        // The tools every installation has, and the catalogue browsers where
        // their catalogues are installed (their items are shown then).
        const struct {
            TMenuItem* item;
            bool always;
        } tools[] = {{main->Kalkulaka1, true},      {main->Kalend1, true},         {main->LexikonmstaobcR1, true},
                     {main->Editorzsobnkutext1, true}, {main->Editorstandard1, true}, {main->DUrs, false},
                     {main->DRts, false}};
        for (const auto& tool : tools) {
            current = Utf8(tool.item->Caption);
            main->MenuBar1->OpenMenu(main->Nstroje1);
            const bool offered = tool.item->Visible && tool.item->Enabled;
            EXPECT_TRUE(offered || !tool.always) << current << " is not offered";
            if (!offered)
                continue;
            std::set<TCustomForm*> before;
            for (int i = 0; i < Screen->FormCount(); ++i)
                before.insert(Screen->Forms(i));
            opened = false;
            tool.item->Click();
            VclTest::ProcessMessages();
            for (int i = 0; i < Screen->FormCount() && !opened; ++i) {
                TCustomForm* f = Screen->Forms(i);
                if (before.count(f) || !f->Visible())
                    continue;
                CheckWindow(f, current + inMain);
                shelltest::Screenshot(f, ("tool_" + FileNameOf(AnsiString(current.c_str())) + suffix).c_str());
                opened = true;
                VclTest::CloseWindow(f);
                VclTest::ProcessMessages();
            }
            EXPECT_TRUE(opened) << current << " opened no window" << inMain;
        }
        toolModalRunner.Restore();
    }
}

}  // namespace
