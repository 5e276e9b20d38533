/*
 * Defines the two data classes the control tests bind to. The main one contains a nested object of
 * the other, which its init callback creates under the item name "Sub"; a row with a null name
 * ends each table.
 */
#include "ControlsFixture.h"

namespace {

DataItem subItems[] = {
    {"Nazev", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Plocha", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {nullptr},
};

DataItem mainItems[] = {
    {"Jmeno", DT_STRING, 0, 0, 0, 1, nullptr},
    {"Pocet", DT_WORD, 0, 0, 0, 1, nullptr},
    {"Velky", DT_DWORD, 0, 0, 0, 1, nullptr},
    {"Stav", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Druhy", DT_BYTE, 0, 0, 0, 1, nullptr},
    {"Cena", DT_DOUBLE, 0, 0, 0, 1, nullptr},
    {"Flag", DT_BOOL, 0, 0, 0, 1, nullptr},
    {"Sub", DT_DATA_OBJECT, &DC_KC_SUB, 0, 0, 1, nullptr},
    {nullptr},
};

void InitMain(TKaDataClassObject* o) { o->CreateDataObject("Sub"); }

}  // namespace

TKaDataClass DC_KC_SUB("DC_KC_SUB", 0, subItems);
TKaDataClass DC_KC_MAIN("DC_KC_MAIN", 0, mainItems, 0, InitMain);
