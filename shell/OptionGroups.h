// The option groups of the program options: one data class per group, with
// its items and the defaults hook that a new options object, a group reset
// and the options window's "all to defaults" command produce.
#pragma once

#include "Kalix/core/Kadataobject.h"

extern TKaDataClass DC_ADRESAR;
extern TKaDataClass DC_USER;
extern TKaDataClass DC_PROGRAM;
extern TKaDataClass DC_PAGE;
extern TKaDataClass DC_PRINT;
extern TKaDataClass DC_COUNT;
extern TKaDataClass DC_COLOR;
extern TKaDataClass DC_QZ_OPTION;
extern TKaDataClass DC_ZD_FILTR_OPTIONS;
extern TKaDataClass DC_ZD_OPTIONS;
extern TKaDataClass DC_KOMUNIKACE;
extern TKaDataClass DC_OPTIONS;

void DC_ADRESAR_Defaults(TKaDataClassObject* object);
void DC_USER_Defaults(TKaDataClassObject* object);
void DC_PROGRAM_Defaults(TKaDataClassObject* object);
void DC_PAGE_Defaults(TKaDataClassObject* object);
void DC_PRINT_Defaults(TKaDataClassObject* object);
void DC_COUNT_Defaults(TKaDataClassObject* object);
void DC_COLOR_Defaults(TKaDataClassObject* object);
void DC_QZ_OPTION_Defaults(TKaDataClassObject* object);
void DC_ZD_FILTR_OPTIONS_Defaults(TKaDataClassObject* object);
void DC_ZD_OPTIONS_Defaults(TKaDataClassObject* object);
void DC_KOMUNIKACE_Defaults(TKaDataClassObject* object);
void DC_OPTIONS_Defaults(TKaDataClassObject* object);

// The default host of the bank's e-filing service ("Host" of group 9).
extern const char* const kDefaultEFilingHost;

// The colour items of group 8 in order, with the system colour each one
// follows ("ColorItem.#0" .. "ColorItem.#11").
constexpr int kColorItemCount = 12;
int ColorItemSystemColor(int index);  // a COLOR_... index

// The twelve classes register when the program is loaded; these register
// them again in their order (a registered class stays) and take them out in
// reverse order.
void RegisterOptionClasses();
void UnregisterOptionClasses();

// The edit fields of the library follow "Begin overwrite" of group 2 ("Smazat
// obsah jednořádkových editorů před začátkem editace") in what a click does:
// while it is on, a click into a number field selects the number and the
// number typed next replaces it; off, the caret goes where the mouse fell and
// the typed digits go in there. A field reached with Tab (or Enter, or an
// arrow) shows its whole value and the first key replaces it, with the option
// on or off, as on any desktop.
void InstallEditOptionSwitches();
