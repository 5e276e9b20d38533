// The review tree, the review-type catalogue, the review data classes with
// the address formatting, and the .pos body.
#include "model/Posudek.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "Kalix/core/Validate.h"

// ---------------------------------------------------------------------------
// Catalogue

TKaRegReviewHierarchy& TKaRegReviewHierarchy::Instance()
{
    // Made on first use, so the valuation modules' static variants can
    // register whatever the order of static initialisation.
    static TKaRegReviewHierarchy registry;
    return registry;
}

namespace {

// Compares two catalogue keys byte by byte, so case matters. A null key equals nothing, not even
// another null, which keeps entries registered without a key out of every lookup.
bool sameKey(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    return std::strcmp(a, b) == 0;
}

// Linear search shared by the catalogue lookups; keyOf picks the field that serves as the key.
// Null entries are passed over, and with two entries of the same key the one earlier in the list
// is returned. A null key finds nothing.
template <class T, class Key>
T* findByKey(const std::vector<T*>& list, const char* key, Key keyOf)
{
    if (!key)
        return nullptr;
    for (T* r : list)
        if (r && sameKey(keyOf(r), key))
            return r;
    return nullptr;
}

}  // namespace

// Looks a review type up by Name, the same text that TKaReview::Write puts into the file and
// TKaReview::Read uses to find the type again. Renaming a registered type therefore makes the
// files that carry the old name unreadable.
TKaMReview* TKaRegReviewHierarchy::FindReview(const char* name)
{
    return findByKey(Instance().Reviews, name, [](TKaMReview* r) { return r->Name; });
}

// Searches the sections of the whole catalogue. The member of the same name in TKaMReview searches
// only the sections of that one review type, and it is the one used when an object is attached to
// its review.
TKaMSection* TKaRegReviewHierarchy::FindSection(const char* uniqueName)
{
    return findByKey(Instance().Sections, uniqueName, [](TKaMSection* s) { return s->UniqueName; });
}

// Name is the key that TKaMethod::Write stores for the descriptor, so it has to stay unchanged for
// as long as files that mention it are to be opened.
TKaMethodDesc* TKaRegReviewHierarchy::FindMethodDesc(const char* name)
{
    return findByKey(Instance().MethodDescs, name, [](TKaMethodDesc* d) { return d->Name; });
}

// Id is the link both from descriptors (AddVariantById) and from stored methods (TKaMethod::Read)
// to the variant. A null result is an ordinary answer here; the callers decide whether it is an
// error.
TKaMVariant* TKaRegReviewHierarchy::FindVariant(const char* id)
{
    return findByKey(Instance().Variants, id, [](TKaMVariant* v) { return v->Id; });
}

// Empties the catalogue, each list from its newest entry to its oldest, with the review types
// first and the variants last, so that what refers to an entry goes before the entry. Pointers to
// deleted entries kept in a review tree (ReviewType, Section, Descriptor) are dangling afterwards,
// so no tree may be used past this call.
void TKaRegReviewHierarchy::Clear()
{
    TKaRegReviewHierarchy& r = Instance();
    for (auto it = r.Reviews.rbegin(); it != r.Reviews.rend(); ++it)
        delete *it;
    r.Reviews.clear();
    for (auto it = r.Sections.rbegin(); it != r.Sections.rend(); ++it)
        delete *it;
    r.Sections.clear();
    for (auto it = r.MethodDescs.rbegin(); it != r.MethodDescs.rend(); ++it) {
        // The descriptor's items are deleted here, before the descriptor that lists them; after
        // the next statement the list could no longer be reached.
        for (TKaMethodDescItem* item : (*it)->Items)
            delete item;
        delete *it;
    }
    r.MethodDescs.clear();
    for (auto it = r.Methodologies.rbegin(); it != r.Methodologies.rend(); ++it)
        delete *it;
    r.Methodologies.clear();
    // Only variants marked Owned were handed over to the catalogue. The others, such as the static
    // variants of the valuation modules, end with their own storage, and deleting them here would
    // be undefined behaviour.
    for (auto it = r.Variants.rbegin(); it != r.Variants.rend(); ++it)
        if ((*it)->Owned)
            delete *it;
    r.Variants.clear();
    // The counter moves on with each clearing, so a generation number remembered earlier no longer
    // matches the catalogue.
    ++r.m_generation;
}

// Constructing a variant enters it in the catalogue, so its address must stay valid for as long as
// the catalogue can be searched. The owned argument decides whether Clear deletes it or leaves it
// alone.
TKaMVariant::TKaMVariant(const char* id, unsigned short kind, unsigned short secondCode, const char* caption,
                         const char* longCaption, const char* templateName, unsigned char decreeIndex,
                         TKaDataClass* inputClass, TKaDataClass* resultClass, TKaVariantCheckCallback check,
                         TKaVariantFrameFactory frame, TKaVariantCalculation calculation, unsigned char owned,
                         std::uint32_t value)
    : Id(id),
      Caption(caption),
      LongCaption(longCaption),
      TemplateName(templateName),
      Kind(kind),
      SecondCode(secondCode),
      DecreeIndex(decreeIndex),
      Owned(owned),
      InputClass(inputClass),
      ResultClass(resultClass),
      Check(check),
      FrameFactory(frame),
      Calculation(calculation),
      Value(value)
{
    TKaRegReviewHierarchy::Instance().AddVariant(this);
}

// Kind is more than a label: kindOf compares it to decide which old method hands its variant and
// data to a new one when an object changes its section.
TKaMMethod::TKaMMethod(const char* name, unsigned short kind, const char* caption)
    : Name(name), Caption(caption), Kind(kind)
{
    TKaRegReviewHierarchy::Instance().AddMethodology(this);
}

TKaMethodDesc::TKaMethodDesc(const char* name, const char* caption, int value)
    : Name(name), Caption(caption), Value(value)
{
    TKaRegReviewHierarchy::Instance().AddMethodDesc(this);
}

// Differs from the constructor above only in recording a decree code; the other form leaves
// DecreeCode at the default of its declaration.
TKaMethodDesc::TKaMethodDesc(unsigned char decreeCode, const char* name, const char* caption, int value)
    : Name(name), Caption(caption), DecreeCode(decreeCode), Value(value)
{
    TKaRegReviewHierarchy::Instance().AddMethodDesc(this);
}

// Adds a variant with captions that hold for this descriptor only. If two variants were appended
// directly before, both caption lists are first padded to two null entries, so the new captions
// land at index 2, the index of the new variant.
void TKaMethodDesc::AddVariant(TKaMVariant* variant, const char* caption, const char* longCaption)
{
    // The caption lists run parallel to the variants; variants appended
    // directly before get no caption of their own.
    VariantCaptions.resize(Variants.size(), nullptr);
    VariantLongCaptions.resize(Variants.size(), nullptr);
    Variants.push_back(variant);
    VariantCaptions.push_back(caption);
    VariantLongCaptions.push_back(longCaption);
}

// Adds a variant by its catalogue id. An unknown id does not stop the set-up: it is noted in
// MissingVariantIds and null is returned, so a descriptor may end up with fewer variants than were
// asked for, even with none, which SetDescriptor and SetSection then refuse.
TKaMVariant* TKaMethodDesc::AddVariantById(const char* id, const char* caption, const char* longCaption)
{
    TKaMVariant* variant = TKaRegReviewHierarchy::FindVariant(id);
    if (!variant) {
        MissingVariantIds.emplace_back(id ? id : "");
        return nullptr;
    }
    // Without a caption the variant goes into Variants alone, leaving the caption lists shorter.
    // That is allowed: the next AddVariant pads them, and VariantCaption checks their size and
    // falls back to the variant's own caption.
    if (caption)
        AddVariant(variant, caption, longCaption);
    else
        Variants.push_back(variant);
    return variant;
}

// Compares addresses, not ids, and returns the position in Variants or -1. The position also
// indexes the caption lists.
int TKaMethodDesc::IndexOfVariant(const TKaMVariant* variant) const
{
    for (std::size_t i = 0; i < Variants.size(); ++i)
        if (Variants[i] == variant)
            return static_cast<int>(i);
    return -1;
}

// Takes the descriptor's own caption first, then the caption of the variant itself, then an empty
// text for an index out of range. The caption list is tested against its own size because it may
// be shorter than Variants.
const char* TKaMethodDesc::VariantCaption(std::size_t index) const
{
    if (index < VariantCaptions.size() && VariantCaptions[index])
        return VariantCaptions[index];
    if (index < Variants.size() && Variants[index])
        return Variants[index]->Caption;
    return "";
}

TKaMSection::TKaMSection(const char* uniqueName, const char* groupId, const char* caption, const char* caption2)
    : UniqueName(uniqueName), Caption(caption), Caption2(caption2), GroupId(groupId)
{
    TKaRegReviewHierarchy::Instance().AddSection(this);
}

