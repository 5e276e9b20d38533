// The unfinished-construction adjustment of a structure's price
// ("Nedostavba"): the price is reduced by the unfinished share of each
// construction.
#pragma once

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"

// One unfinished construction: "Jmeno konstrukce", "Obj podil konstrukce"
// (volume share, per cent), "Rozestavenost konstrukce" (completion, per cent).
extern TKaDataClass DC_NEDOKONCENA_ITEM;
// The sub-object "Nedostavba" of a structure's input object.
extern TKaDataClass DC_NEDOKONCENA_STAVBA;
// A report row of one construction and the report object.
extern TKaDataClass DC_KONSTRUKCE_ITEM_V;
extern TKaDataClass DC_NEDOKONCENA_STAVBA_V;

// The coefficient of the constructions: r4(1 - 0.01 * sum of
// rh((100 - completion) * share * 0.01)), never below 0. A construction
// without share or completion counts nothing (the check reports the share).
double UnfinishedCoefficient(TKaDataObject* unfinished, double* percent = nullptr);

// The unfinished-construction step of a structure's price. With `skip` set
// the price comes back untouched and nothing is written. Otherwise `used`
// becomes "Nedostavba.Is nedostavba"; when it is set the price is written to
// "Nedostavba.Vychozi cena" and multiplied by UnfinishedCoefficient.
double ApplyUnfinishedAdjustment(TKaDataObject* data, unsigned char decree, double price, bool& used, bool skip);

// The check of the sub-object "Nedostavba": every construction needs its
// volume share and its name. Returns 0.
int CheckUnfinished(TKaDataObject* unfinished, TKaConsistList& list);

// A new report object (DC_NEDOKONCENA_STAVBA_V, owned by the caller).
TKaDataClassObject* UnfinishedConstructionReportData(TKaDataObject* data, unsigned char decree, bool skip);
