// The review windows: side-bar pages, page frames, close queries.
#include "Kalix/controls/KaLabel.h"
#include "ShellFixture.h"
#include "model/ReviewTypeQuorvia.h"
#include "shell/FPosudek.h"
#include "platform/vcl/ImgList.h"
#include "shell/ShellSplitter.h"
#include "shell/SideBar.h"

using vestora_test::Screenshot;
using shelltest::ShellFixture;

namespace {

// The factory is a bare function pointer that can't carry a fixture, so the test frames report to
// the one global record g_pages. A test compares its counts and pairs with what it did to the side
// bar.
struct PageLog {
    std::vector<std::pair<int, int>> updates;
    int created = 0;
    int destroyed = 0;
};
PageLog g_pages;

class TTestPage : public TKaFrame {
public:
    explicit TTestPage(TComponent* owner) : TKaFrame(owner)
    {
        SetBounds(0, 0, 300, 200);
        ++g_pages.created;
    }
    ~TTestPage() override { ++g_pages.destroyed; }
    // Keeps the pairs in call order. Open gives page n the pair (n * 10, n * 100), so the last
    // pair tells which page was updated last.
    void UpdateFrame(int a, int b) override { g_pages.updates.emplace_back(a, b); }
};

// Has the signature that Factory expects. The owner frees the frame in the end, while the parent
// decides where it is displayed, so both have to be set.
TFrame* makePage(TComponent* owner, TWinControl* parent)
{
    auto* f = CreateComponent<TTestPage>(owner);
    f->SetParent(parent);
    return f;
}

class ReviewWindowTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Emptied after the base set-up, so frames made or destroyed by an earlier test, its
        // tear-down included, do not count in this one.
        g_pages = PageLog();
    }
    // A review of the 640 decree with the pages given (caption, visible,
    // enabled), shown in its window.
    TFPosudekBar* Open(std::vector<std::tuple<const char*, bool, bool>> pages, TKaMReview* type = nullptr)
    {
        review = new TKaReview(type ? type : GetReviewTypeVyhlaska640());
        // The list holds raw pointers, so the pages the review type brought are freed before the
        // list is cleared; the ones made below take their place.
        for (TKaReviewInterfaceItem* p : review->Pages)
            delete p;
        review->Pages.clear();
        int id = 1;
        for (auto& [caption, visible, enabled] : pages) {
            auto* p = new TKaReviewInterfaceItem();
            p->Caption = caption;
            p->Visible = visible;
            p->Enabled = enabled;
            // Hidden and disabled pages use up an id too: the fourth page given gets 4, with 40
            // and 400 as parameters, whatever the side bar leaves out.
            p->PageId = id;
            p->Param1 = id * 10;
            p->Param2 = id * 100;
            p->Factory = &makePage;
            ++id;
            review->Pages.push_back(p);
        }
        review->Window = review->CreateWindow();
        // Pairs the window with its document. Closing the window then frees the review, which is
        // why the fixture does not delete it.
        KalixBasedApplication->InsertDocWnd(review->Window, review);
        KaShowWindow(review->Window);
        // Null when the review type makes another kind of window, so callers assert on the result
        // before using it.
        return dynamic_cast<TFPosudekBar*>(review->Window);
    }
    std::vector<std::string> Items(TFPosudekBar* w)
    {
        // Reads what the bar displays, not review->Pages, so pages filtered out by the window are
        // missing here. Group 0 has to exist even when no page is listed.
        std::vector<std::string> out;
        TSideBarGroup* g = w->dxSideBar1->Groups(0);
        for (int i = 0; i < g->ItemCount(); ++i)
            out.push_back(g->Items(i)->Caption.c_str());
        return out;
    }
    // The review of the latest Open. A second Open overwrites it, so a test with two windows keeps
    // the first pointer itself.
    TKaReview* review = nullptr;
};

}  // namespace

