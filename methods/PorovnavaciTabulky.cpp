/*
 * Holds the fixed data of the administrative comparison valuation and the lookups over it:
 * criteria with weights and step texts, the list of location classes, base prices per location and
 * the texts of the depreciation classes. Callers pass a kind and a decree index, where 8 stands
 * for 540/2002, 9 for 452/2003 and 10 for 640/2004, and receive pointers into static storage that
 * they must not free. The location number ties the parts together: the selection list hands it
 * out, the price rows are keyed by it, and population bands count upwards inside a region's block
 * of four. Combinations without data give null, so results need a check before use.
 */
#include "methods/PorovnavaciTabulky.h"

#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Criteria

#define NO_STEPS {nullptr, nullptr, nullptr, nullptr, nullptr}

const ComparisonCriterion kGarageCriteria[] = {
    {"  1. Trh s nemovitostmi", 10, true,
     {"poptávka je výrazně nižší než nabídka", "poptávka je nižší než nabídka",
      "poptávka je s nabídkou v rovnováze", "poptávka je vyšší než nabídka",
      "poptávka je výrazně vyšší než nabídka"}},
    {"  2. Poloha v obci", 8, true, NO_STEPS},
    {"  3. Druh", 3, false, NO_STEPS},
    {"  4. Podsklepení", 2, false, NO_STEPS},
    {"  5. Podkroví", 2, false, NO_STEPS},
    {"  6. Konstrukční provedení", 5, false, NO_STEPS},
    {"  7. Technické vybavení", 5, true, NO_STEPS},
    {"  8. Příslušenství", 3, false, NO_STEPS},
    {"  9. Právní vztahy", 4, false, {"pozemek cizí", "", "", "", "vlastní pozemek"}},
    {" 10. Posouzení širších vztahů", 10, true, NO_STEPS},
};

// Weights and flags are the same, row for row, in the three flat lists; the lists differ in the
// wording of the names. A change to a weight here therefore has to be weighed for the other two as
// well.
const ComparisonCriterion kFlatCriteria540[] = {
    {"  1. Trh s byty", 10, true, NO_STEPS},
    {"  2. Poloha budovy v obci", 9, true, NO_STEPS},
    {"  3. Převládající zástavba v obci", 8, false, NO_STEPS},
    {"  4. Inženýrské sítě", 9, false, NO_STEPS},
    {"  5. Veřejná doprava", 8, false, NO_STEPS},
    {"  6. Obchod a služby", 8, false, NO_STEPS},
    {"  7. Školství", 5, false, NO_STEPS},
    {"  8. Zdravotnictví", 7, false, NO_STEPS},
    {"  9. Kultura, sport a ubytování", 5, false, NO_STEPS},
    {" 10. Úřady", 3, false, NO_STEPS},
    {" 11. Pracovní příležitosti", 7, false, NO_STEPS},
    {" 12. Životní prostředí", 8, true, NO_STEPS},
    {" 13. Přírodní lokalita", 5, true, NO_STEPS},
    {" 14. Změna v okolní zástavbě", 2, false, NO_STEPS},
    {" 15. Příslušenství budovy", 4, false, NO_STEPS},
    {" 16. Typ stavby", 5, false, NO_STEPS},
    {" 17. Obyvatelstvo", 6, false, NO_STEPS},
    {" 18. Vybavení bytu", 10, true, NO_STEPS},
    {" 19. Orientace bytu ke světovým stranám", 8, false, NO_STEPS},
    {" 20. Poloha bytu v domě - podlaží", 7, false, NO_STEPS},
    {" 21. Mimořádné příslušenství bytu", 1, true, NO_STEPS},
    {" 22. Posouzení širších vztahů", 10, true, NO_STEPS},
};

