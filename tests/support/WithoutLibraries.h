// Runs a check in a process of its own in which some of the libraries the
// program loads at their first use cannot be loaded: for each file name, a
// library of that name without a single function (built into
// "missing-libraries" beside the test programs) is loaded ahead of the
// program, so the program's own loading of that name finds it and none of
// the functions it asks for.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <string>

#include "support/ScopedEnv.h"
#include "support/TestPaths.h"

namespace vestora_test {

// `prepare` runs in the test's process, with every library there, and makes
// the bytes the check reads; `check` runs in the process without the
// libraries and answers what it found wrong ("" for nothing).
inline void ExpectWithoutLibraries(std::initializer_list<const char*> fileNames,
                                   const std::function<std::string()>& prepare,
                                   const std::function<std::string(const std::string&)>& check)
{
    // The process without the libraries is the test program started again
    // for this test alone (it inherits the environment set here); it finds
    // the prepared bytes by the variable and runs only the check.
    const char* const kInput = "VESTORA_TEST_WITHOUT_LIBRARIES_INPUT";
    const char* given = std::getenv(kInput);
    std::string input = given ? std::string(given) : std::string();
    if (!given) {
        const char* tmp = std::getenv("TMPDIR");
        input = std::string(tmp && *tmp ? tmp : "/tmp") + "/without-libraries-" +
                testing::UnitTest::GetInstance()->current_test_info()->name();
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out << prepare();
        ASSERT_TRUE(out.good()) << input;
    }
    std::string preload;
    for (const char* name : fileNames)
        preload += (preload.empty() ? "" : " ") + std::string(TestProgramsDir()) + "/missing-libraries/" + name;
    ScopedEnv inputEnv(kInput, input);
    ScopedEnv preloadEnv("LD_PRELOAD", preload);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::ifstream in(input, std::ios::binary);
            const std::string fault = check(std::string(std::istreambuf_iterator<char>(in), {}));
            std::cerr << fault;
            std::_Exit(fault.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    std::remove(input.c_str());
}

}  // namespace vestora_test
