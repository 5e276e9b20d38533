/*
 * Runs the place part of a title deed: region, district, municipality and cadastral area, each
 * choice narrowing the next. The lists come from the lexicon of the current review. A choice by
 * the user goes downwards, each level filling the next list and taking its first entry, until an
 * area is reached and its names are stored. A typed area code goes the other way: the lexicon
 * gives its region, district and municipality, and the choices are set to them. The free functions
 * turn lexicon lists into choice tables and match the deed's buildings to municipality parts.
 */
#include "bank/pages/QZLVPlace.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaIntEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPanel.h"
#include "Kalix/controls/KaSelection.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kalist.h"
#include "bank/model/QZLVRules.h"
#include "bank/model/QZSupervision.h"
#include "model/Posudek.h"
#include "platform/lexicon/Lexikon.h"

using kacontrols::Make;

namespace {

// The longest list the page takes from the lexicon.
constexpr int kMaxEntries = 100000;

// Asks the lexicon twice: with no buffer and -1 for the number of entries, then with a buffer of
// that size. If 12 are announced and 10 filled, 10 are kept; a filled count of zero, below zero or
// above 12 gives an empty list. A lexicon exception also gives an empty list, so callers need no
// handling of their own.
std::vector<TStrCode> Fetch(const std::function<int(TStrCode*, int)>& get)
{
    std::vector<TStrCode> v;
    try {
        const int n = get(nullptr, -1);
        if (n > 0 && n <= kMaxEntries) {
            v.resize(static_cast<size_t>(n));
            const int filled = get(v.data(), n);
            v.resize(static_cast<size_t>(filled > 0 && filled <= n ? filled : 0));
        }
    } catch (const Exception&) {
        v.clear();
    }
    // Entries without a text are dropped from the end only; one in the middle stays, so readers of
    // the list still have to allow for a null text.
    while (!v.empty() && !v.back().Text)
        v.pop_back();
    return v;
}

}  // namespace

// Returns a new array one longer than the rows, closed by SEL_END. No rows give a table of the end
// mark alone, which SelectFirst recognises as empty. Only the text pointers are copied, so the
// texts must outlive the table.
SelItem* LVChoiceTable(const std::vector<SelItem>& rows)
{
    SelItem* items = new SelItem[rows.size() + 1];
    std::copy(rows.begin(), rows.end(), items);
    items[rows.size()] = SelItem{SEL_END, nullptr, nullptr, 0};
    return items;
}

SelItem* LVChoiceTable(const std::vector<TStrCode>& list)
{
    std::vector<SelItem> rows;
    rows.reserve(list.size());
    for (const TStrCode& e : list)
        rows.push_back(SelItem{e.Code, e.Text, nullptr, 0});
    return LVChoiceTable(rows);
}

std::vector<TStrCode> LVRegions(TCOMILexikonT& l)
{
    return Fetch([&l](TStrCode* b, int c) { return l.GetRegions(b, c); });
}
std::vector<TStrCode> LVDistricts(TCOMILexikonT& l, std::uint8_t region)
{
    return Fetch([&l, region](TStrCode* b, int c) { return l.GetDistricts(region, b, c); });
}
std::vector<TStrCode> LVMunicipalities(TCOMILexikonT& l, std::uint8_t region, std::uint8_t district)
{
    return Fetch([&l, region, district](TStrCode* b, int c) { return l.GetMunicipalities(region, district, b, c); });
}
std::vector<TStrCode> LVCadastralAreas(TCOMILexikonT& l, std::uint32_t municipality)
{
    return Fetch([&l, municipality](TStrCode* b, int c) { return l.GetCadastralAreas(municipality, b, c); });
}
std::vector<TStrCode> LVMunicipalityParts(TCOMILexikonT& l, std::uint32_t municipality)
{
    return Fetch([&l, municipality](TStrCode* b, int c) { return l.GetMunicipalityParts(municipality, b, c); });
}

