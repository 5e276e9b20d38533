/*
 * Checks how equipment rows of a structure are turned into one factor and a report table, and
 * which findings incomplete rows produce. The fixture gives each test a new input and report; a
 * test adds rows to the input, then runs EvaluateEquipment, CheckEquipment or both on it.
 * Evaluation weighs the volume share of a row by its part of the construction and its level, and
 * divides the sum by 100. It can also write back to the input, when a share has to be recomputed
 * through the callback. The last test covers the checks of storeys, enclosed space and floor
 * areas.
 */
#include <cmath>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "Kalix/core/Kaexpression.h"
#include "StructureFixture.h"

namespace {

const double kNoElementValue = std::nan("");

// Holds the structure under test and the report it is evaluated into. Both are rebuilt for every
// test, so rows and recomputed shares do not carry over.
class Equipment : public ::testing::Test {
protected:
    void SetUp() override
    {
        input.reset(new TKaDataClassObject(&testing_structure::StructureClass()));
        report.reset(new TKaDataClassObject(&DC_VYBAVENI_V));
    }

    // A row of construction `c` with the share `podil` of the construction's
    // volume share `zp` at the given level flag (1..5; 0 for none).
    TKaDataObject* AddRow(unsigned char c, unsigned char podil, double zp, int level, const char* name = "")
    {
        // The list keeps this object rather than a copy: tests change the row through the returned
        // pointer after the insertion and the evaluation sees it.
        TKaDataClassObject* row = new TKaDataClassObject(&DC_VYBAVENI_ITEM);
        row->SetByte("Konstrukce", c);
        row->SetByte("Podil", podil);
        row->SetDouble("ZP", zp);
        // A new row has S2 set by default. Left on, it would stand beside the wanted flag, and a
        // level 3 row would be evaluated as level 2 because the first flag set wins.
        row->SetBool("S2", false);
        if (level)
            row->SetBool(TKaString().PrintF("S%d", level).c_str(), true);
        row->SetString("Název konstrukce", TKaString(name));
        input->GetList("Vybaveni")->Insert(row);
        return row;
    }

