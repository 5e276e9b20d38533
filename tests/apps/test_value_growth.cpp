// Growths valued the way a new user values them: a review of the decree, its
// growths object opened in an object window the way the program opens it,
// fruit trees, ornamental plantings (under the newest decrees a hedge chosen
// in the plant picker), a hop garden and a forest stand entered on the growth
// frame, and F9 pressed in the window: the report of the growths method shows
// with the prices of the growth method's worked cases, and the status bar
// carries the total.
#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "Kalix/lists/KaListView.h"
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/richtext/KaRichText.h"
#include "frames/buildings/FKorekceKPFrame.h"
#include "frames/buildings/FOkrasne.h"
#include "frames/land/FPorosty1Frame.h"
#include "frames/land/FPorosty2Frame.h"
#include "frames/land/FPorosty3Frame.h"
#include "frames/land/GrowthFixture.h"
#include "ValueSupport.h"
#include "support/ScopedHook.h"

using growthtest::GrowthFrameTest;
using vestora_test::Raw;
using valuetest::ActiveTextWindow;
using valuetest::PressF9;
using valuetest::PricePanel;
using valuetest::SetUpReporter;
using valuetest::TextOf;
using valuetest::U;

namespace {

class ValueGrowthTest : public GrowthFrameTest {
protected:
    void SetUp() override
    {
        GrowthFrameTest::SetUp();
        // Naming the growths method's data class links the method in, and
        // with it its variants, as in the program.
        TKaDataClass::RegisterDataClass(&DC_POROSTY);
        FreeOptions();
        SetUpReporter(main);
    }
    void TearDown() override
    {
        runPlantPicker.Restore();
        TFOkrasne::SetSortMode(0);
        GrowthFrameTest::TearDown();
        FreeOptions();
    }

    // F9 where the user left the focus, then the report window's text.
    std::string ValueAndRead(const char* shot)
    {
        boxes.boxes.clear();
        PressF9(window);
        TFTextEditor* shown = ActiveTextWindow();
        EXPECT_NE(shown, nullptr) << "no report window";
        if (!shown)
            return std::string();
        shelltest::Screenshot(shown, shot);
        return TextOf(shown);
    }
    std::string BoxText(std::size_t i) const
    {
        return std::string(boxes.boxes[i].Text.c_str(), boxes.boxes[i].Text.Length());
    }
    vestora_test::ScopedHook runPlantPicker;
};

// A click on the name button of the row: on the cell, which hands the press
// on to the button it puts there.
void PressNameButton(TKaGrid* g, int row)
{
    VclTest::ProcessMessages();
    if (auto* b = dynamic_cast<TKaButton*>(g->Editor()); b && g->Row() == row && g->Col() == 0) {
        VclTest::Click(b, 5, 5);
    } else {
        const TRect r = g->CellRect(0, row);
        VclTest::Click(g, r.left + 5, r.top + 5);
    }
    VclTest::ProcessMessages();
}

// 127/1999: an apple tree of one year, three pieces, at the kind's minimum of
// 120 Kč (3 x 284 Kč = 852 Kč), and an ornamental tree of five years, two
// pieces (376 Kč less 25 % = 282 Kč).
TEST_F(ValueGrowthTest, FruitAndOrnamentalTreesOf127)
{
    auto* f = Open<TFPorosty1Frame>(4);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    f->KaPageControl1->SetActivePage(f->TabSheet2);
    ASSERT_TRUE(Choose(f->KaGrid1, 0, 0, 0));
    ASSERT_TRUE(Type(f->KaGrid1, 3, 0, "3"));
    ASSERT_TRUE(Type(f->KaGrid1, 6, 0, "1"));
    f->KaPageControl1->SetActivePage(f->TabSheet5);
    ASSERT_TRUE(Choose(f->KaGrid4, 0, 0, 0));
    ASSERT_TRUE(Type(f->KaGrid4, 3, 0, "2"));
    ASSERT_TRUE(Type(f->KaGrid4, 6, 0, "5"));

    const std::string text = ValueAndRead("value_growth_127_report");
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : U(BoxText(0)));
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 852.0 + 282.0);
    EXPECT_EQ(PricePanel(main), "CC = 1 134 Kč");
    // Each row with the age its price comes from; counts without decimals.
    EXPECT_NE(text.find("jabloň vysokokmen, stáří 1 rok, 3 ks × 284,00 Kč\t\t852,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Listnaté stromy - kmenné, keřové a pyramidální tvary, stáří 5 let, 2 ks"), std::string::npos)
        << U(text);
    EXPECT_NE(text.find("Cena porostů celkem\t\t1 134,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Celkem ovocné dřeviny\t\t852,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find(", 2 ks × 188,00 Kč\t\t376,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Koeficient polohy\t\t× 0,75"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Celkem okrasné rostliny\t\t282,- Kč"), std::string::npos) << U(text);
}

