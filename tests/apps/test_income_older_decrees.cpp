// The income method under 338/2001 and 325/2002, reached as the valuer
// reaches it: a building object's variant choice offers "Výnosová hodnota",
// the income window opens on it, and F9 values it by the decree's rules
// (a flat 20 % of the incomes and the land rent as the costs, 30 % of the
// incomes at least).
#include <algorithm>
#include <string>
#include <vector>

#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/lists/KaGrid.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FBudovaFrame.h"
#include "frames/buildings/FVynosFrame.h"
#include "platform/vcl/Menus.h"
#include "shell/FHeaderFrame.h"

using valuetest::Printed;
using valuetest::U;
using vestora_test::Raw;
using valuetest::ValueWalkTest;

namespace {

class IncomeOlderDecreesTest : public ValueWalkTest {
protected:
    // Clicks the object's variant choice and takes the entry `caption`;
    // the captions the menu offered are kept in `offered`.
    bool ChooseObjectVariant(const std::string& caption)
    {
        TKaSelection* sel = window->FHeaderFrame1->VarSelection;
        offered.clear();
        bool picked = false;
        vestora_test::ScopedHook hook(SetPopupTracker, [&](TPopupMenu* m, int, int) -> TMenuItem* {
            TMenuItem* chosen = nullptr;
            for (int i = 0; i < m->Items()->Count(); ++i) {
                TMenuItem* item = m->Items()->Items(i);
                offered.push_back(Raw(item->Caption));
                if (!chosen && Raw(item->Caption) == caption && item->Enabled && item->Visible)
                    chosen = item;
            }
            picked = chosen != nullptr;
            return chosen;
        });
        VclTest::Click(sel, 5, 5);
        Settle();
        return picked;
    }
    std::vector<std::string> offered;
};

// 325/2002: a building object becomes an income valuation through its
// variant choice. Rents: "byt" 50 m² at 2 000 Kč/m² = 100 000 Kč; land rent
// 4 000 Kč. Costs 20 % of 100 000 = 20 000 and 4 000; net income 76 000 Kč
// (above 30 % of the incomes); at 5 % (Bytové domy of the decree's list)
// 1 520 000 Kč.
TEST_F(IncomeOlderDecreesTest, UnderDecree325ABuildingIsValuedByItsIncome)
{
    ASSERT_NE(Open<TFBudovaFrame>("Budova ", 7), nullptr);
    VclTest::ShowAndActivate(window);
    Settle();
    ASSERT_TRUE(ChooseObjectVariant("Výnosová hodnota"));
    auto* f = dynamic_cast<TFVynosFrame*>(window->MethodFrame());
    ASSERT_NE(f, nullptr);
    // The decree's own land rent, no land price taken over.
    EXPECT_FALSE(f->Panel5->Visible());
    EXPECT_TRUE(f->Panel4->Visible());
    Choose(f, f->KaSelection2, "Bytové domy");
    Choose(f, f->KaSelection3, "Ocenění podle §21 odst. 1) (stavba)");
    TypeInto(f->KaDoubleEdit4, "4000");
    TKaGrid* g = f->KaGrid1;
    f->KaScrollBox1->ScrollInView(g);
    g->SetFocus();
    Settle();
    ASSERT_TRUE(g->NewSelection(1, 0));
    Settle();
    VclTest::TypeText("byt");
    Settle();
    ASSERT_TRUE(g->NewSelection(3, 0));
    Settle();
    VclTest::TypeText("50");
    Settle();
    ASSERT_TRUE(g->NewSelection(5, 0));
    Settle();
    VclTest::TypeText("2000");
    Settle();
    ASSERT_TRUE(g->NewSelection(1, 0));
    Settle();
    shelltest::Screenshot(window, "income_325_window");

    const Printed p = Value();
    ASSERT_FALSE(p.text.empty());
    shelltest::Screenshot(main, "income_325_report");
    EXPECT_TRUE(p.Has("Míra kapitalizace (Bytové domy):\t5,00 %")) << U(p.text);
    EXPECT_EQ(p.Amount("\tRoční výnosy"), 100000.0) << U(p.text);
    EXPECT_EQ(p.Amount("\t   byt (50,00 m2 za 2 000,00 Kč/m2)"), 100000.0) << U(p.text);
    EXPECT_EQ(p.Amount("\t   z toho 20 % výnosů"), 20000.0) << U(p.text);
    EXPECT_EQ(p.Amount("\t   z toho nájemné z pozemku"), 4000.0) << U(p.text);
    EXPECT_EQ(p.Amount("\tRoční čistý výnos"), 76000.0) << U(p.text);
    EXPECT_TRUE(p.Has("Výnosová hodnota\t1 520 000,- Kč")) << U(p.text);
}

// Under 338/2001 the choice offers it too; under 173/2000 and before, where
// the buildings' own income adjustment applies, it does not.
TEST_F(IncomeOlderDecreesTest, TheIncomeValuationIsOfferedFromDecree338On)
{
    for (unsigned char d : {5, 6}) {
        SCOPED_TRACE(static_cast<int>(d));
        CloseWindow();
        ASSERT_NE(Open<TFBudovaFrame>("Budova ", d), nullptr);
        VclTest::ShowAndActivate(window);
        Settle();
        ChooseObjectVariant("");
        EXPECT_EQ(std::count(offered.begin(), offered.end(), std::string("Výnosová hodnota")), d >= 6 ? 1 : 0);
    }
}

}  // namespace
