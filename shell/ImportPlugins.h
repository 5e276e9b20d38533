// The import menu's plug-ins: choosing an item runs its plug-in, reads the
// exchange record it hands over and opens the bank estimate built from it,
// new and unsaved, in its own window.
#pragma once

class TFMainWindow;

// Runs the plug-in of the main window's import entry at the index (the list
// start-up built). A plug-in that is refused or cannot be loaded does
// nothing; a failed plug-in or a record that cannot be read shows "Import se
// nezdařil." and opens nothing.
void RunImportPlugin(TFMainWindow* main, int index);

// Fills the start-up slot with RunImportPlugin.
void InstallImportPlugins();

// The most bytes a plug-in may hand over.
constexpr unsigned long long kMaxImportRecordBytes = 256ull * 1024 * 1024;
