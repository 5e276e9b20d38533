// Land valued the way a new user values it: a review of the decree, its land
// object opened in an object window the way the program opens it, a plot of
// building land and an agricultural parcel by its BPEJ code typed into the
// land frame, and F9 pressed in the window: the report of the land method
// shows with the prices of the land method's worked cases, and the status
// bar carries the total.
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaPageControl.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/buildings/FVPodilFrame.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "frames/land/LandFixture.h"
#include "methods/Pozemky.h"
#include "ValueSupport.h"
#include "support/TestStrings.h"

using landtest::LandFixture;
using valuetest::ActiveTextWindow;
using valuetest::PressF9;
using valuetest::PricePanel;
using valuetest::SetUpReporter;
using valuetest::TextOf;
using valuetest::U;
using vestora_test::Raw;

namespace {

class ValueLandTest : public LandFixture {
protected:
    void SetUp() override
    {
        LandFixture::SetUp();
        // Naming the land method's data class links the method in, and with
        // it its variants, as in the program.
        TKaDataClass::RegisterDataClass(&DC_POZEMKY);
        FreeOptions();
        SetUpReporter(main);
    }
    void TearDown() override
    {
        // The object window leaves the application's records before it goes.
        if (window && KalixBasedApplication)
            KalixBasedApplication->DeleteWnd(window);
        LandFixture::TearDown();
        FreeOptions();
    }

    // The location coefficient set by hand: "Nestanovovat koeficient Kp a
    // Ki automaticky" ticked with no category, Ki 1 typed (the review's
    // municipality has no Kp values, so Kp is 1).
    void KpByHand(TFPozemkyFrameBase* f)
    {
        f->KaPageControl1->SetActivePage(f->TabSheet[0]);
        VclTest::ProcessMessages();
        ASSERT_NE(f->FKPFrame1, nullptr);
        TKaCheckBox* box = f->FKPFrame1->KaCheckBox1;
        VclTest::Click(box, 5, 5);
        VclTest::ProcessMessages();
        ASSERT_TRUE(Input()->GetBool("KP.No automaticky KP"));
        if (f->FKPFrame1->KaDoubleEdit2 && f->FKPFrame1->KaDoubleEdit2->Visible()) {
            f->FKPFrame1->KaDoubleEdit2->SetText("1");
            ASSERT_TRUE(f->FKPFrame1->KaDoubleEdit2->SetData(nullptr, sopWrite));
        }
    }

    // Types into a grid cell and leaves the editor pending, as a user who
    // presses F9 straight after typing.
    void TypePending(TKaGrid* g, int col, int row, const char* text)
    {
        g->SetFocus();
        ASSERT_TRUE(g->NewSelection(col, row));
        VclTest::ProcessMessages();
        VclTest::TypeText(text);
        VclTest::ProcessMessages();
    }

    // The one box F9 shows before the report: the review's municipality
    // has no row in the decree's Kp table, so Kp 1 is used.
    void ExpectOnlyTheKpWarning()
    {
        ASSERT_EQ(boxes.boxes.size(), 1u);
        const std::string t(boxes.boxes[0].Text.c_str(), boxes.boxes[0].Text.Length());
        EXPECT_NE(t.find("obec s kódem 999999 chybí v tabulce"), std::string::npos) << U(t);
        EXPECT_EQ(boxes.boxes[0].Flags & 0xF0u, unsigned(KaBox::IconInformation));
    }

