#include "methods/InzenyrskeStavbyTabulky.h"

#include <vector>

namespace {

// Row keys are signed 32-bit numbers, so the end marker is converted once here to compare equal
// with them.
constexpr std::int32_t kTableEnd = static_cast<std::int32_t>(SEL_END);
constexpr std::uint32_t kNoTableImage = 0xFFFF;

// Units and captions the kinds share across the tables.
constexpr const char* kObject = "Objekt";
constexpr const char* kPipeProfile = "Profil potrubí DN v mm";
constexpr const char* kPipeMaterial = "materiál potrubí";
constexpr const char* kUnitM3 = "m{\\super 3}";
constexpr const char* kUnitM3Long = "m{\\super 3} obestavěného prostoru";
constexpr const char* kUnitM2 = "m{\\super 2}";
constexpr const char* kUnitBridgeLong = "m{\\super 2} plochy mostovky";
constexpr const char* kUnitM = "m";
constexpr const char* kUnitRouteLong = "m trasy";

// ---------------------------------------------------------------------------
// 178/1994, kind 1: towers, masts, chimneys.

const EngineeringListEntry kT1K1Objects[] = {
    {1, "Věže chladící a odplynovače"},
    {2, "Zásobníky věžové (sila)"},
    {3, "Komíny vysoké a kouřové kanály"},
    {SEL_END, nullptr},
};
const EngineeringListEntry kT1K1Constructions[] = {
    {1, "zděná z cihel, tvárnic nebo bloků"},
    {2, "monolitická betonová tyčová"},
    {3, "monolitická betonová plošná"},
    {4, "kovová"},
    {5, "z jiných materiálů"},
    {SEL_END, nullptr},
};
// One row per object and one column per construction, in the order of the two lists above. Object
// 2 with construction 3 is at 1 * 5 + 2 = 7, which is 3243. A zero means that the combination has
// no price, and it is then left out of the construction choices.
const std::uint32_t kT1K1Prices[] = {
    0,    3467, 0,    3150, 6141,  // Věže chladící a odplynovače
    1410, 1428, 3243, 2177, 0,     // Zásobníky věžové (sila)
    1670, 0,    4142, 0,    0,     // Komíny vysoké a kouřové kanály
};

// ---------------------------------------------------------------------------
// 452/2003 and 640/2004, kind 11: water mains. The first pipe profile in the
// first pipe material costs 1640 Kč per unit; the annex's further profiles
// (up to 1200 mm) and materials are not listed yet. The material's own name
// is not among the rows the program holds, so the entry says where it comes
// from.

const EngineeringListEntry kT4K11Objects[] = {
    {1, "  80 mm"},
    {SEL_END, nullptr},
};
const EngineeringListEntry kT4K11Constructions[] = {
    {1, "materiál 1. sloupce přílohy vyhlášky"},
    {SEL_END, nullptr},
};
// A matrix of one by one. Each new profile needs a row here and each new material a column in
// every row, because the lookup takes the row width from the length of the construction list.
const std::uint32_t kT4K11Prices[] = {
    1640,  //   80 mm
};

// A kind whose objects, constructions and prices are not listed yet.
#define KIND(key, name, shortUnit, longUnit, objectCaption, constructionCaption) \
    {key, name, shortUnit, longUnit, objectCaption, constructionCaption, nullptr, nullptr, nullptr, nullptr}

// Takes the lists as parameters because only the first table has them; the other tables use the
// same row with null lists and so yield no price.
#define KIND_1_LISTED(objects, constructions, prices)                                                       \
    {1,       " 1.  Věže, stožáry, komíny, odplynovače", kUnitM3, kUnitM3Long, kObject,                     \
     "druh svislé nosné konstrukce", objects, constructions, prices, nullptr}

#define KIND_1 KIND_1_LISTED(nullptr, nullptr, nullptr)
#define KIND_2 KIND(2, " 2.  Nádrže, jímky čistíren, zásobníky, jámy", nullptr, nullptr, kObject, nullptr)
#define KIND_3 KIND(3, " 3.  Mosty", kUnitM2, kUnitBridgeLong, kObject, "druh vodorovné nosné konstrukce")
#define KIND_4 KIND(4, " 4.  Komunikace pozemní", nullptr, nullptr, kObject, nullptr)
#define KIND_5 KIND(5, " 5.  Letiště", nullptr, nullptr, kObject, nullptr)
#define KIND_6 KIND(6, " 6.  Plochy a úpravy území", nullptr, nullptr, kObject, nullptr)
#define KIND_7 KIND(7, " 7.  Dráhy kolejové", nullptr, nullptr, kObject, nullptr)
#define KIND_8 KIND(8, " 8.  Výhybky", nullptr, nullptr, kObject, nullptr)
#define KIND_9 KIND(9, " 9.  Vedení elektrická pro dráhy a dráhy visuté", nullptr, nullptr, kObject, nullptr)
#define KIND_10 KIND(10, "10.  Objekty podzemní mimo důlní", nullptr, nullptr, kObject, nullptr)
// Water mains are priced per metre of route.
#define KIND_11_LISTED(objects, constructions, prices)                                                      \
    {11, "11.  Vodovody trubní", kUnitM, kUnitRouteLong, kPipeProfile, kPipeMaterial, objects, constructions, \
     prices, nullptr}
// Without lists this row also has no unit, so the shown unit falls back to "m.j.", while the
// listed row above gives metres.
#define KIND_11 KIND(11, "11.  Vodovody trubní", nullptr, nullptr, kPipeProfile, kPipeMaterial)
#define KIND_12 KIND(12, "12.  Kanalizace trubní", nullptr, nullptr, kPipeProfile, kPipeMaterial)
#define KIND_13                                                                                             \
    KIND(13, "13.  Parovody trubní, ocelové potrubí (vč. stavební části)", nullptr, nullptr, kPipeProfile, \
         kPipeMaterial)
#define KIND_14                                                                                              \
    KIND(14, "14.  Teplovody trubní, ocelové potrubí (vč. stavební části)", nullptr, nullptr, kPipeProfile, \
         kPipeMaterial)
// The key and the number printed in the name differ from here on: key 15 is shown as 15a and key
// 16 as 15b. Lookups go by the key only.
#define KIND_15 KIND(15, "15a. Vedení elektrické - silnoproudé rozvody", nullptr, nullptr, kObject, nullptr)
#define KIND_16 \
    KIND(16, "15b. Vedení elektrické - sítě osvětlovací nízkého napětí", nullptr, nullptr, kObject, nullptr)
#define KIND_17 KIND(17, "16a. Hydromeliorace - Ceny za 1 m délky", nullptr, nullptr, kObject, nullptr)
#define KIND_18 KIND(18, "16b. Hydromeliorace - Ceny za 1 ha", nullptr, nullptr, kObject, nullptr)
#define KIND_19 KIND(19, "17.  Hráze a objekty na tocích", nullptr, nullptr, kObject, nullptr)
#define KIND_20 KIND(20, "18.  Nádrže na tocích, úpravy toku a kanály", nullptr, nullptr, kObject, nullptr)
// Same key as the row below with another wording, so a table must contain just one of the two.
#define KIND_21_OLD \
    KIND(21, "19.  Plynovody nízkotlaké - volný terén a středotlaké", nullptr, nullptr, kPipeProfile, kPipeMaterial)
#define KIND_21 \
    KIND(21, "19.  Plynovody nízkotlaké a středotlaké - volný terén", nullptr, nullptr, kPipeProfile, kPipeMaterial)
#define KIND_22 KIND(22, "20.  Plynovody nízkotlaké a středotlaké", nullptr, nullptr, kPipeProfile, kPipeMaterial)
#define KIND_23 KIND(23, "21.  Plynovody vysokotlaké - volný terén", nullptr, nullptr, kPipeProfile, kPipeMaterial)
#define KIND_24 KIND(24, "22.  Plynovody vysokotlaké", nullptr, nullptr, kPipeProfile, kPipeMaterial)
#define KIND_25 KIND(25, "23.  Regulační stanice plynu", nullptr, nullptr, kObject, nullptr)
// This key is the highest but its row stands third in the last table, since the order of rows is
// the order of the choice list and the key plays no part in it.
#define KIND_26 KIND(26, " 2a. Opěrné zdi", nullptr, nullptr, kObject, nullptr)
// Must close every table: the searches have no row count and would run past the array without it.
#define TABLE_END {kTableEnd, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}

// 178/1994.
const EngineeringKindRow kTable1[] = {
    KIND_1_LISTED(kT1K1Objects, kT1K1Constructions, kT1K1Prices),
    KIND_2, KIND_3, KIND_4, KIND_5, KIND_6, KIND_7, KIND_8, KIND_9, KIND_10,
    KIND_11, KIND_12, KIND_13, KIND_14, KIND_15, KIND_16, KIND_17, KIND_18, KIND_19, KIND_20,
    TABLE_END,
};

// 295/1995 and 279/1997.
const EngineeringKindRow kTable2[] = {
    KIND_1,  KIND_2,  KIND_3,  KIND_4,  KIND_5,  KIND_6,  KIND_7,      KIND_8,  KIND_9,
    KIND_10, KIND_11, KIND_12, KIND_13, KIND_14, KIND_15, KIND_16,     KIND_17, KIND_18,
    KIND_19, KIND_20, KIND_21_OLD, KIND_22, KIND_23, KIND_24, KIND_25, TABLE_END,
};

// 127/1999 to 540/2002.
const EngineeringKindRow kTable3[] = {
    KIND_1,  KIND_2,  KIND_3,  KIND_4,  KIND_5,  KIND_6,  KIND_7,  KIND_8,  KIND_9,
    KIND_10, KIND_11, KIND_12, KIND_13, KIND_14, KIND_15, KIND_16, KIND_17, KIND_18,
    KIND_19, KIND_20, KIND_21, KIND_22, KIND_23, KIND_24, KIND_25, TABLE_END,
};

// 452/2003, 640/2004 and any other index.
const EngineeringKindRow kTable4[] = {
    KIND_1,  KIND_2,  KIND_26, KIND_3,  KIND_4,  KIND_5,  KIND_6,  KIND_7,  KIND_8,
    KIND_9,  KIND_10, KIND_11_LISTED(kT4K11Objects, kT4K11Constructions, kT4K11Prices),
    KIND_12, KIND_13, KIND_14, KIND_15, KIND_16, KIND_17,
    KIND_18, KIND_19, KIND_20, KIND_21, KIND_22, KIND_23, KIND_24, KIND_25, TABLE_END,
};
#undef KIND
#undef KIND_1_LISTED
#undef KIND_1
#undef KIND_2
#undef KIND_3
#undef KIND_4
#undef KIND_5
#undef KIND_6
#undef KIND_7
#undef KIND_8
#undef KIND_9
#undef KIND_10
#undef KIND_11_LISTED
#undef KIND_11
#undef KIND_12
#undef KIND_13
#undef KIND_14
#undef KIND_15
#undef KIND_16
#undef KIND_17
#undef KIND_18
#undef KIND_19
#undef KIND_20
#undef KIND_21_OLD
#undef KIND_21
#undef KIND_22
#undef KIND_23
#undef KIND_24
#undef KIND_25
#undef KIND_26
#undef TABLE_END

// The keys are 0 and 1, so 0 is a real choice here, unlike in the object and construction lists,
// which start at 1.
const SelItem kPartKinds[] = {
    {0, "Hlavní stavba", nullptr, kNoTableImage},
    {1, "Příslušenství stavby hlavní", nullptr, kNoTableImage},
    {SEL_END, nullptr, nullptr, kNoTableImage},
};

std::size_t listCount(const EngineeringListEntry* list)
{
    std::size_t n = 0;
    // A null list counts as empty, and the end marker is not included in the count.
    while (list && list[n].key != SEL_END)
        ++n;
    return n;
}

// Position of a key in a list; -1 when absent.
int listPosition(const EngineeringListEntry* list, std::int64_t key)
{
    // Rejects negative keys and the reserved range from SEL_GROUP up, so a marker value passed as
    // a key finds nothing.
    if (!list || key < 0 || key >= static_cast<std::int64_t>(SEL_GROUP))
        return -1;
    for (int i = 0; list[i].key != SEL_END; ++i)
        if (list[i].key == key)
            return i;
    return -1;
}

// Returns 0 both for a combination without a price and for a position outside the lists; callers
// cannot tell the two apart.
std::uint32_t matrixPrice(const EngineeringKindRow& row, int objectPos, int constructionPos)
{
    const std::size_t objects = listCount(row.objects);
    const std::size_t constructions = listCount(row.constructions);
    if (!row.prices || objects == 0 || constructions == 0)
        return 0;
    if (objectPos < 0 || static_cast<std::size_t>(objectPos) >= objects || constructionPos < 0 ||
        static_cast<std::size_t>(constructionPos) >= constructions)
        return 0;
    // Row-major index with the number of constructions as the width. The bounds above come from
    // the lists, not from the price array, so the array must hold exactly objects times
    // constructions entries.
    return row.prices[static_cast<std::size_t>(objectPos) * constructions + static_cast<std::size_t>(constructionPos)];
}

// Copies a list into a new array with an end marker. With a row given, entries without a price for
// the object at objectPos are dropped; with a null row everything is kept.
std::unique_ptr<SelItem[]> choiceList(const EngineeringListEntry* list, const EngineeringKindRow* row,
                                      int objectPos)
{
    std::vector<SelItem> items;
    for (std::size_t i = 0; list && list[i].key != SEL_END; ++i) {
        // The filter works with the position in the list, not the key, because the price matrix is
        // laid out by position.
        if (row && matrixPrice(*row, objectPos, static_cast<int>(i)) == 0)
            continue;
        items.push_back(SelItem{list[i].key, list[i].name, nullptr, kNoTableImage});
    }
    // One slot more than the entries, for the end marker; an empty result is therefore still a
    // valid list.
    std::unique_ptr<SelItem[]> out(new SelItem[items.size() + 1]);
    for (std::size_t i = 0; i < items.size(); ++i)
        out[i] = items[i];
    out[items.size()] = SelItem{SEL_END, nullptr, nullptr, kNoTableImage};
    return out;
}

}  // namespace