    std::unique_ptr<TKaDataClassObject> input;
    std::unique_ptr<TKaDataClassObject> report;
};

// A new row counts in full as a standard one: share 100, S2 set, 100 % built. An area not filled
// in is NaN rather than 0, so it must be tested with isnan and not by comparison.
TEST_F(Equipment, RowDefaults)
{
    TKaDataClassObject row(&DC_VYBAVENI_ITEM);
    EXPECT_EQ(row.GetInt8("Image idx"), -1);
    EXPECT_TRUE(row.GetBool("S2"));
    EXPECT_EQ(row.GetByte("Index"), 0);
    EXPECT_EQ(row.GetByte("Podil"), 100);
    EXPECT_DOUBLE_EQ(row.GetDouble("Rozestavenost"), 100.0);
    TKaDataClassObject jednotka(&DC_JEDNOTKA);
    EXPECT_EQ(jednotka.GetString("Typ_vymery_txt"), "byt");
    EXPECT_DOUBLE_EQ(jednotka.GetDouble("Koeficient"), 1.0);
    TKaDataClassObject additional(&DC_ADDITIONAL);
    EXPECT_TRUE(std::isnan(additional.GetDouble("PP obytna")));
    EXPECT_EQ(additional.GetWord("NP"), 0);
    TKaDataClassObject extension(&DC_PRISTAVBA);
    ASSERT_NE(extension.GetDataObject("Opotrebeni"), nullptr);
    EXPECT_EQ(extension.GetByte("Opotrebeni.Opotrebeni met"), dmLinear85);
    TKaDataClassObject op(&DC_OP);
    EXPECT_EQ(op.GetByte("Typ"), 0);
    EXPECT_EQ(op.GetByte("Pristavba"), 255);
}

// The classes must be registered in the order of this list, though others may stand between them.
TEST_F(Equipment, RegistrationOrder)
{
    const char* names[] = {"DC_JEDNOTKA",      "DC_ADDITIONAL",      "DC_MULTI_ITEM", "DC_PODLAZI",
                           "DC_OP",            "DC_PLOCHA",          "DC_PRISTAVBA",  "DC_VYBAVENI_ITEM",
                           "DC_VYBAVENI_V_ITEM", "DC_VYBAVENI_V", "DC_ROZESTAVENOST_V_ITEM"};
    std::vector<TKaDataClass*> all = TKaDataClass::GetRegisteredClasses();
    std::size_t last = 0;
    for (const char* name : names) {
        // The search restarts at 0 for each name, so a class registered too early is still found
        // and reported as out of order, not as missing.
        std::size_t at = 0;
        while (at < all.size() && std::strcmp(all[at]->GetName(), name) != 0)
            ++at;
        ASSERT_LT(at, all.size()) << name;
        EXPECT_GE(at, last) << name;
        last = at;
    }
}

// The twelve volume shares add up to 100 and the standard level has the coefficient 1, so the
// factor is 100 / 100 = 1. In a path, #0 picks the first row of the list.
TEST_F(Equipment, AllStandardGivesOne)
{
    const double zp[] = {5, 10, 5, 10, 15, 5, 10, 10, 5, 10, 10, 5};
    for (unsigned char c = 0; c < 12; ++c)
        AddRow(c, 100, zp[c], 2);
    EXPECT_DOUBLE_EQ(EvaluateEquipment(input.get(), report.get(), nullptr), 1.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("Součet podílů"), 100.0);
    EXPECT_EQ(report->GetList("Tabulka vybavení")->GetSize(), 12);
    EXPECT_EQ(report->GetString("Tabulka vybavení.#0.S"), "S");
    EXPECT_EQ(report->GetString("Tabulka vybavení.#0.Druh"), "Standardní");
    TKaConsistList list;
    CheckEquipment(input.get(), list);
    EXPECT_TRUE(list.IsEmpty()) << list.AsTextFull();
}

// Two halves of one construction at levels 1 and 3, with coefficients 0.46 and 1.54. They give 10
// * 0.5 * 0.46 = 2.3 and 10 * 0.5 * 1.54 = 7.7, together 10, so the factor is 0.1 as for one
// standard row.
TEST_F(Equipment, SplitConstructionCountsLikeAStandardOne)
{
    AddRow(0, 50, 10, 1, "Stropy");
    AddRow(0, 50, 10, 3, "Stropy");
    const double k4 = EvaluateEquipment(input.get(), report.get(), nullptr);
    EXPECT_NEAR(k4, 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(report->GetDouble("Tabulka vybavení.#0.UP"), 2.3);
    EXPECT_DOUBLE_EQ(report->GetDouble("Tabulka vybavení.#1.UP"), 7.7);
    EXPECT_DOUBLE_EQ(report->GetDouble("Tabulka vybavení.#0.K"), 0.46);
    EXPECT_EQ(report->GetString("Tabulka vybavení.#1.S"), "N");
    EXPECT_EQ(report->GetString("Tabulka vybavení.#1.Název"), "Stropy");
    EXPECT_DOUBLE_EQ(report->GetDouble("Tabulka vybavení.#1.P"), 50.0);
    // OP shows the volume share of the whole construction; the part of 50 % enters through P and
    // shows up in UP.
    EXPECT_DOUBLE_EQ(report->GetDouble("Tabulka vybavení.#1.OP"), 10.0);
}

// Of the four rows just the added one contributes: 10 * 1 / 100 = 0.1. The report still gets a row
// for each, so its indexes match those of the input.
TEST_F(Equipment, LevelsMissingAddedAndNotConsidered)
{
    AddRow(0, 100, 10, 4);                           // missing: adds nothing
    AddRow(1, 100, 10, 5);                           // added: counts as standard
    TKaDataObject* zero = AddRow(2, 100, 0, 2);      // no volume share: not considered
    zero->SetString("Popis", TKaString("Dřevěné"));
    AddRow(3, 100, 10, 0);                           // no level: nothing written
    const double k4 = EvaluateEquipment(input.get(), report.get(), nullptr);
    EXPECT_DOUBLE_EQ(k4, 0.1);
    EXPECT_EQ(report->GetString("Tabulka vybavení.#0.S"), "C");
    EXPECT_DOUBLE_EQ(report->GetDouble("Tabulka vybavení.#0.K"), 0.0);
    EXPECT_DOUBLE_EQ(report->GetDouble("Tabulka vybavení.#0.UP"), 0.0);
    EXPECT_EQ(report->GetString("Tabulka vybavení.#1.S"), "A");
    EXPECT_EQ(report->GetString("Tabulka vybavení.#1.Druh"), "Neuvedeno");
    // The zero volume share overrides the level: S2 is set, yet the row is marked X.
    EXPECT_EQ(report->GetString("Tabulka vybavení.#2.S"), "X");
    EXPECT_EQ(report->GetString("Tabulka vybavení.#2.Druh"), "Neuvažuje se");
    EXPECT_EQ(report->GetString("Tabulka vybavení.#2.Popis"), "");
    // The flag follows the input row's description even though that text is left out of the report
    // row above.
    EXPECT_TRUE(report->GetBool("Some description"));
    EXPECT_EQ(report->GetString("Tabulka vybavení.#3.S"), "");
    // No K is expected for a row without a level, so both an unset NaN and a plain 0 are accepted.
    EXPECT_TRUE(std::isnan(report->GetDouble("Tabulka vybavení.#3.K")) ||
                report->GetDouble("Tabulka vybavení.#3.K") == 0.0);
}

// With S1 and S3 both set the evaluation goes on with S1, 100 * 0.46 / 100 = 0.46, and does not
// stop. Reporting the conflict is left to CheckEquipment, which refers to the first flag.
TEST_F(Equipment, BothLevelsSetUsesTheFirst)
{
    TKaDataObject* row = AddRow(0, 100, 100, 1);
    row->SetBool("S3", true);
    EXPECT_DOUBLE_EQ(EvaluateEquipment(input.get(), nullptr, nullptr), 0.46);
    TKaConsistList list;
    CheckEquipment(input.get(), list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetItem(0).Message, "Nesmí být zároveň uvedeno více typů vybavení konstrukce");
    EXPECT_EQ(list.GetItem(0).Reference, "S1");
}

// The factor must not depend on having a report: neither the shared empty object nor null changes
// the result.
TEST_F(Equipment, EmptyReportObjectIsNotFilled)
{
    AddRow(0, 100, 100, 2);
    EXPECT_DOUBLE_EQ(EvaluateEquipment(input.get(), TKaDataEmptyObject::Shared(), nullptr), 1.0);
    EXPECT_DOUBLE_EQ(EvaluateEquipment(input.get(), nullptr, nullptr), 1.0);
}

// The callback receives the construction's price and returns its volume share, which is stored in
// the row before the sum is taken: 90 + 10 gives 1.0.
TEST_F(Equipment, RecomputedSharesOfAddedConstructions)
{
    AddRow(0, 100, 90, 2);
    TKaDataObject* extra = AddRow(1, 100, 0, 5, "Sauna");
    extra->SetBool("Přepočíst podíl", true);
    extra->SetDouble("Cena konstrukce", 50000.0);
    double asked = 0;
    const double k4 = EvaluateEquipment(input.get(), report.get(), [&](double price) {
        asked = price;
        // A calculation run from here evaluates again without recomputing.
        EXPECT_DOUBLE_EQ(EvaluateEquipment(input.get(), nullptr, [](double) -> double {
                             ADD_FAILURE() << "recomputed while evaluating";
                             return 0;
                         }),
                         0.9);
        return 10.0;
    });
    EXPECT_DOUBLE_EQ(asked, 50000.0);
    EXPECT_DOUBLE_EQ(extra->GetDouble("ZP"), 10.0);
    EXPECT_DOUBLE_EQ(k4, 1.0);
}

// Findings of the rows come first, in row order, and the sums per construction follow. The first
// row yields three, the second one, and the sum of 120 % the fifth.
TEST_F(Equipment, CheckOfRows)
{
    TKaDataObject* row = AddRow(0, 120, 100, 0);
    row->SetDouble("Rozestavenost", 130.0);
    TKaDataObject* row2 = AddRow(1, 100, 0, 2);
    row2->SetDouble("Rozestavenost", -1.0);
    TKaConsistList list;
    CheckEquipment(input.get(), list);
    ASSERT_EQ(list.Count(), 5u) << list.AsTextFull();
    EXPECT_EQ(list.GetItem(0).Message, "Podíl konstrukce může činit maximálně 100 %");
    EXPECT_EQ(list.GetItem(0).Reference, "Podil");
    EXPECT_EQ(list.GetItem(1).Message, "Rozestavěnost konstrukce může činit maximálně 100 %");
    EXPECT_EQ(list.GetItem(1).Reference, "Rozestavenost");
    EXPECT_EQ(list.GetItem(2).Message, "Musí být uveden typ vybavení konstrukce");
    EXPECT_EQ(list.GetItem(3).Message, "Rozestavěnost konstrukce nesmi být záporná");
    // Constructions are numbered from 1 in messages, so Konstrukce 0 is reported as no. 1.
    EXPECT_EQ(list.GetItem(4).Message,
              "Součet objemových podílů konstrukce č. 1 ve vybavení stavby je 120% a má být 100%");
    EXPECT_EQ(list.GetItem(4).Reference, "Vybaveni");
}

TEST_F(Equipment, SharesOfAConstructionMustMakeAHundred)
{
    AddRow(0, 60, 10, 2);
    AddRow(0, 30, 10, 2);
    TKaConsistList list;
    CheckEquipment(input.get(), list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetItem(0).Message,
              "Součet objemových podílů konstrukce č. 1 ve vybavení stavby je 90% a má být 100%");
    EXPECT_EQ(list.GetItem(0).Reference, "Vybaveni");

    AddRow(1, 100, 10, 2);
    // The check appends to the list it is given, so the earlier finding has to be cleared before
    // counting again.
    list.Clear();
    CheckEquipment(input.get(), list);
    ASSERT_EQ(list.Count(), 1u);
    // The sum of construction 0 is still 90 %, but the finding now refers to Podil instead of
    // Vybaveni. The reference alone therefore does not identify this finding.
    EXPECT_EQ(list.GetItem(0).Reference, "Podil");
}

// Construction 2 has its 60 and 40 on both sides of another construction. Adding up neighbouring
// rows alone would report two wrong sums.
TEST_F(Equipment, SharesGroupByConstructionNotByAdjacency)
{
    AddRow(2, 60, 10, 2);
    AddRow(3, 100, 10, 2);
    AddRow(2, 40, 10, 1);
    TKaConsistList list;
    CheckEquipment(input.get(), list);
    EXPECT_TRUE(list.IsEmpty()) << list.AsTextFull();
}

// An empty table is not accepted in silence: the first construction is summed up without rows, and
// its 0 % is reported.
TEST_F(Equipment, EmptyTableReportsConstructionOne)
{
    TKaConsistList list;
    CheckEquipment(input.get(), list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetItem(0).Message,
              "Součet objemových podílů konstrukce č. 1 ve vybavení stavby je 0% a má být 100%");
}

// Areas and volumes are entered as expressions, and the checks judge their value, not whether some
// text is present.
TEST(BuildingRows, Checks)
{
    TKaDataClassObject storey(&DC_PODLAZI);
    TKaConsistList list;
    CheckStorey(&storey, list);
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.GetItem(0).Message, "Musí být vyplněna zastavěná plocha podlaží");
    EXPECT_EQ(list.GetItem(0).Reference, "Plocha");
    EXPECT_EQ(list.GetItem(1).Message, "Musí být vyplněna výška podlaží.");
    EXPECT_EQ(list.GetItem(1).Reference, "Vyska");
    // The comma is the decimal sign, so this is 12.5 * 4 = 50.
    storey.SetExpression("Plocha", TKaExpression("12,5*4"));
    storey.SetDouble("Vyska", 3.0);
    list.Clear();
    CheckStorey(&storey, list);
    EXPECT_TRUE(list.IsEmpty());
    // The expression is filled in but its value is 0, which counts as missing. The list was empty
    // before, so the count of 1 belongs to this call.
    storey.SetExpression("Plocha", TKaExpression("5-5"));
    CheckStorey(&storey, list);
    EXPECT_EQ(list.Count(), 1u);

    TKaDataClassObject op(&DC_OP);
    list.Clear();
    // Division by zero gives no usable volume and is reported like an empty entry, with a single
    // finding.
    op.SetExpression("OP", TKaExpression("1/0"));
    CheckEnclosedSpace(&op, list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetItem(0).Message, "Musí být zadán obestavěný prostor.");
    EXPECT_EQ(list.GetItem(0).Reference, "OP");
    op.SetExpression("OP", TKaExpression("300"));
    list.Clear();
    CheckVolumeItem(&op, list);
    EXPECT_TRUE(list.IsEmpty());

    TKaDataClassObject area(&DC_PLOCHA);
    CheckFloorAreaItem(&area, list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.GetItem(0).Message, "Musí být zadána podlahová plocha.");
    EXPECT_EQ(list.GetItem(0).Reference, "Plocha");
    area.SetExpression("Plocha", TKaExpression("20"));
    list.Clear();
    CheckFloorArea(&area, list);
    EXPECT_TRUE(list.IsEmpty());
}

}  // namespace
