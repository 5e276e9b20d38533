// The main window's tool, options, window and help commands.
#include "shell/ToolCommands.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/MDI.h"
#include "platform/vcl/ShellOpen.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MachineConfig.h"
#include "shell/FAbout.h"
#include "shell/FJournal.h"
#include "shell/FMailForm.h"
#include "shell/FMainWindow.h"
#include "shell/FOptions.h"
#include "shell/ShellToolButton.h"

namespace {

// The replacement for ShowModal that SetToolModalRunner installs and RunToolModal consults. As a
// function-local static it is built on first use, so it is ready even if it is reached while other
// globals are still being constructed.
TModalRunner& Runner()
{
    static TModalRunner r;
    return r;
}

// Empty means no override: ToolProgramFolder then answers GetExeDir().
TKaString& FolderOverride()
{
    static TKaString f;
    return f;
}

const char* const kHelpError = "Nápovědu nelze zobrazit. Pravděpodobně není \nnainstalován Internet Explorer 4,0 (nebo vyšší).";
const char* const kRemoteHelpError = "Vzdálenou pomoc nelze spustit. Pravděpodobně není \nprogram správně nainstalován.";

// Code page 1250 letters in lower case, for comparing names without regard
// to case.
unsigned char lowerCp1250(unsigned char c)
{
    // Both ranges below keep a distance of 32 between upper and lower case, for example 0xC8 (Č)
    // gives 0xE8 (č). 0xD7 is the multiplication sign, not a letter, so it is left out. The
    // letters in the switch have no common distance and are mapped one by one.
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Ś
    case 0x8D: return 0x9D;  // Ť
    case 0x8E: return 0x9E;  // Ž
    case 0x8F: return 0x9F;  // Ź
    case 0xA3: return 0xB3;  // Ł
    case 0xA5: return 0xB9;  // Ą
    case 0xAA: return 0xBA;  // Ş
    case 0xAF: return 0xBF;  // Ż
    case 0xBC: return 0xBE;  // Ľ
    default: return c;
    }
}

