// The income method whose costs rest on a structure priced with a stand-in
// of the statutory tables: the report F9 prints says what the structure's
// price rests on under the income's own figures, as the same building
// valued as its own object says it, and as the check box says it.
#include <string>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "ValueWalkFixture.h"
#include "frames/buildings/FVynosFrame.h"
#include "frames/buildings/NestedObjects.h"
#include "methods/BuildingElements.h"
#include "methods/VynosovaMetoda.h"
#include "model/DecreeIndex.h"
#include "support/StandardBuilding.h"

using valuetest::Printed;
using valuetest::U;
using valuetest::ValueWalkTest;

namespace {

class IncomeStructureGapsTest : public ValueWalkTest {
protected:
    // The income under the decree: a rent of 120 000 Kč a year, a block of
    // flats, the land rent of another owner, the costs from the structure
    // below over 30 years.
    TFVynosFrame* OpenIncome(unsigned char d)
    {
        TFVynosFrame* f = Open<TFVynosFrame>("Výnosová metoda ", d);
        if (!f)
            return nullptr;
        review->GetReviewData()->SetDouble("Koeficient K5", 1.0);
        TKaDataObject* in = Input();
        auto* rent = new TKaDataClassObject(&DC_VYNOS_ITEM);
        rent->SetString("Nazev", "Nájem bytů");
        rent->SetDouble("Hodnota", 120000.0);
        in->GetList("Vynosy")->Insert(rent);
        in->SetByte("Oceneni", 0);
        in->SetByte("Druh kap", 8);
        in->SetBool("Poz same owner", false);
        in->SetDouble("Najem poz", 1000.0);
        in->SetBool("Is auto stavba", true);
        in->SetWord("Zivotnost", 30);
        return f;
    }
    // "Budova J" for the depreciation, added to the cost list as its add
    // line adds a structure: a building of kind J (a block of flats, for
    // which the decree's table of the elements' shares has no row) in the
    // default municipality 110050, one storey of 10 × 10 m at 3 m, 300 m³,
    // two standard elements, 20 years of 100.
    void AddBuildingJ(TFVynosFrame* f, unsigned char d)
    {
        auto* row = new TKaDataClassObject(&DC_MULTI_ITEM);
        row->SetString("Nazev", "Budova J");
        Input()->GetList("Seznam")->Insert(row);
        TKaObject* nested = AddNestedObject(f, row, IncomeAdminDesc(d));
        ASSERT_NE(nested, nullptr);
        nested->GetData()->SetString("Name", "Budova J");
        TKaMethod* m = nested->GetMethod(0);
        ASSERT_NE(m, nullptr);
        TKaMVariant* building = TKaRegReviewHierarchy::FindVariant((std::string("Budova ") + DecreeShortNumber(d)).c_str());
        ASSERT_NE(building, nullptr);
        m->SetVariant(building);
        TKaDataObject* in = m->GetInputData();
        in->SetDword("Typ", 9);
        vestora_test::FillStandardBuilding(in, "10*10", "10*10*3");
        TKaDataObject* wear = in->GetDataObject("Opotrebeni");
        wear->SetByte("Opotrebeni typ", 0);
        wear->SetWord("Stari", 20);
        wear->SetWord("Dalsi zivotnost", 80);
        wear->SetWord("Celkova zivotnost", 100);
    }
};

// Under 540/2002 the building is priced with KP 1,000 (no row of the
// municipality 110050) and with kind A's shares (kind J has none); under
// 640/2004 the municipality has its KP, and kind A's shares stand in. The
// report prints each stand-in once, named as the structure's, before the
// income value; F9's box says the same.
TEST_F(IncomeStructureGapsTest, TheReportNamesTheStandInsTheStructuresPriceRestsOn)
{
    const struct {
        unsigned char decree;
        const char* number;
        bool kpGap;
    } cases[] = {{8, "540/2002", true}, {10, "640/2004", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        TFVynosFrame* f = OpenIncome(c.decree);
        ASSERT_NE(f, nullptr);
        AddBuildingJ(f, c.decree);
        ASSERT_NE(ReopenWindow(), nullptr);
        const Printed p = Value(true);
        ASSERT_FALSE(p.text.empty()) << U(BoxTexts());
        // The structure is counted: its cost price gives the depreciation.
        EXPECT_GT(p.Amount("\t   z toho odpisy"), 0.0) << U(p.text);
        const std::string prefix = "Upozornění: Nákladové ocenění - stavby - ";
        const std::string shares = prefix + "Podíly konstrukcí a vybavení: v tabulce vyhlášky " +
                                   std::string(c.number) +
                                   " Sb. chybí řádek druhu „J. domy vícebytové (typové)“, použity podíly druhu „A. zdravotní péče“.";
        const std::string kp = prefix + "Koeficient prodejnosti KP: obec s kódem 110050 chybí v tabulce vyhlášky " +
                               std::string(c.number) + " Sb., použito KP = 1,000.";
        EXPECT_EQ(p.Count(shares), 1u) << U(p.text);
        EXPECT_EQ(p.Count(kp), c.kpGap ? 1u : 0u) << U(p.text);
        EXPECT_EQ(p.Count(prefix), c.kpGap ? 2u : 1u) << U(p.text);
        // Under the income's figures, before its value.
        EXPECT_LT(p.text.find("Míra kapitalizace"), p.text.find(shares)) << U(p.text);
        EXPECT_LT(p.text.find(shares), p.text.find("Výnosová hodnota")) << U(p.text);
        // The box of F9 named the same stand-ins.
        const std::string box = BoxTexts();
        EXPECT_NE(box.find(shares.substr(std::string("Upozornění: ").size())), std::string::npos) << U(box);
        if (c.kpGap)
            EXPECT_NE(box.find(kp.substr(std::string("Upozornění: ").size())), std::string::npos) << U(box);
        CloseWindow();
        review.reset();
        object = nullptr;
    }
}

}  // namespace