// Gives a text a lasting address for entries that hold only a pointer. A set's elements do not
// move when others are added, so earlier pointers stay good, and equal texts share one. The set is
// never destroyed, which keeps the pointers good until the program ends.
const char* LVKeptText(const TKaString& text)
{
    static std::set<std::string>* kept = new std::set<std::string>();
    return kept->insert(std::string(text.c_str(), text.Length())).first->c_str();
}

// Adds the parts the buildings already use but the list lacks, so their stored choice can still be
// shown. With parts 10 and 20 and buildings in 20, 30 and 30, the result is 10, 20, 30: the second
// 30 finds the entry the first one added.
std::vector<TStrCode> LVPartsWithBuildings(std::vector<TStrCode> parts, const std::vector<TKaDataObject*>& buildings)
{
    for (TKaDataObject* b : buildings) {
        const std::uint32_t code = b ? b->GetDword("CastObceCode") : NaN_DWORD;
        if (code == NaN_DWORD || code == 0)
            continue;
        const bool listed =
            std::any_of(parts.begin(), parts.end(), [code](const TStrCode& p) { return p.Code == code; });
        // GetString gives a TKaString while the entry holds a bare pointer, hence the kept copy of
        // the text.
        if (!listed)
            parts.push_back(TStrCode{LVKeptText(b->GetString("CastObce")), code});
    }
    return parts;
}

// Prefers the part named exactly like the cadastral area, else takes the first; null only for an
// empty list. The answer points into the given vector, so it is good only while that vector lives
// unchanged.
const TStrCode* LVDefaultPart(const std::vector<TStrCode>& parts, const TKaString& areaName)
{
    for (const TStrCode& p : parts)
        if (p.Text && areaName == TKaString(p.Text))
            return &p;
    return parts.empty() ? nullptr : &parts.front();
}

// Notes each building's part code and name as they are now, for LVGiveBuildingsParts to compare
// with a new list of parts later. The building pointers are borrowed, so the buildings must still
// exist when the result is used.
std::vector<TLVBuildingPart> LVBuildingParts(TKaDataObject* deed)
{
    std::vector<TLVBuildingPart> kept;
    // The type is tested first, so the list is requested only from a deed that really holds one
    // under this name; otherwise the result is empty.
    TKaList* list = deed && deed->TestData("Stavby") == DT_LIST ? deed->GetList("Stavby") : nullptr;
    for (unsigned short i = 0; list && i < list->GetSize(); ++i)
        if (auto* b = dynamic_cast<TKaDataObject*>(list->GetItem(i)))
            kept.push_back({b, b->GetDword("CastObceCode"), b->GetString("CastObce")});
    return kept;
}

// A building keeps its part if the new list has the same code, and takes the name from that list;
// otherwise it gets the default part. With parts 10 and 20 and 10 as the default, a building noted
// with 20 stays in 20 and one noted with 35 moves to 10.
void LVGiveBuildingsParts(TKaDataObject* deed, const std::vector<TStrCode>& parts,
                          const std::vector<TLVBuildingPart>& kept)
{
    if (!deed)
        return;
    const TStrCode* fallback = LVDefaultPart(parts, deed->GetString("KU TXT"));
    for (const TLVBuildingPart& k : kept) {
        const auto same =
            std::find_if(parts.begin(), parts.end(), [&k](const TStrCode& p) { return p.Code == k.Code; });
        const TStrCode* part = same != parts.end() ? &*same : fallback;
        // The default is null only when there are no parts at all; the buildings then keep what
        // they have.
        if (!part)
            continue;
        k.Building->SetDword("CastObceCode", part->Code);
        k.Building->SetString("CastObce", part->Text ? part->Text : "");
    }
}

