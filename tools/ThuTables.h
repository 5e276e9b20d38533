// The fixed tables of the building-cost catalogues: JKSO groups and their
// subgroups, the 59 construction parts, the ÚRS unit codes and the RTS units.
#pragma once

#include <cstdint>

// Name of a JKSO group (801-839); null outside that range, empty for a
// group without names.
const char* JksoGroupName(unsigned group);
// Name of a subgroup digit (1-9) of a group; null when the group has no
// subgroup names or the digit is outside 1-9.
const char* JksoSubgroupName(unsigned group, unsigned digit);

constexpr int kConstructionParts = 59;
// Name of a construction part 0-58.
const char* ConstructionPartName(int part);

// ÚRS unit codes 0-78: label, unit text and unit-price text; null past 78.
struct TUrsUnitCode {
    const char* Label;
    const char* Unit;
    const char* UnitPrice;
};
const TUrsUnitCode* UrsUnitCode(unsigned code);

// RTS units 0-3: unit text and unit-price text; null past 3.
struct TRtsUnit {
    const char* Unit;
    const char* UnitPrice;
};
const TRtsUnit* RtsUnit(unsigned code);
