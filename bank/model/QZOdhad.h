// The bank's estimate DC_QZ_ODHAD: its defaults and version upgrades, the
// upgrades of the nested records, the property-type and methodology tables,
// the classification of an estimate and the parcel-number helpers.
#pragma once

#include <cstdint>
#include <memory>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

class TKaMethod;
class TKaObject;
class TKaReview;

// ---------------------------------------------------------------------------
// Hooks of the data classes

void DC_QZ_ODHAD_Defaults(TKaDataClassObject* data);
// Converts an estimate stored in version 0 to 3; true.
bool DC_QZ_ODHAD_Upgrade(TKaDataClassObject* oldData, TKaDataClassObject* newData);
bool DC_QZ_POZEMEK_Upgrade(TKaDataClassObject* oldData, TKaDataClassObject* newData);
bool DC_QZ_PROTOKOLY_ITEM_Upgrade(TKaDataClassObject* oldData, TKaDataClassObject* newData);
bool DC_QZ_NALEZ_Upgrade(TKaDataClassObject* oldData, TKaDataClassObject* newData);
bool DC_QZ_SOUBOR_Upgrade(TKaDataClassObject* oldData, TKaDataClassObject* newData);
// A new object of the bank review type's section group ("SG_OBJEKTY",
// "SG_POROVNANI"), its methods made; none without the bank type.
std::unique_ptr<TKaObject> NewQZSectionObject(const char* groupId);
// The first method of the object whose variant is of the kind (kCostKind:
// the bank's cost value "Vecna THU"); none without one.
TKaMethod* MethodOfVariantKind(TKaObject* object, unsigned short kind);
// The valuation of a state as the estimate's own record "Ocenění" (or
// "Ocenění - budoucí stav") holds it (an estimate stored before its objects
// held it, an import) moved into a new cost-value object appended to the
// estimate's bundle ("Objects" or "ObjectsF"): the method's input from it by
// item name, its built-up volumes, floors and areas, its description. The
// object, none without the bank type (not attached to a review yet).
TKaObject* MoveValuationIntoObject(TKaDataObject* valuation, TKaDataObject* estimate, const char* bundle);
// The bank's contact lines of a new output view.
void QZOutputViewContactDefaults(TKaDataObject* view);

// ---------------------------------------------------------------------------
// Settings the application installs

// The program options by group (group 9 "Quorvia": "External", "Interní
// odhad"). Without a provider a new estimate is an internal one (kind 0).
typedef TKaDataObject* (*TQZOptionGroupProvider)(int group);
TQZOptionGroupProvider SetQZOptionGroupProvider(TQZOptionGroupProvider provider);
// The option group through the installed provider; none without one.
TKaDataObject* QZOptionGroup(int group);

// The bank's contact lines written into every output view (beside the name
// "Quorvia a.s."). Empty until the application sets the bank's own lines:
// nothing made up reaches a report.
struct QZBankContact {
    TKaString Street;
    TKaString Town;
    TKaString Phone = "";
    TKaString Fax = "";
    TKaString Email = "";
};
QZBankContact& QZBankContactSettings();

// ---------------------------------------------------------------------------
// Classification

// True when a future state is valued: groups 13 and 14 (land), or the low 16
// bits of "Typ stavby" 2, 4 or 5. False for none.
bool HasFutureState(TKaDataObject* data);
// True when the future state has objects of its own (ObjectsF): groups 13 and
// 14, or "Typ stavby" 4 or 5. False for none.
bool UsesFutureStateObjects(TKaDataObject* data);
// Property class of a property-type code: 1 family house, 2 other building,
// 4 flat, 5 non-residential space, 6 compound, 7 land.
int QZPropertyClass(unsigned code);
// 1 unit (groups 10, 11), 2 land (13, 14), 0 building.
unsigned char PropertyKindOfType(unsigned code);
// True when the property type's cost value is a unit's, on pages named
// "Jednotka": a flat or a non-residential unit (groups 10, 11), not a set of
// units (102, 117).
bool QZValuedAsUnit(unsigned code);
// The caption of the estimate's cost page of the present state (future
// false) or of the future state, as the page list holds it: "Stavba" or
// "Jednotka", and with a future state valued "Stavba -\nstávající stav",
// "Stavba -\nbudoucí stav" (two lines in the side bar). A string of the
// program's own, kept for as long as it runs.
const char* QZCostPageCaption(TKaDataObject* estimate, bool future);
// The same caption as the side bar shows it and a finding names the page:
// on one line, its line break a blank ("Stavba - stávající stav").
TKaString QZCostPageName(TKaDataObject* estimate, bool future);
bool IsBuildingType(unsigned char code8);
bool IsMultiUnitType(unsigned char code8);
// A text of exactly five characters gets a blank after the third.
void FormatPostCode(TKaString& text);

// The choice table of "Typ nemovitosti": groups with headers and ends, short
// texts as captions and long texts as second texts; ended by SEL_END.
const SelItem* QZPropertyTypeTable();
// The long text of a property-type code; none for an unknown code.
const char* QZPropertyTypeLongText(unsigned code);
// The two-digit detail code of a property type for the XML's kind of
// property; none for a code without one.
const char* QZPropertyDetailCode(unsigned code);
// The choice table of "Metodika".
const SelItem* QZMethodologyTable();
// The methodology the program ships.
constexpr std::uint32_t QZ_METHODOLOGY_QUORVIA = 1025;

// ---------------------------------------------------------------------------
// Parcel numbers (DC_PC)

// "stem/rest": Kmen the stem, Poz and PozDíl the rest; then composes.
void ParseParcelNumber(TKaDataObject* pc, const TKaString& text);
// split 1: PozDíl is split at its first dot into Poz and Díl (later dots
// dropped); then PC = Kmen "/" Poz, or Kmen + Poz when one is empty.
void ComposeParcelNumber(TKaDataObject* pc, int split);
