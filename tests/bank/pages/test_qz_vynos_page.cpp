// Pages 8 and 18 "Výnosová metoda" in the estimate's window: the conversions
// between monthly rent, rent per m2 and yearly rent in a line, the totals
// after each change, the cost kinds, and the copy into the future state.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "bank/pages/FQZVynos.h"
#include "QZPageWindow.h"

namespace {

using qzpages::EstimateWindow;
using qzpages::NoValue;
using vestora_test::Raw;

class YieldPage : public EstimateWindow {
protected:
    void SetUp() override
    {
        EstimateWindow::SetUp();
        // The title page's choice: the estimate is valued by its yield too.
        Estimate()->SetBool("Is Výnosová metoda", true);
    }
    TFQZVynos* Open(bool future = false)
    {
        auto* page = dynamic_cast<TFQZVynos*>(
            Show(future ? QZ_PAGE_VYNOSOVA_F : QZ_PAGE_VYNOSOVA, future ? 1 : 0, 0));
        EXPECT_NE(page, nullptr);
        return page;
    }
    TKaDataObject* Income(bool future = false)
    {
        return Estimate()->GetDataObject(future ? "Výnosová metoda F" : "Výnosová metoda");
    }
    TKaDataObject* AddLine(const char* name, const char* area, bool future = false)
    {
        auto* line = new TKaDataClassObject(&DC_QZ_VYNOS_ITEM);
        Income(future)->GetList("Výnosy")->Insert(line);
        line->SetString("Název", name);
        line->SetExpression("Plocha", TKaExpression(area));
        return line;
    }
};

TEST_F(YieldPage, RentsConvertInALine)
{
    TKaDataObject* office = AddLine("kancelář", "");
    TFQZVynos* page = Open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->LoadFromSSButton->Visible()) << "the current state has nothing to take";
    EXPECT_EQ(Income()->GetByte("Stav"), 0);

    // 50 m2 at 1 200 Kč/m2 a year: 60 000 a year.
    TypeCell(page->KaSheet1, 2, 0, "50");
    TypeCell(page->KaSheet1, 6, 0, "1200");
    EXPECT_DOUBLE_EQ(office->GetDouble("Roční nájem"), 60000.0);
    EXPECT_TRUE(NoValue(office->GetDouble("Měsíční nájem")));
    VclTest::ProcessMessages();
    // The line shows the yearly rent (in its editor while the line is edited).
    TGridCell* yearly = page->KaSheet1->GetLine(0)->Cell(8);
    EXPECT_EQ(Raw(yearly->Editor() ? yearly->Editor()->Text() : yearly->Text()), "60\xA0" "000");
    // The totals follow at once.
    EXPECT_DOUBLE_EQ(Income()->GetDouble("Hrubý výnos"), 60000.0);
    EXPECT_EQ(Shown(page->KaDoubleEditHruby), "60\xA0" "000");

    // A monthly rent of 4 999.6: 59 995 a year, no rent per m2.
    TypeCell(page->KaSheet1, 4, 0, "4999.6");
    EXPECT_DOUBLE_EQ(office->GetDouble("Měsíční nájem"), 4999.6);
    EXPECT_DOUBLE_EQ(office->GetDouble("Roční nájem"), 59995.0);
    EXPECT_TRUE(NoValue(office->GetDouble("Roční nájem m2")));

    // A changed area recomputes from the rent per m2 only.
    TypeCell(page->KaSheet1, 2, 0, "40");
    EXPECT_DOUBLE_EQ(office->GetDouble("Roční nájem"), 59995.0);

    // 100 000 a year over 33 m2: 8 333 a month, 3 030 per m2.
    TypeCell(page->KaSheet1, 2, 0, "33");
    TypeCell(page->KaSheet1, 8, 0, "100000");
    EXPECT_DOUBLE_EQ(office->GetDouble("Měsíční nájem"), 8333.0);
    EXPECT_DOUBLE_EQ(office->GetDouble("Roční nájem m2"), 3030.0);
    EXPECT_DOUBLE_EQ(Income()->GetDouble("Hrubý výnos"), 100000.0);
    Shot("qz_vynos_page");
}

TEST_F(YieldPage, WithoutAnAreaTheOtherRentsStay)
{
    const char* areas[] = {"0", "10/0", "0.004"};
    for (const char* area : areas) {
        Income()->GetList("Výnosy")->Clear();
        TKaDataObject* line = AddLine("sklad", area);
        line->SetDouble("Měsíční nájem", 1000.0);
        line->SetDouble("Roční nájem m2", 500.0);
        TFQZVynos* page = Open();
        ASSERT_NE(page, nullptr);
        TypeCell(page->KaSheet1, 8, 0, "24000");
        EXPECT_DOUBLE_EQ(line->GetDouble("Roční nájem"), 24000.0) << area;
        EXPECT_DOUBLE_EQ(line->GetDouble("Měsíční nájem"), 1000.0) << area;
        EXPECT_DOUBLE_EQ(line->GetDouble("Roční nájem m2"), 500.0) << area;
    }
}

TEST_F(YieldPage, CostKindsAndTheFutureCopy)
{
    AddLine("byt 1", "60")->SetDouble("Roční nájem", 120000.0);
    AddLine("byt 2", "45")->SetDouble("Roční nájem", 90000.0);
    Income()->SetByte("Pojištění typ", 1);
    // Current and future state valued apart.
    Estimate()->SetDword("Typ stavby", 4);
    TFQZVynos* page = Open(true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Income(true)->GetByte("Stav"), 1);
    EXPECT_TRUE(page->LoadFromSSButton->Visible());
    EXPECT_EQ(Income(true)->GetList("Výnosy")->GetSize(), 0);

    VclTest::Click(page->LoadFromSSButton, 20, 10);
    VclTest::ProcessMessages();
    TKaList* copied = Income(true)->GetList("Výnosy");
    ASSERT_EQ(copied->GetSize(), 2);
    EXPECT_EQ(Raw(copied->GetItem(1)->GetInternalData()->GetString("Název")), "byt 2");
    EXPECT_NE(copied->GetItem(0), Income()->GetList("Výnosy")->GetItem(0)) << "a copy";
    EXPECT_EQ(Income(true)->GetByte("Stav"), 1);
    EXPECT_EQ(Income(true)->GetByte("Pojištění typ"), 1);
    EXPECT_EQ(Raw(page->KaLabelPojisteni->Caption()), "%");
    EXPECT_EQ(page->KaDoubleEditPojisteni->DecimalPlaces(), 2);
    EXPECT_DOUBLE_EQ(Income(true)->GetDouble("Hrubý výnos"), 210000.0);
    Shot("qz_vynos_future");

    // Insurance as an amount again: "Kč", whole crowns, no upper limit,
    // a negative amount refused.
    std::int32_t amount = 0;
    page->KaSelection1->SetData(&amount, sopWrite);
    VclTest::ProcessMessages();
    EXPECT_EQ(Raw(page->KaLabelPojisteni->Caption()), "Kč");
    EXPECT_EQ(page->KaDoubleEditPojisteni->DecimalPlaces(), 0);
    Type(page->KaDoubleEditPojisteni, "12000");
    EXPECT_DOUBLE_EQ(Income(true)->GetDouble("Pojištění"), 12000.0);
    Type(page->KaDoubleEditPojisteni, "-5");
    EXPECT_DOUBLE_EQ(Income(true)->GetDouble("Pojištění"), 12000.0);
    ASSERT_FALSE(refusals.Boxes.empty());
    EXPECT_EQ(Raw(refusals.Boxes.back().Text), "Zadaná hodnota musí být kladná.");
}

}  // namespace
