// The valuation decrees: their numbering, the tests of a decree code against
// a bound, the decree of a review, of the window a control sits on and of a
// date, and the ten decree methodologies.
//
// Decree index: 1 to 10 for the decrees 178/1994, 295/1995, 279/1997,
// 127/1999, 173/2000, 338/2001, 325/2002, 540/2002, 452/2003 and 640/2004,
// 16 for none. A decree code carries the index in bits 0-6 and a flag in
// bit 7; the ordering tests compare bits 0-6 of both operands only.
#pragma once

#include "model/Posudek.h"

class TComponent;

constexpr unsigned char DECREE_NONE = 16;
constexpr unsigned char DECREE_COUNT = 10;

bool IsDecreeAtMost(unsigned char code, unsigned char n);
bool IsDecreeAtLeast(unsigned char code, unsigned char n);
bool IsDecreeBefore(unsigned char code, unsigned char n);
bool IsDecreeBetween(unsigned char code, unsigned char lo, unsigned char hi);
bool IsDecreeFlagClear(unsigned char code);
bool IsDecreeFlagSet(unsigned char code);
// The whole byte lies in 32..36 (not masked).
bool IsCodeInGroup32(unsigned char code);

// 1..10 by the id of the review's type (129..138), else 16.
unsigned char GetDecreeIndexOfReview(TKaReview* review);
// The decree of the nearest review window or object window (the object
// window or the multi-building item dialog) among the component and its
// owners: of the window's review, or of its object's method's variant while
// the object has no review yet; 16 without one.
unsigned char GetDecreeIndexOfControl(TComponent* component);
// The decree in force on the date (days since 30 December 1899); 1..10. A
// date without value gives 1.
unsigned char GetDecreeIndexForDate(TDateTime date);

// How a component is recognised as a review window or an object window;
// filled by the windows' units. Each answers whether the component is such a
// window and, when it is, what it shows.
struct TKaDecreeWindowHooks {
    bool (*ReviewWindowReview)(TComponent* component, TKaReview*& review) = nullptr;
    bool (*ObjectWindowObject)(TComponent* component, TKaObject*& object) = nullptr;
};
TKaDecreeWindowHooks& DecreeWindowHooks();

// The decree as it is written: "178/1994" ... "640/2004"; "" for another index.
const char* DecreeNumberText(unsigned char decreeIndex);
// The decree's own number without the year: "178" ... "640"; "" for another index.
const char* DecreeShortNumber(unsigned char decreeIndex);

// The decree methodologies, each built (and registered) on its first call
// with the sixteen variants valid under the decree that are registered.
TKaMMethod* GetMethodologyVyhlaska178();
TKaMMethod* GetMethodologyVyhlaska295();
TKaMMethod* GetMethodologyVyhlaska279();
TKaMMethod* GetMethodologyVyhlaska127();
TKaMMethod* GetMethodologyVyhlaska173();
TKaMMethod* GetMethodologyVyhlaska338();
TKaMMethod* GetMethodologyVyhlaska325();
TKaMMethod* GetMethodologyVyhlaska540();
TKaMMethod* GetMethodologyVyhlaska452();
TKaMMethod* GetMethodologyVyhlaska640();
// The same by decree index (1..10); none for another index.
TKaMMethod* GetDecreeMethodology(unsigned char decreeIndex);

// The id of the easement variant shared by every decree.
extern const char* const kSharedEasementVariantId;