    // F9, then the report window's text; fails when nothing was shown.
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
};

// 640/2004: 100 m² of building land at 100 Kč/m² with the adjustments of the
// worked case (5 + 3 + 2 - 20 = -10 %) gives 9 000 Kč; 1 000 m² of BPEJ 00100
// at 12,52 Kč/m² gives 12 520 Kč.
TEST_F(ValueLandTest, BuildingAndAgriculturalLandOf640)
{
    TFPozemkyFrameBase* f = Open(10, 100.0, 3.0);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    KpByHand(f);
    f->ShowTab(1);
    TypeIntoCell(f->KaGrid2, 3, 0, "Zahrada");
    TypeIntoCell(f->KaGrid2, 7, 0, "100");
    ASSERT_EQ(Count("Stav1"), 1);
    EXPECT_TRUE(Enter(f, "Stav1 srazky.#23", "5"));
    EXPECT_TRUE(Enter(f, "Stav1 srazky.#24", "3"));
    EXPECT_TRUE(Enter(f, "Stav1 srazky.#26", "2"));
    EXPECT_TRUE(Enter(f, "Stav1 srazky.#21", "20"));
    f->ShowTab(4);
    TypeIntoCell(f->KaGrid1, 5, 0, "1000");
    // The BPEJ code is still in its cell's editor when F9 comes.
    TypePending(f->KaGrid1, 8, 0, "00100");

    const std::string text = ValueAndRead("value_land_640_report");
    ExpectOnlyTheKpWarning();
    ASSERT_EQ(Count("Zem"), 1);
    EXPECT_EQ(Row("Zem", 0)->GetDword("Kod BPEJ"), 100u);
    // The grid shows the code's five digits, as typed.
    EXPECT_EQ(Raw(f->KaGrid1->Cells(8, 0)), "00100");
    EXPECT_DOUBLE_EQ(Row("Zem", 0)->GetDouble("Jedn cena"), 12.52);
    // F9 values a view of the review: the rows' prices are the report's
    // (below); the document keeps what was typed.
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 21520.0);
    EXPECT_EQ(PricePanel(main), "CC = 21 520 Kč");
    EXPECT_NE(text.find("Stavební pozemky podle § 28"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Zahrada"), std::string::npos) << U(text);
    // The plot at its adjusted unit price, the parcel at its BPEJ price.
    EXPECT_NE(text.find("Zahrada\t100,00 m2 × 90,00 Kč/m2\t9 000,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Zemědělské pozemky podle § 29"), std::string::npos) << U(text);
    // The parcel on whole m², as the calculation prices it.
    // Its description on a line of its own, the figures under it in their
    // columns (a long description would run into them).
    EXPECT_NE(text.find("\tBPEJ 00100 (základní cena 12,52 Kč/m2)\r\n\t\t1 000 m2 × 12,52 Kč/m2\t12 520,- Kč"),
              std::string::npos)
        << U(text);
    EXPECT_NE(text.find("Cena pozemků celkem\t\t21 520,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Koeficient prodejnosti Kp (příloha č. 36):\t1,0000"), std::string::npos) << U(text);
    shelltest::Screenshot(main, "value_land_640_main");
}

// 127/1999: 10 m² of building land in Prague's class (-60 %) at 100 Kč/m²
// gives 400 Kč; 500 m² of BPEJ 00110 at 11,10 Kč/m² gives 5 550 Kč.
TEST_F(ValueLandTest, BuildingAndAgriculturalLandOf127)
{
    TFPozemkyFrameBase* f = Open(4, 100.0, 3.0);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    KpByHand(f);
    f->ShowTab(1);
    TypeIntoCell(f->KaGrid2, 7, 0, "10");
    auto* prague = dynamic_cast<TKaRadioButton*>(f->FindComponent("KaGroupBox1R1"));
    ASSERT_NE(prague, nullptr);
    prague->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(Input()->GetByte("Stav1 srazky B"), 1);
    f->ShowTab(4);
    TypeIntoCell(f->KaGrid1, 8, 0, "00110");
    TypePending(f->KaGrid1, 5, 0, "500");

    const std::string text = ValueAndRead("value_land_127_report");
    ExpectOnlyTheKpWarning();
    ASSERT_EQ(Count("Zem"), 1);
    EXPECT_DOUBLE_EQ(Row("Zem", 0)->GetDouble("Rozloha"), 500.0);
    EXPECT_DOUBLE_EQ(Row("Zem", 0)->GetDouble("Jedn cena"), 11.10);
    // F9 values a view of the review: the rows' prices are the report's
    // (below); the document keeps what was typed.
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 5950.0);
    EXPECT_EQ(PricePanel(main), "CC = 5 950 Kč");
    EXPECT_NE(text.find("Stavební pozemky podle § 23"), std::string::npos) << U(text);
    EXPECT_NE(text.find("10,00 m2 × 40,00 Kč/m2\t400,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("v hlavním městě Praze\t-60 %"), std::string::npos) << U(text);
    EXPECT_NE(text.find("500 m2 × 11,10 Kč/m2\t5 550,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Cena zemědělských pozemků\t\t5 550,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Cena pozemků celkem\t\t5 950,- Kč"), std::string::npos) << U(text);
}

// 540/2002, the municipality missing from the decree's KP table: land that
// KP prices (building land) tells the gap in F9's box and in the report;
// an agricultural parcel alone, which KP does not touch, tells nothing of
// KP and is valued without a box: 1 000 m² of BPEJ 00100 at 12,52 Kč/m².
TEST_F(ValueLandTest, TheKPGapIsToldOnlyWhereKPPricesARow)
{
    TFPozemkyFrameBase* f = Open(8, 100.0, 3.0);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    f->ShowTab(4);
    TypeIntoCell(f->KaGrid1, 5, 0, "1000");
    TypeIntoCell(f->KaGrid1, 8, 0, "00100");
    const std::string field = "Koeficient prodejnosti KP: obec s kódem 999999 chybí v tabulce";
    const std::string text = ValueAndRead("value_land_540_agricultural_report");
    EXPECT_TRUE(boxes.boxes.empty()) << (boxes.boxes.empty() ? "" : U(std::string(boxes.boxes[0].Text.c_str())));
    EXPECT_EQ(text.find(field), std::string::npos) << U(text);
    EXPECT_NE(text.find("1 000 m2 × 12,52 Kč/m2\t12 520,- Kč"), std::string::npos) << U(text);

    // A plot of building land added: KP prices it, and the gap is told.
    KalixBasedApplication->ChangeActiveWnd(window);
    VclTest::ProcessMessages();
    f->ShowTab(1);
    TypeIntoCell(f->KaGrid2, 7, 0, "100");
    const std::string both = ValueAndRead("value_land_540_building_report");
    ExpectOnlyTheKpWarning();
    EXPECT_NE(both.find(field), std::string::npos) << U(both);
}

// 640/2004, a co-owner's quarter: 1 000 m² of building land at 1 500 Kč/m²
// (Kp and Ki 1 by hand) is 1 500 000 Kč for the whole parcel. The valuer
// ticks "Vlastnický podíl" on the frame's first tab and types 1 / 4: F9
// values the quarter, 1 500 000 / 4 = 375 000 Kč, and the report prints the
// whole parcel's total, then the share as every other method prints it.
// The tick taken off again, the same land is valued whole.
TEST_F(ValueLandTest, TheOwnershipShareTypedInTheFrameValuesTheShare)
{
    TFPozemkyFrameBase* f = Open(10, 1500.0, 3.0);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    KpByHand(f);
    f->ShowTab(1);
    TypeIntoCell(f->KaGrid2, 7, 0, "1000");
    ASSERT_EQ(Count("Stav1"), 1);

    // The share on the first tab: the box ticked with the mouse, the
    // numerator and the denominator typed, each left by Tab.
    f->KaPageControl1->SetActivePage(f->TabSheet[0]);
    VclTest::ProcessMessages();
    TFVPodilFrame* share = f->FVPodilFrame1;
    ASSERT_NE(share, nullptr);
    ASSERT_TRUE(share->KaCheckBox1->Visible());
    ASSERT_EQ(Raw(share->KaCheckBox1->Caption()), "Vlastnický podíl");
    VclTest::Click(share->KaCheckBox1, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_TRUE(Input()->GetBool("VPodil.Is vpodil"));
    for (TKaIntEdit* edit : {share->KaIntEdit1, share->KaIntEdit2}) {
        ASSERT_TRUE(edit->Visible());
        VclTest::Click(edit, 5, 5);
        VclTest::ProcessMessages();
        edit->SelectAll();
        VclTest::TypeText(edit == share->KaIntEdit1 ? "1" : "4");
        VclTest::PressKey(VK_TAB);
        VclTest::ProcessMessages();
    }
    EXPECT_EQ(Input()->GetDword("VPodil.Podil 1"), 1u);
    EXPECT_EQ(Input()->GetDword("VPodil.Podil 2"), 4u);
    shelltest::Screenshot(window, "value_land_share_frame");

    const std::string text = ValueAndRead("value_land_share_report");
    ExpectOnlyTheKpWarning();
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 375000.0);
    EXPECT_EQ(PricePanel(main), "CC = 375 000 Kč");
    EXPECT_NE(text.find("1 000,00 m2 × 1 500,00 Kč/m2\t1 500 000,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Cena pozemků celkem\t\t1 500 000,- Kč\r\n"
                        "Spoluvlastnický podíl\r\n"
                        "\tCena celé věci:\t1 500 000,- Kč\r\n"
                        "\tSpoluvlastnický podíl:\t1/4\r\n"
                        "\tCena podílu:\t375 000,- Kč"),
              std::string::npos)
        << U(text);

    // The tick taken off: the whole parcel again, no share printed.
    KalixBasedApplication->ChangeActiveWnd(window);
    VclTest::ProcessMessages();
    f->KaPageControl1->SetActivePage(f->TabSheet[0]);
    VclTest::ProcessMessages();
    VclTest::Click(share->KaCheckBox1, 5, 5);
    VclTest::ProcessMessages();
    ASSERT_FALSE(Input()->GetBool("VPodil.Is vpodil"));
    const std::string whole = ValueAndRead("value_land_no_share_report");
    EXPECT_DOUBLE_EQ(StatusRecord.TotalPrice, 1500000.0);
    EXPECT_NE(whole.find("Cena pozemků celkem\t\t1 500 000,- Kč"), std::string::npos) << U(whole);
    EXPECT_EQ(whole.find("Spoluvlastnický podíl"), std::string::npos) << U(whole);
}

}  // namespace
