// The test programs' main: GoogleTest's own, plus what a support file of the
// program asks to run once GoogleTest is set up (before the first test).
#pragma once

namespace vestora_test {

// Declared at namespace scope in a support file, runs its function from main:
//   static vestora_test::AtTestStart itemCheck(&SwitchOnItemMissCheck);
class AtTestStart {
public:
    explicit AtTestStart(void (*run)());
};

}  // namespace vestora_test
