// The valuation decrees: numbering, tests, look-ups and methodologies.
#include "model/DecreeIndex.h"

#include <cmath>

#include "platform/vcl/Component.h"

// Gives the valuation decrees the indexes 1 to 10 and derives that index from a review, an object,
// a window component or a date. The index then selects the decree's texts and its methodology.
// Comparisons work on the low seven bits of a code, because the top bit is a separate flag.
// Methodologies are built on first request from variants found in the registry, and are kept until
// the registry's generation changes.
const char* const kSharedEasementVariantId = "Věcná břemena";

namespace {

struct DecreeInfo {
    const char* number;       // "178/1994"
    const char* shortNumber;  // "178"
    const char* methodName;   // "Vyhláška 178"
    const char* methodCaption;
};

// Entry i belongs to decree index i + 1, so the order must match kBoundaries, the review type ids
// and the methodology slots.
const DecreeInfo kDecrees[DECREE_COUNT] = {
    {"178/1994", "178", "Vyhláška 178", "Vyhláška č. 178/1994 Sb."},
    {"295/1995", "295", "Vyhláška 295", "Vyhláška č. 295/1995 Sb."},
    {"279/1997", "279", "Vyhláška 279", "Vyhláška č. 279/1997 Sb."},
    {"127/1999", "127", "Vyhláška 127", "Vyhláška č. 127/1999 Sb."},
    {"173/2000", "173", "Vyhláška 173", "Vyhláška č. 173/2000 Sb."},
    {"338/2001", "338", "Vyhláška 338", "Vyhláška č. 338/2001 Sb."},
    {"325/2002", "325", "Vyhláška 325", "Vyhláška č. 325/2002 Sb."},
    {"540/2002", "540", "Vyhláška 540", "Vyhláška č. 540/2002 Sb."},
    {"452/2003", "452", "Vyhláška 452", "Vyhláška č. 452/2003 Sb."},
    {"640/2004", "640", "Vyhláška 640", "Vyhláška č. 640/2004 Sb."},
};

// The fifteen decree-specific variants of a methodology, by the id stem that
// the decree's number completes ("Budova " + "178"); the shared easement
// variant comes last.
const char* const kMethodologyStems[15] = {
    "Budova ",     "Hala ",  "Ing stavba ", "Domek ",   "Chata ",
    "Vedlejsi stavba ", "Garáž ", "Studna ", "Uprava ", "Hrbitov ",
    "Demolice ",  "Jina stavba ", "Rybnik ", "Pozemky ", "Porosty ",
};

// Days since 30 December 1899 of a date of the Gregorian calendar.
constexpr long DaySerial(int y, int m, int d)
{
    // Days from civil (proleptic Gregorian), shifted to the serial's epoch.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted by 399 to round down: year -1
    // gives era -1, not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Years are counted from March so that the leap day falls last: March 1 is day 0, April 1 day
    // 31 and January 1 day 306 of the preceding year.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long unixDays = era * 146097 + doe - 719468;
    return unixDays + 25569;  // 1 January 1970 is serial 25569
}

static_assert(DaySerial(1899, 12, 30) == 0);
static_assert(DaySerial(1996, 1, 1) == 35065);

// The first day of each later decree, in order (the decree of index n + 2
// begins on kBoundaries[n]).
const long kBoundaries[9] = {
    DaySerial(1996, 1, 1), DaySerial(1998, 1, 1), DaySerial(1999, 7, 1),
    DaySerial(2000, 7, 1), DaySerial(2001, 10, 1), DaySerial(2002, 7, 19),
    DaySerial(2003, 1, 1), DaySerial(2004, 1, 1), DaySerial(2005, 1, 1),
};

// The cached pointer may be used only while the stored generation equals the registry's.
struct MethodologySlot {
    TKaMMethod* method = nullptr;
    unsigned generation = 0;
};

MethodologySlot gMethodologies[DECREE_COUNT];

}  // namespace

// Both sides are masked, so a flagged code such as 0x86 compares as 6.
bool IsDecreeAtMost(unsigned char code, unsigned char n) { return (code & 0x7F) <= (n & 0x7F); }
bool IsDecreeAtLeast(unsigned char code, unsigned char n) { return (code & 0x7F) >= (n & 0x7F); }
bool IsDecreeBefore(unsigned char code, unsigned char n) { return (code & 0x7F) < (n & 0x7F); }

bool IsDecreeBetween(unsigned char code, unsigned char lo, unsigned char hi)
{
    const unsigned char c = code & 0x7F;
    return (lo & 0x7F) <= c && c <= (hi & 0x7F);
}

bool IsDecreeFlagClear(unsigned char code) { return (code & 0x80) == 0; }
bool IsDecreeFlagSet(unsigned char code) { return (code & 0x80) != 0; }
// The code is not masked here, so one with the top bit set is outside the group.
bool IsCodeInGroup32(unsigned char code) { return code >= 32 && code <= 36; }

unsigned char GetDecreeIndexOfReview(TKaReview* review)
{
    if (!review || !review->ReviewType)
        return DECREE_NONE;
    const std::uint32_t id = review->ReviewType->Id;
    // The review type ids follow the decree order: 129 gives 1, 133 gives 5 and 138 gives 10.
    if (id >= 129 && id <= 138)
        return static_cast<unsigned char>(id - 128);
    return DECREE_NONE;
}

