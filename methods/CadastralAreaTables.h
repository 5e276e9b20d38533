// Statutory tables of the cadastral areas of the large towns: per decree
// group, the area code (one of the municipality codes of the KP tables) of
// each cadastral area. The remainder of the area code modulo 50 is the area's
// class (for Prague and Brno the number of the city district).
//
// Every table is a static array ended by a row with code 0 and searched from
// its first row; the first matching row wins. Filling a table is a change of
// its data only.
#pragma once

#include <cstdint>

struct CadastralAreaRow {
    std::uint32_t cadastralArea;  // cadastral-area code; 0 ends the table
    std::uint32_t areaCode;       // area code of the KP tables
};

// The table of the decree group: 279/1997 (3); 127/1999 (4); 173/2000 (5);
// 338/2001 with 325/2002 (6, 7); 540/2002 (8); 452/2003 with 640/2004 (9, 10);
// none for any other index.
const CadastralAreaRow* CadastralAreaTable(unsigned char decreeIndex);

// The class (0 to 49) of the cadastral area under the decree; 0 when the area
// is not listed or the decree has no table.
unsigned CadastralAreaClass(std::uint32_t cadastralArea, unsigned char decreeIndex);
// The same over a given table.
unsigned CadastralAreaClassIn(const CadastralAreaRow* table, std::uint32_t cadastralArea);
