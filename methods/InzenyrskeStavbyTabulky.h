// Statutory tables of engineering structures: for each kind of structure
// (towers, tanks, bridges, roads, pipelines ...) its name, units and the
// captions of its choices, its objects and constructions, and the price per
// unit of every object and construction.
//
// Four tables: decree index 1 (178/1994, kinds 1-20); 2-3 (295/1995,
// 279/1997, kinds 1-25); 4-8 (127/1999 to 540/2002, kinds 1-25); any other
// index (452/2003, 640/2004, kinds 1-26 with 26 " 2a. Opěrné zdi" after
// kind 2). Kind, object and construction keys come from the document and are
// looked up by value, never used as indices. Adding the objects, constructions
// and prices of a kind is a change of the data arrays only.
#pragma once

#include <cstdint>
#include <memory>

#include "Kalix/core/Kadefs.h"

// One entry of an object or construction list: key and name; the key
// SEL_END ends a list.
struct EngineeringListEntry {
    std::uint32_t key;
    const char* name;
};

// One kind of structure.
struct EngineeringKindRow {
    std::int32_t key;                             // SEL_END (as signed) ends a table
    const char* name;                             // " 1.  Věže, stožáry, komíny, odplynovače"
    const char* shortUnit;                        // "m{\super 3}"; none when not known
    const char* longUnit;                         // "m{\super 3} obestavěného prostoru"
    const char* objectCaption;                    // "Objekt", "Profil potrubí DN v mm"
    const char* constructionCaption;              // none for kinds without one
    const EngineeringListEntry* objects;          // none: no objects listed yet
    const EngineeringListEntry* constructions;    // none: no constructions listed yet
    const std::uint32_t* prices;                  // objects x constructions, row-major; 0: no such pair
    const std::uint32_t* codes;                   // classification codes; read by no look-up
};

// The table of the decree index (any code: the low seven bits are used).
const EngineeringKindRow* EngineeringTable(unsigned char decree);
// The row of kind k; none when absent.
const EngineeringKindRow* EngineeringKind(unsigned char decree, std::int64_t kind);

// The part choice: 0 "Hlavní stavba", 1 "Příslušenství stavby hlavní".
const SelItem* EngineeringPartKinds();

// New choice lists (the caller owns the array; texts are static): the
// decree's kinds; the kind's objects (none when the kind is absent); the
// constructions whose price for object o is not 0, in list order (an absent
// object counts as the first; none when the kind is absent).
std::unique_ptr<SelItem[]> EngineeringKindChoiceList(unsigned char decree);
std::unique_ptr<SelItem[]> EngineeringObjectChoiceList(unsigned char decree, std::int64_t kind);
std::unique_ptr<SelItem[]> EngineeringConstructionChoiceList(unsigned char decree, std::int64_t kind,
                                                             std::int64_t object);

// The price per unit of (kind, object, construction); an absent object
// counts as the first object and an absent construction as the first
// construction; 0 when the kind is absent or the pair does not exist.
double EngineeringUnitPrice(unsigned char decree, std::int64_t kind, std::int64_t object, std::int64_t construction);

// Texts of a kind; none when the kind is absent or the text is not known.
const char* EngineeringKindName(unsigned char decree, std::int64_t kind);
const char* EngineeringKindShortUnit(unsigned char decree, std::int64_t kind);
const char* EngineeringKindLongUnit(unsigned char decree, std::int64_t kind);
const char* EngineeringKindObjectCaption(unsigned char decree, std::int64_t kind);
const char* EngineeringKindConstructionTitle(unsigned char decree, std::int64_t kind);
// The units a window and a report show: the kind's own, or, for a kind
// whose unit the tables do not hold, the stand-in "m.j." ("m.j. (měrná
// jednotka přílohy vyhlášky)" long); `standIn` tells which.
const char* EngineeringKindShownUnit(unsigned char decree, std::int64_t kind, bool& standIn);
const char* EngineeringKindShownLongUnit(unsigned char decree, std::int64_t kind);
// The name of an object or construction key of the kind; none when absent.
const char* EngineeringObjectName(unsigned char decree, std::int64_t kind, std::int64_t object);
const char* EngineeringConstructionName(unsigned char decree, std::int64_t kind, std::int64_t construction);

// The names under which the valuation calls the same look-ups.
inline const char* EngineeringKindUnit(unsigned char decree, std::int64_t kind)
{
    return EngineeringKindShortUnit(decree, kind);
}
inline const char* EngineeringKindUnitText(unsigned char decree, std::int64_t kind)
{
    return EngineeringKindLongUnit(decree, kind);
}
inline const char* EngineeringKindConstructionCaption(unsigned char decree, std::int64_t kind)
{
    return EngineeringKindConstructionTitle(decree, kind);
}
inline const char* EngineeringKindObjectName(unsigned char decree, std::int64_t kind, std::int64_t object)
{
    return EngineeringObjectName(decree, kind, object);
}
inline const char* EngineeringKindConstructionName(unsigned char decree, std::int64_t kind,
                                                   std::int64_t construction)
{
    return EngineeringConstructionName(decree, kind, construction);
}