const EngineeringKindRow* EngineeringTable(unsigned char decree)
{
    // Drops the top bit, which the pricing treats as a separate switch, so 0x83 and 3 both lead to
    // the second table.
    const unsigned d = decree & 0x7F;
    if (d == 1)
        return kTable1;
    if (d == 2 || d == 3)
        return kTable2;
    if (d >= 4 && d <= 8)
        return kTable3;
    // Reached by 0 as well as by everything from 9 up, so the result is never null.
    return kTable4;
}

// The other lookups rely on null for a kind the decree does not have. Kind 21 is missing under
// decree 1, whose table stops at 20, and kind 26 exists only in the last table.
const EngineeringKindRow* EngineeringKind(unsigned char decree, std::int64_t kind)
{
    // The key arrives as 64 bits and is checked against the range of the row keys before the
    // search.
    if (kind < INT32_MIN || kind > INT32_MAX || kind == kTableEnd)
        return nullptr;
    for (const EngineeringKindRow* row = EngineeringTable(decree); row->key != kTableEnd; ++row)
        if (row->key == kind)
            return row;
    return nullptr;
}

const SelItem* EngineeringPartKinds() { return kPartKinds; }

// Lists the kinds in table order, not by key. The caller owns the array, but the names still point
// into the constant tables.
std::unique_ptr<SelItem[]> EngineeringKindChoiceList(unsigned char decree)
{
    std::vector<SelItem> items;
    for (const EngineeringKindRow* row = EngineeringTable(decree); row->key != kTableEnd; ++row)
        items.push_back(SelItem{static_cast<std::uint32_t>(row->key), row->name, nullptr, 0});
    std::unique_ptr<SelItem[]> out(new SelItem[items.size() + 1]);
    for (std::size_t i = 0; i < items.size(); ++i)
        out[i] = items[i];
    out[items.size()] = SelItem{SEL_END, nullptr, nullptr, 0};
    return out;
}