// Code page 1250 has one byte per character and lowering never changes the length, so names of
// different sizes can be refused before any byte is compared. Both arguments must already be in
// that code page; UTF-8 names would compare wrongly.
bool sameNameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerCp1250(static_cast<unsigned char>(a[i])) != lowerCp1250(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Splits at either kind of slash and drops empty parts: "Nápověda\napoveda.chm" gives "Nápověda"
// and "napoveda.chm", and "/a//b" gives "a" and "b". A leading slash therefore does not make the
// path absolute.
std::vector<std::string> splitRelative(const char* relative)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = relative; *p; ++p) {
        if (*p == '\\' || *p == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += *p;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

// Holds pointers to members, not to controls, so the table needs no window; InstallToolCommand
// applies them to the FMainWindow that exists at the time of the call.
struct TCommandSlot {
    TMenuItem* TFMainWindow::*item;
    TShellToolButton* TFMainWindow::*button;
};

TCommandSlot slotOf(TToolCommand command)
{
    switch (command) {
    case TToolCommand::Calculator: return {&TFMainWindow::Kalkulaka1, &TFMainWindow::BCalc};
    case TToolCommand::Calendar: return {&TFMainWindow::Kalend1, &TFMainWindow::BCalendar};
    case TToolCommand::Lexicon: return {&TFMainWindow::LexikonmstaobcR1, &TFMainWindow::BLexikon};
    case TToolCommand::TextStoreEditor: return {&TFMainWindow::Editorzsobnkutext1, &TFMainWindow::BTextStore};
    case TToolCommand::EquipmentEditor: return {&TFMainWindow::Editorstandard1, &TFMainWindow::BEquipment};
    case TToolCommand::ProfileEditor: return {&TFMainWindow::EditProfile, &TFMainWindow::BProfiles};
    case TToolCommand::UrsCatalogue: return {&TFMainWindow::DUrs, nullptr};
    case TToolCommand::RtsCatalogue: return {&TFMainWindow::DRts, nullptr};
    case TToolCommand::EFilingRegister: return {&TFMainWindow::Dorvena, nullptr};
    }
    // Reached only by a value outside the cases above. InstallToolCommand checks both pointers for
    // null before it applies them.
    return {nullptr, nullptr};
}

// The about box, created once.
TFAbout* g_about = nullptr;

void showAbout()
{
    // The form is kept after it closes, and later calls show the same one again.
    if (!g_about)
        Application->CreateForm(g_about);
    RunToolModal(g_about);
}

}  // namespace

// Missing keys come back as empty strings, as does everything when there is no configuration file.
// The readers treat empty as "not set": SupportMailAddress falls back to its built-in address and
// StartRemoteHelp looks for QuickHelp.exe.
TToolSettings ReadToolSettings()
{
    TToolSettings settings;
    const std::string file = platform::MachineConfigFile();
    if (file.empty())
        return settings;
    TMemIniFile ini(AnsiString(platform::AnsiPath(file)));
    const AnsiString section = "Software\\TARNEL-KVD\\Vestora\\Nastroje";
    settings.RemoteHelp = ini.ReadString(section, "Vzdalena pomoc", "");
    settings.SupportEmail = ini.ReadString(section, "Email podpory", "");
    return settings;
}

// The configuration is read once, on the first call; later edits of the file are not seen by this
// run. The reference is modifiable, and a change made through it affects later calls of
// SupportMailAddress and StartRemoteHelp.
TToolSettings& ToolSettings()
{
    static TToolSettings s = ReadToolSettings();
    return s;
}

AnsiString SupportMailAddress()
{
    const AnsiString& set = ToolSettings().SupportEmail;
    return set.IsEmpty() ? AnsiString(kSupportMailAddress) : set;
}

TKaString ToolProgramFolder() { return FolderOverride().IsEmpty() ? GetExeDir() : FolderOverride(); }

// Passing an empty folder returns to the program's own folder. Lookups made afterwards use the new
// folder, but the enabled state that InstallToolCommands has already given the help items is not
// recomputed.
void SetToolProgramFolder(const TKaString& folder) { FolderOverride() = folder; }

namespace {

// The file (or, with `folder`, the folder) `relative` names under the tool
// folder, each part found without regard to case; empty when there is none.
TKaString findUnderToolFolder(const char* relative, bool folder)
{
    if (!relative || !*relative)
        return TKaString();
    const TKaString base = ToolProgramFolder();
    // Two forms of the same path grow side by side: `at` in UTF-8 for the file system calls, and
    // `found` in code page 1250 for the result. Each step has to extend both.
    std::filesystem::path at(Cp1250ToUtf8(std::string_view(base.c_str(), base.Length())));
    std::string found(base.c_str(), base.Length());
    const std::vector<std::string> parts = splitRelative(relative);
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& wanted = parts[i];
        // Refused so that a relative name cannot climb out of the tool folder.
        if (wanted == "." || wanted == "..")
            return TKaString();
        std::error_code ec;
        std::string match;
        std::filesystem::path exact = at / Cp1250ToUtf8(wanted);
        // The exact spelling is tried first. It spares reading the folder, and it decides the
        // choice when two entries differ only in case.
        if (std::filesystem::exists(exact, ec)) {
            match = wanted;
        } else {
            // The error_code forms do not throw: a folder that cannot be read ends the loop with
            // no match, and the caller gets an empty result. Among several names equal but for
            // case, the first one the iterator delivers is taken, and that order is not specified.
            for (std::filesystem::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string name = Utf8ToCp1250(it->path().filename().string());
                if (sameNameIgnoringCase(name, wanted)) {
                    // The spelling on disk is kept, not the one asked for, because the path must
                    // open on a case-sensitive file system.
                    match = name;
                    break;
                }
            }
        }
        if (match.empty())
            return TKaString();
        at /= Cp1250ToUtf8(match);
        if (!found.empty() && found.back() != '/')
            found += '/';
        found += match;
        const bool last = i + 1 == parts.size();
        // Every part but the last must be a folder; the last must be a regular file, or a folder
        // when `folder` is set. A folder named like the wanted file thus counts as not found.
        if (last && !folder ? !std::filesystem::is_regular_file(at, ec) : !std::filesystem::is_directory(at, ec))
            return TKaString();
    }
    return TKaString(found.c_str());
}

}  // namespace

