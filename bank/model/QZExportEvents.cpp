/*
 * Turns a bank estimate into the XML document of the bank schema by answering the questions the
 * exporter asks during its walk. ExportEstimate binds the answers of TQZExportEvents to the
 * exporter, levels the two parties of the view and then starts the walk. During the walk the
 * handlers decide whether an element appears, translate stored numbers into codes and write the
 * risk list themselves. They read the record handed to them and the shared ReviewData and
 * ObjectMethodData, which have to be set beforehand. NumberAt is the common reader beneath most of
 * them and separates a real value from a not-set one.
 */
#include "bank/model/QZExportEvents.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/CodeBooks.h"
#include "bank/model/QZOdhad.h"
#include "bank/model/QZSchema.h"
#include "bank/model/XsdValues.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"

namespace QZExport {

// The value is written even when the result is false: a Byte that is not set leaves 255 in it.
// Callers have to test the result before they use the number, or start from a value that does no
// harm.
bool NumberAt(TKaDataObject* data, const char* path, double& value)
{
    if (!data || !path)
        return false;
    // The stored type picks the getter, so one path can be read whether the record keeps a flag,
    // an integer, a Double or a text. Lists, objects and unknown paths end in the default case.
    switch (data->TestData(path)) {
    case DT_BOOL: value = data->GetBool(path) ? 1 : 0; return true;
    case DT_BYTE: { const auto v = data->GetByte(path); value = v; return v != 255; }
    case DT_WORD: { const auto v = data->GetWord(path); value = v; return v != 65535; }
    case DT_DWORD: { const auto v = data->GetDword(path); value = v; return v != 0xFFFFFFFFu; }
    // The signed types have their lowest value as the not-set mark, so -128 is no value here while
    // -127 is one.
    case DT_INT8: { const auto v = data->GetInt8(path); value = v; return v != -128; }
    case DT_INT16: { const auto v = data->GetInt16(path); value = v; return v != -32768; }
    case DT_INT32: {
        const auto v = data->GetInt32(path);
        value = v;
        return v != std::numeric_limits<std::int32_t>::min();
    }
    case DT_DOUBLE: value = data->GetDouble(path); return std::isfinite(value);
    case DT_STRING: return XSD::ParseNumberText(data->GetString(path).c_str(), value);
    default: return false;
    }
}

// The type is tested before GetList is called, so a path that leads to something else answers
// false just like an empty list.
bool HasEntries(TKaDataObject* data, const char* path)
{
    if (!data || data->TestData(path) != DT_LIST)
        return false;
    TKaList* list = data->GetList(path);
    return list && list->GetSize() > 0;
}

// Changes the view itself, so it has to run before the walk reads the parties. If either party is
// not an object item of the view, nothing happens.
void CompleteParties(TKaDataObject* view)
{
    if (!view || view->TestData("Klient") != DT_DATA_OBJECT || view->TestData("Objednatel") != DT_DATA_OBJECT)
        return;
    // A missing or unset flag counts as "the client is the orderer"; a flag that is set keeps the
    // orderer as entered.
    if (view->TestData("Klient neni objednatel") == DT_BOOL && view->GetBool("Klient neni objednatel"))
        return;
    TKaDataObject* client = view->GetDataObject("Klient");
    if (!client)
        return;
    // The orderer may still be an empty slot. It is created first and then fetched again, so the
    // copy is skipped when there is still no object.
    if (!view->GetDataObject("Objednatel"))
        view->CreateDataObject("Objednatel");
    if (TKaDataObject* orderer = view->GetDataObject("Objednatel"))
        orderer->Assign(client);
}

bool ExportEstimate(TKaXSDExporter& exporter, TQZExportEvents& events, TKaDataObject* view, bool writeFile)
{
    // The handlers have to be bound and the parties levelled before ExportToXml, because the walk
    // uses both.
    events.Install(exporter);
    CompleteParties(view);
    return exporter.ExportToXml(QZSchemaRoot(), view, writeFile);
}

}  // namespace QZExport

