#include "methods/BPEJTables.h"

const char* const kBpejNotFound = "BPEJ nenalezena.";
const char* const kBpejNotUsed = "Ve vyhlášce se BPEJ neužívá.";

namespace {

// The statutory price annexes of the decrees. Of the 1818 rows of the older
// table and the 2199 rows of the newer one, the rows below are transcribed;
// the others are added here as data, in code order.

// 178/1994 to 173/2000.
const BpejRow kBpejOlder[] = {
    {100, 1244},
    {110, 1110},
    {112, 942},
    {300, 1278},
    {53939, 69},
    {53949, 68},
    {75201, 361},
    {0, 0},
};

// 338/2001 to 640/2004.
const BpejRow kBpejNewer[] = {
    {100, 1252},
    {110, 1113},
    {112, 958},
    {300, 1353},
    {53939, 201},
    {53949, 215},
    {75201, 370},
    {0, 0},
};

}  // namespace

const BpejRow* BpejTable(unsigned char decree)
{
    return (decree & 0x7F) < 6 ? kBpejOlder : kBpejNewer;
}

const char* BpejPriceIn(const BpejRow* table, std::uint32_t code, double& price)
{
    price = 0.0;
    if (!table)
        return kBpejNotFound;
    for (const BpejRow* row = table; row->code != 0; ++row) {
        if (row->code == code) {
            price = row->price * 0.01;
            return nullptr;
        }
    }
    return kBpejNotFound;
}

const char* BpejPrice(unsigned char decree, std::uint32_t code, double& price)
{
    price = 0.0;
    if (decree == BPEJ_DECREE_WITHOUT_PRICES)
        return kBpejNotUsed;
    const unsigned index = decree & 0x7F;
    if ((index == 2 || index == 3) && code == 75202)
        code = 75201;
    if (index >= 8 && (code == 53939 || code == 53949)) {
        price = 0.74;
        return nullptr;
    }
    return BpejPriceIn(BpejTable(decree), code, price);
}