const ComparisonCriterion kFlatCriteria452[] = {
    {"  1. Trh s byty", 10, true, NO_STEPS},
    {"  2. Poloha budovy v obci", 9, true, NO_STEPS},
    {"  3. Převládající zástavba v obci, případně v okolí bytu", 8, false, NO_STEPS},
    {"  4. Inženýrské sítě", 9, false, NO_STEPS},
    {"  5. Veřejná doprava v obci", 8, false, NO_STEPS},
    {"  6. Obchod a služby", 8, false, NO_STEPS},
    {"  7. Školství v obci, případně v části obce", 5, false, NO_STEPS},
    {"  8. Zdravotnictví v obci, případně v docházkové vzdálenosti", 7, false, NO_STEPS},
    {"  9. Kultura, sport a ubytování v obci, případně v části obce", 5, false, NO_STEPS},
    {" 10. Úřady v obci", 3, false, NO_STEPS},
    {" 11. Pracovní příležitosti", 7, false, NO_STEPS},
    {" 12. Životní prostředí v okolí bytu", 8, true, NO_STEPS},
    {" 13. Přírodní lokalita v okolí bytu", 5, true, NO_STEPS},
    {" 14. Změna v okolní zástavbě", 2, false, NO_STEPS},
    {" 15. Příslušenství budovy", 4, false, NO_STEPS},
    {" 16. Typ stavby", 5, false, NO_STEPS},
    {" 17. Obyvatelstvo", 6, false, NO_STEPS},
    {" 18. Vybavení bytu", 10, true, NO_STEPS},
    {" 19. Orientace bytu ke světovým stranám", 8, false, NO_STEPS},
    {" 20. Poloha bytu v domě - podlaží", 7, false, NO_STEPS},
    {" 21. Mimořádné příslušenství bytu", 1, true, NO_STEPS},
    {" 22. Posouzení širších vztahů", 10, true, NO_STEPS},
};

const ComparisonCriterion kFlatCriteria640[] = {
    {"  1. Trh s byty", 10, true, NO_STEPS},
    {"  2. Poloha budovy v obci", 9, true, NO_STEPS},
    {"  3. Převládající zástavba v obci, případně v okolí bytu", 8, false, NO_STEPS},
    {"  4. Inženýrské sítě", 9, false, NO_STEPS},
    {"  5. Veřejná doprava v obci", 8, false, NO_STEPS},
    {"  6. Obchod a služby v obci, příp. v části obce", 8, false, NO_STEPS},
    {"  7. Školství v obci, případně v části obce", 5, false, NO_STEPS},
    {"  8. Zdravotnictví v obci, případně v docházkové vzdálenosti", 7, false, NO_STEPS},
    {"  9. Kultura, sport a ubytování v obci, případně v části obce", 5, false, NO_STEPS},
    {" 10. Úřady v obci případně v části obce", 3, false, NO_STEPS},
    {" 11. Pracovní možnosti v obci", 7, false, NO_STEPS},
    {" 12. Životní prostředí v okolí bytu", 8, true, NO_STEPS},
    {" 13. Přírodní lokalita v okolí bytu", 5, true, NO_STEPS},
    {" 14. Změna v okolní zástavbě", 2, false, NO_STEPS},
    {" 15. Příslušenství budovy", 4, false, NO_STEPS},
    {" 16. Typ stavby", 5, false, NO_STEPS},
    {" 17. Obyvatelstvo", 6, false, NO_STEPS},
    {" 18. Vybavení bytu", 10, true, NO_STEPS},
    {" 19. Orientace bytu ke světovým stranám", 8, false, NO_STEPS},
    {" 20. Poloha bytu v domě - podlaží", 7, false, NO_STEPS},
    {" 21. Mimořádné příslušenství bytu", 1, true, NO_STEPS},
    {" 22. Posouzení širších vztahů", 10, true, NO_STEPS},
};

