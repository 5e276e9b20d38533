/*
 * Prices forest stands from static tables picked by decree index and species group. A species key
 * first becomes a group number, which then selects the row or column in the tables that follow.
 * Functions ending in In or Of work on a table or set the caller passes, while the plain ones
 * choose the decree's table and mostly delegate to them. Stored integers are hundredths,
 * thousandths or per cent and are scaled as they are read. Nothing here changes after start-up,
 * and returned pointers refer to the static arrays.
 */
#include "methods/LesyTables.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr std::uint32_t kForestGroup = SEL_GROUP;
constexpr std::uint32_t kForestGroupEnd = SEL_GROUP_END;

// The last field is the group that TreeSpeciesGroup returns and that subscripts the species
// coefficients, so species rows must hold 0 to 12. The group follows the price table and not
// botany: key 25, "habr obecný", belongs to group 5 with the beeches. The short text can be null,
// as for "osika".
const SelItem kTreeSpecies[] = {
    {kForestGroup, "smrk", "smrk", 255},
    {0, "smrk ztepilý", "smrk", 0},
    {1, "smrk pichlavý", "smrk", 0},
    {2, "smrk černý", "smrk", 0},
    {3, "smrk sivý", "smrk", 0},
    {4, "smrk omorika", "smrk", 0},
    {5, "smrk Engelmanův", "smrk", 0},
    {6, "smrky ostatní", "smrk", 0},
    {kForestGroupEnd, nullptr, nullptr, 255},
    {kForestGroup, "jedle", "jedle", 255},
    {7, "jedle bělokorá", "jedle", 1},
    {8, "jedle obrovská", "jedle", 1},
    {9, "jedle ojíněná", "jedle", 1},
    {10, "jedle kavkazská", "jedle", 1},
    {11, "jedle vznešená", "jedle", 1},
    {12, "jedle ostatní", "jedle", 1},
    {kForestGroupEnd, nullptr, nullptr, 255},
    {kForestGroup, "borovice", "borovice", 255},
    {13, "borovice lesní", "borovice", 2},
    {14, "borovice černá", "borovice", 2},
    {15, "borovice banksovka", "borovice", 2},
    {16, "borovice vejmutovka", "borovice", 2},
    {17, "borovice limba", "borovice", 2},
    {18, "borovice Murayova", "borovice", 2},
    {19, "borovice ostatní", "borovice", 2},
    {kForestGroupEnd, nullptr, nullptr, 255},
    {kForestGroup, "modřín", "modřín", 255},
    {20, "modřín evropský", "modřín", 3},
    {21, "modříny ostatní", "modřín", 3},
    {kForestGroupEnd, nullptr, nullptr, 255},
    {kForestGroup, "douglaska", "douglaska", 255},
    {22, "douglaska tisolistá", "douglaska", 4},
    {23, "douglasky ostatní", "douglaska", 4},
    {kForestGroupEnd, nullptr, nullptr, 255},
    {kForestGroup, "buk", "buk", 255},
    {24, "buk lesní", "buk", 5},
    {25, "habr obecný", "buk", 5},
    {26, "javor mléč", "buk", 5},
    {27, "javor klen", "buk", 5},
    {28, "javor babyka", "buk", 5},
    {29, "javor jasanolistý", "buk", 5},
    {30, "javory ostatní", "buk", 5},
    {31, "lípa srdčitá", "buk", 5},
    {32, "lípa velkolistá", "buk", 5},
    {33, "lípa plstnatá", "buk", 5},
    {34, "lípy ostatní", "buk", 5},
    {35, "jírovec maďál", "buk", 5},
    {kForestGroupEnd, nullptr, nullptr, 255},
    {kForestGroup, "dub", "dub", 255},
    {36, "dub letní", "dub", 6},
    {37, "dub slavonský", "dub", 6},
    {38, "dub zimní", "dub", 6},
    {39, "dub červený", "dub", 6},
    {40, "dub pýřitý", "dub", 6},
    {41, "dub bahenní", "dub", 6},
    {42, "duby ostatní", "dub", 6},
    {43, "cer", "dub", 6},
    {44, "jilm habrolistý", "dub", 6},
    {45, "jilm drsný", "dub", 6},
    {46, "jim vaz", "dub", 6},
    {47, "ostatní jilmy", "dub", 6},
    {48, "ořešák královský", "dub", 6},
    {49, "ořešák černý", "dub", 6},
    {50, "ořešáky ostatní", "dub", 6},
    {51, "platan javorolistý", "dub", 6},
    {52, "třešeň ptačí", "dub", 6},
    {53, "střemcha pozdní", "dub", 6},
    {54, "hrušeň planá", "dub", 6},
    {55, "jabloň letní", "dub", 6},
    {56, "ostatní listnaté tvrdé", "dub", 6},
    {kForestGroupEnd, nullptr, nullptr, 255},
    {kForestGroup, "jasan", "jasan", 255},
    {57, "jasan ztepilý", "jasan", 7},
    {58, "jasan americký", "jasan", 7},
    {59, "jasany ostatní", "jasan", 7},
    {60, "pajasan žlaznatý", "jasan", 7},
    {kForestGroupEnd, nullptr, nullptr, 255},
    {kForestGroup, "olše", "olše", 255},
    {61, "olše lepkavá", "olše", 8},
    {62, "olše šedá", "olše", 8},
    {63, "olše zelená", "olše", 8},
    {64, "kaštanovník jedlý", "olše", 8},
    {kForestGroupEnd, nullptr, nullptr, 255},
    {65, "osika", nullptr, 9},
    {66, "akát trnovník", "akát", 10},
    {kForestGroup, "topol", "topol", 255},
    {67, "topol linda", "topol", 11},
    {68, "topol černý", "topol", 11},
    {69, "ostatní topoly", "topol", 11},
    {70, "jíva", "topol", 11},
    {71, "ostatní vrby", "topol", 11},
    {72, "ostatní měkké listnáče", "topol", 11},
    {kForestGroupEnd, nullptr, nullptr, 255},
    {kForestGroup, "bříza", "bříza", 255},
    {73, "bříza bradavičnatá", "bříza", 12},
    {74, "břízy ostatní", "bříza", 12},
    {75, "jeřáb ptačí", "bříza", 12},
    {76, "břek", "bříza", 12},
    {77, "muk", "bříza", 12},
    {kForestGroupEnd, nullptr, nullptr, 255},
    {SEL_END, nullptr, nullptr, 255},
};