TQZLVPlace::TQZLVPlace(TComponent* owner, TWinControl* parent, int top, int width, const char* kuTextItem)
    : FKUText(kuTextItem)
{
    KaPanel = Make<TKaPanel>(owner, parent, "KaPanel1", 0, top, width, 148);
    TWinControl* p = KaPanel;
    // Names on the left, their official codes on the right.
    // The choices hold the longest names ("Brandýs nad Labem-Stará Boleslav").
    constexpr int x = 140, kChoice = 264, code = 410, codeEdit = 490, row = 28;
    // Five rows 28 pixels apart: the last field starts at 6 + 4 * 28 = 118 and ends at 139, inside
    // the panel's 148. Another row would need a taller panel.
    kacontrols::MakeLabel(owner, p, "KaLabel31", "Kraj:", 8, 8, 120);
    KaSelection4 = Make<TKaSelection>(owner, p, "KaSelection4", x, 6, kChoice, 21);
    kacontrols::MakeLabel(owner, p, "KaLabel37", "Kód kraje:", code, 8, 78);
    KaStringEdit3 = Make<TKaStringEdit>(owner, p, "KaStringEdit3", codeEdit, 6, 80, 21);
    kacontrols::MakeLabel(owner, p, "KaLabel32", "Okres:", 8, 8 + row, 120);
    KaSelection6 = Make<TKaSelection>(owner, p, "KaSelection6", x, 6 + row, kChoice, 21);
    kacontrols::MakeLabel(owner, p, "KaLabel38", "Kód okresu:", code, 8 + row, 78);
    KaStringEdit2 = Make<TKaStringEdit>(owner, p, "KaStringEdit2", codeEdit, 6 + row, 80, 21);
    kacontrols::MakeLabel(owner, p, "KaLabel33", "Obec:", 8, 8 + 2 * row, 120);
    KaSelection7 = Make<TKaSelection>(owner, p, "KaSelection7", x, 6 + 2 * row, kChoice, 21);
    kacontrols::MakeLabel(owner, p, "KaLabel36", "Kód obce:", code, 8 + 2 * row, 78);
    KaIntEdit1 = Make<TKaIntEdit>(owner, p, "KaIntEdit1", codeEdit, 6 + 2 * row, 80, 21);
    kacontrols::MakeLabel(owner, p, "KaLabel34", "Katastrální území:", 8, 8 + 3 * row, 120);
    KaSelection8 = Make<TKaSelection>(owner, p, "KaSelection8", x, 6 + 3 * row, kChoice, 21);
    kacontrols::MakeLabel(owner, p, "KaLabel35", "Kód kú:", code, 8 + 3 * row, 78);
    KaIntEdit3 = Make<TKaIntEdit>(owner, p, "KaIntEdit3", codeEdit, 6 + 3 * row, 80, 21);
    kacontrols::MakeLabel(owner, p, "KaLabel39", "Ulice:", 8, 8 + 4 * row, 120);
    KaStringEdit8 = Make<TKaStringEdit>(owner, p, "KaStringEdit8", x, 6 + 4 * row, 250, 21);
    kacontrols::MakeLabel(owner, p, "KaLabel40", "č.o.:", code, 8 + 4 * row, 78);
    KaStringEdit9 = Make<TKaStringEdit>(owner, p, "KaStringEdit9", codeEdit, 6 + 4 * row, 80, 21);
    // These are codes, not amounts, so digits are not grouped, and an empty field is allowed while
    // no place is set.
    for (TKaIntEdit* e : {KaIntEdit1, KaIntEdit3}) {
        e->allowedNaN = true;
        e->UseNrSeparator = false;
    }
    // As wide as laid out, whatever the chosen name, from the start: a
    // short one such as "Neuvedeno" shown before would shrink the choice to
    // a stub.
    for (TKaSelection* s : {KaSelection4, KaSelection6, KaSelection7, KaSelection8}) {
        s->SetAutoWidth(false);
        s->SetWidth(kChoice);
    }

    KaSelection4->SetReference("Region");
    KaSelection6->SetReference("Okres");
    KaSelection7->SetReference("Obec");
    // Municipality and area codes, such as 536032, need more than a byte, whereas the region and
    // district are read from the data as bytes.
    KaSelection7->IntType = TKaSelection::itDWord;
    KaSelection7->MenuBreakCount = 30;
    KaSelection8->SetReference("KU");
    KaSelection8->IntType = TKaSelection::itDWord;
    KaSelection8->MenuBreakCount = 20;
    for (TKaSelection* s : {KaSelection4, KaSelection6, KaSelection7, KaSelection8}) {
        s->AutoEraseData = true;
        // As wide as laid out, whatever the chosen name: a short one such as
        // "Neuvedeno" would shrink the choice to a stub.
        s->SetAutoWidth(false);
    }
    KaIntEdit3->SetReference("Kód KU");
    KaIntEdit3->SetIntType(itDWord);
    KaIntEdit1->SetReference("Kód obce");
    KaIntEdit1->SetIntType(itDWord);
    // The codes of the municipality, district and region are shown only; the handlers write them
    // to the data and have the fields read them again. The area code stays open, as typing it is
    // the second way to set the place.
    KaIntEdit1->SetEnabled(false);
    KaStringEdit2->SetReference("Kód okres");
    KaStringEdit2->SetEnabled(false);
    KaStringEdit3->SetReference("Kód region");
    KaStringEdit3->SetEnabled(false);
    KaStringEdit8->SetReference("Ulice");
    KaStringEdit9->SetReference("ČO");

    // The choices' tables, from the stored place.
    KaSelection4->OnSetParams = [this](TObject*) {
        // With no lexicon at hand the field's table is left as it is; the three choices below do
        // the same.
        if (TCOMILexikonT* l = Lexicon())
            KaSelection4->SetParams(Table(LVRegions(*l), false));
    };
    KaSelection6->OnSetParams = [this](TObject*) {
        TKaDataObject* d = Data();
        // The list depends on the stored region, so this gives the right districts also for a deed
        // just opened, when no choice has been made yet.
        if (TCOMILexikonT* l = Lexicon(); l && d)
            KaSelection6->SetParams(Table(LVDistricts(*l, d->GetByte("Region")), false));
    };
    KaSelection7->OnSetParams = [this](TObject*) {
        TKaDataObject* d = Data();
        if (TCOMILexikonT* l = Lexicon(); l && d)
            KaSelection7->SetParams(Table(LVMunicipalities(*l, d->GetByte("Region"), d->GetByte("Okres")), false));
    };
    KaSelection8->OnSetParams = [this](TObject*) {
        TKaDataObject* d = Data();
        if (TCOMILexikonT* l = Lexicon(); l && d)
            KaSelection8->SetParams(Table(LVCadastralAreas(*l, d->GetDword("Obec")), true));
    };

    KaSelection4->OnChangeData = [this](TObject*, std::int32_t v, bool loading) {
        // While loading, the lower levels already hold their stored values; running the chain then
        // would replace them with first entries.
        if (!loading)
            RegionChosen(static_cast<std::uint32_t>(v));
    };
    KaSelection6->OnChangeData = [this](TObject*, std::int32_t v, bool loading) {
        if (!loading)
            DistrictChosen(static_cast<std::uint32_t>(v));
    };
    KaSelection7->OnChangeData = [this](TObject*, std::int32_t v, bool loading) {
        if (!loading)
            MunicipalityChosen(static_cast<std::uint32_t>(v));
    };
    KaSelection8->OnChangeData = [this](TObject*, std::int32_t v, bool loading) {
        // The value -1 means no area is chosen, and there is nothing to look up for it.
        if (!loading && v != -1)
            AreaChosenByUser(static_cast<std::uint32_t>(v));
    };
    // Called while loading too: CodeTyped then checks the stored code and reports a bad one, but
    // writes nothing.
    KaIntEdit3->OnChangeData = [this](TObject*, int v, bool loading) { CodeTyped(static_cast<std::uint32_t>(v), loading); };
    // Accepts an empty code (0 or -1) and, when there is no lexicon to ask, any code. Otherwise
    // the code must be known to the lexicon, whose own error text becomes the message.
    KaIntEdit3->OnValidate = [this](TObject*, int v, TKaString& message, bool& result) {
        result = true;
        if (v == 0 || v == -1)
            return;
        TCOMILexikonT* l = Lexicon();
        if (!l)
            return;
        try {
            l->SelectCode(static_cast<std::uint32_t>(v));
            if (!l->get_ValidData()) {
                result = false;
                message = TKaString(l->get_ErrorMessage().c_str());
            }
        } catch (const Exception& e) {
            result = false;
            message = TKaString(e.Message.c_str());
        }
    };
    // The street and the house number share one handler, since the page is told only that one of
    // them was edited, not which.
    const auto street = [this](TObject*, const TKaString&, bool loading) {
        if (!loading && StreetEdited)
            StreetEdited();
    };
    KaStringEdit8->OnChangeData = street;
    KaStringEdit9->OnChangeData = street;
}

