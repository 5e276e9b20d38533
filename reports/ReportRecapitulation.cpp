/*
 * Sums the prices of a review's valuation methods for the report templates and gathers facts about
 * the property's municipality and its base land price. The running sums live in one shared object:
 * RekapitulaceInitFce hands it to the template, and the Set, ResetSection, AddItem and Cast
 * functions change it in place and return null. A Set function must run before the first item of a
 * recapitulation and ResetSection before the items of a section, as AddItem only adds to what it
 * finds. Sums per part are kept beside the object in a static vector, from which
 * RekapitulaceCastFce copies one part at a time. The refusal check decides both what the templates
 * print about a method and whether AddItem counts it.
 */
#include "reports/ReportRecapitulation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Kalix/core/Kaconsistlist.h"
#include "methods/BuildingLandPrice.h"
#include "methods/PorovnavaciMetoda.h"
#include "methods/Rounding.h"
#include "model/MethodPriceResult.h"
#include "model/Posudek.h"
#include "platform/lexicon/Lexikon.h"
#include "reports/ReportContext.h"
#include "reports/ReportIterators.h"

namespace {

// An item valued on its own, for the list beside the total.
DataItem DC_REKAPITULACE_SAMOSTATNE_items[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 0, "Název položky oceněné samostatně"},
    {"Cena", DT_DOUBLE, 0, 0, 0, 0, "Cena položky oceněné samostatně"},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

}  // namespace

TKaDataClass DC_REKAPITULACE_SAMOSTATNE("DC_REKAPITULACE_SAMOSTATNE", 0, DC_REKAPITULACE_SAMOSTATNE_items, 0, nullptr,
                                        nullptr, true);

