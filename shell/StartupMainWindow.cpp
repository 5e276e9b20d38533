#include "shell/StartupMainWindow.h"
#include "shell/MTextEditorFrame.h"

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "Kalix/richtext/KaReporter.h"
#include "bank/model/PrepareDataVecna.h"
#include "reports/ReportContext.h"
#include "reports/ReportFunctions.h"
#include "platform/vcl/FormIcon.h"
#include "platform/vcl/Forms.h"
#include "shell/AutoSave.h"
#include "shell/FDBPorovTrhMsg.h"
#include "shell/FMainWindow.h"
#include "shell/Options.h"
#include "shell/Startup.h"

namespace {

TFMainWindow* g_main = nullptr;

void SetEnabled(TMenuItem* item, bool on)
{
    if (item)
        item->Enabled = on;
}

}  // namespace

TFMainWindow* StartupMainWindow() { return g_main ? g_main : FMainWindow; }

void CreateMainWindowForm()
{
    // The program's icon in the title bar of every window that has none of
    // its own kind.
    SetProgramIcon(AnsiString((GetExeDir() + "Graphics/Vestora.ico").c_str()));
    Application->CreateForm(g_main);
    // Auto-save starts only when start-up says so (step 18).
    if (g_main->Timer)
        g_main->Timer->SetEnabled(false);
}

void InitMainWindowReportProfiles(TFMainWindow* main)
{
    // The report engine reads its system profiles ("sysprof.dat", "sysvar.rtf").
    if (!main || !main->KaReporter1)
        return;
    main->KaReporter1->InitProfiles(true, false);
    if (!main->KaReporter1->ProfileLoadError().IsEmpty())
        KaMessageBox(main->KaReporter1->ProfileLoadError(), "Chyba", KaBox::IconError);
}

void RegisterMainWindowReportFunctions(TFMainWindow* main)
{
    // The report functions read the program options; the bank's cost-value
    // block takes its place in the table before the names are registered.
    SetReportOptionGroupSource(&GetOptionGroup);
    RegisterQZReportPreparation(&InstallReviewReportFunction, nullptr);
    if (main && main->KaReporter1)
        RegisterReportFunctions(main->KaReporter1);
}

void CreateWaitMessageForm()
{
    if (!FDBPorovTrhMsg)
        Application->CreateForm(FDBPorovTrhMsg);
}

void PrepareMainWindowCommands(TFMainWindow* main)
{
    // The two building-cost catalogues are there; the comparable-prices
    // database and the handheld import are not.
    SetEnabled(main->DUrs, true);
    SetEnabled(main->DRts, true);
    SetEnabled(main->DPorovnavaci, false);
    SetEnabled(main->BImportMintaro, false);

    // Import plug-ins: one item per key, at the key's position.
    if (main->BImportMain) {
        for (const TImportPlugin& plugin : ReadImportPlugins()) {
            if (plugin.Index < 0 || plugin.Index >= static_cast<int>(main->ImportItems.size()))
                continue;
            TMenuItem* item = new TMenuItem(main->BImportMain);
            item->Caption = AnsiString(plugin.Name.c_str());
            const int index = plugin.Index;
            item->OnClick = [main, index](TObject*) {
                if (StartupServices().RunImportPlugin)
                    StartupServices().RunImportPlugin(main, index);
            };
            main->ImportItems[static_cast<size_t>(index)] = item;
            main->ImportPaths[static_cast<size_t>(index)] = AnsiString(plugin.Path.c_str());
            main->BImportMain->Add(item);
        }
        main->BImportMain->Enabled = main->BImportMain->Count() > 0;
    }

    main->DisableEditCommandsAtStart();
    main->InstallConfigHooks();
}

void PrepareFileMenus(TFMainWindow* main)
{
    const struct {
        const char* file;
        TMenuItem* item;
    } table[] = {
        {"Vyhlaska_178.chm", main->MText178},
        {"Vyhlaska_295.chm", main->MText295},     {"Vyhlaska_279.chm", main->MText279},
        {"Vyhlaska_127.chm", main->MText127},     {"Vyhlaska_173.chm", main->MText173},
        {"Vyhlaska_338.chm", main->MText338},     {"Vyhlaska_325.chm", main->MText325},
        {"Vyhlaska_540.chm", main->MText540},     {"Vyhlaska_452.chm", main->MText452},
        {"Vyhlaska_640.chm", main->MText640},     {"Zakon_151.chm", main->MText151},
        {"Pelmora.chm", main->MTextPM},           {"Lindava.chm", main->MTextLD},
    };
    // The program's own help ("Nápověda pro Vestora", F1) is not among them:
    // it is always enabled and, without its file, says which file is missing
    // and in which folder it was looked for.
    const TKaString dir = GetExeDir();
    for (const auto& row : table)
        SetEnabled(row.item, FileExist(dir + row.file));
    // The spell checker is the system's Czech dictionary, not a library in
    // the program folder.
    SetEnabled(main->Kontrolapravopisu1, SpellingAvailable());
}

void StartAutoSaveTimer(TFMainWindow* main)
{
    if (!main->Timer)
        return;
    const unsigned interval = AutoSaveIntervalMs(GetOptionGroup(OG_PROGRAM)->GetDouble("Interval AS"));
    // An interval of 0 would fire without pause: auto-save then stays off.
    main->Timer->SetInterval(interval);
    main->Timer->SetEnabled(interval > 0);
}

void StopAutoSave(TFMainWindow* main)
{
    if (main->Timer)
        main->Timer->SetEnabled(false);
    // A worker still writing finishes before its recovery files are deleted.
    WaitForAutoSave();
}
