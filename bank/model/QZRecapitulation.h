// The recapitulation of a bank estimate: the cost value of the building
// (current and future state), of the land and of the other structures, their
// totals and the income value, written into the estimate's "Rekapitulace",
// "Ocenění pozemku" and income records. The main window runs it after every
// edit of a bank estimate; the land, yield and recapitulation pages after
// their own edits.
#pragma once

class TKaReview;
class TKaDataObject;

// Recomputes the recapitulation of a bank estimate; a review of another type
// (or none) is left alone. A parcel of a negative area is an input error (the
// consistency check names it) and adds nothing.
void RecalculateRecapitulation(TKaReview* review);

// Which values of "Rekapitulace" the recapitulation computes from what the
// estimate holds; a value it does not compute keeps whatever it held (a
// fresh estimate holds 0), so that value is no result to judge.
struct RecapitulationSources {
    bool Building = false;        // "Reprodukční hodnota", "VH stavby": cost-value data exist
    bool BuildingFuture = false;  // their future-state counterparts
    bool Land = false;            // "VH pozemku": a parcel has a unit price
    bool LandFuture = false;      // "VH pozemku budoucí": a parcel has the unit price it takes
};
RecapitulationSources ComputedRecapitulationValues(TKaReview* review);

// The wear in % of cost-value method data, as the estimate keeps it (rounded
// once, to two decimals, by the estimate's computation):
// "Opotrebeni.Opotrebeni" when the data exists and the method of its choice
// on the bank's pages (DepreciationMethodInContext) holds a percentage, that
// is every method but the analytic one (a wear that is not set counts 0);
// otherwise 0.
double WearPercent(TKaDataObject* methodData);

// The income computation of one income record ("Výnosová metoda" or
// "Výnosová metoda F"), with the reproduction value that a percentage of
// insurance or depreciation refers to. Writes "Hrubý výnos" (the gross
// rent), "Hrubý výnos celkem" (after the rent loss), "Pojištění cena" and
// "Odpisy cena" (whole crowns, as they enter the expenses), "Výdaje celkem"
// and "Výnos" (in hundredths), and the value, the net yield "Výnos"
// capitalised, to both "Výnosová hodnota" and "Hodnota"; answers the value.
// The page, the recapitulation, the report and the XML all take these
// figures, so the printed lines add up to the printed value.
double ComputeIncomeValue(TKaDataObject* income, double reproductionValue);