// 640/2004: three apple trees of one year (8,63 x 200 Kč each), a hedge whose
// plant is chosen in the plant picker, a rock garden of 2 m² in the landscape
// (520 Kč/m² x 0,3 = 312 Kč), a hop garden of kind 3 over 100 m² (61 Kč/m² =
// 6 100 Kč) and a larch stand. The hedge and the stand have no rows in the
// shipped tables yet: the check says so and they add nothing.
TEST_F(ValueGrowthTest, FruitHedgeHopGardenAndForestOf640)
{
    auto* f = Open<TFPorosty3Frame>(10);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);

    f->KaPageControl1->SetActivePage(f->TabSheet2);
    ASSERT_TRUE(Choose(f->KaGrid1, 0, 0, 0));
    ASSERT_TRUE(Type(f->KaGrid1, 3, 0, "3"));
    ASSERT_TRUE(Type(f->KaGrid1, 6, 0, "1"));

    // The hedge: its plant picked in the picker (the third line, "zeravinec
    // japonský kultivary"), then its kind set to the coniferous hedges.
    f->KaPageControl1->SetActivePage(f->TabSheet5);
    VclTest::ProcessMessages();
    bool pickerShown = false;
    runPlantPicker = vestora_test::ScopedHook(TFPorosty3Frame::RunPlantPicker(), [&pickerShown](TFOkrasne* d) {
        pickerShown = true;
        d->SetBounds(0, 0, 640, 300);
        VclTest::ShowAndActivate(d);
        TKaListView* list = d->KaListView1;
        const TRect r = list->ItemRect(2);
        VclTest::Click(list, 30, r.top + 3);
        VclTest::DoubleClick(list, 30, r.top + 3);
        VclTest::ProcessMessages();
        return d->ModalResult();
    });
    TKaGrid* okr = f->KaGrid4;
    PressNameButton(okr, 0);
    ASSERT_TRUE(pickerShown);
    ASSERT_EQ(Count("Okrasne"), 1);
    EXPECT_EQ(Raw(Row("Okrasne", 0)->GetString("Jiny popis")), "zeravinec japonský kultivary");
    EXPECT_EQ(Row("Okrasne", 0)->GetByte("Typ"), 21);
    // The picker ran as a window of its own here: the user is back in the
    // object window.
    VclTest::ShowAndActivate(window);
    ASSERT_TRUE(Choose(okr, 1, 0, 22));
    EXPECT_EQ(Row("Okrasne", 0)->GetByte("Typ"), 22);
    EXPECT_EQ(Raw(Row("Okrasne", 0)->GetString("Jiny popis")), "zeravinec japonský kultivary");
    ASSERT_TRUE(Type(okr, 4, 0, "12"));
    ASSERT_TRUE(Type(okr, 7, 0, "5"));
    // The rock garden in the landscape.
    ASSERT_TRUE(Choose(okr, 1, 1, 15));
    ASSERT_TRUE(Type(okr, 4, 1, "2"));
    ASSERT_TRUE(Type(okr, 7, 1, "3"));
    int landscape = 6;
    ASSERT_TRUE(f->KaGroupBox2->SetData(&landscape, sopWrite));

    f->KaPageControl1->SetActivePage(f->TabSheet7);
    ASSERT_TRUE(Choose(f->KaGrid3, 0, 0, 3));
    ASSERT_TRUE(Type(f->KaGrid3, 3, 0, "100"));
    ASSERT_TRUE(Type(f->KaGrid3, 6, 0, "1"));

    f->KaPageControl1->SetActivePage(f->TabSheet3);
    ASSERT_TRUE(Choose(f->KaGrid5, 0, 0, 20));
    ASSERT_TRUE(Type(f->KaGrid5, 3, 0, "100"));
    ASSERT_TRUE(Type(f->KaGrid5, 13, 0, "1"));
    ASSERT_EQ(Count("Lesni"), 1);
    EXPECT_DOUBLE_EQ(Row("Lesni", 0)->GetDouble("Mnozstvi"), 100.0);
    shelltest::Screenshot(window, "value_growth_640_window");

    const std::string text = ValueAndRead("value_growth_640_report");
    // One box of the check's warnings before the report.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    const std::string warning = BoxText(0);
    EXPECT_NE(warning.find("Živé ploty jehličnaté"), std::string::npos) << U(warning);
    EXPECT_EQ(boxes.boxes[0].Flags & 0xF0u, unsigned(KaBox::IconInformation));

    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 3 * 1726.0 + 6100.0 + 312.0);
    EXPECT_EQ(PricePanel(main), "CC = 11 590 Kč");
    EXPECT_NE(text.find("jabloň - vysokokmen nebo polokmen, stáří 1 rok, 3 ks × 1 726,00 Kč\t\t5 178,- Kč"),
              std::string::npos)
        << U(text);
    EXPECT_NE(text.find("Celkem chmelnice\t\t6 100,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Živé ploty jehličnaté (zeravinec japonský kultivary), stáří 5 let, 12,00 m × 0,00 Kč\t\t"
                        "0,- Kč"),
              std::string::npos)
        << U(text);
    // The forest stand the tables cannot price says so; the total is the groups'.
    EXPECT_NE(text.find("modřín evropský: porost nelze ocenit, v lesních tabulkách chybí"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Cena porostů celkem\t\t11 590,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("2,00 m2 × 520,00 Kč\t\t1 040,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Koeficient polohy\t\t× 0,30"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Celkem okrasné rostliny\t\t312,- Kč"), std::string::npos) << U(text);
    // The report repeats the check's warning.
    EXPECT_NE(text.find("chybí cena druhu „Živé ploty jehličnaté“ pro stáří 5 let"), std::string::npos)
        << U(text);
}

// 338/2001: a hop garden of 100 m² at 51 Kč/m².
TEST_F(ValueGrowthTest, HopGardenOf338)
{
    auto* f = Open<TFPorosty2Frame>(6);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    f->KaPageControl1->SetActivePage(f->TabSheet6);
    ASSERT_TRUE(Choose(f->KaGrid3, 0, 0, 0));
    ASSERT_TRUE(Type(f->KaGrid3, 3, 0, "100"));
    const std::string text = ValueAndRead("value_growth_338_report");
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : U(BoxText(0)));
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 5100.0);
    EXPECT_EQ(PricePanel(main), "CC = 5 100 Kč");
    EXPECT_NE(text.find("Celkem chmelnice\t\t5 100,- Kč"), std::string::npos) << U(text);
}