namespace {

using QZExport::HasEntries;
using QZExport::NumberAt;

bool named(const XSD::Element* e, const char* name) { return e && e->Name && std::strcmp(e->Name, name) == 0; }
bool keyed(const XSD::Element* e, const char* key) { return e && e->DataKey && std::strcmp(e->DataKey, key) == 0; }

// True for a value other than zero. A missing path, a null record and a not-set value all read as
// false.
bool flag(TKaDataObject* data, const char* path)
{
    double v = 0;
    return NumberAt(data, path, v) && v != 0;
}

std::uint32_t bits(TKaDataObject* data, const char* path)
{
    double v = 0;
    // The range is tested before the cast because converting a negative or too large double to an
    // unsigned integer is undefined. No value gives an empty mask, so no bit counts as set.
    if (!NumberAt(data, path, v) || v < 0 || v > 4294967295.0)
        return 0;
    return static_cast<std::uint32_t>(v);
}

// The property group: the estimate's property type divided by ten.
long propertyGroup(TKaDataObject* review)
{
    double v = 0;
    // A type that is not set gives -1, which equals none of the groups the callers compare with.
    if (!NumberAt(review, "Typ nemovitosti", v))
        return -1;
    // The division drops the last digit: 105 gives group 10 and 119 gives group 11.
    return static_cast<long>(v) / 10;
}

// The record must not be null here. Both rich kinds are reduced to their plain text, and a missing
// storage or another item type gives an empty text.
std::string plainText(TKaDataObject* data, const char* path)
{
    switch (data->TestData(path)) {
    case DT_RICH_TEXT: {
        TKaRichTextStorage* rich = data->GetRichText(path);
        return rich ? std::string(rich->GetPlainText().c_str()) : std::string();
    }
    case DT_RICH_STRING: {
        TKaRichTextStorage* rich = data->GetRichString(path);
        return rich ? std::string(rich->GetPlainText().c_str()) : std::string();
    }
    case DT_STRING: return data->GetString(path).c_str();
    default: return std::string();
    }
}

// The file names of attachments and of the estimate's documents.
bool isAttachmentName(const XSD::Element* e)
{
    // Elements are compared by address, not by name: just the first element of each of these three
    // schema arrays matches, and an element of the same name elsewhere does not.
    for (int table : {37, 39, 119}) {
        const XSD::Element* array = QZSchema::ElementArray(table);
        if (array && e == &array[0])
            return true;
    }
    return false;
}

struct RiskRow {
    int bit;           // bit of "Druhy rizik"; -1 for the cadastre row
    std::size_t entry;  // entry of the risks code book
    const char* description;
    const char* caption;
};

// The order of the rows is the order in which the risks are written. Bit and code-book entry are
// kept apart because they differ at the end: bit 9 takes entry 10 and bit 10 takes entry 9.
const RiskRow kRiskRows[] = {
    {0, 0, "Záplavová oblast popis", "Záplavová oblast popis"},
    {1, 1, "Zánik stavby popis", "Zánik stavby popis"},
    {2, 2, "Nedořešený přístup popis", "Nedořešený přístup popis"},
    {3, 3, "Věcné břemeno popis", "Věcné břemeno popis"},
    {-1, 4, "Poznámka vztah ke KN", "Evidence KN popis"},
    {5, 5, "Hluk popis", "Hluk popis"},
    {6, 6, "Znecisteni popis", "Znecisteni popis"},
    {7, 7, "Prirodni rizika popis", "Prirodni rizika popis"},
    {8, 8, "Socialni riziko popis", "Socialni riziko popis"},
    {9, 10, "Cizi pozemek popis", "Cizi pozemek popis"},
    {10, 9, "Ostatní omezení popis", "Ostatní rizika popis"},
};

// The schema's names of the pages its messages name, and the pages of the
// estimate that hold what they name: a finding names its page by the caption
// the valuer sees in the side bar. The valuer's number is on no page of the
// estimate: it is set in the options.
struct SchemaPage {
    const char* Group;
    std::int32_t Page;  // 0: no page of the estimate
    const char* Place;  // where it is set then
};

// Several schema names may lead to one page, as the three building and unit names do. A name
// without a row makes DescribeElement return its message unchanged, so a new page name in the
// schema needs a row here.
const SchemaPage kSchemaPages[] = {
    {"Titulní strana", QZ_PAGE_TITULNI_STRANA, nullptr},
    {"Identifikace nemovitostí", QZ_PAGE_IDENTIFIKACE, nullptr},
    {"Místopis a rizika", QZ_PAGE_MISTOPIS, nullptr},
    {"Stavba", QZ_PAGE_VECNA, nullptr},
    {"Jednotka", QZ_PAGE_VECNA, nullptr},
    {"Stavba/Jednotka", QZ_PAGE_VECNA, nullptr},
    {"Pozemky, příslušenství", QZ_PAGE_POZEMKY, nullptr},
    {"Výnosová metoda", QZ_PAGE_VYNOSOVA, nullptr},
    {"Obvyklá cena", QZ_PAGE_REKAPITULACE, nullptr},
    {"Rekapitulace", QZ_PAGE_REKAPITULACE, nullptr},
    {"Podklady a přílohy", QZ_PAGE_PRILOHY, nullptr},
    {"Protokol o stavu stavby", QZ_PAGE_PROTOKOLY, nullptr},
    {"Supervize k internímu odhadu", QZ_PAGE_SUPERVIZE, nullptr},
    {"Volby", 0, "Volby > Nastavení"},
};

// The row of the schema's page name (blanks around it do not count).
const SchemaPage* schemaPage(const std::string& name)
{
    // For " Stavba " the first letter is at 1 and the last at 6, which gives the six characters
    // "Stavba". A text of blanks alone becomes empty and matches no row.
    const std::size_t from = name.find_first_not_of(' ');
    const std::string group =
        from == std::string::npos ? std::string() : name.substr(from, name.find_last_not_of(' ') - from + 1);
    for (const SchemaPage& row : kSchemaPages)
        if (group == row.Group)
            return &row;
    return nullptr;
}

// The caption the bank's estimate gives the page in its side bar, on one
// line; empty when the bank's review type is not there.
std::string sideBarCaption(std::int32_t page)
{
    const TKaMReview* type = GetReviewTypeQuorvia();
    if (!type)
        return std::string();
    // The first item with the page number wins; empty slots in the page list are passed over.
    for (const TKaReviewInterfaceItem* item : type->Pages)
        if (item && item->PageId == page)
            return item->CaptionOnOneLine();
    return std::string();
}

}  // namespace

