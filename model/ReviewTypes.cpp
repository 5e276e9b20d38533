// The decree review types and the data classes of review types.
#include "model/ReviewTypes.h"

#include <deque>
#include <string>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "model/ReviewTypeQuorvia.h"

// ---------------------------------------------------------------------------
// Data classes

namespace {

// Defines the data classes of the reviews, builds the ten decree review types and opens their
// windows. A decree index from 1 to 10 steers the work: less one, it picks the entry in several
// parallel tables, and it decides which building variants a type offers. GetDecreeReviewType keeps
// one type per index and has buildDecreeType make it anew once the registry's generation has
// changed. RegisterReviewTypes asks for the ten types and the bank's; after that
// FindMissingVariants can walk the registry, and CheckReviewTypeVariants turns what it finds into
// one exception.
DataItem DC_REVIEW_DATA_items[] = {
    {"Id", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Last LV ID", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"User Id", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Metodika", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Submetodika", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Type of result", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Číslo odhadu", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Číslo dokladu", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Datum zaměření", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Za přítomnosti", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Datum vyhotovení", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Datum započtení", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Počet vyhotovení", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Dotaznik byt", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Počet příloh", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Objednatel", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Nemovitost", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Objednatel_txt", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Titulní strana", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Nález", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Závěrečný text", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Seznam příloh", DT_RICH_TEXT, 0, 0, 0, 1, nullptr},
    {"Koeficient K5", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Index K5", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Region", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Okres", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Obec", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"KU", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Kód KU", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Kód obce", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Korekce KP", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Počet obyvatel", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Prirazka ZP", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Auto cena STP", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Is prirazka ZP", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Is auto STP", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Cena ZPoz", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Cena SPoz", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Is satelit", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Is posudek", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Is varianty", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Is casti", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Druh casti", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Typ výstupu", DT_BYTE, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// One table for every static-data class: the ten decree flags, not stored.
DataItem DC_STATIC_DATA_items[] = {
    {"Is178", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is295", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is279", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is127", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is173", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is338", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is325", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is540", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is452", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Is640", DT_BOOL, 0, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

// In the order of the decree index, so index 6 finds "Is338" at position 5. The names must match
// those in DC_STATIC_DATA_items exactly.
const char* const kStaticFlags[DECREE_COUNT] = {"Is178", "Is295", "Is279", "Is127", "Is173",
                                                "Is338", "Is325", "Is540", "Is452", "Is640"};

// Sets the ten flags: the one of the decree index true (none for 0).
void setStaticFlags(TKaDataClassObject* data, unsigned char decreeIndex)
{
    // Writes false as well as true, so no flag keeps an earlier value. Index 3 sets "Is279" and
    // clears the other nine; counting from 1 is what makes index 0 match none.
    for (unsigned char i = 1; i <= DECREE_COUNT; ++i)
        data->SetBool(kStaticFlags[i - 1], i == decreeIndex);
}

}  // namespace

// The defaults function of DC_REVIEW_DATA. Each setter must fit the item's type in the table, such
// as SetByte for "Region" and SetDword for "Obec". Items not named here are left alone;
// "Metodika", for one, is written by buildDecreeType.
void ReviewDataDefaults(TKaDataClassObject* d)
{
    d->SetByte("Typ výstupu", 0);
    d->SetByte("Region", 11);
    d->SetByte("Okres", 0);
    d->SetDword("Obec", 554782);
    d->SetDword("Last LV ID", 0);
    d->SetByte("Index K5", 0);
    // K5 multiplies every building's price: a new review starts neutral, as
    // a new part does.
    d->SetDouble("Koeficient K5", 1.0);
    d->SetByte("Prirazka ZP", 0);
    d->SetDouble("Korekce KP", 0.0);
    d->SetDword("Kód obce", 110050);
    // An item apart from the byte "Prirazka ZP" above: that one starts at 0 while this flag starts
    // true.
    d->SetBool("Is prirazka ZP", true);
    d->SetBool("Is auto STP", true);
    d->SetByte("Is varianty", 0);
    d->SetByte("Druh casti", 0);
    // The two addresses are nested objects of DC_ADRESA, made here so that a new review has both
    // from the start.
    d->CreateDataObject("Objednatel");
    d->CreateDataObject("Nemovitost");
}

// A defaults function receives nothing but the data object, so each class needs one of its own to
// bring in its index. The indexes follow the order of the tables, not the decree numbers: 178 is
// 1, 295 is 2, 279 is 3.
void StaticDataDefaults178(TKaDataClassObject* d) { setStaticFlags(d, 1); }
void StaticDataDefaults295(TKaDataClassObject* d) { setStaticFlags(d, 2); }
void StaticDataDefaults279(TKaDataClassObject* d) { setStaticFlags(d, 3); }
void StaticDataDefaults127(TKaDataClassObject* d) { setStaticFlags(d, 4); }
void StaticDataDefaults173(TKaDataClassObject* d) { setStaticFlags(d, 5); }
void StaticDataDefaults338(TKaDataClassObject* d) { setStaticFlags(d, 6); }
void StaticDataDefaults325(TKaDataClassObject* d) { setStaticFlags(d, 7); }
void StaticDataDefaults540(TKaDataClassObject* d) { setStaticFlags(d, 8); }
void StaticDataDefaults452(TKaDataClassObject* d) { setStaticFlags(d, 9); }
void StaticDataDefaults640(TKaDataClassObject* d) { setStaticFlags(d, 10); }
// Index 0 matches no flag, so the ten are cleared.
void StaticDataDefaultsQZ(TKaDataClassObject* d) { setStaticFlags(d, 0); }

// Its item table, like that of the static data, ends with a row whose name is null; a new item
// goes above that row.
TKaDataClass DC_REVIEW_DATA("DC_REVIEW_DATA", 0, DC_REVIEW_DATA_items, 0, ReviewDataDefaults, nullptr, true);
// This class and the ten after it share one item table and differ in their name and defaults
// function, so a flag added to the table appears in all eleven.
TKaDataClass DC_STATIC_DATA_178("DC_STATIC_DATA_178", 0, DC_STATIC_DATA_items, 0, StaticDataDefaults178, nullptr,
                                true);
TKaDataClass DC_STATIC_DATA_295("DC_STATIC_DATA_295", 0, DC_STATIC_DATA_items, 0, StaticDataDefaults295, nullptr,
                                true);
TKaDataClass DC_STATIC_DATA_279("DC_STATIC_DATA_279", 0, DC_STATIC_DATA_items, 0, StaticDataDefaults279, nullptr,
                                true);
TKaDataClass DC_STATIC_DATA_127("DC_STATIC_DATA_127", 0, DC_STATIC_DATA_items, 0, StaticDataDefaults127, nullptr,
                                true);
TKaDataClass DC_STATIC_DATA_173("DC_STATIC_DATA_173", 0, DC_STATIC_DATA_items, 0, StaticDataDefaults173, nullptr,
                                true);
TKaDataClass DC_STATIC_DATA_338("DC_STATIC_DATA_338", 0, DC_STATIC_DATA_items, 0, StaticDataDefaults338, nullptr,
                                true);
TKaDataClass DC_STATIC_DATA_325("DC_STATIC_DATA_325", 0, DC_STATIC_DATA_items, 0, StaticDataDefaults325, nullptr,
                                true);
TKaDataClass DC_STATIC_DATA_540("DC_STATIC_DATA_540", 0, DC_STATIC_DATA_items, 0, StaticDataDefaults540, nullptr,
                                true);
TKaDataClass DC_STATIC_DATA_452("DC_STATIC_DATA_452", 0, DC_STATIC_DATA_items, 0, StaticDataDefaults452, nullptr,
                                true);
TKaDataClass DC_STATIC_DATA_640("DC_STATIC_DATA_640", 0, DC_STATIC_DATA_items, 0, StaticDataDefaults640, nullptr,
                                true);
TKaDataClass DC_STATIC_DATA_QZ("DC_STATIC_DATA_QZ", 0, DC_STATIC_DATA_items, 0, StaticDataDefaultsQZ, nullptr,
                               true);

namespace {

// The classes registered together, in this order. The bank's static data is among them, but its
// estimate class is not: the bank's type looks that one up by name.
TKaDataClass* const kReviewDataClasses[] = {
    &DC_REVIEW_DATA,     &DC_STATIC_DATA_178, &DC_STATIC_DATA_295, &DC_STATIC_DATA_279,
    &DC_STATIC_DATA_127, &DC_STATIC_DATA_173, &DC_STATIC_DATA_338, &DC_STATIC_DATA_325,
    &DC_STATIC_DATA_540, &DC_STATIC_DATA_452, &DC_STATIC_DATA_640, &DC_STATIC_DATA_QZ,
};

// Read with the decree index less one. The bank's class is left out, as it has no decree index.
TKaDataClass* const kStaticDataClasses[DECREE_COUNT] = {
    &DC_STATIC_DATA_178, &DC_STATIC_DATA_295, &DC_STATIC_DATA_279, &DC_STATIC_DATA_127, &DC_STATIC_DATA_173,
    &DC_STATIC_DATA_338, &DC_STATIC_DATA_325, &DC_STATIC_DATA_540, &DC_STATIC_DATA_452, &DC_STATIC_DATA_640,
};

}  // namespace

void RegisterReviewDataClasses()
{
    for (TKaDataClass* c : kReviewDataClasses)
        TKaDataClass::RegisterDataClass(c);
}

void UnregisterReviewDataClasses()
{
    // Runs backwards, so the classes leave in the opposite order to their registration.
    for (auto it = std::rbegin(kReviewDataClasses); it != std::rend(kReviewDataClasses); ++it)
        TKaDataClass::UnRegisterDataClass(*it);
}

// ---------------------------------------------------------------------------
// Review windows

TKaReviewWindowServices& ReviewWindowServices()
{
    static TKaReviewWindowServices services;
    return services;
}

// CreateReviewWindow takes no arguments, so the review and its data are handed over through the
// two pending slots before it is called. Each slot may be empty and its step is then skipped;
// without a creating slot the answer is null.
TKaForm* OpenReviewWindow(TKaReview* review)
{
    const TKaReviewWindowServices& shell = ReviewWindowServices();
    if (shell.SetPendingReview)
        shell.SetPendingReview(review);
    // Called for a null review too, with null data, so that the slot is not left with what an
    // earlier opening gave it.
    if (shell.SetPendingFormData)
        shell.SetPendingFormData(review ? review->GetReviewData() : nullptr, nullptr);
    TKaForm* window = shell.CreateReviewWindow ? shell.CreateReviewWindow() : nullptr;
    // Runs whether or not a window was made, so a callback must not count on one being there.
    if (review && review->ReviewType && review->ReviewType->NotifyCallback)
        review->ReviewType->NotifyCallback(review, 0);
    // Comes after the notification, so that the side bar is brought up to date with whatever the
    // callback changed.
    if (window && shell.UpdateSideBar)
        shell.UpdateSideBar(window, true);
    if (window && review && shell.TellStoredReading)
        shell.TellStoredReading(window, review);
    return window;
}

// These ten run the same steps; kWindowCallbacks lists them in the order of the decree index.
TKaForm* OpenReviewWindow178(TKaReview* review) { return OpenReviewWindow(review); }
TKaForm* OpenReviewWindow295(TKaReview* review) { return OpenReviewWindow(review); }
TKaForm* OpenReviewWindow279(TKaReview* review) { return OpenReviewWindow(review); }
TKaForm* OpenReviewWindow127(TKaReview* review) { return OpenReviewWindow(review); }
TKaForm* OpenReviewWindow173(TKaReview* review) { return OpenReviewWindow(review); }
TKaForm* OpenReviewWindow338(TKaReview* review) { return OpenReviewWindow(review); }
TKaForm* OpenReviewWindow325(TKaReview* review) { return OpenReviewWindow(review); }
TKaForm* OpenReviewWindow540(TKaReview* review) { return OpenReviewWindow(review); }
TKaForm* OpenReviewWindow452(TKaReview* review) { return OpenReviewWindow(review); }
TKaForm* OpenReviewWindow640(TKaReview* review) { return OpenReviewWindow(review); }

// The value callback of the decree types; the second parameter is there for the callback's
// signature and is not read. A null review gives 0, and a null alternative is passed over: prices
// 100 and 250 with a null between them give 350.
double SumAlternativePrices(TKaReview* review, TKaDataObject**)
{
    double sum = 0.0;
    if (!review)
        return sum;
    for (unsigned short i = 0; i < review->GetAlternativeCount(); ++i)
        if (TKaAlternative* a = review->GetAlternative(i))
            sum += a->GetPrice();
    return sum;
}

// ---------------------------------------------------------------------------
// The decree review types

namespace {

// Names built for the records live as long as the program: the records keep
// plain pointers to their texts.
const char* keep(const std::string& text)
{
    // A deque does not move its elements when one is added at the end, so pointers given out
    // earlier stay valid. A vector could move its strings as it grows and leave the records with
    // dead pointers.
    static std::deque<std::string> texts;
    // Looking for an equal text first means that a type built again after the registry was cleared
    // reuses its names instead of adding them once more.
    for (const std::string& t : texts)
        if (t == text)
            return t.c_str();
    texts.push_back(text);
    return texts.back().c_str();
}

const TKaReviewWindowCallback kWindowCallbacks[DECREE_COUNT] = {
    OpenReviewWindow178, OpenReviewWindow295, OpenReviewWindow279, OpenReviewWindow127, OpenReviewWindow173,
    OpenReviewWindow338, OpenReviewWindow325, OpenReviewWindow540, OpenReviewWindow452, OpenReviewWindow640,
};

// Read with the index less one, as are kWindowCallbacks, kStaticDataClasses and kStaticFlags; the
// four must keep the same order, or a type would get another decree's window, data or flags.
const char* const kReviewTypeNames[DECREE_COUNT] = {
    "REV_VYHLASKA178", "REV_VYHLASKA295", "REV_VYHLASKA279", "REV_VYHLASKA127", "REV_VYHLASKA173",
    "REV_VYHLASKA338", "REV_VYHLASKA325", "REV_VYHLASKA540", "REV_VYHLASKA452", "REV_VYHLASKA640",
};

// The variants of the buildings section by decree group, as id stems that
// the decree's number completes.
const char* const kBuildingsCommon[12] = {
    "Budova ", "Hala ",    "Ing stavba ", "Domek ",    "Chata ",    "Vedlejsi stavba ",
    "Garáž ",  "Studna ",  "Uprava ",     "Hrbitov ",  "Demolice ", "Jina stavba ",
};
// Offered from index 3 on. The closing space belongs to the stem, because the decree's number is
// joined on without a separator.
const char* const kFlats[4] = {"Byt v hale ", "Byt v budově ", "Byt domek ", "Nebyt domek "};
const char* const kMultiSystem = "Stavba z více konstrukčních systémů ";
const char* const kMultiPurpose = "Stavba s víceúčelovým užitím ";

// The stems for one decree, in the order the variants are offered. Indexes 1 and 2 get 13 (the 12
// common ones and the multi-system building), 3 to 5 get 18, 6 and 7 get 19 with the income
// method, 8 gets 21 with two comparison variants, and 9 and 10 get 22 with the chalet.
std::vector<std::string> buildingStems(unsigned char decreeIndex)
{
    std::vector<std::string> stems(std::begin(kBuildingsCommon), std::end(kBuildingsCommon));
    // The first two decrees end here, without the flats and the multi-purpose building.
    if (decreeIndex <= 2) {
        stems.push_back(kMultiSystem);
        return stems;
    }
    stems.insert(stems.end(), std::begin(kFlats), std::end(kFlats));
    // Index 8 is decree 540 and index 9 is decree 452: the flat and garage comparison starts with
    // the former, the chalet with the latter.
    if (decreeIndex >= 8) {
        stems.push_back("PorovAdminByt ");
        stems.push_back("PorovAdminGaraz ");
        if (decreeIndex >= 9)
            stems.push_back("PorovAdminChata ");
    }
    // The income method exists from 338/2001 on (its variants and its
    // template of 338/2001 and 325/2002 included): offered wherever it
    // applies, since the administrative income adjustment of the buildings
    // ends with 173/2000.
    if (decreeIndex >= 6)
        stems.push_back("Výnosová metoda ");
    stems.push_back(kMultiSystem);
    stems.push_back(kMultiPurpose);
    return stems;
}

// Appends the registered variants of the ids; an id nobody registered is
// left out of the choice and kept for the start-up check
// (CheckReviewTypeVariants).
void appendVariants(TKaMethodDesc* desc, const std::vector<std::string>& ids)
{
    // OwnVariantCaption gives a text for the three comparison stems and null for other ids, which
    // here means that the variant brings no caption of its own from this side.
    for (const std::string& id : ids)
        desc->AddVariantById(id.c_str(), OwnVariantCaption(id));
}

TFrame* decreeObjectsPage(TComponent* owner, TWinControl* parent)
{
    // Read when the page is opened, not when the type is built, so the slot may be filled after
    // RegisterReviewTypes. An empty slot gives no frame.
    TKaPageFactory slot = ReviewWindowServices().CreateObjectsPage;
    return slot ? slot(owner, parent) : nullptr;
}

// Needs d from 1 to DECREE_COUNT, because the tables are read at d - 1 without a test;
// GetDecreeReviewType checks the range first. Each call makes a new type with its own default
// data, sections and page.
TKaMReview* buildDecreeType(unsigned char d)
{
    const std::string number = DecreeNumberText(d);
    const std::string n = DecreeShortNumber(d);
    // The ids run from 129 for decree 178 to 138 for decree 640. The two joined texts are
    // temporaries and the record keeps plain pointers, hence keep().
    auto* type = new TKaMReview(128 + d, kReviewTypeNames[d - 1], keep("Vyhláška " + number + " Sb."),
                                keep("Ocenění dle vyhlášky Ministerstva Financí č." + number + " Sb."),
                                SumAlternativePrices, 0);
    type->TemplateName = "Vyhlaska";
    type->ReviewDataClass = &DC_REVIEW_DATA;
    type->DefaultReviewData = new TKaDataClassObject(&DC_REVIEW_DATA);
    // Ties the review data to its type: for index 6 this stores 134.
    type->DefaultReviewData->SetDword("Metodika", type->Id);
    type->StaticDataClass = kStaticDataClasses[d - 1];
    type->DefaultStaticData = new TKaDataClassObject(kStaticDataClasses[d - 1]);
    type->WindowCallback = kWindowCallbacks[d - 1];

    // One row for each section. The section stem and descriptor code get the decree's number in
    // the loop below, while the variants are already complete ids.
    struct SectionSpec {
        const char* sectionStem;
        const char* group;
        const char* caption;
        const char* descCode;
        std::vector<std::string> variants;
    };
    std::vector<std::string> buildings;
    for (const std::string& stem : buildingStems(d))
        buildings.push_back(stem + n);
    // The order of the rows is the order of the sections in the type. Index 1 has its own caption
    // for buildings and index 2 its own for water areas. The easement variant carries no number,
    // as the decrees share it.
    const SectionSpec sections[5] = {
        {"Objekty", "SG_OBJEKTY",
         d == 1 ? "Ocenění staveb nákladovým a výnosovým způsobem" : "Stavby oceněné nákladovým a výnosovým oceněním",
         "Ob", buildings},
        {"Pozemky", "SG_POZEMKY", "Ocenění pozemků", "Pz", {"Pozemky " + n}},
        {"Rybniky", "SG_RYBNIKY", d == 2 ? "Ocenění vodních ploch" : "Ocenění rybníků a vodních nádrží", "Ry",
         {"Rybnik " + n}},
        {"Porosty", "SG_POROSTY", "Ocenění trvalých porostů", "Pr", {"Porosty " + n}},
        {"Břemena", "SG_BREMENA", "Ocenění věcných břemen", "Br", {kSharedEasementVariantId}},
    };
    // Fetched once, so the five descriptors point to the same methodology.
    TKaMMethod* methodology = GetDecreeMethodology(d);
    for (const SectionSpec& entry : sections) {
        // The name is put together here and must go through keep(); the group and captions are
        // literals and can be passed as they are.
        auto* section = new TKaMSection(keep(entry.sectionStem + n), entry.group, entry.caption, entry.caption);
        auto* desc = new TKaMethodDesc(keep("Vyhl" + n + entry.descCode), "Administrativní cena", 0);
        desc->Methodology = methodology;
        desc->AlwaysUsed = 1;
        appendVariants(desc, entry.variants);
        section->Descriptors.push_back(desc);
        type->Sections.push_back(section);
    }
    // The one page of a decree review: its valued objects, each opened in
    // its own window from there.
    auto* page = new TKaReviewInterfaceItem();
    page->Factory = decreeObjectsPage;
    page->Caption = kDecreeObjectsPageCaption;
    page->PageId = DECREE_PAGE_OBJEKTY;
    page->IconFile = GetExeDir() + "Graphics/Stavba.ico";
    type->Pages.push_back(page);
    return type;
}

// A built type with the registry generation it belongs to. The pointer may be used while the two
// generations agree; the initial null makes the first request build the type.
struct TypeSlot {
    TKaMReview* type = nullptr;
    unsigned generation = 0;
};

TypeSlot gDecreeTypes[DECREE_COUNT];

}  // namespace

// Gives the type of a decree, building it at the first request and again after the registry was
// cleared. An index outside 1 to DECREE_COUNT gives null.
TKaMReview* GetDecreeReviewType(unsigned char decreeIndex)
{
    if (decreeIndex < 1 || decreeIndex > DECREE_COUNT)
        return nullptr;
    // A reference, so that the new type and its generation are written back to the table and not
    // to a copy.
    TypeSlot& slot = gDecreeTypes[decreeIndex - 1];
    // A registry cleared since the type was built has deleted it.
    if (slot.type && slot.generation == TKaRegReviewHierarchy::Generation())
        return slot.type;
    slot.type = buildDecreeType(decreeIndex);
    slot.generation = TKaRegReviewHierarchy::Generation();
    return slot.type;
}

// Named ways to the ten indexes. The pointer can change once the registry has been cleared, so ask
// again instead of keeping it across a clearing.
TKaMReview* GetReviewTypeVyhlaska178() { return GetDecreeReviewType(1); }
TKaMReview* GetReviewTypeVyhlaska295() { return GetDecreeReviewType(2); }
TKaMReview* GetReviewTypeVyhlaska279() { return GetDecreeReviewType(3); }
TKaMReview* GetReviewTypeVyhlaska127() { return GetDecreeReviewType(4); }
TKaMReview* GetReviewTypeVyhlaska173() { return GetDecreeReviewType(5); }
TKaMReview* GetReviewTypeVyhlaska338() { return GetDecreeReviewType(6); }
TKaMReview* GetReviewTypeVyhlaska325() { return GetDecreeReviewType(7); }
TKaMReview* GetReviewTypeVyhlaska540() { return GetDecreeReviewType(8); }
TKaMReview* GetReviewTypeVyhlaska452() { return GetDecreeReviewType(9); }
TKaMReview* GetReviewTypeVyhlaska640() { return GetDecreeReviewType(10); }

// Calling it again while the registry's generation is unchanged builds no second set of decree
// types: the getters hand back what they hold.
void RegisterReviewTypes()
{
    // Comes first because building a type creates its default data objects, and the sub-classes
    // filled in late must be in place by then.
    ResolveLateSubClasses();
    for (unsigned char d = 1; d <= DECREE_COUNT; ++d)
        GetDecreeReviewType(d);
    // Gives null, which is ignored here, until the bank's data model has given its behaviour.
    GetReviewTypeQuorvia();
}

// Gathers the variant ids that found no registered variant, in two passes: first through the
// sections of the registered types, which tells the type concerned, then through the full list of
// descriptors for those no section holds. Types not yet built are not seen, so it belongs after
// RegisterReviewTypes.
std::vector<TKaMissingVariant> FindMissingVariants()
{
    std::vector<TKaMissingVariant> missing;
    for (const TKaMReview* type : TKaRegReviewHierarchy::Instance().Reviews) {
        if (!type)
            continue;
        for (const TKaMSection* section : type->Sections) {
            if (!section)
                continue;
            for (const TKaMethodDesc* desc : section->Descriptors) {
                if (!desc)
                    continue;
                // One entry for each id. A descriptor held by several sections is reported for
                // each of them.
                for (const std::string& id : desc->MissingVariantIds)
                    missing.push_back({type, desc, id});
            }
        }
    }
    // Descriptors that no section lists (the valuation units' own, for the
    // parts of a flat or of a multi-purpose building, say).
    for (const TKaMethodDesc* desc : TKaRegReviewHierarchy::Instance().MethodDescs) {
        if (!desc || desc->MissingVariantIds.empty())
            continue;
        // Compares descriptors by address with what was gathered so far. A descriptor with two
        // missing ids already has two entries from the first pass and is skipped here, and one
        // that stands twice in this list is taken once.
        bool listed = false;
        for (const TKaMissingVariant& m : missing)
            listed = listed || m.Descriptor == desc;
        if (!listed)
            for (const std::string& id : desc->MissingVariantIds)
                missing.push_back({nullptr, desc, id});
    }
    return missing;
}

// Throws if any descriptor names a variant that nobody registered, and returns quietly otherwise.
// The whole list goes into one message, so a single start shows every missing id.
void CheckReviewTypeVariants()
{
    const std::vector<TKaMissingVariant> missing = FindMissingVariants();
    if (missing.empty())
        return;
    TKaString text;
    for (const TKaMissingVariant& m : missing) {
        // Puts the line break between entries, so the text neither starts nor ends with one.
        if (!text.IsEmpty())
            text += "\n";
        // An entry reads as the id in square brackets, then the descriptor's name and the type's
        // name in round ones: [id] (descriptor, type). A descriptor without a name leaves its
        // place empty.
        text += TKaString("neexistující identifikátor varianty metody [") + m.Id.c_str() + "] (" +
                (m.Descriptor && m.Descriptor->Name ? m.Descriptor->Name : "");
        if (m.Review && m.Review->Name)
            text += TKaString(", ") + m.Review->Name;
        text += ")";
    }
    KA_THROW(text);
}

// Gives the caption for a variant id that starts with one of the three comparison stems, and null
// for other ids. The texts are literals, so the pointer stays valid without keep().
const char* OwnVariantCaption(const std::string& id)
{
    // The comparison method's flat, garage and chalet share their captions
    // with the cost method's: in a list of variants they are told apart.
    static const struct {
        const char* stem;
        const char* caption;
    } kOwnCaptions[] = {
        {"PorovAdminByt ", "Byt - porovnávací metoda"},
        {"PorovAdminGaraz ", "Garáž - porovnávací metoda"},
        {"PorovAdminChata ", "Chata - porovnávací metoda"},
    };
    // rfind with position 0 tests the start of the id and nothing further on. "PorovAdminByt 540"
    // matches the first stem whatever number follows, while "Byt v hale 540" matches none and
    // gives null.
    for (const auto& own : kOwnCaptions)
        if (id.rfind(own.stem, 0) == 0)
            return own.caption;
    return nullptr;
}