// Serves chalet types 2, 3 and 4 alike, for decree indexes 9 and 10.
const ComparisonCriterion kChaletCriteria[] = {
    {"  1. Trh s rekreačními a zahrádkářskými chatami", 10, true, NO_STEPS},
    {"  2. Přírodní lokalita", 10, true, NO_STEPS},
    {"  3. Životní prostředí", 8, false, NO_STEPS},
    {"  4. Dopravní dostupnost", 8, false, NO_STEPS},
    {"  5. Vybavení stavby", 5, true, NO_STEPS},
    {"  6. Podsklepení", 2, false, NO_STEPS},
    {"  7. Podkroví", 2, false, NO_STEPS},
    {"  8. Venkovní úpravy dle přílohy č. 11, kromě pol.č. 2.5, 3.2, 19, 21, 23", 5, true, NO_STEPS},
    {"  9. Právní vztahy", 4, false, NO_STEPS},
    {" 10. Posouzení širších vztahů", 10, true, NO_STEPS},
};

// The garden chalet has no criterion 2, and the printed numbers keep the gap. Position and printed
// number thus part after the first row: position 1 is "3.", position 8 is "10.". The weights are
// not a plain copy of the chalet list either: "Dopravní dostupnost" weighs 4 here and 8 there.
const ComparisonCriterion kAllotmentCriteria[] = {
    {"  1. Trh s rekreačními a zahrádkářskými chatami", 10, true, NO_STEPS},
    {"  3. Životní prostředí", 8, false, NO_STEPS},
    {"  4. Dopravní dostupnost", 4, false, NO_STEPS},
    {"  5. Vybavení stavby", 5, true, NO_STEPS},
    {"  6. Podsklepení", 2, false, NO_STEPS},
    {"  7. Podkroví", 2, false, NO_STEPS},
    {"  8. Venkovní úpravy dle přílohy č. 11, kromě pol.č. 2.5, 3.2, 19, 21, 23", 5, true, NO_STEPS},
    {"  9. Právní vztahy", 4, false, NO_STEPS},
    {" 10. Posouzení širších vztahů", 10, true, NO_STEPS},
};

#undef NO_STEPS

// Taking the array by reference lets the compiler deduce N, so the count follows the table when
// rows are added or removed. A pointer parameter would lose the length.
template <std::size_t N>
const ComparisonCriterion* criteria(const ComparisonCriterion (&table)[N], unsigned& count)
{
    count = static_cast<unsigned>(N);
    return table;
}

// ---------------------------------------------------------------------------
// Location classes

const char* const kRegions[] = {
    "Středočeský kraj",   "Jihočeský kraj",      "Plzeňský kraj",    "Karlovarský kraj", "Ústecký kraj",
    "Liberecký kraj",     "Královéhradecký kraj", "Pardubický kraj", "Vysočina",         "Jihomoravský kraj",
};
// Kept apart from the other regions because the Brno districts take the numbers 68 to 79 in
// between. Joined to the first list, "Olomoucký kraj" would start at 68 instead of 80 and the
// price rows would no longer fit.
const char* const kRegionsAfterBrno[] = {"Olomoucký kraj", "Zlínský kraj", "Moravskoslezský kraj"};

// Ordered from the largest municipalities down, the same order in which ComparisonPopulationBand
// numbers its results, since the index here is added to the region's first location number.
const char* const kBands640[4] = {"nad 50 000 obyvatel", "nad 10 000 do 50 000 obyvatel",
                                  "nad 2 000 do 10 000 obyvatel", "do 2 000 obyvatel"};
const char* const kBandsOld[4] = {"50 000 a více obyvatel", "10 000 - 49 999 obyvatel", "2 000 - 9 999 obyvatel",
                                  "do 1 999 obyvatel"};

// The district items point into the strings of `names`, so both vectors must live together and
// `names` must not change once the items exist. A copy of the struct would still point at the
// strings of its source.
struct LocationTable {
    std::vector<std::string> names;  // "Praha1" ... "Brno12"
    std::vector<SelItem> items;
};

