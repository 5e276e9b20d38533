/*
 * Walks the alternatives, sections, objects, methods and parts of a review for the loops of a
 * report template. Each iterator is one function called in three modes: FOR_START finds the owner
 * through the stack and resets the loop, FOR_NEXT moves on, and FOR_LOOKUP answers a name for the
 * current item. Between calls the state sits in the loop item: Collection is the owner, Index the
 * pass, Extra the position inside the owner, Count the total. Loops depend on the ones around
 * them: an object loop needs the alternative and the "Section" value found through the stack.
 * Lookup answers share file-level slots, so a caller must use one before asking for the next.
 */
#include "reports/ReportIterators.h"

#include <cstring>
#include <map>
#include <string>

#include "model/Posudek.h"
#include "reports/ReportContext.h"

namespace {

// The answer of the latest name lookup of an iterator: each answer
// overwrites the previous one (report runs are single-threaded and use an
// answer before the next lookup).
TKaString gAnswerText;
// A string answer is handed out as the address of a pointer to the string, so this pointer must
// itself outlive the call.
TKaString* gAnswerTextRef = &gAnswerText;
void* gAnswerPointer = nullptr;
TKaBasic* gAnswerBasic = nullptr;

bool Is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

// Keeps the text in the file-level string because callers pass temporaries, which would be gone by
// the time the engine reads the answer.
void* AnswerText(const TKaString& text, unsigned char& type)
{
    gAnswerText = text;
    gAnswerTextRef = &gAnswerText;
    type = DT_STRING;
    return &gAnswerTextRef;
}

void* AnswerPointer(void* value, unsigned char& type)
{
    // With no value the answer is null and type stays as the caller set it, so type means
    // something only after a non-null answer.
    if (!value)
        return nullptr;
    gAnswerPointer = value;
    type = DT_POINTER;
    return &gAnswerPointer;
}

void* AnswerBasic(TKaBasic* value, unsigned char& type)
{
    if (!value)
        return nullptr;
    gAnswerBasic = value;
    type = DT_BASIC;
    return &gAnswerBasic;
}

// IS_FIRST, IS_LAST, IS_ONLY_ONE, COUNT, INDEX and the loop variable.
void* AnswerStandard(TForItem* loop, char* name, unsigned char& type)
{
    return ListForFce(FOR_LOOKUP, loop, name, type, nullptr);
}

// The type is tested before the read, so data without a string under "Name" gives an empty text.
TKaString NameOf(TKaDataObject* data)
{
    if (!data || data->TestData("Name") != DT_STRING)
        return TKaString();
    return data->GetString("Name");
}

// Leaves the loop in the state of an empty one. An iterator that finds no owner returns right
// after this, and its later calls meet a null Collection, which the position helpers answer with
// null.
void StartEmpty(TForItem* loop)
{
    loop->Index = 0;
    loop->Extra = 0;
    loop->Count = 0;
    loop->Collection = nullptr;
}

// --- Sections and objects of an alternative -------------------------------

const std::vector<TKaMSection*>* SectionsOf(TKaAlternative* alt)
{
    // The sections come from the review's type, not from the alternative, so the report follows
    // the order of the type's list whatever the order of the objects.
    TKaReview* review = alt ? alt->GetReview() : nullptr;
    TKaMReview* type = review ? review->GetReviewType() : nullptr;
    return type ? &type->Sections : nullptr;
}

bool InSection(TKaObject* object, const TKaMSection* section)
{
    if (!object || !section || !section->UniqueName)
        return false;
    TKaDataClassObject* data = object->GetData();
    if (data->TestData("Section id") != DT_STRING)
        return false;
    // Membership is decided by the text of the id, not by comparing section pointers. An object
    // whose id matches no section of the type is not reached by the section and object loops.
    return std::strcmp(data->GetString("Section id").c_str(), section->UniqueName) == 0;
}

bool SectionHasObject(TKaAlternative* alt, const TKaMSection* section)
{
    for (unsigned short i = 0; i < alt->GetObjectCount(); ++i)
        if (InSection(alt->GetObject(i), section))
            return true;
    return false;
}

// The first section at or after `from` with an object; -1 for none.
int NextSection(TKaAlternative* alt, int from)
{
    const std::vector<TKaMSection*>* sections = SectionsOf(alt);
    // A negative start is refused before the cast below, which would turn it into a huge unsigned
    // position.
    if (!sections || from < 0)
        return -1;
    // Example: with three sections of which only 0 and 2 have objects, a start at 0 gives 0, a
    // start at 1 gives 2, and a start at 3 gives -1.
    for (std::size_t i = static_cast<std::size_t>(from); i < sections->size(); ++i)
        if (SectionHasObject(alt, (*sections)[i]))
            return static_cast<int>(i);
    return -1;
}

TKaMSection* SectionAt(TKaAlternative* alt, int position)
{
    const std::vector<TKaMSection*>* sections = SectionsOf(alt);
    if (!sections || position < 0 || static_cast<std::size_t>(position) >= sections->size())
        return nullptr;
    return (*sections)[static_cast<std::size_t>(position)];
}

// What an OBJECT loop walks.
struct TObjectWalk {
    TKaAlternative* Alternative = nullptr;
    // Kept here because the loop item has a single Collection pointer, which already holds the
    // alternative.
    TKaMSection* Section = nullptr;
};

// The key is the address of the loop item. An entry is therefore valid only while that item lives;
// a later loop may be given the same address.
std::map<const TForItem*, TObjectWalk>& ObjectWalks()
{
    static std::map<const TForItem*, TObjectWalk> walks;
    return walks;
}

// Keeps the walks of the OBJECT loops still on the stack only.
void ForgetEndedWalks(TDataStack* stack, const TForItem* starting)
{
    std::map<const TForItem*, TObjectWalk> live;
    for (std::size_t i = 0; stack && i < stack->Depth(); ++i) {
        TDataStackItem* e = stack->At(i);
        // The starting loop is left out even if it is already on the stack: an entry under its
        // address would belong to an earlier loop.
        if (!e || e->Kind != DSI_FOR || !e->Loop || e->Loop.get() == starting)
            continue;
        auto it = ObjectWalks().find(e->Loop.get());
        if (it != ObjectWalks().end())
            live.insert(*it);
    }
    // Whatever was not found on the stack goes with the old map. With no stack, all walks are
    // dropped.
    ObjectWalks().swap(live);
}

int NextObject(const TObjectWalk& walk, int from)
{
    if (!walk.Alternative || from < 0)
        return -1;
    for (int i = from; i < walk.Alternative->GetObjectCount(); ++i)
        if (InSection(walk.Alternative->GetObject(static_cast<unsigned short>(i)), walk.Section))
            return i;
    return -1;
}

TKaObject* ObjectAt(TKaAlternative* alt, int position)
{
    if (!alt || position < 0 || position >= alt->GetObjectCount())
        return nullptr;
    return alt->GetObject(static_cast<unsigned short>(position));
}

// --- Objects of the review data's bundles ---------------------------------

TKaList* BundleOf(TKaReview* review, const char* name)
{
    if (!review || review->GetReviewData()->TestData(name) != DT_BUNDLE)
        return nullptr;
    return review->GetReviewData()->GetBundle(name);
}

TKaMSection* SectionOfObject(TKaObject* object)
{
    if (!object)
        return nullptr;
    // The section set on the object wins; the registry is searched by id only for an object
    // without one.
    if (object->GetSection())
        return object->GetSection();
    TKaDataClassObject* data = object->GetData();
    if (data->TestData("Section id") != DT_STRING)
        return nullptr;
    return TKaRegReviewHierarchy::FindSection(data->GetString("Section id").c_str());
}

// An item counts when it is an object, its "Is used" flag is set and its section belongs to the
// group "SG_OBJEKTY". Counting and stepping both use this test, so Count agrees with the passes as
// long as the data does not change during the loop.
bool IsArealObject(TKaBasic* item)
{
    auto* object = dynamic_cast<TKaObject*>(item);
    if (!object)
        return false;
    TKaDataClassObject* data = object->GetData();
    if (data->TestData("Is used") != DT_BOOL || !data->GetBool("Is used"))
        return false;
    TKaMSection* section = SectionOfObject(object);
    return section && section->GroupId && std::strcmp(section->GroupId, "SG_OBJEKTY") == 0;
}

int NextAreal(TKaList* bundle, int from)
{
    if (!bundle || from < 0)
        return -1;
    for (int i = from; i < bundle->GetSize(); ++i)
        if (IsArealObject(bundle->GetItem(static_cast<unsigned short>(i))))
            return i;
    return -1;
}

// Checks only the range and the class, not the flag or the group: the position is expected to come
// from NextAreal.
TKaObject* ArealAt(TKaList* bundle, int position)
{
    if (!bundle || position < 0 || position >= bundle->GetSize())
        return nullptr;
    return dynamic_cast<TKaObject*>(bundle->GetItem(static_cast<unsigned short>(position)));
}

// Serves both bundle loops, which differ only in the bundle's name. Example: if items 1 and 3 of
// five qualify, Count is 2 and Extra goes 1, 3, -1 while Index goes 0, 1, 2.
void* ArealFce(const char* bundleName, TForFceMode mode, TForItem* loop, char* name, unsigned char& type,
               TDataStack* stack)
{
    if (!loop)
        return nullptr;
    TKaReview* review = static_cast<TKaReview*>(loop->Collection);
    switch (mode) {
    case FOR_START: {
        StartEmpty(loop);
        review = StackReview(stack);
        TKaList* bundle = BundleOf(review, bundleName);
        if (!bundle)
            return nullptr;
        // The review is stored, not the bundle, so each later call fetches the bundle again by
        // name. It is set only once the bundle is known to exist; otherwise the loop stays empty.
        loop->Collection = review;
        for (int i = NextAreal(bundle, 0); i >= 0; i = NextAreal(bundle, i + 1))
            ++loop->Count;
        loop->Extra = NextAreal(bundle, 0);
        TKaObject* o = ArealAt(bundle, loop->Extra);
        return o ? o->GetData() : nullptr;
    }
    case FOR_NEXT: {
        ++loop->Index;
        TKaList* bundle = BundleOf(review, bundleName);
        // The end must stick: without the test, -1 + 1 would be 0 and the walk would start over
        // from the first item.
        loop->Extra = loop->Extra < 0 ? -1 : NextAreal(bundle, loop->Extra + 1);
        TKaObject* o = ArealAt(bundle, loop->Extra);
        return o ? o->GetData() : nullptr;
    }
    case FOR_LOOKUP: {
        TKaObject* o = ArealAt(BundleOf(review, bundleName), loop->Extra);
        if (Is(name, "Object"))
            return AnswerBasic(o, type);
        if (Is(name, "OBJECT_NAME"))
            return o ? AnswerText(NameOf(o->GetData()), type) : nullptr;
        return AnswerStandard(loop, name, type);
    }
    }
    return nullptr;
}

TKaAlternative* AlternativeAt(TKaReview* review, int position)
{
    if (!review || position < 0 || position >= review->GetAlternativeCount())
        return nullptr;
    return review->GetAlternative(static_cast<unsigned short>(position));
}

}  // namespace