// ---------------------------------------------------------------------------
// Forest price tables. Values not transcribed from the annexes are 0.

// 178/1994, spruce: values at 80 years; those at 100 and 120 years and the
// coefficient matrices are still to be transcribed.
const std::uint32_t kValues178Spruce[3 * 9] = {
    5312, 4644, 3905, 3358, 2634, 2201, 1617, 1263, 849,  // 80 years
    0,    0,    0,    0,    0,    0,    0,    0,    0,    // 100 years
    0,    0,    0,    0,    0,    0,    0,    0,    0,    // 120 years
};

const ForestGroupRow kForest178[] = {
    {0, "Smrk", 9, 3, {80, 100, 120}, kValues178Spruce, {570, 690, 745, 790, 815}, {nullptr, nullptr, nullptr}, 0},
    {255, nullptr, 0, 0, {}, nullptr, {}, {}, 0},
};

const ForestGroupRow kForest295[] = {
    {255, nullptr, 0, 0, {}, nullptr, {}, {}, 0},
};

const ForestGroupRow kForest127[] = {
    {255, nullptr, 0, 0, {}, nullptr, {}, {}, 0},
};

const ForestGroupRow kForest173[] = {
    {255, nullptr, 0, 0, {}, nullptr, {}, {}, 0},
};

// Conversion of absolute site classes, before and from 173/2000.
const RelativeSiteClassRow kRelativeBefore173[] = {
    {255, 0, {}},
};
const RelativeSiteClassRow kRelativeFrom173[] = {
    {255, 0, {}},
};

// Site degrees of small forest stands, before and from 295/1995.
const SmallForestDegreeRow kDegreesBefore295[] = {
    {255, {}},
};
const SmallForestDegreeRow kDegreesFrom295[] = {
    {255, {}},
};

// Species coefficients of small forest stands in per cent, groups 0 to 12.
const std::uint8_t kSpeciesBefore127[FOREST_GROUP_COUNT] = {100, 140, 55, 70, 140, 130, 145, 105, 70, 25, 80, 220, 25};
const std::uint8_t kSpeciesFrom127[FOREST_GROUP_COUNT] = {100, 130, 50, 70, 130, 120, 125, 90, 60, 20, 70, 185, 25};

// Unit prices of small forest stands in hundredths of a Kč per m², per
// 10-year age band and site degree 1 to 9: groups 0 to 4 (11 bands) and the
// other groups (15 bands), before and from 127/1999.
constexpr unsigned kConiferBands = 11;
// At ten years a band, the last of these 15 rows takes ages from 141 up; with 11 conifer rows the
// last one starts at 101.
constexpr unsigned kBroadleafBands = 15;
const std::uint16_t kSmallConiferBefore127[kConiferBands][9] = {};
const std::uint16_t kSmallConiferFrom127[kConiferBands][9] = {};
const std::uint16_t kSmallBroadleafBefore127[kBroadleafBands][9] = {};
const std::uint16_t kSmallBroadleafFrom127[kBroadleafBands][9] = {};