// The handlers capture this object by address, so it has to stay alive and in place as long as the
// exporter may call them. Installing again just replaces the handlers.
void TQZExportEvents::Install(TKaXSDExporter& exporter)
{
    exporter.OnProcessChoices = [this](TKaXSDExporter* s, char c, XSD::Element* e, TKaDataObject* d) {
        return ProcessChoices(s, c, e, d);
    };
    exporter.OnProcessBookCode = [this](TKaXSDExporter* s, XSD::Element* e, const BookCodeItem* t, std::uint32_t i,
                                        TKaString& k, TKaString& c) { return ProcessBookCode(s, e, t, i, k, c); };
    exporter.OnProcessSpecialType = [this](TKaXSDExporter* s, XSD::Element* e, TKaDataObject* d) {
        return ProcessSpecialType(s, e, d);
    };
    exporter.OnEditOccurance = [this](TKaXSDExporter* s, XSD::Element* e, TKaDataObject* d) {
        return EditOccurance(s, e, d);
    };
    exporter.OnEditValue = [this](TKaXSDExporter* s, XSD::Element* e, TKaString& t, double& v, TKaDataObject* d) {
        return EditValue(s, e, t, v, d);
    };
    exporter.OnDescribeElement = [this](TKaXSDExporter* s, const XSD::Element* e, const std::string& m) {
        return DescribeElement(s, e, m);
    };
}

