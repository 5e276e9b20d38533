// The directory dialog "Výběr adresáře:" that the folder buttons of the
// shell open. The tools module builds it and fills these slots at start-up;
// until then a folder button does nothing.
#pragma once

#include <functional>

#include "Kalix/core/Kastring.h"

class TKaStringEdit;

struct TDirectoryDialogs {
    // Chooses a folder for the edit and writes it through the edit's data
    // binding ("Přenes"), or leaves it ("Zrušit").
    std::function<void(TKaStringEdit* edit)> ForEdit;
    // Chooses a folder into the string.
    std::function<void(TKaString* string)> ForString;
};
TDirectoryDialogs& DirectoryDialogs();

// The dialog for an edit or a string, when the tools filled the slot.
void ChooseDirectoryForEdit(TKaStringEdit* edit);
void ChooseDirectoryForString(TKaString* string);