// Builds the selection list with headings around the districts and bands. Headings and group ends
// carry no location number, so an item's value differs from its place in the list: "Praha1" stands
// second and has the value 0. The values run without gaps from 0 to 91.
LocationTable buildLocations(const char* const (&bands)[4])
{
    LocationTable t;
    t.names.reserve(40);
    // The names are complete before the first c_str() is taken. Growth of the vector could move
    // the strings, and short ones keep their characters inside the string object, so pointers
    // taken earlier would dangle.
    for (int i = 1; i <= 28; ++i)
        t.names.push_back("Praha" + std::to_string(i));
    for (int i = 1; i <= 12; ++i)
        t.names.push_back("Brno" + std::to_string(i));
    const std::uint32_t image = 0xFFFF;
    auto group = [&](const char* title) { t.items.push_back(SelItem{SEL_GROUP, title, nullptr, image}); };
    auto close = [&] { t.items.push_back(SelItem{SEL_GROUP_END, nullptr, nullptr, image}); };
    // A region takes four consecutive numbers, `first` plus the band. For "Jihočeský kraj", the
    // second region, `first` is 32, so its 2 000 to 10 000 band gets 34.
    auto region = [&](const char* title, std::uint32_t first) {
        group(title);
        for (std::uint32_t b = 0; b < 4; ++b)
            t.items.push_back(SelItem{first + b, bands[b], nullptr, image});
        close();
    };
    group("Hlavní město Praha");
    for (std::uint32_t i = 0; i < 28; ++i)
        t.items.push_back(SelItem{i, t.names[i].c_str(), nullptr, image});
    close();
    // The Prague districts use 0 to 27; ten regions of four bands then fill 28 to 67.
    std::uint32_t first = 28;
    for (const char* r : kRegions) {
        region(r, first);
        first += 4;
    }
    group("Brno");
    // Brno follows at 68 = 28 + 10 * 4. In `names` its districts begin at index 28, right behind
    // the Prague ones, hence the two different offsets.
    for (std::uint32_t i = 0; i < 12; ++i)
        t.items.push_back(SelItem{68 + i, t.names[28 + i].c_str(), nullptr, image});
    close();
    // 80 = 68 + 12. The three remaining regions end at 91.
    first = 80;
    for (const char* r : kRegionsAfterBrno) {
        region(r, first);
        first += 4;
    }
    // The list is handed out as a bare pointer without a length, so this item marks its end.
    t.items.push_back(SelItem{SEL_END, nullptr, nullptr, image});
    // Returning the local moves the vectors or builds them in place. Their heap storage stays
    // where it is, which keeps the items' pointers into `names` valid.
    return t;
}

// ---------------------------------------------------------------------------
// Price tables (sparse; see the header)

constexpr std::uint8_t kPriceEnd = 0xFF;

// Terminates a price table. The marker 0xFF lies above the highest location number, 91, so it
// can't be taken for a real row; a table without it would be read past its end.
#define NO_PRICE_ROW {kPriceEnd, {0, 0, 0, 0}, {0, 0, 0, 0}}

// The first group holds the prices by depreciation class, class 1 first. Location 0 is "Praha1".
const ComparisonPriceRow kG1[] = {
    {0, {6000, 4028, 3914, 2018}, {0.22, 0.28, 0.31, 0.32}},
    NO_PRICE_ROW,
};
const ComparisonPriceRow kG2[] = {
    {0, {6000, 4028, 3914, 2500}, {0.22, 0.28, 0.31, 0.32}},
    NO_PRICE_ROW,
};
const ComparisonPriceRow kF1[] = {
    {0, {49083, 39255, 33446, 13744}, {0.40, 0.32, 0.36, 0.65}},
    NO_PRICE_ROW,
};
const ComparisonPriceRow kF2[] = {
    NO_PRICE_ROW,
};
const ComparisonPriceRow kF3[] = {
    {0, {49083, 42650, 37100, 20030}, {0.45, 0.45, 0.45, 0.65}},
    NO_PRICE_ROW,
};

