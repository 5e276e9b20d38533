// The wait window.
#include "ControlsFixture.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <thread>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/MessageWindow.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Testing.h"
#include "support/ScopedHook.h"

namespace {

using WaitWindowTest = ControlsFixture;

TEST_F(WaitWindowTest, ShowsItsFormAtOnceWithTheText)
{
    MessageWindow w("Načítám posudek...");
    TFMessage* f = w.Form();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Visible());
    EXPECT_TRUE(IsWindowVisible(f->Handle()));
    EXPECT_EQ(f->Caption(), "Zpráva programu Vestora");
    EXPECT_EQ(f->Zprava1->Text(), "Načítám posudek...");
    EXPECT_EQ(f->Left(), Screen->Width() / 2 - 60);
    EXPECT_EQ(f->Top(), Screen->Height() / 2 - 20);
    EXPECT_NE(Application->MainForm(), f);
    EXPECT_EQ(f->Tag, KIND_FORM);
}

TEST_F(WaitWindowTest, RestoresTheCursorThatWasCurrentBefore)
{
    Screen->SetCursor(crHandPoint);
    {
        MessageWindow w("Ukládám", crHourGlass);
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
        Screen->SetCursor(crArrow);  // the application changes it meanwhile
    }
    EXPECT_EQ(Screen->Cursor(), crHandPoint);
    // Without a cursor the cursor is left alone.
    Screen->SetCursor(crArrow);
    {
        MessageWindow w("Ukládám");
        Screen->SetCursor(crCross);
    }
    EXPECT_EQ(Screen->Cursor(), crCross);
}

TEST_F(WaitWindowTest, SecondLineCollapsesWithoutTextAndTheWindowFollows)
{
    MessageWindow w("První", "Druhá");
    TFMessage* f = w.Form();
    EXPECT_EQ(f->Zprava2->Text(), "Druhá");
    EXPECT_EQ(f->Zprava2->Height(), f->Zprava1->Height());
    int tall = f->ClientHeight();
    w.ExtendedMessage("");
    EXPECT_EQ(f->Zprava2->Height(), 0);
    int shortH = f->ClientHeight();
    EXPECT_LT(shortH, tall);
    w.ExtendedMessage("Znovu");
    EXPECT_EQ(f->Zprava2->Height(), f->Zprava1->Height());
    EXPECT_EQ(f->ClientHeight(), tall);
    EXPECT_EQ(f->Zprava2->Width(), f->Zprava2->Canvas()->TextWidth("Znovu") + 6);
}

TEST_F(WaitWindowTest, ProgressBarShowsMovesAndHides)
{
    MessageWindow w("Export");
    TFMessage* f = w.Form();
    EXPECT_FALSE(f->ProgressBar1->Visible());
    int without = f->ClientHeight();
    w.ProgressBarPosition(30);
    w.ProgressBarShow();
    EXPECT_TRUE(f->ProgressBar1->Visible());
    EXPECT_EQ(f->ProgressBar1->Position(), 0);
    EXPECT_EQ(f->ClientHeight(), without + 16);
    w.ProgressBarPosition(45);
    EXPECT_EQ(f->ProgressBar1->Position(), 45);
    EXPECT_EQ(SendMessage(f->ProgressBar1->Handle(), PBM_GETPOS, 0, 0), 45);
    w.ProgressBarHide();
    EXPECT_FALSE(f->ProgressBar1->Visible());
}

TEST_F(WaitWindowTest, TwoWindowsMayLiveSideBySide)
{
    MessageWindow first("Otevírám");
    MessageWindow second("Načítám");
    EXPECT_NE(first.Form(), second.Form());
    EXPECT_NE(first.Form()->Name(), second.Form()->Name());
}

TEST_F(WaitWindowTest, HideThenDestroyClosesOnce)
{
    int closes = 0;
    std::weak_ptr<int> alive;
    {
        MessageWindow w("Hotovo", crHourGlass);
        alive = w.Form()->AliveToken();
        w.Form()->OnClose = [&](TObject*, TCloseAction&) { ++closes; };
        w.Hide();
        EXPECT_EQ(w.Form(), nullptr);
        EXPECT_EQ(Screen->Cursor(), crDefault);
        w.Hide();
    }
    EXPECT_EQ(closes, 1);
    VclTest::ProcessMessages();
    EXPECT_TRUE(alive.expired());
}

