/*
 * Values a pond or other water area under ten decrees, from the entered data to the price, the
 * report and the price record. A table of variants ties each decree index to the same check,
 * window and calculation, which then branch on that index. CheckPond reports missing entries,
 * while CalcPond runs on whatever is there, counting blank numbers as 0. CalcPond prices the land
 * first, then the structures through a running coefficient, and finally applies the ownership
 * share. It also writes back into the input object: the prices, the channel rows and a limited KP
 * correction.
 */
#include "methods/Rybniky.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "methods/MarketabilityCoefficient.h"
#include "methods/MethodData.h"
#include "methods/OwnershipShare.h"
#include "methods/Pozemky.h"
#include "methods/PozemkyRamce.h"
#include "methods/PriceIndex.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"

using methods::ListOf;
using methods::Row;
using methods::RowCount;
using methods::SubObject;

namespace {

// ChannelPrice reads the first three items and writes "Cena" and "Jedn cena" back into the same
// row.
DataItem DC_STOKA_items[] = {
    {"Typ", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Sirka", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Delka", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Jedn cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// The two arrays are sized for the longer lists in force from decree 6; under earlier decrees only
// the first 10 surcharges and 6 deductions are read. CalcPond writes the last three items.
DataItem DC_RYBNIK_items[] = {
    {"Rozloha", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Poloha poz", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Is bazina", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Druh", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Typ hraze", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Delka hraze", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Sirka koruny", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Vyska hraze", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Hloubka vody", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Kbel", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Preliv", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Stoky", DT_LIST, &DC_STOKA, 0, 0, 1, nullptr},
    {"Prirazky", DT_ARRAY, DT_BOOL, 16, 0, 1, nullptr},
    {"Srazky", DT_ARRAY, DT_BOOL, 8, 0, 1, nullptr},
    {"Stari", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Vyznam rybnika", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Zasobeni vodou", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Prutok", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Zazemneni", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Zacleneni", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Pristupnost", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Zabahneni", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Kontaminace", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"KP", DT_DATA_OBJECT, &DC_KP, 0, 0, 1, nullptr},
    {"VPodil", DT_DATA_OBJECT, &DC_VLASTNICKY_PODIL, 0, 0, 1, nullptr},
    {"NCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

// Filled at the end of CalcPond. The "Is ..." flags tell the report which of the figures took part
// in the price, since a coefficient can be present here without having been multiplied in.
DataItem DC_RYBNIK_V_items[] = {
    {"Paragraf", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"KR1", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KR2", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KR3", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KR4", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KR5", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KR6", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KR7", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KR8", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KR9", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KR0", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KI", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"KP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Typ plochy nazev", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Typ hraze nazev", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Jed cena pozemku", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena pozemku", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"UCena pozemku", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Objem hraze", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Jed cena hraze", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Hraz udolni", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Hraz bocni", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Hraz zahloubena", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Cena hraze", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena kbel", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is KR3", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is kbel", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Cena preliv", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is preliv", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is rybnik", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is nadrz", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Cena stok", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Cena staveb", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Reprodukcni cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Upravena cena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Is KP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KP poz", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is KKP", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"PKP", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"PKI", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"Par KKP", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Is 540", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"USED VPODIL", DT_BOOL, 0, 0, 0, 0, nullptr},
    METHODS_ITEMS_END,
};

}  // namespace

// DC_RYBNIK_items above takes the address of this class before its definition, which the extern
// declaration in the header allows.
TKaDataClass DC_STOKA("DC_STOKA", 0, DC_STOKA_items, 0, StokaDefaults, nullptr, true);
TKaDataClass DC_RYBNIK("DC_RYBNIK", 0, DC_RYBNIK_items, 0, RybnikDefaults, nullptr, true);
TKaDataClass DC_RYBNIK_V("DC_RYBNIK_V", 0, DC_RYBNIK_V_items, 0, nullptr, nullptr, true);

namespace {

// Ordered by decree index, with index i at position i - 1, because PondVariant finds an entry by
// position. The entries share classes and functions, so the index is what steers the calculation.
TKaMVariant kPondVariants[10] = {
    {"Rybnik 178", POND_VARIANT_KIND, POND_VARIANT_SECOND_CODE, "Rybníky a vodní plochy",
     "Ocenění rybníků a vodních ploch podle § 28 vyhl. MF 178/1994 Sb.", "Rybnik", 1, &DC_RYBNIK, &DC_RYBNIK_V,
     CheckPond, CreateRybnikFrame, CalcPond},
    {"Rybnik 295", POND_VARIANT_KIND, POND_VARIANT_SECOND_CODE, "Rybníky a vodní plochy",
     "Ocenění rybníků a vodních ploch podle § 28 vyhl. MF 295/1995 Sb.", "Rybnik", 2, &DC_RYBNIK, &DC_RYBNIK_V,
     CheckPond, CreateRybnikFrame, CalcPond},
    {"Rybnik 279", POND_VARIANT_KIND, POND_VARIANT_SECOND_CODE, "Rybníky a vodní plochy",
     "Ocenění rybníků a vodních ploch podle § 27 vyhl. MF 279/1997 Sb.", "Rybnik", 3, &DC_RYBNIK, &DC_RYBNIK_V,
     CheckPond, CreateRybnikFrame, CalcPond},
    {"Rybnik 127", POND_VARIANT_KIND, POND_VARIANT_SECOND_CODE, "Rybníky a vodní plochy",
     "Ocenění rybníků a vodních ploch podle § 27 vyhl. MF 127/1999 Sb.", "Rybnik", 4, &DC_RYBNIK, &DC_RYBNIK_V,
     CheckPond, CreateRybnikFrame, CalcPond},
    {"Rybnik 173", POND_VARIANT_KIND, POND_VARIANT_SECOND_CODE, "Rybníky a vodní plochy",
     "Ocenění rybníků a vodních ploch podle § 27 vyhl. MF 173/2000 Sb.", "Rybnik", 5, &DC_RYBNIK, &DC_RYBNIK_V,
     CheckPond, CreateRybnikFrame, CalcPond},
    {"Rybnik 338", POND_VARIANT_KIND, POND_VARIANT_SECOND_CODE, "Rybníky a vodní plochy",
     "Ocenění rybníků a vodních ploch podle § 27 vyhl. MF 338/2001 Sb.", "Rybnik", 6, &DC_RYBNIK, &DC_RYBNIK_V,
     CheckPond, CreateRybnikFrame, CalcPond},
    {"Rybnik 325", POND_VARIANT_KIND, POND_VARIANT_SECOND_CODE, "Rybníky a vodní plochy",
     "Ocenění rybníků a vodních ploch podle § 27 vyhl. MF 325/2002 Sb.", "Rybnik", 7, &DC_RYBNIK, &DC_RYBNIK_V,
     CheckPond, CreateRybnikFrame, CalcPond},
    {"Rybnik 540", POND_VARIANT_KIND, POND_VARIANT_SECOND_CODE, "Rybníky a vodní plochy",
     "Ocenění rybníků a vodních ploch podle § 32 vyhl. MF 540/2002 Sb.", "Rybnik", 8, &DC_RYBNIK, &DC_RYBNIK_V,
     CheckPond, CreateRybnikFrame, CalcPond},
    {"Rybnik 452", POND_VARIANT_KIND, POND_VARIANT_SECOND_CODE, "Rybníky a vodní plochy",
     "Ocenění rybníků a vodních ploch podle § 32 vyhl. MF 452/2003 Sb.", "Rybnik", 9, &DC_RYBNIK, &DC_RYBNIK_V,
     CheckPond, CreateRybnikFrame, CalcPond},
    {"Rybnik 640", POND_VARIANT_KIND, POND_VARIANT_SECOND_CODE, "Rybníky a vodní plochy",
     "Ocenění rybníků a vodních ploch podle § 32 vyhl. MF 640/2004 Sb.", "Rybnik", 10, &DC_RYBNIK, &DC_RYBNIK_V,
     CheckPond, CreateRybnikFrame, CalcPond},
};

// Percentage points added to the age coefficient, by position in "Prirazky". The position is the
// only link between a tick and its value, so reordering a table would change the meaning of
// existing input.
const unsigned kSurchargesFrom338[16] = {8, 3, 2, 2, 5, 1, 2, 3, 1, 2, 4, 4, 2, 2, 2, 1};
const unsigned kDeductionsFrom338[8] = {5, 2, 3, 2, 2, 3, 5, 2};
const unsigned kSurchargesBefore338[10] = {3, 4, 2, 2, 5, 1, 1, 2, 1, 2};
const unsigned kDeductionsBefore338[6] = {3, 3, 3, 2, 1, 2};
// The same "Vyznam rybnika" value means different percentages in the two tables: 1 is 70 here and
// 60 in the earlier one.
const unsigned kImportanceFrom338[7] = {80, 70, 50, 50, 20, 90, 100};
const unsigned kImportanceBefore338[4] = {80, 60, 40, 20};
// The row is "Prutok", the column the water supply class that CalcPond derives from the supply and
// silt figures.
const unsigned kFlow[2][5] = {{60, 100, 110, 90, 30}, {60, 100, 130, 140, 140}};
const unsigned kSiltation[4] = {75, 50, 25, 10};
const unsigned kIntegration[3] = {120, 80, 100};
const unsigned kAccessibility[3] = {120, 100, 80};
const unsigned kMud[3] = {100, 90, 70};
const unsigned kContamination[2] = {100, 30};

// Indexed by "Druh"; CalcPond's tests for kinds 0, 1 and 2 rely on this order.
const char* const kKindNames[3] = {"rybníky určené pro chov ryb a vodní drůbeže",
                                   "ostatní rybníky a malé vodní nádrže",
                                   "velké vodní nádrže, ostatní vodní nádrže a ostatní vodní plochy"};
const char* const kDamNames[3] = {"údolního typu", "boční", "hráze zahloubených rybníků"};

// The bound comes from the array's own type, so a table can grow or shrink without a separate
// length to keep in step.
template <std::size_t N>
unsigned At(const unsigned (&table)[N], unsigned index, unsigned fallback)
{
    return index < N ? table[index] : fallback;
}

// The top bit of the decree byte is masked off before comparing: 0x86 counts as 6 and gives true.
// Masking an already masked value changes nothing.
bool From338(unsigned char d)
{
    return (d & 0x7F) >= 6;
}

// A blank number arrives as NaN, which would spread through every product and sum; CalcPond turns
// it into 0 at the point of reading.
double PondZeroIfNaN(double v)
{
    return std::isnan(v) ? 0.0 : v;
}

// The check's test for a missing entry. NaN needs its own test because it compares unequal to
// everything, 0 included.
bool IsZeroOrNaN(double v)
{
    return std::isnan(v) || v == 0.0;
}

// The area is an expression, evaluated anew at each call; one that yields NaN counts as no area.
double Area(TKaDataObject* input)
{
    return PondZeroIfNaN(input->GetExpression("Rozloha").Evaluate());
}

}  // namespace

// Under the earlier decrees positions 10 to 15 lie outside the shorter table, so they add nothing.
unsigned PondSurchargePercent(unsigned char d, unsigned position)
{
    return From338(d) ? At(kSurchargesFrom338, position, 0) : At(kSurchargesBefore338, position, 0);
}

unsigned PondDeductionPercent(unsigned char d, unsigned position)
{
    return From338(d) ? At(kDeductionsFrom338, position, 0) : At(kDeductionsBefore338, position, 0);
}

// The loop bound for the ticks in CalcPond. It has to match the table lengths above: too small a
// count would silently ignore the last ticks.
unsigned PondSurchargeCount(unsigned char d)
{
    return From338(d) ? 16 : 10;
}

unsigned PondDeductionCount(unsigned char d)
{
    return From338(d) ? 8 : 6;
}

// Values 4 to 6 exist only from decree 6 on. Value 5 gives 90 there, but the neutral 100 under an
// earlier decree.
unsigned PondImportancePercent(unsigned char d, unsigned value)
{
    return From338(d) ? At(kImportanceFrom338, value, 100) : At(kImportanceBefore338, value, 100);
}

// The row is tested here because At guards the column only; an unchecked row would read beyond the
// table.
unsigned PondFlowPercent(unsigned flow, unsigned supplyClass)
{
    return flow < 2 ? At(kFlow[flow], supplyClass, 100) : 100;
}

unsigned PondSiltationPercent(unsigned value)
{
    return At(kSiltation, value, 100);
}

unsigned PondIntegrationPercent(unsigned value)
{
    return At(kIntegration, value, 100);
}

unsigned PondAccessibilityPercent(unsigned value)
{
    return At(kAccessibility, value, 100);
}

unsigned PondMudPercent(unsigned value)
{
    return At(kMud, value, 100);
}

unsigned PondContaminationPercent(unsigned value)
{
    return At(kContamination, value, 100);
}

// Decrees 6 and 7 share one index. CalcPond multiplies by the result only from decree 3 on, but
// reports it for every pond or reservoir.
double PondPriceIndex(unsigned char d)
{
    switch (d & 0x7F) {
    case 3: return 1.349;
    case 4: return 1.495;
    case 5: return 1.577;
    case 6:
    case 7: return 1.641;
    case 8: return 1.724;
    case 9: return 1.772;
    case 10: return 1.862;
    default: return 1.0;
    }
}

// An empty text instead of null lets the caller build a string from the result without a test.
const char* PondKindName(unsigned kind)
{
    return kind < 3 ? kKindNames[kind] : "";
}

const char* PondDamTypeName(unsigned type)
{
    return type < 3 ? kDamNames[type] : "";
}

// The entry belongs to the static table, so the caller must not delete it. The top bit is not
// masked here: 0x81 gives none, unlike in the percentage functions.
TKaMVariant* PondVariant(unsigned char decreeIndex)
{
    if (decreeIndex < 1 || decreeIndex > 10)
        return nullptr;
    return &kPondVariants[decreeIndex - 1];
}

void StokaDefaults(TKaDataClassObject* object)
{
    object->SetByte("Typ", 0);
}

// The coded choices start at 0, the first entry of their tables. The two sub-objects are created
// at once, so the KP correction and the ownership share have a place to be entered.
void RybnikDefaults(TKaDataClassObject* object)
{
    for (const char* item : {"Prutok", "Zazemneni", "Zacleneni", "Pristupnost", "Zabahneni", "Kontaminace", "Druh",
                             "Typ hraze", "Vyznam rybnika"})
        object->SetByte(item, 0);
    // 0 is a valid age, so a separate value has to mark one not entered.
    object->SetWord("Stari", POND_AGE_NONE);
    object->CreateDataObject("KP");
    object->CreateDataObject("VPodil");
}

// Findings go into the list; the return value is 0 in every case. A water area of kind 2 or above
// needs only its area here, and the dam, age and channel entries are asked for kinds 0 and 1.
int CheckPond(TKaMethod* method, TKaConsistList& list)
{
    if (!method)
        return 0;
    TKaDataObject* input = method->GetInputData();
    // A method without a variant gets decree 0, which skips the land price test at the end.
    const unsigned char d = method->GetVariant() ? method->GetVariant()->DecreeIndex & 0x7F : 0;
    const double area = input->GetExpression("Rozloha").Evaluate();
    if (IsZeroOrNaN(area))
        list.AddError("Chybí vyplněna rozloha rybníka.", "Rozloha");
    const unsigned kind = input->GetByte("Druh");
    if (kind < 2) {
        if (input->GetWord("Stari") == POND_AGE_NONE)
            list.AddError("Chybí vyplněno stáří rybníka.", "Stari");
        if (IsZeroOrNaN(input->GetDouble("Delka hraze")))
            list.AddError("Chybí vyplněna délka hráze.", "Delka hraze");
        if (IsZeroOrNaN(input->GetDouble("Sirka koruny")))
            list.AddError("Chybí vyplněna šířka koruny hráze.", "Sirka koruny");
        // Named as the window labels them: "Hloubka vody" is entered as the
        // normal water level, "Vyska hraze" as the crown's height above it.
        if (IsZeroOrNaN(input->GetDouble("Hloubka vody")))
            list.AddError("Chybí vyplněna normální výška hladiny.", "Hloubka vody");
        if (IsZeroOrNaN(input->GetDouble("Vyska hraze")))
            list.AddError("Chybí vyplněno převýšení koruny hráze.", "Vyska hraze");
        TKaList* channels = ListOf(input, "Stoky");
        // Every incomplete row adds its own message, so several channels can produce the same text
        // more than once.
        for (unsigned short i = 0; i < RowCount(channels); ++i) {
            TKaDataObject* channel = Row(channels, i);
            if (!channel)
                continue;
            if (IsZeroOrNaN(channel->GetDouble("Sirka")))
                list.AddError("Chybí vyplněna šířka stoky.", "Sirka");
            if (IsZeroOrNaN(channel->GetDouble("Delka")))
                list.AddError("Chybí vyplněna délka stoky.", "Delka");
        }
        // Only kind 0 uses the water supply: it selects the class for KR4 in CalcPond.
        if (kind == 0) {
            if (IsZeroOrNaN(input->GetDouble("Zasobeni vodou")))
                list.AddError("Chybí vyplněna položka zásobení rybníka vodou.", "Zasobeni vodou");
            CheckOwnershipShare(SubObject(input, "VPodil"), list);
        }
    }
    // From 338/2001 the land is priced from the municipality's building-land
    // price, which no window of this edition enters: the pond is not valued
    // without it, closing its window does not offer to mend it, and the
    // message says that no entry of this edition gives the price.
    if (d >= 6 && d <= 10) {
        const double ps = BuildingLandPriceOfObject(method);
        // A price of half a hundredth or less counts as absent, as does NaN.
        if (std::isnan(ps) || ps <= 0.005)
            list.AddError(kPondWithoutBuildingLandPrice, "Cena SPoz", cikNotMendable);
    }
    return 0;
}

// No window is built here; the land hook for ponds is passed on to the general frame creation.
TFrame* CreateRybnikFrame(TKaMethod* method, TKaForm* owner)
{
    return CreateValuationFrame(method, owner, LandFrameHooks().Rybnik);
}

// Prices one row and stores both figures in it, so calling it changes the input. A null row is
// worth 0.
double ChannelPrice(TKaDataObject* channel)
{
    if (!channel)
        return 0.0;
    const double width = PondZeroIfNaN(channel->GetDouble("Sirka"));
    // For "Typ" 0 the width is taken up to a whole number before it is priced: 1.2 gives
    // floor(2.19) = 2 and a unit price of 400, while 2 stays 2. Other types use the exact width,
    // 1.2 giving 6.
    const double unit = channel->GetByte("Typ") != 0 ? width * 5 : RoundInt(width + 0.49) * 200;
    const double price = RoundToStepHundredth(PondZeroIfNaN(channel->GetDouble("Delka")) * unit);
    channel->SetDouble("Cena", price);
    channel->SetDouble("Jedn cena", unit);
    return price;
}

// Returns the price after the ownership share. k gathers the coefficients step by step, and the
// intermediate prices are taken from it at fixed points, so the order of the multiplications
// matters. With no method it returns 0 and leaves the record untouched.
double CalcPond(TKaMethod* method, MethodPriceResult& record, TKaDataObject* resultParam)
{
    if (!method)
        return 0.0;
    TKaDataObject* input = method->GetInputData();
    // Takes the report when the caller passes no usable result object, so the writing below needs
    // no tests; it is dropped on return.
    TKaDataClassObject scratch(&DC_RYBNIK_V);
    TKaDataObject* result = resultParam && !resultParam->IsDataEmptyObject() ? resultParam : &scratch;
    // The full byte is kept for ApplyOwnershipShare; the tables and comparisons here use the
    // masked d.
    const unsigned char decree = method->GetVariant() ? method->GetVariant()->DecreeIndex : 0;
    const unsigned char d = decree & 0x7F;
    const bool from338 = d >= 6;
    const bool from540 = d >= 8;
    const double ps = PondZeroIfNaN(BuildingLandPriceOfObject(method));
    // A kind outside 0 to 2 counts as a water area without structures.
    const unsigned kind = std::min<unsigned>(input->GetByte("Druh"), 2);
    const bool reservoir = kind < 2;

    // 1. Unit price of the land.
    double p;
    if (from338) {
        if (kind == 2) {
            // With a building-land price of 250, decree 8 gives 7.50 and decree 6 gives 5.00. The
            // ceiling of 7 applies only with "Is bazina" set, so it would lower the first and
            // leave the second.
            p = RoundHundredths(ps * (from540 ? 0.03 : 0.02));
            if (input->GetBool("Is bazina") && p > 7)
                p = 7;
        } else {
            const bool position = input->GetBool("Poloha poz");
            // A land price of 250 gives 15 with "Poloha poz" and 10 without it from decree 8 on,
            // 12.50 and 7.50 under decrees 6 and 7.
            const double c = from540 ? (position ? 0.06 : 0.04) : (position ? 0.05 : 0.03);
            p = RoundHundredths(ps * c);
        }
    } else if (kind == 2) {
        // Before decree 6 the unit prices are fixed amounts and the building-land price plays no
        // part.
        p = (d == 4 || d == 5) ? 0.7 : 0.5;
    } else {
        p = (d == 4 || d == 5) ? 3.0 : 2.0;
    }

    // 2. Age coefficient; surcharges and deductions never take it below 0.
    const unsigned age = input->GetWord("Stari");
    // Two points are lost per year, 90 at most: age 30 leaves 40. The limit is applied while the
    // number is unsigned, so an age not entered (65535) also just loses 90.
    int r = 100 - static_cast<int>(std::min<unsigned>(2 * age, 90));
    // This minimum holds before the ticks are counted; deductions may still go below it. Age 50
    // under decree 6 gives 10, raised to 20.
    r = std::max(r, from338 ? 20 : 12);
    // Surcharges count only above 25 years, the deductions below at any age.
    if (age > 25)
        for (unsigned i = 0; i < PondSurchargeCount(d); ++i)
            if (input->GetBool("Prirazky.%", static_cast<unsigned short>(i)))
                r += static_cast<int>(PondSurchargePercent(d, i));
    // The index takes the place of % in the item path, selecting one element of the array.
    for (unsigned i = 0; i < PondDeductionCount(d); ++i)
        if (input->GetBool("Srazky.%", static_cast<unsigned short>(i)))
            r -= static_cast<int>(PondDeductionPercent(d, i));
    // Reachable: at age 40 under decree 6 the coefficient is 20, and all eight deductions together
    // take 24.
    r = std::max(r, 0);
    const double kr1 = r / 100.0;
    double k = RoundDecimals(kr1, 2);

    // 3. The KP correction.
    double kkp = 1.0;
    bool isKKP = false;
    if (FixedKindKPCorrected(SubObject(input, "KP"), d)) {
        // An entry of 12 is limited to 10 before decree 8, giving 1.1, and is kept from then on,
        // giving 1.12.
        const double limit = from540 ? 15.0 : 10.0;
        const double entered = input->GetDouble("KP.Korekce KP");
        const double a = std::isnan(entered) ? 0.0 : std::clamp(entered, -limit, limit);
        // The limited value is written back, so the input shows what was really applied. A blank
        // entry stays blank.
        if (!std::isnan(entered) && a != entered)
            input->SetDouble("KP.Korekce KP", a);
        // Corrections of 0.05 percent or less are ignored and kkp stays exactly 1.
        if (std::fabs(a) > 0.05) {
            kkp = RoundDecimals(1 + a / 100, 4);
            isKKP = true;
        }
    }

    // 4. Land.
    const double area = Area(input);
    const double land = RoundToStepHundredth(p * area);
    // Built on the rounded land price, so the reported figures follow from one another: 7000 with
    // 1.1 gives 7700.
    const double landKP = RoundToStepHundredth(land * kkp);

    // 5. Structures.
    double kr[10] = {};  // KR1 .. KR9 at 1 .. 9
    // Coefficients that the chosen kind does not use remain 0 in the report. They are never
    // multiplied in, so the 0 does no harm to the price.
    kr[1] = kr1;
    double volume = 0, damUnit = 0, damPrice = 0, outlet = 0, spillway = 0, structures = 0, channelsPrice = 0;
    double reproduction = 0, n = 0, s = 0, ki = 0;
    bool isKR3 = false, isKP = false, isKI = false, isKPLand = false;
    const unsigned damType = input->GetByte("Typ hraze");
    if (reservoir) {
        const double depth = PondZeroIfNaN(input->GetDouble("Hloubka vody"));
        // The dam's height is the water depth plus the crown's height above it, of which at most 2
        // counts; the crown width counts up to 6.
        const double h = depth + std::min(PondZeroIfNaN(input->GetDouble("Vyska hraze")), 2.0);
        const double b = std::min(PondZeroIfNaN(input->GetDouble("Sirka koruny")), 6.0);
        const double l = PondZeroIfNaN(input->GetDouble("Delka hraze"));
        // A dam type outside 0 to 2 gets factor 0, hence no volume and no dam price.
        const double f = damType == 0 ? 0.6 : damType == 1 ? 0.75 : damType == 2 ? 0.4 : 0.0;
        // (2h + b) * h is the area of a trapezoid with crown b and base b + 4h. For h = 3, b = 4,
        // length 100 and type 0 the volume is 10 * 3 * 100 * 0.6 = 1800.
        volume = (2 * h + b) * h * l * f;
        // Height 3 gives 600 per unit of volume. The limits take hold below height 2 and above
        // height 9.
        damUnit = std::clamp(100 * h + 300, 500.0, 1200.0);
        damPrice = RoundToStepHundredth(damUnit * volume);
        if (input->GetBool("Kbel")) {
            double o = 60000;
            if (depth > 2)
                o += (depth - 2) * 30000;
            // Added on top of the previous step, so depth beyond 5 costs double: depth 6 gives
            // 60000 + 120000 + 30000 = 210000.
            if (depth > 5)
                o += (depth - 5) * 30000;
            outlet = RoundToStepHundredth(o);
        }
        const double sp = PondZeroIfNaN(input->GetDouble("Preliv"));
        // Up to 0.6 there is no charge, then a flat 80000 up to 1.6, then 40000 for each further
        // unit: 2.6 gives 120000. The formula meets the flat amount at 1.6, so there is no jump
        // there.
        if (sp > 1.6)
            spillway = RoundToStepHundredth((sp - 1.6) * 40000 + 80000);
        else if (sp > 0.6)
            spillway = 80000;
        structures = damPrice + outlet + spillway;
        TKaList* channels = ListOf(input, "Stoky");
        // The call also refreshes the prices stored in each row.
        for (unsigned short i = 0; i < RowCount(channels); ++i)
            channelsPrice += ChannelPrice(Row(channels, i));
        reproduction = structures + channelsPrice;

        kr[2] = PondImportancePercent(d, input->GetByte("Vyznam rybnika")) / 100.0;
        k *= RoundDecimals(kr[2], 2);

        const double siltation = PondSiltationPercent(input->GetByte("Zazemneni"));
        // Area 20000, depth 2 and siltation 50 give 2 * 4 * 2 * 0.5 = 8. Both KR3 and the supply
        // class below are measured against this amount.
        const double silt = area * 0.0001 * 4 * depth * siltation / 100;
        // Per thousand of the dam's volume: 8 against 1800 gives about 4.4, so KR3 is 0.5. Without
        // a volume the ratio is set to 0, avoiding a division by zero.
        const double z = volume > 0 ? silt / volume * 1000 : 0;
        // The first limit belongs to the lower band, the others to the upper one: exactly 5 gives
        // 0.5, exactly 10 gives 0.7.
        kr[3] = z <= 5 ? 0.5 : z < 10 ? 0.6 : z < 20 ? 0.7 : z < 50 ? 0.8 : z < 100 ? 0.9 : 1.0;
        // KR3 is computed and reported under every decree, but enters the price only before decree
        // 6; the flag tells the report which case holds.
        if (!from338) {
            k *= RoundDecimals(kr[3], 2);
            isKR3 = true;
        }
        if (kind == 0) {
            const double q = silt > 0 ? PondZeroIfNaN(input->GetDouble("Zasobeni vodou")) / silt : 0;
            // A supply of 40 against silt of 8 gives 5, which is class 2, and 110 percent for
            // "Prutok" 0. No silt amount means class 0.
            const unsigned supplyClass = q < 2 ? 0 : q < 5 ? 1 : q < 15 ? 2 : q < 50 ? 3 : 4;
            kr[4] = PondFlowPercent(input->GetByte("Prutok"), supplyClass) / 100.0;
            const double clampedDepth = std::clamp(depth, 0.5, 5.0);
            // Siltation 50 at depth 2 gives 0.4. The depth is held between 0.5 and 5, so even an
            // empty depth does not make the whole price 0.
            kr[5] = siltation * clampedDepth * 0.4 / 100;
            kr[6] = PondIntegrationPercent(input->GetByte("Zacleneni")) / 100.0;
            kr[7] = PondAccessibilityPercent(input->GetByte("Pristupnost")) / 100.0;
            kr[8] = PondMudPercent(input->GetByte("Zabahneni")) / 100.0;
            kr[9] = PondContaminationPercent(input->GetByte("Kontaminace")) / 100.0;
            // Each factor is rounded before it is multiplied in, while the report receives it
            // unrounded: a KR5 of 0.123 counts as 0.12.
            for (int i = 4; i <= 9; ++i)
                k *= RoundDecimals(kr[i], 2);
        }
        // Taken before the price index and the KP correction enter k; it goes into "NCena" at the
        // end.
        n = RoundToStepHundredth(reproduction * k);
        ki = PondPriceIndex(d);
        if (d >= 3) {
            k *= ki;
            isKP = isKI = true;
            // Set for decrees 3 to 7 only, although landKP carries the correction under every
            // decree.
            isKPLand = d <= 7;
        }
        k *= kkp;
        // Computed from the reproduction price again, not from n, so the rounding of n does not
        // carry over.
        s = RoundToStepHundredth(reproduction * k);
    }

    // 6. and 7. The total and the ownership share.
    const double total = RoundToStepHundredth(s + landKP);
    // Starting values for a price without a share; ApplyOwnershipShare receives both by reference.
    bool shareUsed = false;
    double fraction = 1.0;
    const double price = ApplyOwnershipShare(input, decree, total, shareUsed, fraction);

    // 8. The record.
    record.Count = 1;
    record.Mask = MPR_CC;
    // Dividing by kkp takes the correction back out of the structures, and land is used in place
    // of landKP. The divisor cannot be 0, as the limits keep it between 0.85 and 1.15.
    const double withoutKP = RoundHundredths(s / kkp) + land;
    record.PriceWithoutKP = withoutKP;
    record.TotalPriceWithoutKP = RoundHundredths(withoutKP * fraction);
    record.PriceBeforeDepreciationWithoutKP = RoundHundredths(withoutKP * fraction);
    // The total before the ownership share; the three prices below are after it.
    record.CoefficientPrice = total;
    record.TotalPrice = price;
    record.PriceBeforeDepreciation = price;
    record.AdjustedPrice = price;

    // 9. The report.
    result->SetByte("Paragraf", from540 ? 32 : d >= 4 ? 27 : 28);
    result->SetString("Typ plochy nazev", TKaString(PondKindName(kind)));
    result->SetString("Typ hraze nazev", TKaString(PondDamTypeName(damType)));
    result->SetDouble("Jed cena pozemku", p);
    result->SetDouble("Cena pozemku", land);
    result->SetDouble("UCena pozemku", landKP);
    result->SetBool("Is nadrz", reservoir);
    result->SetBool("Hraz udolni", damType == 0);
    result->SetBool("Hraz bocni", damType == 1);
    result->SetBool("Hraz zahloubena", damType == 2);
    result->SetDouble("Objem hraze", volume);
    result->SetDouble("Jed cena hraze", damUnit);
    result->SetDouble("Cena hraze", damPrice);
    result->SetDouble("Cena kbel", outlet);
    result->SetBool("Is kbel", outlet != 0);
    result->SetDouble("Cena preliv", spillway);
    // Follows the price, not the entry: a "Preliv" of 0.6 or less is reported as no spillway.
    result->SetBool("Is preliv", spillway != 0);
    result->SetDouble("Cena staveb", structures);
    result->SetBool("Is rybnik", kind == 0);
    result->SetDouble("Cena stok", channelsPrice);
    result->SetDouble("Reprodukcni cena", reproduction);
    result->SetBool("Is KP", isKP);
    result->SetBool("Is KP poz", isKPLand);
    result->SetBool("Is KKP", isKKP);
    result->SetBool("Is KI", isKI);
    result->SetByte("PKI", from540 ? 35 : 32);
    result->SetByte("PKP", from540 ? 36 : 33);
    result->SetString("Par KKP", TKaString(from540 ? "§ 47 odst. 7" : "§ 41a odst. 7"));
    result->SetBool("Is KR3", isKR3);
    result->SetBool("Is 540", from540);
    static const char* const kKR[9] = {"KR1", "KR2", "KR3", "KR4", "KR5", "KR6", "KR7", "KR8", "KR9"};
    // The names start at 0 and the coefficients at 1, hence the shift.
    for (int i = 1; i <= 9; ++i)
        result->SetDouble(kKR[i - 1], kr[i]);
    result->SetDouble("KI", reservoir ? ki : 0.0);
    result->SetDouble("KP", kkp);
    result->SetDouble("Upravena cena", s);
    result->SetBool("USED VPODIL", shareUsed);

    // 10. The input.
    input->SetDouble("NCena", n + land);
    // Both hold the final price after the share, while "NCena" above leaves out the index, the KP
    // correction and the share.
    input->SetDouble("ZCena", price);
    input->SetDouble("Cena", price);
    return price;
}
