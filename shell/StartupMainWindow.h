// The start-up and shut-down steps that act on the main window's own
// members (menus, the auto-save timer, the import plug-in table, hooks).
#pragma once

class TFMainWindow;

// The main window of this run, none before it is created.
TFMainWindow* StartupMainWindow();

// Creates the main window form (the first form: the main form).
void CreateMainWindowForm();
// Creates the wait window TFDBPorovTrhMsg (the last of the start-up's forms).
void CreateWaitMessageForm();

// Start-up step 14.1: the main window's report engine builds its profile
// store (nothing while the window has no engine).
void InitMainWindowReportProfiles(TFMainWindow* main);
// Start-up step 16: the report functions of the valuation templates with
// KaReporter1 (options source and the bank's cost-value block first).
void RegisterMainWindowReportFunctions(TFMainWindow* main);
// Start-up step 14.2 to 14.5: catalogue and import menus, plug-ins, edit
// commands, configuration hooks.
void PrepareMainWindowCommands(TFMainWindow* main);
// Start-up step 15: help and text menus by the files in the program folder.
void PrepareFileMenus(TFMainWindow* main);
// Start-up step 18.1: the auto-save timer.
void StartAutoSaveTimer(TFMainWindow* main);
// Shut-down step 3: the auto-save timer stops and a running auto-save ends.
void StopAutoSave(TFMainWindow* main);
