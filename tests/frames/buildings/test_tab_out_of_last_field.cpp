// Tab (and Enter, which moves on as Tab does) out of the last number field of
// a sub-frame or a dialog stores the value and gives the focus to the next
// field of the window, as out of any other field: the percentage of
// "Korekce koeficientu Kp" in the object windows of a building and a house,
// and "Celková životnost" of the annex dialog.
#include <gtest/gtest.h>

#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "Kalix/richtext/KaRichText.h"
#include "KindsFixture.h"
#include "frames/buildings/FBudovaFrame.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FPristavbaItem.h"
#include "frames/buildings/FPristavbyFrame.h"
#include "methods/BuildingElements.h"
#include "platform/vcl/Testing.h"
#include "support/RecordedBoxes.h"
#include "support/ScopedHook.h"

using kindstest::KindFrameTest;

namespace {

class TabOutOfTheLastField : public KindFrameTest {
protected:
    void Settle()
    {
        for (int i = 0; i < 3; ++i)
            VclTest::ProcessMessages();
    }
};

TEST_F(TabOutOfTheLastField, TheKpCorrectionsPercentageIsStoredAndItsJustificationIsNext)
{
    struct Case {
        const char* variant;
        Word key;
        const char* typed;
        double stored;
    };
    const Case cases[] = {
        {"Budova ", VK_TAB, "7", 7.0},
        {"Budova ", VK_RETURN, "-4,5", -4.5},
        {"Domek ", VK_TAB, "10", 10.0},
        {"Domek ", VK_RETURN, "3", 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + (c.key == VK_TAB ? "Tab" : "Enter"));
        CloseWindow();
        TFKVAMainFrame* f = Open<TFKVAMainFrame>(c.variant, 10);
        ASSERT_NE(f, nullptr);
        TFKorekceKPFrame* kp = nullptr;
        if (auto* building = dynamic_cast<TFBudovaKindFrame*>(f))
            kp = building->FKorekceKPFrame1;
        else if (auto* house = dynamic_cast<TFDomekKindFrame*>(f))
            kp = house->FKorekceKPFrame1;
        ASSERT_NE(kp, nullptr);
        ASSERT_TRUE(kp->Visible());
        VclTest::ShowAndActivate(window);
        Settle();
        // "Korekce koeficientu Kp" ticked with the mouse, the percentage
        // clicked and typed, then the key.
        f->KaScrollBox1->ScrollInView(kp->KaCheckBox1);
        Settle();
        VclTest::Click(kp->KaCheckBox1, 5, 5);
        Settle();
        ASSERT_TRUE(kp->KaDoubleEdit1->Visible());
        f->KaScrollBox1->ScrollInView(kp->KaRichText1);
        Settle();
        VclTest::Click(kp->KaDoubleEdit1, 5, 5);
        Settle();
        ASSERT_EQ(VclTest::FocusedControl(), kp->KaDoubleEdit1);
        VclTest::TypeText(c.typed);
        Settle();
        VclTest::PressKey(c.key);
        Settle();
        EXPECT_EQ(Input()->GetDouble("KP.Korekce KP"), c.stored);
        EXPECT_EQ(VclTest::FocusedControl(), kp->KaRichText1->Editor());
        // The justification typed there goes into its item.
        VclTest::TypeText("Poloha");
        Settle();
        VclTest::Click(kp->KaDoubleEdit1, 5, 5);
        Settle();
        EXPECT_TRUE(Input()->GetRichText("KP.Zduvodneni")->GetPlainText() == TKaString("Poloha"));
    }
}

TEST_F(TabOutOfTheLastField, TheAnnexDialogsTotalLifeIsStoredAndTheDescriptionIsNext)
{
    TFDomekFrame* f = Open<TFDomekFrame>("Domek ", 10);
    ASSERT_NE(f, nullptr);
    Settle();
    auto* annex = new TKaDataClassObject(&DC_PRISTAVBA);
    annex->SetString("Nazev", "Garáž");
    Input()->GetList("Pristavba")->Insert(annex);
    TFPristavbyFrame* annexes = f->FPristavbyFrame1;
    annexes->KaGrid1->GetData();
    VclTest::ShowAndActivate(window);
    Settle();
    // "Přístavby a nástavby" ticked, the annex's button clicked: its dialog.
    f->KaScrollBox1->ScrollInView(annexes->KaCheckBox1);
    Settle();
    VclTest::Click(annexes->KaCheckBox1, 5, 5);
    Settle();
    ASSERT_TRUE(annexes->KaGrid1->Visible());
    f->KaScrollBox1->ScrollInView(annexes->KaGrid1);
    Settle();
    struct Seen {
        int shown = 0;
        bool focusedLife = false;
        unsigned short stored = 0;
        TWinControl* focused = nullptr;
        TWinControl* description = nullptr;
    } seen;
    vestora_test::ScopedHook dialog(TFPristavbyFrame::RunDialog(), [&](TFPristavbaItem* d) {
        ++seen.shown;
        VclTest::ShowAndActivate(d);
        Settle();
        TKaIntEdit* life = d->FOpotrebeniFrame1->KaIntEdit3;
        if (!life->Visible())
            return static_cast<int>(mrCancel);
        VclTest::Click(life, 5, 5);
        Settle();
        seen.focusedLife = VclTest::FocusedControl() == life;
        VclTest::TypeText("80");
        Settle();
        VclTest::PressKey(VK_TAB);
        Settle();
        seen.stored = annex->GetWord("Opotrebeni.Celkova zivotnost");
        seen.focused = VclTest::FocusedControl();
        seen.description = d->KaRichText1->Editor();
        vestora_test::Screenshot(d, "annex_dialog_tab_out_of_total_life");
        return static_cast<int>(mrOk);
    });
    const TRect button = annexes->KaGrid1->CellRect(2, 0);
    VclTest::Click(annexes->KaGrid1, button.left + 5, button.top + 5);
    Settle();
    if (seen.shown == 0 && annexes->KaGrid1->Editor()) {
        // The click that focused the cell put its button there.
        VclTest::Click(annexes->KaGrid1->Editor(), 5, 5);
        Settle();
    }
    ASSERT_EQ(seen.shown, 1);
    ASSERT_TRUE(seen.focusedLife);
    EXPECT_EQ(seen.stored, 80);
    EXPECT_EQ(seen.focused, seen.description);
    EXPECT_EQ(annex->GetWord("Opotrebeni.Celkova zivotnost"), 80);
}

}  // namespace
