// The shell's small helpers, and the review window as the document window
// its controls find.
#include <ctime>

#include "ShellFixture.h"
#include "model/ReviewTypes.h"
#include "shell/FPosudek.h"
#include "Kalix/controls/KaOwnerDocument.h"
#include "shell/ShellUtils.h"

using shelltest::ShellFixture;

namespace {

// The year expected when a review gives no usable date. tm_year counts from 1900.
int thisYear()
{
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return t.tm_year + 1900;
}

class UtilsTest : public ShellFixture {
protected:
    // Ties review and window together and enters them with the application, so a search that
    // reaches the window can get to the review.
    TFPosudek* OpenReview()
    {
        review = new TKaReview(GetReviewTypeVyhlaska640());
        review->Window = review->CreateWindow();
        KalixBasedApplication->InsertDocWnd(review->Window, review);
        KaShowWindow(review->Window);
        return dynamic_cast<TFPosudek*>(review->Window);
    }
    TKaReview* review = nullptr;
};

}  // namespace

TEST_F(UtilsTest, FindOwnerReviewThroughParentsAndCallerForms)
{
    TFPosudek* w = OpenReview();
    ASSERT_NE(w, nullptr);
    auto* panel = new TPanel(w);
    panel->SetParent(w);
    auto* inner = new TPanel(w);
    inner->SetParent(panel);
    // Two steps up: inner, panel, then the review window, whose document is the answer.
    EXPECT_EQ(FindOwnerDocument<TKaReview>(inner), review);
    // A dialog opened while the review window was active.
    VclTest::ShowAndActivate(w);
    // Without an owner or parent, no chain of parents leads to the review window; it is found
    // through the form that was active before. Having no owner, the dialog is deleted by hand.
    TKaForm* dialog = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
    dialog->HandleNeeded();
    auto* field = new TPanel(dialog);
    field->SetParent(dialog);
    EXPECT_EQ(FindOwnerDocument<TKaReview>(field), review);
    delete dialog;
    // A tool window of the main window with no review window active.
    VclTest::ShowAndActivate(main);
    TKaForm* tool = CreateComponent<TKaForm>(static_cast<TComponent*>(nullptr));
    tool->HandleNeeded();
    // If the review window still counts as the caller, finding its review would be right, so null
    // is expected only otherwise.
    if (tool->CallerForm() != w)
        EXPECT_EQ(FindOwnerDocument<TKaReview>(tool), nullptr);
    delete tool;
    EXPECT_EQ(FindOwnerDocument<TKaReview>(nullptr), nullptr);
}

TEST_F(UtilsTest, AccountingYear)
{
    TFPosudek* w = OpenReview();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* date;
        int year;
    } cases[] = {{"31.12.2003", 2003}, {"1.1.1999", 1999}, {"", 0}, {"xx", 0}, {"31.2.2003", 0}, {"5.6.04", 2004}};
    // A year of 0 stands for the current year, the result for empty text, "xx" and the impossible
    // 31.2.2003. The two-digit "5.6.04" gives 2004.
    for (const Case& c : cases) {
        review->GetReviewData()->SetString("Datum započtení", c.date);
        EXPECT_EQ(GetAccountingYear(w), c.year ? c.year : thisYear()) << c.date;
    }
    EXPECT_EQ(GetAccountingYear(nullptr), thisYear());
}

TEST(ShellUtils, PObjectClassDefaults)
{
    // No value is set, so both indexes read back as their default.
    TKaDataClassObject o(&DC_POBJECT);
    EXPECT_EQ(o.GetWord("Part index"), 0);
    EXPECT_EQ(o.GetWord("Var index"), 0);
    EXPECT_NE(TKaDataClass::FindDataClass("DC_POBJECT"), nullptr);
}
