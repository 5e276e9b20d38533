/*
 * Connects the tools to the shell and the bank model by registering callbacks; no tool window
 * opens until one of them is called.
 */
#include "tools/ToolsInstall.h"

#include "model/ReviewTypeQuorvia.h"
#include "shell/DirectoryDialog.h"
#include "shell/ToolCommands.h"
#include "tools/FDirectories.h"
#include "tools/FCalc.h"
#include "tools/FEditorVybaveni.h"
#include "tools/FKalendar.h"
#include "tools/FLexikon.h"
#include "tools/FObce.h"
#include "tools/FProfil.h"
#include "tools/FRTS.h"
#include "tools/FURS.h"
#include "tools/FZasobnikEdit.h"
#include "tools/RTS.h"
#include "tools/URS.h"

void InstallTools()
{
    // Each command's handler drops the sender it is given, as the Show functions take no
    // arguments.
    InstallToolCommand(TToolCommand::Calculator, [](TObject*) { ShowCalculator(); });
    InstallToolCommand(TToolCommand::Calendar, [](TObject*) { ShowCalendar(); });
    InstallToolCommand(TToolCommand::Lexicon, [](TObject*) { ShowLexikon(); });
    InstallToolCommand(TToolCommand::UrsCatalogue, [](TObject*) { ShowUrsBrowser(); });
    InstallToolCommand(TToolCommand::RtsCatalogue, [](TObject*) { ShowRtsBrowser(); });
    InstallToolCommand(TToolCommand::ProfileEditor, [](TObject*) { ShowProfileEditor(); });
    InstallToolCommand(TToolCommand::TextStoreEditor, [](TObject*) { ShowTextStoreEditor(); });
    InstallToolCommand(TToolCommand::EquipmentEditor, [](TObject*) { ShowEquipmentEditor(); });
    InstallVecnaRtsCatalogue();
    // Only the hook is set here; the catalogue files are read at its first use.
    InstallVecnaUrsCatalogue();
    QuorviaServices().PickMunicipality = &PickMunicipality;
    InstallDirectoryDialogs();
}

// InstallTools ends with this call; calling it again just assigns the same two function pointers,
// so repeating it changes nothing.
void InstallDirectoryDialogs()
{
    DirectoryDialogs().ForEdit = &ShowDirectoriesForEdit;
    DirectoryDialogs().ForString = &ShowDirectoriesForString;
}