// Null means that the kind is unknown, while a known kind without listed objects gives an array
// holding only the end marker. Objects are not filtered by price.
std::unique_ptr<SelItem[]> EngineeringObjectChoiceList(unsigned char decree, std::int64_t kind)
{
    const EngineeringKindRow* row = EngineeringKind(decree, kind);
    if (!row)
        return nullptr;
    return choiceList(row->objects, nullptr, 0);
}

// Offers only constructions that have a price for the object. Under decree 1, kind 1 with object 2
// offers constructions 1 to 4, as the fifth price is 0.
std::unique_ptr<SelItem[]> EngineeringConstructionChoiceList(unsigned char decree, std::int64_t kind,
                                                             std::int64_t object)
{
    const EngineeringKindRow* row = EngineeringKind(decree, kind);
    if (!row)
        return nullptr;
    int objectPos = listPosition(row->objects, object);
    // An object that is not in the list, such as 0 for none chosen, is treated as the first one.
    // The unit price lookup does the same, so the offered constructions and the price agree.
    if (objectPos < 0)
        objectPos = 0;
    return choiceList(row->constructions, row, objectPos);
}

// Under decree 1, kind 1 with object 3 and construction 3 is at 2 * 5 + 2 = 12 and costs 4142. A
// result of 0 means that there is no price.
double EngineeringUnitPrice(unsigned char decree, std::int64_t kind, std::int64_t object, std::int64_t construction)
{
    const EngineeringKindRow* row = EngineeringKind(decree, kind);
    if (!row)
        return 0.0;
    int objectPos = listPosition(row->objects, object);
    if (objectPos < 0)
        objectPos = 0;
    int constructionPos = listPosition(row->constructions, construction);
    // An unknown construction falls back to the first column, whose price may be 0 for this
    // object.
    if (constructionPos < 0)
        constructionPos = 0;
    return static_cast<double>(matrixPrice(*row, objectPos, constructionPos));
}

