// The income method of the decrees from 338/2001 on ("Výnosová metoda"):
// the annual incomes less the costs, capitalised at the statutory rate of the
// kind of property. The costs take in the land (its rent, or 5 % of the price
// of the land belonging to the building), the depreciation allowance and the
// repairs of the structures whose cost price is computed by their own
// methods, the administration, taxes and insurance.
#pragma once

#include <cstdint>

#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kadataobject.h"
#include "model/MethodPriceResult.h"

class TFrame;
class TKaForm;
class TKaMethod;
class TKaMethodDesc;

extern TKaDataClass DC_VYNOS_ITEM;
extern TKaDataClass DC_VYNOSOVA;
extern TKaDataClass DC_VYNOSOVA_V;
// A structure of the cost list as the result counted it.
extern TKaDataClass DC_VYNOS_STAVBA_V;

void VynosovaDefaults(TKaDataClassObject* object);
void VynosItemDefaults(TKaDataClassObject* object);

constexpr unsigned short KIND_VYNOSOVA = 103;

// The kinds of property of the capitalisation rate ("Druh kap") of the
// decree group (338/2001 and 325/2002; 540/2002 and later): the choice table,
// the text and the rate in per cent. In the older group a key of the later
// list (the review's decree was changed) counts as the like-named kind of
// the earlier list, any other key above 4 as 0; an absent kind of the newer
// group has no text and the rate 0.
const SelItem* IncomeCapitalisationKinds(unsigned char decree);
// The earlier list's kind named like a key of the later list; -1 for a key
// the later list does not hold.
int IncomeEarlierKind(unsigned key);
// The kind a stored "Druh kap" counts as under the decree (the key of the
// decree's own list).
unsigned IncomeCapitalisationKindOf(unsigned char decree, unsigned kind);
const char* IncomeCapitalisationKindText(unsigned char decree, unsigned kind);
double IncomeCapitalisationRate(unsigned char decree, unsigned kind);

// The depreciation allowance of a cost price over the remaining life in
// years: rs(price * 0.03 / (1.03^years - 1)); 0 for no years.
double IncomeDepreciationAllowance(double costPrice, unsigned years);

// What the land methods of a valuation give the income method of an object:
// the total price and area of the valued land, both of the whole parcels
// (a land object valued at its co-owner's share counts with its price
// before the share, as its area is the whole area), so that their ratio is
// the land's price per m². `found` is false when the valuation values no
// land the method could take (the valuer then enters the price and area).
// `names` lists the land objects counted, as the report names them.
struct TIncomeLandFacts {
    bool found = false;
    double price = 0.0;  // Kč
    double area = 0.0;   // m²
    TKaString names;
};
// The land of the method's alternative (of the method's part in a review
// valued by parts): every land object of the land section whose used land
// method passes its own check, each counted once with the price of all its
// parcels before its ownership share and their whole area.
TIncomeLandFacts IncomeLandOfValuation(TKaMethod* method);

int CheckIncomeAdmin(TKaMethod* method, TKaConsistList& list);
// The income value after the ownership share; writes "Cena" of the input.
double CalcIncomeAdmin(TKaMethod* method, MethodPriceResult& record, TKaDataObject* result);
TFrame* CreateVynosFrame(TKaMethod* method, TKaForm* owner);

// The descriptors "Vyhl338VynosAdminMD" ... "Vyhl640VynosAdminMD" from which
// the structures of "Seznam" take their method; built with the catalogue
// (again after every catalogue clear). The program calls the registration
// once after the review types are registered and before any document is read.
void RegisterIncomeAdminDescriptors();
// The descriptor of a decree index 6 to 10; none otherwise.
TKaMethodDesc* IncomeAdminDesc(unsigned char decree);
TKaMethodDesc* IncomeAdminDesc338();
TKaMethodDesc* IncomeAdminDesc325();
TKaMethodDesc* IncomeAdminDesc540();
TKaMethodDesc* IncomeAdminDesc452();
TKaMethodDesc* IncomeAdminDesc640();
