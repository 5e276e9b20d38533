// What the start-up does to the main window: catalogue and import menus,
// import plug-ins, help menus by the files present, the auto-save timer.
#include "ShellFixture.h"

#include "platform/win/RegistryStore.h"
#include "shell/OptionsShellAccess.h"
#include "shell/Options.h"
#include "shell/Startup.h"
#include "shell/StartupMainWindow.h"
#include "shell/MTextEditorFrame.h"
#include "support/RegistryTree.h"
#include "support/ScopedHook.h"

namespace {

// Registers one plug-in under the Filtry key, where PrepareMainWindowCommands finds it. The values
// outlast the test that wrote them, so each test clears the tree before it starts. A failed
// ASSERT_EQ leaves only this helper, not the calling test.
void AddPlugin(const char* key, const char* name, const char* path)
{
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, (std::string("Software\\TARNEL-KVD\\Filtry\\") + key).c_str(), 0,
                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // The length counts the terminating zero: "Import z A" has 10 characters and is stored as 11
    // bytes.
    RegSetValueEx(k, "Name", 0, REG_SZ, name, static_cast<uint32_t>(strlen(name) + 1));
    RegSetValueEx(k, "Path", 0, REG_SZ, path, static_cast<uint32_t>(strlen(path) + 1));
    RegCloseKey(k);
}

class StartupMenus : public shelltest::ShellFixture {};

TEST_F(StartupMenus, CataloguesAndImportPlugins)
{
    vestora_test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, "Software\\TARNEL-KVD\\Filtry");
    AddPlugin("1", "Import z A", "/opt/a.so");
    AddPlugin("2", "Import z B", "/opt/b.so");
    int clicked = -1;
    StartupServices().RunImportPlugin = nullptr;
    // The hook's lambda captures nothing, so it still converts to a plain function pointer; it
    // reaches the local variable through this static pointer instead.
    static int* s_clicked = nullptr;
    s_clicked = &clicked;
    vestora_test::ScopedHook runImportPlugin(StartupServices().RunImportPlugin, [](TFMainWindow*, int index) { *s_clicked = index; });
    PrepareMainWindowCommands(main);
    EXPECT_TRUE(main->DUrs->Enabled);
    EXPECT_TRUE(main->DRts->Enabled);
    EXPECT_FALSE(main->DPorovnavaci->Enabled);
    EXPECT_FALSE(main->BImportMintaro->Enabled);
    ASSERT_TRUE(main->BImportMain->Enabled);
    ASSERT_EQ(main->BImportMain->Count(), 2);
    ASSERT_NE(main->ImportItems[0], nullptr);
    ASSERT_NE(main->ImportItems[1], nullptr);
    // Two plug-ins fill slots 0 and 1, and the slot after the last one stays null.
    EXPECT_EQ(main->ImportItems[2], nullptr);
    EXPECT_EQ(main->ImportItems[1]->Caption, AnsiString("Import z B"));
    EXPECT_EQ(main->ImportPaths[0], AnsiString("/opt/a.so"));
    // The click passes on the zero-based slot, not the registry key: the plug-in under key "2"
    // arrives as index 1.
    main->ImportItems[1]->Click();
    EXPECT_EQ(clicked, 1);
    // Taken out before the test returns, because the lambda writes through a pointer to a local
    // variable.
    runImportPlugin.Restore();
    vestora_test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, "Software\\TARNEL-KVD\\Filtry");
}

TEST_F(StartupMenus, NoPluginsLeaveTheImportMenuDisabled)
{
    vestora_test::DeleteRegistryTree(HKEY_LOCAL_MACHINE, "Software\\TARNEL-KVD\\Filtry");
    PrepareMainWindowCommands(main);
    EXPECT_FALSE(main->BImportMain->Enabled);
}

TEST_F(StartupMenus, HelpMenusFollowTheProgramFolder)
{
    // An empty file will do, since the menu goes by the file's presence and not its content.
    const std::string file = shelltest::Native(GetExeDir() + "Vyhlaska_640.chm");
    FILE* f = fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    // Both items start in the state opposite to the expected one, so the checks fail unless
    // PrepareFileMenus sets each of them.
    main->MText178->Enabled = true;
    main->MText640->Enabled = false;
    PrepareFileMenus(main);
    unlink(file.c_str());
    EXPECT_TRUE(main->MText640->Enabled);
    EXPECT_FALSE(main->MText178->Enabled);
    // The program's own help (F1) stays there to ask without its file: it
    // then says which file is missing and where it was looked for.
    main->MHelp->Enabled = true;
    PrepareFileMenus(main);
    EXPECT_TRUE(main->MHelp->Enabled);
    // The spell checker follows the Czech dictionary, whatever the folder holds.
    EXPECT_EQ(main->Kontrolapravopisu1->Enabled, SpellingAvailable());
}

TEST_F(StartupMenus, AutoSaveTimerFromTheOptions)
{
    // Starts from fresh options, so that no interval set earlier takes part.
    FreeOptions();
    vestora_test::ScopedHook shellOptions(SetShellOptions, nullptr);
    InstallOptionsForShell();
    // The option is in minutes and the timer in milliseconds: 0.5 * 60000 = 30000.
    GetOptionGroup(OG_PROGRAM)->SetDouble("Interval AS", 0.5);
    StartAutoSaveTimer(main);
    EXPECT_TRUE(main->Timer->Enabled());
    EXPECT_EQ(main->Timer->Interval(), 30000u);
    // 1.99999 * 60000 = 119999.4, kept as 119999 whole milliseconds. Cutting the option to whole
    // minutes first would give 60000.
    GetOptionGroup(OG_PROGRAM)->SetDouble("Interval AS", 1.99999);
    StartAutoSaveTimer(main);
    EXPECT_EQ(main->Timer->Interval(), 119999u);
    // No interval: no auto-save rather than one without pause.
    GetOptionGroup(OG_PROGRAM)->SetDouble("Interval AS", 0.0);
    StartAutoSaveTimer(main);
    EXPECT_FALSE(main->Timer->Enabled());
    // Stopping a timer that is already off leaves it off.
    StopAutoSave(main);
    EXPECT_FALSE(main->Timer->Enabled());
    shellOptions.Restore();
    FreeOptions();
}

}  // namespace