// Each choice gets its table before its value, because the stored code needs the table to find its
// text. Each table is built from the stored place, not from what the choice above shows.
void TQZLVPlace::ReadAgain()
{
    for (TKaSelection* s : {KaSelection4, KaSelection6, KaSelection7, KaSelection8}) {
        s->UpdateParams();
        s->GetData();
    }
}

// Answers null when the page has set no Review function, when that gives no review, or when the
// review's lexicon is not bound. Callers must test for it. The object belongs to the review and is
// asked for afresh each time instead of being kept.
TCOMILexikonT* TQZLVPlace::Lexicon()
{
    TKaReview* review = Review ? Review() : nullptr;
    return review && review->GetLexikon().IsBound() ? &review->GetLexikon() : nullptr;
}

SelItem* TQZLVPlace::Table(const std::vector<TStrCode>& list, bool rename)
{
    if (!rename)
        return LVChoiceTable(list);
    // Works on a copy, so the caller's list keeps the lexicon's names and only the table gets the
    // shown ones.
    std::vector<TStrCode> shown = list;
    for (TStrCode& e : shown)
        e.Text = LVCadastralAreaShownName(e.Text);
    return LVChoiceTable(shown);
}

// Takes the first entry as if the user had chosen it: it is written as an edit, so the choice's
// own change handler can fill the level below. A missing or empty table writes nothing, and the
// chain stops there.
void TQZLVPlace::SelectFirst(TKaSelection* choice)
{
    SelItem* t = choice->Params();
    if (!t || t->key == SEL_END)
        return;
    std::int32_t first = static_cast<std::int32_t>(t->key);
    choice->SetData(&first, sopWrite);
}

