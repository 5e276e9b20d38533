/*
 * Looks up coefficients, kinds of premises and room names in constant tables, and turns room rows
 * into the figures of a flat. A row first gets its coefficient from ApplyRowType, then its counted
 * area from ComputeRowCountedArea. ComputeFlatTotals reads those stored areas, so it has to run
 * after both, and it replaces the ones of balcony rows. Results are kept in the data objects, not
 * in this code. A missing area travels as NaN, which the sums skip.
 */
#include "bank/model/RoomAreas.h"
#include "bank/model/QZSupport.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/Rounding.h"

namespace roomareas {

namespace {

// The coefficients of the bank's counted-area types, by key.
struct KeyCoefficient {
    int key;
    double coefficient;
};
// Searched by key, so the order of the rows does not matter. A type left out counts like one
// listed with 0.0, since Coefficient answers 0.0 for both.
constexpr KeyCoefficient kCoefficients[] = {
    // residential part
    {4, 1.0}, {11, 1.0}, {12, 0.0}, {2, 0.5}, {6, 1.0}, {7, 0.0}, {9, 1.0}, {8, 0.5}, {1, 0.5}, {10, 1.0},
    {5, 0.0}, {13, 0.0}, {3, 0.0},
    // non-residential part
    {17, 1.0}, {24, 1.0}, {25, 0.0}, {15, 0.5}, {19, 1.0}, {20, 0.0}, {22, 1.0}, {21, 0.5}, {14, 0.5}, {23, 1.0},
    {18, 0.0}, {26, 0.0}, {16, 0.0},
};

// Ends with a SEL_END row, which the look-up by key and other readers of a choice table need to
// stop at.
SelItem g_premises[] = {
    {100, "Obytné prostory", nullptr, 0xFFFF},      {101, "Kancelářské prostory", nullptr, 0xFFFF},
    {102, "Skladovací prostory", nullptr, 0xFFFF},  {103, "Provozní prostory", nullptr, 0xFFFF},
    {104, "Výrobní prostory", nullptr, 0xFFFF},     {105, "Ostatní prostory", nullptr, 0xFFFF},
    {106, "Nepronajatelné prostory", nullptr, 0xFFFF}, {SEL_END, nullptr, nullptr, 0xFFFF},
};

const std::vector<const char*> kResidential = {
    "obývací pokoj", "pokoj",   "dětský pokoj", "ložnice", "kuchyň",  "herna",  "chodba",
    "schodiště",     "koupelna", "WC",          "fitness", "komora",  "sklep",  "technická místnost",
    "zimní zahrada", "lodžie zasklená", "lodžie nezasklená", "balkon", "terasa", "garáž"};
const std::vector<const char*> kOffices = {"sklad",    "archiv",  "dílna",              "provozní místnost",
                                           "kuchyňka", "kancelář", "zasedací místnost", "jídelna"};
const std::vector<const char*> kStores = {"kancelář", "dílna", "denní místnost", "provozní prostor",
                                          "údržba",   "příjmový prostor", "expedice"};
const std::vector<const char*> kOperations = {"sklad",   "příjem",         "expedice", "kancelář",
                                              "jídelna", "denní místnost", "dílna"};
const std::vector<const char*> kProduction = {"výrobní hala", "manipulace", "příjem",   "expedice",
                                              "sklad",        "údržba",     "dílna",    "výdejna",
                                              "kancelář",     "zkušebna",   "vývojová dílna",
                                              "sklad nebezpečných látek"};
const std::vector<const char*> kOther = {"skladové zpevněné plochy venkovní", "nezpevněné skladové plochy venkovní",
                                         "parkovací plochy",                  "přestřešené venkovní plochy",
                                         "přístřešek",                        "ocelový sklad opláštěný",
                                         "ocelový sklad neopláštěný",         "stavba nezapsaná v KN"};
const std::vector<const char*> kNotLet = {"chodby", "výtahové šachty", "ostatní zázemí"};
const std::vector<const char*> kNone;
const std::vector<const char*> kFloorRooms = {"pokoj", "ložnice", "kuchyň", "chodba",  "koupelna", "WC",
                                              "sklad", "komora",  "spíž",   "balkon", "lodžie",   "terasa"};

// Skips NaN, because a single room without an area would otherwise turn the whole sum into NaN.
void add(double& sum, double v)
{
    if (!std::isnan(v))
        sum += v;
}

// Accepts a null list and a null element and answers null for both, so loops over rows need a
// single check.
TKaDataObject* rowAt(TKaList* rows, unsigned short i)
{
    TKaBasic* item = rows ? rows->GetItem(i) : nullptr;
    return item ? item->GetInternalData() : nullptr;
}

TKaList* roomList(TKaDataObject* data)
{
    return data && data->TestData("Jednotky") == DT_LIST ? data->GetList("Jednotky") : nullptr;
}

}  // namespace

double Coefficient(int key)
{
    for (const KeyCoefficient& k : kCoefficients)
        if (k.key == key)
            return k.coefficient;
    return 0.0;
}

SelItem* PremisesKinds() { return g_premises; }

// Answers a pointer into the static table, or null for a key outside it; ApplyRowType turns that
// null into an empty text.
const char* PremisesKindName(int key)
{
    for (const SelItem* s = g_premises; s->key != SEL_END; ++s)
        if (static_cast<int>(s->key) == key)
            return s->text;
    return nullptr;
}

// Answers a reference to one of the constant lists, so an unknown type gets the empty list rather
// than null.
const std::vector<const char*>& NameSuggestions(int type)
{
    if ((type >= 0 && type <= 11) || type == 100)
        return kResidential;
    switch (type) {
        case 101: return kOffices;
        case 102: return kStores;
        case 103: return kOperations;
        case 104: return kProduction;
        case 105: return kOther;
        case 106: return kNotLet;
        default: return kNone;
    }
}

const std::vector<const char*>& FloorRoomNames() { return kFloorRooms; }

// Evaluates the formula at each call, so the answer follows an edit of "Plocha" without a stored
// copy.
double RowArea(TKaDataObject* row)
{
    if (!row || row->TestData("Plocha") != DT_EXPRESSION)
        return NAN;
    return row->GetExpression("Plocha").Evaluate();
}

// Leaves "Prepoctena_plocha" as it was. After a change of type in a counted-area mode,
// ComputeRowCountedArea must follow for the new coefficient to show in it.
void ApplyRowType(TKaDataObject* row, bool counted)
{
    if (!row)
        return;
    const int type = row->GetByte("Typ_vymery");
    if (counted) {
        row->SetDouble("Koeficient", Coefficient(type));
    } else {
        const char* name = PremisesKindName(type);
        row->SetString("Typ_vymery_txt", TKaString(name ? name : ""));
    }
}

// A row without an area gets NaN here, not 0, and the sums then leave it out.
void ComputeRowCountedArea(TKaDataObject* row)
{
    if (!row)
        return;
    row->SetDouble("Prepoctena_plocha", row->GetDouble("Koeficient") * RowArea(row));
}

// Goes over the rows twice, because the allowance depends on all of them and must be known before
// the first balcony is given its share. The answered positions count from 0 and name balcony rows
// only; other rows keep the counted area they came with.
std::vector<int> ComputeFlatTotals(TKaDataObject* flat)
{
    std::vector<int> changed;
    TKaList* rows = roomList(flat);
    if (!flat)
        return changed;
    const unsigned short n = rows ? rows->GetSize() : 0;
    // 1. The allowance: the balconies' area, at most a fifth of the rooms
    // counted in full.
    double balconies = 0.0;
    double full = 0.0;
    for (unsigned short i = 0; i < n; ++i) {
        TKaDataObject* row = rowAt(rows, i);
        if (!row)
            continue;
        const double area = RowArea(row);
        // A balcony row goes to the balconies whatever its coefficient. Other rows count as full
        // when the coefficient is within 0.1 of 1, so a half-counted room does not raise the
        // limit.
        if (row->GetByte("Typ_vymery") == kBalconyType)
            add(balconies, area);
        else if (std::fabs(row->GetDouble("Koeficient") - 1.0) < 0.1)
            add(full, area);
    }
    // Full rooms of 50 and balconies of 8 and 6 give min(14, 10) = 10. The balconies then take 4
    // and 3, and the flat counts 57. With full rooms of 20 and one balcony of 10 the limit is 4,
    // so the balcony takes 4 instead of 5.
    double allowance = std::min(balconies, 0.2 * full);
    // 2. The sums; each balcony takes half its area from what is left.
    double floorArea = 0.0;
    double counted = 0.0;
    for (unsigned short i = 0; i < n; ++i) {
        TKaDataObject* row = rowAt(rows, i);
        if (!row)
            continue;
        const double area = RowArea(row);
        add(floorArea, area);
        if (row->GetByte("Typ_vymery") == kBalconyType) {
            double share;
            if (std::isnan(area)) {
                share = NAN;  // a balcony without an area takes nothing
            } else if (allowance > area / 2.0) {
                share = area / 2.0;
                allowance -= share;
            } else {
                // The balcony that meets the end of the allowance takes the rest, and those after
                // it get 0. The order of the rows therefore decides which balcony is cut.
                share = allowance;
                allowance = 0.0;
            }
            const double before = row->GetDouble("Prepoctena_plocha");
            // NaN does not equal itself, so two missing values are compared apart; without that, a
            // balcony without an area would be reported as changed at every call.
            if (!(before == share || (std::isnan(before) && std::isnan(share))))
                changed.push_back(i);
            SetDoubleIfDiffers(row, "Prepoctena_plocha", share);
        }
        // Read after the share is written, so a balcony adds its new value and not the one from
        // the previous computation.
        add(counted, row->GetDouble("Prepoctena_plocha"));
    }
    SetDoubleIfDiffers(flat, "Podlahova plocha", floorArea);
    SetDoubleIfDiffers(flat, "Zapocitatelna plocha", counted);
    // 3. The price of the counted area.
    const double unitPrice = flat->GetDouble("JC jednotka");
    // A missing unit price gives a missing price rather than 0, which keeps "not entered" apart
    // from "costs nothing".
    SetDoubleIfDiffers(flat, "Cena plochy jednotky", std::isnan(unitPrice) ? NAN : RoundInt(unitPrice * counted));
    return changed;
}

// Adds what the rows hold and shares out no allowance, so balcony rows count with their stored
// "Prepoctena_plocha". Both results start at 0 and stay 0 for a null list.
void RoomSums(TKaList* rows, double& area, double& counted)
{
    area = 0.0;
    counted = 0.0;
    for (unsigned short i = 0; rows && i < rows->GetSize(); ++i)
        if (TKaDataObject* row = rowAt(rows, i)) {
            add(area, RowArea(row));
            add(counted, row->GetDouble("Prepoctena_plocha"));
        }
}

// The typed figure is read and the other one written, so the two cases never overwrite what the
// valuer entered. An area of 40 at a unit price of 500 gives 20000; a missing operand gives 0, not
// NaN.
void ComputeFrontGarden(TKaDataObject* flat)
{
    if (!flat || flat->TestData("Predzahradka zadani") != DT_BYTE)
        return;
    const double area = flat->GetDouble("Predzahradka vymera");
    switch (flat->GetByte("Predzahradka zadani")) {
    case kFrontGardenByArea: {
        const double unitPrice = flat->GetDouble("Predzahradka jcena");
        SetDoubleIfDiffers(flat, "Predzahradka cena",
                           std::isnan(area) || std::isnan(unitPrice) ? 0.0 : area * unitPrice);
        break;
    }
    case kFrontGardenByPrice: {
        const double price = flat->GetDouble("Predzahradka cena");
        // The lower limit on the area keeps the division away from zero and from tiny areas that
        // would give absurd unit prices.
        SetDoubleIfDiffers(flat, "Predzahradka jcena",
                           !std::isnan(area) && !std::isnan(price) && area > 0.001 ? RoundToStepHundredth(price / area)
                                                                                   : 0.0);
        break;
    }
    default: break;
    }
}

// Stops at the first fault, testing the type before the area, so a row lacking both is reported
// for its type. The position answered counts from 0, while the message counts from 1: answer 2
// goes with "Na řádku 3".
int FirstIncompleteRow(TKaList* rows, bool counted, TKaString& message)
{
    for (unsigned short i = 0; rows && i < rows->GetSize(); ++i) {
        TKaDataObject* row = rowAt(rows, i);
        if (!row)
            continue;
        const std::string number = std::to_string(i + 1);
        const unsigned char type = row->GetByte("Typ_vymery");
        if (counted ? type < 1 || type > 28 : type == kNoType) {
            message = TKaString(("Na řádku " + number + " musí být vyplněna položka Typ plochy.").c_str());
            return i;
        }
        if (std::isnan(RowArea(row))) {
            message = TKaString(("Na řádku " + number + " musí být vyplněna položka Plocha.").c_str());
            return i;
        }
    }
    // Clears the caller's text, so a message from an earlier check does not outlive a list that is
    // now complete.
    message = TKaString();
    return -1;
}

}  // namespace roomareas
