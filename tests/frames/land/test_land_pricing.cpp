// What the valuer enters on the land frames is what the land calculation
// prices: the worked cases of the land method entered through the frames'
// grids, edits and radio buttons, priced by the method's own calculation
// (what "Ocenit objekt" runs).
#include "Kalix/controls/KaCheckBox.h"
#include "Kalix/controls/KaRadioGroup.h"
#include "methods/Pozemky.h"
#include "model/MethodPriceResult.h"
#include "LandFixture.h"

using landtest::LandFixture;
using vestora_test::Raw;
using vestora_test::Screenshot;

namespace {

// Drives the land frame as a user would and compares the stored input and the calculated results
// with known figures. A test opens the frame for a decree, fixes the location coefficient, types
// into grids and edits, then calls Price(), which runs the calculation on the fixture's current
// method. Result() reads that same method, so figures are up to date only after Price() has run
// again. The last test points the method at a second object and compares the two prices.
class LandPricingTest : public LandFixture {
protected:
    double Price()
    {
        // A fresh record for each run, so a second Price() in one test starts without values from
        // the first.
        record = MethodPriceResult();
        return method->Calculate(record);
    }
    TKaDataObject* Result() { return method->GetResultData(); }
    // The location coefficient of the worked cases: chosen by hand, none
    // ticked, Ki 1 (the municipality of the review has no Kp values).
    void NeutralKP()
    {
        Input()->SetBool("KP.No automaticky KP", true);
        Input()->SetDouble("KP.Val Ki", 1.0);
    }
    // Toggles the check box in a cell, so a second call on the same cell would clear it again. The
    // ASSERT macros leave this helper but not the calling test, which is why the tests check the
    // stored flag afterwards.
    void Tick(TKaGrid* g, int col, int row)
    {
        g->SetFocus();
        // The cell must be selected and the messages processed before Editor() can be expected to
        // give that cell's check box.
        ASSERT_TRUE(g->NewSelection(col, row));
        VclTest::ProcessMessages();
        auto* box = dynamic_cast<TKaCheckBox*>(g->Editor());
        ASSERT_NE(box, nullptr);
        box->SetChecked(!box->GetChecked());
        // The box was changed from code, so the grid is told to store the cell explicitly.
        g->SetData(col, row);
        VclTest::ProcessMessages();
    }
    MethodPriceResult record;
};

TEST_F(LandPricingTest, FirstAdjustmentsAndBpejOf640)
{
    TFPozemkyFrameBase* f = Open(10, 100.0, 3.0);
    ASSERT_NE(f, nullptr);
    NeutralKP();
    f->ShowTab(1);
    TypeIntoCell(f->KaGrid2, 7, 0, "100");
    ASSERT_EQ(Count("Stav1"), 1);
    EXPECT_EQ(Row("Stav1", 0)->GetByte("Typ"), 0);
    EXPECT_TRUE(Enter(f, "Stav1 srazky.#23", "5"));
    EXPECT_TRUE(Enter(f, "Stav1 srazky.#24", "3"));
    EXPECT_TRUE(Enter(f, "Stav1 srazky.#26", "2"));
    Price();
    // 5 + 3 + 2 = 10; the entries add up with a positive sign.
    EXPECT_EQ(Result()->GetInt16("First value"), 10);
    // This entry counts downwards: 10 - 20 gives the -10 expected below.
    EXPECT_TRUE(Enter(f, "Stav1 srazky.#21", "20"));
    f->ShowTab(4);
    TypeIntoCell(f->KaGrid1, 5, 0, "1000");
    TypeIntoCell(f->KaGrid1, 8, 0, "100");
    EXPECT_DOUBLE_EQ(Row("Zem", 0)->GetDouble("Jedn cena"), 12.52);
    Price();
    EXPECT_EQ(Result()->GetInt16("First value"), -10);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("C srazka"), -10.0);
    // 10000 for the plot less 10 % is 9000.
    EXPECT_DOUBLE_EQ(Result()->GetDouble("K cena 1"), 9000.0);
    // 1000 at the unit price of 12.52.
    EXPECT_DOUBLE_EQ(Row("Zem", 0)->GetDouble("Item cena"), 12520.0);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("Zem cena U"), 12520.0);
    // The frame shows the price the calculation wrote once it is read again.
    f->KaGrid1->GetData();
    EXPECT_EQ(Raw(f->KaGrid1->Cells(10, 0)), "12,52");
}

TEST_F(LandPricingTest, MunicipalityClassOf127)
{
    TFPozemkyFrameBase* f = Open(4);
    ASSERT_NE(f, nullptr);
    NeutralKP();
    f->ShowTab(1);
    TypeIntoCell(f->KaGrid2, 7, 0, "10");
    auto* prague = dynamic_cast<TKaRadioButton*>(f->FindComponent("KaGroupBox1R1"));
    ASSERT_NE(prague, nullptr);
    prague->Click();
    VclTest::ProcessMessages();
    EXPECT_EQ(Input()->GetByte("Stav1 srazky B"), 1);
    Price();
    EXPECT_EQ(Result()->GetInt16("First value"), -60);
    EXPECT_DOUBLE_EQ(Result()->GetDouble("C srazka"), -60.0);
    // 1000 less 60 % leaves 400.
    EXPECT_DOUBLE_EQ(Result()->GetDouble("K cena 1"), 400.0);
}