// Replaces the page part of "caption|page" by the name the valuer sees. Whenever a step finds no
// answer, the message goes back exactly as it came, so a finding is never lost for want of a page
// name.
std::string TQZExportEvents::DescribeElement(TKaXSDExporter*, const XSD::Element*, const std::string& message)
{
    // The last bar is the separator, so a caption that contains a bar itself stays whole.
    const std::size_t bar = message.rfind('|');
    if (bar == std::string::npos)
        return message;
    const SchemaPage* row = schemaPage(message.substr(bar + 1));
    if (!row)
        return message;
    std::string caption = message.substr(0, bar);
    if (!row->Page)
        return caption + "|" + row->Place;
    double type = 0, kind = 0;
    const bool typed = ReviewData && NumberAt(ReviewData, "Typ nemovitosti", type) && type > 0;
    if (ReviewData)
        NumberAt(ReviewData, "Typ stavby", kind);
    // The low 16 bits hold the state, so 0x10004 reads as 4. The result of NumberAt is not needed:
    // a Word that is not set leaves 65535, which is neither 4 nor 5.
    const long state = static_cast<long>(kind) & 0xFFFF;
    const bool future = state == 4 || state == 5;
    if (row->Page == QZ_PAGE_VECNA) {
        // The building and its units are exported from the cost page of the
        // state valued (the future one when both states are); a single flat
        // or non-residential unit is valued on pages named after the unit.
        if (!typed)
            return message;  // no property type: the schema's own words
        // The property type decides between the unit's wording and the building's, both for the
        // page name and for the floor captions below.
        const bool unitPages = QZValuedAsUnit(static_cast<unsigned>(type));
        const std::string shown = QZCostPageName(ReviewData, future).c_str();
        // The schema's own words for the floor counts, as the page captions
        // them: "Počet podlaží PP / NP:" beside a unit's building, "Počet
        // podzemních podlaží / nadzemních podlaží:" on a building's page.
        if (caption == "Pocet podlaží PP")
            caption = unitPages ? "Počet podlaží PP" : "Počet podzemních podlaží";
        else if (caption == "Pocet podlaží NP")
            caption = unitPages ? "Počet podlaží NP" : "Počet nadzemních podlaží";
        return caption + "|" + shown;
    }
    // The other pages take their caption from the side bar definition, so a caption changed there
    // reaches the findings without a change here.
    std::string shown = sideBarCaption(row->Page);
    if (shown.empty())
        return message;
    // The yield of the present state, on the page of that state when the
    // future one is valued as well.
    if (row->Page == QZ_PAGE_VYNOSOVA && future)
        shown += " - stávající stav";
    return caption + "|" + shown;
}

int TQZExportEvents::ProcessChoices(TKaXSDExporter*, char choice, XSD::Element*, TKaDataObject*)
{
    return choice == '0' ? 0 : -1;
}

// For "od:TypOceneni" the entry is taken by position, so index 3 reads table[2]. For other
// elements, and when the index is not set, the key and code already filled in are just checked for
// being present.
bool TQZExportEvents::ProcessBookCode(TKaXSDExporter*, XSD::Element* element, const BookCodeItem* table,
                                      std::uint32_t index, TKaString& key, TKaString& cisP1)
{
    if (named(element, "od:TypOceneni") && index != 0xFFFFFFFFu) {
        // The stored value counts from 1; a value beyond the table chooses
        // nothing.
        key = "";
        cisP1 = "";
        const std::size_t count = CodeBookCount(table);
        // Zero has to be refused along with values beyond the table: index is unsigned, and index
        // - 1 would wrap round to a huge position.
        if (index < 1 || index > count)
            return false;
        const BookCodeItem& item = table[index - 1];
        key = std::to_string(item.Key).c_str();
        cisP1 = item.P1 ? item.P1 : "";
        return true;
    }
    // The exporter's own finding: an entry was found when its key is known.
    return !key.IsEmpty() && !cisP1.IsEmpty();
}

