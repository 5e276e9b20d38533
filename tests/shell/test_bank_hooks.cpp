// What the main window's hooks do with a bank estimate. The shell runs the
// review's own hook "compute what follows from the data" and names no bank
// routine: a stand-in as the bank review type's hook counts the runs (the
// computation itself is tested with the bank's model; the shell's tests run
// with a stand-in of the estimate's data class).
#include "ShellFixture.h"
#include "model/ReviewTypeQuorvia.h"
#include "support/ScopedHook.h"

using shelltest::ShellFixture;

namespace {

class BankHooksTest : public ShellFixture {};

int g_computed = 0;
void countComputation(TKaReview*) { ++g_computed; }

// A new estimate is born computed; an edit marks it changed and computes it
// once; a window's activation (the refresh) leaves it as it is.
TEST_F(BankHooksTest, TheReviewComputesItselfWhenMadeAndAfterEachEditNotOnARefresh)
{
    vestora_test::ScopedHook compute(GetReviewTypeQuorvia()->ComputeCallback, &countComputation);
    g_computed = 0;
    ShellMemoryOptions().SetBool("Program", "Required name", false);
    main->BNewQZ->Click();
    ASSERT_EQ(DocumentCount(), 1);
    EXPECT_EQ(g_computed, 1) << "made";
    TKaDocument* doc = KalixBasedApplication->GetActiveDocument();
    doc->Saved = true;
    ASSERT_NE(Globals->OnDataRefresh, nullptr);
    Globals->OnDataRefresh(main);
    EXPECT_TRUE(doc->Saved);
    EXPECT_EQ(g_computed, 1) << "a refresh computes nothing";
    Globals->OnControlDataChanged(main);
    EXPECT_FALSE(doc->Saved);
    EXPECT_EQ(g_computed, 2) << "an edit";
}

}  // namespace