void TQZLVPlace::RegionChosen(std::uint32_t region)
{
    TKaDataObject* d = Data();
    TCOMILexikonT* l = Lexicon();
    if (!d || !l)
        return;
    const auto districts = LVDistricts(*l, static_cast<std::uint8_t>(region));
    // The code field is bound to this item but does not notice a write to the data, so it is read
    // again right after. The district and municipality steps follow the same order.
    d->SetString("Kód region", LVRegionCodeText(region));
    KaStringEdit3->GetData();
    // The new table has to be in place first, since SelectFirst takes its entry from the table the
    // choice currently holds.
    KaSelection6->SetParams(Table(districts, false));
    SelectFirst(KaSelection6);
}

void TQZLVPlace::DistrictChosen(std::uint32_t district)
{
    TKaDataObject* d = Data();
    TCOMILexikonT* l = Lexicon();
    if (!d || !l)
        return;
    TKaString shown;
    // The district's name comes from the choice, which holds it already; AreaChosenByUser later
    // overwrites it with the lexicon's name for the area.
    KaSelection6->GetText(shown);
    d->SetString("Okres txt", shown);
    // A district code is looked up within its region, so the region must already be in the data by
    // now.
    const std::uint8_t region = d->GetByte("Region");
    const auto municipalities = LVMunicipalities(*l, region, static_cast<std::uint8_t>(district));
    d->SetString("Kód okres", LVDistrictCodeText(region, district));
    KaStringEdit2->GetData();
    KaSelection7->SetParams(Table(municipalities, false));
    SelectFirst(KaSelection7);
}