// Drops bit 7, so 0x84 selects the same tables as 4. Compared unmasked, it would pass every
// threshold below and land in the newest range.
unsigned forestDecree(unsigned char d)
{
    return d & 0x7F;
}

// The values lie row after row, with the row's own class count as the width: with 9 classes,
// rotation 1 and column 2 is element 11. The caller must have checked `values` and kept the column
// below `classes`.
double ValueAt(const ForestGroupRow* row, unsigned i, unsigned column)
{
    return static_cast<double>(row->values[i * row->classes + column]);
}

}  // namespace

const SelItem* TreeSpeciesTable()
{
    return kTreeSpecies;
}

unsigned TreeSpeciesGroup(std::uint32_t species)
{
    // These keys mark the structure of the list and are not species, so they are turned away
    // before the search.
    if (species == SEL_GROUP || species == SEL_GROUP_END || species == SEL_END)
        return FOREST_NO_GROUP;
    const SelItem* item = FindSelItem(species, kTreeSpecies);
    return item ? item->value : FOREST_NO_GROUP;
}

const ForestGroupRow* ForestTable(unsigned char d)
{
    const unsigned index = forestDecree(d);
    if (index <= 1)
        return kForest178;
    if (index <= 3)
        return kForest295;
    if (index == 4)
        return kForest127;
    return kForest173;
}

const ForestGroupRow* ForestTableRowIn(const ForestGroupRow* table, unsigned g)
{
    if (!table)
        return nullptr;
    // The end row is tested first, so asking for group 255 gives none and not the sentinel.
    for (const ForestGroupRow* row = table; row->group != 255; ++row)
        if (row->group == g)
            return row;
    return nullptr;
}

const ForestGroupRow* ForestTableRow(unsigned char d, unsigned g)
{
    return ForestTableRowIn(ForestTable(d), g);
}

bool ForestTableRowComplete(const ForestGroupRow* row)
{
    // More than 3 rotations would run past the fixed arrays of ages and matrices in the row.
    if (!row || !row->values || row->classes == 0 || row->rotations == 0 || row->rotations > 3 ||
        row->ageClasses == 0)
        return false;
    // A value of 0 stands for a missing one, so a single 0 makes the whole row incomplete.
    for (unsigned i = 0; i < unsigned(row->rotations) * row->classes; ++i)
        if (row->values[i] == 0)
            return false;
    for (unsigned i = 0; i < row->rotations; ++i)
        if (!row->coefficients[i])
            return false;
    return true;
}

unsigned ForestSiteClassCount(unsigned char d, unsigned g)
{
    const ForestGroupRow* row = ForestTableRow(d, g);
    return row ? row->classes : 0;
}

// Examples: 4 gives 0, 5 and 10 give 1, 11 and 20 give 2, 21 gives 3. The early return also keeps
// age 0 away from the unsigned subtraction.
unsigned ForestAgeClass(unsigned age)
{
    if (age < 5)
        return 0;
    if (age <= 10)
        return 1;
    return (age - 1) / 10 + 1;
}

unsigned RelativeSiteClassIn(const RelativeSiteClassRow* table, unsigned absoluteClass, unsigned age, unsigned g)
{
    // A class below 10 would wrap around in the unsigned subtraction below.
    if (!table || absoluteClass < 10)
        return 0;
    // Columns run from 0 to 15: class 27 gives column 8, and 45 is capped at 40 and gives column
    // 15, the last of the 16 entries.
    const unsigned column = (std::min(absoluteClass, 40u) - 10) / 2;
    // The first fitting row wins, so the rows of a group must stand in ascending order of age
    // limit with 255 last. The limit itself is excluded: age 60 does not fit a limit of 60.
    for (const RelativeSiteClassRow* row = table; row->group != 255; ++row)
        if (row->group == g && (row->ageLimit > age || row->ageLimit == 255))
            return row->classes[column];
    return 0;
}

unsigned RelativeSiteClass(unsigned char d, unsigned absoluteClass, unsigned age, unsigned g)
{
    return RelativeSiteClassIn(forestDecree(d) >= 5 ? kRelativeFrom173 : kRelativeBefore173, absoluteClass, age, g);
}

