/*
 * Builds the address of a viewer page from the configured host, a page kind and an identifier, and
 * opens it through the shell.
 */
#include "bank/services/KatastrViewer.h"

#include "bank/services/FKatastr.h"
#include "platform/vcl/ShellOpen.h"
#include "platform/vcl/ViewerLink.h"

const char* const kLVViewerBuilding = "budova";
const char* const kLVViewerParcel = "parcela";
const char* const kLVViewerUnit = "jednotka";

bool LVViewerAvailable()
{
    // A probe with dummy kind and identifier goes through the same builder as a real link, so both
    // follow the same host rules.
    return !ViewerPageAddress(ReadKatastrSettings().ViewerHost.c_str(), "/ZobrazObjekt.aspx", "x", "1").IsEmpty();
}

TKaString LVViewerAddress(const char* kind, const TKaString& id)
{
    if (id.IsEmpty())
        return "";
    const AnsiString address =
        ViewerPageAddress(ReadKatastrSettings().ViewerHost.c_str(), "/ZobrazObjekt.aspx", kind, id.c_str());
    return TKaString(address.c_str());
}

bool OpenLVViewer(const char* kind, const TKaString& id)
{
    const TKaString address = LVViewerAddress(kind, id);
    return !address.IsEmpty() && ShellOpen(AnsiString(address.c_str()));
}
