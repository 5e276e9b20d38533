/*
 * Registers a start-up function through a file-scope object; that function installs the handler
 * which turns a data item miss into a test failure.
 */
#include "support/ItemMissCheck.h"

#include <gtest/gtest.h>

#include "support/TestMain.h"

namespace vestora_test {

void FailRunningTestOnItemMiss(const TKaItemMiss& miss)
{
    // The failure is non-fatal, so one test can report several misses; className must not be null,
    // since its first character is read.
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
