/*
 * Holds the outdoor-improvement tables as flat arrays, in which marker rows open and close groups
 * and one end row stops every scan. A decree index is first mapped to a table number and then to
 * an array. OutdoorItemFind scans that array for a code, and the look-ups of price, lifetime,
 * unit, group and text build on it. The choice list for the window is made from the same rows,
 * with a note placed in groups that have none. The arrays are constant; the only state that
 * changes is the cache of note texts.
 */
#include "methods/VenkovniUpravyTabulky.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The markers are cast to the signed type of the row code so that they can share its field. An
// improvement must therefore never use one of these three values as its code.
constexpr std::int32_t kGroup = static_cast<std::int32_t>(SEL_GROUP);
constexpr std::int32_t kGroupEnd = static_cast<std::int32_t>(SEL_GROUP_END);
constexpr std::int32_t kEnd = static_cast<std::int32_t>(SEL_END);

// A head and its close must be paired. Groups may be nested: in the first table heading 1.1 opens
// inside heading 1 and carries the same group number.
#define OU_HEAD(group, text) {kGroup, group, text, 0, 0, 0, 0}
#define OU_CLOSE {kGroupEnd, 0, nullptr, 0, 0, 0, 0}
#define OU_EMPTY(group, text) OU_HEAD(group, text), OU_CLOSE
#define OU_END {kEnd, 0, nullptr, 0, 0, 0, 0}
// The cesspit (code 20) of every table, reworded by the later decrees. Its
// price and usual lifetime are not transcribed yet: unit price 0, which the
// check asks for, and no lifetime (0 to 0), which the window says it lacks.
#define OU_CESSPIT(text) {20, 2, text, ouVolume, 0, 0, 0}
// The group differs between tables (33 or 35), while the two codes stay the same, so a stored kind
// keeps its meaning in each table.
#define OU_OTHERS(group)                                       \
    {OUTDOOR_OTHER_COUNT, group, "Jiné - počet", ouUserCount, 0, 0, 0}, \
        {OUTDOOR_OTHER_AREA, group, "Jiné - výměra", ouUserArea, 0, 0, 0}

// The groups from 4 to 12 and from 14 to 29 that the rows below leave empty
// so far, in annex order.
#define OU_GROUPS_4_12                                                                                      \
    OU_EMPTY(4, "4. Plynovody"), OU_EMPTY(5, "5. Drenáže"), OU_EMPTY(6, "6. Topné kanály"),                 \
        OU_EMPTY(7, "7. Potrubí tepelné izolované"), OU_EMPTY(8, "8. Zpevněné plochy mimo silnice a letiště"), \
        OU_EMPTY(9, "9. Obrubníky a krajníky"), OU_EMPTY(10, "10. Rigoly"), OU_EMPTY(11, "11. Opěrné zdivo"),  \
        OU_EMPTY(12, "12. Schody venkovní a předložené")

// The empty groups are split into blocks around the places where the tables differ: group 13 has a
// row in the first table, and group 19 occurs only in the layout of the last two.
#define OU_GROUPS_14_18                                                                              \
    OU_EMPTY(14, "14. Plotová vrátka"), OU_EMPTY(16, "16. Hnojiště"), OU_EMPTY(17, "17. Pískoviště"), \
        OU_EMPTY(18, "18. Pařeniště")

#define OU_GROUPS_20_29                                                                                           \
    OU_EMPTY(20, "20. Zahradní květinové jezírko"), OU_EMPTY(22, "22. Venkovní záchod"), OU_EMPTY(24, "24. Udírna"), \
        OU_EMPTY(25, "25. Komíny samostatné"), OU_EMPTY(26, "26. Lávka"), OU_EMPTY(27, "27. Věšák na prádlo"),     \
        OU_EMPTY(29, "29. Lavice zahradní")

