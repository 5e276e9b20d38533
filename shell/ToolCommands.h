// The main window's menus "Nástroje", "Volby", "Okno" and "Nápověda" with
// their tool buttons: the single tool windows, the options window, remote
// help and the help files.
//
// Single tool windows: the command creates the window once (one global
// pointer per class), registers it with the application status when the
// window is a registered one and shows it; later commands show the same
// window again. Commands whose windows another module builds (calculator,
// calendar, lexicon, text-store, equipment and profile editors, catalogues,
// the e-filing register) stay disabled until that module fills their slot
// with InstallToolCommand.
#pragma once

#include <functional>

#include "Kalix/core/Kastring.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/System.h"

class TFMainWindow;
class TCustomForm;

// Wires every command of this module into the main window.
void InstallToolCommands(TFMainWindow* main);

// Adds the popup tool windows to the end of the menu "&Okno", after a
// separator (the menu's window list is rebuilt each time it opens).
void AppendPopupWindowList(TFMainWindow* main);

// The commands another module fills.
enum class TToolCommand {
    Calculator,       // "&Kalkulačka" / "Kalkulačka"
    Calendar,         // "K&alendář" / "Kalendář"
    Lexicon,          // "&Lexikon měst a obcí ČR" / "Lexikon měst a obcí"
    TextStoreEditor,  // "&Editor zásobníku textů" / "Zásobník textů"
    EquipmentEditor,  // "Editor vybavení" / "Editor vybavení"
    ProfileEditor,    // "Editor profilů" / "Editor profilů"
    UrsCatalogue,     // "Databáze dat THU Ú&RS Praha"
    RtsCatalogue,     // "Databáze dat THU RTS &Brno"
    EFilingRegister,  // "&Dorvena"
};
// Fills a command's slot: its menu item and tool button run the handler
// and are enabled. Without a main window nothing happens.
void InstallToolCommand(TToolCommand command, TNotifyEvent handler);

// Settings of the tools, with neutral defaults: the program that remote
// help starts (opened like a document; default "QuickHelp.exe" in the
// program folder) and the support address that "Elektronická pošta" and the
// log mail go to.  An installation sets them in its system configuration,
// section "Software\TARNEL-KVD\Vestora\Nastroje", values "Vzdalena pomoc"
// and "Email podpory"; read once, on first use.
struct TToolSettings {
    AnsiString RemoteHelp;     // empty: the program folder's "QuickHelp.exe"
    AnsiString SupportEmail;   // empty: the maker's support address
};
TToolSettings& ToolSettings();
// The settings the system configuration gives, defaults where it has none.
TToolSettings ReadToolSettings();
// The address support mail goes to.
AnsiString SupportMailAddress();

// The folder the help files and remote help are looked for in (the program
// folder unless set; tests point it elsewhere). Ends with a separator.
TKaString ToolProgramFolder();
void SetToolProgramFolder(const TKaString& folder);

// The file of a help name relative to the program folder ("\" separates
// folders), each part found without regard to case; empty when there is
// none.
TKaString FindHelpFile(const char* relative);
// Opens a help file through the desktop's opener; "Nápovědu nelze zobrazit.
// ..." (or the error text given) when it is missing or cannot be opened.
bool ShowHelpFile(const char* relative, const char* errorText = nullptr);
// "Vzdálená pomoc".
bool StartRemoteHelp();

// Modal windows of this module run through here; tests install a runner
// that answers in place of the user.
typedef std::function<int(TCustomForm* form)> TModalRunner;
TModalRunner SetToolModalRunner(TModalRunner runner);
int RunToolModal(TCustomForm* form);
