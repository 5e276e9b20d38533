/*
 * Counts how many rows of each statutory table are filled and sets each count against the size
 * stated for the decree's annex. StatutoryTableCoverage runs one function per subject in a fixed
 * order; each walks its tables through their lookup functions, decides by its own test what counts
 * as a held row, and appends entries to one shared vector through add. A decree number picks the
 * table, and one number stands for its whole decree group, so number and group label must be
 * changed together. Most annex sizes are literals here and do not follow the tables.
 * TableCoverageMarkdown and TableCoverageComplete then work on the finished entries alone.
 */
#include "methods/TableCoverage.h"

#include <cstdio>

#include "methods/BPEJTables.h"
#include "methods/BudovyHalyTabulky.h"
#include "methods/CadastralAreaTables.h"
#include "methods/InzenyrskeStavbyTabulky.h"
#include "methods/KITables.h"
#include "methods/KPTables.h"
#include "methods/LesyTables.h"
#include "methods/PorostyTables.h"
#include "methods/PorovnavaciTabulky.h"
#include "methods/PozemkyTables.h"
#include "methods/RDTabulky.h"
#include "methods/VenkovniUpravyTabulky.h"

namespace {

using Entries = std::vector<TableCoverageEntry>;

std::string number(long n)
{
    // The longest 64-bit long takes 20 characters with its sign, plus the closing zero, so 32
    // bytes never cut a number short.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld", n);
    return buffer;
}

// An entry whose missing part is "the annex's other rows" when it has any.
void add(Entries& out, const char* table, const char* group, unsigned held, int annex, const char* unit,
         std::string missing = std::string())
{
    // A text given by the caller wins. Otherwise a shortfall is worded from the counts: held 10 of
    // annex 12 with unit "kinds" gives "2 kinds of the annex". The test annex >= 0 has to come
    // first, because -1 (size unknown) cast to unsigned would be larger than any real count and
    // every such entry would look short.
    TableCoverageEntry e;
    e.table = table;
    e.group = group;
    e.held = held;
    e.annex = annex;
    e.unit = unit;
    if (missing.empty() && annex >= 0 && held < static_cast<unsigned>(annex))
        missing = number(annex - static_cast<long>(held)) + " " + unit + " of the annex";
    e.missing = missing;
    out.push_back(e);
}

// ---------------------------------------------------------------------------
// Coefficients

void coefficients(Entries& out)
{
    // The three row counts are the annex sizes for one decree group. An areaRows of -2 is not a
    // size: it marks a group that gets no cadastral area entry of its own.
    struct Group {
        unsigned char d;
        const char* name;
        int kpRows, kiRows, areaRows;
    };
    const Group groups[] = {
        {3, "279/1997", 394, 149, 28},           {4, "127/1999", 414, 153, 165},
        {5, "173/2000", 443, 153, 324},          {6, "338/2001, 325/2002", 486, 154, 507},
        {8, "540/2002", 486, 156, 509},          {9, "452/2003", 486, 156, 509},
        {10, "640/2004", 486, 156, -2},
    };
    for (const Group& g : groups) {
        // The list ends at the row with code 0, and a missing table counts as 0 rows. With 480 of
        // 486 municipalities held, the text becomes "6 municipalities: KP 1.000 with a warning";
        // with all held it stays empty and add leaves it so.
        unsigned n = 0;
        for (const KPMunicipalityRow* r = MunicipalityKPTable(g.d); r && r->code != 0; ++r)
            ++n;
        add(out, "KP by municipality", g.name, n, g.kpRows, "municipalities",
            n < static_cast<unsigned>(g.kpRows) ? number(g.kpRows - static_cast<long>(n)) +
                                                      " municipalities: KP 1.000 with a warning"
                                                : std::string());
    }
    for (const Group& g : groups) {
        // Codes, group rows and the end row, as the annex is counted.
        unsigned n = 0;
        // Unlike the other lists, the end row is counted here too, since kiRows includes it: 148
        // rows before SEL_END give 149, the full size for 279/1997. Without a table the count
        // stays 0, because the end row is added only when there is one.
        const ClassificationRow* r = ClassificationTable(g.d);
        while (r && r[n].key != SEL_END)
            ++n;
        if (r)
            ++n;
        add(out, "KI by classification (with group rows)", g.name, n, g.kiRows, "rows",
            n < static_cast<unsigned>(g.kiRows)
                ? number(g.kiRows - static_cast<long>(n)) + " rows: a class without its row takes its "
                                                            "sibling's KI or 1.000 with a warning"
                : std::string());
    }
    for (const Group& g : groups) {
        if (g.areaRows == -2)
            continue;  // 452/2003 and 640/2004 share one table
        unsigned n = 0;
        for (const CadastralAreaRow* r = CadastralAreaTable(g.d); r && r->cadastralArea != 0; ++r)
            ++n;
        // Decree 9 carries the joint label because the entry for decree 10 was skipped above. No
        // missing text is passed, so add words any shortfall itself.
        add(out, "Cadastral area to KP area", g.d == 9 ? "452/2003, 640/2004" : g.name, n, g.areaRows,
            "cadastral areas");
    }
}

// ---------------------------------------------------------------------------
// Land

void land(Entries& out)
{
    // Two tables cover all decrees: number 1 stands for those before 338/2001 and number 6 for
    // that decree and the later ones. The test d < 6 therefore picks the annex size and the label
    // together.
    for (unsigned char d : {1, 6}) {
        unsigned n = 0;
        for (const BpejRow* r = BpejTable(d); r && r->code != 0; ++r)
            ++n;
        const int annex = d < 6 ? 1818 : 2199;
        add(out, "BPEJ prices", d < 6 ? "178/1994 to 173/2000" : "338/2001 to 640/2004", n, annex, "codes",
            number(annex - static_cast<long>(n)) + " codes: the object's own agricultural land price, with a note");
    }
    struct Site {
        unsigned char d;
        const char* name;
        int rows;
    };
    for (const Site& s : {Site{1, "178/1994", 169}, Site{2, "295/1995 to 127/1999", 177}, Site{5, "173/2000", 177},
                          Site{6, "338/2001", 177}, Site{7, "325/2002 to 640/2004", 182}}) {
        // Here a price of 0 ends the walk, not a code, so a row without its price in the middle of
        // the table would hide all the rows after it from the count.
        unsigned n = 0;
        for (const ForestSiteRow* r = ForestSiteTable(s.d); r && r->price != 0; ++r)
            ++n;
        add(out, "Forest land by site type (SLT)", s.name, n, s.rows, "codes");
    }
}

// ---------------------------------------------------------------------------
// Buildings, halls and flats

unsigned pricedCodes(double (*price)(std::int64_t), int count)
{
    // Codes run from 0 to count - 1, and a price above 0 adds 1 to the count. The codes need not
    // be filled without gaps: with 19 codes of which two give 0, the result is 17 wherever those
    // two stand. Codes from count upwards are never asked for.
    unsigned n = 0;
    for (int c = 0; c < count; ++c)
        n += price(c) > 0.0;
    return n;
}

void buildings(Entries& out)
{
    add(out, "Building unit prices (Kc/m3)", "all decrees", pricedCodes(BuildingUnitPrice, 19), 19, "kinds");
    add(out, "Hall unit prices (Kc/m3)", "all decrees", pricedCodes(HallUnitPrice, 13), 13, "kinds");
    add(out, "Flat unit prices, in a building (Kc/m2)", "279/1997 to 640/2004",
        pricedCodes(FlatInBuildingUnitPrice, 19), 19, "kinds");
    add(out, "Flat unit prices, in a hall (Kc/m2)", "279/1997 to 640/2004", pricedCodes(FlatInHallUnitPrice, 13), 13,
        "kinds");

    // The same decree number can appear twice, once for buildings and once for halls; the hall
    // flag decides which lookup is asked and how the entry is named. The size in rows is also the
    // number of kinds tried, so held cannot exceed it.
    struct Shares {
        unsigned char d;
        const char* name;
        bool hall;
        int rows;
    };
    for (const Shares& s : {Shares{5, "178/1994 to 325/2002", false, 18}, Shares{8, "540/2002 to 640/2004", false, 19},
                            Shares{16, "no decree (J, K garage stalls)", false, 21},
                            Shares{5, "178/1994 to 325/2002", true, 13}, Shares{8, "540/2002 to 640/2004", true, 13}}) {
        unsigned n = 0;
        const int kinds = s.hall ? 13 : (s.rows == 21 ? 21 : s.rows);
        for (int k = 0; k < kinds; ++k)
            n += s.hall ? HasHallElementShareRow(s.d, k) : HasBuildingElementShareRow(s.d, k);
        add(out, s.hall ? "Hall element shares" : "Building element shares", s.name, n, s.rows, "kinds",
            n < static_cast<unsigned>(s.rows)
                ? number(s.rows - static_cast<long>(n)) + " kinds: another kind's shares with a warning"
                : std::string());
    }
    // The rows are counted by ElementTextRowCount, so this list only supplies the expected size,
    // 59 for buildings and 58 for halls. A shortfall gets the general wording of add.
    struct Texts {
        unsigned char d;
        const char* name;
        bool hall;
        int rows;
    };
    for (const Texts& t : {Texts{1, "178/1994", false, 59}, Texts{2, "295/1995 to 325/2002", false, 59},
                           Texts{8, "540/2002 to 640/2004", false, 59}, Texts{1, "178/1994", true, 58},
                           Texts{2, "295/1995 to 640/2004", true, 58}})
        add(out, t.hall ? "Hall standard element descriptions" : "Building standard element descriptions", t.name,
            ElementTextRowCount(t.d, t.hall), t.rows, "rows");
}

// ---------------------------------------------------------------------------
// Family houses, chalets, garages and secondary buildings

void familyHouses(Entries& out)
{
    // The lookup function is part of the row, which lets one loop serve houses, chalets, garages
    // and secondary buildings. A new kind of building needs only a new row, provided its lookup
    // takes a decree number and a row index.
    struct Shares {
        const char* kind;
        unsigned char d;
        const char* name;
        int rows;
        const std::uint16_t* (*row)(unsigned char, unsigned);
    };
    const Shares shares[] = {
        {"House element shares", 1, "178/1994, 295/1995", 4, HouseElementShareRow},
        {"House element shares", 3, "279/1997 to 325/2002", 4, HouseElementShareRow},
        {"House element shares", 8, "540/2002 to 640/2004", 4, HouseElementShareRow},
        {"Chalet element shares", 1, "178/1994, 295/1995", 4, ChaletElementShareRow},
        {"Chalet element shares", 3, "279/1997", 18, ChaletElementShareRow},
        {"Chalet element shares", 4, "127/1999 to 325/2002", 18, ChaletElementShareRow},
        {"Chalet element shares", 8, "540/2002 to 640/2004", 18, ChaletElementShareRow},
        {"Garage element shares", 1, "178/1994 to 325/2002", 6, GarageElementShareRow},
        {"Garage element shares", 8, "540/2002 to 640/2004", 6, GarageElementShareRow},
        {"Secondary building element shares", 1, "178/1994 to 325/2002", 7, SecondaryElementShareRow},
        {"Secondary building element shares", 8, "540/2002 to 640/2004", 14, SecondaryElementShareRow},
    };
    for (const Shares& s : shares) {
        // A row is held when its lookup returns a pointer; the shares inside it are not examined.
        // Only indexes below the expected size are tried, so a secondary building table is asked
        // for rows 0 to 6 under decree 1 and for 0 to 13 under decree 8.
        unsigned n = 0;
        for (int r = 0; r < s.rows; ++r)
            n += s.row(s.d, static_cast<unsigned>(r)) != nullptr;
        add(out, s.kind, s.name, n, s.rows, "rows");
    }
    // The expected size differs between decrees even for one kind, for instance 50, 51 or 52 rows
    // for chalets, so each edition has its own row here.
    struct Texts {
        const char* kind;
        unsigned char d;
        const char* name;
        int rows;
        const FHElementText* (*table)(unsigned char);
    };
    const Texts texts[] = {
        {"House standard descriptions", 1, "178/1994", 32, HouseElementTextTable},
        {"House standard descriptions", 2, "295/1995", 33, HouseElementTextTable},
        {"House standard descriptions", 3, "279/1997 to 640/2004", 33, HouseElementTextTable},
        {"Chalet standard descriptions", 1, "178/1994", 50, ChaletElementTextTable},
        {"Chalet standard descriptions", 2, "295/1995", 51, ChaletElementTextTable},
        {"Chalet standard descriptions", 3, "279/1997 to 173/2000", 51, ChaletElementTextTable},
        {"Chalet standard descriptions", 6, "338/2001, 325/2002", 52, ChaletElementTextTable},
        {"Chalet standard descriptions", 8, "540/2002 to 640/2004", 51, ChaletElementTextTable},
        {"Garage standard descriptions (equipment labels)", 1, "178/1994", 23, GarageElementTextTable},
        {"Garage standard descriptions (equipment labels)", 2, "295/1995 to 640/2004", 23, GarageElementTextTable},
        {"Secondary building standard descriptions", 1, "178/1994", 34, SecondaryElementTextTable},
        {"Secondary building standard descriptions", 2, "295/1995 to 640/2004", 32, SecondaryElementTextTable},
    };
    for (const Texts& t : texts) {
        // The end row is not counted here, in contrast to the classification table above. The
        // pointer is tested before the first row is read, so an absent table gives 0 held rows and
        // the full size as missing.
        unsigned n = 0;
        const FHElementText* table = t.table(t.d);
        while (table && table[n].number != SEL_END)
            ++n;
        add(out, t.kind, t.name, n, t.rows, "rows",
            n < static_cast<unsigned>(t.rows)
                ? number(t.rows - static_cast<long>(n)) + " rows: an element without its row has no standard description"
                : std::string());
    }
}

// ---------------------------------------------------------------------------
// Engineering structures and outdoor improvements

void structures(Entries& out)
{
    struct Table {
        unsigned char d;
        const char* name;
    };
    for (const Table& t : {Table{1, "178/1994"}, Table{2, "295/1995, 279/1997"}, Table{4, "127/1999 to 540/2002"},
                           Table{10, "452/2003, 640/2004"}}) {
        // The annex size is not a literal in this case: it is the number of kinds the table lists,
        // priced or not. Twelve listed kinds with nine price matrices give held 9, annex 12 and a
        // text that begins "3 kinds without prices".
        unsigned kinds = 0, priced = 0;
        std::string partial;
        for (const EngineeringKindRow* k = EngineeringTable(t.d); k->key != static_cast<std::int32_t>(SEL_END); ++k) {
            ++kinds;
            if (!k->prices)
                continue;
            // A kind with any price matrix counts as priced, even when the matrix is one cell.
            // Such a kind is only named in the text, so held can reach the annex size while the
            // missing column still lists it.
            ++priced;
            // A matrix of one cell: the annex's further objects and constructions are missing.
            if (k->objects && k->objects[0].key != SEL_END && k->objects[1].key == SEL_END && k->constructions &&
                k->constructions[0].key != SEL_END && k->constructions[1].key == SEL_END)
                partial += "; kind " + number(k->key) + " holds only its first object and construction";
        }
        const std::string missing =
            number(kinds - priced) + " kinds without prices (unit price 0, the check asks for it)" + partial;
        add(out, "Engineering structure price matrices", t.name, priced, static_cast<int>(kinds), "kinds", missing);
    }
    struct Outdoor {
        unsigned char d;
        const char* name;
        int items;
    };
    for (const Outdoor& o : {Outdoor{1, "178/1994, 295/1995", 180}, Outdoor{3, "279/1997", 198},
                             Outdoor{4, "127/1999 to 325/2002", 283}, Outdoor{8, "540/2002 to 640/2004", 291}}) {
        // Headings that open or close a group sit in the same list as the improvements. They add 0
        // to the count but do not end the walk; only SEL_END does.
        unsigned n = 0;
        for (const OutdoorItemRow* r = OutdoorItemTable(o.d); r && r->code != static_cast<std::int32_t>(SEL_END); ++r)
            n += r->code != static_cast<std::int32_t>(SEL_GROUP) && r->code != static_cast<std::int32_t>(SEL_GROUP_END);
        add(out, "Outdoor improvements", o.name, n, o.items, "improvements");
    }
}

// ---------------------------------------------------------------------------
// Growths

bool curveComplete(const GrowthCurveRow& row)
{
    // A zero anywhere in the curve stands for a price that is not there, so one zero is enough to
    // make the curve incomplete. A curve of length 0 is refused as well, since the loop below
    // would otherwise find nothing wrong with it.
    if (!row.curve || row.length == 0)
        return false;
    for (unsigned i = 0; i < row.length; ++i)
        if (row.curve[i] == 0)
            return false;
    return true;
}

void curves(Entries& out, const char* table, const char* group, const GrowthCurveRow* rows, int kinds)
{
    // Kinds fall into three groups: a full curve, a curve with gaps, and no curve at all. Only the
    // first counts as held. The third is not counted separately; it shows up as the difference to
    // the expected number of kinds.
    unsigned complete = 0, partial = 0;
    for (const GrowthCurveRow* r = rows; r && r->key != SEL_END; ++r) {
        if (r->key == SEL_GROUP || r->key == SEL_GROUP_END)
            continue;
        if (curveComplete(*r))
            ++complete;
        else if (r->curve)
            ++partial;
    }
    std::string missing;
    if (complete < static_cast<unsigned>(kinds)) {
        // With 58 kinds expected, 50 complete and 3 with gaps, the text reads "8 kinds without a
        // full price curve (3 partly held)" and then the consequence. The partly held kinds are
        // included in the 8, not added to it.
        missing = number(kinds - static_cast<long>(complete)) + " kinds without a full price curve";
        if (partial)
            missing += " (" + number(partial) + " partly held)";
        missing += ": priced 0 or at the final value, with a warning";
    }
    add(out, table, group, complete, kinds, "kinds", missing);
}

void growths(Entries& out)
{
    // The fruit tree and orchard tables have one edition per function, while the vineyards share
    // one function and need a decree number. For those, 5 is the last decree of the older group
    // and 6 the first of the newer one.
    curves(out, "Fruit trees (price by age)", "178/1994 to 127/1999", FruitTableOld(), 58);
    curves(out, "Fruit trees (age coefficient)", "173/2000 to 640/2004", FruitTable(), 26);
    curves(out, "Extensive orchards (price by age)", "173/2000 to 640/2004", OrchardTable(), 50);
    curves(out, "Vineyards (price by age)", "178/1994 to 173/2000", VineTable(5), 7);
    curves(out, "Vineyards (price by age)", "338/2001 to 640/2004", VineTable(6), 6);
    for (unsigned char d : {4, 5}) {
        unsigned n = 0;
        for (const OrnamentalRow* r = OrnamentalTable(d); r && r->key != SEL_END; ++r) {
            // A planting is held only when every one of its age bands has a price; one zero band
            // drops the whole kind from the count.
            bool all = true;
            for (std::uint16_t p : r->prices)
                all = all && p != 0;
            n += all;
        }
        const int kinds = d < 5 ? 16 : 23;
        add(out, "Ornamental plantings (price by age band)", d < 5 ? "178/1994 to 127/1999" : "173/2000 to 640/2004", n,
            kinds, "kinds",
            number(kinds - static_cast<long>(n)) + " kinds: price 0 with a warning");
    }
    // Hop gardens have no row list to walk, so the minimum price of each of the four kinds stands
    // in for its table: a value above 0 counts the kind as held.
    unsigned hop = 0;
    for (unsigned k = 0; k < 4; ++k)
        hop += HopMinimumPrice(k) > 0.0;
    add(out, "Hop gardens (price by age)", "all decrees", hop, 4, "kinds");
}

// ---------------------------------------------------------------------------
// Forests

void forests(Entries& out)
{
    struct Range {
        unsigned char d;
        const char* name;
    };
    for (const Range& r : {Range{1, "178/1994"}, Range{2, "295/1995, 279/1997"}, Range{4, "127/1999"},
                           Range{5, "173/2000 to 640/2004"}}) {
        // The species groups are numbered from 0 without gaps, so the loop asks for each by index,
        // and ForestTableRowComplete decides whether its row is whole. A group that fails there is
        // reported as not priced.
        unsigned n = 0;
        for (unsigned g = 0; g < FOREST_GROUP_COUNT; ++g)
            n += ForestTableRowComplete(ForestTableRow(r.d, g));
        add(out, "Forest stands (values, costs, age coefficients)", r.name, n, FOREST_GROUP_COUNT, "species groups",
            n < FOREST_GROUP_COUNT ? number(FOREST_GROUP_COUNT - n) +
                                         " species groups: the stand is not priced, with a warning"
                                   : std::string());
    }
    for (const Range& r : {Range{4, "178/1994 to 127/1999"}, Range{5, "173/2000 to 640/2004"}}) {
        unsigned n = 0;
        // Group 255 is the end mark of this list, so it cannot be used for a real species group.
        // The expected size is passed as -1, which means the entry can only tell an empty table
        // from a filled one, and TableCoverageComplete returns false for it either way.
        const ForestTableSet set = ForestTablesOf(r.d);
        for (const RelativeSiteClassRow* row = set.relative; row && row->group != 255; ++row)
            ++n;
        add(out, "Relative site classes", r.name, n, -1, "rows",
            n == 0 ? "all rows: an absolute site class above 9 finds no relative class" : std::string());
    }
    // Small forest stands.
    for (const Range& r : {Range{1, "178/1994"}, Range{2, "295/1995 to 640/2004"}}) {
        unsigned n = 0;
        for (const SmallForestDegreeRow* row = SmallForestTablesOf(r.d).degrees; row && row->group != 255; ++row) {
            // One degree other than 0 is enough here, where the price tables ask for all values.
            // Single zeros in a row therefore do not count against the species group; only a row
            // of zeros does.
            bool any = false;
            for (std::uint8_t degree : row->degrees)
                any = any || degree != 0;
            n += any;
        }
        add(out, "Small forest stands: site degrees", r.name, n, FOREST_GROUP_COUNT, "species groups",
            n < FOREST_GROUP_COUNT ? number(FOREST_GROUP_COUNT - n) +
                                         " species groups: degree 0, the stand is priced 0"
                                   : std::string());
    }
    for (const Range& r : {Range{1, "178/1994 to 173/2000"}, Range{4, "127/1999 to 640/2004"}}) {
        unsigned n = 0;
        for (unsigned g = 0; g < FOREST_GROUP_COUNT; ++g)
            n += SmallForestSpeciesCoefficient(r.d, g) > 0.0;
        add(out, "Small forest stands: species coefficients", r.d < 4 ? "178/1994 to 279/1997" : "127/1999 to 640/2004",
            n, FOREST_GROUP_COUNT, "species groups");
    }
    for (const Range& r : {Range{1, "178/1994 to 279/1997"}, Range{4, "127/1999 to 640/2004"}}) {
        const SmallForestTableSet set = SmallForestTablesOf(r.d);
        for (bool conifers : {true, false}) {
            // The two price tables differ in length, 11 age bands for groups 0-4 and 15 for groups
            // 5-12. The pointer carries no length, so these numbers are what keeps the loop inside
            // the table and must change with it.
            const unsigned bands = conifers ? 11 : 15;
            const std::uint16_t(*prices)[9] = conifers ? set.coniferPrices : set.broadleafPrices;
            unsigned n = 0;
            for (unsigned b = 0; prices && b < bands; ++b) {
                // An age band counts only when all nine of its prices are filled. With 15 bands
                // and one of them holding a single zero, held is 14 and the text names 1 age band.
                bool all = true;
                for (std::uint16_t p : prices[b])
                    all = all && p != 0;
                n += all;
            }
            add(out, conifers ? "Small forest stands: prices, groups 0-4" : "Small forest stands: prices, groups 5-12",
                r.name, n, static_cast<int>(bands), "age bands",
                n < bands ? number(bands - n) + " age bands: unit price 0" : std::string());
        }
    }
}

// ---------------------------------------------------------------------------
// Administrative comparison

void comparison(Entries& out)
{
    // The same struct serves both lists below. In the criteria list the last number is 0 and is
    // not read, because the number of criteria comes from the lookup itself.
    struct Table {
        unsigned kind;
        unsigned char d;
        const char* name;
        const char* group;
        int priced;  // rows with prices; the chalet tables price no Prague or Brno district
    };
    const Table tables[] = {
        {ckGarage, 8, "Comparison prices G1 (garages)", "540/2002", 92},
        {ckGarage, 9, "Comparison prices G2 (garages)", "452/2003, 640/2004", 92},
        {ckFlat, 8, "Comparison prices F1 (flats)", "540/2002", 92},
        {ckFlat, 9, "Comparison prices F2 (flats)", "452/2003", 92},
        {ckFlat, 10, "Comparison prices F3 (flats)", "640/2004", 92},
        {ckChalet2, 9, "Comparison prices C2 (chalets)", "452/2003, 640/2004", 52},
        {ckChalet3, 9, "Comparison prices C3 (chalets)", "452/2003, 640/2004", 52},
        {ckChalet4, 9, "Comparison prices C4 (chalets)", "452/2003, 640/2004", 52},
        {ckAllotment, 9, "Comparison prices C5 (chalets)", "452/2003, 640/2004", 52},
    };
    for (const Table& t : tables) {
        unsigned n = 0;
        // All location classes are tried for every table, but the expected size is t.priced, so
        // the chalet tables are full at 52 although the loop visits more classes. Only the first
        // price of a row is tested; it speaks for the whole row.
        for (unsigned l = 0; l < COMPARISON_LOCATION_COUNT; ++l) {
            const ComparisonPriceRow* row = ComparisonPriceRowOf(t.kind, t.d, l);
            n += row && row->prices[0] != 0;
        }
        add(out, t.name, t.group, n, t.priced, "location classes",
            n < static_cast<unsigned>(t.priced)
                ? number(t.priced - static_cast<long>(n)) + " location classes: price 0"
                : std::string());
    }
    // The texts of the criteria's five steps: a criterion counts as held
    // when every step has its text (or is one the annex leaves without).
    const Table criteria[] = {
        {ckGarage, 8, "Comparison criteria step texts (garages)", "540/2002 to 640/2004", 0},
        {ckFlat, 8, "Comparison criteria step texts (flats)", "540/2002", 0},
        {ckFlat, 9, "Comparison criteria step texts (flats)", "452/2003", 0},
        {ckFlat, 10, "Comparison criteria step texts (flats)", "640/2004", 0},
        {ckChalet2, 9, "Comparison criteria step texts (chalets)", "452/2003, 640/2004", 0},
        {ckAllotment, 9, "Comparison criteria step texts (allotment chalets)", "452/2003, 640/2004", 0},
    };
    for (const Table& t : criteria) {
        // The lookup sets count through its reference parameter, and the starting 0 covers a
        // lookup that leaves it alone. Since count is also the annex size, a table without
        // criteria yields 0 of 0.
        unsigned count = 0;
        const ComparisonCriterion* c = ComparisonCriteria(t.kind, t.d, count);
        unsigned n = 0;
        for (unsigned i = 0; c && i < count; ++i) {
            // Only a null pointer marks a step without text. A step the annex leaves blank must
            // therefore be stored as an empty string, or its criterion would be counted as
            // missing.
            bool all = true;
            for (const char* step : c[i].steps)
                all = all && step != nullptr;
            n += all;
        }
        add(out, t.name, t.group, n, static_cast<int>(count), "criteria",
            n < count ? number(static_cast<long>(count) - static_cast<long>(n)) +
                            " criteria: the steps are offered by their numerals I to V"
                      : std::string());
    }
}

}  // namespace

std::vector<TableCoverageEntry> StatutoryTableCoverage()
{
    Entries out;
    coefficients(out);
    land(out);
    buildings(out);
    familyHouses(out);
    structures(out);
    growths(out);
    forests(out);
    comparison(out);
    return out;
}

bool TableCoverageComplete(const TableCoverageEntry& entry)
{
    // The sign is tested before the cast, as in add, so an entry of unknown size is never reported
    // as complete. Only the two counts decide; the missing text plays no part.
    return entry.annex >= 0 && entry.held >= static_cast<unsigned>(entry.annex);
}

std::string TableCoverageMarkdown(const std::vector<TableCoverageEntry>& entries)
{
    // The cell texts are put in as they are, so names, groups and missing texts must not contain a
    // vertical bar or a line break, which would split the row.
    std::string text = "| table | decree group | held | annex | missing |\n|---|---|---|---|---|\n";
    for (const TableCoverageEntry& e : entries) {
        text += "| " + e.table + " | " + e.group + " | " + number(e.held) + " " + e.unit + " | ";
        text += e.annex >= 0 ? number(e.annex) : std::string("not stated");
        text += " | " + (e.missing.empty() ? std::string("complete") : e.missing) + " |\n";
    }
    return text;
}
