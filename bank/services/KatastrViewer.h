// The public cadastre viewer: the page of a verified building, parcel or unit
// opened in the desktop's browser. The viewer's host is the installation's
// ("Nahlizeni" of the cadastre section of the system configuration); without
// one there is no link.
#pragma once

#include "Kalix/core/Kastring.h"

// The kinds of the viewer's pages.
extern const char* const kLVViewerBuilding;  // "budova"
extern const char* const kLVViewerParcel;    // "parcela"
extern const char* const kLVViewerUnit;      // "jednotka"

// Whether a viewer host is configured (the viewer buttons are enabled only then).
bool LVViewerAvailable();
// "https://" host "/ZobrazObjekt.aspx?typ=" kind "&id=" the percent-encoded
// identifier; empty without a usable host or without an identifier.
TKaString LVViewerAddress(const char* kind, const TKaString& id);
// Opens the page through the shell; false when there is no address or the
// browser could not be started.
bool OpenLVViewer(const char* kind, const TKaString& id);