TEST_F(ReviewWindowTest, SideBarListsTheVisibleEnabledPagesAndShowsTheFirst)
{
    // Only the first and fourth pages are both visible and enabled. They become items 0 and 1 of
    // the bar but keep the ids 1 and 4.
    TFPosudekBar* w = Open({{"Titulní strana", true, true},
                            {"Skrytá", false, true},
                            {"Vypnutá", true, false},
                            {"Přehled jednotek - \n\rbudoucí stav", true, true}});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Review(), review);
    EXPECT_EQ(Items(w), (std::vector<std::string>{"Titulní strana", "Přehled jednotek - \n\rbudoucí stav"}));
    EXPECT_FALSE(w->dxSideBar1->ShowGroups);
    // One frame for two listed pages: a page's frame is made when it is shown, not in advance.
    EXPECT_EQ(g_pages.created, 1);
    ASSERT_EQ(g_pages.updates.size(), 1u);
    EXPECT_EQ(g_pages.updates[0], std::make_pair(10, 100));
    EXPECT_EQ(w->KaLabel1->Caption(), "Titulní strana");
    ASSERT_NE(w->CurrentPage(), nullptr);
    EXPECT_EQ(w->CurrentPage()->Parent(), reinterpret_cast<TWinControl*>(w->KaScrollBox1));
    Screenshot(w, "review_window");
    // A click on the second item: the first frame goes, the second comes.
    TRect r = w->dxSideBar1->ItemRect(w->dxSideBar1->Groups(0)->Items(1));
    // The offsets 20 and 10 from the item's corner put the click inside the item.
    VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
    EXPECT_EQ(g_pages.destroyed, 1);
    EXPECT_EQ(g_pages.created, 2);
    // The second item is the page with id 4, hence 4 * 10 and 4 * 100; a position in the bar is
    // not a page id.
    EXPECT_EQ(g_pages.updates.back(), std::make_pair(40, 400));
    // The heading on one line, its line break one space.
    EXPECT_EQ(w->KaLabel1->Caption(), "Přehled jednotek - budoucí stav");
    // The page already shown is made anew.
    VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
    // Three made and two destroyed: one frame is alive at a time, even when the same page is
    // chosen again.
    EXPECT_EQ(g_pages.created, 3);
    EXPECT_EQ(g_pages.destroyed, 2);
    // A refill keeps the page shown.
    w->FillPages(false);
    EXPECT_EQ(g_pages.created, 3);
    EXPECT_EQ(Items(w).size(), 2u);
}

// The bank estimate has fifteen pages, more than the side bar shows at the
// window's default size: the rest are reached by the wheel and the scroll
// buttons.
TEST_F(ReviewWindowTest, SideBarScrollsToEveryPage)
{
    std::vector<std::string> captions;
    for (int i = 1; i <= 15; ++i)
        captions.push_back("Strana " + std::to_string(i));
    std::vector<std::tuple<const char*, bool, bool>> pages;
    // The tuples point into the strings of captions, so that vector must be complete first:
    // growing it would move the strings and leave the pointers dangling.
    for (const std::string& c : captions)
        pages.emplace_back(c.c_str(), true, true);
    TFPosudekBar* w = Open(pages, GetReviewTypeQuorvia());
    ASSERT_NE(w, nullptr);
    TShellSideBar* bar = w->dxSideBar1;
    TSideBarGroup* g = bar->Groups(0);
    ASSERT_EQ(g->ItemCount(), 15);
    // Without an overflow there would be nothing to scroll and the checks below would mean
    // nothing.
    ASSERT_GT(bar->ContentHeight(), bar->ClientHeight());
    EXPECT_FALSE(bar->CanScrollUp());
    ASSERT_TRUE(bar->CanScrollDown());
    EXPECT_GT(bar->ItemRect(g->Items(14)).bottom, bar->ClientHeight());
    // With the side bar in focus, the wheel turned towards the user until
    // the last page is in view.
    bar->SetFocus();
    // -120 is one wheel notch towards the user. The limit of 20 ends the loop if the bar does not
    // move; the assertion after it then fails instead of the test hanging.
    for (int i = 0; i < 20 && bar->ItemRect(g->Items(14)).bottom > bar->ClientHeight(); ++i)
        VclTest::Wheel(bar, 40, 40, -120);
    TRect last = bar->ItemRect(g->Items(14));
    ASSERT_LE(last.bottom, bar->ClientHeight());
    EXPECT_FALSE(bar->CanScrollDown());
    Screenshot(w, "review_window_scrolled");
    VclTest::Click(bar, last.left + 20, last.top + 10);
    EXPECT_EQ(g_pages.updates.back(), std::make_pair(150, 1500));
    EXPECT_EQ(w->KaLabel1->Caption(), "Strana 15");
    // The scroll button at the top goes back one page at a time.
    const int before = bar->TopOffset();
    // Taken once and clicked at each offset below: the button has to keep its place while the
    // items move under it.
    TRect up = bar->ScrollUpRect();
    VclTest::Click(bar, (up.left + up.right) / 2, (up.top + up.bottom) / 2);
    EXPECT_EQ(bar->TopOffset(), before - TShellSideBar::ItemHeight);
    while (bar->CanScrollUp())
        VclTest::Click(bar, (up.left + up.right) / 2, (up.top + up.bottom) / 2);
    // Item 0 at the top edge means that the offset is back to zero, from which the next click is
    // measured.
    EXPECT_EQ(bar->ItemRect(g->Items(0)).top, 0);
    // The button at the bottom brings the pages below back.
    TRect down = bar->ScrollDownRect();
    VclTest::Click(bar, (down.left + down.right) / 2, (down.top + down.bottom) / 2);
    EXPECT_EQ(bar->TopOffset(), TShellSideBar::ItemHeight);
}