namespace {

// The fields have different lifetimes. Item fields are overwritten by each added method, section
// fields last until RekapitulaceResetSectionFce, and totals until the next kind is set. CenaCast
// and IsCastNeoceneno hold whichever part RekapitulaceCastFce was last asked for.
DataItem DC_REKAPITULACE_items[] = {
    {"IsRekapitulaceCM", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IsRekapitulaceCMN", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IsRekapitulaceCO", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IsRekapitulaceCON", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IsRekapitulaceCN", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IsRekapitulaceCC", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Nadpis", DT_STRING, 0, 0, 0, 0, "Nadpis rekapitulace nastavený podle druhu rekapitulace"},
    {"Popisek", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Typ", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"CenaItem", DT_DOUBLE, 0, 0, 0, 0, "Cena jednotlivé položky"},
    {"CenaSection", DT_DOUBLE, 0, 0, 0, 0, "Cena skupiny objektů"},
    {"CenaCelkem", DT_DOUBLE, 0, 0, 0, 0, "Výsledná cena pro tuto rekapitulaci"},
    {"CenaBO", DT_DOUBLE, 0, 0, 0, 0, "Cena položky bez odpočtu opotřebení"},
    {"CenaVO", DT_DOUBLE, 0, 0, 0, 0, "Cena položky včetně odpočtu opotřebení"},
    {"CenaCBO", DT_DOUBLE, 0, 0, 0, 0, "Celková cena bez odpočtu opotřebení"},
    {"CenaCVO", DT_DOUBLE, 0, 0, 0, 0, "Celková cena včetně opotřebení"},
    {"CenaCelkemZaokr", DT_DOUBLE, 0, 0, 0, 0, "Výsledná cena zaokrouhlená podle nastavení"},
    {"IsItemByt", DT_BOOL, 0, 0, 0, 0, "Položka je byt nebo nebytový prostor"},
    {"IsItemVynos", DT_BOOL, 0, 0, 0, 0, "Položka je oceněna výnosovým způsobem"},
    {"IsByty", DT_BOOL, 0, 0, 0, 0, "Rekapitulace obsahuje byty nebo nebytové prostory"},
    {"IsItemNeoceneno", DT_BOOL, 0, 0, 0, 0, "Položku nelze ocenit, do součtů se nezapočítává"},
    {"IsNeoceneno", DT_BOOL, 0, 0, 0, 0, "Rekapitulace obsahuje položku, kterou nelze ocenit"},
    {"IsSectionNeoceneno", DT_BOOL, 0, 0, 0, 0, "Žádnou položku skupiny nelze ocenit"},
    {"IsSectionOceneno", DT_BOOL, 0, 0, 0, 0, "Skupina má oceněnou položku"},
    {"IsCasti", DT_BOOL, 0, 0, 0, 0, "Posudek je rozdělen na části, rekapitulace sčítá každou zvlášť"},
    {"CenaCast", DT_DOUBLE, 0, 0, 0, 0, "Cena objektů části"},
    {"IsCastNeoceneno", DT_BOOL, 0, 0, 0, 0, "Část obsahuje položku, kterou nelze ocenit"},
    {"IsItemSamostatne", DT_BOOL, 0, 0, 0, 0, "Položka je oceněna samostatně, do součtů se nezapočítává"},
    {"IsSamostatne", DT_BOOL, 0, 0, 0, 0, "Rekapitulace obsahuje položku oceněnou samostatně"},
    {"IsSectionSamostatne", DT_BOOL, 0, 0, 0, 0, "Všechny oceněné položky skupiny jsou oceněny samostatně"},
    {"IsSectionMaSamostatne", DT_BOOL, 0, 0, 0, 0, "Skupina má položku oceněnou samostatně"},
    {"CenaSectionSamostatne", DT_DOUBLE, 0, 0, 0, 0, "Cena položek skupiny oceněných samostatně"},
    {"Samostatne", DT_LIST, &DC_REKAPITULACE_SAMOSTATNE, 0, 0, 0, "Položky oceněné samostatně, vedle ceny celkem"},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

DataItem DC_NELZE_OCENIT_items[] = {
    {"Nelze ocenit", DT_BOOL, 0, 0, 0, 0, "Výpočet ceny hlásí chybu, cena se netiskne"},
    {"Chyby oceneni", DT_STRING, 0, 0, 0, 0, "Chyby, pro které nelze ocenit"},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

DataItem DC_NEMOVITOST_INF_items[] = {
    {"IS_CASTI", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"NEM_ULICE", DT_STRING, 0, 0, 0, 0, nullptr},
    {"NEM_MESTO", DT_STRING, 0, 0, 0, 0, nullptr},
    {"REGION_TXT", DT_STRING, 0, 0, 0, 0, nullptr},
    {"OKRES_TXT", DT_STRING, 0, 0, 0, 0, nullptr},
    {"OBEC_TXT", DT_STRING, 0, 0, 0, 0, nullptr},
    {"KU_TXT", DT_STRING, 0, 0, 0, 0, nullptr},
    {"UCENA_SPOS", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZC_TEXT", DT_STRING, 0, 0, 0, 0, nullptr},
    {"ZC_CENA", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZC_KOEF", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Upozorneni", DT_STRING, 0, 0, 0, 0, "Upozornění k základní ceně"},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// Made on first use, so that it goes before its class at exit.
std::unique_ptr<TKaDataClassObject>& RecapitulationHolder()
{
    // Returned by reference because SharedRecapitulation fills the holder and
    // ExitRecapitulationUnit empties it.
    static std::unique_ptr<TKaDataClassObject> object;
    return object;
}

// Indexed directly by the kind given to SetKind, with no range check, so the REKAP_ constants must
// stay within 0 to 5 and in the order of these headings.
const char* const kHeadings[6] = {
    "Rekapitulace cen bez úprav",
    "Rekapitulace nákladových cen bez úprav",
    "Rekapitulace cen bez odpočtu opotřebení",
    "Rekapitulace nákladových cen bez odpočtu opotřebení",
    "Rekapitulace výsledných cen",
    "Rekapitulace nákladových cen (bez koeficientu Kp)",
};

// What the recapitulation in progress counted of each part of a review
// divided into parts (by the part's index): the sum and whether an item of
// the part could not be valued.
struct TPartSum {
    // Sum at the price stage of the current kind. Refused items and items valued on their own are
    // left out, as they are from CenaCelkem.
    double price = 0.0;
    bool refused = false;
};

// Outlives the single template calls, so that items added one by one build up the sums. SetKind
// empties it; RekapitulaceInitFce does not.
std::vector<TPartSum>& PartSums()
{
    static std::vector<TPartSum> sums;
    return sums;
}

// Finds the sum of the part that the method's object belongs to, and makes it if needed. The
// pointer goes into the vector, so it must not be kept past the next call, which may enlarge the
// vector and move its contents.
TPartSum* PartSumOf(TKaMethod* method)
{
    const int index = ReportObjectPartIndex(method ? method->GetObject() : nullptr);
    // A review not divided into parts has index -1; the caller gets null and keeps no part sum.
    if (index < 0)
        return nullptr;
    std::vector<TPartSum>& sums = PartSums();
    // Parts may turn up in any order. Index 2 on an empty vector makes three entries, the first
    // two with price 0 and not refused.
    if (sums.size() <= static_cast<std::size_t>(index))
        sums.resize(static_cast<std::size_t>(index) + 1);
    return &sums[static_cast<std::size_t>(index)];
}

// No item valued on its own counted yet: neither in the section nor beside
// the total.
void ClearStandingAlone(TKaDataClassObject* r)
{
    r->SetBool("IsItemSamostatne", false);
    r->SetBool("IsSamostatne", false);
    r->SetBool("IsSectionSamostatne", false);
    r->SetBool("IsSectionMaSamostatne", false);
    r->SetDouble("CenaSectionSamostatne", 0.0);
    if (TKaList* items = r->GetList("Samostatne"))
        items->Clear(true);
}

// Rounds the exact total afresh each time and never adds rounded values, so rounding errors don't
// pile up. It has to be called again after each change of CenaCelkem.
void SetRounded(TKaDataClassObject* r)
{
    r->SetDouble("CenaCelkemZaokr", RoundToMultiple(r->GetDouble("CenaCelkem"), ReportRecapitulationRoundingStep()));
}

// Starts a new recapitulation of the given kind: clears the sums and flags of the previous one and
// sets the heading. IsByty is not touched here, so once a flat has been counted it stays set
// through later kinds until RekapitulaceInitFce.
TKaDataObject* SetKind(TDataStack* stack, unsigned char kind)
{
    TKaDataClassObject* r = SharedRecapitulation();
    // The part sums hold prices of one kind only; left in place, they would mix with those of the
    // next.
    PartSums().clear();
    TKaReview* review = StackReview(stack);
    r->SetBool("IsCasti", ReportReviewInParts(review));
    r->SetDouble("CenaCast", 0.0);
    r->SetBool("IsCastNeoceneno", false);
    r->SetString("Nadpis", TKaString(kHeadings[kind]));
    r->SetString("Popisek", TKaString("Cena celkem"));
    // RekapitulaceAddItemFce reads this back to choose which price of a method to count.
    r->SetByte("Typ", kind);
    r->SetDouble("CenaItem", 0.0);
    r->SetDouble("CenaSection", 0.0);
    r->SetDouble("CenaCelkem", 0.0);
    r->SetDouble("CenaCelkemZaokr", 0.0);
    r->SetBool("IsItemNeoceneno", false);
    r->SetBool("IsNeoceneno", false);
    r->SetBool("IsSectionNeoceneno", false);
    r->SetBool("IsSectionOceneno", false);
    ClearStandingAlone(r);
    // The cost recapitulation without adjustments keeps the sums before and
    // after the wear deduction of the recapitulation before it.
    if (kind != REKAP_CMN)
        for (const char* item : {"CenaBO", "CenaVO", "CenaCBO", "CenaCVO"})
            r->SetDouble(item, 0.0);
    return nullptr;
}

// The lexicon's answers for the review's municipality; empty when the
// lexicon does not know it or fails.
struct TTownFacts {
    // Set only after all the lexicon's answers were read, so the other fields mean something only
    // when this is true.
    bool Known = false;
    AnsiString Region, District, Municipality, CadastralArea;
    std::uint32_t Code = 0;
    std::uint32_t Population = 0;
    // False when the lexicon holds no population of the municipality.
    bool PopulationKnown = true;
    std::int8_t PriceClass = 0;
};

// Both 0 and the value with all bits set count as no code.
bool ValidCode(std::uint32_t code) { return code != 0 && code != 0xFFFFFFFFu; }

// Selects the municipality in the lexicon by the code in the review's data and reads its facts.
// Any failure on the way gives the empty result with Known false, never a partly filled one.
TTownFacts TownFactsOf(TKaReview* review)
{
    TTownFacts f;
    ILexikon* lexicon = review->GetLexikon().Interface();
    if (!lexicon)
        return f;
    // The code under "Kód KU" goes first; "Kód obce" is used only when the first is absent, of
    // another type or not valid. The type is tested before each read.
    TKaDataClassObject* data = review->GetReviewData();
    std::uint32_t code = 0;
    if (data->TestData("Kód KU") == DT_DWORD && ValidCode(data->GetDword("Kód KU")))
        code = data->GetDword("Kód KU");
    else if (data->TestData("Kód obce") == DT_DWORD && ValidCode(data->GetDword("Kód obce")))
        code = data->GetDword("Kód obce");
    if (!code || lexicon->SelectCode(code) != LEX_OK)
        return f;
    // Starts at 0, so the record is accepted only if the lexicon itself reports it as valid.
    std::uint8_t valid = 0;
    if (lexicon->get_ValidData(&valid) != LEX_OK || !valid)
        return f;
    // The answers go into a second structure: if, say, the fifth call fails, the four already read
    // are dropped and the untouched f is returned.
    TTownFacts read;
    if (lexicon->get_NazevKraje(&read.Region) != LEX_OK || lexicon->get_NazevOkresu(&read.District) != LEX_OK ||
        lexicon->get_NazevObce(&read.Municipality) != LEX_OK || lexicon->get_NazevKU(&read.CadastralArea) != LEX_OK ||
        lexicon->get_KodObce(&read.Code) != LEX_OK || lexicon->get_PocetObyvatel(&read.Population) != LEX_OK ||
        lexicon->get_KodCenySP(&read.PriceClass) != LEX_OK)
        return f;
    std::uint8_t hasPopulation = 1;
    if (lexicon->get_MaPocetObyvatel(&hasPopulation) != LEX_OK)
        return f;
    read.PopulationKnown = hasPopulation != 0;
    read.Known = true;
    return read;
}

// A flat or non-residential unit: its own kinds of the cost method, or the
// comparison method of a flat.
bool IsFlatMethod(TKaMethod* method)
{
    const TKaMVariant* v = method->GetVariant();
    // A missing variant or template name becomes an empty text, since strcmp must not be given
    // null.
    const char* t = v && v->TemplateName ? v->TemplateName : "";
    if (std::strcmp(t, "Byt budova hala") == 0 || std::strcmp(t, "Byt domek") == 0)
        return true;
    // ComparisonKind is asked only for the "PorovAdmin" template; the order of the two conditions
    // keeps other methods away from it.
    return std::strcmp(t, "PorovAdmin") == 0 && ComparisonKind(method) == 1;
}

// Recognises the method by its exact template name, so a renamed or added income template has to
// be entered here as well.
bool IsIncomeMethod(TKaMethod* method)
{
    const TKaMVariant* v = method->GetVariant();
    const char* t = v && v->TemplateName ? v->TemplateName : "";
    return std::strcmp(t, "VynosAdmin1") == 0 || std::strcmp(t, "VynosAdmin2") == 0;
}

}  // namespace

TKaDataClass DC_REKAPITULACE("DC_REKAPITULACE", 0, DC_REKAPITULACE_items, 0, nullptr, nullptr, true);
TKaDataClass DC_NEMOVITOST_INF("DC_NEMOVITOST_INF", 0, DC_NEMOVITOST_INF_items, 0, nullptr, nullptr, true);
TKaDataClass DC_NELZE_OCENIT("DC_NELZE_OCENIT", 0, DC_NELZE_OCENIT_items, 0, nullptr, nullptr, true);

namespace {

// The errors of a check, as F9 names them.
TKaString ErrorsOf(const TKaConsistList& list)
{
    // Only items of type ciError are copied. A check that yields nothing but warnings therefore
    // gives an empty text and does not refuse the valuation.
    TKaConsistList errors;
    for (const TKaConsistItem& item : list.Items)
        if (item.Type == ciError)
            errors.Items.push_back(item);
    return errors.AsText();
}

// The errors of the check of a method or of an object.
template <class T>
TKaString ErrorsOfCheck(T* checked)
{
    // Nothing to check gives an empty text, which callers read as not refused.
    if (!checked)
        return TKaString();
    TKaConsistList list;
    checked->CheckConsistency(list);
    return ErrorsOf(list);
}

}  // namespace

// Runs the whole check anew on each call and keeps no result. An empty text means that the method
// can be valued.
TKaString RefusedValuationText(TKaMethod* method) { return ErrorsOfCheck(method); }

TKaString RefusedValuationText(TKaObject* part) { return ErrorsOfCheck(part); }

// The flag is derived from the text, so the two can't disagree.
TKaDataClassObject* RefusalReportData(const TKaString& errors)
{
    TKaDataClassObject* data = AdoptReportObject(new TKaDataClassObject(&DC_NELZE_OCENIT));
    data->SetBool("Nelze ocenit", !errors.IsEmpty());
    data->SetString("Chyby oceneni", errors);
    return data;
}

// With a method on the stack the template gets an object even when there are no errors, with
// "Nelze ocenit" false; null comes back only when there is no method.
TKaDataObject* KontrolaMetodyFce(TDataStack* stack)
{
    TKaMethod* method = StackMethod(stack);
    return method ? RefusalReportData(RefusedValuationText(method)) : nullptr;
}

// The holder keeps ownership, so callers must not delete the object.
TKaDataClassObject* SharedRecapitulation()
{
    std::unique_ptr<TKaDataClassObject>& holder = RecapitulationHolder();
    if (!holder)
        holder = std::make_unique<TKaDataClassObject>(&DC_REKAPITULACE);
    return holder.get();
}

// Pointers got from SharedRecapitulation before this call are dead after it; a later call there
// makes a new object.
void ExitRecapitulationUnit() { RecapitulationHolder().reset(); }

double RoundToMultiple(double value, double step)
{
    // NaN and infinity have no whole multiple and are passed through before RoundInt sees them.
    if (!std::isfinite(value))
        return value;
    // A zero, negative or non-finite step would spoil the division below, so it falls back to
    // whole units: with step 0 the value 1234 stays 1234.
    if (!std::isfinite(step) || step <= 0)
        step = 1.0;
    return RoundInt(value / step) * step;
}

// Returns the shared object, through which the template then reads what the other functions write.
// It sets which kinds are on at the start, CN and CC, and clears the flags, but leaves CenaCelkem,
// Typ and the part sums alone; a Set function resets those.
TKaDataObject* RekapitulaceInitFce(TDataStack*)
{
    TKaDataClassObject* r = SharedRecapitulation();
    r->SetBool("IsRekapitulaceCM", false);
    r->SetBool("IsRekapitulaceCMN", false);
    r->SetBool("IsRekapitulaceCO", false);
    r->SetBool("IsRekapitulaceCON", false);
    r->SetBool("IsRekapitulaceCN", true);
    r->SetBool("IsRekapitulaceCC", true);
    r->SetBool("IsItemByt", false);
    r->SetBool("IsItemVynos", false);
    r->SetBool("IsByty", false);
    r->SetBool("IsItemNeoceneno", false);
    r->SetBool("IsNeoceneno", false);
    r->SetBool("IsSectionNeoceneno", false);
    r->SetBool("IsSectionOceneno", false);
    ClearStandingAlone(r);
    for (const char* item : {"CenaBO", "CenaVO", "CenaCBO", "CenaCVO"})
        r->SetDouble(item, 0.0);
    SetRounded(r);
    return r;
}

// The six Set functions differ only in the kind they pass, and each begins its sums from zero.
TKaDataObject* RekapitulaceSetCMFce(TDataStack* stack) { return SetKind(stack, REKAP_CM); }
TKaDataObject* RekapitulaceSetCMNFce(TDataStack* stack) { return SetKind(stack, REKAP_CMN); }
TKaDataObject* RekapitulaceSetCOFce(TDataStack* stack) { return SetKind(stack, REKAP_CO); }
TKaDataObject* RekapitulaceSetCONFce(TDataStack* stack) { return SetKind(stack, REKAP_CON); }
TKaDataObject* RekapitulaceSetCNFce(TDataStack* stack) { return SetKind(stack, REKAP_CN); }
TKaDataObject* RekapitulaceSetCCFce(TDataStack* stack) { return SetKind(stack, REKAP_CC); }

// Clears only what belongs to the section. CenaCelkem, the part sums and the "Samostatne" list run
// on across sections.
TKaDataObject* RekapitulaceResetSectionFce(TDataStack*)
{
    TKaDataClassObject* r = SharedRecapitulation();
    r->SetDouble("CenaSection", 0.0);
    r->SetBool("IsSectionNeoceneno", false);
    r->SetBool("IsSectionOceneno", false);
    r->SetBool("IsSectionSamostatne", false);
    r->SetBool("IsSectionMaSamostatne", false);
    r->SetDouble("CenaSectionSamostatne", 0.0);
    return nullptr;
}

// Puts the method on the stack through one of three ways: refused, valued on its own, or counted
// in the sums. Each way sets the item fields again, so that no line shows values of the item
// before it. Without a method nothing changes.
TKaDataObject* RekapitulaceAddItemFce(TDataStack* stack)
{
    TKaMethod* method = StackMethod(stack);
    if (!method)
        return nullptr;
    TKaDataClassObject* r = SharedRecapitulation();
    // A valuation the calculation refuses adds nothing; its line says so,
    // and so does the recapitulation under its total.
    const bool refused = !RefusedValuationText(method).IsEmpty();
    // The section flag set below depends on the items so far. Two refused items leave
    // IsSectionNeoceneno true; a counted item followed by a refused one leaves it false, because
    // IsSectionOceneno is already set; a refused item followed by a counted one turns it false
    // again.
    r->SetBool("IsItemNeoceneno", refused);
    r->SetBool("IsItemSamostatne", false);
    // A section whose every item is refused says so in place of its sum.
    r->SetBool("IsSectionNeoceneno",
               refused && !r->GetBool("IsSectionOceneno") && !r->GetBool("IsSectionSamostatne"));
    // Asked for before the branches, so that a part whose items are all refused still gets an
    // entry to carry its refusal.
    TPartSum* part = PartSumOf(method);
    if (refused) {
        if (part)
            part->refused = true;
        // Stays set for the rest of the recapitulation, whatever items follow.
        r->SetBool("IsNeoceneno", true);
        r->SetDouble("CenaItem", 0.0);
        r->SetDouble("CenaBO", 0.0);
        r->SetDouble("CenaVO", 0.0);
        r->SetBool("IsItemByt", false);
        r->SetBool("IsItemVynos", IsIncomeMethod(method));
        SetRounded(r);
        return nullptr;
    }
    // Reached only when the check found no errors, so a refused method is never calculated here.
    MethodPriceResult record;
    method->Calculate(record);
    // The stage depends on the kind set earlier, so the same method can add different prices to
    // different recapitulations.
    const double p = MethodPriceStage(record, r->GetByte("Typ"));
    auto add = [&](const char* item, double value) { r->SetDouble(item, r->GetDouble(item) + value); };
    r->SetDouble("CenaItem", p);
    // A price that stands on its own is printed on its line, beside its
    // section's sum and beside the total, and counted in no sum; a section
    // of such prices alone prints them in place of its sum.
    if (record.StandsAlone) {
        r->SetBool("IsItemSamostatne", true);
        r->SetBool("IsSamostatne", true);
        // True only while the section has no counted item. A price of 100 on its own sets it and
        // makes CenaSectionSamostatne 100; a counted 200 after it clears it and makes CenaSection
        // 200, while IsSectionMaSamostatne stays true.
        r->SetBool("IsSectionSamostatne", !r->GetBool("IsSectionOceneno"));
        r->SetBool("IsSectionMaSamostatne", true);
        add("CenaSectionSamostatne", p);
        // The new object is handed to the list below and not deleted here; the list is emptied by
        // ClearStandingAlone.
        auto* item = new TKaDataClassObject(&DC_REKAPITULACE_SAMOSTATNE);
        TKaObject* object = method->GetObject();
        item->SetString("Nazev", object ? object->GetData()->GetString("Name") : TKaString());
        item->SetDouble("Cena", p);
        r->GetList("Samostatne")->Insert(item);
        r->SetBool("IsSectionNeoceneno", false);
        // Shown on the item's line only: this branch returns before CenaCBO, CenaCVO and the
        // part's price are increased.
        r->SetDouble("CenaBO", record.PriceBeforeDepreciation);
        r->SetDouble("CenaVO", record.TotalPrice);
        r->SetBool("IsItemByt", false);
        r->SetBool("IsItemVynos", false);
        SetRounded(r);
        return nullptr;
    }
    r->SetBool("IsSectionOceneno", true);
    // One counted item is enough for the section to print its own sum again.
    r->SetBool("IsSectionSamostatne", false);
    add("CenaSection", p);
    add("CenaCelkem", p);
    // Null when the review is not divided into parts.
    if (part)
        part->price += p;
    r->SetDouble("CenaBO", record.PriceBeforeDepreciation);
    r->SetDouble("CenaVO", record.TotalPrice);
    add("CenaCBO", record.PriceBeforeDepreciation);
    add("CenaCVO", record.TotalPrice);
    const bool flat = IsFlatMethod(method);
    r->SetBool("IsItemByt", flat);
    r->SetBool("IsItemVynos", IsIncomeMethod(method));
    // Only ever switched on here, so one flat among many items marks the whole recapitulation.
    if (flat)
        r->SetBool("IsByty", true);
    SetRounded(r);
    return nullptr;
}

// Publishes the sum of the part whose number the template's loop variable "p" holds. The items
// must have been added before, as nothing is calculated here.
TKaDataObject* RekapitulaceCastFce(TDataStack* stack)
{
    TKaDataClassObject* r = SharedRecapitulation();
    std::int64_t n = 0;
    const std::vector<TPartSum>& sums = PartSums();
    // The loop counts from 1 and the vector from 0, so p = 2 reads sums[1]. A missing, zero or
    // negative p becomes sums.size(), which fails both range tests below and gives price 0 and no
    // refusal, as does a part with no entry.
    const std::size_t index = StackNumber(stack, "p", n) && n > 0 ? static_cast<std::size_t>(n - 1) : sums.size();
    r->SetDouble("CenaCast", index < sums.size() ? sums[index].price : 0.0);
    r->SetBool("IsCastNeoceneno", index < sums.size() && sums[index].refused);
    return nullptr;
}

// Replaces the lexicon's price class for the listed municipality codes and passes other classes
// through unchanged. Code 507016 with class 2 becomes 102, so the report names letter d instead of
// c.
int RemapPriceClass(std::uint32_t code, int priceClass)
{
    switch (code) {
    case 599051:
    case 507016: return 102;
    case 585599:
    case 575500: return 103;
    case 567451:
    case 567639:
    case 567256:
    case 599069: return 104;
    case 580031:
    case 563099:
    case 561860: return 107;
    default: return priceClass;
    }
}

// Builds a new object on each call, unlike the recapitulation. Null is returned only without a
// review; an unknown address or municipality still gives an object, with the defaults set below.
TKaDataObject* NemovitostInformaceFce(TDataStack* stack)
{
    TKaReview* review = StackReview(stack);
    if (!review)
        return nullptr;
    TKaDataClassObject* info = AdoptReportObject(new TKaDataClassObject(&DC_NEMOVITOST_INF));
    TKaDataClassObject* data = review->GetReviewData();
    TKaDataObject* address = data->TestData("Nemovitost") == DT_DATA_OBJECT ? data->GetDataObject("Nemovitost") : nullptr;
    info->SetString("NEM_ULICE", address ? FormatAddressStreet(address) : TKaString());
    info->SetString("NEM_MESTO", address ? FormatAddressTown(address) : TKaString());
    // These defaults stand when the municipality is unknown, when its class has no price here, or
    // when the last block finds no usable price.
    info->SetString("ZC_TEXT", TKaString("Základní cena"));
    info->SetDouble("ZC_CENA", 0.0);
    info->SetDouble("ZC_KOEF", 0.0);
    info->SetDouble("UCENA_SPOS", 0.0);
    info->SetString("Upozorneni", TKaString());

    const TTownFacts town = TownFactsOf(review);
    if (town.Known) {
        info->SetString("REGION_TXT", town.Region);
        info->SetString("OKRES_TXT", town.District);
        info->SetString("OBEC_TXT", town.Municipality);
        info->SetString("KU_TXT", town.CadastralArea);

        const int c = RemapPriceClass(town.Code, town.PriceClass);
        char letter = 'k';
        // Worked out for every class but written only if priced stays true. Letter k with
        // coefficient 0 is the result for classes the switch does not list.
        double price = BuildingLandPopulationPrice(town.Population), coefficient = 0.0;
        bool priced = true;
        // Each class gives a letter and either a coefficient or no price. Class 41 gives letter h,
        // the population price and 2.5; class 104 gives the same letter with priced false, so
        // ZC_CENA and ZC_KOEF stay 0.
        switch (c) {
        case 1: letter = 'a'; priced = false; break;
        case 11: letter = 'b'; coefficient = 4.0; break;
        case 2: letter = 'c'; priced = false; break;
        case 21: letter = 'd'; coefficient = 3.5; break;
        case 102: letter = 'd'; priced = false; break;
        case 3: letter = 'e'; priced = false; break;
        case 31: letter = 'f'; coefficient = 3.0; break;
        case 103: letter = 'f'; priced = false; break;
        case 4:
        case 5:
        case 6: letter = 'g'; priced = false; break;
        case 41:
        case 51:
        case 61: letter = 'h'; coefficient = 2.5; break;
        case 104: letter = 'h'; priced = false; break;
        case 7: letter = 'i'; priced = false; break;
        case 71: letter = 'j'; coefficient = 2.0; break;
        case 107: letter = 'j'; priced = false; break;
        default: break;
        }
        // The letter completes the reference even where no price follows; class 21 ends the text
        // with "d)".
        info->SetString("ZC_TEXT", TKaString("Základní cena podle §28 odst. 1 písm. ") + letter + ")");
        if (priced) {
            info->SetDouble("ZC_CENA", price);
            info->SetDouble("ZC_KOEF", coefficient);
            // A price from a population the lexicon does not know is that of
            // the smallest municipality: the report says so.
            if (!town.PopulationKnown) {
                TKaConsistList warnings;
                WarnOfUnknownPopulation(warnings, TKaString(town.Municipality.c_str()));
                info->SetString("Upozorneni", warnings.AsText());
            }
        }
    }

    // Both values are tested for presence and type before use; otherwise UCENA_SPOS keeps its 0.
    if (data->TestData("Is satelit") == DT_BOOL && data->GetBool("Is satelit") &&
        data->TestData("Cena SPoz") == DT_DOUBLE) {
        const double spoz = data->GetDouble("Cena SPoz");
        // A NaN or infinite price is not printed. A finite one is multiplied by 0.65 and rounded:
        // 1000 gives 650.
        if (std::isfinite(spoz))
            info->SetDouble("UCENA_SPOS", RoundHundredths(spoz * 0.65));
    }
    return info;
}
