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

#include "Kalix/richtext/KaReportData.h"

void* VariantForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);
void* SectionForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);
void* ObjectForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);
void* MethodForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);
void* ObjectArealForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);
void* ObjectFArealForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);
void* PartForFce(TForFceMode mode, TForItem* loop, char* name, unsigned char& type, TDataStack* stack);

class TKaAlternative;
// The alternative SECTION and OBJECT walk: the one of the innermost VARIANT
// loop on the stack, else the review's first; none without a review.
TKaAlternative* ReportCurrentAlternative(TDataStack* stack);