// Not limited to help documents: StartRemoteHelp finds its program through it too.
TKaString FindHelpFile(const char* relative) { return findUnderToolFolder(relative, false); }

bool ShowHelpFile(const char* relative, const char* errorText)
{
    const TKaString file = FindHelpFile(relative);
    // The search is repeated at each call, so a file removed after the menu was set up is still
    // reported by name here.
    if (file.IsEmpty()) {
        // The valuer learns which file is missing and where it was looked
        // for, not that a browser is.
        std::string name(relative ? relative : "");
        std::replace(name.begin(), name.end(), '\\', '/');
        const TKaString folder = ToolProgramFolder();
        KaMessageBox(TKaString("Nápovědu nelze zobrazit: soubor „") + name.c_str() + "“ není ve složce programu " +
                         folder + ".",
                     "Chyba", KaBox::IconError);
        return false;
    }
    // The file is there, yet nothing shows it (no viewer for its type, the
    // viewer failed, also once the wait for it was over): where it lies, to
    // open it by hand.
    const TKaString message =
        TKaString(errorText ? errorText : kHelpError) + "\n\nSoubor nápovědy je uložen v: " + file;
    // The message is captured by value because ShellOpen may report a failure after this function
    // has returned.
    auto tell = [message] { KaMessageBox(message, "Chyba", KaBox::IconError); };
    if (ShellOpen(AnsiString(file.c_str()), tell))
        return true;
    tell();
    return false;
}

bool StartRemoteHelp()
{
    AnsiString target = ToolSettings().RemoteHelp;
    // A configured target wins and is passed on as it stands, without a check that it exists; only
    // without one is QuickHelp.exe looked for in the tool folder. If that is missing too, the
    // target stays empty and the error box follows.
    if (target.IsEmpty()) {
        const TKaString file = FindHelpFile("QuickHelp.exe");
        target = AnsiString(file.c_str());
    }
    if (!target.IsEmpty() && ShellOpen(target))
        return true;
    KaMessageBox(kRemoteHelpError, "Chyba", KaBox::IconError);
    return false;
}