// The name keeps the leading blanks that align the numbers, so text built from it has to trim them
// first.
const char* EngineeringKindName(unsigned char decree, std::int64_t kind)
{
    const EngineeringKindRow* row = EngineeringKind(decree, kind);
    return row ? row->name : nullptr;
}

const char* EngineeringKindShortUnit(unsigned char decree, std::int64_t kind)
{
    const EngineeringKindRow* row = EngineeringKind(decree, kind);
    return row ? row->shortUnit : nullptr;
}

const char* EngineeringKindLongUnit(unsigned char decree, std::int64_t kind)
{
    const EngineeringKindRow* row = EngineeringKind(decree, kind);
    return row ? row->longUnit : nullptr;
}

// Sets standIn on every call, so the caller need not preset it. It becomes true for an unknown
// kind too, not only for a kind without a unit.
const char* EngineeringKindShownUnit(unsigned char decree, std::int64_t kind, bool& standIn)
{
    const char* unit = EngineeringKindShortUnit(decree, kind);
    standIn = !unit || !*unit;
    return standIn ? "m.j." : unit;
}

const char* EngineeringKindShownLongUnit(unsigned char decree, std::int64_t kind)
{
    const char* unit = EngineeringKindLongUnit(decree, kind);
    return unit && *unit ? unit : "m.j. (měrná jednotka přílohy vyhlášky)";
}

