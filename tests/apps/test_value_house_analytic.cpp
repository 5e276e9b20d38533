// A new family house valued by the analytic method alone, in its window as
// the valuer works: "Analytická metoda" chosen with the mouse (the linear
// age and lives disappear), the default age set and the average lives given
// by the analytic tab's buttons, F9. The price comes without an error box,
// the report prints the analytic percentage and a deduction that gives the
// price (and no linear age or lives), the depreciation frame shows the same
// percentage, closing asks nothing, and splitting constructions between the
// house and its annex leaves the percentage and the price as they were.
// Also: the age typed without a year of construction gives the year.
#include <cstdlib>
#include <string>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FDomekFrame.h"
#include "frames/buildings/FOpotrebeniFrame.h"
#include "frames/buildings/FPodlaziFrame.h"
#include "frames/buildings/KindsFixture.h"
#include "methods/BuildingElements.h"
#include "platform/vcl/Menus.h"

using vestora_test::Raw;
using valuetest::Printed;
using valuetest::U;
using valuetest::ValueWalkTest;

namespace {

class ValueHouseAnalyticTest : public ValueWalkTest {
protected:
    // The object window opened from its review's window, as the valuer
    // opens it: the review's valuation date reaches the window.
    void OpenFromTheReviewWindow()
    {
        CloseWindow();
        TKaReview* shown = review.get();
        shown->Window = shown->CreateWindow();
        // The application keeps the review with its window from here on.
        KalixBasedApplication->InsertDocWnd(shown->Window, review.release());
        KaShowWindow(shown->Window);
        KalixBasedApplication->ChangeActiveWnd(shown->Window);
        VclTest::ProcessMessages();
        window = OpenObjectWindow(object, shown->Window, nullptr);
        ASSERT_NE(window, nullptr);
        window->SetBounds(0, 0, 1000, 700);
        VclTest::ShowAndActivate(window);
        VclTest::ProcessMessages();
    }
    // A new family house valued by the decree 540/2020 (index 10), with a
    // storey of 12 × 10 m, 2,8 m high, and, when asked, a garage annex of
    // 4 × 6 m, 2,5 m high.
    TFDomekFrame* NewHouse(bool annex)
    {
        if (!Open<TFDomekFrame>("Domek ", 10))
            return nullptr;
        review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
        review->GetReviewData()->SetString("Datum započtení", "30.6.2024");
        OpenFromTheReviewWindow();
        auto* f = window ? dynamic_cast<TFDomekFrame*>(window->MethodFrame()) : nullptr;
        if (!f)
            return nullptr;
        AddRow(&DC_OP, "OP", "1.NP", "OP", "12*10*2,8", 255);
        AddRow(&DC_PODLAZI, "Podlazi", "1.NP", "Plocha", "12*10", 255, 2.8);
        if (annex) {
            Input()->SetBool("Is pristavba", true);
            auto* a = new TKaDataClassObject(&DC_PRISTAVBA);
            a->SetString("Nazev", "Přístavba garáže");
            List("Pristavba")->Insert(a);
            AddRow(&DC_OP, "OP", "Garáž", "OP", "4*6*2,5", 0);
            AddRow(&DC_PODLAZI, "Podlazi", "Garáž", "Plocha", "4*6", 0, 2.5);
        }
        f->FPodlaziFrame1->PodlaziGrid->GetData();
        f->FPodlaziFrame1->OPGrid->GetData();
        f->PageControl1->SetActivePageIndex(0);
        Settle();
        return f;
    }
    // "Analytická metoda" chosen, then on the analytic tab the default age
    // set to `age` with "Nastavit" and the average lives with "Průměrnou".
    void AnalyticWithAges(TFDomekFrame* f, const char* age)
    {
        Choose(f, f->FOpotrebeniFrame1->KaSelection1, "Analytická metoda");
        // The linear age and lives disappear.
        EXPECT_FALSE(f->FOpotrebeniFrame1->KaPanel2->Visible());
        EXPECT_FALSE(f->FOpotrebeniFrame1->KaPanel3->Visible());
        f->PageControl1->SetActivePageIndex(2);
        f->AMOGrid1->GetData();
        Settle();
        if (age) {
            TypeInto(f->KaIntEdit1, age);
            VclTest::Click(f->SetStariButton, 5, 5);
            Settle();
            VclTest::Click(f->PrumerButton, 5, 5);
            Settle();
        }
    }
    // The printed depreciation agrees with itself: the deduction gives the
    // price found, and the linear figures are not printed.
    void ExpectAnalyticReport(const Printed& p, const std::string& percent)
    {
        EXPECT_TRUE(p.Has("Opotřebení je stanoveno analytickou metodou.")) << U(p.text);
        EXPECT_TRUE(p.Has("\tOpotřebení:\t" + percent + " %")) << U(p.text);
        EXPECT_FALSE(p.Has("Stáří:")) << U(p.text);
        EXPECT_FALSE(p.Has("Celková životnost:")) << U(p.text);
        EXPECT_FALSE(p.Has("Předpokládaná další životnost:")) << U(p.text);
        const double before = p.Amount("Cena před odpočtem opotřebení");
        const double deduction = p.Amount("Odpočet opotřebení");
        const double price = p.Amount("Cena zjištěná");
        EXPECT_NEAR(before + deduction, price, 0.004) << U(p.text);
        EXPECT_LT(deduction, 0.0);
    }
};

TEST_F(ValueHouseAnalyticTest, ANewHouseIsValuedByTheAnalyticMethodAlone)
{
    TFDomekFrame* f = NewHouse(false);
    ASSERT_NE(f, nullptr);
    AnalyticWithAges(f, "30");
    // Back on the first tab the depreciation frame shows the percentage of
    // the ages and lives just given.
    f->PageControl1->SetActivePageIndex(0);
    f->KaScrollBox1->ScrollInView(f->FOpotrebeniFrame1->ResultLabel);
    Settle();
    EXPECT_EQ(Raw(f->FOpotrebeniFrame1->ResultLabel->Caption()), "45,420 %");
    const Printed p = Value();
    // 26 constructions of the standard shares, 30 years old, of the average
    // lives of the house's table: 45,420 % of 336 m3 × 12 637,90 Kč/m3.
    ExpectAnalyticReport(p, "45,4200");
    EXPECT_NEAR(p.Amount("Cena před odpočtem opotřebení"), 4246334.40, 0.001);
    EXPECT_NEAR(p.Amount("Odpočet opotřebení"), -1928685.08, 0.001);
    EXPECT_NEAR(p.Amount("Cena zjištěná"), 2317649.32, 0.001);
    // The status bar shows the same percentage, under the analytic
    // method's own label.
    {
        bool shown = false;
        TStatusPanels* panels = main->KaStatusBar1->Panels();
        for (int i = 0; i < panels->Count(); ++i)
            shown = shown || std::string(panels->Items(i)->Text().c_str()) == "AM = 45,42 %";
        EXPECT_TRUE(shown);
    }
    // The depreciation frame shows the percentage the price used.
    f->PageControl1->SetActivePageIndex(0);
    f->KaScrollBox1->ScrollInView(f->FOpotrebeniFrame1->ResultLabel);
    Settle();
    EXPECT_EQ(Raw(f->FOpotrebeniFrame1->ResultLabel->Caption()), "45,420 %");
    // Closing asks nothing: there is nothing to mend.
    boxes.Clear();
    bool canClose = false;
    window->FormCloseQuery(window, canClose);
    EXPECT_TRUE(canClose);
    for (const std::string& t : boxes.texts)
        ADD_FAILURE() << U(t);
    shelltest::Screenshot(f, "house_analytic_alone");
}

TEST_F(ValueHouseAnalyticTest, ARowWithoutItsAgeIsNamed)
{
    TFDomekFrame* f = NewHouse(false);
    ASSERT_NE(f, nullptr);
    AnalyticWithAges(f, nullptr);
    Value(true);
    ASSERT_FALSE(boxes.texts.empty());
    const std::string& box = boxes.texts.front();
    EXPECT_NE(box.find("Není uvedeno stáří a životnost konstrukce č. 1"), std::string::npos) << U(box);
    EXPECT_EQ(box.find("Chybí uvedena celková předpokládaná životnost objektu"), std::string::npos) << U(box);
    EXPECT_EQ(box.find("Chybí uvedeno stáří objektu"), std::string::npos) << U(box);
}

// A wear typed into the analytic grid is the row's wear, 0 included. The
// house's constructions under 640/2004 weigh 8,2 % (1. Základy) and 91,8 %
// together (the others): "Základy" typed 0 % and every other construction
// 20 % make 20 × 91,8 % = 18,360 % of 4 246 334,40 Kč (336 m3), a deduction
// of 779 627,00 Kč and the price 3 466 707,40 Kč. No construction is named
// as lacking its age and lives.
TEST_F(ValueHouseAnalyticTest, AWearTypedAsZeroIsTheRowsWear)
{
    TFDomekFrame* f = NewHouse(false);
    ASSERT_NE(f, nullptr);
    AnalyticWithAges(f, nullptr);
    TKaList* rows = Input()->GetList("Opotrebeni.Items");
    ASSERT_EQ(rows->GetSize(), 26);
    TKaGrid* g = f->AMOGrid1;
    // An untouched row shows no wear.
    EXPECT_EQ(Raw(g->Cells(9, 0)), "");
    for (int r = 0; r < 26; ++r) {
        g->SetFocus();
        Settle();
        ASSERT_TRUE(g->NewSelection(9, r)) << r;
        Settle();
        VclTest::TypeText(r == 0 ? "0" : "20");
        VclTest::PressKey(VK_RETURN);
        Settle();
    }
    EXPECT_EQ(Raw(g->Cells(9, 0)), "0,00");
    const Printed p = Value();
    ExpectAnalyticReport(p, "18,3600");
    EXPECT_NEAR(p.Amount("Cena před odpočtem opotřebení"), 4246334.40, 0.001);
    EXPECT_NEAR(p.Amount("Odpočet opotřebení"), -779627.00, 0.001);
    EXPECT_NEAR(p.Amount("Cena zjištěná"), 3466707.40, 0.001);
    shelltest::Screenshot(f, "house_analytic_typed_zero");
}

TEST_F(ValueHouseAnalyticTest, SplitsLeaveThePercentageAndThePrice)
{
    TFDomekFrame* f = NewHouse(true);
    ASSERT_NE(f, nullptr);
    AnalyticWithAges(f, "30");
    const Printed whole = Value();
    ExpectAnalyticReport(whole, "45,4200");
    const double price = whole.Amount("Cena zjištěná");
    // 45,420 % of 396 m3 × 12 637,90 Kč/m3; normalising each part on its
    // own made it 45,4199 % and 2 731 520,27 Kč after the splits.
    EXPECT_NEAR(price, 2731515.26, 0.001);
    EXPECT_NEAR(whole.Amount("Odpočet opotřebení"), -2273093.14, 0.001);
    f->PageControl1->SetActivePageIndex(2);
    Settle();
    struct Case {
        const char* command;
        int row;
    };
    for (const Case& c : {Case{"Rozdělit podle obest. prostoru", 0}, Case{"Rozdělit podle zastavěné plochy", 2}}) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(SplitFromMenu(f, c.row, c.command));
        const Printed split = Value();
        ExpectAnalyticReport(split, "45,4200");
        EXPECT_DOUBLE_EQ(split.Amount("Cena zjištěná"), price);
        f->PageControl1->SetActivePageIndex(2);
        Settle();
    }
}

TEST_F(ValueHouseAnalyticTest, TheAgeTypedGivesTheYearOfConstruction)
{
    TFDomekFrame* f = NewHouse(false);
    ASSERT_NE(f, nullptr);
    Choose(f, f->FOpotrebeniFrame1->KaSelection1, "Lineární metoda");
    TFOpotrebeniFrame* d = f->FOpotrebeniFrame1;
    ASSERT_TRUE(d->KaPanel2->Visible());
    f->KaScrollBox1->ScrollInView(d->KaIntEdit1);
    Settle();
    ASSERT_TRUE(d->KaIntEdit1->Showing());
    TypeInto(d->KaIntEdit1, "30");
    EXPECT_EQ(Raw(d->KaIntEdit1->Text()), "30");
    EXPECT_EQ(Raw(d->KaStringEdit1->Text()), "1994");
    TKaDataObject* wear = Input()->GetDataObject("Opotrebeni");
    EXPECT_EQ(wear->GetWord("Stari"), 30);
    EXPECT_EQ(std::string(wear->GetString("Rok").c_str()), "1994");
    EXPECT_EQ(wear->GetWord("Rok v"), 1994);
}

}  // namespace
