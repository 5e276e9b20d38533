// The steps of the bank estimate's output view and what they share; only the
// view's own units include this.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kastring.h"

class TKaReview;

namespace qzview {

constexpr std::uint32_t kDwordNone = 0xFFFFFFFFu;
constexpr std::uint16_t kWordNone = 0xFFFF;
constexpr unsigned char kByteNone = 255;
double NaN();

// What the steps of one run share.
struct Context {
    TKaReview* review = nullptr;
    TKaDataObject* est = nullptr;   // the estimate data (DC_QZ_ODHAD)
    TKaDataObject* view = nullptr;  // the output view (DC_QZ_ODHAD_V)
    unsigned type = 0;              // "Typ nemovitosti"
    unsigned group = 0;             // type / 10
    bool multiLV = false;
    std::vector<TKaDataObject*> deeds;  // the visited title deeds
    TKaDataObject* current = nullptr;   // the current state's cost-value data
    std::uint32_t valued = kDwordNone;  // "IdStavbaLV" of the current state
    bool landValued = false;            // a parcel of the deeds is valued
    // Title deeds found by the owner steps (indices into deeds, -1 none).
    int unitDeed = -1, buildingDeed = -1, landDeed = -1;
    bool landStepRan = false;
    // The building each parcel is linked to (-1 none), looked up once a run.
    std::map<std::uint32_t, int> parcelBuilding;

    bool IsUnit() const { return group == 10 || group == 11; }
    bool IsSetOfUnits() const { return type == 102 || type == 117; }
    bool IsLand() const { return group == 13 || group == 14; }
};

// The building the parcel is linked to on the visited deeds; -1 none.
int LinkedBuilding(Context& c, std::uint32_t parcelIndex);

// Data access that never throws and never writes through a missing path.
TKaDataObject* Sub(TKaDataObject* o, const char* path);
TKaList* ListOf(TKaDataObject* o, const char* path);
// The list's elements that are data objects, in order.
std::vector<TKaDataObject*> Rows(TKaList* list);
std::vector<TKaDataObject*> Rows(TKaDataObject* o, const char* path);
// A text item (String or BookCode); empty for anything else.
TKaString Str(TKaDataObject* o, const char* path);
// The plain text of a rich-text item; empty without one.
TKaString PlainOf(TKaDataObject* o, const char* path);
// Empties the list item (creating none).
TKaList* Emptied(TKaDataObject* o, const char* path);
// A copy of the element (its own class) appended to the list.
TKaDataObject* AppendCopy(TKaList* list, TKaDataObject* source);
// Elements made for a missing or full list, dropped after the run.
std::vector<std::unique_ptr<TKaDataClassObject>>& Spares();
// A new element of the class appended to the list.
TKaDataObject* AppendNew(TKaList* list, TKaDataClass* cls);
// Sets a rich-text item to a copy of another's (the empty text for none).
void CopyRich(TKaDataObject* target, const char* targetPath, TKaDataObject* source, const char* sourcePath);
// Joins with ", " between non-empty parts.
void JoinComma(TKaString& text, const TKaString& part);
TKaString Decimal(std::uint32_t value);
// A value of a no-value-able Double as 0.
double Or0(double v);

// The text of a code in a small fixed table; empty when the code has none.
struct CodeText {
    int Code;
    const char* Text;
};
TKaString TextOf(const CodeText* table, std::size_t count, long code);
template <std::size_t N>
TKaString TextOf(const CodeText (&table)[N], long code)
{
    return TextOf(table, N, code);
}

// Names of the lexicon for a cadastral-area code; all empty when the code is
// not set or the lexicon does not accept it.
struct LexiconNames {
    bool Valid = false;
    TKaString Region, District, Municipality, CadastralArea, Status;
};
LexiconNames LexiconNamesOf(TKaReview* review, std::uint32_t code);

// "volně stojící", "řadová vnitřní", "řadová krajní".
TKaString BuildingKindText(long code);

// The steps, in the order the view runs them.
void DeedTexts(Context& c);            // owners, parcels, buildings, units, location
void LandTotals(Context& c);           // parcel lists and land totals
void HouseNumber(Context& c);          // "ČP" and "Typ ČPČE"
void DeedIndexLists(Context& c);       // "ListyVlastnictvi" and "Pozemky"
void UnitAreas(Context& c);            // flat and unit areas, unit-kind text
void BuildingLists(Context& c);        // "Budovy" and "OstatniStavby"

}  // namespace qzview