TEST_F(LandPricingTest, OtherBuildingLandOf173)
{
    TFPozemkyFrameBase* f = Open(5);
    ASSERT_NE(f, nullptr);
    NeutralKP();
    f->ShowTab(3);
    TKaGrid* g = f->KaGrid3;
    TypeIntoCell(g, 7, 0, "10");
    ChooseKind(g, 0, 3);
    TypeIntoCell(g, 10, 0, "123");
    TypeIntoCell(g, 7, 1, "10");
    ChooseKind(g, 1, 0);
    Tick(g, 12, 1);
    EXPECT_TRUE(Row("Stav3", 1)->GetBool("Min"));
    TypeIntoCell(g, 7, 2, "10");
    ChooseKind(g, 2, 1);
    ASSERT_EQ(Count("Stav3"), 3);
    Price();
    // The typed unit price is used: 10 at 123.
    EXPECT_DOUBLE_EQ(Row("Stav3", 0)->GetDouble("Item cena"), 1230.0);
    EXPECT_DOUBLE_EQ(Row("Stav3", 1)->GetDouble("Jcena"), 40.0);
    EXPECT_DOUBLE_EQ(Row("Stav3", 2)->GetDouble("Jcena"), 50.0);
    // The other two rows have an area of 10 too, so 40 and 50 give 400 and 500.
    EXPECT_DOUBLE_EQ(Result()->GetDouble("K cena 3"), 1230.0 + 400.0 + 500.0);
    Screenshot(window, "land_frame_173_other_building_land");
}

TEST_F(LandPricingTest, PartlyBuiltUpLandOf452)
{
    TFPozemkyFrameBase* f = Open(9);
    ASSERT_NE(f, nullptr);
    NeutralKP();
    f->ShowTab(1);
    TKaGrid* g = f->KaGrid2;
    TypeIntoCell(g, 7, 0, "50");
    ChooseKind(g, 0, 1);
    TypeIntoCell(g, 13, 0, "20");
    Price();
    EXPECT_TRUE(Row("Stav1", 0)->GetBool("Is double line"));
    EXPECT_DOUBLE_EQ(Row("Stav1", 0)->GetDouble("Item cena"), 2800.0);
    Tick(g, 15, 0);
    EXPECT_TRUE(Row("Stav1", 0)->GetBool("Min"));
    Price();
    // The flag changes the same row from 2800 to 3200, so the price must be calculated again after
    // the tick.
    EXPECT_DOUBLE_EQ(Row("Stav1", 0)->GetDouble("Item cena"), 2000.0 + 1200.0);
}

// Every decree: a plot and a deduction entered on the frame price as the
// same input built directly.
TEST_F(LandPricingTest, EveryDecreePricesWhatTheFrameStored)
{
    for (unsigned char d = 1; d <= 10; ++d) {
        // Cast to int so that a failure names the decree as a number and not as a character.
        SCOPED_TRACE(int(d));
        TFPozemkyFrameBase* f = Open(d, 200.0, 4.0);
        ASSERT_NE(f, nullptr);
        NeutralKP();
        f->ShowTab(1);
        TypeIntoCell(f->KaGrid2, 7, 0, "40");
        EXPECT_TRUE(Enter(f, "Stav1 srazky.#0", "10"));
        f->ShowTab(6);
        TypeIntoCell(f->KaGrid5, 7, 0, "30");
        const double framePrice = Price();
        // Read before the method is switched, because Result() follows the current method.
        const double stav1 = Result()->GetDouble("K cena 1");

        TKaMethod* entered = method;
        TKaObject* other = review->GetAlternative(0)->AddObject(
            GetDecreeReviewType(d)->FindSectionByGroup("SG_POZEMKY"));
        // From here the helpers work on the second object, so the coefficient has to be set again.
        method = other->GetMethod(0);
        NeutralKP();
        auto add = [this](const char* list, double area) {
            TKaDataObject* row = AddLandRow(method, list);
            row->SetDouble("Rozloha", area);
        };
        add("Stav1", 40.0);
        add("Jine", 30.0);
        Input()->SetByte("Stav1 srazky.%", 10, 0);
        EXPECT_DOUBLE_EQ(Price(), framePrice);
        EXPECT_DOUBLE_EQ(Result()->GetDouble("K cena 1"), stav1);
        // Two zero prices would also be equal; this rules that out.
        EXPECT_GT(framePrice, 0.0);
        // Gives the fixture its own method back before the next decree is opened.
        method = entered;
    }
}

}  // namespace