double ForestValueAtRotationIn(const ForestGroupRow* row, bool extend, unsigned r, unsigned b)
{
    if (!row || !row->values || b < 1 || row->classes == 0 || row->rotations == 0 || row->rotations > 3)
        return 0.0;
    // Class 12 in a row of 9 classes reads the ninth column.
    const unsigned column = std::min<unsigned>(b, row->classes) - 1;
    const unsigned n = row->rotations;
    const std::uint16_t* ages = row->rotationAges;
    double value;
    // The two points of the segment that holds r, or the nearest one.
    auto line = [&](unsigned i, unsigned j) {
        // Everything is computed in double, so a rotation below the first age or values that fall
        // with age give negative differences instead of wrapping. Example: 5000 at 80 years and
        // 6000 at 100 years give 5500 at 90.
        const double x0 = ages[i], x1 = ages[j];
        const double y0 = ValueAt(row, i, column), y1 = ValueAt(row, j, column);
        // Two equal ages would otherwise divide by zero.
        if (x1 == x0)
            return y0;
        return y0 + (y1 - y0) * (static_cast<double>(r) - x0) / (x1 - x0);
    };
    if (r <= ages[0]) {
        // With one rotation age there is no second point for a line, so its value is used even
        // when `extend` is set.
        value = (r == ages[0] || n == 1 || !extend) ? ValueAt(row, 0, column) : line(0, 1);
    } else if (r >= ages[n - 1]) {
        value = (r == ages[n - 1] || n == 1 || !extend) ? ValueAt(row, n - 1, column) : line(n - 2, n - 1);
    } else {
        unsigned i = 0;
        // Stops at the first age that is not below r. The branch guarantees that r is under the
        // last age, so i + 1 stays inside the row.
        while (i + 1 < n && ages[i + 1] < r)
            ++i;
        value = (ages[i + 1] == r) ? ValueAt(row, i + 1, column) : line(i, i + 1);
    }
    // An extended line can fall below zero, so the value is cut off at 0 before hundredths become
    // Kč.
    return std::max(value, 0.0) * 0.01;
}

double ForestValueAtRotation(unsigned char d, unsigned g, unsigned r, unsigned b)
{
    // The same threshold sets `extend` in ForestTablesOf; both must change together, or a stand
    // priced through the set would differ.
    return ForestValueAtRotationIn(ForestTableRow(d, g), forestDecree(d) <= 1, r, b);
}

double ForestCostAtAgeIn(const ForestGroupRow* row, unsigned age)
{
    if (!row)
        return 0.0;
    // Age 3 reads entry 2, and 5 or more reads entry 4. Age 0 is handled apart because subtracting
    // 1 from it would wrap around.
    const unsigned i = age <= 1 ? 0 : std::min(age, 5u) - 1;
    return row->costs[i] * 0.01;
}

double ForestCostAtAge(unsigned char d, unsigned g, unsigned age)
{
    return ForestCostAtAgeIn(ForestTableRow(d, g), age);
}

double ForestAgeCoefficientIn(const ForestGroupRow* row, unsigned a, unsigned b, unsigned r,
                              double& rotationCoefficient)
{
    // Set before the first return, so the caller has a defined value on every path.
    rotationCoefficient = 1.0;
    // Stands before the row check, so equal ages give 1.0 even for a group without a row.
    if (a == r)
        return 1.0;
    if (!row || b < 1 || row->classes == 0 || row->rotations == 0 || row->rotations > 3 || row->ageClasses == 0)
        return 0.0;
    const unsigned n = row->rotations;
    unsigned j = 0;
    // Picks the matrix of the first rotation age that is not below r, or the last one. With ages
    // 80, 100 and 120, r = 90 takes the matrix for 100 and r = 130 the one for 120.
    while (j + 1 < n && row->rotationAges[j] < r)
        ++j;
    const std::uint32_t* matrix = row->coefficients[j];
    if (!matrix)
        return 0.0;
    // A rotation beyond the last age is lowered to it and so counts as tabulated below: r = 130
    // becomes 120 and its coefficient stays 1.0. The age a is not lowered, and the equality test
    // above has already used the original r.
    if (row->rotationAges[j] < r)
        r = row->rotationAges[j];
    const unsigned column = std::min<unsigned>(b, row->classes) - 1;
    auto cell = [&](unsigned age) {
        // The rows are subscripted by age class starting from class 0, so the last usable one is
        // ageClasses - 1. The check above rules out 0 rows, for which this subtraction would fail.
        const unsigned ageClass = std::min<unsigned>(ForestAgeClass(age), row->ageClasses - 1u);
        return matrix[ageClass * row->classes + column] * 0.001;
    };
    bool tabulated = false;
    for (unsigned i = 0; i < n; ++i)
        tabulated = tabulated || row->rotationAges[i] == r;
    // The rotation's own coefficient comes from the same matrix and column as that of the age. For
    // r = 90 that is age class 9 in the matrix for 100 years.
    if (!tabulated)
        rotationCoefficient = cell(r);
    return cell(a);
}

