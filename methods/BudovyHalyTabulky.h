// Statutory tables of buildings, halls and the flats in them: the kinds of
// buildings and halls by purpose of use, the construction kinds with their
// coefficient K1, the unit prices per m³ (buildings, halls) and per m²
// (flats), the construction elements with their shares per kind, the
// standard descriptions of the elements and the lifetime ranges of the
// elements.
//
// Every table is a static array searched from its first row; the first
// matching row wins and a missing key gives the neutral answer each function
// states. Tables are chosen by the decree index (the low seven bits of a
// decree code). Adding a row that is not yet listed is a change of the data
// arrays only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

// ---------------------------------------------------------------------------
// Kinds and constructions

// Building kinds by purpose of use: decree indices 1-2 the older wording
// (keys 0-17), 3-7 the newer wording (keys 0-17), 8-10 the newer wording with
// key 18 "Z. ..."; any other index the 8-10 table, or with `garagePlaces` set
// that table with J and K as groups that also hold the garage stalls (19, 20).
// The static table, not a copy.
const SelItem* BuildingKindTable(unsigned char decree, bool garagePlaces = false);
// Hall kinds A to M (keys 0-12): decree indices 1-2 the older wording, any
// other index the newer one.
const SelItem* HallKindTable(unsigned char decree);
// Construction kinds 0-7 ("zděná" ... "dřevěná na bázi dřevní hmoty").
const SelItem* BuildingConstructionKinds();

// The text of a key in a choice table; none when the key is not listed.
const char* SelItemText(const SelItem* table, std::uint32_t key);

// 2 to the power t for a building kind t of 0 to 18; all bits for any other
// value (the mask of the standard element descriptions).
std::uint32_t BuildingTypeBit(std::int64_t kind);

// ---------------------------------------------------------------------------
// Unit prices and K1

// Kč per m³ of enclosed space of a building kind (codes 0-18); 0 when absent.
double BuildingUnitPrice(std::int64_t kind);
// Kč per m³ of a hall kind (codes 0-12); 0 when absent.
double HallUnitPrice(std::int64_t kind);
// Kč per m² of floor area of a flat in a building, by the building kind; 0
// when the kind is absent from the table.
double FlatInBuildingUnitPrice(std::int64_t kind);
// Kč per m² of a flat in a hall, by the hall kind; 0 when absent.
double FlatInHallUnitPrice(std::int64_t kind);

// The construction coefficient K1 of a construction kind 0-7 for a building
// or a hall; 0 for any other kind.
double BuildingConstructionK1(std::int64_t construction);
double HallConstructionK1(std::int64_t construction);

// ---------------------------------------------------------------------------
// Construction elements

constexpr unsigned BUILDING_ELEMENT_COUNT = 26;
constexpr unsigned HALL_ELEMENT_COUNT = 25;

// The element lists: keys 1.. (the element number) with the element names,
// ended by SEL_END. They do not depend on the decree; the argument is
// accepted for the callers that pass it.
const SelItem* BuildingElementTable(unsigned char decree = 10);
const SelItem* HallElementTable(unsigned char decree = 10);

// A numbered copy of an element list ("1. Základy včetně zemních prací" ...),
// owning its texts.
class TElementNumberedList {
public:
    explicit TElementNumberedList(const SelItem* table);
    TElementNumberedList(const TElementNumberedList&) = delete;
    TElementNumberedList& operator=(const TElementNumberedList&) = delete;

    // The entries, ended by SEL_END.
    const SelItem* Get() const { return m_items.data(); }
    std::size_t Count() const { return m_items.size() - 1; }

private:
    std::vector<std::string> m_texts;
    std::vector<SelItem> m_items;
};
std::unique_ptr<TElementNumberedList> BuildingElementNumberedList(unsigned char decree = 10);
std::unique_ptr<TElementNumberedList> HallElementNumberedList(unsigned char decree = 10);

// The statutory shares of the elements (thousandths, 26 for buildings, 25
// used of 26 for halls) of a kind, with the kind's position in the decree's
// list of kinds in `position`. A kind the list does not hold gives the first
// row (position 0). Where the row of a listed kind is not in the table the
// first row of the table stands for it. None when the decree's table holds no
// row at all.
const std::uint16_t* BuildingElementShareRow(unsigned char decree, std::int64_t kind, int* position = nullptr);
const std::uint16_t* HallElementShareRow(unsigned char decree, std::int64_t kind, int* position = nullptr);
// Whether the decree's table holds the kind's own row (no stand-in).
bool HasBuildingElementShareRow(unsigned char decree, std::int64_t kind);
bool HasHallElementShareRow(unsigned char decree, std::int64_t kind);

// What the valuer is told when the decree's table lacks the kind's own share
// row: the missing row and the kind whose row stands in (or that no shares
// are available); empty when the row is there.
TKaString ElementShareRowWarning(unsigned char decree, std::int64_t kind, bool hall);
// Notes that warning as a gap of the tables (nothing when the row is there
// or no collector listens): a calculation whose equipment starts from the
// kind's shares calls it, so that its report carries what its check says.
void NoteElementShareRowGap(unsigned char decree, std::int64_t kind, bool hall);

// Appends to `text` the first standard description of element number
// element + 1 whose kind mask shares a bit with `mask`. Returns 0 when a text
// was appended, 1 when the decree has no table (text unchanged), 2 when no
// entry matches (text unchanged).
int BuildingElementTexts(TKaString& text, unsigned char decree, std::uint32_t mask, unsigned element);
// The number of description entries the table of the decree holds (buildings
// or halls); 0 for a decree without a table.
unsigned ElementTextRowCount(unsigned char decree, bool hall);
int HallElementTexts(TKaString& text, unsigned char decree, std::uint32_t mask, unsigned element);

// The lifetime range in years of the element index (0-25); 10 and 100 for an
// index above 25.
void BuildingElementLimits(unsigned index, unsigned& from, unsigned& to);