namespace {

// The decree of the review the object belongs to; an object not yet bound to
// a review (a nested object read with its owner, before the owner binds it)
// has the decree of its method's variant, which the owner chose for it.
unsigned char decreeIndexOfObject(TKaObject* object)
{
    if (!object)
        return DECREE_NONE;
    // A bound review decides alone; if its type is not a decree's, the method's variant is not
    // consulted.
    if (object->Review)
        return GetDecreeIndexOfReview(object->Review);
    TKaMethod* method = object->GetMethodCount() > 0 ? object->GetMethod(0) : nullptr;
    TKaMVariant* variant = method ? method->GetVariant() : nullptr;
    const unsigned char d = variant ? static_cast<unsigned char>(variant->DecreeIndex & 0x7F) : 0;
    return d >= 1 && d <= DECREE_COUNT ? d : DECREE_NONE;
}

}  // namespace

TKaDecreeWindowHooks& DecreeWindowHooks()
{
    // Created on first use, so hooks can be installed even during static initialisation. Callers
    // share and modify this one instance.
    static TKaDecreeWindowHooks hooks;
    return hooks;
}

unsigned char GetDecreeIndexOfControl(TComponent* component)
{
    const TKaDecreeWindowHooks& hooks = DecreeWindowHooks();
    // Climbs the owner chain from the component itself. The first window a hook recognises ends
    // the search, even if it yields DECREE_NONE, and an unset hook is skipped.
    for (TComponent* c = component; c; c = c->Owner()) {
        TKaReview* review = nullptr;
        if (hooks.ReviewWindowReview && hooks.ReviewWindowReview(c, review))
            return GetDecreeIndexOfReview(review);
        TKaObject* object = nullptr;
        if (hooks.ObjectWindowObject && hooks.ObjectWindowObject(c, object))
            return decreeIndexOfObject(object);
    }
    return DECREE_NONE;
}

unsigned char GetDecreeIndexForDate(TDateTime date)
{
    // NaN fails every comparison below and would otherwise end up as decree 10.
    if (std::isnan(date))
        return 1;
    // A boundary day already belongs to the later decree: 19 July 2002 is not below kBoundaries[5]
    // but is below kBoundaries[6], giving 7. Dates before 1996 give 1.
    for (int i = 0; i < 9; ++i)
        if (date < static_cast<double>(kBoundaries[i]))
            return static_cast<unsigned char>(i + 1);
    return 10;
}

const char* DecreeNumberText(unsigned char decreeIndex)
{
    // The flag bit is not masked off, so 0x86 is out of range and gives the empty string.
    return decreeIndex >= 1 && decreeIndex <= DECREE_COUNT ? kDecrees[decreeIndex - 1].number : "";
}

const char* DecreeShortNumber(unsigned char decreeIndex)
{
    return decreeIndex >= 1 && decreeIndex <= DECREE_COUNT ? kDecrees[decreeIndex - 1].shortNumber : "";
}

TKaMMethod* GetDecreeMethodology(unsigned char decreeIndex)
{
    if (decreeIndex < 1 || decreeIndex > DECREE_COUNT)
        return nullptr;
    MethodologySlot& slot = gMethodologies[decreeIndex - 1];
    // A registry cleared since the methodology was built has deleted it.
    if (slot.method && slot.generation == TKaRegReviewHierarchy::Generation())
        return slot.method;
    const DecreeInfo& info = kDecrees[decreeIndex - 1];
    auto* method = new TKaMMethod(info.methodName, 0, info.methodCaption);
    // A stale pointer is overwritten without a delete, because clearing the registry has already
    // destroyed that object.
    slot.method = method;
    slot.generation = TKaRegReviewHierarchy::Generation();
    for (const char* stem : kMethodologyStems) {
        const TKaString id = TKaString(stem) + info.shortNumber;
        // Variants not found are left out, and the cached result is not completed later in the
        // same generation. The variants must therefore be registered before the first request.
        if (TKaMVariant* v = TKaRegReviewHierarchy::FindVariant(id.c_str()))
            method->Variants.push_back(v);
    }
    if (TKaMVariant* v = TKaRegReviewHierarchy::FindVariant(kSharedEasementVariantId))
        method->Variants.push_back(v);
    return method;
}

TKaMMethod* GetMethodologyVyhlaska178() { return GetDecreeMethodology(1); }
TKaMMethod* GetMethodologyVyhlaska295() { return GetDecreeMethodology(2); }
TKaMMethod* GetMethodologyVyhlaska279() { return GetDecreeMethodology(3); }
TKaMMethod* GetMethodologyVyhlaska127() { return GetDecreeMethodology(4); }
TKaMMethod* GetMethodologyVyhlaska173() { return GetDecreeMethodology(5); }
TKaMMethod* GetMethodologyVyhlaska338() { return GetDecreeMethodology(6); }
TKaMMethod* GetMethodologyVyhlaska325() { return GetDecreeMethodology(7); }
TKaMMethod* GetMethodologyVyhlaska540() { return GetDecreeMethodology(8); }
TKaMMethod* GetMethodologyVyhlaska452() { return GetDecreeMethodology(9); }
TKaMMethod* GetMethodologyVyhlaska640() { return GetDecreeMethodology(10); }
