// A cultural monument valued under 279/1997 as the valuer values it: the
// price, the monument box and a work of art entered in the object window,
// then F9. The report's monument block ends with the price after the
// adjustment (the price it was given and the works of art the decree adds),
// and the status bar shows the prices as the report prints them, to the
// haléř.
#include <filesystem>
#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/lists/KaGrid.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FKPamatkaFrame.h"
#include "frames/buildings/FStudnaFrame.h"
#include "frames/buildings/FVynosAdminFrame.h"
#include "platform/vcl/ComCtrls.h"
#include "shell/FMainWindow.h"

using valuetest::Printed;
using valuetest::U;
using vestora_test::Raw;
using valuetest::ValueWalkTest;

namespace {

class MonumentPriceTest : public ValueWalkTest {
protected:
    // The text of the main window's status panel that starts with `label`;
    // empty when none does.
    std::string MonumentPanel(const std::string& label)
    {
        TStatusPanels* panels = main->KaStatusBar1->Panels();
        for (int i = 0; i < panels->Count(); ++i) {
            const std::string t(panels->Items(i)->Text().c_str());
            if (t.rfind(label, 0) == 0)
                return t;
        }
        return std::string();
    }
    // The other structure's price and coefficients typed into its fields;
    // its wear estimated at `wear` per cent.
    void MonumentTypePrice(TFJinaStavbaFrame* f, const char* price, const char* ki, const char* kp, double wear = 0.0)
    {
        MonumentWear(wear);
        TypeInto(f->KaDoubleEdit1, price);
        TypeInto(f->KaDoubleEdit2, ki);
        TypeInto(f->KaDoubleEdit3, kp);
    }
    void MonumentWear(double wear)
    {
        // The wear estimated, as the wear frame's choice leaves it.
        Input()->SetByte("Opotrebeni.Opotrebeni typ", 1);
        Input()->SetByte("Opotrebeni.Opotrebeni met", 8);
        Input()->SetDouble("Opotrebeni.Opotrebeni", wear);
    }
    // A work of art typed into the last row of the monument's grid.
    void MonumentTypeWork(TFKPamatkaFrame* m, const char* name, const char* price)
    {
        TKaGrid* g = m->KaGrid1;
        const int row = g->RowCount() - 1;
        f_scroll->ScrollInView(g);
        g->SetFocus();
        Settle();
        ASSERT_TRUE(g->NewSelection(1, row));
        Settle();
        VclTest::TypeText(name);
        Settle();
        ASSERT_TRUE(g->NewSelection(3, row));
        Settle();
        VclTest::TypeText(price);
        Settle();
        ASSERT_TRUE(g->NewSelection(1, row));
        Settle();
    }
    TKaScrollBox* f_scroll = nullptr;
};

// 279/1997: a structure priced at 180 000 Kč (Ki and Kp 1), a cultural
// monument with an altar worth 20 000 Kč. The monument rule of 178/1994 does
// not apply, the works of art are still added: before the adjustment
// 180 000, the works of art 20 000, after the adjustment 200 000 Kč (not
// the works of art alone), and the price goes on from 200 000 Kč.
TEST_F(MonumentPriceTest, AMonumentUnder279PrintsItsPriceAfterTheAdjustment)
{
    TFJinaStavbaFrame* f = Open<TFJinaStavbaFrame>("Jina stavba ", 3);
    ASSERT_NE(f, nullptr);
    f_scroll = f->KaScrollBox1;
    VclTest::ShowAndActivate(window);
    Settle();
    MonumentTypePrice(f, "180000", "1", "1");
    TFKPamatkaFrame* m = f->FKPamatkaFrame1;
    ASSERT_TRUE(m->Visible());
    f->KaScrollBox1->ScrollInView(m->KaCheckBox1);
    Settle();
    VclTest::Click(m->KaCheckBox1, 5, 5);
    Settle();
    ASSERT_TRUE(Input()->GetBool("Pamatka.Is pamatka"));
    ASSERT_TRUE(m->KaPanel3->Visible());
    MonumentTypeWork(m, "Oltář", "20000");
    ASSERT_EQ(Input()->GetList("Pamatka.Umelecke predmety")->GetSize(), 1);

    const Printed p = Value();
    ASSERT_FALSE(p.text.empty());
    shelltest::Screenshot(main, "monument_279_report");
    EXPECT_EQ(p.Amount("\tCena před úpravou"), 180000.0) << U(p.text);
    EXPECT_EQ(p.Amount("\tUmělecké předměty celkem"), 20000.0) << U(p.text);
    EXPECT_EQ(p.Amount("\tCena po úpravě"), 200000.0) << U(p.text);
    EXPECT_FALSE(p.Has("Koeficient K6")) << U(p.text);
    // The review is kept in the build folder to be walked in the program.
    std::filesystem::create_directories(VESTORA_PROGRAM_DIR "/../walks");
    review->WriteToFile(TKaString(VESTORA_PROGRAM_DIR "/../walks/pamatka279.pos"));
}

// Under 295/1995 the same: 200 000 Kč with 10 000 Kč of works of art gives
// 210 000 Kč after the adjustment (not 10 000 Kč).
TEST_F(MonumentPriceTest, AMonumentUnder295PrintsItsPriceAfterTheAdjustment)
{
    TFJinaStavbaFrame* f = Open<TFJinaStavbaFrame>("Jina stavba ", 2);
    ASSERT_NE(f, nullptr);
    f_scroll = f->KaScrollBox1;
    VclTest::ShowAndActivate(window);
    Settle();
    MonumentWear(0.0);
    // Ki and Kp count from 279/1997 on: none typed.
    TypeInto(f->KaDoubleEdit1, "200000");
    TFKPamatkaFrame* m = f->FKPamatkaFrame1;
    ASSERT_TRUE(m->Visible());
    f->KaScrollBox1->ScrollInView(m->KaCheckBox1);
    Settle();
    VclTest::Click(m->KaCheckBox1, 5, 5);
    Settle();
    MonumentTypeWork(m, "Obraz", "10000");
    const Printed p = Value(true);
    ASSERT_FALSE(p.text.empty());
    EXPECT_EQ(p.Amount("\tCena před úpravou"), 200000.0) << U(p.text);
    EXPECT_EQ(p.Amount("\tUmělecké předměty celkem"), 10000.0) << U(p.text);
    EXPECT_EQ(p.Amount("\tCena po úpravě"), 210000.0) << U(p.text);
}

// The income adjustment of 279/1997 limits the depreciation, maintenance and
// administration to 3 % of the price without Kp before wear and says which
// price that is: 100 000 Kč (Ki and Kp 1), while the cost price after 10 %
// of wear is 90 000 Kč. Rent 20 010 Kč, costs 5 000 Kč limited to 3 000 Kč:
// 17 010 Kč at 14 % (Garáže a domy s nájemními byty) is 121 500 Kč; the
// price is half of 90 000 + 121 500, 105 750 Kč.
TEST_F(MonumentPriceTest, TheIncomeAdjustmentSaysWhichPriceItsLimitIsOf)
{
    TFJinaStavbaFrame* f = Open<TFJinaStavbaFrame>("Jina stavba ", 3);
    ASSERT_NE(f, nullptr);
    f_scroll = f->KaScrollBox1;
    VclTest::ShowAndActivate(window);
    Settle();
    MonumentTypePrice(f, "100000", "1", "1", 10.0);
    TFVynosAdminFrame* v = f->FVynosAdminFrame1;
    ASSERT_TRUE(v->Visible());
    f->KaScrollBox1->ScrollInView(v->KaCheckBox1);
    Settle();
    VclTest::Click(v->KaCheckBox1, 5, 5);
    Settle();
    ASSERT_TRUE(Input()->GetBool("Vynos.Is vynos"));
    TypeInto(v->KaDoubleEdit1, "20010");
    TypeInto(v->KaDoubleEdit4, "5000");
    Choose(f, v->KaSelection1, "Garáže a domy s nájemními byty");
    const Printed p = Value(true);
    ASSERT_FALSE(p.text.empty());
    EXPECT_EQ(p.Amount("\tOdpisy, údržba a správa (nejvýše 3,0 % z ceny bez Kp před odpočtem opotřebení "
                       "100 000,- Kč)"),
              -3000.0)
        << U(p.text);
    EXPECT_EQ(p.Amount("\tCena výnosovým způsobem"), 121500.0) << U(p.text);
    EXPECT_EQ(p.Amount("\tCena nákladovým způsobem"), 90000.0) << U(p.text);
    EXPECT_EQ(p.Amount("\tCena zjištěná"), 105750.0) << U(p.text);
}

// The status bar after F9 shows the prices as the report prints them: a
// structure of 180 000 Kč with Ki 1,123 and Kp 0,987 is adjusted to
// 180 000 × 1,123 × 0,987 = 199 512,18 Kč, shown so, not rounded to the
// crown ("ZCU = 199 512 Kč").
TEST_F(MonumentPriceTest, TheStatusBarShowsThePricesAsTheReportPrintsThem)
{
    TFJinaStavbaFrame* f = Open<TFJinaStavbaFrame>("Jina stavba ", 3);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    Settle();
    MonumentTypePrice(f, "180000", "1,123", "0,987");
    const Printed p = Value(true);
    ASSERT_FALSE(p.text.empty());
    EXPECT_TRUE(p.Has("Cena upravená:\t199 512,18 Kč")) << U(p.text);
    EXPECT_EQ(MonumentPanel("ZCU = "), "ZCU = 199 512,18 Kč");
    EXPECT_EQ(MonumentPanel("ZC = "), "ZC = 180 000 Kč");
    shelltest::Screenshot(main, "monument_279_status_bar");
}

}  // namespace
