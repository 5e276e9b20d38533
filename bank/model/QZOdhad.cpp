// The bank's estimate: defaults, upgrades of stored versions, classification.
#include "bank/model/QZOdhad.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZDataClasses.h"
#include "bank/model/QZSupport.h"
#include "bank/model/VecnaTHU.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"

namespace {

// Null until SetQZOptionGroupProvider installs a provider; both places that call it test it first,
// so the estimate's defaults also work without bank settings.
TQZOptionGroupProvider g_options = nullptr;

// The integer an item holds, whatever its integer type; false when the item
// is none of them or holds its not-set value.
bool integerItem(TKaDataObject* o, const char* path, std::int64_t& value)
{
    if (!o)
        return false;
    // The declared type of the item picks the getter, so a caller can read an old number without
    // knowing which integer width its layout used.
    switch (o->TestData(path)) {
    // A boolean has no not-set value, so this type reports success for both states.
    case DT_BOOL: value = o->GetBool(path) ? 1 : 0; return true;
    // The value is written before the not-set test, so it may hold the marker (255 here) when the
    // result is false; a caller must test the result before using it.
    case DT_BYTE: value = o->GetByte(path); return value != 255;
    case DT_WORD: value = o->GetWord(path); return value != 0xFFFF;
    case DT_DWORD: value = o->GetDword(path); return value != 0xFFFFFFFFu;
    case DT_INT8: value = o->GetInt8(path); return value != -128;
    case DT_INT16: value = o->GetInt16(path); return value != -32768;
    case DT_INT32: value = o->GetInt32(path); return value != INT32_MIN;
    default: return false;
    }
}

// Stores an integer into an item of any integer type.
void setIntegerItem(TKaDataObject* o, const char* path, std::int64_t value)
{
    if (!o)
        return;
    // An item of another type, or one the object does not have as an integer, is left as it is
    // without a report. The value is narrowed by a cast, so the caller keeps it in range: 300
    // stored into a byte item would become 44.
    switch (o->TestData(path)) {
    case DT_BOOL: o->SetBool(path, value != 0); break;
    case DT_BYTE: o->SetByte(path, static_cast<unsigned char>(value)); break;
    case DT_WORD: o->SetWord(path, static_cast<unsigned short>(value)); break;
    case DT_DWORD: o->SetDword(path, static_cast<std::uint32_t>(value)); break;
    case DT_INT8: o->SetInt8(path, static_cast<signed char>(value)); break;
    case DT_INT16: o->SetInt16(path, static_cast<short>(value)); break;
    case DT_INT32: o->SetInt32(path, static_cast<std::int32_t>(value)); break;
    default: break;
    }
}

// Whether a code text is a whole decimal number, and its value.
bool codeTextNumber(const char* text, std::int64_t& value)
{
    // An empty code is no number, so a book entry with an empty text cannot match the old number
    // 0.
    if (!text || !*text)
        return false;
    std::int64_t v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        // Leading zeros do not matter: "01" and "1" both give 1, which lets old numbers match
        // zero-padded codes.
        v = v * 10 + (*p - '0');
        // Testing the limit after each digit keeps the value below 2^32 before the next
        // multiplication, so the 64-bit sum cannot overflow however long the text is.
        if (v > 0xFFFFFFFFll)
            return false;
    }
    value = v;
    return true;
}

// The entry of a file-loaded code book whose code text reads as the number;
// none when no entry does. (The value column of file-loaded books is 0 in
// every entry, so the old numbers are matched against the code texts.)
const BookCodeItem* entryOfOldNumber(const BookCodeItem* table, std::int64_t number)
{
    if (!table)
        return nullptr;
    // The table has no stored length; the entry with a null code text ends it. When several codes
    // read as the same number, the first in table order is returned.
    for (const BookCodeItem* e = table; e->P1; ++e) {
        std::int64_t v = 0;
        if (codeTextNumber(e->P1, v) && v == number)
            return e;
    }
    return nullptr;
}

// The type is tested before the object is fetched, so an item of another type gives null. The cast
// also gives null for a sub-object that is not a TKaDataClassObject.
TKaDataClassObject* nestedObject(TKaDataObject* o, const char* path)
{
    if (!o || o->TestData(path) != DT_DATA_OBJECT)
        return nullptr;
    return dynamic_cast<TKaDataClassObject*>(o->GetDataObject(path));
}

// Lets callers treat lists and bundles alike: the item's type decides which getter is used, and
// any other type gives null.
TKaList* listItem(TKaDataObject* o, const char* path)
{
    if (!o)
        return nullptr;
    const unsigned char t = o->TestData(path);
    if (t != DT_LIST && t != DT_BUNDLE)
        return nullptr;
    return t == DT_LIST ? o->GetList(path) : o->GetBundle(path);
}

// The target text is replaced only when the source item is a rich text and holds a storage;
// otherwise the target keeps what it had.
void copyRichText(TKaDataObject* target, const char* targetPath, TKaDataObject* source, const char* sourcePath)
{
    if (!target || !source || source->TestData(sourcePath) != DT_RICH_TEXT)
        return;
    if (TKaRichTextStorage* text = source->GetRichText(sourcePath))
        target->SetRichText(targetPath, text);
}

// Appends to a list one new element of its element class per element of the
// source list, each assigned from its source by item name.
void appendAssigned(TKaList* target, TKaDataClass* elementClass, TKaList* source)
{
    if (!target || !elementClass || !source)
        return;
    // Elements already in the target stay. A source element that is not a TKaDataClassObject is
    // passed over, so the target may gain fewer elements than the source has.
    for (unsigned short i = 0; i < source->GetSize(); ++i) {
        auto* from = dynamic_cast<TKaDataClassObject*>(source->GetItem(i));
        if (!from)
            continue;
        auto* element = new TKaDataClassObject(elementClass);
        element->Assign(from);
        target->Insert(element);
    }
}

