// The price correction list.
#include <cmath>

#include <gtest/gtest.h>

#include "Kalix/core/Kalist.h"
#include "methods/KorekceCeny.h"

namespace {

// Steps are applied in the order they are inserted. The step is returned so that a test can read
// the intermediate result and the operator sign written into it by the calculation.
TKaDataObject* AddStep(TKaDataObject* list, unsigned char op, double value, const char* name = "")
{
    auto* step = new TKaDataClassObject(&DC_KOREKCE_CENY_ITEM);
    step->SetByte("Operator", op);
    step->SetDouble("Hodnota", value);
    step->SetString("Nazev", TKaString(name));
    list->GetList("Korekce")->Insert(step);
    return step;
}

TEST(PriceCorrection, ClassesAsStored)
{
    EXPECT_EQ(TKaDataClass::FindDataClass("DC KOREKCE CENY"), &DC_KOREKCE_CENY);
    EXPECT_EQ(TKaDataClass::FindDataClass("DC KOREKCE CENY ITEM"), &DC_KOREKCE_CENY_ITEM);
    TKaDataClassObject step(&DC_KOREKCE_CENY_ITEM);
    EXPECT_EQ(step.GetByte("Operator"), 0);
    EXPECT_DOUBLE_EQ(step.GetDouble("Hodnota"), 0.0);
    // Calculated values are not stored, as each run works them out again; what the user enters is.
    EXPECT_EQ(DC_KOREKCE_CENY_ITEM.GetItem("Mezivysledek")->stored, 0);
    EXPECT_EQ(DC_KOREKCE_CENY_ITEM.GetItem("Hodnota")->stored, 1);
    EXPECT_EQ(DC_KOREKCE_CENY.GetItem("Korekce V cena")->stored, 0);
    EXPECT_EQ(DC_KOREKCE_CENY.GetItem("Is_korekce")->stored, 1);
}

TEST(PriceCorrection, StepsInOrder)
{
    TKaDataClassObject list(&DC_KOREKCE_CENY);
    list.SetBool("Is_korekce", true);
    TKaDataObject* a = AddStep(&list, pcoAdd, 100.0, "přístavek");
    TKaDataObject* b = AddStep(&list, pcoMultiply, 1.5);
    TKaDataObject* c = AddStep(&list, pcoSubtract, 50.0);
    TKaDataObject* d = AddStep(&list, pcoDivide, 2.0);
    // The list is worked strictly from top to bottom, without operator precedence: 900 + 100 =
    // 1000, × 1,5 = 1500, − 50 = 1450, : 2 = 725.
    EXPECT_DOUBLE_EQ(ApplyPriceCorrection(&list, 900.0), 725.0);
    EXPECT_DOUBLE_EQ(a->GetDouble("Mezivysledek"), 1000.0);
    EXPECT_DOUBLE_EQ(b->GetDouble("Mezivysledek"), 1500.0);
    EXPECT_DOUBLE_EQ(c->GetDouble("Mezivysledek"), 1450.0);
    EXPECT_DOUBLE_EQ(d->GetDouble("Mezivysledek"), 725.0);
    EXPECT_EQ(a->GetString("Op_str"), "+");
    EXPECT_EQ(b->GetString("Op_str"), "×");
    EXPECT_EQ(d->GetString("Op_str"), ":");
    EXPECT_DOUBLE_EQ(list.GetDouble("Korekce V cena"), 725.0);
}

TEST(PriceCorrection, UnusedOrFaultySteps)
{
    TKaDataClassObject list(&DC_KOREKCE_CENY);
    AddStep(&list, pcoAdd, 100.0);
    // The list is still switched off, so its step is ignored and the price comes back unchanged.
    EXPECT_DOUBLE_EQ(ApplyPriceCorrection(&list, 900.0), 900.0);
    list.SetBool("Is_korekce", true);
    // Each of the next three steps is faulty in its own way: a zero divisor, an unknown operator
    // and a value that is not a number. Each passes the running price on untouched, so only the
    // valid addition counts: 900 + 100 = 1000.
    TKaDataObject* zero = AddStep(&list, pcoDivide, 0.0);
    TKaDataObject* unknown = AddStep(&list, 9, 5.0);
    TKaDataObject* none = AddStep(&list, pcoAdd, std::nan(""));
    EXPECT_DOUBLE_EQ(ApplyPriceCorrection(&list, 900.0), 1000.0);
    EXPECT_DOUBLE_EQ(zero->GetDouble("Mezivysledek"), 1000.0);
    EXPECT_EQ(unknown->GetString("Op_str"), "");
    TKaConsistList findings;
    CheckPriceCorrection(&list, findings);
    // Findings follow the order of the steps, and the valid first step adds none, so index 0
    // belongs to the division.
    ASSERT_EQ(findings.Count(), 3u);
    EXPECT_EQ(findings.GetItem(0).Message, "Nelze dělit nulou.");
    EXPECT_EQ(findings.GetItem(1).Reference, "Operator");
    EXPECT_EQ(findings.GetItem(2).Reference, "Hodnota");
    (void)none;
}

}  // namespace
