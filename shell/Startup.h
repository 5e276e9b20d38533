// Program entry and start-up.
//
// VestoraMain is the one entry of the program (the Linux form of WinMain):
// it either runs as the first instance of this program file (creates the
// forms, runs StartApplication, the message loop and the shut-down) or hands
// its command line to the instance that runs and ends.  StartApplication
// brings every store, registry, menu and background service into its working
// state and reports each step to the starter through the status channel.
//
// Steps that belong to other modules keep their places here as slots of
// StartupServices(): each module fills its slot at start-up registration (a
// static initialiser or the program's wiring); an empty slot skips the step,
// while the status texts are still sent in their places.
#pragma once

#include <string>
#include <vector>

#include "Kalix/core/Kastring.h"

class TFMainWindow;

// The slots of the start-up and shut-down steps other modules own.
struct TStartupServices {
    // --- Rich text (global paragraph-style collection, "kastyles.ini") ---
    // Creates the collection without an owner (before any form); one that
    // loads "kastyles.ini" itself may leave LoadGlobalStyles empty.
    void (*CreateGlobalStyleCollection)() = nullptr;
    // Start-up step 2: loads the styles of the file (called only when the
    // program folder holds it).
    void (*LoadGlobalStyles)(const TKaString& path) = nullptr;
    // Shut-down: writes the collection to "kastyles.ini" and frees it; false
    // when the file could not be written (reported by the shut-down).
    bool (*SaveAndFreeGlobalStyles)() = nullptr;
    // The text editor's global settings (language 1600, value unit 2).
    void (*SetRichTextGlobals)(int language, int valueUnit) = nullptr;
    // Replaces the header and footer field-text hook by PageFieldGetText,
    // keeping the previous one.
    void (*InstallPageFieldHook)() = nullptr;

    // --- Forms created after the main window, in this order: TFKatastr,
    // TFKatastrEval, TDM, TFXSDEval, TDMEureka (TFCreateFileDialog is made
    // for each use; the wait window TFDBPorovTrhMsg comes after them).
    void (*CreateSecondaryForms)() = nullptr;

    // --- User stores ---
    void (*LoadEquipmentStores)() = nullptr;  // TEditorVybaveni::Load
    void (*SaveEquipmentStores)() = nullptr;  // TEditorVybaveni::Save
    void (*LoadTextStore)() = nullptr;        // TZasobnikTextu::Load
    void (*SaveTextStore)() = nullptr;        // TZasobnikTextu::Save

    // --- E-filing register ---
    void (*LoadEFilingRegister)() = nullptr;          // TPodatelna::LoadRegisterAtStart
    void (*SaveEFilingRegister)() = nullptr;          // TPodatelna::SaveRegister
    bool (*HasUnfinishedSubmissions)() = nullptr;     // TPodatelna::HasUnfinishedSubmissions
    void (*ShowSubmissions)() = nullptr;              // TPodatelna::ShowSubmissions

    // --- Report engine ---
    // KaReporter1 builds its profile store (InitProfiles(true, false)).
    void (*InitReportProfiles)(TFMainWindow* main) = nullptr;
    // Registers the named report functions and conditions with KaReporter1.
    void (*RegisterReportFunctions)(TFMainWindow* main) = nullptr;

    // --- Document model ---
    // Checks that every variant a review type's descriptors name exists;
    // called after the review types and the method units are registered.
    void (*CheckReviewVariants)() = nullptr;

    // --- Once the user interface is up (no document on the command line):
    // what the program offers the user first, such as a crash report an
    // earlier run left.
    void (*ProgramReady)() = nullptr;

    // --- Import plug-ins ---
    // The click of the import plug-in at this table position.
    void (*RunImportPlugin)(TFMainWindow* main, int index) = nullptr;
};
TStartupServices& StartupServices();

// The data folder: the application data folder joined with
// "Tarnel-KVD/Vestora QZ/", always ending in a separator.  Creates nothing.
TKaString GetProgramDataDir();
// Creates the data folder (start-up step 4); failures are not reported.
void CreateProgramDataDir();