const char* EngineeringKindObjectCaption(unsigned char decree, std::int64_t kind)
{
    const EngineeringKindRow* row = EngineeringKind(decree, kind);
    return row ? row->objectCaption : nullptr;
}

// Null for an unknown kind and also for the many kinds that have no caption, so callers must
// handle null even when the kind exists.
const char* EngineeringKindConstructionTitle(unsigned char decree, std::int64_t kind)
{
    const EngineeringKindRow* row = EngineeringKind(decree, kind);
    return row ? row->constructionCaption : nullptr;
}

// Unlike the price lookup, this does not fall back to the first object: an object that is not
// listed has no name, although a price may still be found for it.
const char* EngineeringObjectName(unsigned char decree, std::int64_t kind, std::int64_t object)
{
    const EngineeringKindRow* row = EngineeringKind(decree, kind);
    if (!row)
        return nullptr;
    const int pos = listPosition(row->objects, object);
    return pos < 0 ? nullptr : row->objects[pos].name;
}

const char* EngineeringConstructionName(unsigned char decree, std::int64_t kind, std::int64_t construction)
{
    const EngineeringKindRow* row = EngineeringKind(decree, kind);
    if (!row)
        return nullptr;
    // Constructions are named per kind, whatever the object, so a name also comes back for a
    // combination without a price.
    const int pos = listPosition(row->constructions, construction);
    return pos < 0 ? nullptr : row->constructions[pos].name;
}
