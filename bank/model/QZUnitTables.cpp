/*
 * Supplies the choice tables of flat types and floors and computes the prices of units. A unit's
 * price is built from the converted areas of its rows, the unit price, the garage and the front
 * garden, and is stored in the unit. ComputeUnitTotals adds up those stored prices for the present
 * and the future list, so it has to run after the units are priced and after CopyUnitsToFuture has
 * replaced the future list. Amounts that are NaN are left out of the sums, because a single one
 * would turn the whole sum into NaN.
 */
#include "bank/model/QZUnitTables.h"

#include <cmath>
#include <string>
#include <utility>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZSupport.h"
#include "methods/MethodData.h"

namespace qzunits {

namespace {

// FlatTypeText uses the code as the array index, so each key must equal its position, and
// LayoutOfFlatType relies on kk and +1 types alternating from code 1.
SelItem g_flatTypes[] = {
    {0, "1+0", nullptr, 0xFFFF},  {1, "1+kk", nullptr, 0xFFFF},  {2, "1+1", nullptr, 0xFFFF},
    {3, "2+kk", nullptr, 0xFFFF}, {4, "2+1", nullptr, 0xFFFF},   {5, "3+kk", nullptr, 0xFFFF},
    {6, "3+1", nullptr, 0xFFFF},  {7, "4+kk", nullptr, 0xFFFF},  {8, "4+1", nullptr, 0xFFFF},
    {9, "5+kk", nullptr, 0xFFFF}, {10, "5+1", nullptr, 0xFFFF},  {11, "6+kk", nullptr, 0xFFFF},
    {12, "6+1", nullptr, 0xFFFF}, {13, "7+kk", nullptr, 0xFFFF}, {14, "7+1", nullptr, 0xFFFF},
    {15, "jiný", nullptr, 0xFFFF}, {SEL_END, nullptr, nullptr, 0xFFFF},
};

// The floor texts "10. NP" ... "59. NP" live as long as the program.
const char* upperFloorText(int n)
{
    // The array is static and a text is not changed once filled, so the pointers handed to the
    // floor table stay valid. n must be below 60.
    static std::string texts[60];
    if (texts[n].empty())
        texts[n] = std::to_string(n) + ". NP";
    return texts[n].c_str();
}

SelItem* buildFloors()
{
    // Five basements, nine low floors, five groups of ten with a start and an end entry each, and
    // the end entry: 75 in all. A further floor or group needs a larger size here.
    static SelItem table[5 + 9 + 5 * (2 + 10) + 1];
    int i = 0;
    static const char* const under[] = {"5. PP", "4. PP", "3. PP", "2. PP", "1. PP"};
    for (int k = 0; k < 5; ++k)
        table[i++] = {static_cast<std::uint32_t>(105 - k), under[k], nullptr, 0xFFFF};
    static const char* const low[] = {"1. NP", "2. NP", "3. NP", "4. NP", "5. NP", "6. NP", "7. NP", "8. NP", "9. NP"};
    for (int k = 0; k < 9; ++k)
        table[i++] = {static_cast<std::uint32_t>(k + 1), low[k], nullptr, 0xFFFF};
    static const char* const groups[] = {"10 až 19 patro", "20 až 29 patro", "30 až 39 patro", "40 až 49 patro",
                                         "50 až 59 patro"};
    for (int g = 0; g < 5; ++g) {
        table[i++] = {SEL_GROUP, groups[g], nullptr, 0xFFFF};
        for (int n = 10 * (g + 1); n < 10 * (g + 2); ++n)
            table[i++] = {static_cast<std::uint32_t>(n), upperFloorText(n), nullptr, 0xFFFF};
        table[i++] = {SEL_GROUP_END, nullptr, nullptr, 0xFFFF};
    }
    table[i] = {SEL_END, nullptr, nullptr, 0xFFFF};
    return table;
}

double sumPrices(TKaDataObject* table, const char* list)
{
    double sum = 0.0;
    TKaList* units = table->TestData(list) == DT_LIST ? table->GetList(list) : nullptr;
    for (unsigned short i = 0; units && i < units->GetSize(); ++i) {
        TKaBasic* item = units->GetItem(i);
        // A missing item or one without data counts as a unit without a price.
        TKaDataObject* unit = item ? item->GetInternalData() : nullptr;
        const double price = unit ? unit->GetDouble("Cena jednotky") : NAN;
        if (!std::isnan(price))
            sum += price;
    }
    return sum;
}

}  // namespace

SelItem* FlatTypes() { return g_flatTypes; }

const char* FlatTypeText(std::uint32_t code) { return code <= kOtherFlatType ? g_flatTypes[code].text : nullptr; }

FlatLayout LayoutOfFlatType(std::uint32_t code)
{
    if (code == 0 || code >= kOtherFlatType)
        return {1, 0, false};
    // Odd codes are "N+kk", even ones "N+1"; N grows every two codes.
    const auto rooms = static_cast<unsigned short>((code + 1) / 2);
    return code % 2 == 1 ? FlatLayout{rooms, 0, true} : FlatLayout{rooms, 1, false};
}

SelItem* Floors()
{
    static SelItem* table = buildFloors();
    return table;
}

const char* FloorText(std::uint32_t code)
{
    for (const SelItem* s = Floors(); s->key != SEL_END; ++s)
        if (s->key == code)
            return s->text;
    return nullptr;
}

void ComputeUnitTotals(TKaDataObject* table)
{
    if (!table)
        return;
    // Only a sum that differs is written: summing a table whose totals are
    // right changes nothing of it.
    for (auto [item, list] : {std::pair{"Cena celkem stávající", "Jednotky"}, {"Cena celkem budoucí", "Jednotky B"}}) {
        const double sum = sumPrices(table, list);
        // A stored NaN differs from every sum, so an unset total is written too, as 0 when there
        // are no prices.
        if (table->GetDouble(item) != sum)
            table->SetDouble(item, sum);
    }
}

void CopyUnitsToFuture(TKaDataObject* table)
{
    // Both lists must already exist; none is created here.
    if (!table || table->TestData("Jednotky") != DT_LIST || table->TestData("Jednotky B") != DT_LIST)
        return;
    table->GetList("Jednotky B")->Assign(table->GetList("Jednotky"));
}

}  // namespace qzunits