// Writes one "od:Riziko" for each risk that applies, by filling the shared schema elements,
// exporting them and clearing them again. The result is 1 when at least one was written and 0
// otherwise, also for elements other than the risk list.
int TQZExportEvents::ProcessSpecialType(TKaXSDExporter* sender, XSD::Element* element, TKaDataObject* data)
{
    if (!element)
        throw EKaException(TKaString("KaXSDExporter1ProcessSpecialType element==NULL"));
    if (!named(element, "od:RizikaOdhadu") || !data || !element->Children)
        return 0;
    TKaDataObject* risks = data->GetDataObject("Místopis a rizika");
    if (!risks)
        return 0;
    // Two masks with the same bit numbers: the first says which risks exist, the second which of
    // them count in the price. A bit set in the second alone writes nothing.
    const std::uint32_t kinds = bits(risks, "Druhy rizik");
    const std::uint32_t inPrice = bits(risks, "Druhy rizik ano");
    double cadastre = 0;
    // The cadastre row has no bit of its own; it applies when the stored answer is 2.
    const bool cadastreRow = NumberAt(risks, "Nemovitost v KN", cadastre) && cadastre == 2;
    const BookCodeItem* book = CodeBookTable(cbRizikaNem);
    const std::size_t bookCount = CodeBookCount(book);

    XSD::Element* riziko = element->Children;  // "od:Riziko"
    XSD::Element* content = riziko->Children;   // "od:Typ", "od:Poznamka", "od:VCene"
    // The code below uses three children and the attributes of the first by position, so the shape
    // is tested before anything is written into it.
    if (!content || !content[0].Name || !content[0].Attributes || !content[1].Name || !content[2].Name)
        return 0;
    XSD::Element& typ = content[0];
    // Remembered because the loop points the message at a local string; it has to be put back
    // before that string ends.
    const char* typMessage = typ.Message;
    int written = 0;
    for (const RiskRow& row : kRiskRows) {
        // With kinds 0x21 the rows of bits 0 and 5 are written. The cadastre row, with bit -1,
        // follows its own condition.
        const bool on = row.bit < 0 ? cadastreRow : TKaXSDExporter::IsBitSet(kinds, row.bit, 32);
        if (!on)
            continue;
        std::string key, code;
        // An entry beyond the loaded code book leaves key and code empty, and the attributes then
        // get null instead of a wrong code.
        if (row.entry < bookCount) {
            key = std::to_string(book[row.entry].Key);
            code = book[row.entry].P1 ? book[row.entry].P1 : "";
        }
        const std::string note = plainText(risks, row.description);
        const std::string message = std::string(row.caption) + "|Místopis a rizika";
        // The cadastre row has no bit in the price mask either, so it goes out with "N".
        const bool yes = row.bit >= 0 && TKaXSDExporter::IsBitSet(inPrice, row.bit, 32);
        // The schema elements do not own these texts; they borrow the buffers of strings that live
        // for one turn of the loop. Export, reset and restoring the message therefore all have to
        // happen before the turn ends.
        typ.Attributes[0].Value = key.empty() ? nullptr : key.c_str();
        typ.Attributes[1].Value = code.empty() ? nullptr : code.c_str();
        typ.Message = message.c_str();
        content[1].Value = note.empty() ? nullptr : note.c_str();
        content[2].Value = yes ? "A" : "N";
        sender->ExportXMLElement(element, riziko, data);
        XSD::ResetValues(riziko);
        typ.Message = typMessage;
        ++written;
    }
    return written > 0 ? 1 : 0;
}