// Folds each run of line breaks and blanks into one blank and drops those at both ends: "Popis\r\n
// objektu " becomes "Popis objektu". Leading blanks vanish because nothing is added while the text
// is empty; a trailing run leaves one blank, which the last loop removes. Tabs are kept as they
// are. A null Caption gives an empty text.
std::string TKaReviewInterfaceItem::CaptionOnOneLine() const
{
    std::string text;
    for (const char* c = Caption ? Caption : ""; *c; ++c) {
        const bool blank = *c == '\r' || *c == '\n' || *c == ' ';
        if (!blank)
            text += *c;
        else if (!text.empty() && text.back() != ' ')
            text += ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

TKaMReview::TKaMReview(std::uint32_t id, const char* name, const char* shortCaption, const char* longCaption,
                       TKaReviewValueCallback value, int)
    : Id(id), Name(name), ShortCaption(shortCaption), LongCaption(longCaption), ValueCallback(value)
{
    TKaRegReviewHierarchy::Instance().AddReview(this);
}

// The review type owns its default data and its pages, which therefore must have been made with
// new. The sections are not deleted here, since they are catalogue entries of their own and Clear
// deletes them.
TKaMReview::~TKaMReview()
{
    delete DefaultReviewData;
    delete DefaultStaticData;
    for (TKaReviewInterfaceItem* page : Pages)
        delete page;
}

// Finds a section of this review type by its unique name, the value an object keeps under "Section
// id". Null means that the type has no such section.
TKaMSection* TKaMReview::FindSection(const char* uniqueName) const
{
    return findByKey(Sections, uniqueName, [](TKaMSection* s) { return s->UniqueName; });
}

// The group id is what corresponding sections of different review types have in common.
// SetReviewType uses it to carry an object over to another type. When several sections share a
// group, the first in the type's list is taken.
TKaMSection* TKaMReview::FindSectionByGroup(const char* groupId) const
{
    return findByKey(Sections, groupId, [](TKaMSection* s) { return s->GroupId; });
}

// ---------------------------------------------------------------------------
// Review data classes

namespace {

void InitObjTmp(TKaDataClassObject* o)
{
    o->SetBool("Tisk popis", true);
    o->SetByte("idx", 1);
    o->SetByte("index", 1);
}

void InitAdresa(TKaDataClassObject* o)
{
    o->SetString("Stat", TKaString());
    o->SetDword("TypBudovy", 2);
}

// Start values of an owner record. Both share numbers begin at 1, and the two nested address
// objects are created at once, so they are present before anything is entered.
void InitLvVlastnik(TKaDataClassObject* o)
{
    o->SetDword("TypVlastnictviCode", 0);
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 1);
    o->CreateDataObject("Vlastnik");
    o->CreateDataObject("Vlastnik 2");
}

void InitLvCastStavby(TKaDataClassObject*) {}

void InitLvStavba(TKaDataClassObject* o)
{
    o->SetDword("Idx", 0);
    o->SetDword("TypStavbyCode", 2);
    o->SetBool("IsUsed", true);
    o->SetByte("IsPomocnaIdent", 1);
}

void InitLvPozemek(TKaDataClassObject* o)
{
    o->SetBool("IsUsed", true);
    o->SetDword("Vymera", 0);
    o->SetByte("IsPomocnaIdent", 1);
}

void InitLvJednotka(TKaDataClassObject* o)
{
    o->SetDword("TypStavbyCode", 0);
    o->SetDword("TypJednotkyCode", 0);
    o->SetByte("IsPomocnaIdent", 1);
    o->SetBool("IsUsed", true);
    o->SetDword("SPodil 1", 1);
    o->SetDword("SPodil 2", 1);
    o->SetDword("SPodil P1", 1);
    o->SetDword("SPodil P2", 1);
    o->SetBool("SPodil dtto", true);
}

void InitPart(TKaDataClassObject* o)
{
    o->SetDword("Id", 1);
    o->SetDouble("Korekce KP", 0.0);
    o->SetDouble("Koeficient K5", 1.0);
    o->SetByte("Index K5", 0);
    o->SetByte("Region", 11);
    o->SetByte("Okres", 0);
    o->SetByte("Prirazka ZP", 0);
    o->SetDword("Obec", 554782);
    o->SetDword("KU", 0xFFFFFFFFu);
    o->SetDword("Kód KU", 0xFFFFFFFFu);
    // "Kód obce" repeats the number given to "Obec", and "Kód KU" the one given to "KU", so the
    // two pairs start out equal. A change of one default has to be made in its partner as well.
    o->SetDword("Kód obce", 554782);
    o->SetString("Kód okres", "CZ0110");
    o->SetString("Kód region", "CZ011");
    o->SetBool("Is VPodil", false);
    o->SetDword("Podil 1", 1);
    o->SetDword("Podil 2", 1);
    o->SetDword("SPodilS 1", 1);
    o->SetDword("SPodilS 2", 1);
    o->SetDword("SPodilP 1", 1);
    o->SetDword("SPodilP 2", 1);
    o->SetBool("Is prirazka ZP", true);
    o->SetBool("Is auto STP", true);
    o->CreateDataObject("Nemovitost");
}

void InitAlternative(TKaDataClassObject* o) { o->SetByte("Status", 0); }

// Start values of an object's data: the first part, method and variant, and in use. "Variant
// index" is worked out again from the first method when an object is read, see TKaObject::Read.
void InitObject(TKaDataClassObject* o)
{
    o->SetWord("Part index", 0);
    o->SetWord("Method index", 0);
    o->SetWord("Variant index", 0);
    o->SetBool("Is used", true);
}

// DC_OBJ_TMP: 6
DataItem DC_OBJ_TMP_items[] = {
    {"Object", DT_BASIC, 0, 0, 0, 0, nullptr},
    {"Method", DT_BASIC, 0, 0, 0, 0, nullptr},
    {"Tisk popis", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"idx", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"index", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"StavSB", DT_STRING, 0, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_ADRESA: 18
DataItem DC_ADRESA_items[] = {
    {"Osloveni", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Spolecnost", DT_STRING, 0, 0, 0, 1, nullptr},
    {"ICO", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Titul pred", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Titul za", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Jmeno", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Prijmeni", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Ulice", DT_STRING, 0, 0, 0, 1, nullptr},
    {"TypBudovy", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"CP", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CO", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Mesto", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CastObce", DT_STRING, 0, 0, 0, 1, nullptr},
    {"PSC", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Okres", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Stat", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Telefon", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_LV_VLASTNIK: 28
DataItem DC_LV_VLASTNIK_items[] = {
    {"Index", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Idx", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"SJMIdx1", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"SJMIdx2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Id", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Id Vlastnik 1", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Id Vlastnik 2", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IdSJM", DT_STRING, 0, 0, 0, 1, nullptr},
    {"TypVlastnictvi", DT_STRING, 0, 0, 0, 1, nullptr},
    {"TypVlastnictviCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"NazevSJM", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Adresa", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Adresa 2", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Vlastnik", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Vlastnik 2", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Podil 1", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Podil 2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Podil", DT_STRING, 0, 0, 0, 1, nullptr},
    {"AutoSJM", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IsUsed", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IsManual", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IsValidated", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"FO", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"PO", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"SJM", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Vlastnik txt", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Vlastnik2 txt", DT_STRING, 0, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_LV_CAST_STAVBY: 1
DataItem DC_LV_CAST_STAVBY_items[] = {
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_KREF: 1
DataItem DC_QZ_KREF_items[] = {
    {"Id", DT_DWORD, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_QZ_LVJEDN: 45
DataItem DC_QZ_LVJEDN_items[] = {
    {"IdxLV", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"IdJedKN", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IdBudKN", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CisloStavby", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CisloJednotky", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Podil 1", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Podil 2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Podil P1", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Podil P2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Orientace", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"ObvCenaStav", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"ObvCenaBud", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"NabyvCena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"PlochaJednotky", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"PlochaBalkonu", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"PlochaOstatni", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"PlochaVedlejsi", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"CenaJednotky", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"CenaBalkonu", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"CenaOstatni", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"CenaVedlejsi", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"CisloPodlazi", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"PopisRekon", DT_STRING, 0, 0, 0, 1, nullptr},
    {"RokDilciRekon", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"RokCelkRekon", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"TechnickyStav", DT_BOOK_CODE, 0, 0, 0, 1, nullptr},
    {"PopisTypJed", DT_STRING, 0, 0, 0, 1, nullptr},
    {"PocetPokoju", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"PocetKuchyni", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"KuchynKout", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Opotrebeni", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"PocetGarazi", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"CenaGarazi", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"PopisDispozice", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Ocenovano", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"PomocnaIdent", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IsPomocnaIdent", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"ZpusobVyuzitiCode", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"DilciRekonstrukce", DT_LIST, &DC_QZ_KREF, 0, 0, 0, nullptr},
    {"Vytapeni", DT_BOOK_CODE, 0, 0, 0, 0, nullptr},
    {"RokKolaudace", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"JednCenaZP", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Mistnosti", DT_LIST, nullptr, 0, 0, 0, nullptr},
    {"Predzahradka vymera", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Predzahradka cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_LV_STAVBA: 59
DataItem DC_LV_STAVBA_items[] = {
    {"Index", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Idx", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"IdxLV", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Id", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Obec", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"CastObce", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CastObceCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"TypStavby", DT_STRING, 0, 0, 0, 1, nullptr},
    {"TypStavbyCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"ZpusobVyuzitiCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"ZpusobVyuziti", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CP", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CPAll", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IsUsed", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IsManual", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IsValidated", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"CastiBudovy", DT_LIST, &DC_LV_CAST_STAVBY, 0, 0, 1, nullptr},
    {"IdLV", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IdParcela", DT_STRING, 0, 0, 0, 1, nullptr},
    {"PomocnaIdent", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IsPomocnaIdent", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"NaPozemkuPC", DT_STRING, 0, 0, 0, 1, nullptr},
    {"TypRadBudovy", DT_BYTE, 0, 0, 0, 0, nullptr},
    {"TypStavu", DT_STRING, 0, 0, 0, 0, nullptr},
    {"RokKolaudace", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"TechnickyStav", DT_BOOK_CODE, 0, 0, 0, 0, nullptr},
    {"Opotrebeni", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Rozestavenost", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PodlaziPP", DT_WORD, 0, 0, 0, 0, nullptr},
    {"PodlaziNP", DT_WORD, 0, 0, 0, 0, nullptr},
    {"PocetBytJed", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"PocetNebytJed", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"PocetSekci", DT_WORD, 0, 0, 0, 0, nullptr},
    {"Zavady", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Konstrukce", DT_BOOK_CODE, 0, 0, 0, 0, nullptr},
    {"PopisKonstrukce", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Vytapeni", DT_BOOK_CODE, 0, 0, 0, 0, nullptr},
    {"Poznamka", DT_STRING, 0, 0, 0, 0, nullptr},
    {"TypBudovy", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"PopisTypJed", DT_STRING, 0, 0, 0, 1, nullptr},
    {"RokDilciRekon", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"RokCelkRekon", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"DilciRekonstrukce", DT_LIST, &DC_QZ_KREF, 0, 0, 0, nullptr},
    {"Pozemky", DT_LIST, &DC_QZ_KREF, 0, 0, 0, nullptr},
    {"JednCena", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ObestProstor", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"ZastPlocha1NP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PlochaObyt", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PlochaNebyt", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PodilByt", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PodilNebyt", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"UzitnaPlocha", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"PocetGarazi", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"CenaGarazi", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"SummaSPodil", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"SummaSPodilP", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"Jednotky", DT_LIST, &DC_QZ_LVJEDN, 0, 0, 0, nullptr},
    {"JednCenaZP", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Mistnosti", DT_LIST, nullptr, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_LV_POZEMEK: 35
DataItem DC_LV_POZEMEK_items[] = {
    {"Index", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Idx", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"IdxLV", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Id", DT_STRING, 0, 0, 0, 1, nullptr},
    {"PCKmen", DT_STRING, 0, 0, 0, 1, nullptr},
    {"PCPoddeleni", DT_STRING, 0, 0, 0, 1, nullptr},
    {"PCDil", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Parcelní číslo", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IsUsed", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IsManual", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IsValidated", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Vymera", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"CislovaniCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Cislovani", DT_STRING, 0, 0, 0, 1, nullptr},
    {"TypParcelyCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"TypParcely", DT_STRING, 0, 0, 0, 1, nullptr},
    {"PuvodParcelyCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"PuvodParcely", DT_STRING, 0, 0, 0, 1, nullptr},
    {"DruhPozemkuCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"DruhPozemku", DT_STRING, 0, 0, 0, 1, nullptr},
    {"ZpusobVyuzitiCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"ZpusobVyuziti", DT_STRING, 0, 0, 0, 1, nullptr},
    {"UrceniVymeryCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"UrceniVymery", DT_STRING, 0, 0, 0, 1, nullptr},
    {"PomocnaIdent", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IsPomocnaIdent", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Obec", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Původ", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"IdLV", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IdStavba", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Stavba", DT_STRING, 0, 0, 0, 1, nullptr},
    {"StavbaIdx", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Kód KU", DT_DWORD, 0, 0, 0, 0, nullptr},
    {"CenaS", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {"CenaB", DT_DOUBLE, 0, 0, 0, 0, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_LV_JEDNOTKA: 36
DataItem DC_LV_JEDNOTKA_items[] = {
    {"Index", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Idx", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"IdxLV", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Id", DT_STRING, 0, 0, 0, 1, nullptr},
    {"KU", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Obec", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"CastObce", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CastObceCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"TypStavby", DT_STRING, 0, 0, 0, 1, nullptr},
    {"TypStavbyCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"TypJednotky", DT_STRING, 0, 0, 0, 1, nullptr},
    {"TypJednotkyCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"ZpusobVyuzitiCode", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"ZpusobVyuziti", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CP", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CPAll", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CisloStavby", DT_STRING, 0, 0, 0, 1, nullptr},
    {"CisloJednotky", DT_STRING, 0, 0, 0, 1, nullptr},
    {"SPodil 1", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"SPodil 2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"SPodil P1", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"SPodil P2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"SPodil dtto", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Podil", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IsUsed", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IsManual", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IsValidated", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"IsStavbaRozestav", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"PomocnaIdent", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IsPomocnaIdent", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"CastiBudovy", DT_LIST, &DC_LV_CAST_STAVBY, 0, 0, 1, nullptr},
    {"IdLV", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IdParcela", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IdStavba", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Stavba", DT_STRING, 0, 0, 0, 1, nullptr},
    {"StavbaIdx", DT_DWORD, 0, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_PART: 53
DataItem DC_PART_items[] = {
    {"Idx", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Id", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"IdKN", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Název", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Poznámka", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Nemovitost", DT_DATA_OBJECT, &DC_ADRESA, 0, 0, 1, nullptr},
    {"Koeficient K5", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Index K5", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Stat", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Region", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Okres", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Obec", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"KU", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Kód KU", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Kód obce", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Kód okres", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Kód region", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Korekce KP", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Počet obyvatel", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Prirazka ZP", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Auto cena STP", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Is prirazka ZP", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Is auto STP", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Is VPodil", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Podil 1", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Podil 2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Region txt", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Okres txt", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Obec txt", DT_STRING, 0, 0, 0, 0, nullptr},
    {"KU TXT", DT_STRING, 0, 0, 0, 0, nullptr},
    {"Ulice", DT_STRING, 0, 0, 0, 1, nullptr},
    {"ČO", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Cena ZPoz", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Cena SPoz", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Is satelit", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Datum započtení", DT_STRING, 0, 0, 0, 1, nullptr},
    {"LVStavba", DT_STRING, 0, 0, 0, 1, nullptr},
    {"LVPozemek", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IdLVStavba", DT_STRING, 0, 0, 0, 1, nullptr},
    {"IdLVPozemek", DT_STRING, 0, 0, 0, 1, nullptr},
    {"LVIdxStavba", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"LVIdxPozemek", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"SPodilS 1", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"SPodilS 2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"SPodilP 1", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"SPodilP 2", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"DttoLV", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"DttoPodil", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"IsValidated", DT_BOOL, 0, 0, 0, 0, nullptr},
    {"Vlastnici", DT_LIST, &DC_LV_VLASTNIK, 0, 0, 1, nullptr},
    {"Stavby", DT_LIST, &DC_LV_STAVBA, 0, 0, 1, nullptr},
    {"Pozemky", DT_LIST, &DC_LV_POZEMEK, 0, 0, 1, nullptr},
    {"Jednotky", DT_LIST, &DC_LV_JEDNOTKA, 0, 0, 1, nullptr},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_ALTERNATIVE: 3
DataItem DC_ALTERNATIVE_items[] = {
    {"Name", DT_STRING, 0, 0, 0, 1, "Název alternativy"},
    {"Description", DT_RICH_TEXT, 0, 0, 0, 1, "Komentář k alternativě"},
    {"Status", DT_BYTE, 0, 0, 0, 1, "Zařazení části [současný stav/budoucí stav/bez zařazení]"},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};
// DC_OBJECT: 7
DataItem DC_OBJECT_items[] = {
    {"Name", DT_STRING, 0, 0, 0, 1, "Název objektu"},
    {"Description", DT_RICH_TEXT, 0, 0, 0, 1, "Popis objektu"},
    {"Part index", DT_WORD, 0, 0, 0, 1, "Index části do které objekt patří"},
    {"Method index", DT_WORD, 0, 0, 0, 0, "Index do seznamu možných metod ocenění objektu"},
    {"Variant index", DT_WORD, 0, 0, 0, 0, "Index do seznamu možných variant metody"},
    {"Section id", DT_STRING, 0, 0, 0, 1, "Identifikátor sekce do které objekt patří"},
    {"Is used", DT_BOOL, 0, 0, 0, 1, "Metoda je použitá v ocenění"},
    {nullptr, DT_NONE, 0, 0, 0, 0, nullptr},
};

}  // namespace

// Registered in this order; destroyed in the reverse order at exit.
TKaDataClass DC_OBJ_TMP("DC_OBJ_TMP", 0, DC_OBJ_TMP_items, 0, InitObjTmp, nullptr, true);
TKaDataClass DC_ADRESA("DC_ADRESA", 0, DC_ADRESA_items, 0, InitAdresa, nullptr, true);
TKaDataClass DC_LV_VLASTNIK("DC_LV_VLASTNIK", 0, DC_LV_VLASTNIK_items, 0, InitLvVlastnik, nullptr, true);
TKaDataClass DC_LV_CAST_STAVBY("DC_LV_CAST_STAVBY", 0, DC_LV_CAST_STAVBY_items, 0, InitLvCastStavby, nullptr,
                               true);
// This class and DC_QZ_LVJEDN are given no initialiser, so a new record of either gets no start
// values from the functions above.
TKaDataClass DC_QZ_KREF("DC_QZ_KREF", 0, DC_QZ_KREF_items, 0, nullptr, nullptr, true);
TKaDataClass DC_QZ_LVJEDN("DC_QZ_LVJEDN", 0, DC_QZ_LVJEDN_items, 0, nullptr, nullptr, true);
TKaDataClass DC_LV_STAVBA("DC_LV_STAVBA", 0, DC_LV_STAVBA_items, 0, InitLvStavba, nullptr, true);
TKaDataClass DC_LV_POZEMEK("DC_LV_POZEMEK", 0, DC_LV_POZEMEK_items, 0, InitLvPozemek, nullptr, true);
TKaDataClass DC_LV_JEDNOTKA("DC_LV_JEDNOTKA", 0, DC_LV_JEDNOTKA_items, 0, InitLvJednotka, nullptr, true);
TKaDataClass DC_PART("DC_PART", 0, DC_PART_items, 0, InitPart, nullptr, true);
TKaDataClass DC_ALTERNATIVE("DC_ALTERNATIVE", 0, DC_ALTERNATIVE_items, 0, InitAlternative, nullptr, true);
TKaDataClass DC_OBJECT("DC_OBJECT", 0, DC_OBJECT_items, 0, InitObject, nullptr, true);

// The two "Mistnosti" lists are declared without an element class; it is looked up by name here
// and filled in. Until this has run with DC_JEDNOTKA registered, they stay without one. Calling it
// early does nothing, and calling it again is harmless, because an entry that already has its
// class is skipped.
void ResolveLateSubClasses()
{
    TKaDataClass* rooms = TKaDataClass::FindDataClass("DC_JEDNOTKA");
    if (!rooms)
        return;
    for (DataItem* table : {DC_QZ_LVJEDN_items, DC_LV_STAVBA_items}) {
        // The walk ends at the entry with the null name, so each item table must keep that
        // terminator as its last row.
        for (DataItem* item = table; item->name; ++item)
            if (item->type == DT_LIST && std::strcmp(item->name, "Mistnosti") == 0 && !item->sub.Class())
                item->sub = DataItemSub(rooms);
    }
}

// ---------------------------------------------------------------------------
// Address formatting

namespace {

// Gives an empty text for a null object, which is why the formatting functions below accept a null
// address and then return an empty text.
TKaString itemText(TKaDataObject* o, const char* name)
{
    return o ? TKaString(o->GetString(name)) : TKaString();
}

// Puts a blank only between two non-empty parts, so missing parts leave neither a leading nor a
// doubled blank.
void joinBlank(TKaString& out, const TKaString& part)
{
    if (part.IsEmpty())
        return;
    if (!out.IsEmpty())
        out += ' ';
    out += part;
}

}  // namespace

// Joins the parts in the order of speaking. With "Osloveni" empty, "Titul pred" = "Ing.", "Jmeno"
// = "A" and "Prijmeni" = "B" the result is "Ing. A B". The title after the name ("Titul za") is
// not part of it.
TKaString FormatPersonName(TKaDataObject* address)
{
    TKaString out;
    for (const char* name : {"Osloveni", "Titul pred", "Jmeno", "Prijmeni"})
        joinBlank(out, itemText(address, name));
    return out;
}

// Puts the surname first so that a list sorted by this text is ordered by it, and moves the title
// to the end: "B A, Ing.". The comma appears only when there is a name in front of it.
TKaString FormatPersonSortName(TKaDataObject* address)
{
    TKaString out = itemText(address, "Prijmeni");
    joinBlank(out, itemText(address, "Jmeno"));
    const TKaString title = itemText(address, "Titul pred");
    if (!title.IsEmpty()) {
        if (!out.IsEmpty())
            out += ", ";
        out += title;
    }
    return out;
}

// Company first, then the person, as "X, Ing. A B". The comma is written only when both are
// present, so either of them can stand alone.
TKaString FormatPersonOrCompany(TKaDataObject* address)
{
    TKaString out = itemText(address, "Spolecnost");
    const TKaString person = FormatPersonName(address);
    if (!out.IsEmpty() && !person.IsEmpty())
        out += ", ";
    out += person;
    return out;
}

// Street with its numbers. Without a street the town takes its place, so that the numbers still
// have a name before them. With CP "12" and CO "3" the line ends in "12 / 3"; with one of them
// that number stands alone, and with neither joinBlank adds nothing.
TKaString FormatAddressStreet(TKaDataObject* address)
{
    TKaString out = itemText(address, "Ulice");
    if (out.IsEmpty())
        out = itemText(address, "Mesto");
    const TKaString cp = itemText(address, "CP");
    const TKaString co = itemText(address, "CO");
    TKaString numbers;
    if (!cp.IsEmpty() && !co.IsEmpty())
        numbers = cp + " / " + co;
    else
        numbers = cp.IsEmpty() ? co : cp;
    joinBlank(out, numbers);
    return out;
}

// Postcode and town; without a postcode the result is the town alone, with no blank in front.
TKaString FormatAddressTown(TKaDataObject* address)
{
    TKaString out = itemText(address, "PSC");
    if (!out.IsEmpty())
        out += ' ';
    out += itemText(address, "Mesto");
    return out;
}

// ---------------------------------------------------------------------------
// Stream helpers of the .pos body

namespace {

std::uint8_t readU8(TStream* s)
{
    std::uint8_t v = 0;
    s->ReadBuffer(&v, 1);
    return v;
}

// Numbers are put together byte by byte, the lowest first, so the file format does not depend on
// the byte order of the machine: the bytes 34 12 (hexadecimal) read as 0x1234.
std::uint16_t readU16(TStream* s)
{
    unsigned char b[2];
    s->ReadBuffer(b, 2);
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t readU32(TStream* s)
{
    unsigned char b[4];
    s->ReadBuffer(b, 4);
    // The top byte is widened to an unsigned 32-bit value before its shift. As an int, a byte of
    // 0x80 or more shifted by 24 would run into the sign bit.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void writeU8(TStream* s, std::uint8_t v) { s->WriteBuffer(&v, 1); }

// The counterpart of readU16: low byte first. The two must be changed together, as must writeU32
// and readU32.
void writeU16(TStream* s, std::uint16_t v)
{
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    s->WriteBuffer(b, 2);
}

void writeU32(TStream* s, std::uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    s->WriteBuffer(b, 4);
}

// A null text is written as an empty one, so there is a text record at this place in the stream in
// either case and the fields after it stay aligned for the reader.
void writeText(TStream* s, const char* text) { TKaString(text ? text : "").Write(s); }

TKaString readText(TStream* s)
{
    TKaString t;
    t.Read(s);
    return t;
}

// Records nest (objects inside method data inside objects ...): a damaged
// file must not recurse without end.
thread_local int gReadDepth = 0;
// The Read methods of the tree take one level each: review, alternative, object and method make
// four, and an object kept in a method's data adds two more, for itself and its methods. The limit
// leaves ample room for real files while it bounds the use of the stack.
constexpr int kMaxReadDepth = 32;

// Counts one level of nested reading for as long as it lives. The Read methods declare it as their
// first statement, so the level is given back on a normal return and also when an exception passes
// through.
class ReadNest {
public:
    ReadNest()
    {
        if (++gReadDepth > kMaxReadDepth) {
            // The destructor does not run for an object whose constructor throws, so the level
            // just counted has to be taken back here. Otherwise each refused file would lower the
            // limit for later reads on this thread.
            --gReadDepth;
            KA_THROW("příliš hluboké vnoření záznamů posudku");
        }
    }
    ~ReadNest() { --gReadDepth; }
    // A copy would give the same level back twice, so copying is ruled out.
    ReadNest(const ReadNest&) = delete;
    ReadNest& operator=(const ReadNest&) = delete;
};

// Gives a data object that was read the class its owner works with, keeping
// the values of common items; a record of another class would otherwise put
// a foreign layout under the tree's item paths.
void conformClass(TKaDataClassObject& data, TKaDataClass* expected)
{
    // Data that already has the expected class is left alone. With a null expected class the owner
    // prescribes none, and the data keeps the class its record named.
    if (expected && data.GetDataClass() != expected)
        data.SetDataClass(expected);
}

// The list stream form (version 0, count, then per element its class name
// and its record), written for the tree's own lists.
void writeList(TStream* s, const TKaList& list)
{
    writeU16(s, 0);
    writeU16(s, list.GetSize());
    for (unsigned short i = 0; i < list.GetSize(); ++i) {
        TKaBasic* item = list.GetItem(i);
        writeText(s, item ? item->GetName() : "");
        if (item)
            item->Write(s);
    }
}

// Reads a list whose elements must be of class T (or a class derived from
// it): a name of any other class stops the read before anything of that
// class is made. `prepare` runs on each element before it reads its record.
template <class T, class Prepare>
void readList(TStream* s, TKaList& list, Prepare prepare)
{
    // The fields are taken in the order in which writeList puts them down: version, count, then a
    // class name and a record for each element.
    const std::uint16_t version = readU16(s);
    if (version != 0)
        KA_THROW("chybná verze třídy TKaList");
    const std::uint16_t count = readU16(s);
    if (count == 0xFFFF)
        KaStreamReadError();
    ClassRecord* expected = T::class_desc.GetRecord();
    for (unsigned i = 0; i < count; ++i) {
        const TKaString name = readText(s);
        ClassRecord* r = TKaClass::FindClass(name.c_str(), name.Length());
        // Three tests before anything is created: the name must be registered, the class must have
        // a creator, and it must be the expected class or a descendant of it. The name comes from
        // the file, so without these tests the file could have any registered class created.
        if (!r || !r->create || (r != expected && !TKaClass(expected).IsChild(TKaClass(r))))
            KaStreamReadError(std::string_view(name.c_str(), name.Length()));
        TKaBasic* created = r->create();
        // The test above relies on the registered class relations; this cast checks the real C++
        // type. If the two disagree, the new element is still unowned and is deleted before the
        // error is raised.
        T* item = dynamic_cast<T*>(created);
        if (!item) {
            delete created;
            KaStreamReadError(std::string_view(name.c_str(), name.Length()));
        }
        list.Insert(item);  // owned from now on, also when its record fails
        // The owner links have to be set before the record is read, because the nested Read passes
        // them on: TKaAlternative::Read, for instance, hands its Review to the objects it creates.
        prepare(item);
        item->Read(s);
    }
}

// The kind of the methodology behind a method, or -1 when a link on the way is missing. Kinds are
// given as unsigned 16-bit numbers, so -1 matches no real one, but two methods without a
// methodology do count as being of the same kind.
int kindOf(const TKaMethod* m)
{
    return m && m->Descriptor && m->Descriptor->Methodology ? m->Descriptor->Methodology->Kind : -1;
}

// Combines the results of sub-checks: the first non-zero result stands.
void combine(int& result, int sub)
{
    // The caller has already run the sub-check by the time this is called, so a non-zero result
    // does not cut the walk short: later elements can still add their entries to the list.
    if (result == 0)
        result = sub;
}

}  // namespace

// ---------------------------------------------------------------------------
// TKaMethod

KA_REGISTER_CLASS(TKaMethod, "TKaMethod", "TKaBasic", TKaMethod::CreateObj, TKaMethod::CopyObj)

TKaMethod::TKaMethod() = default;

// The review is taken from the object at this moment only. When the object is later moved to
// another review, AttachToReview updates its methods too.
TKaMethod::TKaMethod(TKaObject* object) : Object(object), Review(object ? object->Review : nullptr) {}

// Copies the input data, but not the results, which Calculate produces anew. Object and Review
// still name the original's owner, so whoever makes the copy has to re-point them, as the copy
// constructor of TKaObject does.
TKaMethod::TKaMethod(const TKaMethod& other)
    : TKaBasic(other),
      Used(other.Used),
      Object(other.Object),
      Review(other.Review),
      InputData(&other.InputData),
      Variant(other.Variant),
      Descriptor(other.Descriptor)
{
}

TKaMethod::~TKaMethod() = default;

TKaBasic* TKaMethod::CreateObj() { return new TKaMethod(); }

// Returns null when the source is not a TKaMethod. The other CopyObj functions in this code answer
// a foreign source in the same way.
TKaBasic* TKaMethod::CopyObj(const TKaBasic* source)
{
    const auto* m = dynamic_cast<const TKaMethod*>(source);
    return m ? new TKaMethod(*m) : nullptr;
}

// The check belongs to the variant. A method without a variant, or with a variant that has no
// check, gives 0.
int TKaMethod::CheckConsistency(TKaConsistList& list)
{
    if (Variant && Variant->Check)
        return Variant->Check(this, list);
    return 0;
}

// True stands for a non-zero result of CheckConsistency, so a method without a check answers
// false. TKaReview::CheckConsistency relies on the same reading when it turns the true of a part
// into 1.
bool TKaMethod::IsConsistent(TKaConsistList& list) { return CheckConsistency(list) != 0; }

// The descriptor and the variant are stored by their catalogue keys, never as pointers or
// positions, and resolved again in Read. Used, the owner links and the result data are not part of
// the record.
void TKaMethod::Write(TStream* stream)
{
    writeU8(stream, 0);
    writeText(stream, Descriptor ? Descriptor->Name : "");
    writeText(stream, Variant ? Variant->Id : "");
    InputData.Write(stream);
}

void TKaMethod::Read(TStream* stream)
{
    ReadNest nest;
    if (readU8(stream) != 0)
        KA_THROW("chybná verze třídy TKaMethod");
    const TKaString descName = readText(stream);
    TKaMethodDesc* desc = TKaRegReviewHierarchy::FindMethodDesc(descName.c_str());
    // The lookup compares only up to the first zero byte. A stored name with a zero inside, such
    // as "ABC", zero, "X", would find "ABC"; the comparison of the lengths, 5 against 3, refuses
    // it.
    if (!desc || std::strlen(desc->Name) != descName.Length())
        KA_THROW(TKaString("neexistující identifikátor descriptoru metody") + " [" + descName + "]");
    // Assigned directly, not through SetDescriptor, which would choose a variant by itself. Here
    // the variant is the one the file names.
    Descriptor = desc;
    const TKaString variantId = readText(stream);
    TKaMVariant* variant = TKaRegReviewHierarchy::FindVariant(variantId.c_str());
    if (!variant || std::strlen(variant->Id) != variantId.Length())
        KA_THROW(TKaString("neexistující identifikátor varianty metody") + " [" + variantId + "]");
    // The record that follows gives the input data its class and values;
    // the input class of the variant is made sure of afterwards.
    Variant = variant;
    InputData.Read(stream);
    conformClass(InputData, variant->InputClass);
}

// Takes over data, use, variant and descriptor, but leaves Object and Review alone, so the method
// stays with its own owner. An empty method without a data class first gets the class of the
// source; otherwise it keeps its own class and the values are assigned into that.
void TKaMethod::BasicAssign(TKaBasic* source)
{
    auto* other = dynamic_cast<TKaMethod*>(source);
    if (!other)
        return;
    if (InputData.IsEmpty() && !InputData.GetDataClass())
        InputData.SetDataClass(other->InputData.GetDataClass());
    InputData.Assign(&other->InputData);
    Used = other->Used;
    Variant = other->Variant;
    Descriptor = other->Descriptor;
}

// Sets the descriptor and picks a variant that fits it: the present one if the descriptor lists
// it, else the first of the same Kind, else the descriptor's first. Null clears the descriptor
// only; the variant and its data remain. A descriptor without variants raises an error.
void TKaMethod::SetDescriptor(TKaMethodDesc* descriptor)
{
    // Must come before the search below, because HasVariant and FindVariantOfKind look into the
    // member, not into the argument.
    Descriptor = descriptor;
    if (!descriptor)
        return;
    if (descriptor->Variants.empty())
        KA_THROW("nelze provést nastavení descriptoru, protože nexistuje žádná varianta");
    TKaMVariant* v = nullptr;
    if (Variant)
        v = HasVariant(Variant) ? Variant : FindVariantOfKind(Variant);
    if (!v)
        v = descriptor->Variants.front();
    SetVariant(v);
}

void TKaMethod::SetVariant(TKaMVariant* variant)
{
    // Setting the variant that is already set changes nothing, so the input data is not touched in
    // that case.
    if (variant == Variant)
        return;
    Variant = variant;
    // The input data follows the variant: it takes the variant's input class, and with no variant
    // it is left without a class.
    InputData.SetDataClass(variant ? variant->InputClass : nullptr);
}

bool TKaMethod::HasVariant(const TKaMVariant* variant) const
{
    return Descriptor && Descriptor->IndexOfVariant(variant) >= 0;
}

// Lets a method keep the same sort of calculation when its descriptor changes: it looks for a
// variant with an equal Kind and takes the first one listed. Null when there is none or no
// descriptor is set.
TKaMVariant* TKaMethod::FindVariantOfKind(const TKaMVariant* variant) const
{
    if (!Descriptor || !variant)
        return nullptr;
    for (TKaMVariant* v : Descriptor->Variants)
        if (v && v->Kind == variant->Kind)
            return v;
    return nullptr;
}

// Collects input data from the methods of a list. Methods of another kind are assigned first, in
// list order, and the last one of this method's own kind at the very end, so that its values are
// written last. For kind 1 and a list of kinds 3, 1, 3 the order is the first, the third, then the
// second. Earlier methods of the same kind are not used.
void TKaMethod::MergeDataFrom(TKaList* methods)
{
    if (!methods)
        return;
    TKaMethod* last = nullptr;
    const int kind = kindOf(this);
    for (unsigned short i = 0; i < methods->GetSize(); ++i) {
        auto* m = dynamic_cast<TKaMethod*>(methods->GetItem(i));
        if (!m || m == this)
            continue;
        if (kindOf(m) == kind)
            last = m;
        else
            InputData.Assign(&m->InputData);
    }
    if (last)
        InputData.Assign(&last->InputData);
}

// Runs the variant's calculation. The result data gets its class before each run, to match what
// the callback fills in. Without a variant or a calculation the price is 0 and the record is left
// as the caller passed it, so stale values in a reused record stay there.
double TKaMethod::Calculate(MethodPriceResult& record)
{
    ResultData.SetDataClass(Variant ? Variant->ResultClass : nullptr);
    if (!Variant || !Variant->Calculation)
        return 0.0;
    return Variant->Calculation(this, record, &ResultData);
}

// ---------------------------------------------------------------------------
// TKaObject

KA_REGISTER_CLASS(TKaObject, "TKaObject", "TKaBasic", TKaObject::CreateObj, TKaObject::CopyObj)

std::uint64_t NextKaSerial()
{
    // Increments before it returns, so the first serial is 1 and 0 can stand for none. The atomic
    // counter gives callers on different threads different numbers.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

TKaObject::TKaObject() : Data(&DC_OBJECT) {}

// Takes the review from the alternative but does not enter itself in the alternative's list;
// AddObject does both.
TKaObject::TKaObject(TKaAlternative* alternative)
    : Review(alternative ? alternative->Review : nullptr), Alternative(alternative), Data(&DC_OBJECT)
{
}

// Copies the object together with its methods. The copied methods name the new object as their
// owner, while Review, Alternative and Section still are those of the original. The copy
// constructors of the alternative and the review correct the first two.
TKaObject::TKaObject(const TKaObject& other)
    : TKaBasic(other),
      Review(other.Review),
      Alternative(other.Alternative),
      Section(other.Section),
      Data(&other.Data),
      Flag(other.Flag)
{
    for (unsigned short i = 0; i < other.Methods.GetSize(); ++i) {
        auto* m = dynamic_cast<TKaMethod*>(other.Methods.GetItem(i));
        if (!m)
            continue;
        // The copy is made as a plain TKaMethod whatever the element's actual class, so a class
        // derived from it would lose its own part here.
        auto* copy = new TKaMethod(*m);
        copy->Object = this;
        copy->Review = Review;
        Methods.Insert(copy);
    }
}

TKaObject::~TKaObject() = default;

TKaBasic* TKaObject::CreateObj() { return new TKaObject(); }

TKaBasic* TKaObject::CopyObj(const TKaBasic* source)
{
    const auto* o = dynamic_cast<const TKaObject*>(source);
    return o ? new TKaObject(*o) : nullptr;
}

// Null for an index past the end and for an element of another class, so callers have to test the
// result even inside a loop over the size.
TKaMethod* TKaObject::GetMethod(unsigned short index) const
{
    return index < Methods.GetSize() ? dynamic_cast<TKaMethod*>(Methods.GetItem(index)) : nullptr;
}

// Methods that are not in use are left out of the check, just as they are left out of the prices.
int TKaObject::CheckConsistency(TKaConsistList& list)
{
    int result = 0;
    for (unsigned short i = 0; i < Methods.GetSize(); ++i) {
        TKaMethod* m = GetMethod(i);
        if (m && m->Used)
            combine(result, m->CheckConsistency(list));
    }
    return result;
}

bool TKaObject::IsConsistent(TKaConsistList& list) { return CheckConsistency(list) != 0; }

// The section is not written as a field of its own: its name travels inside Data under "Section
// id", where SetSection puts it, and AttachToReview finds the section again from it.
void TKaObject::Write(TStream* stream)
{
    writeU8(stream, 0);
    writeU8(stream, Flag);
    Data.Write(stream);
    writeList(stream, Methods);
}

void TKaObject::Read(TStream* stream)
{
    ReadNest nest;
    if (readU8(stream) != 0)
        KA_THROW("chybná verze třídy TKaObject");
    Flag = readU8(stream);
    Data.Read(stream);
    conformClass(Data, &DC_OBJECT);
    Methods.Clear(true);
    readList<TKaMethod>(stream, Methods, [this](TKaMethod* m) {
        m->Object = this;
        m->Review = Review;
    });
    // The stored position may no longer fit the descriptor's list, so "Variant index" is set anew
    // from the variant of the first method. If the list holds the ids a, b, c and the method uses
    // b, the index becomes 1. When the variant is not in the list, the value that was read stays.
    if (TKaMethod* first = GetMethod(0)) {
        if (first->Descriptor && first->Variant) {
            const auto& variants = first->Descriptor->Variants;
            for (std::size_t i = 0; i < variants.size(); ++i) {
                if (variants[i] && sameKey(variants[i]->Id, first->Variant->Id)) {
                    Data.SetWord("Variant index", static_cast<unsigned short>(i));
                    break;
                }
            }
        }
    }
}

// Binds a loaded or moved object to a review: the stored section id is looked up in the review's
// type and the methods are rebuilt for that section. An unknown id or a review without a type
// gives a null section, which keeps the methods as they were read.
void TKaObject::AttachToReview(TKaReview* review)
{
    // Set before SetSection, because the methods created there take their review from the object.
    Review = review;
    TKaMSection* section = nullptr;
    if (review && review->ReviewType) {
        const TKaString& id = Data.GetString("Section id");
        section = review->ReviewType->FindSection(id.c_str());
    }
    SetSection(section);
    // Still needed after SetSection: with a null section the old methods were kept, and they would
    // go on naming their former review.
    for (unsigned short i = 0; i < Methods.GetSize(); ++i)
        if (TKaMethod* m = GetMethod(i))
            m->Review = review;
}

// Gives the object one method for each descriptor of the section, in the descriptors' order, and
// carries variants and input data over from the old methods of matching kind. The indexes of
// Methods can therefore mean something different after the call, and pointers to the old methods
// must not be kept.
void TKaObject::SetSection(TKaMSection* section)
{
    if (!section) {
        // No section to rebuild against: the methods stay as they are.
        Section = nullptr;
        return;
    }
    // The old methods are moved aside; the new list replaces them only when
    // every new method could be set up, so a failure leaves the object as it was.
    TKaList old;
    old.ExtractFrom(&Methods, false);
    TKaList rebuilt;
    try {
        for (TKaMethodDesc* desc : section->Descriptors) {
            if (!desc)
                continue;
            if (desc->Variants.empty())
                KA_THROW("nelze provést nastavení descriptoru, protože nexistuje žádná varianta");
            auto* m = new TKaMethod(this);
            // Inserted before it is set up, so the list already owns the method if one of the
            // following steps throws.
            rebuilt.Insert(m);
            TKaMVariant* candidate = nullptr;
            // Read from the descriptor, because the new method has none yet and kindOf would give
            // -1 for it.
            const int kind = desc->Methodology ? desc->Methodology->Kind : -1;
            // The loop runs on after a match, so the last old method of the kind decides the
            // variant. MergeDataFrom also prefers the last one, which keeps the variant and the
            // data from the same method.
            for (unsigned short i = 0; i < old.GetSize(); ++i) {
                auto* om = dynamic_cast<TKaMethod*>(old.GetItem(i));
                if (!om || kindOf(om) != kind)
                    continue;
                candidate = om->Variant;
                // The old variant can be kept only if the new descriptor lists it. Otherwise the
                // first listed variant with the same Kind takes its place, and if there is none
                // the candidate becomes null and the descriptor's first variant is used below.
                if (candidate && desc->IndexOfVariant(candidate) < 0) {
                    TKaMVariant* sameKind = nullptr;
                    for (TKaMVariant* v : desc->Variants)
                        if (v && v->Kind == candidate->Kind) {
                            sameKind = v;
                            break;
                        }
                    candidate = sameKind;
                }
            }
            if (!candidate)
                candidate = desc->Variants.front();
            // The same as setting the descriptor and then the variant: the
            // input data takes the class of the variant chosen.
            m->Descriptor = desc;
            m->SetVariant(candidate);
            // Comes after the descriptor and the variant have been set: the descriptor gives the
            // method the kind by which the old methods are sorted, and the variant gives the data
            // the class that receives the values.
            m->MergeDataFrom(&old);
        }
    } catch (...) {
        // Puts the old methods back. Section and "Section id" are assigned only after the loop has
        // succeeded, so they still match these methods.
        Methods.ExtractFrom(&old, true);
        throw;
    }
    Methods.ExtractFrom(&rebuilt, true);
    Section = section;
    // Keeps the stored id in step with the pointer; this is the value that Write saves and
    // AttachToReview reads.
    Data.SetString("Section id", section->UniqueName);
}

// Takes over another object: its review, copies of its methods and its data. Alternative and Flag
// are left as they are. The section is looked up by group id in the type of the source's review.
void TKaObject::BasicAssign(TKaBasic* source)
{
    auto* other = dynamic_cast<TKaObject*>(source);
    if (!other)
        return;
    Review = other->Review;
    TKaMSection* section = nullptr;
    if (Review && Review->ReviewType && other->Section)
        section = Review->ReviewType->FindSectionByGroup(other->Section->GroupId);
    for (unsigned short i = 0; i < other->Methods.GetSize(); ++i) {
        TKaMethod* m = other->GetMethod(i);
        if (!m)
            continue;
        auto* copy = new TKaMethod(*m);
        copy->Object = this;
        copy->Review = Review;
        // The copies are added behind the methods already present. SetSection prefers the last
        // method of each kind, so the copied ones win over the older ones when the list is
        // rebuilt.
        Methods.Insert(copy);
    }
    if (section)
        SetSection(section);
    // Done last, because SetSection has just written its own section id into Data; the values of
    // the source are to stand in the end.
    CopyFrom(other);
}

// Copies the data items only. Methods, section and owner links are not touched.
void TKaObject::CopyFrom(TKaObject* other)
{
    if (other)
        Data.Assign(&other->Data);
}

// Sums the used methods, all of them writing to the same record. With more than one used method
// the record is therefore no sum: later calculations write over what earlier ones left there.
// Prices that stand on their own are included in the sum.
double TKaObject::GetPrice(MethodPriceResult& record)
{
    double sum = 0.0;
    for (unsigned short i = 0; i < Methods.GetSize(); ++i) {
        TKaMethod* m = GetMethod(i);
        if (m && m->Used)
            sum += m->Calculate(record);
    }
    return sum;
}

// The sum as it enters the totals, without prices that stand alone. With one method at 100 000 and
// a standalone one at 20 000 this gives 100 000, whereas GetPrice gives 120 000.
double TKaObject::GetPriceInTotal()
{
    double sum = 0.0;
    for (unsigned short i = 0; i < Methods.GetSize(); ++i) {
        TKaMethod* m = GetMethod(i);
        if (!m || !m->Used)
            continue;
        // A new record for each method: only the easement's calculation sets StandsAlone, so in a
        // shared record the flag would stick and leave out the methods that follow.
        MethodPriceResult record;
        const double price = m->Calculate(record);
        if (!record.StandsAlone)
            sum += price;
    }
    return sum;
}

// Matches the descriptor by address and switches every method that has it; nothing happens when
// the object has none.
void TKaObject::SetMethodUsed(TKaMethodDesc* descriptor, bool used)
{
    for (unsigned short i = 0; i < Methods.GetSize(); ++i) {
        TKaMethod* m = GetMethod(i);
        if (m && m->Descriptor == descriptor)
            m->Used = used ? 1 : 0;
    }
}

// ---------------------------------------------------------------------------
// TKaAlternative

KA_REGISTER_CLASS(TKaAlternative, "TKaAlternative", "TKaBasic", TKaAlternative::CreateObj,
                  TKaAlternative::CopyObj)

TKaAlternative::TKaAlternative() : Data(&DC_ALTERNATIVE) {}

// The summary object exists only for review types that have a summary descriptor. The type has to
// be known at this point, so the review must have its ReviewType set before it creates its
// alternatives.
TKaAlternative::TKaAlternative(TKaReview* review) : Review(review), Data(&DC_ALTERNATIVE)
{
    if (review && review->ReviewType && review->ReviewType->SummaryDescriptor)
        Summary = std::make_unique<TKaObject>(this);
}

// Copies the objects and the summary and makes them name this alternative. Their Review, like that
// of the alternative itself, is still the original's; the copy constructor of TKaReview changes it
// when the whole review is copied.
TKaAlternative::TKaAlternative(const TKaAlternative& other)
    : TKaBasic(other), Review(other.Review), Data(&other.Data)
{
    for (unsigned short i = 0; i < other.Objects.GetSize(); ++i) {
        TKaObject* o = other.GetObject(i);
        if (!o)
            continue;
        auto* copy = new TKaObject(*o);
        copy->Alternative = this;
        Objects.Insert(copy);
    }
    if (other.Summary) {
        Summary = std::make_unique<TKaObject>(*other.Summary);
        Summary->Alternative = this;
    }
}

TKaAlternative::~TKaAlternative() = default;

TKaBasic* TKaAlternative::CreateObj() { return new TKaAlternative(); }

TKaBasic* TKaAlternative::CopyObj(const TKaBasic* source)
{
    const auto* a = dynamic_cast<const TKaAlternative*>(source);
    return a ? new TKaAlternative(*a) : nullptr;
}

TKaObject* TKaAlternative::GetObject(unsigned short index) const
{
    return index < Objects.GetSize() ? dynamic_cast<TKaObject*>(Objects.GetItem(index)) : nullptr;
}

int TKaAlternative::CheckConsistency(TKaConsistList& list)
{
    int result = 0;
    for (unsigned short i = 0; i < Objects.GetSize(); ++i)
        if (TKaObject* o = GetObject(i))
            combine(result, o->CheckConsistency(list));
    return result;
}

bool TKaAlternative::IsConsistent(TKaConsistList& list) { return CheckConsistency(list) != 0; }

// The byte after the objects tells the reader whether a summary record follows; without it the
// reader could not know where the alternative ends.
void TKaAlternative::Write(TStream* stream)
{
    writeU8(stream, 0);
    Data.Write(stream);
    writeList(stream, Objects);
    writeU8(stream, Summary ? 1 : 0);
    if (Summary)
        Summary->Write(stream);
}

void TKaAlternative::Read(TStream* stream)
{
    ReadNest nest;
    if (readU8(stream) != 0)
        KA_THROW("chybná verze třídy TKaAlternative");
    Data.Read(stream);
    conformClass(Data, &DC_ALTERNATIVE);
    Objects.Clear(true);
    // The new objects receive the alternative and the review before they read. Their sections are
    // resolved later, in AttachObjects, once the whole review has been loaded.
    readList<TKaObject>(stream, Objects, [this](TKaObject* o) {
        o->Alternative = this;
        o->Review = Review;
    });
    const std::uint8_t hasSummary = readU8(stream);
    if (hasSummary == 1) {
        // A summary made by the constructor is reused. Its owners are set before its record is
        // read, since its Read passes the review on to the methods.
        if (!Summary)
            Summary = std::make_unique<TKaObject>();
        Summary->Alternative = this;
        Summary->Review = Review;
        Summary->Read(stream);
    } else if (hasSummary == 0) {
        Summary.reset();
    } else {
        // A flag other than 0 or 1 means that the stream is out of step, so reading stops here and
        // does not take the bytes that follow for something else.
        KaStreamReadError("TKaAlternative");
    }
}

// Attaching looks up sections and rebuilds methods, so it may run only when the alternative's
// Review is set and that review knows its type.
void TKaAlternative::AttachObjects()
{
    for (unsigned short i = 0; i < Objects.GetSize(); ++i) {
        if (TKaObject* o = GetObject(i)) {
            o->Alternative = this;
            o->Review = Review;
            o->AttachToReview(Review);
        }
    }
}

// Adds up the objects in the list, each without its standalone prices. The summary object is not
// counted.
double TKaAlternative::GetPrice()
{
    double sum = 0.0;
    for (unsigned short i = 0; i < Objects.GetSize(); ++i)
        if (TKaObject* o = GetObject(i))
            sum += o->GetPriceInTotal();
    return sum;
}

TKaObject* TKaAlternative::AddObject(TKaMSection* section)
{
    // SetSection can throw, and until Insert has taken the object nobody else owns it, so a
    // unique_ptr holds it meanwhile. The pointer returned is owned by the list; the caller must
    // not delete it.
    auto object = std::make_unique<TKaObject>(this);
    if (section)
        object->SetSection(section);
    Objects.Insert(object.get());
    return object.release();
}

// ---------------------------------------------------------------------------
// TKaPart

KA_REGISTER_CLASS(TKaPart, "TKaPart", "TKaBasic", TKaPart::CreateObj, TKaPart::CopyObj)

TKaPart::TKaPart() : Data(&DC_PART) {}

// A part created for a review draws its id from the review's counter: with NextId at 7 the part
// gets 7 and the counter moves to 8. Without a review the id stays at the 1 set by InitPart.
TKaPart::TKaPart(TKaReview* review) : Review(review), Data(&DC_PART)
{
    if (review)
        Data.SetDword("Id", review->NextId++);
}

// A copied part is a new part of the same review, so it gets a fresh id in place of the copied one
// and the review's counter moves on. Copying a whole review has to keep the ids and therefore does
// not use this constructor.
TKaPart::TKaPart(const TKaPart& other) : TKaBasic(other), Review(other.Review), Data(&other.Data)
{
    if (Review)
        Data.SetDword("Id", Review->NextId++);
}

TKaPart::~TKaPart() = default;

TKaBasic* TKaPart::CreateObj() { return new TKaPart(); }

TKaBasic* TKaPart::CopyObj(const TKaBasic* source)
{
    const auto* p = dynamic_cast<const TKaPart*>(source);
    return p ? new TKaPart(*p) : nullptr;
}

// Parts have nothing to check. False here means nothing reported, as for the other classes of the
// tree.
bool TKaPart::IsConsistent(TKaConsistList&) { return false; }

void TKaPart::Write(TStream* stream)
{
    writeU8(stream, 0);
    Data.Write(stream);
}

void TKaPart::Read(TStream* stream)
{
    ReadNest nest;
    if (readU8(stream) != 0)
        KA_THROW("chybná verze třídy TKaPart");
    Data.Read(stream);
    conformClass(Data, &DC_PART);
}

// ---------------------------------------------------------------------------
// TKaReview

KA_REGISTER_CLASS(TKaReview, "TKaReview", "TKaDocument", TKaReview::CreateObj, TKaReview::CopyObj)

namespace {

// Replaceable through SetReviewLexikonFactory; while it is null, bindLexikon uses CreateLexikon.
TKaLexikonFactory gLexikonFactory = nullptr;
TKaLexikonUnavailable gLexikonUnavailable = nullptr;

// Binds a new town lexicon; when none can be made the user is told and the
// review is not created.
void bindLexikon(TCOMILexikonT& lexikon)
{
    std::shared_ptr<ILexikon> intf;
    LexResult result = LEX_E_NOTFOUND;
    try {
        result = gLexikonFactory ? gLexikonFactory(intf) : CreateLexikon(intf);
    } catch (...) {
        // Any exception from the factory is treated as a lexicon that was not found, so the caller
        // meets a single form of failure.
        result = LEX_E_NOTFOUND;
    }
    // A factory that reports success but hands over no interface has failed too; the hook is then
    // told LEX_E_NOTFOUND in place of LEX_OK.
    if (result != LEX_OK || !intf) {
        // A hook that answers true accepts working without the lexicon: the review is created with
        // nothing bound, and GetLexikon then returns the unbound holder. Without a hook, or when
        // it answers false, the message is shown and the creation stops.
        if (gLexikonUnavailable && gLexikonUnavailable(result == LEX_OK ? LEX_E_NOTFOUND : result))
            return;
        KaMessageBox("Nelze nalézt lexikon měst a obcí. Program nebyl asi správně nainstalován.", "Chyba",
                     KaBox::IconWarning);
        // The text is empty because the message box has already told the user what is wrong.
        throw EKaException(TKaString());
    }
    lexikon.Bind(std::move(intf));
}

// The number of unnamed review windows of this run.
unsigned gUntitledCounter = 0;

}  // namespace

namespace {

// Objects nest in data (bundles, lists, basic items) to no great depth; the
// bound guards against a cycle.
constexpr int kMaxObjectNesting = 32;

// What a review copy re-points: the original review and its alternatives,
// each to its copy.
struct Repointing {
    const TKaReview* from = nullptr;
    TKaReview* to = nullptr;
    std::vector<std::pair<const TKaAlternative*, TKaAlternative*>> alternatives;

    // An alternative that is not in the table, null included, comes back unchanged, so links that
    // lead outside the copied review are kept.
    TKaAlternative* Alternative(TKaAlternative* old) const
    {
        for (const auto& [original, copy] : alternatives)
            if (original == old)
                return copy;
        return old;
    }
};

// Declared ahead because the two functions call each other: an object's data may hold objects,
// whose data may again hold some.
void repointObject(TKaObject* object, const Repointing& rp, int depth);

// Every object reached from the data (basic items, list and bundle elements,
// nested data objects) is re-pointed.
void repointObjectsIn(TKaDataObject* data, const Repointing& rp, int depth)
{
    auto* dco = dynamic_cast<TKaDataClassObject*>(data);
    if (!dco || dco->IsEmpty() || depth > kMaxObjectNesting)
        return;
    TKaDataClass* cls = dco->GetDataClass();
    for (unsigned long i = 0; i < cls->GetCount(); ++i) {
        const DataItem* item = cls->GetItem(i);
        if (!item || !item->name)
            continue;
        // Only these four item types can lead to an object; the others hold plain values and are
        // passed over.
        switch (item->type) {
        case DT_BASIC:
            if (auto* o = dynamic_cast<TKaObject*>(dco->GetBasic(item->name)))
                repointObject(o, rp, depth + 1);
            break;
        case DT_LIST:
        case DT_BUNDLE: {
            TKaList* list = item->type == DT_LIST ? dco->GetList(item->name) : dco->GetBundle(item->name);
            for (unsigned short k = 0; list && k < list->GetSize(); ++k) {
                // An element is either an object itself or something else whose internal data may
                // contain objects, so both ways are followed.
                TKaBasic* element = list->GetItem(k);
                if (auto* o = dynamic_cast<TKaObject*>(element))
                    repointObject(o, rp, depth + 1);
                else if (element)
                    repointObjectsIn(element->GetInternalData(), rp, depth + 1);
            }
            break;
        }
        case DT_DATA_OBJECT:
            repointObjectsIn(dco->GetDataObject(item->name), rp, depth + 1);
            break;
        default:
            break;
        }
    }
}

// The object, its methods and whatever their data holds name the copy where
// they named the original.
void repointObject(TKaObject* object, const Repointing& rp, int depth)
{
    // Each call adds one level, so an object lying in a method's data is reached two levels below
    // its owner: from 0 to 2 through the data at 1. Past the limit the walk stops without an
    // error, which ends a cycle.
    if (depth > kMaxObjectNesting)
        return;
    // Only links that name the original review are changed; an object that belongs to some other
    // review keeps it.
    if (object->Review == rp.from)
        object->Review = rp.to;
    object->Alternative = rp.Alternative(object->Alternative);
    for (unsigned short m = 0; m < object->Methods.GetSize(); ++m) {
        if (TKaMethod* method = object->GetMethod(m)) {
            if (method->Review == rp.from)
                method->Review = rp.to;
            repointObjectsIn(&method->InputData, rp, depth + 1);
        }
    }
    repointObjectsIn(&object->Data, rp, depth + 1);
}

}  // namespace

// Installs the hook and returns the former one, so that a caller can put it back afterwards. Null
// restores the plain message box.
TKaLexikonUnavailable SetReviewLexikonUnavailable(TKaLexikonUnavailable hook)
{
    TKaLexikonUnavailable previous = gLexikonUnavailable;
    gLexikonUnavailable = hook;
    return previous;
}

TKaLexikonFactory SetReviewLexikonFactory(TKaLexikonFactory factory)
{
    TKaLexikonFactory previous = gLexikonFactory;
    gLexikonFactory = factory;
    return previous;
}

// The valuation date as a whole day, or 0 when there is none: when the review's data class has no
// such text item, when the text is no date, or when the day lies before 1.
double TKaReview::GetValuationDate()
{
    if (ReviewData.TestData("Datum započtení") != DT_STRING)
        return 0;
    TDateTime date = 0;
    // Written as a negated comparison so that a value that is not a number is refused as well; a
    // plain date < 1 would let it through.
    if (!KaValidate::KaStrToDate(ReviewData.GetString("Datum započtení").c_str(), date) || !(date >= 1))
        return 0;
    // Drops the time of day. GetLexikon compares the date for equality with the one the lexicon
    // holds, and a fraction would make equal days look different.
    return std::floor(date);
}

// Brings the lexicon to the review's valuation date before handing it out, or to today when the
// review has no date. Callers should therefore fetch it through this method each time and not hold
// on to it while the date may change.
TCOMILexikonT& TKaReview::GetLexikon()
{
    if (ILexikon* lexikon = Lexikon.Interface()) {
        double date = GetValuationDate();
        if (date < 1)
            date = std::floor(KaValidate::KaToday());
        double current = 0;
        // A date the lexicon refuses leaves the one it has.
        if (lexikon->get_Datum(&current) != LEX_OK || current != date)
            lexikon->put_Datum(date);
    }
    return Lexikon;
}

TKaReview::TKaReview()
{
    Backup = true;
    SequentialBody = true;
    // Bound first, because it can throw: then nothing else has been built yet.
    bindLexikon(Lexikon);
    // A new review starts with one alternative. Read removes it again before it loads the
    // alternatives of the file.
    Alternatives.Insert(new TKaAlternative(this));
}

TKaReview::TKaReview(TKaMReview* type)
    : ReviewType(type),
      ReviewData(type ? type->DefaultReviewData : nullptr),
      StaticData(type ? type->DefaultStaticData : nullptr)
{
    Backup = true;
    SequentialBody = true;
    bindLexikon(Lexikon);
    CopyPages(type);
    // ReviewType was set in the initialiser list, so the alternative can already see whether the
    // type calls for a summary object.
    Alternatives.Insert(new TKaAlternative(this));
}

// Makes an independent copy of the whole tree in two steps: first the parts, alternatives and
// pages are copied, then every link that still names the original is turned to its copy. Without
// the second step the copy would keep pointers into a review that may be closed before it.
TKaReview::TKaReview(const TKaReview& other)
    : TKaDocument(other),
      DisabledVariants(other.DisabledVariants),
      ReviewType(other.ReviewType),
      ReviewData(&other.ReviewData),
      StaticData(&other.StaticData),
      NextId(other.NextId)
{
    SequentialBody = true;
    // The copy gets a lexicon of its own. GetLexikon sets the date on the lexicon, so two reviews
    // with different valuation dates could not share one.
    bindLexikon(Lexikon);
    for (unsigned short i = 0; i < other.Parts.GetSize(); ++i) {
        if (TKaPart* p = other.GetPart(i)) {
            // The copy keeps the part's id.
            auto* copy = new TKaPart();
            copy->Data.Assign(&p->Data);
            copy->Review = this;
            Parts.Insert(copy);
        }
    }
    Repointing rp;
    rp.from = &other;
    rp.to = this;
    for (unsigned short i = 0; i < other.Alternatives.GetSize(); ++i) {
        if (TKaAlternative* a = other.GetAlternative(i)) {
            auto* copy = new TKaAlternative(*a);
            copy->Review = this;
            Alternatives.Insert(copy);
            // Pairs the original with its copy. The table must be complete before the re-pointing
            // starts, since an object's data may refer to any of the alternatives.
            rp.alternatives.emplace_back(a, copy);
        }
    }
    // Pages are copied one by one because each review deletes its own in ClearPages; shared
    // pointers would be deleted twice.
    for (const TKaReviewInterfaceItem* page : other.Pages)
        Pages.push_back(new TKaReviewInterfaceItem(*page));
    // The copies point to this review: the objects and summaries of every
    // alternative, the objects of the review data's bundles and the objects
    // kept in method data, with their methods.
    for (unsigned short a = 0; a < Alternatives.GetSize(); ++a) {
        TKaAlternative* alt = GetAlternative(a);
        if (!alt)
            continue;
        for (unsigned short o = 0; o < alt->Objects.GetSize(); ++o)
            if (TKaObject* object = alt->GetObject(o))
                repointObject(object, rp, 0);
        if (alt->Summary)
            repointObject(alt->Summary.get(), rp, 0);
    }
    // The data objects of the review itself hold objects as well, the bundles "Objects" and
    // "ObjectsF" among them, which no alternative lists.
    repointObjectsIn(&ReviewData, rp, 0);
    repointObjectsIn(&StaticData, rp, 0);
}

TKaReview::~TKaReview() { ClearPages(); }

TKaBasic* TKaReview::CreateObj() { return new TKaReview(); }

TKaBasic* TKaReview::CopyObj(const TKaBasic* source)
{
    const auto* r = dynamic_cast<const TKaReview*>(source);
    return r ? new TKaReview(*r) : nullptr;
}

TKaPart* TKaReview::GetPart(unsigned short index) const
{
    return index < Parts.GetSize() ? dynamic_cast<TKaPart*>(Parts.GetItem(index)) : nullptr;
}

TKaAlternative* TKaReview::GetAlternative(unsigned short index) const
{
    return index < Alternatives.GetSize() ? dynamic_cast<TKaAlternative*>(Alternatives.GetItem(index)) : nullptr;
}

// The constructor has already given the part its id. The list owns the part; the pointer returned
// is for filling it in.
TKaPart* TKaReview::AddPart()
{
    auto* p = new TKaPart(this);
    Parts.Insert(p);
    return p;
}

TKaAlternative* TKaReview::AddAlternative()
{
    auto* a = new TKaAlternative(this);
    Alternatives.Insert(a);
    return a;
}

void TKaReview::ClearPages()
{
    for (TKaReviewInterfaceItem* page : Pages)
        delete page;
    Pages.clear();
}

// Replaces the review's pages by copies of the type's pages. As they are copies, SetPageParams and
// SetPageVisible change this review only and not the catalogue. A null type leaves the review
// without pages.
TKaMReview* TKaReview::CopyPages(TKaMReview* type)
{
    ClearPages();
    if (type)
        for (const TKaReviewInterfaceItem* page : type->Pages)
            Pages.push_back(new TKaReviewInterfaceItem(*page));
    return type;
}

// Moves the review to another type and tries to keep its content: the data takes the classes of
// the new type, the objects go to the section of the same group, and the pages are replaced.
// Setting the present type again does nothing, so the pages keep their state.
void TKaReview::SetReviewType(TKaMReview* type)
{
    if (type == ReviewType)
        return;
    ReviewType = type;
    if (type) {
        // A type whose data classes are not present keeps the data as it is.
        if (type->DefaultReviewData && type->DefaultReviewData->GetDataClass())
            ReviewData.SetDataClass(type->DefaultReviewData->GetDataClass());
        if (type->DefaultStaticData && type->DefaultStaticData->GetDataClass()) {
            StaticData.SetDataClass(type->DefaultStaticData->GetDataClass());
            // The static data also takes the default values of the new type, while the review data
            // above only changes its class, so what the user entered is not overwritten with
            // defaults.
            StaticData.Assign(type->DefaultStaticData);
        }
    }
    Saved = false;
    for (unsigned short a = 0; a < Alternatives.GetSize(); ++a) {
        TKaAlternative* alt = GetAlternative(a);
        if (!alt)
            continue;
        for (unsigned short o = 0; o < alt->Objects.GetSize(); ++o) {
            TKaObject* object = alt->GetObject(o);
            if (!object)
                continue;
            // Stays null when the new type has no section of the object's group, or when the
            // object had no section. SetSection then clears the section but keeps the methods and
            // their data.
            TKaMSection* section = nullptr;
            if (type && object->Section)
                section = type->FindSectionByGroup(object->Section->GroupId);
            object->SetSection(section);
        }
    }
    CopyPages(type);
}

// A check callback of the review type replaces the general walk completely. Otherwise the
// alternatives are checked first and then the parts, and the first non-zero result is returned.
int TKaReview::CheckConsistency(TKaConsistList& list)
{
    if (ReviewType && ReviewType->CheckCallback)
        return ReviewType->CheckCallback(this, list);
    int result = 0;
    for (unsigned short i = 0; i < Alternatives.GetSize(); ++i)
        if (TKaAlternative* a = GetAlternative(i))
            combine(result, a->CheckConsistency(list));
    for (unsigned short i = 0; i < Parts.GetSize(); ++i)
        if (TKaPart* p = GetPart(i))
            combine(result, p->IsConsistent(list) ? 1 : 0);
    return result;
}

bool TKaReview::IsConsistent(TKaConsistList& list) { return CheckConsistency(list) != 0; }

void TKaReview::Write(TStream* stream)
{
    // Tested before the first byte is written, so a review without a type leaves the stream
    // untouched.
    if (!ReviewType)
        KA_THROW("posudek nemá nastavenou metodiku");
    writeU8(stream, 0);
    writeText(stream, ReviewType->Name);
    ReviewData.Write(stream);
    StaticData.Write(stream);
    // The counter is saved with the review so that parts added after loading do not get an id that
    // a stored part already has.
    writeU32(stream, NextId);
    writeList(stream, Parts);
    writeList(stream, Alternatives);
}

namespace {

// Whether the bytes at the stream's position name a registered review type:
// a review that a later version of the program wrote, with a class version
// this one does not know, still goes on with its type's name.  The position
// is kept.
bool namesReviewType(TStream* stream)
{
    const Int64 at = stream->Position();
    bool known = false;
    unsigned char len[4];
    if (stream->Read(len, 4) == 4) {
        // The four bytes are the length that begins a text record, lowest byte first; the
        // characters follow. Read is used here because it reports how much it got, so a stream
        // that is too short simply gives a negative answer.
        const std::uint32_t n = len[0] | (len[1] << 8) | (len[2] << 16) | (static_cast<std::uint32_t>(len[3]) << 24);
        // Lengths outside 1 to 255 leave the name empty and end the test. In a file of another
        // sort these bytes are arbitrary, and the bound prevents a huge allocation.
        std::string name(n > 0 && n < 256 ? n : 0, '\0');
        if (!name.empty() && stream->Read(name.data(), static_cast<int>(n)) == static_cast<int>(n)) {
            TKaMReview* type = TKaRegReviewHierarchy::FindReview(name.c_str());
            known = type && std::strlen(type->Name) == n;
        }
    }
    stream->SetPosition(at);
    return known;
}

// Whether the three bytes after a first "P" are the rest of a ZIP entry's
// signature. The position is kept.
bool startsAZipArchive(TStream* stream)
{
    const Int64 at = stream->Position();
    unsigned char rest[3];
    const bool zip = stream->Read(rest, 3) == 3 && rest[0] == 'K' && rest[1] == 3 && rest[2] == 4;
    stream->SetPosition(at);
    return zip;
}

}  // namespace

// Loads the body in the order in which Write stores it. The type comes first, because it supplies
// the classes of the data; the links between the loaded elements are made at the end, when
// everything is present.
void TKaReview::Read(TStream* stream)
{
    ReadNest nest;
    const std::uint8_t version = readU8(stream);
    // Must be asked before the next test, since both kinds of file begin with 0x50, the letter P.
    if (version == 0x50 && startsAZipArchive(stream)) {
        // "PK\3\4": a ZIP archive (an office document, a packed folder)
        // given the documents' extension.
        KA_THROW("soubor " + FileName + " není dokumentem programu Vestora");
    }
    if (version == 0x50) {
        // A file of the older valuation program. Its converter library is
        // not part of this system and no library is loaded in its place.
        KA_THROW("chyba OrbastReader.dll");
    }
    if (version != 0) {
        // The version is unknown, but if a registered type name follows, the file is a review
        // after all, and the message names the version instead of calling the file foreign.
        if (namesReviewType(stream))
            KA_THROW("chybná verze třídy TKaReview");
        // Not a review at all: the user is told which file it was.
        KA_THROW("soubor " + FileName + " není dokumentem programu Vestora");
    }
    const TKaString typeName = readText(stream);
    TKaMReview* type = TKaRegReviewHierarchy::FindReview(typeName.c_str());
    if (!type || std::strlen(type->Name) != typeName.Length())
        KA_THROW("neexistující identifikátor metodiky");
    // Gives the review the data classes, sections and pages of the type before any data is read.
    // Nothing is reset when the review already has this type.
    SetReviewType(type);
    ReviewData.Read(stream);
    // The record may have been written with another data class; it is brought back to the class of
    // the type, so that the item names used by the program exist in it.
    if (type->DefaultReviewData)
        conformClass(ReviewData, type->DefaultReviewData->GetDataClass());
    StaticData.Read(stream);
    if (type->DefaultStaticData)
        conformClass(StaticData, type->DefaultStaticData->GetDataClass());
    NextId = readU32(stream);
    Parts.Clear(true);
    readList<TKaPart>(stream, Parts, [this](TKaPart* p) { p->Review = this; });
    // Also removes the alternative that the constructor made, so that just those of the file
    // remain.
    Alternatives.Clear(true);
    readList<TKaAlternative>(stream, Alternatives, [this](TKaAlternative* a) { a->Review = this; });
    // Sections can be resolved only now that the type and all the objects are in place, and the
    // derived values come after that, because the type's callback gets the fully linked review.
    AttachTree();
    ComputeDerived();
}

void TKaReview::ComputeDerived()
{
    if (ReviewType && ReviewType->ComputeCallback)
        ReviewType->ComputeCallback(this);
}

// Sets the owner links of the whole tree and resolves the sections of its objects, both those of
// the alternatives and those that lie in bundles of the review data.
void TKaReview::AttachTree()
{
    for (unsigned short i = 0; i < Parts.GetSize(); ++i)
        if (TKaPart* p = GetPart(i))
            p->Review = this;
    for (unsigned short i = 0; i < Alternatives.GetSize(); ++i) {
        if (TKaAlternative* a = GetAlternative(i)) {
            a->Review = this;
            a->AttachObjects();
        }
    }
    for (const char* bundleName : {"Objects", "ObjectsF"}) {
        // Not every review type has these bundles; asking for the item type first skips those that
        // are absent.
        if (ReviewData.TestData(bundleName) != DT_BUNDLE)
            continue;
        TKaList* bundle = ReviewData.GetBundle(bundleName);
        if (!bundle)
            continue;
        for (unsigned short i = 0; i < bundle->GetSize(); ++i) {
            if (auto* o = dynamic_cast<TKaObject*>(bundle->GetItem(i))) {
                o->Review = this;
                o->AttachToReview(this);
            }
        }
    }
}

// A review that was never saved gets a suggested name from its "Číslo odhadu": the number 12 gives
// "Pos12", which then passes through CorrectFileName.
TKaString TKaReview::GetFileName()
{
    if (!FileName.IsEmpty())
        return FileName;
    return CorrectFileName(TKaString("Pos") + ReviewData.GetString("Číslo odhadu"));
}

TKaString TKaReview::GetExtension() { return TKaString("*.pos"); }

TKaString TKaReview::GetFilter()
{
    // Pairs of a description and a pattern separated by bars, the form that file dialogs expect;
    // the first pair is the one for this program's documents.
    return TKaString("Posudky programu Vestora (*.pos)|*.pos|Všechny soubory (*.*)|*.*");
}

TKaString TKaReview::GetTitle() { return TKaString("posudek"); }

namespace {

bool isPathSeparator(char c) { return c == '/' || c == '\\'; }

// Whether the path names something inside the folder (the two separators
// count as equal).
bool liesInFolder(const TKaString& path, const TKaString& folder)
{
    const char* p = path.c_str();
    const char* f = folder.c_str();
    const std::size_t n = std::strlen(f);
    if (n == 0 || std::strlen(p) <= n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] != f[i] && !(isPathSeparator(p[i]) && isPathSeparator(f[i])))
            return false;
    // The match has to end at a folder border. "C:/App" also begins "C:/Apple/x.pos", but the next
    // character there is "l", so the answer is no; for "C:/App/x.pos" it is a separator. A folder
    // that already ends in a separator needs no further test.
    return isPathSeparator(f[n - 1]) || isPathSeparator(p[n]);
}

}  // namespace

TKaString TKaReview::GetWindowCaption()
{
    if (!FileName.IsEmpty()) {
        // A review kept in the program folder is named from there
        // ("Posudky/Dum.pos"); any other by its whole path (a folder that
        // merely shares the root with the program's is no place to name it
        // from).
        const TKaString file = GetFileName();
        const TKaString program = GetExeDir();
        return TKaString("Posudek - ") + (liesInFolder(file, program) ? TrimDir(file, program) : file);
    }
    // The number is given once, so the same review keeps its caption.
    if (m_untitledNumber == 0)
        m_untitledNumber = ++gUntitledCounter;
    TKaString caption;
    caption.PrintF("Posudek - Nepojmenovaný %u", m_untitledNumber);
    return caption;
}

// The window is made by the callback of the review type; without a type or a callback there is
// none, and callers must expect null.
TKaForm* TKaReview::CreateWindow()
{
    if (ReviewType && ReviewType->WindowCallback)
        return ReviewType->WindowCallback(this);
    return nullptr;
}

// The callback hands the data over through the pointer argument. The result stays null when there
// is no callback or when it sets nothing.
TKaDataObject* TKaReview::GetResultData()
{
    TKaDataObject* data = nullptr;
    if (ReviewType && ReviewType->ValueCallback)
        ReviewType->ValueCallback(this, &data);
    return data;
}

// An entry without a methodology disables the variant everywhere, and a call without a methodology
// matches any entry of the variant. Only when both name one must they be the same: an entry for
// methodology X does not disable the variant under Y.
bool TKaReview::IsVariantDisabled(const TKaMVariant* variant, const TKaMMethod* methodology) const
{
    for (const TDisabledVariantItem& item : DisabledVariants) {
        if (item.Variant != variant)
            continue;
        if (!item.Methodology || !methodology || item.Methodology == methodology)
            return true;
    }
    return false;
}

// An object without a section belongs to no group, and a null group id matches none.
bool TKaObject::IsOfGroup(const char* groupId) const { return Section && sameKey(Section->GroupId, groupId); }

// Searches the bundle "ObjectsF" when future is set, else "Objects", and returns the first object
// whose section is of the group. Null also when the review's data class has no such bundle.
TKaObject* TKaReview::FindObjectBySection(const char* groupId, bool future)
{
    const char* bundleName = future ? "ObjectsF" : "Objects";
    if (!groupId || ReviewData.TestData(bundleName) != DT_BUNDLE)
        return nullptr;
    TKaList* bundle = ReviewData.GetBundle(bundleName);
    if (!bundle)
        return nullptr;
    for (unsigned short i = 0; i < bundle->GetSize(); ++i) {
        auto* o = dynamic_cast<TKaObject*>(bundle->GetItem(i));
        if (o && o->IsOfGroup(groupId))
            return o;
    }
    return nullptr;
}

// The input data of the object's first method. The pointer leads into that method, which
// SetSection replaces, so it must not be kept across a change of section or review type.
TKaDataObject* TKaReview::FindObjectMethodData(const char* groupId, bool future)
{
    TKaObject* o = FindObjectBySection(groupId, future);
    TKaMethod* m = o ? o->GetMethod(0) : nullptr;
    return m ? &m->InputData : nullptr;
}

// The same search in a bundle named by the caller, but the result is the object's own data and not
// the input data of its method.
TKaDataObject* TKaReview::FindObjectDataInBundle(const char* groupId, const char* bundleName)
{
    if (!groupId || !bundleName || ReviewData.TestData(bundleName) != DT_BUNDLE)
        return nullptr;
    TKaList* bundle = ReviewData.GetBundle(bundleName);
    if (!bundle)
        return nullptr;
    for (unsigned short i = 0; i < bundle->GetSize(); ++i) {
        auto* o = dynamic_cast<TKaObject*>(bundle->GetItem(i));
        if (o && o->IsOfGroup(groupId))
            return &o->Data;
    }
    return nullptr;
}

TKaReviewInterfaceItem* TKaReview::FindPage(std::int32_t pageId)
{
    for (TKaReviewInterfaceItem* page : Pages)
        if (page->PageId == pageId)
            return page;
    return nullptr;
}

// Sets the parameters on every page with the id, unlike SetPageVisible, which changes the first
// one only. The result tells whether any page was found.
bool TKaReview::SetPageParams(std::int32_t pageId, std::int32_t param1, std::int32_t param2)
{
    bool found = false;
    for (TKaReviewInterfaceItem* page : Pages) {
        if (page->PageId == pageId) {
            page->Param1 = param1;
            page->Param2 = param2;
            found = true;
        }
    }
    return found;
}

// Changes this review's own copy of the page. False means that the review has no page with the id.
bool TKaReview::SetPageVisible(std::int32_t pageId, bool visible)
{
    TKaReviewInterfaceItem* page = FindPage(pageId);
    if (!page)
        return false;
    page->Visible = visible ? 1 : 0;
    return true;
}
