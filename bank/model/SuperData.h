// The exchange format in which an import plug-in hands a whole bank estimate
// to the program: the 22 classes DC_SUPER_*, rooted in DC_SUPER_DATA, and
// the conversion of one exchange record into a new bank estimate.
//
// The classes register themselves when the program starts. Nothing else in
// the program uses them.
#pragma once

#include <memory>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"

class TKaReview;
class TStream;

extern TKaDataClass DC_SUPER_ADRESA;
extern TKaDataClass DC_SUPER_SOUBOR;
extern TKaDataClass DC_SUPER_PODKLAD;
extern TKaDataClass DC_SUPER_PODKLADY;
extern TKaDataClass DC_SUPER_LV_VLASTNIK;
extern TKaDataClass DC_SUPER_LV_CAST_STAVBY;
extern TKaDataClass DC_SUPER_LV_STAVBA;
extern TKaDataClass DC_SUPER_LV_POZEMEK;
extern TKaDataClass DC_SUPER_LV_JEDNOTKA;
extern TKaDataClass DC_SUPER_LV;
extern TKaDataClass DC_SUPER_OP;
extern TKaDataClass DC_SUPER_JEDNOTKA;
extern TKaDataClass DC_SUPER_PODLAZI;
extern TKaDataClass DC_SUPER_POROV_TRH_ITEM;
extern TKaDataClass DC_SUPER_VYNOS_ITEM;
extern TKaDataClass DC_SUPER_HRBITOV_ITEM;
extern TKaDataClass DC_SUPER_POROV_ADMIN_ITEM;
extern TKaDataClass DC_SUPER_POZEMEK;
extern TKaDataClass DC_SUPER_POROST;
extern TKaDataClass DC_SUPER_AC;
extern TKaDataClass DC_SUPER_OBJECT;
extern TKaDataClass DC_SUPER_DATA;

// The 22 classes in registration order.
const std::vector<TKaDataClass*>& SuperDataClasses();
// Registers the classes that are not registered (they register themselves
// at start-up; calling it again does no harm).
void RegisterSuperDataClasses();

// Reads one exchange record from the stream's start into a new DC_SUPER_DATA
// object. Damaged bytes raise the data-object engine's errors.
std::unique_ptr<TKaDataClassObject> ReadSuperData(TStream* stream);

// A record the estimate cannot take as it stands: its message tells the
// valuer why (in Czech), and no estimate is made.
class ESuperDataRefused : public EKaException {
public:
    using EKaException::EKaException;
};

// A new, unsaved bank estimate built from the exchange record: the header
// items of the same name and type, one part per title deed, the property
// type, location, access and risks, and the first valued building (kind 0),
// comparison (kind 5) and income method (kind 4) among its objects. Raises
// the engine's errors for a record it cannot take over; no estimate is made
// then. The rooms of the building's floors are taken where the floor's room
// list offers their area types (a floor's rooms all or none); `note`, when
// given, receives what the valuer is to be told of the floors whose rooms
// were not taken (empty when every room was). A building whose wear kind
// ("Opotrebeni typ") the bank's cost page does not offer (the analytic
// method, none, an unknown code) is refused (ESuperDataRefused).
std::unique_ptr<TKaReview> BuildImportedEstimate(TKaDataObject* super);
std::unique_ptr<TKaReview> BuildImportedEstimate(TKaDataObject* super, TKaString* note);
