/*
 * Edits and recalculates the lists of a cost input in place: constructions ("Vybaveni"),
 * comparables, volume lines ("OP") and floor lines ("Podlazi"). The building type key is split
 * into a kind and a table index; the kind fixes how many standard constructions there are, the
 * index picks the row of their shares. Construction numbers are stored from 0 and shown from 1;
 * numbers at or above the kind's count are constructions added by hand, and 255 stands for no
 * number. "Typ stavby" must therefore match the list whenever a construction is edited, and the
 * switch of kind changes both together. Between calls nothing is held here, so the results live in
 * the data objects passed in.
 */
#include "bank/model/VecnaEdits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kaexpression.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZUnitTables.h"
#include "bank/model/RoomAreas.h"
#include "bank/model/VecnaTHU.h"
#include "methods/BudovyHalyTabulky.h"
#include "methods/BuildingElements.h"
#include "methods/RDTabulky.h"
#include "methods/Rounding.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"

namespace vecnaedits {

namespace {

// The tables of the latest decree.
constexpr unsigned char kLatestDecree = 10;

// The construction number at each of the 31 positions per kind (1-based, 0
// where the kind has none); rows for kinds 0-4 and 9.
constexpr unsigned char kMapping[6][31] = {
    {1, 0, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 0, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0, 25, 26, 0},
    {1, 0, 2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 11, 12, 13, 14, 0, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0, 25, 0, 0},
    {1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 13, 14, 15, 16, 17, 18, 19, 22, 21, 20, 23, 24, 0, 25, 26, 0, 0},
    {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 9, 10, 0, 11, 12, 0, 13, 14, 0, 15, 18, 17, 16, 0, 21, 0, 19, 22, 0, 20},
    {1, 0, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 8, 10, 9, 11, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 2, 3, 4, 5, 6, 7, 0, 0, 0, 8, 9, 0, 10, 11, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// The row of kMapping for a kind. The -1 for a kind without a row must be tested before indexing:
// ApplyBuildingType takes it as "start a new list", MapConstructions as "do nothing".
int mappingRow(unsigned char kind)
{
    if (kind <= kKindGarage)
        return kind;
    return kind == kKindSecondary ? 5 : -1;
}

const SelItem* elementTable(unsigned char kind)
{
    switch (kind) {
    case kKindBuilding: return BuildingElementTable(kLatestDecree);
    case kKindHall: return HallElementTable(kLatestDecree);
    case kKindHouse: return HouseElementTable(kLatestDecree);
    case kKindChalet: return ChaletElementTable(kLatestDecree);
    case kKindGarage: return GarageElementTable(kLatestDecree);
    case kKindSecondary: return SecondaryElementTable(kLatestDecree);
    default: return nullptr;
    }
}

// The kind's own share row for the index, or null where the lookup gives none. No fallback happens
// here; shareRow adds it, and NoShareRow and SharesFromFirstRow rely on seeing the bare result.
const std::uint16_t* kindShareRow(unsigned char kind, unsigned index)
{
    switch (kind) {
    case kKindBuilding: return BuildingElementShareRow(kLatestDecree, index);
    case kKindHall: return HallElementShareRow(kLatestDecree, index);
    case kKindHouse: return HouseElementShareRow(kLatestDecree, index);
    case kKindChalet: return ChaletElementShareRow(kLatestDecree, index);
    case kKindGarage: return GarageElementShareRow(kLatestDecree, index);
    case kKindSecondary: return SecondaryElementShareRow(kLatestDecree, index);
    default: return nullptr;
    }
}

// A building type whose own row the latest tables do not hold takes the
// kind's first row.
const std::uint16_t* shareRow(unsigned char kind, unsigned index)
{
    const std::uint16_t* r = kindShareRow(kind, index);
    // Index 0 already is the first row, so a failed lookup there is final and is not repeated.
    return r || index == 0 ? r : kindShareRow(kind, 0);
}

// Bounds-checked access used for the lists here. An index outside the list, a null list or an item
// that is no data object gives null, so callers may ask for r - 1 or run past the end and test the
// result.
TKaDataObject* row(TKaList* list, int i)
{
    if (!list || i < 0 || i >= list->GetSize())
        return nullptr;
    return dynamic_cast<TKaDataObject*>(list->GetItem(static_cast<unsigned short>(i)));
}

// NaN marks an empty number and compares unequal to itself; without the second test, putDouble
// would write NaN over NaN on each recalculation.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

void putDouble(TKaDataObject* o, const char* path, double v)
{
    if (!same(o->GetDouble(path), v))
        o->SetDouble(path, v);
}
void putBool(TKaDataObject* o, const char* path, bool v)
{
    if (o->GetBool(path) != v)
        o->SetBool(path, v);
}
void putWord(TKaDataObject* o, const char* path, unsigned v)
{
    if (o->GetWord(path) != v)
        o->SetWord(path, static_cast<std::uint16_t>(v));
}
void putString(TKaDataObject* o, const char* path, const TKaString& v)
{
    if (!(o->GetString(path) == v))
        o->SetString(path, v);
}

// Builds one standard construction, with `number` counted from 0. The caller owns the object until
// it is inserted into a list. "Rozestavenost" is set to 0 for an unfinished building and otherwise
// keeps the value the class gives it.
TKaDataObject* newConstruction(unsigned number, unsigned char kind, unsigned index, bool unfinished)
{
    auto* c = new TKaDataClassObject(&DC_VECNA_VYBAVENI_ITEM);
    c->SetByte("Konstrukce", static_cast<unsigned char>(number));
    c->SetByte("Index", 0);
    c->SetDouble("ZP", ElementShare(kind, index, number));
    c->SetString("Název konstrukce", NumberedName(number, ElementName(kind, number).c_str()));
    if (unfinished)
        c->SetDouble("Rozestavenost", 0.0);
    return c;
}

// The name with its number prefix ("12. ") replaced.
TKaString renumbered(const TKaString& name, unsigned number)
{
    const std::string s = name.c_str();
    std::size_t p = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9')
        ++p;
    std::string rest = s;
    // The digits are cut off only when ". " follows them, so a name that merely begins with a
    // digit stays whole. With number 12, "12. Okna" becomes "13. Okna", while "3 komory" becomes
    // "13. 3 komory".
    if (p > 0 && p + 1 < s.size() + 1 && s.compare(p, 2, ". ") == 0)
        rest = s.substr(p + 2);
    return NumberedName(number, rest.c_str());
}

// The value of an expression item, or NaN when the object is null or the item is of another type.
// Callers test for NaN and leave such lines out of their sums.
double exprValue(TKaDataObject* o, const char* item)
{
    if (!o || o->TestData(item) != DT_EXPRESSION)
        return NAN;
    return o->GetExpression(item).Evaluate();
}

}  // namespace

unsigned char KindOfGroup(int group)
{
    switch (group) {
    case 1: return kKindHouse;
    case 5: return kKindHall;
    case 9: return kKindChalet;
    case 12: return kKindGarage;
    case 2: case 3: case 4: case 7: case 8: case 10: case 11: case 16: return kKindBuilding;
    default: return kKindNone;
    }
}

// The number of standard constructions of a kind. It has to agree with the highest number in the
// kind's kMapping row: a larger count makes MapConstructions throw for the number it cannot find,
// a smaller one leaves constructions out. The result 0 means the kind has no construction list at
// all.
unsigned ConstructionCount(unsigned char kind)
{
    switch (kind) {
    case kKindBuilding: case kKindHouse: return 26;
    case kKindHall: return 25;
    case kKindChalet: return 22;
    case kKindGarage: case kKindSecondary: return 12;
    default: return 0;
    }
}

TKaString ElementName(unsigned char kind, unsigned number)
{
    const SelItem* t = elementTable(kind);
    // The table's keys count from 1 and `number` from 0, so number 0 is found under key 1. A kind
    // without a table skips the loop and gets an empty name.
    for (; t && t->key != SEL_END; ++t)
        if (t->key == number + 1)
            return TKaString(t->text ? t->text : "");
    return TKaString();
}

double ElementShare(unsigned char kind, unsigned index, unsigned number)
{
    const std::uint16_t* r = shareRow(kind, index);
    // The count is checked before the row is read, so the number of an added construction gives 0
    // instead of reading beyond the kind's entries.
    if (!r || number >= ConstructionCount(kind))
        return 0.0;
    // The table holds tenths: an entry of 82 gives a share of 8.2.
    return r[number] * 0.1;
}

// Tells whether the shares were borrowed from the kind's first row. For buildings and halls a row
// can come back although the type has none of its own, so a separate Has... query decides. For the
// other kinds a null lookup at a nonzero index, with a first row present, says the same.
bool SharesFromFirstRow(unsigned char kind, unsigned index)
{
    switch (kind) {
    case kKindBuilding:
        return BuildingElementShareRow(kLatestDecree, index) && !HasBuildingElementShareRow(kLatestDecree, index);
    case kKindHall: return HallElementShareRow(kLatestDecree, index) && !HasHallElementShareRow(kLatestDecree, index);
    default: return index != 0 && !kindShareRow(kind, index) && kindShareRow(kind, 0);
    }
}

// True when neither the type nor its kind has a share row, in which case ElementShare gives 0 for
// all numbers. Kinds without constructions are excluded, as they have no shares to miss.
bool NoShareRow(unsigned char kind, unsigned index)
{
    return ConstructionCount(kind) > 0 && !kindShareRow(kind, index) && !kindShareRow(kind, 0);
}

namespace {

// The building type chosen in "Typ" of the cost input as its kind and
// element-table index; false when no type is chosen.
bool chosenBuildingType(TKaDataObject* input, unsigned char& kind, unsigned& index)
{
    if (!input || input->TestData("Typ") != DT_DWORD)
        return false;
    const std::uint32_t key = input->GetDword("Typ");
    // Both values stand for "nothing chosen", the second being the byte-sized form. On false,
    // `kind` and `index` are left untouched, so callers must test the result first.
    if (key == 0xFFFFFFFFu || key == 255)
        return false;
    kind = BuildingTypeGroup(key);
    index = BuildingTypeIndex(key);
    return true;
}

}  // namespace

bool InputHasNoShareRow(TKaDataObject* input)
{
    unsigned char kind = 0;
    unsigned index = 0;
    return chosenBuildingType(input, kind, index) && NoShareRow(kind, index);
}

bool InputSharesFromFirstRow(TKaDataObject* input)
{
    unsigned char kind = 0;
    unsigned index = 0;
    return chosenBuildingType(input, kind, index) && ConstructionCount(kind) > 0 && SharesFromFirstRow(kind, index);
}

// The two warnings exclude each other: the first needs the first row to be missing, the second
// needs a row to have been found. An empty string means the type has its own shares or there is
// nothing to report.
TKaString ShareRowRemark(TKaDataObject* input)
{
    if (InputHasNoShareRow(input))
        return TKaString("Upozornění: Zvolený typ stavby ani jeho druh nemá v tabulce podílů konstrukcí žádný řádek; "
                         "podíly konstrukcí jsou nulové.");
    if (InputSharesFromFirstRow(input))
        return TKaString("Upozornění: Zvolený typ stavby nemá v tabulce podílů konstrukcí vlastní řádek; podíly "
                         "konstrukcí jsou převzaty z prvního řádku druhu stavby.");
    return TKaString();
}

TKaString NumberedName(unsigned number, const char* name)
{
    char b[16];
    // The shown number is one higher than the stored one: 11 gives "12. ". Ten digits, the dot,
    // the space and the terminator fit into the 16 bytes.
    std::snprintf(b, sizeof b, "%u. ", number + 1);
    return TKaString(b) + TKaString(name ? name : "");
}

// Brings the construction list into line with the chosen building type in one of three ways: a
// full new list, refreshed names and shares when the kind is unchanged, or a conversion by
// MapConstructions. With no type chosen, or a kind without constructions, both the list and "Typ
// stavby" stay as they are.
void ApplyBuildingType(TKaDataObject* input, bool unfinished)
{
    if (!input)
        return;
    const std::uint32_t key = input->GetDword("Typ");
    if (key == 0xFFFFFFFFu || key == 255)
        return;
    const unsigned char kind = BuildingTypeGroup(key);
    const unsigned index = BuildingTypeIndex(key);
    const unsigned n = ConstructionCount(kind);
    TKaList* list = input->GetList("Vybaveni");
    if (!list || n == 0)
        return;
    const unsigned char stored = input->GetByte("Typ stavby");
    // A list of one entry at most counts as not yet filled in. An unknown stored kind also leads
    // here, because without a mapping row its numbers cannot be translated; whatever the list held
    // is dropped.
    if (list->GetSize() <= 1 || mappingRow(stored) < 0) {
        // A new input (or one of no known kind): the kind's full list.
        list->Clear();
        input->SetByte("Typ stavby", kind);
        for (unsigned m = 0; m < n; ++m)
            list->Insert(newConstruction(m, kind, index, unfinished));
        return;
    }
    if (stored == kind) {
        for (unsigned short i = 0; i < list->GetSize(); ++i) {
            TKaDataObject* c = row(list, i);
            // A missing row is given the number n, so the test below skips it. The same test
            // passes over added constructions, which keep their typed name and share.
            const unsigned number = c ? c->GetByte("Konstrukce") : n;
            if (number >= n)
                continue;
            putString(c, "Název konstrukce", NumberedName(number, ElementName(kind, number).c_str()));
            putDouble(c, "ZP", ElementShare(kind, index, number));
        }
        return;
    }
    MapConstructions(input, stored, kind, index);
}

// Converts the list from one kind to another. The 31 columns of kMapping are common positions: a
// new number is looked up in the row of `to`, and the same column in the row of `from` gives the
// old number. From row 0 to row 2, new number 10 lies in column 10, where row 0 holds 9, so the
// construction stored as 8 becomes 9 and keeps its other data. New number 9 lies in column 9,
// where row 0 holds 0, so a fresh construction is made.
void MapConstructions(TKaDataObject* input, unsigned char from, unsigned char to, unsigned index)
{
    const int ra = mappingRow(from);
    const int rb = mappingRow(to);
    TKaList* list = input ? input->GetList("Vybaveni") : nullptr;
    if (!list || ra < 0 || rb < 0)
        return;
    const unsigned na = ConstructionCount(from);
    const unsigned nb = ConstructionCount(to);
    std::vector<TKaDataObject*> old;
    // Extracting takes the rows out of the list without destroying them. From here until they are
    // inserted again, this method is responsible for them.
    while (list->GetSize() > 0)
        old.push_back(dynamic_cast<TKaDataObject*>(list->Extract(static_cast<unsigned short>(0))));
    std::vector<bool> taken(old.size(), false);
    std::vector<TKaDataObject*> result;
    try {
        for (unsigned m = 1; m <= nb; ++m) {
            int position = -1;
            for (int p = 0; p < 31; ++p)
                if (kMapping[rb][p] == m) {
                    position = p;
                    break;
                }
            if (position < 0)
                KA_THROW(" chyba při konverzi dat při přepnutí metody");
            const unsigned oldNumber = kMapping[ra][position];
            const TKaString name = NumberedName(m - 1, ElementName(to, m - 1).c_str());
            const double share = ElementShare(to, index, m - 1);
            bool found = false;
            if (oldNumber != 0)
                for (std::size_t i = 0; i < old.size(); ++i) {
                    TKaDataObject* c = old[i];
                    // The search goes on after a match because a split construction has several
                    // rows with one number. The `taken` mark keeps rows already renumbered out of
                    // later searches: from row 0 to row 2 the construction stored as 8 becomes 9,
                    // and the next round looks for a stored 9, which must find the old one and not
                    // this one.
                    if (taken[i] || !c || c->GetByte("Konstrukce") != oldNumber - 1)
                        continue;
                    taken[i] = true;
                    found = true;
                    c->SetByte("Konstrukce", static_cast<unsigned char>(m - 1));
                    c->SetString("Název konstrukce", name);
                    c->SetDouble("ZP", share);
                    result.push_back(c);
                }
            if (!found)
                result.push_back(newConstruction(m - 1, to, index, false));
        }
    } catch (...) {
        // The list stays as it was.
        for (TKaDataObject* c : result) {
            // `result` mixes moved rows with fresh ones. The moved rows go back into the list
            // through `old`, so just the fresh ones may be deleted here; deleting a moved row
            // would leave the list with a dangling pointer.
            bool wasOld = false;
            for (TKaDataObject* o : old)
                wasOld = wasOld || o == c;
            if (!wasOld)
                delete c;
        }
        for (TKaDataObject* c : old)
            list->Insert(c);
        throw;
    }
    for (std::size_t i = 0; i < old.size(); ++i) {
        TKaDataObject* c = old[i];
        if (taken[i] || !c)
            continue;
        const unsigned number = c->GetByte("Konstrukce");
        // An untaken row still has its old number. Below the old count it is a standard
        // construction without a counterpart in the new kind and is dropped, as is a row without a
        // number.
        if (number < na || number == 255) {
            delete c;
            continue;
        }
        // Added constructions keep their distance from the end of the standard ones. Going from 26
        // constructions to 12, the stored number 26 becomes 12 and the name begins with "13. ".
        const unsigned moved = number + nb - na;
        c->SetByte("Konstrukce", static_cast<unsigned char>(moved));
        c->SetString("Název konstrukce", renumbered(c->GetString("Název konstrukce"), moved));
        result.push_back(c);
    }
    input->SetByte("Typ stavby", to);
    for (TKaDataObject* c : result)
        list->Insert(c);
}

// Splits a construction into two parts of the same number whose "Podil" values add up to the old
// one. An odd value leaves the larger half with the original: 25 becomes 13 and 12. Below 2 there
// is nothing to divide.
bool SplitConstruction(TKaDataObject* input, int r)
{
    TKaList* list = input ? input->GetList("Vybaveni") : nullptr;
    TKaDataObject* c = row(list, r);
    if (!c)
        return false;
    const unsigned podil = c->GetByte("Podil");
    if (podil < 2)
        return false;
    const unsigned char number = c->GetByte("Konstrukce");
    unsigned highest = 0;
    // The new part's "Index" must differ from those of all parts of this construction, so the
    // highest one in use is found first, wherever the parts stand in the list.
    for (unsigned short i = 0; i < list->GetSize(); ++i)
        if (TKaDataObject* p = row(list, i); p && p->GetByte("Konstrukce") == number)
            highest = std::max<unsigned>(highest, p->GetByte("Index"));
    auto* copy = new TKaDataClassObject(&DC_VECNA_VYBAVENI_ITEM);
    copy->Assign(c);
    // These two values are set after Assign, which would otherwise replace them with the
    // original's.
    copy->SetByte("Index", static_cast<unsigned char>(highest + 1));
    copy->SetByte("Podil", static_cast<unsigned char>(podil / 2));
    c->SetByte("Podil", static_cast<unsigned char>(podil - podil / 2));
    list->Insert(copy, static_cast<unsigned short>(r + 1));
    return true;
}

// Removes one part of a split construction and gives its "Podil" to the first other part. Returns
// 0 when done, 1 when the row is the construction's sole part and stays, and -1 when there is no
// such row.
int DeleteConstructionPart(TKaDataObject* input, int r)
{
    TKaList* list = input ? input->GetList("Vybaveni") : nullptr;
    TKaDataObject* c = row(list, r);
    if (!c)
        return -1;
    const unsigned char number = c->GetByte("Konstrukce");
    const unsigned char index = c->GetByte("Index");
    TKaDataObject* first = nullptr;
    for (unsigned short i = 0; i < list->GetSize(); ++i) {
        TKaDataObject* p = row(list, i);
        if (p && p != c && p->GetByte("Konstrukce") == number) {
            first = p;
            break;
        }
    }
    if (!first)
        return 1;
    // The sum is capped at 255 because it is stored in a byte. It has to be formed before the row
    // leaves the list.
    first->SetByte("Podil", static_cast<unsigned char>(std::min(255, first->GetByte("Podil") + c->GetByte("Podil"))));
    list->Remove(c);
    // Closes the gap in the part indexes: of 0, 1 and 2, removing 1 turns 2 into 1.
    for (unsigned short i = 0; i < list->GetSize(); ++i)
        if (TKaDataObject* p = row(list, i); p && p->GetByte("Konstrukce") == number && p->GetByte("Index") > index)
            p->SetByte("Index", static_cast<unsigned char>(p->GetByte("Index") - 1));
    return 0;
}

bool IsAddedConstruction(TKaDataObject* input, int r)
{
    TKaDataObject* c = row(input ? input->GetList("Vybaveni") : nullptr, r);
    if (!c)
        return false;
    // A null input has already led to a null row, so `input` can be used here. For a stored kind
    // without constructions the count is 0, and any number but 255 then counts as added.
    const unsigned n = ConstructionCount(input->GetByte("Typ stavby"));
    const unsigned number = c->GetByte("Konstrukce");
    return number != 255 && number >= n;
}

// Appends a construction typed by the user under the next free number, which is 0 in an empty
// list. Rows numbered 255 are passed over in the search, and nothing is added once the number
// would reach 255, since that value means "none".
void AddConstruction(TKaDataObject* input, TKaDataObject* entered)
{
    TKaList* list = input ? input->GetList("Vybaveni") : nullptr;
    if (!list || !entered)
        return;
    int highest = -1;
    for (unsigned short i = 0; i < list->GetSize(); ++i)
        if (TKaDataObject* p = row(list, i); p && p->GetByte("Konstrukce") != 255)
            highest = std::max<int>(highest, p->GetByte("Konstrukce"));
    const unsigned number = static_cast<unsigned>(highest + 1);
    if (number > 254)
        return;
    auto* c = new TKaDataClassObject(&DC_VECNA_VYBAVENI_ITEM);
    c->SetByte("Konstrukce", static_cast<unsigned char>(number));
    c->SetString("Název konstrukce", NumberedName(number, entered->GetString("Název konstrukce").c_str()));
    c->SetDouble("ZP", entered->GetDouble("ZP"));
    c->SetDouble("Cena konstrukce", entered->GetDouble("Cena konstrukce"));
    c->SetDouble("Cena", entered->GetDouble("Cena konstrukce"));
    c->SetByte("Image idx", kAddedIcon);
    c->SetByte("Index", 0);
    // With S1 to S4 cleared and S5 set, PriceEditable answers false for an added construction.
    for (const char* s : {"S1", "S2", "S3", "S4"})
        c->SetBool(s, false);
    c->SetBool("S5", true);
    list->Insert(c);
}

// Removes an added construction with all its parts and moves the later ones down by one. After the
// stored number 26 is removed, 27 becomes 26 and its name changes from "28. " to "27. ". Standard
// constructions are refused, because their numbers are tied to the kind's tables.
bool RemoveAddedConstruction(TKaDataObject* input, int r)
{
    if (!IsAddedConstruction(input, r))
        return false;
    TKaList* list = input->GetList("Vybaveni");
    const unsigned char number = row(list, r)->GetByte("Konstrukce");
    // Runs from the end so that a removal does not shift rows still to be visited.
    for (int i = list->GetSize() - 1; i >= 0; --i)
        if (TKaDataObject* p = row(list, i); p && p->GetByte("Konstrukce") == number)
            list->Remove(list->GetItem(static_cast<unsigned short>(i)));
    for (unsigned short i = 0; i < list->GetSize(); ++i) {
        TKaDataObject* p = row(list, i);
        const unsigned char k = p ? p->GetByte("Konstrukce") : 255;
        if (k != 255 && k > number) {
            p->SetByte("Konstrukce", static_cast<unsigned char>(k - 1));
            p->SetString("Název konstrukce", renumbered(p->GetString("Název konstrukce"), k - 1u));
        }
    }
    return true;
}

// Sets exactly one of S1 to S4 and derives the price from it. Standard 2 costs nothing; the others
// take the part's percentage of the computed price, so 2000 with a "Podil" of 25 gives 500. A
// standard outside 1 to 4 changes nothing.
void ChooseStandard(TKaDataObject* input, int r, int standard)
{
    TKaDataObject* c = row(input ? input->GetList("Vybaveni") : nullptr, r);
    if (!c || standard < 1 || standard > 4)
        return;
    static const char* const flags[] = {"S1", "S2", "S3", "S4"};
    for (int s = 0; s < 4; ++s)
        putBool(c, flags[s], s + 1 == standard);
    if (standard == 2)
        putDouble(c, "Cena", 0.0);
    else
        putDouble(c, "Cena", c->GetDouble("Computed_cena") * c->GetByte("Podil") * 0.01);
}

// The flags are tested in order and the last one set decides: S4 locks the price even if S3 is
// set, and S3 opens it even if S2 is set. After ChooseStandard just one is set, so standards 1 and
// 3 are editable.
bool PriceEditable(TKaDataObject* c)
{
    bool editable = false;
    if (!c)
        return false;
    if (c->GetBool("S1"))
        editable = true;
    if (c->GetBool("S2"))
        editable = false;
    if (c->GetBool("S3"))
        editable = true;
    if (c->GetBool("S4"))
        editable = false;
    return editable;
}

// Price and depreciated value of one structure. A quantity of 10 at 250.5 gives 2505; completed to
// 40 percent, "RC" is 1002; with wear of 25 percent, "VH" is 751.5. An empty quantity or unit
// price gives 0, and so does an empty degree of completion when completion applies.
void ComputeOtherStructure(TKaDataObject* r, bool completionApplies)
{
    if (!r)
        return;
    const double q = r->GetDouble("Mnozstvi");
    const double jc = r->GetDouble("JC");
    double rc = std::isnan(q) || std::isnan(jc) ? 0.0 : RoundHundredths(q * jc);
    if (completionApplies) {
        const double done = r->GetDouble("Rozestavenost");
        rc = std::isnan(done) ? 0.0 : RoundHundredths(done * rc * 0.01);
    }
    putDouble(r, "RC", rc);
    const double wear = r->GetDouble("Opotrebeni");
    double vh;
    // Wear that is empty or under 0.1 percent counts as none, and above 99.9 percent as total.
    if (std::isnan(wear) || wear < 0.1)
        vh = rc;
    else if (wear > 99.9)
        vh = 0.0;
    else
        vh = (100.0 - wear) * 0.01 * rc;
    putDouble(r, "VH", vh);
}

namespace {

struct ComparableFigures {
    double mean = 0.0, highest = 0.0, lowest = 0.0;
};

// The average, highest and lowest "U CENA" of the comparables that have
// one; all 0 without.
ComparableFigures comparableFigures(TKaDataObject* input)
{
    TKaList* list = input && input->TestData("Urs_objekty") == DT_LIST ? input->GetList("Urs_objekty") : nullptr;
    ComparableFigures f;
    double sum = 0;
    int count = 0;
    for (unsigned short i = 0; list && i < list->GetSize(); ++i) {
        TKaDataObject* c = row(list, i);
        const double v = c ? c->GetDouble("U CENA") : NAN;
        if (std::isnan(v))
            continue;
        // The highest price starts from 0 and cannot become negative, while the lowest takes the
        // first price as it is. Starting the lowest from 0 would keep it at 0 for all positive
        // prices.
        f.highest = count == 0 ? std::max(0.0, v) : std::max(f.highest, v);
        f.lowest = count == 0 ? v : std::min(f.lowest, v);
        sum += v;
        ++count;
    }
    f.mean = count ? sum / count : 0.0;
    return f;
}

}  // namespace

void ComputeComparableAverages(TKaDataObject* input)
{
    if (!input || input->TestData("Urs_objekty") != DT_LIST)
        return;
    const ComparableFigures f = comparableFigures(input);
    putDouble(input, "Prum_jcena", f.mean);
    putDouble(input, "Max_jcena", f.highest);
    putDouble(input, "Min_jcena", f.lowest);
}

// Takes the mean price as the unit price. With no priced comparable the mean is 0, and that 0
// replaces the price entered before.
void PriceByComparables(TKaDataObject* input)
{
    if (input)
        putDouble(input, "Jedn_cena", comparableFigures(input).mean);
}

// Rebuilds the volume lines from the floor lines, one for one; lines entered there before are
// lost. The formula keeps the area as the valuer typed it: "10*8+5" at a height of 2.8 becomes
// "(10*8+5)*(2,80)". Without the inner brackets just the 5 would be multiplied by the height. An
// empty height counts as 0.
void VolumeFromFloors(TKaDataObject* input)
{
    TKaList* floors = input ? input->GetList("Podlazi") : nullptr;
    TKaList* volume = input ? input->GetList("OP") : nullptr;
    if (!floors || !volume)
        return;
    volume->Clear();
    for (unsigned short i = 0; i < floors->GetSize(); ++i) {
        TKaDataObject* f = row(floors, i);
        if (!f)
            continue;
        auto* v = new TKaDataClassObject(&DC_OP);
        if (v->TestData("Typ") == DT_BYTE)
            v->SetByte("Typ", f->GetByte("Typ"));
        v->SetByte("Idx", f->GetByte("Idx"));
        v->SetString("Nazev", f->GetString("Nazev"));
        if (v->TestData("Pristavba") == DT_BYTE)
            v->SetByte("Pristavba", f->GetByte("Pristavba"));
        char height[64];
        const double h = f->GetDouble("Vyska");
        std::snprintf(height, sizeof height, "%.2f", std::isnan(h) ? 0.0 : h);
        // The formula is the valuer's to read: a decimal comma, as typed.
        for (char* c = height; *c; ++c)
            if (*c == '.')
                *c = ',';
        const std::string text = std::string("(") + f->GetExpression("Plocha").c_str() + ")*(" + height + ")";
        v->SetExpression("OP", TKaExpression(text.c_str()));
        volume->Insert(v);
    }
}

bool SplitLine(TKaList* lines, int r)
{
    TKaDataObject* line = row(lines, r);
    auto* cls = line ? dynamic_cast<TKaDataClassObject*>(line) : nullptr;
    if (!cls)
        return false;
    // The copy is made from the line's own class, so this works for lists of different line types.
    // It keeps the line's "Idx", which is how IsContinuationLine recognises it as a further line
    // of the same floor.
    auto* copy = new TKaDataClassObject(cls->GetDataClass());
    copy->Assign(line);
    lines->Insert(copy, static_cast<unsigned short>(r + 1));
    return true;
}

// Compares with the line directly above, so the lines of one floor must stay together. The first
// line has none above it and is not a continuation.
bool IsContinuationLine(TKaList* lines, int r)
{
    TKaDataObject* line = row(lines, r);
    TKaDataObject* above = row(lines, r - 1);
    return line && above && line->GetByte("Idx") == above->GetByte("Idx");
}

// Carries the name of a floor's first line to its further lines. The loop stops at the next "Idx"
// or at the end of the list, where row() gives null. Called on a continuation line it does
// nothing.
void RenameFloor(TKaList* lines, int r)
{
    TKaDataObject* line = row(lines, r);
    if (!line || IsContinuationLine(lines, r))
        return;
    const TKaString name = line->GetString("Nazev");
    for (int i = r + 1; TKaDataObject* next = row(lines, i); ++i) {
        if (next->GetByte("Idx") != line->GetByte("Idx"))
            break;
        putString(next, "Nazev", name);
    }
}

// Recalculates the floor areas and the totals in "AdditionalQZ"; `mode` is the result of
// FloorTotalsMode, and 4 means no totals. The balcony allowance has to be known before the areas
// per floor, because that pass uses it up room by room in list order.
void ComputeFloorTotals(TKaDataObject* input, int mode)
{
    TKaList* floors = input ? input->GetList("Podlazi") : nullptr;
    if (!floors || mode == 4 || !input->GetDataObject("AdditionalQZ"))
        return;
    // 1. The allowance for the rooms of area type 1.
    double a1 = 0, a = 0;
    for (unsigned short i = 0; i < floors->GetSize(); ++i) {
        TKaList* rooms = row(floors, i) ? row(floors, i)->GetList("Jednotky") : nullptr;
        for (unsigned short j = 0; rooms && j < rooms->GetSize(); ++j) {
            TKaDataObject* room = row(rooms, j);
            const double area = roomareas::RowArea(room);
            if (!room || std::isnan(area))
                continue;
            // Balconies are summed apart. Of the other rooms, those with a coefficient within 0.1
            // of 1 form the base for the 20 percent limit; an empty coefficient fails the
            // comparison and leaves the room out.
            if (room->GetByte("Typ_vymery") == roomareas::kBalconyType)
                a1 += area;
            else if (std::fabs(room->GetDouble("Koeficient") - 1.0) < 0.1)
                a += area;
        }
    }
    double allowance = std::min(a1, 0.2 * a);
    // 2. Built-up area: the lines of the first above-ground floor.
    double built = 0;
    int firstIdx = -1;
    for (unsigned short i = 0; i < floors->GetSize(); ++i) {
        TKaDataObject* f = row(floors, i);
        if (!f)
            continue;
        // The first line with "Typ" 0 that begins a floor picks the floor; its further lines are
        // added through the shared "Idx", and the first line of another floor ends the search.
        if (firstIdx < 0 && f->GetByte("Typ") == 0 && !IsContinuationLine(floors, i))
            firstIdx = f->GetByte("Idx");
        if (firstIdx >= 0 && f->GetByte("Idx") == firstIdx) {
            const double v = exprValue(f, "Plocha");
            if (!std::isnan(v))
                built += v;
        } else if (firstIdx >= 0) {
            break;
        }
    }
    // 3. Usable areas per floor; 4. floor counts.
    double residential = 0, other = 0, usable = 0;
    unsigned above = 0, under = 0;
    for (unsigned short i = 0; i < floors->GetSize(); ++i) {
        TKaDataObject* f = row(floors, i);
        if (!f)
            continue;
        // A floor split over several lines is counted once, at its first line, while the areas
        // below are taken from every line.
        if (!IsContinuationLine(floors, i)) {
            const unsigned char t = f->GetByte("Typ");
            if (t == 0 || t == 1)
                ++above;
            else if (t == 2)
                ++under;
        }
        TKaList* rooms = f->GetList("Jednotky");
        if (rooms && rooms->GetSize() > 0) {
            double floorUsable = 0, floorArea = 0;
            for (unsigned short j = 0; j < rooms->GetSize(); ++j) {
                TKaDataObject* room = row(rooms, j);
                if (!room)
                    continue;
                if (const double area = roomareas::RowArea(room); !std::isnan(area))
                    floorArea += area;
                int type = room->GetByte("Typ_vymery");
                if (type == 255)
                    type = 0;
                double counted = room->GetDouble("Prepoctena_plocha");
                if (type == roomareas::kBalconyType) {
                    const double area = roomareas::RowArea(room);
                    const double half = std::isnan(area) ? 0.0 : area / 2;
                    // A balcony counts with half its area as long as the allowance lasts. With 100
                    // of other rooms and balconies of 30 and 20 the allowance is 20: the first
                    // counts 15, the second gets the remaining 5 instead of 10.
                    if (allowance > half) {
                        counted = half;
                        allowance -= half;
                    } else {
                        counted = allowance;
                        allowance = 0;
                    }
                    putDouble(room, "Prepoctena_plocha", counted);
                }
                if (std::isnan(counted))
                    continue;
                // Room types up to 13 and type 100 count as residential. A room without a type was
                // set to 0 above and so falls among them.
                if (type <= 13 || type == 100)
                    residential += counted;
                else
                    other += counted;
                floorUsable += counted;
            }
            putDouble(f, "PPlocha", floorArea);
            putDouble(f, "UPlocha", floorUsable);
            usable += floorUsable;
        } else {
            // A floor without rooms: the usable area typed for it is the
            // floor's usable area. In the modes of buildings of dwellings (0
            // and 2) an above-ground floor or an attic holds dwellings; an
            // underground floor, and every floor of the other buildings,
            // counts as non-residential.
            const double u = FloorUsableArea(f);
            if (!std::isnan(u)) {
                const unsigned char t = f->GetByte("Typ");
                if ((mode == 0 || mode == 2) && (t == 0 || t == 1))
                    residential += u;
                else
                    other += u;
                usable += u;
            }
        }
    }
    // 5. The totals.
    double volumeTotal = 0;
    TKaList* volume = input->GetList("OP");
    for (unsigned short i = 0; volume && i < volume->GetSize(); ++i) {
        const double v = exprValue(row(volume, i), "OP");
        if (!std::isnan(v))
            volumeTotal += v;
    }
    putDouble(input, "AdditionalQZ.OP celkem", volumeTotal);
    putDouble(input, "AdditionalQZ.ZP celkem", built);
    putDouble(input, "AdditionalQZ.UP celkem", usable);
    putWord(input, "AdditionalQZ.Počet PP podlaží", under);
    putWord(input, "AdditionalQZ.Počet NP podlaží", above);
    putDouble(input, "AdditionalQZ.Plocha bytových jednotek", residential);
    // 6. The non-residential area counts only in modes 1 and 3.
    putDouble(input, "AdditionalQZ.Plocha nebytových jednotek", mode == 0 || mode == 2 ? 0.0 : other);
    // The value is read back after storing, so the shares follow what the estimate shows. With 150
    // residential and 50 other, modes 1 and 3 give 75 and 25 percent; modes 0 and 2 have stored 0
    // and give 100 and 0.
    const double stored = input->GetDouble("AdditionalQZ.Plocha nebytových jednotek");
    // 7. The shares.
    const double sum = residential + (std::isnan(stored) ? 0.0 : stored);
    if (sum > 0) {
        putDouble(input, "AdditionalQZ.Podíl bytových jednotek", residential / sum * 100);
        putDouble(input, "AdditionalQZ.Podíl nebytových jednotek", (std::isnan(stored) ? 0.0 : stored) / sum * 100);
    } else {
        // With no area at all the shares are left empty, as a division by zero would have no
        // meaning.
        putDouble(input, "AdditionalQZ.Podíl bytových jednotek", NAN);
        putDouble(input, "AdditionalQZ.Podíl nebytových jednotek", NAN);
    }
}

// The usable area of one floor line. With rooms it is "UPlocha" as ComputeFloorTotals last stored
// it; without rooms a nonzero "UPlocha" wins, and an empty or zero one falls back on the
// "Uzitna_plocha" expression. The result is NaN when neither gives a value.
double FloorUsableArea(TKaDataObject* floor)
{
    if (!floor)
        return NAN;
    const double typed = floor->GetDouble("UPlocha");
    TKaList* rooms = floor->TestData("Jednotky") == DT_LIST ? floor->GetList("Jednotky") : nullptr;
    if (rooms && rooms->GetSize() > 0)
        return typed;
    return !std::isnan(typed) && typed != 0.0 ? typed : exprValue(floor, "Uzitna_plocha");
}

// Chooses the mode for ComputeFloorTotals from the property type, whose tens form the group. The
// single type 11 must be tested before its group: 11 gives 2, but 12 gives 3. Likewise 21 gives 0
// and 22 gives 1, while 105 belongs to group 10 and gives 4.
int FloorTotalsMode(unsigned propertyType)
{
    const unsigned group = propertyType / 10;
    if (propertyType == 102 || propertyType == 117 || group == 10 || group == 11 || group == 13 || group == 14)
        return 4;
    if (propertyType == 11)
        return 2;
    if (group == 1)
        return 3;
    return propertyType == 21 ? 0 : 1;
}

}  // namespace vecnaedits