TEST_F(WaitWindowTest, FormRendersToAPng)
{
    MessageWindow w("Probíhá výpočet ceny", "Rodinný dům č.p. 12");
    w.ProgressBarShow();
    w.ProgressBarPosition(60);
    std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string path = dir + "/wait-window.png";
    ASSERT_TRUE(SaveControlImage(w.Form(), AnsiString(path)));
    FILE* png = std::fopen(path.c_str(), "rb");
    ASSERT_NE(png, nullptr);
    unsigned char magic[8] = {};
    EXPECT_EQ(std::fread(magic, 1, 8, png), 8u);
    std::fclose(png);
    EXPECT_EQ(magic[1], 'P');
    EXPECT_EQ(magic[2], 'N');
    EXPECT_EQ(magic[3], 'G');
}

}  // namespace

// Work run under the wait window: on a worker, with the window modal and
// "Přerušit" shown; the worker's progress reaches the bar through the main
// thread; "Přerušit" clicked by the user tells the work to stop, and the
// window comes back as it was.
TEST_F(WaitWindowTest, WorkRunsOnAWorkerAndPrerusitStopsIt)
{
    MessageWindow w("Probíhá komunikace", crHourGlass);
    TFMessage* f = w.Form();
    EXPECT_FALSE(f->PanelPrerusit->Visible());
    std::thread::id workerId;
    bool modalDuringWork = false, buttonShown = false;
    int barDuringWork = -1;
    std::string shot;
    vestora_test::ScopedHook onWaiting(MessageWindow::OnWaiting, [&](MessageWindow& waiting) {
        TFMessage* form = waiting.Form();
        // The worker's progress arrives through the main thread's queue.
        for (int i = 0; i < 200 && form->ProgressBar1->Position() != 40; ++i) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        barDuringWork = form->ProgressBar1->Position();
        modalDuringWork = form->FormState.Contains(fsModal);
        buttonShown = form->BPrerusit->Visible() && form->PanelPrerusit->Visible() && form->BPrerusit->Enabled();
        shot = std::string(VESTORA_PROGRAM_DIR) + "/../screens";
        std::filesystem::create_directories(shot);
        shot += "/wait-window-prerusit.png";
        SaveControlImage(form, AnsiString(shot.c_str()));
        VclTest::Click(form->BPrerusit, 10, 10);
    });
    bool sawCancel = false;
    const bool finished = w.RunWork([&](TWaitWork& work) {
        workerId = std::this_thread::get_id();
        work.Progress(40);
        // A transfer that would last a minute, unless cancelled.
        for (int i = 0; i < 6000 && !work.Cancelled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sawCancel = work.Cancelled();
    });
    onWaiting.Restore();
    EXPECT_FALSE(finished);
    EXPECT_TRUE(w.Cancelled());
    EXPECT_TRUE(sawCancel);
    EXPECT_NE(workerId, std::this_thread::get_id());
    EXPECT_TRUE(modalDuringWork);
    EXPECT_TRUE(buttonShown);
    EXPECT_EQ(barDuringWork, 40);
    // Back as before: shown, not modal, without the button.
    EXPECT_TRUE(f->Visible());
    EXPECT_FALSE(f->FormState.Contains(fsModal));
    EXPECT_FALSE(f->PanelPrerusit->Visible());
    EXPECT_TRUE(std::filesystem::exists(shot));

    // Work that ends by itself answers true; an exception of the work comes
    // back on the calling thread.
    EXPECT_TRUE(w.RunWork([](TWaitWork&) {}));
    EXPECT_FALSE(w.Cancelled());
    EXPECT_THROW(w.RunWork([](TWaitWork&) { throw std::runtime_error("x"); }), std::runtime_error);
}

// A wait over a sequence of works: the window is shown once, modal, with
// "Přerušit", and stays so through every work (never hidden and shown again
// between them) until Hide. "Přerušit" stops the work that runs; pressed
// while none runs, it stops the next one before it waits.
TEST_F(WaitWindowTest, ASequenceOfWorksWaitsInOneStandingWindow)
{
    MessageWindow w("Probíhá odesílání", crHourGlass, false);
    TFMessage* f = w.Form();
    ASSERT_FALSE(f->Visible());
    int shows = 0, hides = 0;
    f->OnShow = [&shows](TObject*) { ++shows; };
    f->OnHide = [&hides](TObject*) { ++hides; };
    w.BeginWaiting();
    EXPECT_TRUE(f->Visible());
    EXPECT_TRUE(f->IsShownModal());
    EXPECT_TRUE(f->PanelPrerusit->Visible());
    int standing = 0;
    std::atomic<int> looked{0};
    MessageWindow::OnWaiting = [&](MessageWindow& waiting) {
        standing += waiting.Form() == f && f->Visible() && f->IsShownModal() && f->BPrerusit->Enabled();
        ++looked;
    };
    for (int step = 1; step <= 3; ++step) {
        w.ExtendedMessage(AnsiString(("   krok " + std::to_string(step)).c_str()));
        // Each work lasts until the window has been looked at while it
        // waits (a work that ended at once would be waited for by nobody).
        const int before = looked;
        EXPECT_TRUE(w.RunWork([&looked, before](TWaitWork& work) {
            work.Progress(50);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (looked == before && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }));
        EXPECT_EQ(f->Zprava2->Text(), AnsiString(("   krok " + std::to_string(step)).c_str()));
    }
    EXPECT_EQ(standing, 3);

    // Pressed while the fourth work runs: that work is told to stop.
    MessageWindow::OnWaiting = [&](MessageWindow& waiting) { VclTest::Click(waiting.Form()->BPrerusit, 10, 10); };
    bool sawCancel = false;
    EXPECT_FALSE(w.RunWork([&](TWaitWork& work) {
        for (int i = 0; i < 6000 && !work.Cancelled(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        sawCancel = work.Cancelled();
    }));
    EXPECT_TRUE(sawCancel);
    MessageWindow::OnWaiting = nullptr;

    // Pressed between two works: the next one starts stopped.
    f->BPrerusit->SetEnabled(true);
    VclTest::Click(f->BPrerusit, 10, 10);
    bool startedCancelled = false;
    EXPECT_FALSE(w.RunWork([&](TWaitWork& work) { startedCancelled = work.Cancelled(); }));
    EXPECT_TRUE(startedCancelled);
    EXPECT_TRUE(w.Cancelled());

    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 0);
    std::weak_ptr<int> alive = f->AliveToken();
    w.Hide();
    Application->ProcessMessages();
    EXPECT_TRUE(alive.expired() || !f->Visible());
}


namespace {

// Escape pressed in the standing wait window (on its "Přerušit"), and the
// window manager's close asked of it: each stops the work as "Přerušit"
// does; the window stays the object's until it hides it, and a close asked
// while no work runs leaves it standing.
TEST_F(WaitWindowTest, EscapeOrACloseUnderAWaitIsPrerusitAndTheWindowStays)
{
    enum class Way { Escape, CloseBox };
    for (const Way way : {Way::Escape, Way::CloseBox}) {
        SCOPED_TRACE(way == Way::Escape ? "Escape" : "the close box");
        auto w = std::make_unique<MessageWindow>("Probíhá ověření v katastru nemovitostí ...", crHourGlass, false);
        TFMessage* f = w->Form();
        std::weak_ptr<int> alive = f->AliveToken();
        w->BeginWaiting();
        int waits = 0;
        vestora_test::ScopedHook onWaiting(MessageWindow::OnWaiting, [&](MessageWindow& waiting) {
            ++waits;
            if (way == Way::Escape) {
                waiting.Form()->BPrerusit->SetFocus();
                Application->ProcessMessages();
                VclTest::PressKey(VK_ESCAPE);
            } else {
                VclTest::CloseWindow(waiting.Form());
            }
        });
        bool sawCancel = false;
        EXPECT_FALSE(w->RunWork([&](TWaitWork& work) {
            for (int i = 0; i < 6000 && !work.Cancelled(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            sawCancel = work.Cancelled();
        }));
        onWaiting.Restore();
        Application->ProcessMessages();
        EXPECT_EQ(waits, 1);
        EXPECT_TRUE(sawCancel);
        ASSERT_FALSE(alive.expired()) << "the window went by itself";
        EXPECT_TRUE(f->Visible());
        // A close asked while nothing runs: the window stands.
        VclTest::CloseWindow(f);
        Application->ProcessMessages();
        ASSERT_FALSE(alive.expired());
        EXPECT_TRUE(f->Visible());
        w.reset();
        Application->ProcessMessages();
        EXPECT_TRUE(alive.expired() || !f->Visible());
    }
}

}  // namespace
