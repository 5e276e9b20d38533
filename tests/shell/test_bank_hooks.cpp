// The bank edition's part of the main window's hooks. (The computation
// itself is tested with the bank's model; the shell's tests run with a
// stand-in of the estimate's data class.)
#include "ShellFixture.h"
#include "bank/model/QZOdhad.h"
#include "shell/ShellServices.h"

using shelltest::ShellFixture;

namespace {

class BankHooksTest : public ShellFixture {};

// An edit marks the estimate changed and computes it; a window's activation
// (the refresh) leaves it as it is.
TEST_F(BankHooksTest, TheEditHookComputesTheEstimateAndTheRefreshLeavesItSaved)
{
    EXPECT_EQ(ShellServices().ComputeEstimate, &ComputeEstimate);
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    main->BNewQZ->Click();
    ASSERT_EQ(DocumentCount(), 1);
    TKaDocument* doc = KalixBasedApplication->GetActiveDocument();
    doc->Saved = true;
    ASSERT_NE(Globals->OnDataRefresh, nullptr);
    Globals->OnDataRefresh(main);
    EXPECT_TRUE(doc->Saved);
    Globals->OnControlDataChanged(main);
    EXPECT_FALSE(doc->Saved);
}

}  // namespace