double ForestAgeCoefficient(unsigned char d, unsigned g, unsigned a, unsigned b, unsigned r,
                            double& rotationCoefficient)
{
    return ForestAgeCoefficientIn(ForestTableRow(d, g), a, b, r, rotationCoefficient);
}

unsigned SmallForestSiteDegreeIn(const SmallForestDegreeRow* table, unsigned g, unsigned siteClass)
{
    // Keeps the subscript within the nine degrees. The 0 returned here makes
    // SmallForestUnitPriceIn return 0 as well when it is passed on as the degree.
    if (!table || siteClass < 1 || siteClass > 9)
        return 0;
    for (const SmallForestDegreeRow* row = table; row->group != 255; ++row)
        if (row->group == g)
            return row->degrees[siteClass - 1];
    return 0;
}

unsigned SmallForestSiteDegree(unsigned char d, unsigned g, unsigned siteClass)
{
    return SmallForestSiteDegreeIn(forestDecree(d) >= 2 ? kDegreesFrom295 : kDegreesBefore295, g, siteClass);
}

double SmallForestSpeciesCoefficient(unsigned char d, unsigned g)
{
    // Also catches FOREST_NO_GROUP, so the result of TreeSpeciesGroup can be passed in without a
    // test.
    if (g >= FOREST_GROUP_COUNT)
        return 0.0;
    // For group 1 the stored 140 gives 1.4 up to index 3, and 130 gives 1.3 from index 4 on.
    return (forestDecree(d) >= 4 ? kSpeciesFrom127[g] : kSpeciesBefore127[g]) * 0.01;
}

double SmallForestUnitPriceIn(const std::uint16_t (*table)[9], unsigned bands, unsigned age, unsigned degree)
{
    // Degree 0 would wrap around in the column subscript below.
    if (!table || bands == 0 || degree == 0)
        return 0.0;
    degree = std::min(degree, 9u);
    // Ages 0 to 10 share band 0 and 11 starts band 1; age 250 with 11 bands takes band 10. This
    // numbering differs from ForestAgeClass, which has a class of its own for ages below 5.
    const unsigned band = std::min(age == 0 ? 0u : (age - 1) / 10, bands - 1);
    return table[band][degree - 1] * 0.01;
}

double SmallForestUnitPrice(unsigned char d, unsigned g, unsigned age, unsigned degree)
{
    // Goes through the table set, so a direct look-up and one over the decree's set give the same
    // price.
    return SmallForestUnitPriceOf(SmallForestTablesOf(d), g, age, degree);
}

ForestTableSet ForestTablesOf(unsigned char d)
{
    return ForestTableSet{ForestTable(d), forestDecree(d) >= 5 ? kRelativeFrom173 : kRelativeBefore173,
                          forestDecree(d) <= 1};
}

// The parts change at different indices: degrees at 2, prices and species coefficients at 4, site
// class conversion at 5. Index 4 therefore combines the newer prices with the older conversion.
SmallForestTableSet SmallForestTablesOf(unsigned char d)
{
    const bool newer = forestDecree(d) >= 4;
    return SmallForestTableSet{forestDecree(d) >= 2 ? kDegreesFrom295 : kDegreesBefore295,
                               newer ? kSmallConiferFrom127 : kSmallConiferBefore127,
                               newer ? kSmallBroadleafFrom127 : kSmallBroadleafBefore127,
                               forestDecree(d) >= 5 ? kRelativeFrom173 : kRelativeBefore173, newer};
}

double SmallForestUnitPriceOf(const SmallForestTableSet& tables, unsigned g, unsigned age, unsigned degree)
{
    if (g >= FOREST_GROUP_COUNT)
        return 0.0;
    // The set carries no row counts, so substituted price tables must have 11 rows for groups 0 to
    // 4 and 15 for the others.
    if (g <= 4)
        return SmallForestUnitPriceIn(tables.coniferPrices, kConiferBands, age, degree);
    return SmallForestUnitPriceIn(tables.broadleafPrices, kBroadleafBands, age, degree);
}

double SmallForestSpeciesCoefficientOf(const SmallForestTableSet& tables, unsigned g)
{
    if (g >= FOREST_GROUP_COUNT)
        return 0.0;
    // The flag chooses between the two built-in arrays, so a set with substituted prices still
    // uses these coefficients.
    return (tables.newerCoefficients ? kSpeciesFrom127[g] : kSpeciesBefore127[g]) * 0.01;
}
