// The test programs' check of the data objects' typed accessors: a get or
// set on an item path the object's class does not declare, or on an item of
// another type, fails the running test with the class, the path and the
// accessor (Kalix/core/KaItemMiss.h says what counts). Every test program
// that links the data objects has it on from its main.
#pragma once

#include "Kalix/core/KaItemMiss.h"

namespace vestora_test {

// The handler the check installs: adds a non-fatal failure to the running test.
void FailRunningTestOnItemMiss(const TKaItemMiss& miss);

// The check off for a scope, as the program runs: for a test of what the
// accessors answer on a path that misses.
class ItemMissCheckOff {
public:
    ItemMissCheckOff() : m_previous(KaSetItemMissHandler(nullptr)) {}
    ~ItemMissCheckOff() { KaSetItemMissHandler(m_previous); }
    ItemMissCheckOff(const ItemMissCheckOff&) = delete;
    ItemMissCheckOff& operator=(const ItemMissCheckOff&) = delete;

private:
    TKaItemMissHandler m_previous;
};

}  // namespace vestora_test
