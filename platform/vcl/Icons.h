// Icons and cursors as handles, as the program's list boxes, menus and drag
// operations use them.
//
// An icon handle (HICON; a cursor handle is the same thing) is a picture with
// an alpha channel and a hot spot. Handles made from files or bitmaps belong
// to the caller (DestroyIcon); handles of the program's resources are shared
// and stay valid for the whole run (DestroyIcon ignores them).
//
// Every live handle also has a 32-bit handle value, so that an icon fits a
// 32-bit item data word as it does on Windows; IconFromHandleValue answers
// null for a value that names no live icon.
//
// The program's resources are pictures registered under a name (numeric
// resources under "#<number>"), in XPM form, usually by the unit that needs
// them at its initialisation.
#pragma once

#include <cstdint>

#include "platform/vcl/Graphics.h"
#include "platform/vcl/Windows.h"

// Registers (or replaces) a resource picture. The XPM data must stay valid
// for the whole run (static data). Answers false when the data is no
// readable XPM picture.
bool RegisterPictureResource(const char* name, const char* const* xpm, int hotX = 0, int hotY = 0);
bool HasPictureResource(const char* name);

// The shared icon of a named or numbered resource; null when there is none.
HICON LoadIconResource(const char* name);
HICON LoadIconResource(unsigned int id);
HCURSOR LoadCursorResource(const char* name);

// An icon read from a file (ICO, PNG, BMP, XPM …) at the given size: from a
// file with several sizes the one of that size, otherwise the first picture
// scaled. Null when the file cannot be read.
HICON LoadIconFromFile(const AnsiString& fileName, int width, int height);
// A new icon holding a copy of the bitmap; the bitmap's transparent colour
// (when it is transparent) becomes see-through.
HICON CreateIconFromBitmap(const TBitmap* image, int hotX = 0, int hotY = 0);
// Frees an icon the caller owns; resources and null are ignored.
void DestroyIcon(HICON icon);

// 32-bit handle values.
std::uint32_t IconHandleValue(HICON icon);
HICON IconFromHandleValue(std::uint32_t value);

// Size and hot spot; false (and zeros) for a handle that is not live.
bool GetIconSize(HICON icon, int& width, int& height);
bool GetIconHotSpot(HICON icon, int& x, int& y);
// Copies the icon's picture (with its alpha channel) into the bitmap.
bool GetIconBitmap(HICON icon, TBitmap* image);
// Draws the icon at its own size (DrawIconEx with DI_NORMAL).
void DrawIcon(TCanvas* canvas, int x, int y, HICON icon);
