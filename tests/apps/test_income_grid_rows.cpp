// The income grids as the valuer uses them, with the mouse and the keys: a
// row is started in the new row, its cells are entered in any order, and a
// row left empty does not stay behind looking like the new row. F9 names a
// row without its income by its list and place.
#include <cmath>
#include <string>

#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/lists/KaGrid.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FVynosFrame.h"
#include "methods/VynosovaMetoda.h"

using valuetest::Printed;
using valuetest::U;
using vestora_test::Raw;
using valuetest::ValueWalkTest;

namespace {

class IncomeGridRowsTest : public ValueWalkTest {
protected:
    // A click into a cell of the grid.
    void ClickCell(TKaGrid* g, int col, int row)
    {
        const TRect r = g->CellRect(col, row);
        VclTest::Click(g, r.left + 5, (r.top + r.bottom) / 2);
        Settle();
    }
    TFVynosFrame* OpenUsualIncomes()
    {
        TFVynosFrame* f = Open<TFVynosFrame>("Výnosová metoda ", 10);
        if (!f)
            return nullptr;
        TKaDataObject* in = Input();
        in->SetByte("Oceneni", 1);
        in->SetByte("Druh kap", 8);
        in->SetBool("Is auto poz", false);
        in->SetBool("Is auto stavba", false);
        auto* row = new TKaDataClassObject(&DC_VYNOS_ITEM);
        row->SetString("Nazev", "Nájem bytů");
        row->SetDouble("Hodnota", 120000.0);
        in->GetList("Vynosy")->Insert(row);
        if (!ReopenWindow())
            return nullptr;
        f = dynamic_cast<TFVynosFrame*>(window->MethodFrame());
        if (f) {
            f->KaScrollBox1->ScrollInView(f->KaGrid2);
            Settle();
        }
        return f;
    }
    TKaList* Usual() { return Input()->GetList("Vynosy obvykle"); }
};

// A name typed into the new row adds a row; the name taken back and the
// row left without anything in it (a click into the other grid), the row is
// dropped: the list stays empty and the grid shows only its new row.
TEST_F(IncomeGridRowsTest, ARowLeftEmptyIsDropped)
{
    TFVynosFrame* f = OpenUsualIncomes();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->KaPanel3->Visible());
    TKaGrid* g = f->KaGrid2;
    ClickCell(g, 1, g->RowCount() - 1);
    VclTest::TypeText("x");
    Settle();
    ASSERT_EQ(Usual()->GetSize(), 1);
    VclTest::PressKey(VK_BACK);
    Settle();
    VclTest::PressKey(VK_TAB);
    Settle();
    EXPECT_EQ(Usual()->GetSize(), 1);
    EXPECT_EQ(g->RowCount(), 2);
    ClickCell(f->KaGrid1, 1, 0);
    Settle();
    EXPECT_EQ(Usual()->GetSize(), 0);
    EXPECT_EQ(g->RowCount(), 1);
    EXPECT_TRUE(boxes.texts.empty()) << U(BoxTexts());
}

// The way: a name typed in the new row, Tab into "Výměra", a click
// on "Výnos" and the income typed. No box stops the valuer ("Hodnota musí
// být zadána."), the keys land in "Výnos" of the same row and make no new
// row; the area stays empty.
TEST_F(IncomeGridRowsTest, ARowsCellsAreEnteredInAnyOrder)
{
    TFVynosFrame* f = OpenUsualIncomes();
    ASSERT_NE(f, nullptr);
    TKaGrid* g = f->KaGrid2;
    ClickCell(g, 1, g->RowCount() - 1);
    VclTest::TypeText("Sklad");
    Settle();
    VclTest::PressKey(VK_TAB);
    Settle();
    EXPECT_EQ(g->Col(), 3);
    ClickCell(g, 8, 0);
    EXPECT_TRUE(boxes.texts.empty()) << U(BoxTexts());
    VclTest::TypeText("12000");
    Settle();
    ClickCell(g, 1, 0);
    ASSERT_EQ(Usual()->GetSize(), 1);
    TKaDataObject* row = Usual()->GetItem(0)->GetInternalData();
    EXPECT_EQ(Raw(row->GetString("Nazev")), "Sklad");
    EXPECT_DOUBLE_EQ(row->GetDouble("Hodnota"), 12000.0);
    EXPECT_TRUE(std::isnan(row->GetDouble("Vymera")));
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_TRUE(boxes.texts.empty()) << U(BoxTexts());
}

// A row with a name and no income: F9 refuses the object and names the
// list and the row.
TEST_F(IncomeGridRowsTest, ARowWithoutItsIncomeIsNamedByItsListAndPlace)
{
    TFVynosFrame* f = OpenUsualIncomes();
    ASSERT_NE(f, nullptr);
    TKaGrid* g = f->KaGrid2;
    ClickCell(g, 1, g->RowCount() - 1);
    VclTest::TypeText("Sklad");
    Settle();
    ClickCell(f->KaGrid1, 1, 0);
    ASSERT_EQ(Usual()->GetSize(), 1);
    Value(true);
    const std::string all = BoxTexts();
    EXPECT_NE(all.find("není vyplněn výnos v 1. řádku („Sklad“) seznamu „Výnosy s nepronajatých částí (obvyklé "
                       "nájemné)“"),
              std::string::npos)
        << U(all);
}

}  // namespace