namespace {

double unitArea(TKaDataObject* unit)
{
    double area = 0.0;
    TKaList* rows = unit && unit->TestData("Jednotky") == DT_LIST ? unit->GetList("Jednotky") : nullptr;
    for (unsigned short i = 0; rows && i < rows->GetSize(); ++i)
        if (TKaDataObject* row = methods::Row(rows, i)) {
            const double v = row->GetDouble("Prepoctena_plocha");
            if (!std::isnan(v))
                area += v;
        }
    return area;
}

}  // namespace

double ComputeUnitAreaPrice(TKaDataObject* unit)
{
    if (!unit)
        return 0.0;
    // Rounded down to whole units: 52.5 at 41333 is 2169982.5 and gives 2169982. A NaN unit price
    // makes the result NaN.
    const double areaPrice = std::floor(unitArea(unit) * unit->GetDouble("JC jednotka"));
    SetDoubleIfDiffers(unit, "Cena plochy jednotky", areaPrice);
    return areaPrice;
}

double ComputeUnitPrice(TKaDataObject* unit, double& area)
{
    area = 0.0;
    if (!unit)
        return 0.0;
    area = unitArea(unit);
    double price = ComputeUnitAreaPrice(unit);
    const double garage = unit->GetDouble("Cena garáže");
    if (!std::isnan(garage))
        price += garage;
    const double garden = unit->GetDouble("Predzahradka cena");
    if (!std::isnan(garden))
        price += garden;
    // The sum is stored as it is and only the returned value is rounded down, so a garage price
    // with a fraction shows in "Cena jednotky" but not in the result.
    SetDoubleIfDiffers(unit, "Cena jednotky", price);
    return std::floor(price);
}
