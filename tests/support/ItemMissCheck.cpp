#include "support/ItemMissCheck.h"

#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "support/TestMain.h"

namespace vestora_test {

namespace {

// Misses the check found whose sorting is still open: each is a wrong key to
// mend or a probe to mark with MayBeAbsent. They are printed, not failed,
// until then; the list only shrinks. "*" stands for any class.
const char* const kNotYetSorted[][2] = {
    {"DC_QZ_ODHAD", "Name"}, {"DC_QZ_ODHAD", "Part index"}, {"DC_QZ_ODHAD", "Method index"},
    {"DC_QZ_ODHAD", "Variant index"}, {"DC_QZ_ODHAD", "Is used"},
};

bool notYetSorted(const TKaItemMiss& miss)
{
    for (const auto& entry : kNotYetSorted)
        if ((std::strcmp(entry[0], "*") == 0 || std::strcmp(entry[0], miss.className) == 0) &&
            std::strcmp(entry[1], miss.path) == 0)
            return true;
    return false;
}

}  // namespace

void FailRunningTestOnItemMiss(const TKaItemMiss& miss)
{
    if (notYetSorted(miss)) {
        std::fprintf(stderr, "Data item miss (not yet sorted): %s(\"%s\") on %s: %s\n", miss.accessor, miss.path,
                     miss.className, miss.reason);
        return;
    }
    ADD_FAILURE() << "Data item miss: " << miss.accessor << "(\"" << miss.path << "\") on an object of class "
                  << (*miss.className ? miss.className : "(nameless)") << ": " << miss.reason
                  << ". A key the class lacks reads its no-value and writes nothing; an item older files may "
                     "lack is asked through TestData or MayBeAbsent().";
}

namespace {

void switchOn() { KaSetItemMissHandler(&FailRunningTestOnItemMiss); }

AtTestStart itemMissCheck(&switchOn);

}  // namespace
}  // namespace vestora_test