// Decides by element name whether an optional part is written; the first match answers and an
// unknown name is omitted. Some conditions look at the whole estimate through ReviewData and
// others at the record being exported, so the two must not be swapped.
int TQZExportEvents::EditOccurance(TKaXSDExporter*, XSD::Element* e, TKaDataObject* data)
{
    TKaDataObject* review = ReviewData;
    if (!review)
        return XSD::occRequired;
    const char* name = e && e->Name ? e->Name : "";
    auto is = [name](const char* n) { return std::strcmp(name, n) == 0; };
    auto answer = [](bool condition, int yes) { return condition ? yes : int(XSD::occOmitted); };
    double v = 0;
    if (is("od:Prilohy"))
        return answer(HasEntries(review, "Podklady.Podklady"), XSD::occRequired);
    // This choice has no element name, so it is recognised by its data key. It is required for
    // five values of "Metodika"; 1029 is among them, 1032 is not.
    if (!*name && keyed(e, "SmerovaniChoice")) {
        const bool routed = NumberAt(review, "Metodika", v) &&
                            (v == 1025 || v == 1029 || v == 1030 || v == 1031 || v == 1033);
        return answer(routed, XSD::occRequired);
    }
    if (is("od:PorovNemovitosti"))
        return answer(flag(review, "Rekapitulace.Is porovnávací hodnota"), XSD::occRequired);
    if (is("od:KupniCena"))
        return answer(flag(review, "Rekapitulace.Nabývací ceny"), XSD::occRequired);
    if (is("od:PocetGarazi")) {
        // Groups 10 and 11 get the element as optional without a look at the method. For the rest
        // it is required or omitted, depending on the method's flag.
        const long group = propertyGroup(review);
        if (group == 10 || group == 11)
            return XSD::occOptional;
        // The callback may be unbound, and calling an empty std::function throws, so it is tested
        // before the call.
        TKaDataObject* method = ObjectMethodData ? ObjectMethodData() : nullptr;
        return answer(method && flag(method, "IsGStani"), XSD::occRequired);
    }
    if (is("od:Zavady")) {
        TKaDataObject* method = ObjectMethodData ? ObjectMethodData() : nullptr;
        return answer(method && flag(method, "AdditionalQZ.IsZávady"), XSD::occRequired);
    }
    if (is("od:CenaBud")) {
        const bool future = NumberAt(review, "Typ stavby", v) && (v == 2 || v == 4 || v == 5);
        return answer(future, XSD::occOptional);
    }
    if (is("od:ZdrojPZE"))
        return answer(NumberAt(data, "TypParcelyCode", v) && v == 1, XSD::occRequired);
    if (is("od:Budovy")) {
        const long group = propertyGroup(review);
        // Groups 13 and 14 have no buildings in the output even if the estimate's list holds some.
        return answer(group != 13 && group != 14 && HasEntries(review, "Budovy"), XSD::occRequired);
    }
    if (is("od:OstatniStavby"))
        return answer(HasEntries(review, "OstatniStavby"), XSD::occRequired);
    if (is("od:PoznPredkupPravo"))
        return answer(flag(data, "Místopis a rizika.Předkupní právo"), XSD::occOptional);
    if (is("od:PoznFinPravOmezeni"))
        return answer(flag(data, "Místopis a rizika.Ostatní FP omezení"), XSD::occOptional);
    if (is("od:PoznOstatniRizika"))
        return answer(flag(data, "Místopis a rizika.Ostatní omezení"), XSD::occOptional);
    if (is("od:StavbaProvadena") || is("od:DleDokladu") || is("od:VeVysi") || is("od:HodnoceniNakladu") ||
        is("od:PoznNakladStavby"))
        return answer(flag(data, "Rekapitulace.Posouzení nákladů"), XSD::occOptional);
    if (is("od:ObvCenaStavVar") || is("od:PoznObvCenaStavVar"))
        return answer(flag(data, "Rekapitulace.Is varianta stávající"), XSD::occOptional);
    if (is("od:ObvCenaBudMin") || is("od:PoznObvCenaBudMin"))
        return answer(flag(data, "Rekapitulace.Is varianta minimální"), XSD::occOptional);
    if (is("od:ObvCenaBudVar") || is("od:PoznObvCenaBudVar"))
        return answer(flag(data, "Rekapitulace.Is varianta budoucí"), XSD::occOptional);
    if (is("od:RPZ")) {
        // The bit test comes first for a reason: a null record gives no bits, so GetBookCode is
        // not reached without a record. Bit 0 is the first row of kRiskRows.
        const bool on = TKaXSDExporter::IsBitSet(bits(data, "Místopis a rizika.Druhy rizik"), 0, 32) &&
                        std::strcmp(data->GetBookCode("Místopis a rizika.RPZ").c_str(), "NAN") != 0;
        return answer(on, XSD::occOptional);
    }
    if (is("od:PoznRPZ"))
        return answer(TKaXSDExporter::IsBitSet(bits(data, "Místopis a rizika.Druhy rizik"), 0, 32),
                      XSD::occOptional);
    if (is("od:PopisKonstrukce"))
        return answer(std::strcmp(data->GetBookCode("Konstrukce").c_str(), "06") == 0, XSD::occOptional);
    if (is("od:PojPovodni"))
        return answer(TKaXSDExporter::IsBitSet(bits(review, "Místopis a rizika.Druhy rizik"), 0, 32),
                      XSD::occOptional);
    if (is("od:VynosovaHodnotaStav") || is("od:VynosovaHodnotaBud") || is("od:PredpKapitalizace"))
        return answer(flag(review, "Is Výnosová metoda"), XSD::occOptional);
    return XSD::occOmitted;
}