// 178/1994 and 295/1995.
const OutdoorItemRow kOutdoorTable1[] = {
    OU_HEAD(1, "1. Vodovody"),
    OU_HEAD(1, "1.1. Vodovodní přípojky - potrubí ocelové nebo z umělých hmot"),
    {1, 1, "1.1.1. Přípojka vody DN 25 mm", ouLength, 340, 40, 60},
    OU_CLOSE,
    {6, 1, "1.2. Vodoměrná šachta - betonová s ocelovým poklopem", ouVolume, 3500, 40, 60},
    {7, 1, "1.3. Domácí vodárna - Darling", ouPieces, 12000, 10, 30},
    OU_CLOSE,
    OU_HEAD(2, "2. Kanalizace"),
    {8, 2, "2.1.1. Přípojka kanalizace DN 150 mm", ouLength, 1180, 80, 100},
    OU_CESSPIT("2.3. Žumpa z monolitického i montovaného betonu"),
    OU_CLOSE,
    OU_HEAD(3, "3. Elektrická síť"),
    {30, 3, "3.2.1. Stožárová trafostanice 110 kVA", ouPieces, 150000, 20, 40},
    OU_CLOSE,
    OU_GROUPS_4_12,
    OU_HEAD(13, "13. Ploty"),
    {123, 13, "13.1. Plot ze strojového pletiva na ocelové sloupky do betonových patek, nátěr", ouFaceArea, 240, 10,
     30},
    OU_CLOSE,
    OU_GROUPS_14_18,
    OU_GROUPS_20_29,
    OU_HEAD(32, "32. Pergola"),
    {177, 32, "32.1. Pergola tunelová dřevěná z hranolů a fošen", ouBuiltUpArea, 1450, 10, 30},
    OU_CLOSE,
    OU_HEAD(33, "33. Jiné"),
    OU_OTHERS(33),
    OU_CLOSE,
    OU_END,
};

// 279/1997.
const OutdoorItemRow kOutdoorTable2[] = {
    OU_EMPTY(1, "1. Vodovody"),
    OU_HEAD(2, "2. Kanalizace"),
    OU_CESSPIT("2.3. Žumpa z monolitického i montovaného betonu"),
    OU_CLOSE,
    OU_EMPTY(3, "3. Elektrická síť"),
    OU_GROUPS_4_12,
    OU_EMPTY(13, "13. Ploty"),
    OU_GROUPS_14_18,
    OU_GROUPS_20_29,
    OU_EMPTY(32, "32. Pergola"),
    OU_HEAD(33, "33. Jiné"),
    OU_OTHERS(33),
    OU_CLOSE,
    OU_END,
};

// 127/1999 to 325/2002 and 540/2002 to 640/2004 share their layout.
#define OU_TABLE_3_4                                                                                         \
    OU_EMPTY(1, "1. Vodovody"), OU_HEAD(2, "2. Kanalizace"),                                                  \
        OU_CESSPIT("2.3.1. Žumpa z monolitického i montovaného betonu"), OU_CLOSE,                              \
        OU_EMPTY(3, "3. Elektrická síť"), OU_GROUPS_4_12,                                                      \
        OU_EMPTY(13, "13. Ploty"), OU_GROUPS_14_18, OU_EMPTY(19, "19. Skleníky a fóliovníky"), OU_GROUPS_20_29, \
        OU_EMPTY(32, "32. Pergola"), OU_EMPTY(33, "33. Rampy"), OU_EMPTY(34, "34. Terasy venkovní"),           \
        OU_HEAD(35, "35. Jiné"), OU_OTHERS(35), OU_CLOSE, OU_END

// Two arrays with equal content, kept apart so that a row can be added to one range of decrees
// without changing the other.
const OutdoorItemRow kOutdoorTable3[] = {OU_TABLE_3_4};
const OutdoorItemRow kOutdoorTable4[] = {OU_TABLE_3_4};

#undef OU_TABLE_3_4
#undef OU_GROUPS_4_12
#undef OU_GROUPS_14_18
#undef OU_GROUPS_20_29
#undef OU_OTHERS
#undef OU_END
#undef OU_CESSPIT
#undef OU_EMPTY
#undef OU_CLOSE
#undef OU_HEAD

// Tells the structural rows from improvements, so that a marker value passed as a code finds
// nothing.
bool isMarker(std::int32_t code) { return code == kGroup || code == kGroupEnd || code == kEnd; }

}  // namespace

// Expects the plain decree index without the top bit of the decree code; a value with that bit set
// falls through to 0. For example, index 5 gives table 3 and index 8 gives table 4.
unsigned OutdoorItemTableNumber(unsigned char d)
{
    if (d == 1 || d == 2)
        return 1;
    if (d == 3)
        return 2;
    if (d >= 4 && d <= 7)
        return 3;
    if (d >= 8 && d <= 10)
        return 4;
    return 0;
}

const OutdoorItemRow* OutdoorItemTable(unsigned char d)
{
    switch (OutdoorItemTableNumber(d)) {
    case 1: return kOutdoorTable1;
    case 2: return kOutdoorTable2;
    case 3: return kOutdoorTable3;
    case 4: return kOutdoorTable4;
    default: return nullptr;
    }
}

