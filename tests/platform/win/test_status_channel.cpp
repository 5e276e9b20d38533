// The status channel's receiving end: a receive that does not wait still
// takes what has already arrived.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/win/UserChannels.h"

// The receiver is bound before the sender opens the path. Everything runs in one thread with a
// wait of zero, and the two texts must come out separately and in the order sent, with nothing
// left over.
TEST(StatusChannel, ReceiveWithoutWaitingTakesWhatArrived)
{
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test processes running side by side off one path; an unset or empty
    // TMPDIR gives /tmp.
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/status-" + std::to_string(::getpid());
    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(path), 0);
    platform::StatusSender sender;
    ASSERT_EQ(sender.Open(path), 0);
    EXPECT_FALSE(receiver.Receive(std::chrono::milliseconds(0)));
    sender.Send("Načítají se data voleb ...");
    sender.Send("END");
    auto first = receiver.Receive(std::chrono::milliseconds(0));
    auto second = receiver.Receive(std::chrono::milliseconds(0));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, "Načítají se data voleb ...");
    EXPECT_EQ(*second, "END");
    EXPECT_FALSE(receiver.Receive(std::chrono::milliseconds(0)));
}