// A new object of the bank type's section. Without a section (the bank type
// not built) none. The object keeps the section's name, so that it finds its
// section again when it is attached to a review; its methods are made when
// every descriptor of the section has a variant.
}  // namespace

// Callers must be ready for two outcomes besides a full object: null when the bank type or section
// is missing, and an object without the section attached when a descriptor has no variants. That
// is why they look for a method before filling in any data.
std::unique_ptr<TKaObject> NewQZSectionObject(const char* groupId)
{
    TKaMReview* type = GetReviewTypeQuorvia();
    TKaMSection* section = type ? type->FindSectionByGroup(groupId) : nullptr;
    if (!section)
        return nullptr;
    auto object = std::make_unique<TKaObject>();
    // The name is stored whether or not the section is attached below, because the later lookup by
    // name depends on it.
    object->GetData()->SetString("Section id", TKaString(section->UniqueName));
    // A single descriptor with an empty variant list is enough to hold the section back; null
    // entries in the descriptor list are passed over and do not count.
    bool complete = true;
    for (TKaMethodDesc* d : section->Descriptors)
        if (d && d->Variants.empty())
            complete = false;
    if (complete)
        object->SetSection(section);
    return object;
}

// Returns the first method whose chosen variant has the kind. Methods without a variant are
// skipped, and a null object ends the loop at once and gives null.
TKaMethod* MethodOfVariantKind(TKaObject* object, unsigned short kind)
{
    for (unsigned short i = 0; object && i < object->GetMethodCount(); ++i) {
        TKaMethod* m = object->GetMethod(i);
        if (m && m->GetVariant() && m->GetVariant()->Kind == kind)
            return m;
    }
    return nullptr;
}

// Builds one new object from an old valuation and puts it into the named bundle of the new
// estimate. The object is added even when there is no old valuation or no cost method; only its
// data then stay at their defaults. The result points to the object now held by the bundle, so the
// caller must not delete it.
TKaObject* MoveValuationIntoObject(TKaDataObject* oldValuation, TKaDataObject* newData, const char* bundle)
{
    TKaList* objects = listItem(newData, bundle);
    if (!objects)
        return nullptr;
    std::unique_ptr<TKaObject> object = NewQZSectionObject("SG_OBJEKTY");
    if (!object)
        return nullptr;
    if (TKaMethod* method = MethodOfVariantKind(object.get(), kCostKind); method && oldValuation) {
        TKaDataClassObject* input = method->GetInputData();
        // Assign matches items by name, so it carries over what kept its name. The steps after it
        // handle the items that moved or were renamed, and must follow it so that their results
        // are not overwritten.
        input->Assign(oldValuation);
        // The same old valuation is assigned a second time into the sub-object, because items that
        // were on the top level of the old layout may now be found there.
        if (TKaDataClassObject* additional = nestedObject(input, "AdditionalQZ"))
            additional->Assign(oldValuation);
        copyRichText(object->GetData(), "Description", oldValuation, "Popis");
        // The list has another name in the old layout, so the assignment by name above does not
        // bring it over.
        if (TKaList* op = listItem(input, "OP"))
            if (TKaList* oldOp = listItem(oldValuation, "Obestavěný prostor"))
                op->Assign(oldOp);
        // The three old area lists are joined in this order, and each old row is added to both new
        // lists. With 2, 1 and 0 rows in the old lists, "Podlazi" and "Jednotky" each gain 3 rows.
        for (const char* areas : {"Plocha", "Plocha B", "Plocha T"}) {
            TKaList* old = listItem(oldValuation, areas);
            appendAssigned(listItem(input, "Podlazi"), input->GetListClass("Podlazi"), old);
            appendAssigned(listItem(input, "Jednotky"), input->GetListClass("Jednotky"), old);
        }
        // Only the old wear methods 3 and 4 are turned into method 8 with type 1; another number
        // stays as the assignment copied it. The integer helpers are used so that the old and new
        // items may differ in width.
        std::int64_t wear = 0;
        if (integerItem(oldValuation, "Opotrebeni.Opotrebeni met", wear) && (wear == 3 || wear == 4)) {
            setIntegerItem(input, "Opotrebeni.Opotrebeni met", 8);
            setIntegerItem(input, "Opotrebeni.Opotrebeni typ", 1);
        }
    }
    // The pointer is taken before release, since the unique_ptr is empty afterwards. Up to that
    // point an early return frees the object.
    TKaObject* made = object.get();
    objects->Insert(object.release());
    return made;
}