TEST_F(ReviewWindowTest, NoVisiblePageGivesAnEmptySideBar)
{
    // Each page lacks one of the two flags, so either one alone is enough to keep a page out.
    TFPosudekBar* w = Open({{"A", false, true}, {"B", true, false}});
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Items(w).empty());
    EXPECT_EQ(w->CurrentPage(), nullptr);
    EXPECT_EQ(g_pages.created, 0);
}

TEST_F(ReviewWindowTest, TemplateSwitchIsPerBankWindow)
{
    TFPosudekBar* w = Open({{"Titulní strana", true, true}, {"Supervize", true, true}}, GetReviewTypeQuorvia());
    ASSERT_NE(w, nullptr);
    // Kept because the next Open replaces the fixture's pointer.
    TKaReview* first = review;
    TFPosudekBar* other = Open({{"Titulní strana", true, true}, {"Supervize", true, true}}, GetReviewTypeQuorvia());
    ASSERT_NE(other, nullptr);
    TKaReview* second = review;
    EXPECT_STREQ(ReviewReportTemplate(first), "QZ Odhad");
    TRect r = w->dxSideBar1->ItemRect(w->dxSideBar1->Groups(0)->Items(1));
    // Choosing "Supervize" switches the report template of this review; going back to the first
    // page below restores it.
    VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
    EXPECT_STREQ(ReviewReportTemplate(first), "QZ Quorvia");
    // The other open estimate and the shared review type keep theirs.
    EXPECT_STREQ(ReviewReportTemplate(second), "QZ Odhad");
    EXPECT_STREQ(GetReviewTypeQuorvia()->TemplateName, "QZ Odhad");
    r = w->dxSideBar1->ItemRect(w->dxSideBar1->Groups(0)->Items(0));
    VclTest::Click(w->dxSideBar1, r.left + 20, r.top + 10);
    EXPECT_STREQ(ReviewReportTemplate(first), "QZ Odhad");
    // A decree type keeps its template name.
    TFPosudekBar* d = Open({{"Supervize", true, true}});
    ASSERT_NE(d, nullptr);
    TRect rd = d->dxSideBar1->ItemRect(d->dxSideBar1->Groups(0)->Items(0));
    // The same page caption in a decree review: the switch depends on the review type as well as
    // on the page.
    VclTest::Click(d->dxSideBar1, rd.left + 20, rd.top + 10);
    EXPECT_STREQ(ReviewReportTemplate(review), "Vyhlaska");
}

