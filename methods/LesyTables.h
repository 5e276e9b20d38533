// Statutory tables of forest stands: the tree species with their groups, the
// value of a stand at its rotation age per relative site class, the costs of
// young stands, the age coefficients, the conversion of absolute site classes
// into relative ones, and the simpler tables of small forest stands.
//
// Every table is a static array chosen by the decree index (bits 0-6) and
// ended by a sentinel row (group 255); look-ups take the row of a group anew
// on every call, walking from the first row. What a table lacks gives 0 (the
// species group 255). Arrays that have not been transcribed from the annexes
// yet are none or hold 0; transcribing them is a change of data only.
#pragma once

#include <cstdint>

#include "Kalix/core/Kadefs.h"

// One species group of the forest price table of a decree range.
struct ForestGroupRow {
    std::uint8_t group;       // 0 to 12; 255 ends the table
    const char* name;         // "Smrk" ...
    std::uint8_t classes;     // C: relative site classes (9, 5 or 3)
    std::uint8_t rotations;   // R: rotation ages (2 or 3)
    std::uint16_t rotationAges[3];  // ascending
    // R x C values in hundredths of a Kč per m², a row per rotation age;
    // none: not transcribed.
    const std::uint32_t* values;
    // Cost of a stand aged 1, 2, 3, 4 and 5 years or more, hundredths.
    std::uint32_t costs[5];
    // Per rotation age: ageClasses x C coefficients in thousandths, a row per
    // age class; none: not transcribed.
    const std::uint32_t* coefficients[3];
    std::uint8_t ageClasses;  // rows of each coefficient matrix
};

// One row of the conversion of absolute site classes: for the group, up to
// (below) the age limit (255: no limit), the relative class of the absolute
// classes 10-11, 12-13, ... 40-41.
struct RelativeSiteClassRow {
    std::uint8_t group;  // 255 ends the table
    std::uint8_t ageLimit;
    std::uint8_t classes[16];
};

// One row of the site degrees of small forest stands: the degree of the
// relative classes 1 to 9.
struct SmallForestDegreeRow {
    std::uint8_t group;  // 255 ends the table
    std::uint8_t degrees[9];
};

constexpr unsigned FOREST_GROUP_COUNT = 13;
constexpr unsigned char FOREST_NO_GROUP = 255;

// The tree species (keys 0 to 77): text the species, text2 the group name,
// value the group number; groups open with SEL_GROUP and close with
// SEL_GROUP_END ("osika" and "akát trnovník" stand alone). Static.
const SelItem* TreeSpeciesTable();
// The group of a species; 255 when absent.
unsigned TreeSpeciesGroup(std::uint32_t species);

// The forest price table of the decree: 178/1994 (index 1 and below);
// 295/1995 and 279/1997; 127/1999; from 173/2000.
const ForestGroupRow* ForestTable(unsigned char d);
// The row of group g in a table or in the decree's table; none when absent.
const ForestGroupRow* ForestTableRowIn(const ForestGroupRow* table, unsigned g);
const ForestGroupRow* ForestTableRow(unsigned char d, unsigned g);
// Whether the row holds every value it needs to price a stand.
bool ForestTableRowComplete(const ForestGroupRow* row);

// C of the group's row; 0 when absent.
unsigned ForestSiteClassCount(unsigned char d, unsigned g);

// The age class: 0 below 5 years, 1 for 5 to 10, then (a - 1) / 10 + 1.
unsigned ForestAgeClass(unsigned age);

// The relative site class of an absolute class (above 9) for the age and
// group: the first row of the group whose age limit is above the age or is
// 255, in the column (class - 10) / 2 with the class capped at 40. 0 when no
// row fits or the class is below 10.
unsigned RelativeSiteClass(unsigned char d, unsigned absoluteClass, unsigned age, unsigned g);
unsigned RelativeSiteClassIn(const RelativeSiteClassRow* table, unsigned absoluteClass, unsigned age, unsigned g);

// The value of a stand at rotation r for class b (capped at C), Kč per m²:
// the tabulated value at a rotation age, interpolated between two, and
// outside the tabulated ages the nearest value (from 295/1995 on) or the
// line through the two nearest points (178/1994: `extend`), never below 0.
// 0 for a class below 1 or a row without values.
double ForestValueAtRotation(unsigned char d, unsigned g, unsigned r, unsigned b);
double ForestValueAtRotationIn(const ForestGroupRow* row, bool extend, unsigned r, unsigned b);

// The cost of the stand at its age, Kč per m² (5 years and more share the
// fifth value; age 0 counts as 1).
double ForestCostAtAge(unsigned char d, unsigned g, unsigned age);
double ForestCostAtAgeIn(const ForestGroupRow* row, unsigned age);

// The age coefficient FA of age a for class b and rotation r, and through
// `rotationCoefficient` the coefficient FS of the rotation (1.0 when r is a
// tabulated rotation age or equals a). Both 1.0 when a equals r. Age classes
// beyond the matrix take its last row; 0 for a class below 1 or a matrix not
// transcribed.
double ForestAgeCoefficient(unsigned char d, unsigned g, unsigned a, unsigned b, unsigned r,
                            double& rotationCoefficient);
double ForestAgeCoefficientIn(const ForestGroupRow* row, unsigned a, unsigned b, unsigned r,
                              double& rotationCoefficient);

// Small forest stands: the site degree of a relative class 1 to 9 (tables
// before and from 295/1995), 0 when absent.
unsigned SmallForestSiteDegree(unsigned char d, unsigned g, unsigned siteClass);
unsigned SmallForestSiteDegreeIn(const SmallForestDegreeRow* table, unsigned g, unsigned siteClass);
// The species coefficient of the group (before and from 127/1999) as a
// fraction; 0 when absent.
double SmallForestSpeciesCoefficient(unsigned char d, unsigned g);
// The unit price in Kč per m² of the age band (10 years each; groups 0 to 4
// have 11 bands, the others 15; older ages take the last band) and degree
// (capped at 9); 0 for degree 0 or an unknown group.
double SmallForestUnitPrice(unsigned char d, unsigned g, unsigned age, unsigned degree);
// The same over a price table of `bands` rows of nine prices (hundredths).
double SmallForestUnitPriceIn(const std::uint16_t (*table)[9], unsigned bands, unsigned age, unsigned degree);

// ---------------------------------------------------------------------------
// The tables a stand's price reads under a decree, as one set (so that a
// stand can also be priced over other tables).

struct ForestTableSet {
    const ForestGroupRow* groups;
    const RelativeSiteClassRow* relative;
    bool extend;  // 178/1994: values beyond the rotation ages follow the line
};
ForestTableSet ForestTablesOf(unsigned char d);

struct SmallForestTableSet {
    const SmallForestDegreeRow* degrees;
    const std::uint16_t (*coniferPrices)[9];    // groups 0 to 4: 11 bands
    const std::uint16_t (*broadleafPrices)[9];  // other groups: 15 bands
    const RelativeSiteClassRow* relative;
    bool newerCoefficients;  // the species coefficients from 127/1999
};
SmallForestTableSet SmallForestTablesOf(unsigned char d);
// The unit price of the set for the group, age and degree (see
// SmallForestUnitPrice).
double SmallForestUnitPriceOf(const SmallForestTableSet& tables, unsigned g, unsigned age, unsigned degree);
// The species coefficient of the set's range.
double SmallForestSpeciesCoefficientOf(const SmallForestTableSet& tables, unsigned g);
