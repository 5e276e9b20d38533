// Whether the computer is online: the system's network information comes
// from a module beside the program, loaded at the first question; without
// it there is no backend and the computer counts as online.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "platform/net/Connectivity.h"
#include "support/ScopedHook.h"

namespace {

TEST(Connectivity, TheModuleBesideTheProgramLoadsAndAnswersWithoutAnApplication)
{
    const char* dir = std::getenv("VESTORA_PROGRAM_DIR");
    ASSERT_NE(dir, nullptr);
    const std::string path = std::string(dir) + "/" + net::kNetworkStateModule;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    auto disconnected = reinterpret_cast<int (*)()>(::dlsym(module, "VestoraNetworkDisconnected"));
    ASSERT_NE(disconnected, nullptr);
    // No application object in this program: no backend, not disconnected.
    EXPECT_EQ(disconnected(), 0);
}

TEST(Connectivity, WithoutTheModuleTheComputerCountsAsOnlineAndATestsAnswerReplacesIt)
{
    // The test program's folder has no module beside it.
    EXPECT_TRUE(net::IsOnline());
    {
        vestora_test::ScopedHook offline(net::SetOnlineCheck, [] { return false; });
        EXPECT_FALSE(net::IsOnline());
    }
    EXPECT_TRUE(net::IsOnline());
}

}  // namespace
