// Waits (vcl::TWaitScope): code that only waits, for the user or for a
// worker, and serves the messages meanwhile without counting as work; the
// program's end cancels every wait on the stack, the innermost first.
#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/Testing.h"
#include "platform/vcl/Threads.h"
#include "VclTestUtil.h"

namespace {

// Keys queued as the display queues them reach the loops (the offscreen
// display's default dispatcher would leave them queued).
[[maybe_unused]] const bool kWaitScopeReadsQueuedInput = VclTest::ReadQueuedInput();

// What a timer handler saw of the loops when it ran.
struct Seen {
    bool ran = false;
    bool work = true;
    bool wait = false;
};

void SeeSoon(Seen& seen)
{
    QTimer::singleShot(0, [&seen] {
        seen.ran = true;
        seen.work = vcl::InWork();
        seen.wait = vcl::InWait();
    });
}

TEST(WaitScope, ItsMessagesAreServedAndAreNoWork)
{
    VclTest::ProcessMessages();
    EXPECT_FALSE(vcl::InWait());
    Seen seen;
    {
        vcl::TWaitScope waiting([] {});
        EXPECT_TRUE(vcl::InWait());
        // A wait is not the application's own loop.
        EXPECT_FALSE(vcl::InOutermostLoop());
        SeeSoon(seen);
        for (int i = 0; i < 50 && !seen.ran; ++i) {
            waiting.Serve();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(waiting.Cancelled());
    }
    ASSERT_TRUE(seen.ran);
    EXPECT_FALSE(seen.work);
    EXPECT_TRUE(seen.wait);
    EXPECT_FALSE(vcl::InWait());
}

TEST(WaitScope, WorkUnderAWaitIsWork)
{
    vcl::TWaitScope waiting([] {});
    Seen seen;
    SeeSoon(seen);
    for (int i = 0; i < 50 && !seen.ran; ++i) {
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(seen.ran);
    EXPECT_TRUE(seen.work);
    EXPECT_FALSE(vcl::InWork());
}

TEST(WaitScope, ServeNextWaitsForAMessageAndEndsOnceCancelled)
{
    vcl::TWaitScope waiting([] {});
    // A worker's call queued to the main thread wakes the wait.
    bool called = false;
    std::thread worker([&called] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        TThread::Queue([&called] { called = true; });
    });
    for (int i = 0; i < 100 && !called; ++i)
        waiting.ServeNext();
    worker.join();
    EXPECT_TRUE(called);
}

// The waits' cancels in the order the program's end calls them, and what
// each wait says afterwards. (The program's end is for good: no other test
// of this program asks whether it came.)
TEST(WaitScope, TheProgramsEndCancelsEveryWaitInnermostFirstOnce)
{
    EXPECT_FALSE(vcl::WaitsEndedByProgramEnd());
    std::vector<std::string> cancelled;
    vcl::TWaitScope outer([&] { cancelled.push_back("outer"); });
    {
        vcl::TWaitScope inner([&] { cancelled.push_back("inner"); });
        QTimer::singleShot(0, [] { vcl::CancelWaits(); });
        for (int i = 0; i < 50 && !inner.Cancelled(); ++i) {
            inner.Serve();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(inner.Cancelled());
        EXPECT_TRUE(outer.Cancelled());
        EXPECT_EQ(cancelled, (std::vector<std::string>{"inner", "outer"}));
        // Cancelled, it no longer waits for a message that may never come.
        inner.ServeNext();
    }
    EXPECT_TRUE(vcl::WaitsEndedByProgramEnd());
    // Each wait is cancelled once: a second end calls nobody again.
    vcl::CancelWaits();
    EXPECT_EQ(cancelled, (std::vector<std::string>{"inner", "outer"}));
    // A wait that begins later is cancelled by the next pass.
    std::vector<std::string> late;
    vcl::TWaitScope later([&] { late.push_back("later"); });
    EXPECT_FALSE(later.Cancelled());
    vcl::CancelWaits();
    EXPECT_TRUE(later.Cancelled());
    EXPECT_EQ(late, (std::vector<std::string>{"later"}));
}

TEST(WaitScope, AnOffscreenDisplayIsNeverLost)
{
    VclTest::ProcessMessages();
    EXPECT_FALSE(vcl::DisplayLost());
}

// Keys the display hands over while a wait serves the messages (queued as
// the display queues them: see QueueTypedText): taken at once by a wait
// that serves them, kept while a command holds the input and given to the
// field they were typed into once it has ended.
TEST(WaitScope, KeysTheDisplayHandsOverAreTakenByAWaitServingInput)
{
    auto* form = CreateComponent<TTestForm>(nullptr);
    auto* field = new TProbe(form);
    field->SetParent(form);
    VclTest::ShowAndActivate(form);
    field->SetFocus();
    VclTest::ProcessMessages();
    {
        vcl::TWaitScope waiting([] {});
        {
            vcl::TInputHeld held;
            VclTest::QueueTypedText(field, "ab");
            for (int i = 0; i < 20; ++i)
                waiting.Serve();
            EXPECT_EQ(field->Chars(), "");
        }
        for (int i = 0; i < 20 && field->Chars().size() < 2; ++i)
            waiting.Serve();
        EXPECT_EQ(field->Chars(), "ab");
        VclTest::QueueTypedText(field, "c");
        for (int i = 0; i < 20 && field->Chars().size() < 3; ++i)
            waiting.Serve();
        EXPECT_EQ(field->Chars(), "abc");
    }
    delete form;
}

}  // namespace
