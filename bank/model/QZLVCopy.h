// The copy of the used title-deed items into the bank estimate: the building
// (or unit) the main valued object values, the land list with its total area,
// the list of other structures and the units tables. Each rebuild keeps the
// values the valuer typed into an entry while its deed item stays used; a
// null review does nothing.
#pragma once

#include <cstdint>

class TKaReview;
class TKaList;
class TKaDataObject;

// "IdStavbaLV" of each cost object. The main valued object's is kept while
// it names a used building (on a unit valuation unit) of a counted deed;
// else the last verified (or manual) one of them, or -1. Any other cost
// object's is kept while any deed names it as used; else (or unset) the
// first verified (or manual) item of a counted deed, or -1.
void UpdateObjectLVBuilding(TKaReview* review);
// "Ocenění pozemku.Pozemky" from the used parcels, and "Výměra celkem".
void RebuildLandValuationFromLV(TKaReview* review);
// "Ocenění pozemku.Příslušenství" from the used buildings (and units) that the
// main object does not value; structures added by hand stay, last.
void RebuildObjectsFromLV(TKaReview* review);
// "Tabulka jednotek.Jednotky" and (unless made by hand) "Jednotky B" from the
// used units; only for the property types 102 and 117.
void RebuildUnitTableFromLV(TKaReview* review);
// How many rows of the units tables the rebuild would drop were the
// property type `type`: under 102 and 117 the rows that are no used deed
// unit's ("Jednotky"; "Jednotky B" unless made by hand), all of "Jednotky"
// without "Is Přehled jednotek"; under any other type none (the tables are
// left as they are).
struct TUnitRowsDropped {
    int Current = 0;  // "Tabulka jednotek.Jednotky"
    int Future = 0;   // "Tabulka jednotek.Jednotky B"
};
TUnitRowsDropped UnitRowsDroppedByType(TKaReview* review, unsigned type);
// The same were "Is Přehled jednotek" set to `overview` under the estimate's
// own property type.
TUnitRowsDropped UnitRowsDroppedByOverview(TKaReview* review, bool overview);
// The four in their order, as the estimate's computation runs them.
void RebuildAllFromLV(TKaReview* review);

// A new copy of the first entry of the list whose "Index" is the index (the
// caller owns it); none.
TKaDataObject* CopyLVEntryByIndex(TKaList* list, std::uint32_t index);
