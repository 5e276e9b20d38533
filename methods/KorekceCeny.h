// The price correction list ("Korekce"): steps that change a price one at a
// time (add, subtract, multiply or divide by a value), each with its label.
// Other data objects embed the list under the item name "Korekce".
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"

// One step ("DC KOREKCE CENY ITEM") and the list ("DC KOREKCE CENY"); the
// blanks in the names are part of the stored documents.
extern TKaDataClass DC_KOREKCE_CENY_ITEM;
extern TKaDataClass DC_KOREKCE_CENY;

void KorekceCenyItemDefaults(TKaDataClassObject* object);

// The operations of a step ("Operator").
enum EPriceCorrectionOperator : unsigned char {
    pcoAdd = 0,
    pcoSubtract = 1,
    pcoMultiply = 2,
    pcoDivide = 3,
};
// The choice of the operations (key, text, short text for the report).
const SelItem* PriceCorrectionOperators();
// The short text of an operation ("+", "-", "×", ":"); "" for an unknown one.
const char* PriceCorrectionOperatorText(unsigned char op);

// Applies the list's steps in order to the price: every step gets its
// running result ("Mezivysledek") and its operator text ("Op_str"); the list
// gets the corrected price ("Korekce V cena"), which is returned. Without
// "Is_korekce" the price comes back unchanged (and is stored as the
// corrected price). A step with an unknown operator, a value without a
// number or a division by 0 leaves the running result unchanged.
double ApplyPriceCorrection(TKaDataObject* correction, double price);

// The check of a correction list in use: every step needs a value, its
// operator must be known and no step may divide by 0. Returns 0.
int CheckPriceCorrection(TKaDataObject* correction, TKaConsistList& list);