// Rewrites the text or the number of one element in place. False means the stored value has no
// counterpart in the output; an element without a rule here keeps its value and gets true.
bool TQZExportEvents::EditValue(TKaXSDExporter*, XSD::Element* e, TKaString& text, double& number,
                                TKaDataObject* data)
{
    const char* name = e && e->Name ? e->Name : "";
    auto is = [name](const char* n) { return std::strcmp(name, n) == 0; };
    if (is("od:PojPovodni")) {
        if (number == 0 || number == 2)
            text = "n";
        else if (number == 1)
            text = "d";
        else
            return false;
        return true;
    }
    if (is("od:ZastavniSmlouva")) {
        if (number == 1)
            text = "1";
        else if (number == 2)
            text = "0";
        else
            return false;
        return true;
    }
    if (is("od:Tisknutelna")) {
        if (std::strcmp(text.c_str(), "0") == 0)
            text = "N";
        else if (std::strcmp(text.c_str(), "1") == 0)
            text = "A";
        return true;
    }
    if (is("qz:Brand")) {
        // The range test guards the cast, and it also fails for NaN. A number without a brand code
        // gives no value.
        const char* brand = number >= 0 && number <= 4294967295.0
                                ? QZSchema::BrandCode(static_cast<std::uint32_t>(number))
                                : nullptr;
        if (!brand)
            return false;
        text = brand;
        return true;
    }
    // Read once here because the cost elements below depend on it: without an assessment
    // "od:TypNakladu" becomes "0" whatever the number, and the two others have no value.
    const bool costsAssessed = flag(data, "Rekapitulace.Posouzení nákladů");
    if (is("od:TypNakladu")) {
        if (!costsAssessed)
            text = "0";
        else if (number == 0)
            text = "c";
        else if (number == 1)
            text = "d";
        else
            return false;
        return true;
    }
    if (is("od:TypBudovy")) {
        // The stored kind counts from 0 and the output from 1, so 0 becomes "1" and 2 becomes "3".
        if (number == 0 || number == 1 || number == 2) {
            text = std::to_string(static_cast<int>(number) + 1).c_str();
            return true;
        }
        return false;
    }
    if (is("od:StavbaProvadena") || is("od:HodnoceniNakladu")) {
        if (!costsAssessed)
            return false;
        // Both tables are read at number - 1: a stored 2 gives "d" for the building and "p" for
        // the costs.
        static const char* const built[] = {"k", "d", "p"};
        static const char* const real[] = {"r", "p", "n"};
        if (number == 1 || number == 2 || number == 3)
            text = (is("od:StavbaProvadena") ? built : real)[static_cast<int>(number) - 1];
        return true;
    }
    if (is("od:Ocenovano") && e->DataKey) {
        text = flag(data, e->DataKey) ? "A" : "N";
        return true;
    }
    if (is("od:KuchynKout")) {
        text = flag(data, "KuchynKout") ? "A" : "N";
        return true;
    }
    if (is("od:KodCObce") || is("od:IdKatUzemi") || is("od:PuvodniKU")) {
        std::string digits = text.c_str();
        if (digits.empty())
            return true;  // no value stays no value
        // These codes have six digits in the output, so "5432" becomes "005432" while the number
        // stays 5432.
        if (digits.size() < 6)
            digits.insert(0, 6 - digits.size(), '0');
        double back = 0;
        if (!XSD::ParseNumberText(digits, back))
            return false;
        number = back;
        if (number != -1)
            text = digits.c_str();
        return true;
    }
    if (is("od:CisloPodlazi")) {
        // Stored floors 101 to 109 stand for -1 to -9, so 103 becomes -3. The bounds are
        // exclusive: 100 and 110 stay as they are.
        if (number > 100 && number < 110)
            number = -(number - 100);
        return true;
    }
    if (is("od:Ident") && keyed(e, "Vlastnik.ICO")) {
        std::string t = text.c_str();
        // One slash and one backslash are taken out, the first of each: "12/34" becomes "1234".
        if (auto slash = t.find('/'); slash != std::string::npos)
            t.erase(slash, 1);
        if (auto back = t.find('\\'); back != std::string::npos)
            t.erase(back, 1);
        text = t.c_str();
        return true;
    }
    static const char* const protocolFlags[][2] = {
        {"od:PovoleniVydano", "Stavební povolení"},       {"od:PlynulePokracuje", "Stavba pokračuje"},
        {"od:Kolaudace", "Stavba zkolaudována"},          {"od:ZapsanaVKN", "Stavba zapsána v KN"},
        {"od:MoznoZapsatDoKN", "Stavba umožňuje zápis do KN"}, {"od:StavNaklady", "Stav odpovídá nákladům"},
    };
    for (const auto& pf : protocolFlags) {
        if (!is(pf[0]))
            continue;
        // Without a record the flag reads as not set. Both 0 and 255 mean no answer; 1 is written
        // as "1" and other values as "0".
        const unsigned char b = data ? data->GetByte(pf[1]) : 255;
        if (b == 0 || b == 255)
            return false;
        text = b == 1 ? "1" : "0";
        return true;
    }
    if (isAttachmentName(e)) {
        // Attachments go out by their bare file names, never by a local path.
        std::string t = text.c_str();
        // Both kinds of separator count, so "photos/front.jpg" and the same path with a backslash
        // both leave "front.jpg". A bare name is not touched.
        const auto cut = t.find_last_of("/\\");
        if (cut != std::string::npos) {
            t.erase(0, cut + 1);
            text = t.c_str();
        }
        return true;
    }
    if (is("od:StavbaNaPozemku")) {
        // The text is left alone; the byte just decides whether there is a value, and 0 and 255
        // both mean there is none.
        const unsigned char b = data ? data->GetByte("Stavba na vlastním pozemku") : 255;
        return b != 0 && b != 255;
    }
    return true;
}