// Takes the first VARIANT loop met from At(0) on. Outside such a loop the review's first
// alternative is used, so a template without VARIANT still has one. A VARIANT loop past its end
// gives null, not the first alternative.
TKaAlternative* ReportCurrentAlternative(TDataStack* stack)
{
    if (!stack)
        return nullptr;
    for (std::size_t i = 0; i < stack->Depth(); ++i) {
        TDataStackItem* e = stack->At(i);
        // The cast of Collection is valid only because the iterator is compared first:
        // VariantForFce stores a review there, while other iterators store other types.
        if (e && e->Kind == DSI_FOR && e->Iterator == VariantForFce && e->Loop)
            return AlternativeAt(static_cast<TKaReview*>(e->Loop->Collection), e->Loop->Extra);
    }
    return AlternativeAt(StackReview(stack), 0);
}

void* VariantForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack)
{
    if (!loop)
        return nullptr;
    TKaReview* review = static_cast<TKaReview*>(loop->Collection);
    switch (mode) {
    case FOR_START: {
        StartEmpty(loop);
        review = StackReview(stack);
        if (!review)
            return nullptr;
        loop->Collection = review;
        loop->Count = review->GetAlternativeCount();
        TKaAlternative* alt = AlternativeAt(review, 0);
        return alt ? alt->GetData() : nullptr;
    }
    case FOR_NEXT: {
        ++loop->Index;
        // No alternative is skipped, so position and pass number are the same here, unlike in the
        // loops that filter.
        loop->Extra = loop->Index;
        TKaAlternative* alt = AlternativeAt(review, loop->Extra);
        return alt ? alt->GetData() : nullptr;
    }
    case FOR_LOOKUP: {
        TKaAlternative* alt = AlternativeAt(review, loop->Extra);
        if (Is(name, "Variant"))
            return AnswerPointer(alt, type);
        if (Is(name, "VARIANT_NAME"))
            return alt ? AnswerText(NameOf(alt->GetData()), type) : nullptr;
        return AnswerStandard(loop, name, type);
    }
    }
    return nullptr;
}

void* SectionForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack)
{
    if (!loop)
        return nullptr;
    TKaAlternative* alt = static_cast<TKaAlternative*>(loop->Collection);
    switch (mode) {
    case FOR_START: {
        StartEmpty(loop);
        alt = ReportCurrentAlternative(stack);
        if (!alt)
            return nullptr;
        loop->Collection = alt;
        // A full pass beforehand, so that COUNT is right from the first section on. Sections
        // without objects are neither counted nor visited.
        for (int i = NextSection(alt, 0); i >= 0; i = NextSection(alt, i + 1))
            ++loop->Count;
        loop->Extra = NextSection(alt, 0);
        // Null even when a section was found: this loop puts no data object forward. The section
        // is reached through the lookup, its position through Extra.
        return nullptr;
    }
    case FOR_NEXT:
        ++loop->Index;
        loop->Extra = loop->Extra < 0 ? -1 : NextSection(alt, loop->Extra + 1);
        return nullptr;
    case FOR_LOOKUP: {
        TKaMSection* section = SectionAt(alt, loop->Extra);
        // Answered as a plain pointer of type DT_POINTER. ObjectForFce checks for exactly this
        // type before it casts, so the two must change together.
        if (Is(name, "Section"))
            return AnswerPointer(section, type);
        if (Is(name, "SECTION_NAME"))
            return section ? AnswerText(TKaString(section->Caption2 ? section->Caption2 : ""), type) : nullptr;
        return AnswerStandard(loop, name, type);
    }
    }
    return nullptr;
}

void* ObjectForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack)
{
    if (!loop)
        return nullptr;
    switch (mode) {
    case FOR_START: {
        StartEmpty(loop);
        // Must run before this loop's own walk is stored below, since it drops any entry under
        // this loop's address.
        ForgetEndedWalks(stack, loop);
        TObjectWalk walk;
        walk.Alternative = ReportCurrentAlternative(stack);
        unsigned char t = 0;
        void* p = StackValue(stack, "Section", t);
        // StackValue gives the address of the slot holding the pointer, hence the extra
        // dereference. The pointer is read out at once because the next lookup may overwrite the
        // slot.
        walk.Section = p && t == DT_POINTER ? static_cast<TKaMSection*>(*static_cast<void**>(p)) : nullptr;
        if (!walk.Alternative || !walk.Section)
            return nullptr;
        for (int i = NextObject(walk, 0); i >= 0; i = NextObject(walk, i + 1))
            ++loop->Count;
        loop->Collection = walk.Alternative;
        loop->Extra = NextObject(walk, 0);
        ObjectWalks()[loop] = walk;
        TKaObject* o = ObjectAt(walk.Alternative, loop->Extra);
        return o ? o->GetData() : nullptr;
    }
    case FOR_NEXT: {
        ++loop->Index;
        auto it = ObjectWalks().find(loop);
        // Reached when the start found no alternative or no section and so stored no walk. The
        // position is set to -1 so that lookups find no object.
        if (it == ObjectWalks().end()) {
            loop->Extra = -1;
            return nullptr;
        }
        loop->Extra = loop->Extra < 0 ? -1 : NextObject(it->second, loop->Extra + 1);
        TKaObject* o = ObjectAt(it->second.Alternative, loop->Extra);
        return o ? o->GetData() : nullptr;
    }
    case FOR_LOOKUP: {
        TKaObject* o = ObjectAt(static_cast<TKaAlternative*>(loop->Collection), loop->Extra);
        if (Is(name, "Object"))
            return AnswerBasic(o, type);
        if (Is(name, "OBJECT_NAME"))
            return o ? AnswerText(NameOf(o->GetData()), type) : nullptr;
        if (Is(name, "OBJECT_PART"))
            return o ? AnswerText(ReportObjectPartText(o), type) : nullptr;
        return AnswerStandard(loop, name, type);
    }
    }
    return nullptr;
}

bool ReportReviewInParts(TKaReview* review)
{
    TKaDataClassObject* data = review ? review->GetReviewData() : nullptr;
    // A review with a single part counts as undivided even when "Druh casti" is set, so no part
    // text is printed for its objects.
    return data && data->TestData("Druh casti") == DT_BYTE && data->GetByte("Druh casti") != 0 &&
           review->GetPartCount() > 1;
}

int ReportObjectPartIndex(TKaObject* object)
{
    TKaReview* review = object ? object->GetReview() : nullptr;
    // Also covers a null object: its review is null, the test fails, and the object is not
    // dereferenced below.
    if (!ReportReviewInParts(review))
        return -1;
    // Only the low byte of the word is the index: 0x0102 gives 2. That is valid with three parts
    // or more; with two the answer is -1.
    const int index = object->GetData()->GetWord("Part index") & 0xFF;
    return index < review->GetPartCount() ? index : -1;
}