// 640/2004: a hop garden of the first kind, three years old, 1 000 m² with
// a deduction of 10 % typed in its row: the table's 42,50 Kč/m² less 10 %
// is 38,25 Kč/m², 38 250 Kč. The row prints the table price the deduction
// was taken from, so that a reader can check 42,50 × 0,90 = 38,25.
TEST_F(ValueGrowthTest, AHopGardensDeductionPrintsTheTablePriceItCuts)
{
    auto* f = Open<TFPorosty3Frame>(10);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    f->KaPageControl1->SetActivePage(f->TabSheet7);
    ASSERT_TRUE(Choose(f->KaGrid3, 0, 0, 0));
    ASSERT_TRUE(Type(f->KaGrid3, 3, 0, "1000"));
    ASSERT_TRUE(Type(f->KaGrid3, 6, 0, "3"));
    ASSERT_TRUE(Type(f->KaGrid3, 8, 0, "10"));
    const std::string text = ValueAndRead("value_growth_hop_deduction_report");
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 38250.0);
    EXPECT_NE(text.find("Neozdravená sadba na tradiční konstrukci s tažným železným drátem, stáří 3 roky, srážka "
                        "10 % z 42,50 Kč, 1 000,00 m2 × 38,25 Kč\t\t38 250,- Kč"),
              std::string::npos)
        << U(text);
}

