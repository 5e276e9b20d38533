// The program itself with the two user stores: a damaged text store comes
// back from its backup, the stores are saved at the end of the run, and the
// equipment store's own file keeps its texts.
#include "test_startup_harness.h"

#include <cstdint>

#include "platform/win/Codepage.h"
#include "platform/win/UserChannels.h"

namespace {

using vestora_test::ProgramWorld;

// A version-4 text store of one global entry "Alfa" with the shortcut "al".
std::string UserTextStoreFile()
{
    std::string f("\x04\0\0\0\0", 5);
    f += "{\\rtf1 A}";
    const std::uint32_t offset = static_cast<std::uint32_t>(f.size());
    f[1] = static_cast<char>(offset);
    f += std::string("\x01\0\0\0", 4);
    f += "\x04" "Alfa" "\x02" "al";
    f += std::string("\0\0\x05\0\0\0\x09\0\0\0\x80\x51\x01\0\0", 15);
    return f;
}

TEST(UserStoresProgramRun, ADamagedTextStoreComesBackAndBothStoresAreSaved)
{
    using namespace std::chrono_literals;
    ProgramWorld world;
    const std::string dataDir = world.DataFolder();
    std::string cmd = "mkdir -p '" + dataDir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string damaged("\x00\x05\0\0\0\0\0\0\0", 9);
    vestora_test::WriteText(dataDir + "Zasobnik.dat", damaged);
    vestora_test::WriteText(dataDir + "Zasobnik.bak", UserTextStoreFile());

    platform::StatusReceiver receiver;
    ASSERT_EQ(receiver.Bind(world.StatusPath()), 0);
    pid_t pid = world.Start({});
    EXPECT_EQ(vestora_test::ReceiveStatus(receiver, 9, 60s).size(), 9u);
    EXPECT_EQ(world.Stop(pid), 0);

    EXPECT_EQ(vestora_test::ReadText(dataDir + "Zasobnik.err"), damaged);
    std::vector<std::string> boxes = vestora_test::LogLines(world.boxes);
    ASSERT_EQ(boxes.size(), 1u) << vestora_test::ReadText(world.boxes);
    EXPECT_EQ(boxes[0].rfind(Cp1250ToUtf8("Upozornění\t"), 0), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(Cp1250ToUtf8("Data zásobníku textů se podařilo obnovit ze záložního souboru.")),
              std::string::npos)
        << boxes[0];
    // A copy of the backup's store is in place, and the backup stays (the
    // shut-down's save of the unchanged store writes nothing).
    EXPECT_EQ(vestora_test::ReadText(dataDir + "Zasobnik.dat"), UserTextStoreFile());
    EXPECT_EQ(vestora_test::ReadText(dataDir + "Zasobnik.bak"), UserTextStoreFile());
    // The equipment store was saved: the header and six empty groups.
    EXPECT_EQ(vestora_test::ReadText(dataDir + "Evyb_usr.dat"),
              std::string("\x04\x1B\0\0\0", 5) + "Editor vybaveni pro Vestora" + std::string(12, '\0'));
}

}  // namespace