TKaString ReportObjectPartText(TKaObject* object)
{
    const int index = ReportObjectPartIndex(object);
    if (index < 0)
        return TKaString();
    TKaDataClassObject* part = object->GetReview()->GetPart(static_cast<unsigned short>(index))->GetData();
    // Indexes start at 0 and printed numbers at 1: index 1 gives "Část 2", and with a part named
    // "Dům" the result is "Část 2: Dům".
    TKaString text = TKaString("Část ") + TKaString(std::to_string(index + 1).c_str());
    if (part->TestData("Název") == DT_STRING && !part->GetString("Název").IsEmpty())
        text += TKaString(": ") + part->GetString("Název");
    return text;
}

namespace {

// One loop over the children of a stacked owner (the methods of an object, the
// parts of a review): starts on the first child, steps by index and answers the
// child itself under basicKey and its caption under nameKey.
template <class Owner, class FindOwner, class CountOf, class ChildAt, class DataOf, class CaptionOf>
void* ChildrenForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack,
                     const char* basicKey, const char* nameKey, FindOwner findOwner, CountOf countOf,
                     ChildAt childAt, DataOf dataOf, CaptionOf captionOf)
{
    if (!loop)
        return nullptr;
    Owner* owner = static_cast<Owner*>(loop->Collection);
    // Captures owner by reference because FOR_START assigns it only after this point; a copy would
    // still hold the value from before the start. The return type is spelled out since nullptr and
    // the child pointer would otherwise deduce differently.
    auto at = [&](int position) -> decltype(childAt(owner, 0)) {
        if (!owner || position < 0 || position >= countOf(owner))
            return nullptr;
        return childAt(owner, static_cast<unsigned short>(position));
    };
    switch (mode) {
    case FOR_START: {
        StartEmpty(loop);
        owner = findOwner(stack);
        if (!owner)
            return nullptr;
        loop->Collection = owner;
        // Every child counts, without a filter, so Index serves directly as the position in the
        // later steps.
        loop->Count = countOf(owner);
        auto* child = at(0);
        return child ? dataOf(child) : nullptr;
    }
    case FOR_NEXT: {
        ++loop->Index;
        loop->Extra = loop->Index;
        auto* child = at(loop->Extra);
        return child ? dataOf(child) : nullptr;
    }
    case FOR_LOOKUP: {
        auto* child = at(loop->Extra);
        if (Is(name, basicKey))
            return AnswerBasic(child, type);
        if (Is(name, nameKey))
            return child ? AnswerText(captionOf(child), type) : nullptr;
        return AnswerStandard(loop, name, type);
    }
    }
    return nullptr;
}

}  // namespace

// The data put forward for each pass is the method's input data. The caption comes from the
// method's descriptor and is empty when either is missing.
void* MethodForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack)
{
    return ChildrenForFce<TKaObject>(
        mode, loop, name, type, stack, "Method", "METHOD_NAME", StackObject,
        [](TKaObject* o) { return static_cast<int>(o->GetMethodCount()); },
        [](TKaObject* o, unsigned short i) { return o->GetMethod(i); },
        [](TKaMethod* m) -> void* { return m->GetInputData(); },
        [](TKaMethod* m) {
            TKaMethodDesc* d = m->GetDescriptor();
            return TKaString(d && d->Caption ? d->Caption : "");
        });
}

void* ObjectArealForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack)
{
    return ArealFce("Objects", mode, loop, name, type, stack);
}

void* ObjectFArealForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack)
{
    return ArealFce("ObjectsF", mode, loop, name, type, stack);
}

// Walks all parts of the review whatever ReportReviewInParts says, so a single part, or parts with
// "Druh casti" at 0, are still visited.
void* PartForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack)
{
    return ChildrenForFce<TKaReview>(
        mode, loop, name, type, stack, "Part", "PART_NAME", StackReview,
        [](TKaReview* r) { return static_cast<int>(r->GetPartCount()); },
        [](TKaReview* r, unsigned short i) { return r->GetPart(i); },
        [](TKaPart* p) -> void* { return p->GetData(); },
        [](TKaPart* p) {
            TKaDataClassObject* d = p->GetData();
            return d->TestData("Název") == DT_STRING ? d->GetString("Název") : TKaString();
        });
}