// Returns the runner that was set before, so that a caller can put it back afterwards. An empty
// runner restores the plain ShowModal.
TModalRunner SetToolModalRunner(TModalRunner runner)
{
    TModalRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

int RunToolModal(TCustomForm* form)
{
    // A missing form answers as if the user had cancelled, so callers need no check of their own.
    if (!form)
        return mrCancel;
    if (Runner())
        return Runner()(form);
    return form->ShowModal();
}

void InstallToolCommand(TToolCommand command, TNotifyEvent handler)
{
    // Without a main window the handler is dropped, not kept for later, so this has to be called
    // once FMainWindow exists.
    if (!FMainWindow)
        return;
    const TCommandSlot slot = slotOf(command);
    TMenuItem* item = slot.item ? FMainWindow->*slot.item : nullptr;
    TShellToolButton* button = slot.button ? FMainWindow->*slot.button : nullptr;
    FMainWindow->InstallCommand(item, button, std::move(handler));
}

void AppendPopupWindowList(TFMainWindow* main)
{
    // Leaving early when there are no popup windows also avoids a separator with nothing below it.
    if (!main || !main->Okno1 || !KalixBasedApplication || KalixBasedApplication->GetPopupWindows().empty())
        return;
    auto* line = new TMenuItem(main->Okno1);
    line->Caption = "-";
    line->Tag = WINDOW_LIST_TAG;
    main->Okno1->Add(line);
    // Entries are only added here; those of an earlier call are not removed or looked for.
    for (TKaForm* window : KalixBasedApplication->GetPopupWindows()) {
        auto* item = new TMenuItem(main->Okno1);
        item->Caption = window->Caption();
        item->Tag = WINDOW_LIST_TAG;
        // A menu entry can outlive its window. The weak token tells the handler whether the raw
        // pointer may still be used, and it must be tested before the first access to `window`.
        std::weak_ptr<int> alive = window->AliveToken();
        item->OnClick = [window, alive](TObject*) {
            if (alive.expired())
                return;
            window->Show();
            if (window->CanFocus())
                window->SetFocus();
        };
        main->Okno1->Add(item);
    }
}

void InstallToolCommands(TFMainWindow* main)
{
    if (!main)
        return;
    // The window list: the document windows, then the popup tool windows.
    if (main->Okno1)
        main->Okno1->OnClick = [main](TObject* sender) {
            // Assigning OnClick replaces the menu's previous handler, so Okno1Click has to be
            // called explicitly. It runs first because the popup windows are appended at the end
            // of the menu. As this happens at each click, windows opened since then are listed
            // too.
            main->Okno1Click(sender);
            AppendPopupWindowList(main);
        };
    // "Znalecký deník": one window, shown again by later commands.
    main->InstallCommand(main->Znaleckdenk1, main->BDiary, [](TObject*) { ShowJournalWindow(); });
    main->InstallCommand(main->Options1, nullptr, [](TObject*) { ShowOptionsWindow(); });
    main->InstallCommand(main->OprogramuOrbast1, nullptr, [](TObject*) { showAbout(); });
    main->InstallCommand(main->VzdalenaPomoc, nullptr, [](TObject*) { StartRemoteHelp(); });
    // "&Rozvázat metody" only keeps its tick.
    TMenuItem* unbind = main->Rozvazatmetody;
    main->InstallCommand(unbind, nullptr, [unbind](TObject*) { unbind->Checked = !unbind->Checked; });

    // Help files: the item is there to use when its file is.
    struct THelp {
        TMenuItem* item;
        TShellToolButton* button;
        const char* file;
    };
    const THelp helps[] = {
        {main->MHelp, main->BHelp, "Nápověda\\napoveda.chm"},
        {main->MText178, nullptr, "Nápověda\\vyhlaska_178.chm"},
        {main->MText295, nullptr, "Nápověda\\vyhlaska_295.chm"},
        {main->MText279, nullptr, "Nápověda\\Vyhlaska_279.chm"},
        {main->MText127, nullptr, "Nápověda\\Vyhlaska_127.chm"},
        {main->MText173, nullptr, "Nápověda\\Vyhlaska_173.chm"},
        {main->MText338, nullptr, "Nápověda\\Vyhlaska_338.chm"},
        {main->MText325, nullptr, "Nápověda\\Vyhlaska_325.chm"},
        {main->MText540, nullptr, "Nápověda\\Vyhlaska_540.chm"},
        {main->MText452, nullptr, "Nápověda\\Vyhlaska_452.chm"},
        {main->MText640, nullptr, "Nápověda\\Vyhlaska_640.chm"},
        {main->MText151, nullptr, "Nápověda\\Zakon_151.chm"},
        {nullptr, main->BText, "Nápověda\\vyhlaska.chm"},
        {main->MTextLD, nullptr, "Nápověda\\Lindava.chm"},
        {main->MTextPM, nullptr, "Nápověda\\Pelmora.chm"},
    };
    // Without the help folder none of its files is there: the program
    // folder is not searched again for each of them.
    const bool helpFolder = !findUnderToolFolder("Nápověda", true).IsEmpty();
    for (const THelp& h : helps) {
        // The handler keeps its own string, since `h` refers to a local array that is gone when
        // the click comes.
        const std::string file = h.file;
        main->InstallCommand(h.item, h.button, [file](TObject*) { ShowHelpFile(file.c_str()); });
        // The program's own help (F1) is always there to ask: without its
        // file it says which one is missing and where it was looked for.
        const bool present = h.item == main->MHelp || (helpFolder && !FindHelpFile(h.file).IsEmpty());
        // Presence is decided once, while the commands are installed: a help file added later
        // leaves its item disabled until this function runs again. An entry with both an item and
        // a button gets the same state on both.
        if (h.item)
            h.item->Enabled = present;
        if (h.button)
            h.button->SetEnabled(present);
    }
}