void TQZLVPlace::MunicipalityChosen(std::uint32_t municipality)
{
    TKaDataObject* d = Data();
    TCOMILexikonT* l = Lexicon();
    if (!d || !l)
        return;
    // With this setting on, municipality 536032 offers the single area 738557 and the lexicon's
    // list is not asked for. The table is allocated like those from LVChoiceTable, so the choice
    // is given the same kind of array either way.
    if (SingleAreaOf536032 && municipality == 536032) {
        SelItem* one = new SelItem[2]{{738557, "Radošovice u Českých Budějovic", nullptr, 0}, {SEL_END, nullptr, nullptr, 0}};
        KaSelection8->SetParams(one);
    } else {
        KaSelection8->SetParams(Table(LVCadastralAreas(*l, municipality), true));
    }
    d->SetDword("Kód obce", municipality);
    KaIntEdit1->GetData();
    SelectFirst(KaSelection8);
}

// The last step for both ways of setting the place, as CodeTyped ends here too. Anything that must
// follow a new area belongs here.
void TQZLVPlace::AreaChosenByUser(std::uint32_t area)
{
    TKaDataObject* d = Data();
    TCOMILexikonT* l = Lexicon();
    if (!d || !l)
        return;
    // Stored before the lookup, so the code is kept even if the lexicon then fails; the names are
    // only replaced with what the lexicon returns.
    d->SetDword("Kód KU", area);
    try {
        l->SelectCode(area);
        d->SetString(FKUText, TKaString(l->get_NazevKU().c_str()));
        d->SetString("Okres txt", TKaString(l->get_NazevOkresu().c_str()));
    } catch (const Exception&) {
    }
    KaIntEdit3->GetData();
    // The page is told once the data and the code field are up to date, so its handler can read
    // the new place from the deed.
    if (AreaChosen)
        AreaChosen();
    // The estimate keeps what its municipality gives the supervision.
    QZKeepMunicipality(Review ? Review() : nullptr);
}

// Sets the whole place from an area code. The levels are written to the data and read back by the
// choices, without SelectFirst, which would put the first district or municipality in place of the
// ones the code belongs to.
void TQZLVPlace::CodeTyped(std::uint32_t code, bool loading)
{
    if (code == 0 || code == 0xFFFFFFFFu)
        return;
    TKaDataObject* d = Data();
    TCOMILexikonT* l = Lexicon();
    if (!d || !l)
        return;
    bool valid = false;
    AnsiString error;
    try {
        l->SelectCode(code);
        valid = l->get_ValidData() != 0;
        if (!valid)
            error = l->get_ErrorMessage();
    } catch (const Exception& e) {
        error = e.Message;
    }
    // An unknown code and a lexicon exception end alike: the message is shown and the stored place
    // stays as it was.
    if (!valid) {
        KaMessageBox(TKaString(error.c_str()), "Upozornění", KaBox::Ok | KaBox::IconInformation);
        return;
    }
    if (loading)
        return;
    // All three codes are fetched before the first write, so a failure here cannot leave a new
    // region beside an old municipality.
    std::uint8_t region = 0, district = 0;
    std::uint32_t municipality = 0;
    try {
        region = l->get_KodKraje();
        district = l->get_KodOkresu();
        municipality = l->get_KodObce();
    } catch (const Exception&) {
        return;
    }
    d->SetByte("Region", region);
    KaSelection4->GetData();
    // From here each level gets its table, then its value, then reads it: the value can be shown
    // only if its entry is already in the table.
    KaSelection6->SetParams(Table(LVDistricts(*l, region), false));
    d->SetByte("Okres", district);
    KaSelection6->GetData();
    KaSelection7->SetParams(Table(LVMunicipalities(*l, region, district), false));
    d->SetDword("Obec", municipality);
    KaSelection7->GetData();
    KaSelection8->SetParams(Table(LVCadastralAreas(*l, municipality), false));
    d->SetDword("KU", code);
    KaSelection8->GetData();
    d->SetString("Kód region", LVRegionCodeText(region));
    d->SetString("Kód okres", LVDistrictCodeText(region, district));
    KaStringEdit3->GetData();
    KaStringEdit2->GetData();
    d->SetDword("Kód obce", municipality);
    KaIntEdit1->GetData();
    // Stores the area's code and names, tells the page and updates the estimate, just as a choice
    // from the list does.
    AreaChosenByUser(code);
}
