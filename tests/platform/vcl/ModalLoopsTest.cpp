// Where a message is being handled (the application's own loop, a loop that
// waits for the user, work that handles messages as it goes on), and the end
// of the loops that wait for the user: a box on the screen takes an answer
// given from outside and returns it to the code that asked, a modal window
// is cancelled.
#include <gtest/gtest.h>

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/Testing.h"

namespace {

// Runs the step once the loop the test enters next handles messages.
void Soon(std::function<void()> step)
{
    QTimer::singleShot(20, [step] { step(); });
}

// The box in a process of its own: once a run of the application has
// ended (an earlier test's main window closed), the toolkit's own loops end
// at once in this process.
void AnswerABoxFromOutside()
{
    VclTest::ProcessMessages();
    // The Qt boxes themselves, not a recording.
    TScopedMessageBoxUI qt(nullptr);
    TRecordingMessageBoxUI answerer;
    answerer.Answers = {IDNO};
    bool outermost = true;
    bool work = true;
    Soon([&] {
        outermost = vcl::InOutermostLoop();
        work = vcl::InWork();
        vcl::EndModalLoops(&answerer);
    });
    const int answer = ShowMessageBox("Odhad není uložen, chcete jej uložit.", "Upozornění", MB_YESNOCANCEL);
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "not so: %s\n", what);
            ++failures;
        }
    };
    check(answer == IDNO, "the answer given from outside");
    // The box's loop waits for the user: neither the outermost loop nor work.
    check(!outermost, "not the outermost loop");
    check(!work, "not work");
    // The answerer saw the box as it stood.
    check(answerer.Boxes.size() == 1u, "one box answered");
    check(answerer.Boxes.size() == 1u && std::string(answerer.Boxes[0].Caption.c_str()) == "Upozornění",
          "its caption");
    check(answerer.Boxes.size() == 1u && answerer.Boxes[0].Flags == static_cast<UINT>(MB_YESNOCANCEL), "its buttons");
    std::_Exit(failures == 0 ? 0 : 1);
}

TEST(ModalLoops, ABoxOnTheScreenTakesTheAnswerGivenFromOutside)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(AnswerABoxFromOutside(), ::testing::ExitedWithCode(0), "");
}

// The application's loop ended (from itself, and with a box standing in it):
// a box shown afterwards, as the program's shut-down shows its question,
// waits on the screen for its answer.
void ABoxAfterTheLoopWaitsForItsAnswer()
{
    VclTest::ProcessMessages();
    TScopedMessageBoxUI qt(nullptr);
    int failures = 0;
    auto check = [&](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "not so: %s\n", what);
            ++failures;
        }
    };
    auto askAfterTheLoop = [&](const char* when) {
        TRecordingMessageBoxUI answerer;
        answerer.Answers = {IDNO};
        Soon([&] { vcl::EndModalLoops(&answerer); });
        const int answer = ShowMessageBox("Přejete si stav podání ověřit nyní?", "Dotaz programu Vestora", MB_YESNO);
        if (answer != IDNO || answerer.Boxes.size() != 1u)
            std::fprintf(stderr, "%s: ", when);
        check(answer == IDNO, "the answer given to the box");
        check(answerer.Boxes.size() == 1u, "the box stood on the screen");
    };
    // "Konec" chosen: the loop ends from its own handling of a message.
    Application->ClearTerminated();
    Soon([] { Application->Terminate(); });
    Application->Run();
    askAfterTheLoop("ended from the loop");
    // The loop ended while a box of its own stood on the screen.
    Application->ClearTerminated();
    Soon([] {
        Soon([] { Application->Terminate(); });
        ShowMessageBox("Čeká se na odpověď.", "Upozornění", MB_OK);
    });
    Application->Run();
    askAfterTheLoop("ended under a box");
    std::_Exit(failures == 0 ? 0 : 1);
}

TEST(ModalLoops, ABoxAfterTheApplicationsLoopEndedWaitsForItsAnswer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ABoxAfterTheLoopWaitsForItsAnswer(), ::testing::ExitedWithCode(0), "");
}

TEST(ModalLoops, AModalWindowIsCancelled)
{
    VclTest::ProcessMessages();
    TForm* dialog = CreateComponent<TForm>(static_cast<TComponent*>(nullptr));
    dialog->SetCaption("Nastavení");
    dialog->SetBounds(0, 0, 300, 200);
    // A run of the application that an earlier test ended would end the
    // modal loop by itself.
    const bool ended = Application->Terminated();
    Application->ClearTerminated();
    bool shown = false;
    Soon([&] {
        shown = dialog->Visible();
        vcl::EndModalLoops(nullptr);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(shown);
    delete dialog;
    if (ended)
        Application->Terminate();
}

TEST(ModalLoops, MessagesHandledWhileWorkGoesOnAreWork)
{
    bool fired = false;
    bool work = false;
    bool outermost = true;
    Soon([&] {
        fired = true;
        work = vcl::InWork();
        outermost = vcl::InOutermostLoop();
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fired && std::chrono::steady_clock::now() < deadline)
        Application->ProcessMessages();
    ASSERT_TRUE(fired);
    EXPECT_TRUE(work);
    EXPECT_FALSE(outermost);
    EXPECT_FALSE(vcl::InWork());
}

}  // namespace