namespace {

// The comparison value of an old recapitulation moved into a comparison
// object; added only when the object has a method.
void moveComparisonIntoObject(TKaDataObject* oldRecap, TKaDataObject* newData)
{
    // Comparison objects go only into "Objects", the bundle of the present state. Nothing is moved
    // unless the old recapitulation says it has a comparison value.
    TKaList* objects = listItem(newData, "Objects");
    if (!objects || !oldRecap || !oldRecap->GetBool("Is porovnávací hodnota"))
        return;
    std::unique_ptr<TKaObject> object = NewQZSectionObject("SG_POROVNANI");
    if (!object || object->GetMethodCount() == 0)
        return;
    // The first method takes the data, which is why an object without methods was dropped above
    // instead of being added empty.
    TKaDataClassObject* data = object->GetMethod(0)->GetInputData();
    copyRichText(data, "Zduvodneni", oldRecap, "Popis srovnatelných nemovitostí");
    // The old value counts as entered by hand unless the flag exists and is true. A missing flag
    // therefore also keeps the stored figure; with the flag true no price is copied.
    if (oldRecap->TestData("Is Porovnávací hodnota auto") != DT_BOOL ||
        !oldRecap->GetBool("Is Porovnávací hodnota auto")) {
        data->SetBool("IsJCenaManual", true);
        data->SetDouble("JCena", oldRecap->GetDouble("Porovnávací hodnota"));
    }
    // Automatic areas are switched off so that the area of 1 set here stands. With that area, the
    // price per unit and the whole price are the same number, so the old total can be stored as a
    // unit price.
    data->SetBool("Plochy automaticky", false);
    data->SetDouble("Plocha", 1.0);
    data->SetDouble("Zastavena plocha", 0.0);
    data->SetDouble("Vymera", 0.0);
    data->SetDouble("OP", 0.0);
    TKaList* rows = listItem(data, "Seznam");
    TKaDataClass* rowClass = data->GetListClass("Seznam");
    TKaList* old = listItem(oldRecap, "Srovnatelné nemovitosti");
    if (rows && rowClass && old) {
        for (unsigned short i = 0; i < old->GetSize(); ++i) {
            auto* from = dynamic_cast<TKaDataObject*>(old->GetItem(i));
            if (!from)
                continue;
            // Each old comparable becomes a row built item by item, because the names differ
            // between the layouts: the old "Popis", for example, is stored as "Lokalita".
            auto* row = new TKaDataClassObject(rowClass);
            row->SetString("Nazev", from->GetString("Název"));
            row->SetString("Lokalita", from->GetString("Popis"));
            row->SetDouble("Plocha", 1.0);
            // The old layout gives one price per property, and with the row's area at 1 it serves
            // for all three price items: a "Cena" of 2500000 is written as 2500000 to each.
            const double price = from->GetDouble("Cena");
            row->SetDouble("Cena", price);
            row->SetDouble("JCena", price);
            row->SetDouble("UCena", price);
            rows->Insert(row);
        }
    }
    objects->Insert(object.release());
}

// A missing record and the not-set version 0xFFFF both count as version 0, so every upgrade step
// is applied to them.
unsigned storedVersion(TKaDataClassObject* old)
{
    const unsigned short v = old ? old->GetVersion() : 0;
    return v == 0xFFFF ? 0 : v;
}

// A parcel number stored as a text in older layouts, parsed into the new
// sub-object.
void upgradeParcelNumberText(TKaDataClassObject* oldData, TKaDataClassObject* newData, const char* path)
{
    // Only a text needs parsing. In a layout where the number is already a sub-object, the earlier
    // Assign has dealt with it and nothing is changed here.
    if (oldData->TestData(path) != DT_STRING)
        return;
    const TKaString text = oldData->GetString(path);
    // An existing sub-object is reused; one is created only when the new record has none, because
    // the parser does nothing with a null target.
    if (!nestedObject(newData, path))
        newData->CreateDataObject(path);
    ParseParcelNumber(newData->GetDataObject(path), text);
}

// The upgrade of a record whose only change is its parcel number: a copy
// with the old text parsed into the sub-object.
bool upgradeParcelRecord(TKaDataClassObject* oldData, TKaDataClassObject* newData)
{
    if (!oldData || !newData)
        return true;
    // The copy comes first, so that the parsed parcel number is written on top of it and not
    // replaced by it.
    newData->Assign(oldData);
    upgradeParcelNumberText(oldData, newData, "Parcelní číslo");
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Settings

TQZOptionGroupProvider SetQZOptionGroupProvider(TQZOptionGroupProvider provider)
{
    // The previous provider is handed back so that a caller can install its own for a while and
    // then restore the old one. Passing null switches the settings off.
    TQZOptionGroupProvider previous = g_options;
    g_options = provider;
    return previous;
}

// Gives null when no provider is installed, so callers must test the result before reading options
// from it.
TKaDataObject* QZOptionGroup(int group) { return g_options ? g_options(group) : nullptr; }

QZBankContact& QZBankContactSettings()
{
    // One contact is shared by the whole program and returned by reference. What a caller writes
    // into it is used by each later call of QZOutputViewContactDefaults.
    static QZBankContact contact;
    return contact;
}

void QZOutputViewContactDefaults(TKaDataObject* view)
{
    // The contact texts are read at the time of the call, so a view filled earlier keeps its old
    // texts when the settings change. The view must not be null.
    const QZBankContact& c = QZBankContactSettings();
    view->SetString("Jmeno znalce", "Quorvia a.s.");
    view->SetString("Ulice znalce", c.Street);
    view->SetString("Mesto znalce", c.Town);
    view->SetString("Telefon", c.Phone);
    view->SetString("Fax", c.Fax);
    view->SetString("E-mail", c.Email);
}

// ---------------------------------------------------------------------------
// The estimate's hooks

void DC_QZ_ODHAD_Defaults(TKaDataClassObject* d)
{
    d->SetDword("Last LV ID", 0);
    d->SetByte("Multi LV", 0);
    d->SetByte("Stavby na pozemku", 1);
    // Type 11 is the first entry of the property-type table, a family house without
    // non-residential space; the building and land defaults around it belong to that choice.
    d->SetWord("Typ nemovitosti", 11);
    d->SetDword("Typ budovy", static_cast<std::uint32_t>(CodeBookCodeOf("CP")));
    d->SetDword("Typ stavby", 1);
    d->SetByte("Typ pozemku", 0);
    d->SetByte("Typ ČPČE", 0);
    d->SetByte("Vypracovat jako", 1);
    d->SetByte("Kraj", 11);
    d->SetByte("Region", 11);
    d->SetByte("Okres", 0);
    d->SetDword("Obec", 554782);
    d->SetDword("Kód obce", 554782);
    // The two code texts must agree with the numbers above: region 11 gives "CZ0" and "11", that
    // is "CZ011", and district 0 adds the character "0", giving "CZ0110". Change them together.
    d->SetString("Kód okres", "CZ0110");
    d->SetString("Kód region", "CZ011");
    // All bits set is the not-set value of a Dword, which integerItem also reports as missing; a
    // plain 0 would count as a real code.
    d->SetDword("KU", 0xFFFFFFFFu);
    d->SetDword("Kód KU", 0xFFFFFFFFu);
    d->SetDword("Katastrální území", 727121);
    d->SetDword("Počet obyvatel", 0);
    d->SetDword("IngSite", 0);
    d->SetDword("SmerovaniWF", 0);
    d->SetString("Datum vyhotovení", QZTodayText());
    // The kind starts at 0 and stays so without options. A true "External" wins and gives 1;
    // otherwise the internal kind from the options is used, with its not-set value 255 turned into
    // 0.
    unsigned char kind = 0;
    if (TKaDataObject* options = g_options ? g_options(9) : nullptr) {
        if (options->TestData("External") == DT_BOOL && options->GetBool("External"))
            kind = 1;
        else if (options->TestData("Interní odhad") == DT_BYTE)
            kind = options->GetByte("Interní odhad") == 255 ? 0 : options->GetByte("Interní odhad");
    }
    d->SetByte("Typ odhadu", kind);
    d->SetString("Odhad filename", "Odhad.pdf");
    d->SetString("Odhad filetype", "PDF");
    d->SetString("Odhad hash", TKaString(std::string(40, '0').c_str()));
    d->SetString("Supervize filename", "Supervize.pdf");
    d->SetString("Supervize filetype", "PDF");
    d->SetString("Supervize hash", TKaString(std::string(40, '0').c_str()));
    d->SetBool("IsValidated", false);
    // The sub-objects are created together with the estimate, so that code reading paths inside
    // them finds an object there.
    for (const char* nested : {"Ocenění", "Version", "Ocenění - budoucí stav", "Ocenění pozemku", "Objednatel", "Znalec",
                               "Klient", "Obchodní zástupce", "VPodil", "SPodíl", "Výnosová metoda",
                               "Výnosová metoda F", "Tabulka jednotek", "Místopis a rizika", "Podklady",
                               "Rekapitulace", "Supervize", "Parcelní číslo"})
        d->CreateDataObject(nested);
    d->SetBool("INEX", false);
}

// The steps build on one another, and each is guarded by the stored version, not by a chain of
// alternatives. A record of version 0 runs them all, version 1 skips only the parcel text, version
// 2 starts at the valuation move, version 3 gets only the comparison, and from version 4 on the
// record is just copied.
bool DC_QZ_ODHAD_Upgrade(TKaDataClassObject* oldData, TKaDataClassObject* newData)
{
    if (!oldData || !newData)
        return true;
    const unsigned v = storedVersion(oldData);
    // Everything is copied by name first; the steps below then correct single items in the new
    // record while still reading the old types from the old one.
    newData->Assign(oldData);
    if (v == 0)
        upgradeParcelNumberText(oldData, newData, "Parcelní číslo");
    if (v <= 1) {
        // The branch was a number of the built-in branch table.
        if (oldData->TestData("Pobočka") == DT_BYTE) {
            const unsigned char old = oldData->GetByte("Pobočka");
            // The branch table is searched by a signed value, so the byte's not-set value 255 is
            // looked up as -1. A value without a code text gives an empty code.
            const std::int32_t value = old == 255 ? -1 : old;
            const char* code = CodeTextOfValue(value, BranchTable());
            newData->SetBookCode("Pobočka", TKaString(code ? code : ""));
        }
        // "Typ stavby" was a Word: the entry of the valuation-kind book whose
        // code reads as the old number; none leaves it not set. Without the
        // book the number is kept as it is.
        if (oldData->TestData("Typ stavby") == DT_WORD) {
            const unsigned short old = oldData->GetWord("Typ stavby");
            // Starts as not set, so both an old not-set Word and a number without an entry in the
            // book end with this value.
            std::uint32_t code = 0xFFFFFFFFu;
            if (old != 0xFFFF) {
                const BookCodeItem* book = CodeBookTable(cbTypOceneni);
                if (!book)
                    code = old;
                else if (const BookCodeItem* e = entryOfOldNumber(book, old))
                    code = static_cast<std::uint32_t>(CodeBookCodeOf(e->P1));
            }
            newData->SetDword("Typ stavby", code);
        }
        // The flag for a building without a number is tested first and wins over "Typ ČPČE".
        // Without it, 0 gives "CP" and 1 gives "CE"; any other value leaves "Typ budovy" as it was
        // copied.
        if (newData->GetBool("ČP nepřiděleno"))
            newData->SetDword("Typ budovy", static_cast<std::uint32_t>(CodeBookCodeOf("BC")));
        else if (newData->GetByte("Typ ČPČE") == 0)
            newData->SetDword("Typ budovy", static_cast<std::uint32_t>(CodeBookCodeOf("CP")));
        else if (newData->GetByte("Typ ČPČE") == 1)
            newData->SetDword("Typ budovy", static_cast<std::uint32_t>(CodeBookCodeOf("CE")));
    }
    if (v < 3) {
        // Present and future state go to separate bundles. When the old record lacks one of the
        // valuations, null is passed and the bundle still gets an object with default data.
        MoveValuationIntoObject(nestedObject(oldData, "Ocenění"), newData, "Objects");
        MoveValuationIntoObject(nestedObject(oldData, "Ocenění - budoucí stav"), newData, "ObjectsF");
    }
    // Version 3 already has its cost objects but still keeps the comparison in the recapitulation,
    // hence the higher limit than in the step above.
    if (v <= 3)
        moveComparisonIntoObject(nestedObject(oldData, "Rekapitulace"), newData);
    return true;
}

bool DC_QZ_POZEMEK_Upgrade(TKaDataClassObject* oldData, TKaDataClassObject* newData)
{
    // Nothing but the parcel number changed its form in this record, so the shared helper does the
    // whole upgrade.
    return upgradeParcelRecord(oldData, newData);
}

bool DC_QZ_PROTOKOLY_ITEM_Upgrade(TKaDataClassObject* oldData, TKaDataClassObject* newData)
{
    return upgradeParcelRecord(oldData, newData);
}

bool DC_QZ_NALEZ_Upgrade(TKaDataClassObject* oldData, TKaDataClassObject* newData)
{
    if (!oldData || !newData)
        return true;
    newData->Assign(oldData);
    // Only the old layout holds the zone as a byte. In any other layout the copy above is already
    // complete.
    if (oldData->TestData("RPZ") != DT_BYTE)
        return true;
    // The old number of the flood-risk zone: the entry of the book whose code
    // reads as that number; none (or a number not set) gives no code.
    const unsigned char old = oldData->GetByte("RPZ");
    TKaString code;
    if (old != 255) {
        const BookCodeItem* book = CodeBookTable(cbRpz);
        if (!book) {
            // Without the book the number itself is kept as decimal text, so 3 becomes "3" and the
            // information is not lost.
            code.PrintF("%u", old);
        } else if (const BookCodeItem* e = entryOfOldNumber(book, old)) {
            code = e->P1;
            // The key and the code text are stored next to the book code and have to describe the
            // same entry, so they are written only when one was found.
            newData->SetDword("RPZ Key", static_cast<std::uint32_t>(e->Key));
            newData->SetString("RPZ P1", code);
        }
    }
    // Runs on every path that reaches this point; a number not set or not found therefore writes
    // an empty code.
    newData->SetBookCode("RPZ", code);
    return true;
}

bool DC_QZ_SOUBOR_Upgrade(TKaDataClassObject* oldData, TKaDataClassObject* newData)
{
    if (!oldData || !newData)
        return true;
    // A record that has no "Soubor" file item is already in the new layout and is simply copied.
    if (oldData->TestData("Soubor") != DT_FILE) {
        newData->Assign(oldData);
        return true;
    }
    // The single-file layout: the file becomes the first of the eight.
    if (TKaFile* file = oldData->GetFile("Soubor")) {
        // The file's content is assigned to the new record's own file object, not the pointer, so
        // the two records do not share one object. The reference to the pointer is tested because
        // the slot may be empty.
        if (TKaFile*& target = newData->GetFile("Soubor1"); target)
            *target = *file;
        newData->SetString("Popis1", TKaString(file->GetFileName()));
    }
    newData->SetByte("Druh podkladu", 23);
    return true;
}

// ---------------------------------------------------------------------------
// Classification

namespace {

// Only the lower 16 bits are compared. A value not set gives 0xFFFF, which matches none of the
// kinds tested below.
unsigned lowTypStavby(TKaDataObject* data) { return data->GetDword("Typ stavby") & 0xFFFFu; }
// The tens of the type code are its group in the property table: 134 gives 13. A type not set
// gives 6553, which is no group.
unsigned groupOf(TKaDataObject* data) { return data->GetWord("Typ nemovitosti") / 10u; }

}  // namespace

bool HasFutureState(TKaDataObject* data)
{
    if (!data)
        return false;
    // Land, groups 13 and 14, counts as having a future state whatever the kind in "Typ stavby"
    // is.
    const unsigned group = groupOf(data);
    if (group == 13 || group == 14)
        return true;
    const unsigned t = lowTypStavby(data);
    return t == 2 || t == 4 || t == 5;
}

bool UsesFutureStateObjects(TKaDataObject* data)
{
    if (!data)
        return false;
    const unsigned group = groupOf(data);
    if (group == 13 || group == 14)
        return true;
    // Kind 2 is left out here, unlike in HasFutureState. A family house (type 11) with kind 2 has
    // a future state but keeps no separate objects for it; with kind 4 it has both.
    const unsigned t = lowTypStavby(data);
    return t == 4 || t == 5;
}

// Maps the group to a class: 11 gives 1, 21 gives 2, 102 gives 4, 112 gives 5, 64 gives 6 and 141
// gives 7.
int QZPropertyClass(unsigned code)
{
    const unsigned group = code / 10;
    switch (group) {
    case 0:
    case 1: return 1;
    case 6: return 6;
    case 10: return 4;
    case 11: return 5;
    case 13:
    case 14: return 7;
    // Groups above 16 do not exist in the table, so a type not set (65535, group 6553) falls back
    // to class 1 like a family house. The other groups up to 16 share class 2.
    default: return group > 16 ? 1 : 2;
    }
}

// Gives 1 for flats and non-residential units, 2 for land and 0 for the rest. The sets 102 and 117
// also give 1 here, although QZValuedAsUnit refuses them.
unsigned char PropertyKindOfType(unsigned code)
{
    const unsigned group = code / 10;
    if (group == 10 || group == 11)
        return 1;
    if (group == 13 || group == 14)
        return 2;
    return 0;
}

bool QZValuedAsUnit(unsigned code)
{
    const unsigned group = code / 10;
    // Codes 102 and 117 are sets of flats or units, so they are not valued as one unit;
    // IsMultiUnitType counts the same two codes among the multi-unit types.
    return (group == 10 || group == 11) && code != 102 && code != 117;
}

namespace {

// The cost pages' captions: a building's or a unit's; valued in one state,
// the present state of two, the future state of two; as the page list holds
// them and on one line.
struct CostPageWords {
    const char* Held;
    const char* Shown;
};
// The first index is 0 for a building and 1 for a unit, the second 0 for a single state, 1 for the
// present and 2 for the future. costPageWords relies on this order.
constexpr CostPageWords kCostPageWords[2][3] = {
    {{"Stavba", "Stavba"},
     {"Stavba -\nstávající stav", "Stavba - stávající stav"},
     {"Stavba -\nbudoucí stav", "Stavba - budoucí stav"}},
    {{"Jednotka", "Jednotka"},
     {"Jednotka -\nstávající stav", "Jednotka - stávající stav"},
     {"Jednotka -\nbudoucí stav", "Jednotka - budoucí stav"}},
};

const CostPageWords& costPageWords(TKaDataObject* estimate, bool future)
{
    const bool unit = estimate && QZValuedAsUnit(estimate->GetWord("Typ nemovitosti"));
    // A request for the future state is answered without looking at the estimate. Otherwise the
    // present state is named only when separate future objects exist: type 101 with kind 4 gives
    // "Jednotka - stávající stav", with kind 1 just "Jednotka". A null estimate is treated as a
    // building.
    const int state = future ? 2 : (UsesFutureStateObjects(estimate) ? 1 : 0);
    return kCostPageWords[unit ? 1 : 0][state];
}

}  // namespace

// Points into the constant table, so the caller need not copy or free it. The captions for two
// states contain a line break.
const char* QZCostPageCaption(TKaDataObject* estimate, bool future) { return costPageWords(estimate, future).Held; }

TKaString QZCostPageName(TKaDataObject* estimate, bool future)
{
    return TKaString(costPageWords(estimate, future).Shown);
}

// Everything outside the two land groups counts as a building, including flats and units: 101
// gives true, 131 and 144 give false.
bool IsBuildingType(unsigned char code8)
{
    const unsigned group = code8 / 10u;
    return group != 13 && group != 14;
}

bool IsMultiUnitType(unsigned char code8)
{
    const unsigned group = code8 / 10u;
    // Whole groups 2, 3, 4 and 8 qualify, so 21 and 84 give true, while from groups 10 and 11 only
    // the two set codes do.
    return group == 2 || group == 3 || group == 4 || group == 8 || code8 == 102 || code8 == 117;
}

void FormatPostCode(TKaString& text)
{
    // Only the length is tested: "11000" becomes "110 00", and a text that already has the blank
    // is six characters long and stays, so a repeated call does no harm.
    if (text.Length() == 5)
        text.Insert(3, ' ');
}

// ---------------------------------------------------------------------------
// Tables

namespace {

// Rows stand in the order shown, and the key is not the printed number: 63 is shown as 6.2, 62 as
// 6.4 and 116 as 11.1. Keys are stored in estimates and divided by 10 for classification, so keep
// them and give a new row a key of its group. The SEL_END row must stay last, because the search
// stops only there.
const SelItem kPropertyTypes[] = {
    {SEL_GROUP, "1. Rodinný dům", nullptr, 0},
    {11, "1.1 bez nebytových prostor", "1.1 Rodinný dům - bez nebytových prostor", 0},
    {12, "1.2 s nebytovými prostory", "1.2 Rodinný dům - s nebytovými prostory", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "2. Bytový dům", nullptr, 0},
    {21, "2.1 bez nebytových prostor", "2.1 Bytový dům - bez nebytových prostor", 0},
    {22, "2.2 s nebytovými prostory", "2.2 Bytový dům - s nebytovými prostory", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "3. Provozní budova s byty", nullptr, 0},
    {31, "3.1 administrativní", "3.1 Provozní budova s byty - administrativní", 0},
    {32, "3.2 obchodní", "3.2 Provozní budova s byty - obchodní", 0},
    {33, "3.3 polyfunkční", "3.3 Provozní budova s byty - polyfunkční", 0},
    {34, "3.4 jiná", "3.4 Provozní budova s byty - jiná", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "4. Provozní budova (bez bytů)", nullptr, 0},
    {41, "4.1 administrativní", "4.1 Provozní budova bez bytů - administrativní", 0},
    {42, "4.2 obchodní", "4.2 Provozní budova bez bytů - obchodní", 0},
    {43, "4.3 polyfunkční", "4.3 Provozní budova bez bytů - polyfunkční", 0},
    {44, "4.4 jiná", "4.4 Provozní budova bez bytů - jiná", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "5. Hala (provozní objekt)", nullptr, 0},
    {51, "5.1 skladová", "5.1 Hala - skladová", 0},
    {52, "5.2 hromadné garáže", "5.2 Hala - hromadné garáže", 0},
    {53, "5.3 víceúčelová", "5.3 Hala - víceúčelová", 0},
    {54, "5.4 zemědělská", "5.4 Hala - zemědělská", 0},
    {55, "5.5 výrobní (s provozem)", "5.5 Hala - výrobní (s provozem)", 0},
    {56, "5.6 jiná", "5.6 Hala - jiná", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "6. Areál", nullptr, 0},
    {61, "6.1 skladový", "6.1 Areál - skladový", 0},
    {63, "6.2 víceúčelový", "6.2 Areál - víceúčelový", 0},
    {64, "6.3 zemědělský (s provozem)", "6.3 Areál - zemědělský (s provozem)", 0},
    {62, "6.4 výrobní (s provozem)", "6.4 Areál - výrobní (s provozem)", 0},
    {65, "6.5 jiný", "6.5 Areál - jiný", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "7. Objekt služeb a občanské vybavenosti", nullptr, 0},
    {71, "7.1 restaurace", "7.1 Objekt služeb a obč. vybavenosti - restaurace", 0},
    {72, "7.2 prodejna", "7.2 Objekt služeb a obč. vybavenosti - prodejna", 0},
    {73, "7.3 supermarket", "7.3 Objekt služeb a obč. vybavenosti - supermarket", 0},
    {74, "7.4 hypermarket", "7.4 Objekt služeb a obč. vybavenosti - hypermarket", 0},
    {75, "7.5 školské zař.", "7.5 Objekt služeb a obč. vybavenosti - školské zař.", 0},
    {76, "7.6 zdravot. zař.", "7.6 Objekt služeb a obč. vybavenosti - zdravot. zař.", 0},
    {77, "7.7 kulturní zař.", "7.7 Objekt služeb a obč. vybavenosti - kulturní zař.", 0},
    {78, "7.8 víceúčelový", "7.8 Objekt služeb a obč. vybavenosti - víceúčelový", 0},
    {79, "7.9 jiný", "7.9 Objekt služeb a obč. vybavenosti - jiný", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "8. Objekt pro spol. ubyt. a rekreaci", nullptr, 0},
    {81, "8.1 hotel", "8.1 Objekt pro spol. ubyt. a rekreaci - hotel", 0},
    {82, "8.2 penzion", "8.2 Objekt pro spol. ubyt. a rekreaci - penzion", 0},
    {83, "8.3 horská chata", "8.3 Objekt pro spol. ubyt. a rekreaci - horská chata", 0},
    {84, "8.4 ubytovna", "8.4 Objekt pro spol. ubyt. a rekreaci - ubytovna", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "9. Objekt pro individuální rekreaci", nullptr, 0},
    {91, "9.1 Rekreační chata", "9.1 Rekreační chata", 0},
    {92, "9.2 Rekreační chalupa", "9.2 Rekreační chalupa", 0},
    {93, "9.3 Rekreační domek", "9.3 Rekreační domek", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "10. Byt", nullptr, 0},
    {101, "10.1 Byt", "10.1 Byt", 0},
    {102, "10.2 Soubor bytů", "10.2 Soubor bytů", 0},
    {103, "10.3 Byt (spoluvlastnický podíl na budově)", "10.3 Byt (spoluvlastnický podíl na budově)", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "11. Nebytový prostor", nullptr, 0},
    {116, "11.1 bytové studio (byt. ateliér)", "11.1 Nebytová jednotka - bytové studio (ateliér)", 0},
    {111, "11.2 administrativní", "11.2 Nebytová jednotka - administrativní", 0},
    {112, "11.3 obchodní", "11.3 Nebytová jednotka - obchodní", 0},
    {113, "11.4 skladový", "11.4 Nebytová jednotka - skladový", 0},
    {114, "11.5 garáž", "11.5 Nebytová jednotka - garáž", 0},
    {115, "11.6 jiný", "11.6 Nebytová jednotka - jiný", 0},
    {117, "11.7 soubor nebytových jednotek", "11.7 Nebytová jednotka - soubor", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "12. Jednoduchá stavba", nullptr, 0},
    {121, "12.1 garáž", "12.1 Jednoduchá stavba - garáž", 0},
    {122, "12.2 zahradní chata", "12.2 Jednoduchá stavba - zahradní chata", 0},
    {123, "12.3 ostatní", "12.3 Jednoduchá stavba - ostatní", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "13. Pozemek pro výstavbu", nullptr, 0},
    {131, "13.1 RD-individ. (max. 2)", "13.1 Pozemek pro výstavbu - RD-individ. (max. 2)", 0},
    {132, "13.2 RD-hromad. (3 a více)", "13.2 Pozemek pro výstavbu - RD-hromad. (3 a více)", 0},
    {133, "13.3 komerční", "13.3 Pozemek pro výstavbu - komerční", 0},
    {134, "13.4 průmysl, výroba", "13.4 Pozemek pro výstavbu - průmysl, výroba", 0},
    {135, "13.5 ostatní", "13.5 Pozemek pro výstavbu - ostatní", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "14. Pozemky ostatní", nullptr, 0},
    {141, "14.1 zemědělské", "14.1 Pozemky ostatní - zemědělské", 0},
    {142, "14.2 lesní", "14.2 Pozemky ostatní - lesní", 0},
    {143, "14.3 vodní plochy", "14.3 Pozemky ostatní - vodní plochy", 0},
    {144, "14.4 ostatní", "14.4 Pozemky ostatní - ostatní", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_GROUP, "16. Ostatní", nullptr, 0},
    {167, "16.1 Ostatní", "16.1 Ostatní", 0},
    {SEL_GROUP_END, nullptr, nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

// Only the bank's own methodology ships; an estimate stored with another code
// keeps it.
const SelItem kMethodologies[] = {
    {QZ_METHODOLOGY_QUORVIA, "Quorvia", nullptr, 0},
    {SEL_END, nullptr, nullptr, 0},
};

}  // namespace

namespace {

// Pairs a type code with a two-digit text, kept as text so that a leading zero survives. Several
// types may share one detail, such as 11 and 21. The rows also cover 151 and 152, which the
// property-type table does not offer.
struct DetailRow {
    unsigned code;
    const char* detail;
};

// The detail code of the XML's kind of property, by property type.
const DetailRow kDetailCodes[] = {
    {11, "01"},  {12, "02"},  {21, "01"},  {22, "02"},  {31, "03"},  {32, "04"},  {33, "05"},  {34, "37"},
    {41, "03"},  {42, "04"},  {43, "05"},  {44, "37"},  {51, "06"},  {52, "07"},  {53, "08"},  {54, "09"},
    {55, "10"},  {56, "37"},  {61, "06"},  {62, "10"},  {63, "08"},  {64, "09"},  {65, "37"},  {71, "11"},
    {72, "12"},  {73, "13"},  {74, "40"},  {75, "14"},  {76, "15"},  {77, "16"},  {78, "08"},  {79, "37"},
    {81, "17"},  {82, "18"},  {83, "19"},  {84, "20"},  {91, "21"},  {92, "23"},  {93, "24"},  {101, "25"},
    {102, "26"}, {103, "25"}, {111, "03"}, {112, "04"}, {113, "06"}, {114, "27"}, {115, "37"}, {116, "39"},
    {117, "41"}, {121, "27"}, {122, "28"}, {123, "38"}, {131, "29"}, {132, "30"}, {133, "31"}, {134, "32"},
    {135, "38"}, {141, "09"}, {142, "33"}, {143, "34"}, {144, "38"}, {151, "35"}, {152, "36"}, {167, "38"},
};

}  // namespace

const char* QZPropertyDetailCode(unsigned code)
{
    // A plain search through a short table. A type without a row gives null, so the caller must
    // test the result before using it as text.
    for (const DetailRow& r : kDetailCodes)
        if (r.code == code)
            return r.detail;
    return nullptr;
}

const SelItem* QZPropertyTypeTable() { return kPropertyTypes; }

// Finds the long text, which names the group as well because it is shown without the group
// heading: 41 gives "4.1 Provozní budova bez bytů - administrativní". A code not in the table,
// such as 151, gives null.
const char* QZPropertyTypeLongText(unsigned code)
{
    for (const SelItem* e = kPropertyTypes; e->key != SEL_END; ++e)
        if (e->key == code)
            return e->text2;
    return nullptr;
}

const SelItem* QZMethodologyTable() { return kMethodologies; }

// ---------------------------------------------------------------------------
// Parcel numbers

void ParseParcelNumber(TKaDataObject* pc, const TKaString& text)
{
    if (!pc)
        return;
    const char* s = text.c_str();
    // The number is split at the first slash: "123/4" gives "Kmen" 123 and both "Poz" and "PozDíl"
    // 4. Any further slash stays in the second part.
    const char* slash = std::strchr(s, '/');
    if (slash) {
        TKaString stem;
        stem.Insert(0, s, static_cast<std::uint32_t>(slash - s));
        pc->SetString("Kmen", stem);
        pc->SetString("Poz", TKaString(slash + 1));
        pc->SetString("PozDíl", TKaString(slash + 1));
    } else {
        pc->SetString("Kmen", text);
        // Both parts are cleared so that nothing of a number the object held before is joined to
        // the new stem.
        pc->SetString("Poz", TKaString());
        pc->SetString("PozDíl", TKaString());
    }
    // "Poz" is already set here, so only the joined text is rebuilt. With split 0 a dot is not
    // taken apart: "123/4.5" leaves "4.5" in "Poz".
    ComposeParcelNumber(pc, 0);
}

void ComposeParcelNumber(TKaDataObject* pc, int split)
{
    if (!pc)
        return;
    // With split 1 "PozDíl" is the source, and "Poz" and "Díl" are derived from it. With another
    // value they are left as they are.
    if (split == 1) {
        const TKaString rest = pc->GetString("PozDíl");
        const char* s = rest.c_str();
        const char* dot = std::strchr(s, '.');
        if (dot) {
            TKaString poz;
            poz.Insert(0, s, static_cast<std::uint32_t>(dot - s));
            TKaString dil;
            // Further dots are dropped from the part after the first one: "4.5.6" gives "Poz" 4
            // and "Díl" 56.
            for (const char* p = dot + 1; *p; ++p)
                if (*p != '.')
                    dil += *p;
            pc->SetString("Poz", poz);
            pc->SetString("Díl", dil);
        } else {
            // Without a dot the whole text is "Poz", and "Díl" is emptied so that no part of an
            // earlier entry remains.
            pc->SetString("Poz", rest);
            pc->SetString("Díl", TKaString());
        }
    }
    // Read only after the split, since that may just have replaced "Poz".
    const TKaString stem = pc->GetString("Kmen");
    const TKaString poz = pc->GetString("Poz");
    TKaString composed = stem;
    // The slash is set only between two non-empty parts: 123 and 4 give "123/4", 123 alone gives
    // "123". "Díl" does not enter the text, so 123 with "PozDíl" 4.5 split gives "123/4".
    if (!stem.IsEmpty() && !poz.IsEmpty())
        composed += "/";
    composed += poz;
    pc->SetString("PC", composed);
}
