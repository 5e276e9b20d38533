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
// (or none) is left alone.
void RecalculateRecapitulation(TKaReview* review);

// The wear in % of cost-value method data: "Opotrebeni.Opotrebeni" when the
// data exists and "Opotrebeni.Opotrebeni typ" is below 2 (a wear that is not
// set counts 0); otherwise 0.
double WearPercent(TKaDataObject* methodData);

// The income computation of one income record ("Výnosová metoda" or
// "Výnosová metoda F"), with the reproduction value that a percentage of
// insurance or depreciation refers to. Writes "Hrubý výnos" (the gross
// rent), "Hrubý výnos celkem" (after the rent loss), "Pojištění cena",
// "Odpisy cena", "Výdaje celkem" and "Výnos" (in hundredths), and the value
// to both "Výnosová hodnota" and "Hodnota"; answers the value.
double ComputeIncomeValue(TKaDataObject* income, double reproductionValue);
