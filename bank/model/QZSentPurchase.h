// The purchase values a bank estimate sends ("Rekapitulace": "KCDruhDokladu",
// "KCDatum", "KCCena", the XML's od:Vyse with its date and kind), chosen from
// the acquisition documents ("Nabývací doklady") unless the valuer states
// them by hand ("IsKupniCenaMan").
#pragma once

#include "Kalix/core/Kastring.h"

class TKaDataObject;
class TKaList;

struct QZSentPurchase {
    TKaString Kind;  // "Druh dokladu code"
    TKaString Date;  // "Datum"
    double Price;    // "Cena"; NaN: none
};

// The document sent: the kinds rank "KSKN", "KSN", "KSP", "BKSP", "BKSN",
// "SDEL", then every other kind. A document of a better rank replaces the
// chosen one; among documents of one listed rank a later one replaces the
// chosen only when its date is not earlier (compared when both are filled)
// and its price not lower (one without a price never replaces); among
// unlisted kinds the last wins. No documents: nothing (no price).
QZSentPurchase ChooseSentPurchase(TKaList* documents);

// The documents' kinds as text ("Druh dokladu", from the code book of the
// purchase documents while it is loaded) and the sent values of the
// recapitulation: unless "IsKupniCenaMan" is set, "KCDruhDokladu", "KCDatum"
// and "KCCena" become those of the chosen document once the documents differ
// from what the values were last settled from in this session (an edit of
// the list, the box unticked); by hand they stay as typed. The first run on
// an estimate read (or made) keeps the values it holds when it holds any, so
// that reading never changes what the estimate sends. Only what differs is
// written.
void ComputeSentPurchase(TKaDataObject* recapitulation);
