// The edits of the building cost frame on the cost method's input
// (DC VECNA THU): the construction list of a building type with its shares,
// the switch of the list between construction kinds, split and removed
// parts, added constructions, the equipment standard, the other structures,
// the comparables' averages, and the floors with their totals.
//
// Every index is checked; every edit writes only values that differ, so
// that an estimate opened without a change stays unmodified.
#pragma once

#include <cstdint>

#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

class TKaDataObject;
class TKaList;

namespace vecnaedits {

// Construction kinds ("Typ stavby" of the input).
constexpr unsigned char kKindBuilding = 0;
constexpr unsigned char kKindHall = 1;
constexpr unsigned char kKindHouse = 2;
constexpr unsigned char kKindChalet = 3;
constexpr unsigned char kKindGarage = 4;
constexpr unsigned char kKindSecondary = 9;
constexpr unsigned char kKindNone = 255;
// The icon of a construction added by the valuer.
constexpr int kAddedIcon = 4;
// The mode of the wear frame on the bank's cost pages (a building's and a
// unit's): the linear method, the curves and the expert's estimate, not
// the analytic method (DepreciationListOfMode). An import offers no other.
constexpr int kWearFrameMode = 3;

// The construction kind of a property group (the estimate's "Typ nemovitosti"
// / 10): 1 house, 5 hall, 9 chalet, 12 garage, 2-4, 7, 8, 10, 11, 16 building;
// none for the others.
unsigned char KindOfGroup(int group);
// The number of constructions of a kind (0 for no kind).
unsigned ConstructionCount(unsigned char kind);
// The element name of construction number (0-based) of a kind; empty when none.
TKaString ElementName(unsigned char kind, unsigned number);
// The share of construction number of the kind's share row (by the building
// type's element-table index) in percent; 0 when the tables hold none.
double ElementShare(unsigned char kind, unsigned index, unsigned number);
// Whether the latest tables lack the share row of the building type's
// element index, so that the kind's first row stands in for it (the
// valuer is warned by the estimate's check).
bool SharesFromFirstRow(unsigned char kind, unsigned index);
// The same for the building type stored in "Typ" of the cost input; false
// when no type is chosen.
bool InputSharesFromFirstRow(TKaDataObject* input);
// Neither the building type nor its kind has a row in the share tables: the
// constructions get no shares (0), which the valuer has to know.
bool NoShareRow(unsigned char kind, unsigned index);
bool InputHasNoShareRow(TKaDataObject* input);
// The remark the report prints beside the cost value of the cost input when
// its shares rest on such a fall-back ("Upozornění: " and what stood in);
// empty when the building type has its own row.
TKaString ShareRowRemark(TKaDataObject* input);
// "%d. %s": the number + 1 and the name.
TKaString NumberedName(unsigned number, const char* name);

// Applies the building type stored in "Typ" (a key of VecnaBuildingTypes):
// with at most one construction the list is rebuilt with the kind's
// constructions and shares (completion 0 when the estimate is of an
// unfinished building); with the same kind the names and shares are
// refreshed; otherwise the list is mapped to the new kind. A key of none
// (-1, 255) changes nothing. Raises the library's exception when the mapping
// table lacks a construction.
void ApplyBuildingType(TKaDataObject* input, bool unfinished);
// Maps the constructions from kind `from` to kind `to` (the building type's
// element index gives the shares).
void MapConstructions(TKaDataObject* input, unsigned char from, unsigned char to, unsigned index);

// "Rozdělit konstrukci": a part with "Podil" 2 or more is split in two, the
// copy (next "Index") inserted after it with half the share. False when
// nothing was split.
bool SplitConstruction(TKaDataObject* input, int row);
// Removing one part: 0 removed (its "Podil" goes to the first remaining part,
// higher parts move down); 1 refused, it is the construction's only part;
// -1 no such row.
int DeleteConstructionPart(TKaDataObject* input, int row);
// Appends a construction added by the valuer from the dialog's item.
void AddConstruction(TKaDataObject* input, TKaDataObject* entered);
// Removes an added construction (all its parts), renumbering those after it.
bool RemoveAddedConstruction(TKaDataObject* input, int row);
// Whether the row is a construction added by the valuer.
bool IsAddedConstruction(TKaDataObject* input, int row);
// The equipment standard column 1-4 chosen on a row.
void ChooseStandard(TKaDataObject* input, int row, int standard);
// Which of "S1" to "S4" decides whether "Cena" is entered (the last set).
bool PriceEditable(TKaDataObject* construction);

// An other structure's figures, a step of the estimate's computation: "RC"
// from its quantity and unit price (times its completion where the
// estimate values the current state of a building under construction,
// `completionApplies`), then "VH" from "RC" and the wear.
void ComputeOtherStructure(TKaDataObject* row, bool completionApplies);

// The averages of the comparables ("Urs_objekty"): "Prum_jcena", "Max_jcena"
// and "Min_jcena"; all 0 without comparables. The estimate's computation
// runs it for every building it values.
void ComputeComparableAverages(TKaDataObject* input);
// The valuer took comparables in or out: the building's unit price
// "Jedn_cena" becomes their average price (0 without comparables).
void PriceByComparables(TKaDataObject* input);

// Floors. Display modes of the floors frame: 0, 1 usable area, 2 and 3
// countable area, 4 passive.
// The volume rows rebuilt from the floors: "(area)*(height)".
void VolumeFromFloors(TKaDataObject* input);
// "Rozdělit podlaží": a copy of the line inserted below it (same "Idx").
bool SplitLine(TKaList* lines, int row);
// The first line of a floor renamed: the floor's other lines take the name.
void RenameFloor(TKaList* lines, int row);
// Whether the line continues the floor above it (same "Idx").
bool IsContinuationLine(TKaList* lines, int row);
// The totals into "AdditionalQZ" (nothing in mode 4), and each floor's
// "PPlocha" and "UPlocha" from its rooms: the one rule of a building's floor
// areas, which the estimate's computation (ComputeEstimate) runs for every
// building it values. Writes only values that differ.
void ComputeFloorTotals(TKaDataObject* input, int mode);
// The usable area of a floor as the totals count it and the cost
// calculation takes it: a floor with rooms its "UPlocha" (the rooms' sum the
// totals wrote); a floor without rooms the "UPlocha" typed for it, or, when
// that holds no value or 0, the value of its "Uzitna_plocha" formula (an
// estimate stored before the floors sheet kept the typed area); NaN when
// neither has a value.
double FloorUsableArea(TKaDataObject* floor);
// The floors mode of an estimate of the property type ("Typ nemovitosti"):
// 4 (nothing computed) for units, sets of units and land; 2 for code 11, 3
// for the other family houses, 0 for code 21, 1 for every other building.
int FloorTotalsMode(unsigned propertyType);

}  // namespace vecnaedits
