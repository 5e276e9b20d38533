// The bank edition's part of the main window's hooks. (The recalculation
// itself is tested with the bank's model; the shell's tests run with a
// stand-in of the estimate's data class.)
#include "ShellFixture.h"
#include "bank/model/QZRecapitulation.h"
#include "shell/ShellServices.h"

using shelltest::ShellFixture;

namespace {

class BankHooksTest : public ShellFixture {};

TEST_F(BankHooksTest, TheDataChangedHookRecalculatesTheRecapitulation)
{
    EXPECT_EQ(ShellServices().RecalculateRecapitulation, &RecalculateRecapitulation);
    // An edit of a bank estimate runs it without harm on any data.
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    main->BNewQZ->Click();
    ASSERT_EQ(DocumentCount(), 1);
    KalixBasedApplication->GetActiveDocument()->Saved = true;
    Globals->OnControlDataChanged(main);
    EXPECT_FALSE(KalixBasedApplication->GetActiveDocument()->Saved);
}

}  // namespace
