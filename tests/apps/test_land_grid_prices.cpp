// The unit prices the land calculation writes into building-land, other-land
// and water rows, as the land grids show them: after F9 pressed in the
// object window and when the window opens, while the document keeps what it
// stores (looking at a valuation writes nothing). And the land report's
// coefficients Ki and Kp, printed with the groups whose prices they change.
#include <cstring>
#include <string>

#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaPageControl.h"
#include "frames/buildings/FKPFrame.h"
#include "frames/land/LandFixture.h"
#include "methods/Pozemky.h"
#include "platform/vcl/Streams.h"
#include "ValueSupport.h"

using landtest::LandFixture;
using valuetest::ActiveTextWindow;
using valuetest::PressF9;
using valuetest::SetUpReporter;
using valuetest::TextOf;
using valuetest::U;

namespace {

class LandGridPriceTest : public LandFixture {
protected:
    void SetUp() override
    {
        LandFixture::SetUp();
        TKaDataClass::RegisterDataClass(&DC_POZEMKY);
        FreeOptions();
        SetUpReporter(main);
    }
    void TearDown() override
    {
        if (window && KalixBasedApplication)
            KalixBasedApplication->DeleteWnd(window);
        LandFixture::TearDown();
        FreeOptions();
    }

    // Kp and Ki set by hand (the review's municipality has no Kp row): the
    // box ticked, Ki 1 typed.
    void LandGridKpByHand(TFPozemkyFrameBase* f)
    {
        f->KaPageControl1->SetActivePage(f->TabSheet[0]);
        VclTest::ProcessMessages();
        ASSERT_NE(f->FKPFrame1, nullptr);
        VclTest::Click(f->FKPFrame1->KaCheckBox1, 5, 5);
        VclTest::ProcessMessages();
        ASSERT_TRUE(Input()->GetBool("KP.No automaticky KP"));
        if (f->FKPFrame1->KaDoubleEdit2 && f->FKPFrame1->KaDoubleEdit2->Visible()) {
            f->FKPFrame1->KaDoubleEdit2->SetText("1");
            ASSERT_TRUE(f->FKPFrame1->KaDoubleEdit2->SetData(nullptr, sopWrite));
        }
    }

    // The review as its file would hold it.
    std::string LandGridBytes()
    {
        TMemoryStream s;
        review->Write(&s);
        return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
    }

    // The object's window closed and opened again, as the user reopens it.
    TFPozemkyFrameBase* LandGridReopen()
    {
        TKaObject* object = method->GetObject();
        if (window) {
            KalixBasedApplication->DeleteWnd(window);
            delete window;
            window = nullptr;
            VclTest::ProcessMessages();
        }
        window = OpenObjectWindow(object, nullptr, nullptr);
        if (!window)
            return nullptr;
        window->SetBounds(0, 0, 1100, 760);
        VclTest::ProcessMessages();
        return dynamic_cast<TFPozemkyFrameBase*>(window->MethodFrame());
    }

    std::string LandGridCell(TKaGrid* g, int col, int row) { return std::string(g->Cells(col, row).c_str()); }

