// At the end of a run the data objects kept in static storage (the options,
// the print settings, the report functions' shared objects) are destroyed
// before the data classes they read, whatever order the link put the
// libraries' static objects in: valgrind finds no read of freed memory
// when a program that filled them ends without the shut-down.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

TEST(ExitOrder, StaticDataObjectsGoBeforeTheirClasses)
{
    const std::string command = std::string("valgrind -q --error-exitcode=3 --leak-check=no '") +
                                ::vestora_test::TestProgramsDir() + "/exit_order_probe' 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
    const int status = pclose(out);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_EQ(text.find("Invalid read"), std::string::npos) << text;
}
