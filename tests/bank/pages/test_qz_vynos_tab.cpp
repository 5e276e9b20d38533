// Tab (and Enter, which moves on as Tab does) out of "Uvažovaná míra
// kapitalizace", the last number field of the page "Výnosová metoda" in the
// estimate's window: the rate is stored and the notes below take the focus.
#include <gtest/gtest.h>

#include <string>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/richtext/KaRichText.h"
#include "QZPageWindow.h"
#include "bank/pages/FQZVynos.h"

namespace {

using qzpages::EstimateWindow;

class YieldPageTab : public EstimateWindow {
protected:
    void SetUp() override
    {
        EstimateWindow::SetUp();
        // The title page's choice: the estimate is valued by its yield too.
        Estimate()->SetBool("Is Výnosová metoda", true);
    }
};

TEST_F(YieldPageTab, TheCapitalisationRateIsStoredAndTheNotesAreNext)
{
    auto* page = dynamic_cast<TFQZVynos*>(Show(QZ_PAGE_VYNOSOVA, 0, 0));
    ASSERT_NE(page, nullptr);
    auto* rate = dynamic_cast<TKaDoubleEdit*>(page->FindComponent("KaDoubleEdit11"));
    auto* notes = dynamic_cast<TKaRichText*>(page->FindComponent("KaRichText1"));
    ASSERT_NE(rate, nullptr);
    ASSERT_NE(notes, nullptr);
    struct Case {
        Word key;
        const char* typed;
        double stored;
    };
    const Case cases[] = {{VK_TAB, "6,5", 6.5}, {VK_RETURN, "7", 7.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key == VK_TAB ? "Tab" : "Enter");
        VclTest::Click(rate, 5, 5);
        VclTest::ProcessMessages();
        ASSERT_EQ(VclTest::FocusedControl(), rate);
        VclTest::TypeText(c.typed);
        VclTest::PressKey(c.key);
        VclTest::ProcessMessages();
        EXPECT_EQ(Estimate()->GetDouble("Výnosová metoda.Kapitalizace"), c.stored);
        EXPECT_EQ(VclTest::FocusedControl(), notes->Editor());
    }
}

}  // namespace
