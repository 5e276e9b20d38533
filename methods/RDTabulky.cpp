#include "methods/RDTabulky.h"

#include <cstddef>

namespace {


unsigned char decreeIndexOf(unsigned char decree) { return static_cast<unsigned char>(decree & 0x7F); }

// ---------------------------------------------------------------------------
// Choice tables

const SelItem kGarageConstructions[] = {
    {0, "zděná nebo železobetonová", nullptr, SEL_NO_IMAGE},
    {1, "kovová, plechová", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

const SelItem kChaletConstructions[] = {
    {0, "zděná v tl. nad 15 cm", nullptr, SEL_NO_IMAGE},
    {1, "dřevěná srubová", nullptr, SEL_NO_IMAGE},
    {2, "dřevěná oboustranně obíjená, zdivo tl. do 15 cm", nullptr, SEL_NO_IMAGE},
    {3, "montovaná na bázi dřevní hmoty", nullptr, SEL_NO_IMAGE},
    {4, "dřevěná jednostranně obíjená", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

const SelItem kSecondaryConstructions[] = {
    {0, "zděná tl. nad 15 cm", nullptr, SEL_NO_IMAGE},
    {1, "dřevěná oboustranně obitá, zdivo tl. do 15 cm", nullptr, SEL_NO_IMAGE},
    {2, "dřevěná jednostranně obíjená nebo kovová", nullptr, SEL_NO_IMAGE},
    {3, "přístřešky", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

const SelItem kRoofsNew[] = {
    {0, "se šikmou nebo strmou střechou", nullptr, SEL_NO_IMAGE},
    {1, "s plochou střechou", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

const SelItem kRoofsOld[] = {
    {0, "se sklonitou střechou", nullptr, SEL_NO_IMAGE},
    {1, "s plochou střechou", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

const SelItem kHouseConstructions[] = {
    {0, "zděná", nullptr, SEL_NO_IMAGE},
    {1, "železobetonová monolitická", nullptr, SEL_NO_IMAGE},
    {2, "železobetonová montovaná", nullptr, SEL_NO_IMAGE},
    {3, "dřevěná", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

const SelItem kStoreyCounts[] = {
    {0, "s jedním nadzemním podlažím", nullptr, SEL_NO_IMAGE},
    {1, "se dvěma nadzemními podlažími", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

const SelItem kRowPositions[] = {
    {0, "neřadový", nullptr, SEL_NO_IMAGE},
    {1, "řadový vnitřní", nullptr, SEL_NO_IMAGE},
    {2, "řadový krajový", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

const SelItem kAttics[] = {
    {0, "nemá podkroví", nullptr, SEL_NO_IMAGE},
    {1, "má podkroví do 1/3 zastavěné plochy 1.nadz. podlaží", nullptr, SEL_NO_IMAGE},
    {2, "má podkroví nad 1/3 do 2/3 zast. pl. 1.nadz. podlaží", nullptr, SEL_NO_IMAGE},
    {3, "má podkroví nad 2/3 zastavěné plochy 1.nadz. podlaží", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

const SelItem kRoofAttics[] = {
    {0, "neumožňující zřízení podkroví", nullptr, SEL_NO_IMAGE},
    {1, "umožňující zřízení podkroví", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

const SelItem kCellars[] = {
    {0, "nepodsklepená nebo podsklepená do poloviny 1.nadz. podlaží", nullptr, SEL_NO_IMAGE},
    {1, "podsklepená", nullptr, SEL_NO_IMAGE},
    {SEL_END, nullptr, nullptr, SEL_NO_IMAGE},
};

// ---------------------------------------------------------------------------
// Base prices and coefficients

// Rows: 16 * Strecha + 8 * Podsklepena + 4 * Patrovy, columns: brick,
// monolithic, prefabricated, wooden.
const double kHouseBasePrices[32] = {
    2290, 2495, 2390, 2080,  // pitched, no cellar, one floor
    1975, 2140, 2050, 1780,  // pitched, no cellar, two floors
    2130, 2340, 2235, 1925,  // pitched, cellar, one floor
    1900, 2065, 1975, 1705,  // pitched, cellar, two floors
    2495, 2720, 2605, 2280,  // flat, no cellar, one floor
    2150, 2330, 2235, 2000,  // flat, no cellar, two floors
    2320, 2550, 2435, 2125,  // flat, cellar, one floor
    2070, 2250, 2150, 1905,  // flat, cellar, two floors
};

const double kChaletBasePrices[10] = {1750, 1360, 1280, 1400, 850, 1650, 1260, 1310, 1440, 930};
const double kSecondaryBasePrices[8] = {1250, 1055, 970, 750, 1140, 1015, 950, 780};
const double kGarageBasePrices[4] = {1375, 1045, 1235, 990};

const double kHouseRowCoefficients[3] = {1.000, 0.900, 0.950};
// By Patrovy, then Podkrovi 1..3.
const double kHouseAtticCoefficients[2][3] = {{1.050, 1.090, 1.120}, {1.040, 1.075, 1.100}};
const double kStructureAtticCoefficients[3] = {1.050, 1.090, 1.120};

template <std::size_t N>
double tableValue(const double (&table)[N], unsigned index)
{
    return index < N ? table[index] : 0.0;
}

// ---------------------------------------------------------------------------
// Element lists

#define FH_E(n, text) {n, text, nullptr, 0}
#define FH_END {SEL_END, nullptr, nullptr, SEL_NO_IMAGE}

#define HOUSE_ELEMENTS_25                                                                                       \
    FH_E(1, "Základy"), FH_E(2, "Zdivo"), FH_E(3, "Stropy"), FH_E(4, "Střecha"), FH_E(5, "Krytina"),            \
        FH_E(6, "Klempířské konstrukce"), FH_E(7, "Vnitřní omítky"), FH_E(8, "Fasádní omítky"),                 \
        FH_E(9, "Vnější obklady"), FH_E(10, "Vnitřní obklady"), FH_E(11, "Schody"), FH_E(12, "Dveře"),          \
        FH_E(13, "Okna"), FH_E(14, "Podlahy obytných místností"), FH_E(15, "Podlahy ostatních místností"),      \
        FH_E(16, "Vytápění"), FH_E(17, "Elektroinstalace"), FH_E(18, "Bleskosvod"), FH_E(19, "Rozvod vody"),    \
        FH_E(20, "Zdroj teplé vody"), FH_E(21, "Instalace plynu"), FH_E(22, "Kanalizace"),                      \
        FH_E(23, "Vybavení kuchyně"), FH_E(24, "Vnitřní vybavení"), FH_E(25, "Záchod")

const SelItem kHouseElements178[] = {HOUSE_ELEMENTS_25, FH_END};
const SelItem kHouseElements[] = {HOUSE_ELEMENTS_25, FH_E(26, "Ostatní"), FH_END};

#define CHALET_ELEMENTS_3_21                                                                                    \
    FH_E(3, "Obvodové stěny"), FH_E(4, "Stropy"), FH_E(5, "Zastřešení"), FH_E(6, "Krytina"),                    \
        FH_E(7, "Klempířské konstrukce"), FH_E(8, "Úprava povrchů"), FH_E(9, "Schodiště"), FH_E(10, "Dveře"),   \
        FH_E(11, "Okna"), FH_E(12, "Podlahy"), FH_E(13, "Vytápění"), FH_E(14, "Elektroinstalace"),              \
        FH_E(15, "Rozvod vody"), FH_E(16, "Zdroj teplé vody"), FH_E(17, "Rozvod propan-butanu"),                \
        FH_E(18, "Kanalizace"), FH_E(19, "Záchod"), FH_E(20, "Okenice"), FH_E(21, "Vnitřní vybavení")

const SelItem kChaletElements178[] = {FH_E(1, "Základy"), FH_E(2, "Podezdívka"), CHALET_ELEMENTS_3_21, FH_END};
const SelItem kChaletElements295[] = {FH_E(1, "Základy"), FH_E(2, "Podezdívka"), CHALET_ELEMENTS_3_21,
                                      FH_E(22, "Ostatní"), FH_END};
const SelItem kChaletElements540[] = {FH_E(1, "Základy"), FH_E(2, "Podezdívka jen u typu I"), CHALET_ELEMENTS_3_21,
                                      FH_E(22, "Ostatní"), FH_END};

const SelItem kSecondaryElements[] = {
    FH_E(1, "Základy"),   FH_E(2, "Obvodové stěny"), FH_E(3, "Stropy"), FH_E(4, "Krov"),
    FH_E(5, "Krytina"),   FH_E(6, "Klempířské práce"), FH_E(7, "Úprava povrchů"), FH_E(8, "Schodiště"),
    FH_E(9, "Dveře"),     FH_E(10, "Okna"),           FH_E(11, "Podlahy"), FH_E(12, "Elektroinstalace"),
    FH_END,
};

const SelItem kGarageElements[] = {
    FH_E(1, "Základy"), FH_E(2, "Obvodové stěny"), FH_E(3, "Stropy"), FH_E(4, "Krov"),
    FH_E(5, "Krytina"), FH_E(6, "Klempířské konstrukce"), FH_E(7, "Úpravy povrchů"), FH_E(8, "Dveře"),
    FH_E(9, "Okna"),    FH_E(10, "Vrata"), FH_E(11, "Podlahy"), FH_E(12, "Elektroinstalace"),
    FH_END,
};

#undef HOUSE_ELEMENTS_25
#undef CHALET_ELEMENTS_3_21
#undef FH_E
#undef FH_END

// ---------------------------------------------------------------------------
// Share rows: sparse tables of (row index, shares), ended by the row 0xFF.
// Rows not listed are not transcribed yet; adding one is data only.

struct ShareRow {
    std::uint8_t row;
    std::uint16_t shares[HOUSE_ELEMENT_COUNT];
};

constexpr std::uint8_t kShareEnd = 0xFF;

struct ShareTable {
    unsigned rows;        // the decree group's row count
    const ShareRow* data; // sparse rows
};

// House, no cellar, one floor.
const ShareRow kHouseShares178[] = {
    {0, {80, 210, 80, 70, 30, 10, 60, 30, 10, 20, 0, 30, 50, 20, 10, 50, 40, 10, 30, 20, 10, 30, 10, 40, 10, 40}},
    {kShareEnd, {}},
};
const ShareRow kHouseShares279[] = {
    {0, {80, 210, 80, 70, 30, 10, 60, 30, 10, 20, 10, 30, 50, 20, 10, 50, 40, 10, 30, 20, 10, 30, 10, 40, 10, 30}},
    {kShareEnd, {}},
};
const ShareRow kHouseShares540[] = {
    {0, {82, 212, 79, 73, 34, 9, 58, 28, 5, 23, 10, 32, 52, 22, 10, 52, 43, 6, 32, 19, 5, 31, 5, 41, 3, 34}},
    {kShareEnd, {}},
};

const ShareRow kNoShares[] = {{kShareEnd, {}}};

const ShareRow kGarageShares178[] = {
    {0, {60, 290, 190, 100, 70, 20, 50, 20, 10, 60, 70, 60}},   // brick, with roof space
    {2, {60, 300, 260, 0, 60, 30, 50, 30, 10, 70, 70, 60}},     // brick, without roof space
    {4, {80, 340, 0, 160, 80, 20, 60, 40, 20, 60, 140, 0}},     // metal
    {kShareEnd, {}},
};

const ShareRow kSecondaryShares178[] = {
    {6, {120, 310, 0, 340, 130, 40, 60, 0, 0, 0, 0, 0}},  // shelter
    {kShareEnd, {}},
};

ShareTable houseShareTable(unsigned char decree)
{
    const unsigned char d = decreeIndexOf(decree);
    if (d >= 1 && d <= 2)
        return {4, kHouseShares178};
    if (d >= 3 && d <= 7)
        return {4, kHouseShares279};
    if (d >= 8 && d <= 10)
        return {4, kHouseShares540};
    return {0, kNoShares};
}

ShareTable chaletShareTable(unsigned char decree)
{
    const unsigned char d = decreeIndexOf(decree);
    if (d >= 1 && d <= 2)
        return {4, kNoShares};
    if (d >= 3 && d <= 10)
        return {18, kNoShares};
    return {0, kNoShares};
}

ShareTable garageShareTable(unsigned char decree)
{
    const unsigned char d = decreeIndexOf(decree);
    if (d >= 1 && d <= 7)
        return {6, kGarageShares178};
    if (d >= 8 && d <= 10)
        return {6, kNoShares};
    return {0, kNoShares};
}

ShareTable secondaryShareTable(unsigned char decree)
{
    const unsigned char d = decreeIndexOf(decree);
    if (d >= 1 && d <= 7)
        return {7, kSecondaryShares178};
    if (d >= 8 && d <= 10)
        return {14, kNoShares};
    return {0, kNoShares};
}

const std::uint16_t* findShareRow(const ShareTable& table, unsigned row)
{
    if (row >= table.rows)
        return nullptr;
    for (const ShareRow* r = table.data; r->row != kShareEnd; ++r)
        if (r->row == row)
            return r->shares;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Standard descriptions (sparse; rows not listed are not transcribed yet)

const FHElementText kHouseTexts178[] = {
    {2, 0xFF, "Zdivo v průměrné tl. 45 cm, monolitický železobeton s tepelnou izolací, jakékoliv výplňové zdivo"},
    {2, 0x80700, "Montovaný (prefa železobeton) s tepelnou izolací, jakékoliv výplňové zdivo"},
    {2, 0x7800, "Montované panely na bázi dřevní hmoty s tepelnou izolací"},
    {SEL_END, 0, nullptr},
};

const FHElementText kGarageTexts[] = {
    {2, 0x1, "Zděné, betonové tl. 15 - 20 cm"},
    {2, 0x2, "Zděné, betonové tl. 15 - 30 cm"},
    {2, 0x4, "Kovová kostra opláštěná plechem"},
    {SEL_END, 0, nullptr},
};

const FHElementText kNoTexts[] = {{SEL_END, 0, nullptr}};

TKaString& appendTexts(TKaString& text, const FHElementText* table, unsigned element, std::uint32_t kindBit)
{
    if (!table || kindBit == 0)
        return text;
    for (const FHElementText* r = table; r->number != SEL_END; ++r)
        if (r->number == element + 1 && (r->mask & kindBit) != 0 && r->text)
            text += r->text;
    return text;
}

// ---------------------------------------------------------------------------
// Lifetimes

struct Limits {
    std::uint8_t from;
    std::uint8_t to;
};

const Limits kHouseLimits[HOUSE_ELEMENT_COUNT] = {
    {150, 200}, {80, 200}, {80, 200}, {70, 150}, {40, 80}, {30, 80}, {50, 80}, {30, 60}, {30, 50},
    {30, 50},   {80, 200}, {50, 80},  {50, 80},  {15, 80}, {15, 80}, {20, 50}, {25, 50}, {30, 50},
    {20, 50},   {20, 40},  {20, 50},  {30, 60},  {15, 30}, {30, 60}, {30, 60}, {10, 100},
};
const Limits kChaletLimits[CHALET_ELEMENT_COUNT] = {
    {150, 200}, {80, 200}, {80, 200}, {80, 200}, {70, 150}, {40, 80}, {30, 80}, {30, 80},
    {80, 200},  {50, 80},  {50, 80},  {15, 80},  {20, 50},  {25, 50}, {20, 50}, {20, 40},
    {20, 50},   {30, 60},  {30, 60},  {50, 80},  {30, 60},  {10, 100},
};
const Limits kGarageLimits[GARAGE_ELEMENT_COUNT] = {
    {150, 200}, {80, 200}, {80, 200}, {70, 150}, {40, 80}, {30, 80},
    {30, 80},   {50, 80},  {50, 80},  {30, 50},  {15, 80}, {25, 50},
};
const Limits kSecondaryLimits[SECONDARY_ELEMENT_COUNT] = {
    {150, 200}, {80, 200}, {80, 200}, {70, 150}, {40, 80}, {30, 80},
    {30, 80},   {80, 200}, {50, 80},  {50, 80},  {15, 80}, {25, 50},
};

template <std::size_t N>
void limitsOf(const Limits (&table)[N], unsigned index, unsigned& from, unsigned& to)
{
    if (index < N) {
        from = table[index].from;
        to = table[index].to;
    } else {
        from = 10;
        to = 100;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Choice tables

const SelItem* GarageConstructionKinds(unsigned char) { return kGarageConstructions; }
const SelItem* ChaletConstructionKinds(unsigned char) { return kChaletConstructions; }
const SelItem* SecondaryStructureKinds(unsigned char) { return kSecondaryConstructions; }

const SelItem* RoofKinds(unsigned char decree)
{
    const unsigned char d = decreeIndexOf(decree);
    return d >= 6 && d <= 10 ? kRoofsNew : kRoofsOld;
}

const SelItem* HouseConstructionKinds(unsigned char) { return kHouseConstructions; }
const SelItem* StoreyCountKinds(unsigned char) { return kStoreyCounts; }
const SelItem* RowPositionKinds(unsigned char) { return kRowPositions; }
const SelItem* AtticKinds(unsigned char) { return kAttics; }
const SelItem* RoofAtticKinds(unsigned char) { return kRoofAttics; }
const SelItem* CellarKinds(unsigned char) { return kCellars; }

// ---------------------------------------------------------------------------
// Base prices and coefficients

double HouseBasePrice(unsigned kindIndex) { return tableValue(kHouseBasePrices, kindIndex); }
double ChaletBasePrice(unsigned kindIndex) { return tableValue(kChaletBasePrices, kindIndex); }
double SecondaryBasePrice(unsigned kindIndex) { return tableValue(kSecondaryBasePrices, kindIndex); }
double GarageBasePrice(unsigned kindIndex) { return tableValue(kGarageBasePrices, kindIndex); }

double HouseRowCoefficient(unsigned rowPosition)
{
    return rowPosition < 3 ? kHouseRowCoefficients[rowPosition] : 1.0;
}

double HouseAtticCoefficient(unsigned storeys, unsigned attic)
{
    if (storeys > 1 || attic < 1 || attic > 3)
        return 1.0;
    return kHouseAtticCoefficients[storeys][attic - 1];
}

double StructureAtticCoefficient(unsigned attic)
{
    return attic >= 1 && attic <= 3 ? kStructureAtticCoefficients[attic - 1] : 1.0;
}

// ---------------------------------------------------------------------------
// Element lists

const SelItem* HouseElementTable(unsigned char decree)
{
    return decreeIndexOf(decree) == 1 ? kHouseElements178 : kHouseElements;
}

const SelItem* ChaletElementTable(unsigned char decree)
{
    const unsigned char d = decreeIndexOf(decree);
    if (d == 1)
        return kChaletElements178;
    return d >= 2 && d <= 7 ? kChaletElements295 : kChaletElements540;
}

const SelItem* SecondaryElementTable(unsigned char) { return kSecondaryElements; }
const SelItem* GarageElementTable(unsigned char) { return kGarageElements; }

std::unique_ptr<TElementNumberedList> HouseElementNumberedList(unsigned char decree)
{
    return std::make_unique<TElementNumberedList>(HouseElementTable(decree));
}

std::unique_ptr<TElementNumberedList> ChaletElementNumberedList(unsigned char decree)
{
    return std::make_unique<TElementNumberedList>(ChaletElementTable(decree));
}

std::unique_ptr<TElementNumberedList> SecondaryElementNumberedList(unsigned char decree)
{
    return std::make_unique<TElementNumberedList>(SecondaryElementTable(decree));
}

std::unique_ptr<TElementNumberedList> GarageElementNumberedList(unsigned char decree)
{
    return std::make_unique<TElementNumberedList>(GarageElementTable(decree));
}

// ---------------------------------------------------------------------------
// Share rows

const std::uint16_t* HouseElementShareRow(unsigned char decree, unsigned row)
{
    return findShareRow(houseShareTable(decree), row);
}

const std::uint16_t* ChaletElementShareRow(unsigned char decree, unsigned row)
{
    return findShareRow(chaletShareTable(decree), row);
}

const std::uint16_t* GarageElementShareRow(unsigned char decree, unsigned row)
{
    return findShareRow(garageShareTable(decree), row);
}

const std::uint16_t* SecondaryElementShareRow(unsigned char decree, unsigned row)
{
    return findShareRow(secondaryShareTable(decree), row);
}

unsigned HouseElementShareRowCount(unsigned char decree) { return houseShareTable(decree).rows; }
unsigned ChaletElementShareRowCount(unsigned char decree) { return chaletShareTable(decree).rows; }
unsigned GarageElementShareRowCount(unsigned char decree) { return garageShareTable(decree).rows; }
unsigned SecondaryElementShareRowCount(unsigned char decree) { return secondaryShareTable(decree).rows; }

unsigned HouseElementShareIndex(unsigned cellar, unsigned storeys)
{
    if (cellar > 1 || storeys > 1)
        return 0xFFFF;
    return 2 * cellar + storeys;
}

unsigned ChaletElementShareIndex(unsigned char decree, unsigned construction, unsigned cellar, unsigned roofSpace)
{
    if (construction >= CHALET_CONSTRUCTION_COUNT || cellar > 1 || roofSpace > 1)
        return 0xFFFF;
    if (decreeIndexOf(decree) >= 3)
        return 4 * construction + 2 * (roofSpace == 0 && construction != 4 ? 1 : 0) + cellar;
    return 2 * cellar + (roofSpace == 0 ? 1 : 0);
}

unsigned GarageElementShareIndex(unsigned construction, unsigned cellar, unsigned roofSpace)
{
    if (construction >= GARAGE_CONSTRUCTION_COUNT || cellar > 1 || roofSpace > 1)
        return 0xFFFF;
    return 4 * construction + 2 * (roofSpace == 0 && construction == 0 ? 1 : 0) + cellar;
}

unsigned SecondaryElementShareIndex(unsigned char decree, unsigned construction, unsigned flag, unsigned cellar)
{
    if (construction >= SECONDARY_CONSTRUCTION_COUNT || cellar > 1)
        return 0xFFFF;
    unsigned row = 2 * construction + (flag == 0 && construction < 3 ? 1 : 0);
    if (decreeIndexOf(decree) >= 8 && cellar != 0)
        row += 7;
    return row;
}

const std::uint16_t* HouseElementShares(unsigned char decree, unsigned cellar, unsigned storeys)
{
    return HouseElementShareRow(decree, HouseElementShareIndex(cellar, storeys));
}

const std::uint16_t* ChaletElementShares(unsigned char decree, unsigned construction, unsigned cellar,
                                         unsigned roofSpace)
{
    return ChaletElementShareRow(decree, ChaletElementShareIndex(decree, construction, cellar, roofSpace));
}

const std::uint16_t* GarageElementShares(unsigned char decree, unsigned construction, unsigned cellar,
                                         unsigned roofSpace)
{
    return GarageElementShareRow(decree, GarageElementShareIndex(construction, cellar, roofSpace));
}

const std::uint16_t* SecondaryElementShares(unsigned char decree, unsigned construction, unsigned flag,
                                            unsigned cellar)
{
    return SecondaryElementShareRow(decree, SecondaryElementShareIndex(decree, construction, flag, cellar));
}

// ---------------------------------------------------------------------------
// Standard descriptions

const FHElementText* HouseElementTextTable(unsigned char decree)
{
    return decreeIndexOf(decree) == 1 ? kHouseTexts178 : kNoTexts;
}

const FHElementText* ChaletElementTextTable(unsigned char) { return kNoTexts; }

const FHElementText* GarageElementTextTable(unsigned char decree)
{
    const unsigned char d = decreeIndexOf(decree);
    return d >= 1 && d <= 10 ? kGarageTexts : kNoTexts;
}

const FHElementText* SecondaryElementTextTable(unsigned char) { return kNoTexts; }

std::uint32_t HouseKindBit(unsigned construction, unsigned cellar, unsigned storeys)
{
    if (construction >= HOUSE_CONSTRUCTION_COUNT || cellar > 1 || storeys > 1)
        return 0;
    const unsigned index = 4 * construction + 2 * cellar + storeys;
    if (index <= 10)
        return std::uint32_t(1) << index;
    if (index == 11)
        return 0x80000;
    return std::uint32_t(1) << (index - 1);
}

std::uint32_t ChaletKindBit(unsigned construction, unsigned roofSpace)
{
    if (construction >= CHALET_CONSTRUCTION_COUNT)
        return 0;
    const unsigned index = 2 * construction + (roofSpace == 0 && construction != 4 ? 1 : 0);
    return std::uint32_t(1) << index;
}

std::uint32_t GarageKindBit(unsigned construction, unsigned roofSpace)
{
    if (construction >= GARAGE_CONSTRUCTION_COUNT)
        return 0;
    return std::uint32_t(1) << (2 * construction + (roofSpace == 0 && construction == 0 ? 1 : 0));
}

std::uint32_t SecondaryKindBit(unsigned construction, unsigned roofSpace)
{
    if (construction >= SECONDARY_CONSTRUCTION_COUNT)
        return 0;
    return std::uint32_t(1) << (2 * construction + (roofSpace == 0 && construction < 3 ? 1 : 0));
}

TKaString& HouseElementTexts(TKaString& text, unsigned char decree, unsigned element, std::uint32_t kindBit)
{
    return appendTexts(text, HouseElementTextTable(decree), element, kindBit);
}

TKaString& ChaletElementTexts(TKaString& text, unsigned char decree, unsigned element, std::uint32_t kindBit)
{
    return appendTexts(text, ChaletElementTextTable(decree), element, kindBit);
}

TKaString& GarageElementTexts(TKaString& text, unsigned char decree, unsigned element, std::uint32_t kindBit)
{
    return appendTexts(text, GarageElementTextTable(decree), element, kindBit);
}

TKaString& SecondaryElementTexts(TKaString& text, unsigned char decree, unsigned element, std::uint32_t kindBit)
{
    return appendTexts(text, SecondaryElementTextTable(decree), element, kindBit);
}

TKaString& HouseElementStandardText(TKaString& text, unsigned char decree, unsigned element, unsigned construction,
                                    unsigned cellar, unsigned storeys)
{
    return HouseElementTexts(text, decree, element, HouseKindBit(construction, cellar, storeys));
}

TKaString& ChaletElementStandardText(TKaString& text, unsigned char decree, unsigned element, unsigned construction,
                                     unsigned roofSpace)
{
    return ChaletElementTexts(text, decree, element, ChaletKindBit(construction, roofSpace));
}

TKaString& GarageElementStandardText(TKaString& text, unsigned char decree, unsigned element, unsigned construction,
                                     unsigned roofSpace)
{
    return GarageElementTexts(text, decree, element, GarageKindBit(construction, roofSpace));
}

TKaString& SecondaryElementStandardText(TKaString& text, unsigned char decree, unsigned element,
                                        unsigned construction, unsigned roofSpace)
{
    return SecondaryElementTexts(text, decree, element, SecondaryKindBit(construction, roofSpace));
}

// ---------------------------------------------------------------------------
// Lifetimes

void HouseElementLimits(unsigned index, unsigned& from, unsigned& to) { limitsOf(kHouseLimits, index, from, to); }
void ChaletElementLimits(unsigned index, unsigned& from, unsigned& to) { limitsOf(kChaletLimits, index, from, to); }
void GarageElementLimits(unsigned index, unsigned& from, unsigned& to) { limitsOf(kGarageLimits, index, from, to); }
void SecondaryElementLimits(unsigned index, unsigned& from, unsigned& to)
{
    limitsOf(kSecondaryLimits, index, from, to);
}