    // F9 and the report window's text.
    std::string LandGridValue(const char* shot)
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

// 452/2003, building land 250 Kč/m², agricultural land 5 Kč/m² (class 0, no
// surcharge). A new row stores no unit price (0). The calculation prices an
// other-land row of § 31 odst. 3 from the agricultural price: (1 + 0/100) ×
// 5 = 5,00 Kč/m²; a building-land row of § 28 odst. 1 a 2 at the review's
// price, which the valuer raises to 300 Kč/m² after typing the row: 300,00.
// After F9 both cells show the calculation's prices; the rows keep what
// they store and the document neither changes nor counts as changed.
TEST_F(LandGridPriceTest, GridShowsTheCalculatedPricesAfterF9)
{
    TFPozemkyFrameBase* f = Open(9, 250.0, 5.0);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    LandGridKpByHand(f);
    f->ShowTab(1);
    TypeIntoCell(f->KaGrid2, 7, 0, "100");
    f->ShowTab(6);
    TypeIntoCell(f->KaGrid5, 7, 0, "200");
    ASSERT_EQ(Count("Stav1"), 1);
    ASSERT_EQ(Count("Jine"), 1);
    EXPECT_EQ(Row("Jine", 0)->GetByte("Typ"), 0);
    review->GetReviewData()->SetDouble("Cena SPoz", 300.0);

    const std::string before = LandGridBytes();
    review->Saved = true;
    const std::string text = LandGridValue("land_grid_prices_f9_report");
    // The report prices the rows at those prices.
    EXPECT_NE(text.find("100,00 m2 × 300,00 Kč/m2\t30 000,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("200,00 m2 × 1,50 Kč/m2\t300,- Kč"), std::string::npos) << U(text);

    KalixBasedApplication->ChangeActiveWnd(window);
    VclTest::ProcessMessages();
    f->ShowTab(1);
    VclTest::ProcessMessages();
    EXPECT_EQ(LandGridCell(f->KaGrid2, 10, 0), "300,00");
    f->ShowTab(6);
    VclTest::ProcessMessages();
    EXPECT_EQ(LandGridCell(f->KaGrid5, 10, 0), "5,00");
    shelltest::Screenshot(window, "land_grid_prices_after_f9");

    // Looking wrote nothing.
    EXPECT_EQ(LandGridBytes(), before);
    EXPECT_TRUE(review->Saved);
    EXPECT_DOUBLE_EQ(Row("Stav1", 0)->GetDouble("Jedn cena"), 0.0);
    EXPECT_DOUBLE_EQ(Row("Jine", 0)->GetDouble("Jedn cena"), 0.0);
}

// A land object stored with the unit prices of an earlier valuation (100
// Kč/m² on a building-land row and on a water row of § 32 odst. 6 (do 200
// m)) opened under a building-land price of 250 Kč/m²: the window opens on
// the prices the calculation uses, 250,00 for the building land and P_S =
// 250,00 for the pond (its coefficient 0,06 enters only its adjusted price),
// and opening it changes nothing in the document.
TEST_F(LandGridPriceTest, GridOpensOnTheCalculatedPrices)
{
    ASSERT_NE(Open(9, 250.0, 5.0), nullptr);
    TKaDataObject* plot = AddLandRow(method, "Stav1");
    TKaDataObject* pond = AddLandRow(method, "Vodni");
    ASSERT_NE(plot, nullptr);
    ASSERT_NE(pond, nullptr);
    plot->SetDouble("Rozloha", 100.0);
    plot->SetDouble("Jedn cena", 100.0);
    pond->SetByte("Typ", 0);
    pond->SetDouble("Rozloha", 50.0);
    pond->SetDouble("Jedn cena", 100.0);
    const std::string before = LandGridBytes();
    review->Saved = true;

    TFPozemkyFrameBase* f = LandGridReopen();
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    f->ShowTab(1);
    VclTest::ProcessMessages();
    EXPECT_EQ(LandGridCell(f->KaGrid2, 10, 0), "250,00");
    f->ShowTab(6);
    VclTest::ProcessMessages();
    EXPECT_EQ(LandGridCell(f->KaGrid6, 10, 0), "250,00");
    EXPECT_EQ(LandGridCell(f->KaGrid6, 7, 0), "50,00");
    shelltest::Screenshot(window, "land_grid_prices_opened");

    EXPECT_EQ(LandGridBytes(), before);
    EXPECT_TRUE(review->Saved);
    EXPECT_DOUBLE_EQ(plot->GetDouble("Jedn cena"), 100.0);
    EXPECT_DOUBLE_EQ(pond->GetDouble("Jedn cena"), 100.0);
}

// The coefficients Ki and Kp change the unit prices of the two building-land
// groups only. A price-map row (100 m² at 250 Kč/m² typed = 25 000 Kč) is
// priced without them, so its report names neither; a building-land row
// (100 m² at the review's 250 Kč/m², Ki and Kp 1) prints them in its group,
// before the rows they priced.
TEST_F(LandGridPriceTest, ReportPrintsKiAndKpOnlyWithTheBuildingLandTheyPrice)
{
    TFPozemkyFrameBase* f = Open(9, 250.0, 5.0);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    LandGridKpByHand(f);
    f->ShowTab(3);
    TypeIntoCell(f->KaGrid3, 7, 0, "100");
    ChooseKind(f->KaGrid3, 0, 3);
    ASSERT_EQ(Rule(f->KaGrid3, 10, 0), ecEditable);
    TypeIntoCell(f->KaGrid3, 10, 0, "250");
    ASSERT_DOUBLE_EQ(Row("Stav3", 0)->GetDouble("Jedn cena"), 250.0);

    std::string text = LandGridValue("land_grid_price_map_report");
    EXPECT_NE(text.find("Cenová mapa\t100,00 m2 × 250,00 Kč/m2\t25 000,- Kč"), std::string::npos) << U(text);
    EXPECT_NE(text.find("Cena pozemků celkem\t\t25 000,- Kč"), std::string::npos) << U(text);
    EXPECT_EQ(text.find("Koeficient změny cen Ki"), std::string::npos) << U(text);
    EXPECT_EQ(text.find("Koeficient prodejnosti Kp"), std::string::npos) << U(text);

    KalixBasedApplication->ChangeActiveWnd(window);
    VclTest::ProcessMessages();
    f->ShowTab(1);
    TypeIntoCell(f->KaGrid2, 7, 0, "100");
    text = LandGridValue("land_grid_building_land_report");
    const std::size_t group = text.find("Stavební pozemky podle § 28");
    const std::size_t ki = text.find("Koeficient změny cen Ki (příloha č. 35):\t1,0000");
    const std::size_t kp = text.find("Koeficient prodejnosti Kp (příloha č. 36):\t1,0000");
    const std::size_t row = text.find("100,00 m2 × 250,00 Kč/m2\t25 000,- Kč");
    const std::size_t other = text.find("Ostatní stavební pozemky");
    ASSERT_NE(group, std::string::npos) << U(text);
    ASSERT_NE(ki, std::string::npos) << U(text);
    ASSERT_NE(kp, std::string::npos) << U(text);
    ASSERT_NE(row, std::string::npos) << U(text);
    ASSERT_NE(other, std::string::npos) << U(text);
    EXPECT_LT(group, ki);
    EXPECT_LT(ki, kp);
    EXPECT_LT(kp, row);
    EXPECT_LT(row, other);
    // Printed once: not again after the price-map group.
    EXPECT_EQ(text.find("Koeficient změny cen Ki", ki + 1), std::string::npos) << U(text);
}

// A building plot of 100 m² in a municipality whose building land costs
// 3 000 Kč/m²: its price cell shows "3 000,00", the thousands grouped as in
// the report ("100,00 m2 × 3 000,00 Kč/m2\t300 000,- Kč"), and its area
// cell "100,00".
TEST_F(LandGridPriceTest, PriceCellsGroupTheThousands)
{
    TFPozemkyFrameBase* f = Open(9, 3000.0, 5.0);
    ASSERT_NE(f, nullptr);
    VclTest::ShowAndActivate(window);
    LandGridKpByHand(f);
    f->ShowTab(1);
    TypeIntoCell(f->KaGrid2, 7, 0, "100");
    const std::string text = LandGridValue("land_grid_prices_thousands_report");
    EXPECT_NE(text.find("100,00 m2 × 3 000,00 Kč/m2\t300 000,- Kč"), std::string::npos) << U(text);
    KalixBasedApplication->ChangeActiveWnd(window);
    VclTest::ProcessMessages();
    f->ShowTab(1);
    VclTest::ProcessMessages();
    EXPECT_EQ(LandGridCell(f->KaGrid2, 10, 0), "3\xA0" "000,00");
    EXPECT_EQ(LandGridCell(f->KaGrid2, 7, 0), "100,00");
    shelltest::Screenshot(window, "land_grid_prices_thousands");
}

}  // namespace