// 540/2002: three apple trees of one year (3 × 1 726 = 5 178 Kč), a hop
// garden of 100 m² (× 61 = 6 100 Kč), a rock garden of 2 m² (× 520 × 0,75 =
// 780 Kč) and a larch stand the tables cannot price; then a correction of KP
// by 10 %, ticked, its justification typed and the percentage typed last, F9
// pressed at once without leaving the field (F9 stores the field being
// typed). Every group is 1,1 times its price, rounded to the crown (5 696,
// 6 710, 858), and the report prints the corrected KP wherever it prints
// KP, 1,1000, with the correction and the justification, as a building's
// report does.
TEST_F(ValueGrowthTest, AKPCorrectionTypedPrintsWithItsJustification)
{
    auto* f = Open<TFPorosty3Frame>(8);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    f->KaPageControl1->SetActivePage(f->TabSheet2);
    ASSERT_TRUE(Choose(f->KaGrid1, 0, 0, 0));
    ASSERT_TRUE(Type(f->KaGrid1, 3, 0, "3"));
    ASSERT_TRUE(Type(f->KaGrid1, 6, 0, "1"));
    f->KaPageControl1->SetActivePage(f->TabSheet7);
    ASSERT_TRUE(Choose(f->KaGrid3, 0, 0, 3));
    ASSERT_TRUE(Type(f->KaGrid3, 3, 0, "100"));
    ASSERT_TRUE(Type(f->KaGrid3, 6, 0, "1"));
    f->KaPageControl1->SetActivePage(f->TabSheet5);
    ASSERT_TRUE(Choose(f->KaGrid4, 1, 0, 15));
    ASSERT_TRUE(Type(f->KaGrid4, 4, 0, "2"));
    ASSERT_TRUE(Type(f->KaGrid4, 7, 0, "3"));
    f->KaPageControl1->SetActivePage(f->TabSheet3);
    ASSERT_TRUE(Choose(f->KaGrid5, 0, 0, 20));
    ASSERT_TRUE(Type(f->KaGrid5, 3, 0, "100"));
    ASSERT_TRUE(Type(f->KaGrid5, 13, 0, "1"));
    const std::string plain = ValueAndRead("value_growth_540_uncorrected");
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 5178.0 + 6100.0 + 780.0) << U(plain);
    EXPECT_EQ(plain.find("Zdůvodnění korekce"), std::string::npos) << U(plain);
    KalixBasedApplication->ChangeActiveWnd(window);
    VclTest::ProcessMessages();

    f->KaPageControl1->SetActivePage(f->TabSheet1);
    TFKorekceKPFrame* k = f->FKorekceKPFrame1;
    ASSERT_TRUE(k->Visible());
    auto* box = dynamic_cast<TKaScrollBox*>(k->Parent());
    ASSERT_NE(box, nullptr);
    box->ScrollInView(k->KaCheckBox1);
    VclTest::ProcessMessages();
    VclTest::Click(k->KaCheckBox1, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_TRUE(k->KaDoubleEdit1->Visible());
    box->ScrollInView(k->KaRichText1);
    VclTest::ProcessMessages();
    k->KaRichText1->SetFocus();
    VclTest::ProcessMessages();
    VclTest::TypeText("Sad u obce, dobrá poptávka");
    VclTest::ProcessMessages();
    VclTest::Click(k->KaDoubleEdit1, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_EQ(VclTest::FocusedControl(), k->KaDoubleEdit1);
    VclTest::TypeText("10");
    VclTest::ProcessMessages();
    shelltest::Screenshot(window, "value_growth_540_correction");

    const std::string text = ValueAndRead("value_growth_540_corrected_report");
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : U(BoxText(0)));
    EXPECT_TRUE(Input()->GetBool("KP.Is korekce KP"));
    EXPECT_DOUBLE_EQ(Input()->GetDouble("KP.Korekce KP"), 10.0);
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 5696.0 + 6710.0 + 858.0);
    for (const char* line : {"Celkem ovocné dřeviny\t\t5 696,- Kč", "Celkem chmelnice\t\t6 710,- Kč",
                             "Celkem okrasné rostliny\t\t858,- Kč", "Cena porostů celkem\t\t13 264,- Kč",
                             "Koeficient prodejnosti podle § 47 odst. 7:\t\t1,1000",
                             "Korekce koeficientu Kp znalcem:\t\t10,0 %", "Zdůvodnění korekce koeficientu Kp:",
                             "Sad u obce, dobrá poptávka", "Koeficient prodejnosti Kp\t\t× 1,1000",
                             "Koeficient prodejnosti Kp upravený znalcem:\t\t1,1000"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << U(text);
    // The valuer's Kp is not given out as the annex's.
    EXPECT_EQ(text.find("Kp (příloha č. 36)"), std::string::npos) << U(text);
    // No KP of 1 is printed beside the corrected one.
    EXPECT_EQ(text.find("1,0000"), std::string::npos) << U(text);
}

}  // namespace