// The status channel to the starter.  Opening fails only when no socket can
// be made (one box "Write Mailslot error"); a missing listener is no error.
void OpenStartupStatusChannel();
void SendStartupStatus(const char* text);

// The status texts in the order they are sent.
extern const char* const kStatusLoadingOptions;
extern const char* const kStatusVersion;
extern const char* const kStatusEquipment;
extern const char* const kStatusTextStore;
extern const char* const kStatusEFiling;
extern const char* const kStatusMenus;
extern const char* const kStatusProgramState;
extern const char* const kStatusUserInterface;
extern const char* const kStatusEnd;

void CreateGlobalStyleCollection();

// The notice of an exception that no handler catches: one box naming the
// exception's type (demangled) and, for the library's exceptions, the file
// and line of the throw; on the main thread only.  The process ends after it.
void UnexpectedExceptionHandler();
// Start-up step 3: the crash reporter's terminate handler (installed by the
// program's entry, or here when it was not) shows the notice above after
// writing its report.  Nothing replaces that handler.
void InstallUnexpectedExceptionHandler();
// Its text for the exception being handled (for tests).
TKaString UnexpectedExceptionText();

// The recovery folder's first name: "Recovery-<user id>/" in the temporary
// folder.
TKaString RecoveryFolderBase();
// Start-up step 6: the application status takes the first name of the
// sequence that is a private folder of this user; when every name is held by
// somebody else, one box says that crash recovery is off.
void PrepareRecoveryFolder();

// Reopens the document of one recovery file (failures are skipped).
void RecoverDocumentFile(const TKaString& path);
// Start-up step 16: the folder is made (private to the user), this run's
// ownership of its copies there begins, and every copy at the folder's top
// that a run which has ended left (RecoveryCopies.h) goes to
// RecoverDocumentFile.
void RecoverDocuments();

// Writes the version record into the registry (silent on failure).
void WriteVersionToRegistry();
// Writes "version.ini" ("1.5.76.") into the program folder, or into the data
// folder when the program folder cannot be written.  False (after one box)
// when neither could be written.
bool WriteVersionIni();
// The version text of version.ini for a version.
std::string VersionIniText();

// Imports plug-ins listed in the machine configuration: at most 20.
struct TImportPlugin {
    int Index = -1;       // position of the key in the key list
    TKaString Name;
    TKaString Path;
};
std::vector<TImportPlugin> ReadImportPlugins();

// The auto-save interval in milliseconds from "Interval AS" in minutes
// (truncated toward zero; negative or absurd values give 0).
unsigned AutoSaveIntervalMs(double minutes);

// The command line as the program takes it: the first argument in the
// program's code page; empty without one.
TKaString CommandLineFromArgs(int argc, char** argv);
// Drops a leading double quote together with the last character, as the
// open message always has.
TKaString UnquoteCommandLine(const TKaString& text);
// An absolute path for a relative one (against the working folder).
TKaString AbsoluteCommandLinePath(const TKaString& path);

// Gives the valuation methods the option groups ("Is fixed KI" and
// "Koeficient inflace" of group 7); start-up step 5.
void InstallOptionGroupProvider();

// Opens the document named by a command line (unquoted): a new review read
// from that path.  Failures are the document layer's to report.
void OpenDocumentFromCommandLine(const TKaString& commandLine);

// The start-up routine: every step, with its status text.
void StartApplication(const char* commandLine);

// The entry: 0 in every case.
int VestoraMain(int argc, char** argv);

// Tests and headless runs: when the environment names a file in
// VESTORA_MESSAGE_LOG, every message box is appended to it (caption, a tab
// and the text, UTF-8, one line) and answered with its default button; with
// VESTORA_MESSAGE_LOG_SHOW=1 as well, the box is then shown and waits for
// its answer (a test ends the program while a box waits).
void InstallMessageLogFromEnvironment();
