// main of every test program: GoogleTest's, after the start-up steps the
// program's support files registered (support/TestMain.h).
#include "support/TestMain.h"

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

namespace vestora_test {
namespace {

std::vector<void (*)()>& startSteps()
{
    static std::vector<void (*)()> steps;
    return steps;
}

}  // namespace

AtTestStart::AtTestStart(void (*run)()) { startSteps().push_back(run); }

}  // namespace vestora_test

int main(int argc, char** argv)
{
    std::printf("Running main() from TestMain.cpp\n");
    testing::InitGoogleTest(&argc, argv);
    for (void (*run)() : vestora_test::startSteps())
        run();
    return RUN_ALL_TESTS();
}