// The chalet tables hold no prices in the districts of Prague and Brno.
#define ZERO_ROW(n) {n, {0, 0, 0, 0}, {0, 0, 0, 0}}
// Writes four rows with consecutive location numbers. The starts 0, 4 up to 24 cover the Prague
// numbers 0 to 27, and 68, 72 and 76 cover the Brno numbers 68 to 79, so these ranges must follow
// any renumbering in buildLocations.
#define ZERO_ROWS_4(n) ZERO_ROW(n), ZERO_ROW(n + 1), ZERO_ROW(n + 2), ZERO_ROW(n + 3)
#define ZERO_ROWS_PRAGUE                                                                                    \
    ZERO_ROWS_4(0), ZERO_ROWS_4(4), ZERO_ROWS_4(8), ZERO_ROWS_4(12), ZERO_ROWS_4(16), ZERO_ROWS_4(20),      \
        ZERO_ROWS_4(24)
#define ZERO_ROWS_BRNO ZERO_ROWS_4(68), ZERO_ROWS_4(72), ZERO_ROWS_4(76)

// A zero row differs from an absent one: the lookup finds it and returns prices of 0, while an
// absent location gives null. Location 28 is the top population band of "Středočeský kraj".
const ComparisonPriceRow kC2[] = {
    ZERO_ROWS_PRAGUE,
    {28, {3787, 3120, 2650, 1280}, {0.40, 0.45, 0.53, 0.54}},
    ZERO_ROWS_BRNO,
    NO_PRICE_ROW,
};
const ComparisonPriceRow kC3[] = {ZERO_ROWS_PRAGUE, ZERO_ROWS_BRNO, NO_PRICE_ROW};
const ComparisonPriceRow kC4[] = {ZERO_ROWS_PRAGUE, ZERO_ROWS_BRNO, NO_PRICE_ROW};
const ComparisonPriceRow kC5[] = {ZERO_ROWS_PRAGUE, ZERO_ROWS_BRNO, NO_PRICE_ROW};

#undef ZERO_ROWS_BRNO
#undef ZERO_ROWS_PRAGUE
#undef ZERO_ROWS_4
#undef ZERO_ROW
#undef NO_PRICE_ROW

const char* const kDepreciationTexts[4] = {
    "neovlivňující cenu",
    "snižující cenu částečně (zpravidla 10 až 25 %)",
    "snižující cenu středně (zpravidla 25 až 50 %)",
    "snižující cenu výrazně (zpravidla nad 50 %)",
};
// Class 1 has an empty text for this kind, while the entry stays in place so that classes 2 to 4
// keep their indexes.
const char* const kDepreciationTextsChalet3[4] = {
    "",
    "snižující cenu částečně (zpravidla do 25 %)",
    "snižující cenu středně (zpravidla 25 až 50 %)",
    "snižující cenu výrazně (zpravidla nad 50 %)",
};

const char* const kRomans[5] = {"I", "II", "III", "IV", "V"};

}  // namespace

// `count` is cleared first, so a null result comes with a count of 0 and a loop over the criteria
// simply doesn't run. Chalets and garden chalets have no list under decree index 8.
const ComparisonCriterion* ComparisonCriteria(unsigned kind, unsigned char decreeIndex, unsigned& count)
{
    count = 0;
    if (decreeIndex < 8 || decreeIndex > 10)
        return nullptr;
    switch (kind) {
    case ckGarage: return criteria(kGarageCriteria, count);
    case ckFlat:
        if (decreeIndex == 8)
            return criteria(kFlatCriteria540, count);
        return decreeIndex == 9 ? criteria(kFlatCriteria452, count) : criteria(kFlatCriteria640, count);
    case ckChalet2:
    case ckChalet3:
    case ckChalet4:
        return decreeIndex >= 9 ? criteria(kChaletCriteria, count) : nullptr;
    case ckAllotment:
        return decreeIndex >= 9 ? criteria(kAllotmentCriteria, count) : nullptr;
    default: return nullptr;
    }
}

