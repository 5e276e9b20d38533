// Flats and non-residential units in buildings ("Byt v budově") and halls
// ("Byt v hale"), from 279/1997 on: a unit price per m² of floor area by the
// kind of the building or hall, with K1, K4, K5, KI and KP and the shared
// adjustments. A flat in a building may carry accessories (other structures,
// land, growths, easements), each a valued object of its own whose price is
// added in proportion to the flat's co-ownership share of the common parts.
//
// The flats share the input and result classes of the buildings
// (BudovyAHaly.h).
#pragma once

#include <functional>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "model/MethodPriceResult.h"

class TFrame;
class TKaForm;
class TKaMethod;
class TKaMethodDesc;

// Registers the variants "Byt v budově 279" ... "Byt v budově 640" and "Byt v
// hale 279" ... "Byt v hale 640"; run once by the buildings' registration,
// right after the building and hall variants.
void RegisterFlatVariants();

// The consistency check of both flat kinds, including the accessories'
// own checks (reported as warnings). Returns 0.
int CheckFlatInBuilding(TKaMethod* method, TKaConsistList& list);

// The price of a flat in a building or a hall; fills the record and, when
// given, the result object; writes "NCena" (base price without KP), "ZCena"
// (base price) and "Cena" (final price) of the input. Returns the final
// price: after depreciation, the adjustments, the accessories and the
// ownership share.
double CalcFlatInBuilding(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);
double CalcFlatInHall(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);

TFrame* CreateBytBudovaFrame(TKaMethod* method, TKaForm* owner);
TFrame* CreateBytHalaFrame(TKaMethod* method, TKaForm* owner);

// ---------------------------------------------------------------------------
// Accessory method descriptors

// The four accessory lists, in the order the check and the price walk them.
enum EFlatAccessoryList : unsigned {
    falObjekty = 0,  // "Prislusenstvi objekty": structures
    falPozemky = 1,  // "Prislusenstvi pozemky": land
    falPorosty = 2,  // "Prislusenstvi porosty": growths
    falBremena = 3,  // "Prislusenstvi bremena": easements
};
constexpr unsigned FLAT_ACCESSORY_LIST_COUNT = 4;

// The item name of an accessory list; none outside 0 to 3.
const char* FlatAccessoryListItem(unsigned list);

// Builds the 32 descriptors (decree indices 3 to 10, four lists each) in the
// catalogue unless they exist already; every catalogue clear lets them be
// built again. The program calls it once after the review types are
// registered and before any document is read, so that stored accessories
// find their descriptors by name.
void RegisterFlatAccessoryDescriptors();

// The descriptor of a decree index (3 to 10) and list; none otherwise.
TKaMethodDesc* FlatAccessoryDesc(unsigned char decree, unsigned list);

TKaMethodDesc* FlatAccessoryDesc279Objekty();
TKaMethodDesc* FlatAccessoryDesc279Pozemky();
TKaMethodDesc* FlatAccessoryDesc279Porosty();
TKaMethodDesc* FlatAccessoryDesc279Bremena();
TKaMethodDesc* FlatAccessoryDesc127Objekty();
TKaMethodDesc* FlatAccessoryDesc127Pozemky();
TKaMethodDesc* FlatAccessoryDesc127Porosty();
TKaMethodDesc* FlatAccessoryDesc127Bremena();
TKaMethodDesc* FlatAccessoryDesc173Objekty();
TKaMethodDesc* FlatAccessoryDesc173Pozemky();
TKaMethodDesc* FlatAccessoryDesc173Porosty();
TKaMethodDesc* FlatAccessoryDesc173Bremena();
TKaMethodDesc* FlatAccessoryDesc338Objekty();
TKaMethodDesc* FlatAccessoryDesc338Pozemky();
TKaMethodDesc* FlatAccessoryDesc338Porosty();
TKaMethodDesc* FlatAccessoryDesc338Bremena();
TKaMethodDesc* FlatAccessoryDesc325Objekty();
TKaMethodDesc* FlatAccessoryDesc325Pozemky();
TKaMethodDesc* FlatAccessoryDesc325Porosty();
TKaMethodDesc* FlatAccessoryDesc325Bremena();
TKaMethodDesc* FlatAccessoryDesc540Objekty();
TKaMethodDesc* FlatAccessoryDesc540Pozemky();
TKaMethodDesc* FlatAccessoryDesc540Porosty();
TKaMethodDesc* FlatAccessoryDesc540Bremena();
TKaMethodDesc* FlatAccessoryDesc452Objekty();
TKaMethodDesc* FlatAccessoryDesc452Pozemky();
TKaMethodDesc* FlatAccessoryDesc452Porosty();
TKaMethodDesc* FlatAccessoryDesc452Bremena();
TKaMethodDesc* FlatAccessoryDesc640Objekty();
TKaMethodDesc* FlatAccessoryDesc640Pozemky();
TKaMethodDesc* FlatAccessoryDesc640Porosty();
TKaMethodDesc* FlatAccessoryDesc640Bremena();

// ---------------------------------------------------------------------------
// Valued objects nested in a method's data (flat accessories, the structures
// of the income method, the parts of a multi-building object)

class TKaObject;

// The object held by the "Object" item of a list row; none when it holds none.
TKaObject* NestedObject(TKaDataObject* row);
// Calls `visit` for every method of the review's objects, of every
// alternative, and of the objects their methods' lists hold (a flat's
// accessories), each with its object named as the review lists it
// ("„Byt 3+1“", an accessory "„Byt 3+1“, „Právo cesty“"); a nesting deeper
// than 16 is not followed.
class TKaReview;
void ForEachMethodOfReview(TKaReview* review, const std::function<void(TKaMethod*, const TKaString&)>& visit);
// Binds a nested object to the owning method's review, alternative and part
// ("Part index" of the owning object).
void AttachNestedObject(TKaObject* nested, TKaMethod* owner);
// Guards the nesting of objects inside objects against runaway depth; a
// nested calculation or check proceeds only while Enter() answers true.
class TNestedValuationGuard {
public:
    TNestedValuationGuard();
    ~TNestedValuationGuard();
    TNestedValuationGuard(const TNestedValuationGuard&) = delete;
    TNestedValuationGuard& operator=(const TNestedValuationGuard&) = delete;
    bool Enter() const { return m_ok; }

private:
    bool m_ok;
};
