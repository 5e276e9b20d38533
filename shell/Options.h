// The program options: one process-wide data object of class DC_OPTIONS whose
// items are the eleven option groups (see OptionGroups.h).  It is created on
// first use, filled once at start-up from "Options.dat" in the data folder
// (or from the registry settings older versions left), and written back at
// shut-down.  Callers take a group by number and address items by key.
#pragma once

#include <functional>

#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kastring.h"

// Group numbers.
enum : unsigned char {
    OG_ROOT = 0,
    OG_ADRESAR = 1,
    OG_PROGRAM = 2,
    OG_PAGE = 3,
    OG_PRINT = 4,
    OG_USER = 5,
    OG_USER2 = 6,
    OG_COUNT = 7,
    OG_COLOR = 8,
    OG_QUORVIA = 9,
    OG_KOMUNIKACE = 10,
    OG_ZNALECKY_DENIK = 11,
};

// The key of a group (1..11) in the root; none for other numbers.
const char* OptionGroupKey(unsigned char group);

// 0: the root (created with every default when missing); 1..11: that group
// of the root; anything else: none.  The caller does not own the result.
TKaDataObject* GetOptionGroup(unsigned char group);

// Start-up: fills the root from the data folder's "Options.dat", moving the
// files of older versions from the program folder, recovering from
// "Options.bak" when the file is damaged (the damaged file is kept as
// "Options.err"), or from the older versions' registry settings when the data
// folder has no "Options.dat".  Shows its own messages; never raises.
void LoadOptions();

// One attempt to fill the root from the file at path (the registry settings
// when there is no such file), followed by the load fix-ups.  False with the
// error text (the message and CR LF) when reading failed.
bool LoadOptionsFile(const TKaString& path, TKaString& error);

// Shut-down: keeps the present "Options.dat" as "Options.bak" and writes the
// root to "Options.dat" (beside it first, then renamed in; readable by the
// user only).  Reports a failure in its own box; never raises.
void SaveOptions();

// A change of a few items written alone: `change` is made to the options
// of this run and to those "Options.dat" holds now (read again: another
// program of the user may have saved its own since), and the file is
// written with them as SaveOptions writes it; the other items of the file
// stay as they are there.  With no readable file, the options of this run
// are written whole.  Reports a failure in its own box; never raises.
void SaveOptionsChange(const std::function<void(TKaDataObject* root)>& change);

// Deletes the root; the next GetOptionGroup makes a new one with defaults.
void FreeOptions();

// Resets one group (0: all) of the given DC_OPTIONS object to its class's
// defaults.
void ResetOptionGroup(TKaDataObject* options, unsigned char group);

// The registry key of the older versions' settings (HKEY_LOCAL_MACHINE).
extern const char* const kLegacyOptionsKey;