// Both lists are built on the first call, whichever is asked for, and then live until the program
// ends, so the returned pointer and the texts behind it stay valid. The index isn't range-checked:
// 10 and above get the newer band wording, everything below the older one.
const SelItem* ComparisonLocationTable(unsigned char decreeIndex)
{
    static const LocationTable t640 = buildLocations(kBands640);
    static const LocationTable tOld = buildLocations(kBandsOld);
    return decreeIndex >= 10 ? t640.items.data() : tOld.items.data();
}

// Uses the same decree range as ComparisonCriteria, and likewise gives chalet kinds nothing under
// index 8. The result has to be walked up to its end marker.
const ComparisonPriceRow* ComparisonPriceTable(unsigned kind, unsigned char decreeIndex)
{
    if (decreeIndex < 8 || decreeIndex > 10)
        return nullptr;
    switch (kind) {
    case ckGarage: return decreeIndex == 8 ? kG1 : kG2;
    case ckFlat: return decreeIndex == 8 ? kF1 : decreeIndex == 9 ? kF2 : kF3;
    case ckChalet2: return decreeIndex >= 9 ? kC2 : nullptr;
    case ckChalet3: return decreeIndex >= 9 ? kC3 : nullptr;
    case ckChalet4: return decreeIndex >= 9 ? kC4 : nullptr;
    case ckAllotment: return decreeIndex >= 9 ? kC5 : nullptr;
    default: return nullptr;
    }
}

// Searches row by row because the tables are sparse and a location number is not an index: in kC2
// the row for location 68 directly follows the one for 28. Null means an unknown kind or decree, a
// location out of range, or no row for it; a table with just its end marker gives null for every
// location.
const ComparisonPriceRow* ComparisonPriceRowOf(unsigned kind, unsigned char decreeIndex, unsigned location)
{
    const ComparisonPriceRow* table = ComparisonPriceTable(kind, decreeIndex);
    if (!table || location >= COMPARISON_LOCATION_COUNT)
        return nullptr;
    for (const ComparisonPriceRow* r = table; r->location != kPriceEnd; ++r)
        if (r->location == location)
            return r;
    return nullptr;
}

// Classes count from 1, unlike the steps of ComparisonClassName. Class 2 reads "zpravidla do 25 %"
// for ckChalet3 and "zpravidla 10 až 25 %" for other kinds. A class out of range gives an empty
// text, not null.
const char* ComparisonDepreciationText(unsigned kind, unsigned depreciationClass)
{
    if (depreciationClass < 1 || depreciationClass > 4)
        return "";
    return (kind == ckChalet3 ? kDepreciationTextsChalet3 : kDepreciationTexts)[depreciationClass - 1];
}

// Steps count from 0, so step 2 is "III". Beyond step 4 the result is null, which callers must not
// use as text.
const char* ComparisonClassName(unsigned step) { return step < 5 ? kRomans[step] : nullptr; }

// Turns a region code into its position among the 14 codes, for example 62 into 10. An unknown
// code yields 0, the same as code 11, so the result alone doesn't tell the two apart.
unsigned ComparisonRegionOrdinal(unsigned regionCode)
{
    static const unsigned codes[14] = {11, 21, 31, 32, 41, 42, 51, 52, 53, 61, 62, 71, 72, 81};
    for (unsigned i = 0; i < 14; ++i)
        if (codes[i] == regionCode)
            return i;
    return 0;
}

// The result is the offset within a region's four location numbers: 12 000 inhabitants give 1,
// which in the region starting at 28 means location 29. The unfilled value has to be tested first,
// because as the largest 32-bit number it would otherwise land in band 0. Each limit belongs to
// the larger band: 10 000 gives 1 and 9 999 gives 2.
unsigned ComparisonPopulationBand(std::uint32_t population)
{
    // A population that was never filled in counts as none.
    if (population == 0xFFFFFFFFu)
        return 3;
    if (population >= 50000)
        return 0;
    if (population >= 10000)
        return 1;
    if (population >= 2000)
        return 2;
    return 3;
}
