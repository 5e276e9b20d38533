// The data classes of the bank's estimate: the estimate record DC_QZ_ODHAD
// (the review data of REV_QUORVIA) and the records nested in it, the output
// records of the estimate and of its inspection protocols, and the
// parcel-building link. They register themselves when the program starts, in
// the order declared below, and are destroyed in the reverse order.
//
// Not-set values of the bank's records: NaN for Doubles, 0xFFFFFFFF for
// Dwords, 0xFFFF for Words, 255 for Bytes, the empty text for strings and
// book codes.
#pragma once

#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kastring.h"

extern TKaDataClass DC_QZ_ADDITIONAL;
extern TKaDataClass DC_QZ_KONSTRUKCE;
extern TKaDataClass DC_QZ_VERSION;
extern TKaDataClass DC_QZ_KONSTRUKCE_TISK;
extern TKaDataClass DC_PC;
extern TKaDataClass DC_QZ_POZEMEK;
extern TKaDataClass DC_QZ_OCENENI;
extern TKaDataClass DC_QZ_OCENENI_EMPTY;
extern TKaDataClass DC_QZ_OCENENI_BS;
extern TKaDataClass DC_QZ_PRISLUSENSTVI_ITEM;
extern TKaDataClass DC_QZ_OCENENI_POZEMEK;
extern TKaDataClass DC_QZ_VYNOS_ITEM;
extern TKaDataClass DC_QZ_VYNOS;
extern TKaDataClass DC_QZ_PROTOKOLY_ITEM;
extern TKaDataClass DC_QZ_JEDNOTKY_ITEM;
extern TKaDataClass DC_QZ_JEDNOTKY;
extern TKaDataClass DC_QZ_SEZNAM_OMEZENI_ITEM;
extern TKaDataClass DC_QZ_NALEZ;
extern TKaDataClass DC_QZ_XMLSOUBOR;
extern TKaDataClass DC_QZ_SOUBOR;
extern TKaDataClass DC_QZ_PODKLAD;
extern TKaDataClass DC_QZ_PODKLADY;
extern TKaDataClass DC_QZ_NAKLAD_ITEM;
extern TKaDataClass DC_QZ_SN;
extern TKaDataClass DC_QZ_REKAPITULACE;
extern TKaDataClass DC_OLIN_KEY;
extern TKaDataClass DC_QZ_SUPERVIZE;
extern TKaDataClass DC_QZ_AREAL_ITEM;
extern TKaDataClass DC_QZ_EMAIL;
extern TKaDataClass DC_QZ_VLASTNIK;
extern TKaDataClass DC_QZ_LV_VAZBA;
extern TKaDataClass DC_QZ_ODHAD;
extern TKaDataClass DC_QZ_ODHAD_V;
extern TKaDataClass DC_QZ_PROTOKOL_V;
extern TKaDataClass DC_QZ_PROTOKOL_ITEM_EXPORT;

// The 35 classes in registration order.
const std::vector<TKaDataClass*>& QZDataClasses();
// Registers every class of the list that is not registered (after a
// ReleaseQZDataClasses); the classes register themselves at start-up.
void RegisterQZDataClasses();
// Takes the classes out of the registry, in the reverse order.
void ReleaseQZDataClasses();

// Today's date as the estimate writes it ("d.m.yyyy").
TKaString QZTodayText();

// The construction elements of a new valuation: 20 rows with their weights
// (which add up to 100 %); the inspection protocol adds four rows of weight 0.
struct QZConstructionRow {
    const char* Name;
    double Weight;  // in %
};
const QZConstructionRow* DefaultConstructionRows(std::size_t& count, bool protocol);
// Empties the list item and fills it with the default construction elements.
void FillDefaultConstructions(TKaDataObject* data, const char* listPath, bool protocol);
