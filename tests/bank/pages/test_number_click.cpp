// A number field of the bank estimate's pages clicked with the mouse, then
// typed into: the typed number replaces the one shown.
#include <gtest/gtest.h>

#include <string>

#include "Kalix/controls/KaDoubleEdit.h"
#include "bank/pages/FQZVynos.h"
#include "QZPageWindow.h"

namespace {

using qzpages::EstimateWindow;

class NumberClick : public EstimateWindow {};

TEST_F(NumberClick, TheInsuranceOfTheYieldPageTakesTheTypedAmount)
{
    Estimate()->SetBool("Is Výnosová metoda", true);
    TKaDataObject* income = Estimate()->GetDataObject("Výnosová metoda");
    income->SetByte("Pojištění typ", 0);
    income->SetDouble("Pojištění", 1800.0);
    auto* page = dynamic_cast<TFQZVynos*>(Show(QZ_PAGE_VYNOSOVA, 0, 0));
    ASSERT_NE(page, nullptr);
    TKaDoubleEdit* field = page->KaDoubleEditPojisteni;
    ASSERT_EQ(Shown(field), "1\xA0" "800");
    // A real click at the first digit (the point found by asking the window).
    int first = -1, last = -1;
    for (int x = 0; x < field->Width(); ++x) {
        LRESULT r = SendMessage(field->Handle(), EM_CHARFROMPOS, 0, MAKELPARAM(x, field->Height() / 2));
        if (LOWORD(r) == 0) {
            if (first < 0) first = x;
            last = x;
        }
    }
    ASSERT_GE(first, 0);
    VclTest::MouseDown(field, (first + last) / 2, field->Height() / 2);
    VclTest::MouseUp(field, (first + last) / 2, field->Height() / 2);
    VclTest::ProcessMessages();
    for (const char* k = "7200"; *k; ++k) {
        VclTest::TypeText(AnsiString(std::string(1, *k).c_str()));
        VclTest::ProcessMessages();
    }
    VclTest::PressKey(VK_TAB);
    VclTest::ProcessMessages();
    EXPECT_DOUBLE_EQ(income->GetDouble("Pojištění"), 7200.0);
    EXPECT_EQ(Shown(field), "7\xA0" "200");
    EXPECT_TRUE(refusals.Boxes.empty());
}

}  // namespace