TEST_F(ReviewWindowTest, CloseQueryTexts)
{
    TFPosudekBar* w = Open({{"A", true, true}});
    ASSERT_NE(w, nullptr);
    // Starts false, so the first true can only come from the handler.
    bool can = false;
    // Saved: no question.
    review->Saved = true;
    w->FormCloseQuery(w, can);
    EXPECT_TRUE(can);
    EXPECT_TRUE(boxes.boxes.empty());
    // Auto-save on, unnamed: the warning; Cancel keeps the window.
    review->Saved = false;
    // Scripted answer for the next message box; the boxes shown are recorded in boxes.boxes.
    boxes.answers = {KaBox::IdCancel};
    w->FormCloseQuery(w, can);
    EXPECT_FALSE(can);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(std::string(boxes.boxes[0].Caption.c_str()), "Varování");
    EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()),
              std::string(w->Caption().c_str()) +
                  " není uložen, protože doposud nebyl pojmenován!\r\n\r\nChcete jej uložit nyní?\r\n\r\n"
                  "POZOR, pokud stisknete tlačítko Ne budou všechna data tohoto odhadu nenávratně ztracena!\r\n");
    // No closes without saving.
    boxes.answers = {KaBox::IdNo};
    w->FormCloseQuery(w, can);
    EXPECT_TRUE(can);
    // Auto-save off, named: the question names the file without its folder.
    ShellMemoryOptions().SetBool("Program", "Auto save", false);
    // The full path is set here, yet the question is expected to show only "posudek.pos".
    review->FileName = folder->File("posudek.pos");
    // Cleared so that index 0 below is the new question and not the earlier warning.
    boxes.boxes.clear();
    boxes.answers = {KaBox::IdNo};
    w->FormCloseQuery(w, can);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(std::string(boxes.boxes[0].Caption.c_str()), "Upozornění");
    EXPECT_EQ(std::string(boxes.boxes[0].Text.c_str()), "Odhad posudek.pos\r\nnení uložen, chcete jej uložit.\r\n");
    EXPECT_EQ(boxes.boxes[0].Flags, unsigned(KaBox::YesNoCancel | KaBox::IconQuestion));
    // Yes saves; the file is written.
    boxes.answers = {KaBox::IdYes};
    w->FormCloseQuery(w, can);
    EXPECT_TRUE(can);
    EXPECT_TRUE(FileExist(review->FileName));
    // Auto-save on, named and modified: saved without a question.
    ShellMemoryOptions().SetBool("Program", "Auto save", true);
    // The save just made would let the window close without a question, and auto-save would not be
    // tested.
    review->Saved = false;
    boxes.boxes.clear();
    w->FormCloseQuery(w, can);
    EXPECT_TRUE(can);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_TRUE(review->Saved);
}

TEST_F(ReviewWindowTest, ClosingTheWindowFreesItsDocument)
{
    TFPosudekBar* w = Open({{"A", true, true}});
    ASSERT_NE(w, nullptr);
    // A saved review closes without a question, so no answer has to be prepared.
    review->Saved = true;
    EXPECT_EQ(DocumentCount(), 1);
    VclTest::CloseWindow(w);
    // Lets pending messages run before counting, so a release left to the message queue is
    // included.
    VclTest::ProcessMessages();
    EXPECT_EQ(DocumentCount(), 0);
}

TEST_F(ReviewWindowTest, PageIconsComeFromGraphics)
{
    const char* names[] = {"TitulniStrana", "Identifikace", "Mistopis", "PrehledJednotek", "Stavba", "PozPrisl",
                           "Porov",         "Vynos",        "Cena",     "Podklady",        "Protokoly", "Supervize"};
    static std::vector<std::string> files;
    std::vector<std::tuple<const char*, bool, bool>> pages;
    for (const char* n : names) {
        files.push_back(std::string(VESTORA_PROGRAM_DIR) + "/Graphics/" + n + ".ico");
        ASSERT_TRUE(std::filesystem::exists(files.back())) << files.back();
        pages.emplace_back(n, true, true);
    }
    TFPosudekBar* w = Open(pages, GetReviewTypeQuorvia());
    ASSERT_NE(w, nullptr);
    // The pages name their icons; each reads as a 32 x 32 picture.
    for (size_t i = 0; i < review->Pages.size(); ++i)
        review->Pages[i]->IconFile = TKaString(files[i].c_str());
    // The window was filled before the icons were named, so the pages have to be filled again to
    // load them.
    w->FillPages(false);
    TSideBarGroup* g = w->dxSideBar1->Groups(0);
    ASSERT_EQ(g->ItemCount(), 12);
    // An index of zero or more is a place in the image list, so the icon was loaded.
    for (int i = 0; i < g->ItemCount(); ++i)
        EXPECT_GE(g->Items(i)->LargeImage, 0) << names[i];
    EXPECT_EQ(w->ImageListLarge->Count(), 12);
    w->SetBounds(0, 0, 700, 900);
    Screenshot(w, "review_window_icons");
}

TEST_F(ReviewWindowTest, TheSplitterMovesTheSideBarEdge)
{
    TFPosudekBar* w = Open({{"A", true, true}});
    ASSERT_NE(w, nullptr);
    w->SetBounds(0, 0, 700, 500);
    VclTest::ProcessMessages();
    const int before = w->dxSideBar1->Width();
    // From x = 1 to x = 61 in the splitter's own coordinates: the bar grows by 60.
    VclTest::Drag(w->Splitter1, 1, 50, w->Splitter1, 61, 50);
    EXPECT_EQ(w->dxSideBar1->Width(), before + 60);
    // Far beyond the left edge: the width stops at 40 instead of reaching zero.
    VclTest::Drag(w->Splitter1, 1, 50, w->Splitter1, -900, 50);
    EXPECT_EQ(w->dxSideBar1->Width(), 40);
}
