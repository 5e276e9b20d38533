/*
 * Finds the class of a cadastral area in two steps: the decree index selects a table, which is
 * then scanned row by row. Decrees with the same list share one array.
 */
#include "methods/CadastralAreaTables.h"

namespace {

// The statutory annexes list 28, 165, 324, 507, 509 and 509 rows for the six
// decree groups; rows are added here as data.

const CadastralAreaRow kAreas279[] = {
    {0, 0},
};

const CadastralAreaRow kAreas127[] = {
    {0, 0},
};

const CadastralAreaRow kAreas173[] = {
    {0, 0},
};

// 338/2001 and 325/2002.
const CadastralAreaRow kAreas338[] = {
    {0, 0},
};

const CadastralAreaRow kAreas540[] = {
    {0, 0},
};

// 452/2003 and 640/2004.
const CadastralAreaRow kAreas452[] = {
    {0, 0},
};

}  // namespace

const CadastralAreaRow* CadastralAreaTable(unsigned char decreeIndex)
{
    switch (decreeIndex) {
    case 3: return kAreas279;
    case 4: return kAreas127;
    case 5: return kAreas173;
    case 6:
    case 7: return kAreas338;
    case 8: return kAreas540;
    case 9:
    case 10: return kAreas452;
    default: return nullptr;
    }
}

// A null table is accepted, so an index without a table simply gives 0.
unsigned CadastralAreaClassIn(const CadastralAreaRow* table, std::uint32_t cadastralArea)
{
    if (!table || cadastralArea == 0)
        return 0;
    // The scan knows no length and stops only at the row with code 0, which must stay last in
    // every table.
    for (const CadastralAreaRow* row = table; row->cadastralArea != 0; ++row)
        if (row->cadastralArea == cadastralArea)
            return row->areaCode % 50u;
    return 0;
}

unsigned CadastralAreaClass(std::uint32_t cadastralArea, unsigned char decreeIndex)
{
    return CadastralAreaClassIn(CadastralAreaTable(decreeIndex), cadastralArea);
}