const char* OutdoorEmptyGroupNote(unsigned char d)
{
    // One text per table, built on the first request and not changed afterwards. The pointer
    // returned therefore stays valid, which matters because choice lists keep it.
    static std::string notes[4];
    const unsigned number = OutdoorItemTableNumber(d);
    const OutdoorItemRow* table = OutdoorItemTable(d);
    if (!number || !table)
        return nullptr;
    // Table numbers run from 1 to 4 and the cache from 0 to 3. Number 0 has already returned
    // above, so the index cannot wrap.
    std::string& note = notes[number - 1];
    if (note.empty()) {
        // The heading of the group that holds the "other" improvements.
        const OutdoorItemRow* other = OutdoorItemFind(d, OUTDOOR_OTHER_COUNT);
        const char* heading = nullptr;
        // Looks for the heading whose group number equals that of the "other" row, such as "33.
        // Jiné" in the first table. If there is no such row the loop does not run and the plain
        // word is used.
        for (const OutdoorItemRow* r = table; other && r->code != kEnd; ++r)
            if (r->code == kGroup && r->group == other->group)
                heading = r->text;
        note = std::string("Položky skupiny nejsou v tabulkách programu: oceňte je ve skupině „") +
               (heading ? heading : "Jiné") +
               "“ jako „Jiné - počet“ nebo „Jiné - výměra“ s jednotkovou cenou z přílohy vyhlášky";
    }
    return note.c_str();
}

std::unique_ptr<SelItem[]> OutdoorItemChoiceList(unsigned char d)
{
    const OutdoorItemRow* table = OutdoorItemTable(d);
    if (!table)
        return nullptr;
    // A group the tables hold no row of shows, in place of its rows, where
    // its improvements are entered.
    const char* note = OutdoorEmptyGroupNote(d);
    std::vector<SelItem> list;
    // The end row is copied before the loop stops, because readers of the list need it as a
    // terminator.
    for (std::size_t i = 0;; ++i) {
        // Only the pointers to the texts are copied; they refer to constants that live as long as
        // the program. The cast restores the unsigned marker values.
        list.push_back(SelItem{static_cast<std::uint32_t>(table[i].code), table[i].text, nullptr, 0});
        if (table[i].code == kEnd)
            break;
        // A group is empty when its head is followed directly by a close. Reading one row ahead is
        // within the array, since the end row comes after the last group. "1. Vodovody" in the
        // first table is followed by another head, so it gets no note.
        if (table[i].code == kGroup && table[i + 1].code == kGroupEnd)
            list.push_back(SelItem{SEL_NOTE, note, nullptr, 0});
    }
    // The size is known only after the notes are in, so the list is gathered in a vector and then
    // copied into the array the caller owns.
    std::unique_ptr<SelItem[]> copy(new SelItem[list.size()]);
    std::copy(list.begin(), list.end(), copy.get());
    return copy;
}

const OutdoorItemRow* OutdoorItemFind(unsigned char d, std::int32_t c)
{
    const OutdoorItemRow* table = OutdoorItemTable(d);
    // Without the marker test, a marker passed as the code would match the first group head or
    // close and be returned as if it were an improvement.
    if (!table || isMarker(c))
        return nullptr;
    for (const OutdoorItemRow* r = table; r->code != kEnd; ++r)
        if (r->code == c)
            return r;
    return nullptr;
}

double OutdoorItemUnitPrice(unsigned char d, std::int32_t c)
{
    // A price of 0 can mean an absent row as well as a row that carries no price, such as code 20
    // or the "other" items.
    const OutdoorItemRow* r = OutdoorItemFind(d, c);
    return r ? static_cast<double>(r->price) : 0.0;
}

void OutdoorItemByteParams(unsigned char d, std::int32_t c, unsigned& from, unsigned& to)
{
    // Three outcomes: no table leaves the outputs as the caller set them, an absent row gives 0 to
    // 100, and a row gives its own range, which is 0 to 0 for code 20 and the "other" items.
    if (!OutdoorItemTable(d))
        return;
    const OutdoorItemRow* r = OutdoorItemFind(d, c);
    from = r ? r->lifeFrom : 0;
    to = r ? r->lifeTo : 100;
}

unsigned OutdoorItemUnit(unsigned char d, std::int32_t c)
{
    // The 0 for an absent row equals ouNone, so a switch over the units ends in its default
    // branch.
    const OutdoorItemRow* r = OutdoorItemFind(d, c);
    return r ? r->unit : 0;
}

unsigned OutdoorItemGroup(unsigned char d, std::int32_t c)
{
    // Groups start at 1, so 0 cannot be mistaken for a real one. A caller that subtracts 1 has to
    // allow for it.
    const OutdoorItemRow* r = OutdoorItemFind(d, c);
    return r ? r->group : 0;
}

const char* OutdoorItemText(unsigned char d, std::int32_t c)
{
    // The text belongs to the table and must not be freed.
    const OutdoorItemRow* r = OutdoorItemFind(d, c);
    return r ? r->text : nullptr;
}
