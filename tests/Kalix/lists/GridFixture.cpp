/*
 * Describes the classes of the grid tests' data: a main object whose list holds row elements. A
 * null name ends each item table, so new fields go before it.
 */
#include "GridFixture.h"

namespace {

DataItem rowItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Hotovo", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Vzorec", DT_EXPRESSION, 0, 0, 0, 1, nullptr},
    {"Ikona", DT_INT32, 0, 0, 0, 1, nullptr},
    {nullptr},
};

DataItem mainItems[] = {
    {"Podlazi", DT_LIST, &DC_GR_ROW, 0, 0, 1, nullptr},
    {"Stav", DT_ARRAY, DT_STRING, 4, 0, 1, nullptr},
    {nullptr},
};

}  // namespace

TKaDataClass DC_GR_ROW("DC_GR_ROW", 0, rowItems);
TKaDataClass DC_GR_MAIN("DC_GR_MAIN", 0, mainItems);
