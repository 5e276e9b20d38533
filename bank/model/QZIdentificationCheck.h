// The identification checks of a bank estimate's XML submission: the persons,
// title deeds, parcels, buildings, units and other structures of the
// estimate's output lists ("Osoby", "ListyVlastnictvi", "Pozemky", "Budovy",
// "OstatniStavby", filled by the output view) must be unique and refer to one
// another consistently, because the bank's schema links them by index.
#pragma once

class TKaReview;
class TKaConsistList;

// Appends one warning per finding (a Czech text and the item concerned).
// Raises nothing; a missing list is taken as empty.
void ValidateXmlIdentifications(TKaReview* review, TKaConsistList& list);

// The three unit-area findings of the output view: a unit without its own
// floor area, without the area of its balconies, loggias and terraces, or
// without the area of its accessories outside the unit. The output view
// clears them at the start of its run and sets those it finds; the
// identification check reports each one that is set.
struct QZUnitAreaFlags {
    bool MissingUnitArea = false;
    bool MissingBalconyArea = false;
    bool MissingAccessoryArea = false;
};
QZUnitAreaFlags& UnitAreaFlags();
void ClearUnitAreaFlags();
