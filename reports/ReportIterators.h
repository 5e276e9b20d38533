// The iterators of the valuation templates: alternatives, sections, objects
// and methods of the review, the objects of the bank estimate's bundles and
// the review's parts. Each answers the standard loop names (IS_FIRST,
// IS_LAST, IS_ONLY_ONE, COUNT, INDEX and the loop variable = index + 1) and
// its own names:
//   VARIANT       "Variant" (Pointer to the alternative), "VARIANT_NAME"
//   SECTION       "Section" (Pointer to the section), "SECTION_NAME"
//   OBJECT        "Object" (Basic), "OBJECT_NAME"
//   METHOD        "Method" (Basic), "METHOD_NAME"
//   OBJECTAREAL,
//   OBJECTFAREAL  "Object" (Basic), "OBJECT_NAME"
//   PART          "Part" (Basic), "PART_NAME"
// Inside a VARIANT loop SECTION and OBJECT walk the loop's alternative;
// elsewhere the review's first.
#pragma once

#include "Kalix/core/Kastring.h"
#include "Kalix/richtext/KaReportData.h"

void* VariantForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);
void* SectionForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);
void* ObjectForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);
void* MethodForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);
void* ObjectArealForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);
void* ObjectFArealForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);
void* PartForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);

class TKaAlternative;
class TKaObject;
class TKaReview;
// Whether the review is divided into parts: its data's "Druh casti" is not
// 0 and it has more than one part.
bool ReportReviewInParts(TKaReview* review);
// The part of a review divided into parts that an object belongs to, as the
// report names it ("Část 2: Byt v Brně", numbered as chapter I numbers its
// parts), and its index; empty and -1 while the review is not divided into
// parts (its data's "Druh casti" 0, or one part only).
TKaString ReportObjectPartText(TKaObject* object);
int ReportObjectPartIndex(TKaObject* object);
// The alternative SECTION and OBJECT walk: the one of the innermost VARIANT
// loop on the stack, else the review's first; none without a review.
TKaAlternative* ReportCurrentAlternative(TDataStack* stack);
