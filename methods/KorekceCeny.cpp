/*
 * Runs a price through an ordered list of arithmetic steps, storing each intermediate result in
 * its step, and separately checks a list for steps that the calculation would pass over. The item
 * tables declare the fields by name, and the functions address them with the same strings, so a
 * renamed field must change in both places. The check leaves the data objects alone and reports
 * through the consistency list.
 */
#include "methods/KorekceCeny.h"

#include <cmath>

#include "Kalix/core/Kalist.h"
#include "methods/MethodData.h"

using methods::ListOf;
using methods::Row;
using methods::RowCount;

namespace {

DataItem DC_KOREKCE_CENY_ITEM_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Operator", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Hodnota", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Mezivysledek", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Op_str", DT_STRING, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// Takes the address of the step class, which is defined further down; the extern declaration in
// the header makes that possible.
DataItem DC_KOREKCE_CENY_items[] = {
    {"Is_korekce", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Korekce", DT_LIST, &DC_KOREKCE_CENY_ITEM, 0, 0, 1, nullptr},
    {"Korekce V cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

const SelItem kOperators[] = {
    {pcoAdd, "přičíst", "+", 0xFFFF},
    {pcoSubtract, "odečíst", "-", 0xFFFF},
    {pcoMultiply, "násobit", "×", 0xFFFF},
    {pcoDivide, "dělit", ":", 0xFFFF},
    {SEL_END, nullptr, nullptr, 0xFFFF},
};

}  // namespace

TKaDataClass DC_KOREKCE_CENY_ITEM("DC KOREKCE CENY ITEM", 0, DC_KOREKCE_CENY_ITEM_items, 0, KorekceCenyItemDefaults,
                                  nullptr, true);
TKaDataClass DC_KOREKCE_CENY("DC KOREKCE CENY", 0, DC_KOREKCE_CENY_items, 0, nullptr, nullptr, true);

// A step with these defaults adds 0, so it does not change the price until it is filled in.
void KorekceCenyItemDefaults(TKaDataClassObject* object)
{
    object->SetByte("Operator", 0);
    object->SetDouble("Hodnota", 0.0);
}

const SelItem* PriceCorrectionOperators() { return kOperators; }

const char* PriceCorrectionOperatorText(unsigned char op)
{
    const SelItem* item = op <= pcoDivide ? FindSelItem(op, kOperators) : nullptr;
    return item ? item->text2 : "";
}

double ApplyPriceCorrection(TKaDataObject* correction, double price)
{
    if (!correction)
        return price;
    double running = price;
    TKaList* steps = ListOf(correction, "Korekce");
    // When the list is switched off the loop still runs, so every step shows its operator text and
    // the unchanged price as its result.
    const bool used = correction->GetBool("Is_korekce");
    for (unsigned short i = 0; i < RowCount(steps); ++i) {
        TKaDataObject* step = Row(steps, i);
        if (!step)
            continue;
        const unsigned char op = step->GetByte("Operator");
        step->SetString("Op_str", TKaString(PriceCorrectionOperatorText(op)));
        const double value = step->GetDouble("Hodnota");
        // A NaN or infinity let through here would spread to every later step and to the final
        // price.
        if (used && std::isfinite(value)) {
            switch (op) {
            case pcoAdd: running += value; break;
            case pcoSubtract: running -= value; break;
            case pcoMultiply: running *= value; break;
            case pcoDivide:
                // With 1000 as the price, the steps × 1.1, : 0 and - 50 give 1100, 1100 and 1050.
                if (value != 0.0)
                    running /= value;
                break;
            default: break;
            }
        }
        // Written for a skipped step too, so that no result of an earlier run stays behind.
        step->SetDouble("Mezivysledek", running);
    }
    correction->SetDouble("Korekce V cena", running);
    return running;
}

int CheckPriceCorrection(TKaDataObject* correction, TKaConsistList& list)
{
    if (!correction || !correction->GetBool("Is_korekce"))
        return 0;
    TKaList* steps = ListOf(correction, "Korekce");
    for (unsigned short i = 0; i < RowCount(steps); ++i) {
        TKaDataObject* step = Row(steps, i);
        if (!step)
            continue;
        const unsigned char op = step->GetByte("Operator");
        const double value = step->GetDouble("Hodnota");
        if (op > pcoDivide)
            list.AddError("Není zadána operace korekce ceny.", "Operator");
        // The zero test comes second, so one step gets at most one message about its value, though
        // it can also get one about its operator.
        if (!std::isfinite(value))
            list.AddError("Není zadána hodnota korekce ceny.", "Hodnota");
        else if (op == pcoDivide && value == 0.0)
            list.AddError("Nelze dělit nulou.", "Hodnota");
    }
    return 0;
}
