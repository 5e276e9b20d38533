#include "shell/Options.h"

#include <cerrno>
#include <functional>
#include <memory>

#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "shell/ShellOptions.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Streams.h"
#include "platform/win/FileSystem.h"
#include "platform/win/RegistryStore.h"
#include "shell/OptionGroups.h"
#include "shell/Startup.h"
#include "shell/StoreFiles.h"
#include "shell/NativePath.h"

const char* const kLegacyOptionsKey = "Software\\Tarnel-KVD\\Vestora";

namespace {

// The options' root, made on first use: a holder made during the run is
// destroyed at exit before every data class its groups read (classes of
// other libraries among them), whatever order the link gave the libraries'
// static objects. A holder in plain static storage could outlive them.
std::unique_ptr<TKaDataClassObject>& OptionsHolder()
{
    static std::unique_ptr<TKaDataClassObject> options;
    return options;
}

// Set by the first save of a run that changed "Options.dat": its backup
// then holds the file as it was before the run.
bool& OptionsBackedUp()
{
    static bool backedUp = false;
    return backedUp;
}

// "Options.dat" is a few kilobytes; anything far larger is no options file.
constexpr size_t kMaxOptionsFile = 32u << 20;

const char* const kContinueText = "Program Vestora se nyní spustí, ale nastavení programu nebudou pravděpodobně načtena.";

TKaDataClassObject* Root()
{
    std::unique_ptr<TKaDataClassObject>& options = OptionsHolder();
    if (!options) {
        RegisterOptionClasses();
        options = std::make_unique<TKaDataClassObject>(&DC_OPTIONS);
    }
    return options.get();
}

using shellpath::Native;

// The same file helpers as the other stores of the data folder.
using storefiles::DeleteIfPresent;
using storefiles::Exists;
using storefiles::MessageOf;
using storefiles::Move;

// The colour items reach the controls' configuration here only.
void ApplyColors(TKaDataObject* color)
{
    if (!Globals || !color)
        return;
    const bool system = color->GetBool("Take widows colors");
    auto value = [&](int i) -> TColor {
        if (system) {
            switch (ColorItemSystemColor(i)) {
            case COLOR_HIGHLIGHT: return clHighlight;
            case COLOR_HIGHLIGHTTEXT: return clHighlightText;
            case COLOR_WINDOW: return clWindow;
            case COLOR_WINDOWTEXT: return clWindowText;
            case COLOR_BTNFACE: return clBtnFace;
            case COLOR_BTNTEXT: return clBtnText;
            case COLOR_INACTIVECAPTION: return clInactiveCaption;
            case COLOR_INACTIVECAPTIONTEXT: return clInactiveCaptionText;
            default: return clWindow;
            }
        }
        return static_cast<TColor>(color->GetDword("ColorItem.%", static_cast<unsigned short>(i)));
    };
    TKaConfig& c = *Globals;
    c.ActiveColor = c.ListSelectedColor = c.CheckActiveColor = value(0);
    c.ActiveFontColor = c.ListSelectedFontColor = c.CheckActiveFontColor = value(1);
    c.InactiveColor = c.ListColor = value(2);
    c.InactiveFontColor = c.ListFontColor = c.CheckFontColor = value(3);
    c.EditedColor = value(4);
    c.EditedFontColor = value(5);
    c.DisabledColor = c.CheckCellColor = c.DisabledCheckCellColor = value(6);
    c.DisabledFontColor = value(7);
    c.ButtonPushedColor = value(8);
    c.ButtonPushedFontColor = value(9);
    c.SelectedTabColor = value(10);
    c.SelectedTabFontColor = value(11);
    if (c.ListBrush)
        c.ListBrush->SetColor(c.ListColor);
    if (c.ListSelectedBrush)
        c.ListSelectedBrush->SetColor(c.ListSelectedColor);
}

void ApplyLoadFixups()
{
    ApplyColors(GetOptionGroup(OG_COLOR));
    GetOptionGroup(OG_ADRESAR)->SetBool("Is multi save", true);
    // Earlier versions defaulted the documents' folders to "POSUDKY" in the
    // program folder, which nothing made and the user cannot write: where
    // that folder is missing, the folder in the user's documents takes over.
    // A folder the user chose stays.
    TKaDataObject* folders = GetOptionGroup(OG_ADRESAR);
    const TKaString oldDefault = GetExeDir() + "POSUDKY";
    for (const char* key : {"Adresar", "Adresar open"})
        if (folders->GetString(key) == oldDefault && !DirExist(oldDefault))
            folders->SetString(key, DefaultDocumentFolder());
    GetOptionGroup(OG_PROGRAM)->SetByte("Format stranky", 2);
    // No window asks for a proxy password and nothing uses one: one that an
    // earlier version stored goes, and the item stays empty.
    GetOptionGroup(OG_QUORVIA)->SetString("ProxyPassword", "");
    TKaDataObject* page = GetOptionGroup(OG_PAGE);
    static const struct {
        const char* key;
        double value;
    } margins[] = {{"Stranka LO", 2.0}, {"Stranka PO", 2.0}, {"Stranka HO", 2.5}, {"Stranka DO", 2.5}};
    for (const auto& m : margins)
        if (page->GetDouble(m.key) == 0.0)
            page->SetDouble(m.key, m.value);
}

void ResetRootKeepingRuntimeItems()
{
    bool external = false;
    std::uint32_t brand = 0xFFFFFFFFu;
    std::unique_ptr<TKaDataClassObject>& options = OptionsHolder();
    if (options && options->GetDataClass() == &DC_OPTIONS) {
        if (TKaDataObject* qz = options->GetDataObject("Quorvia")) {
            external = qz->GetBool("External");
            brand = qz->GetDword("Brand");
        }
    }
    options = std::make_unique<TKaDataClassObject>(&DC_OPTIONS);
    TKaDataObject* qz = options->GetDataObject("Quorvia");
    qz->SetBool("External", external);
    qz->SetDword("Brand", brand);
}

// Reads an options object from a file's data-object stream.
void ReadOptionsFrom(const TKaString& path, TKaDataObject* options)
{
    std::vector<unsigned char> bytes;
    int err = platform::ReadWholeFile(Native(path), bytes, kMaxOptionsFile);
    if (err != 0)
        throw EKaException(TKaString(platform::SystemErrorText(err).c_str()));
    TMemoryStream ms;
    if (!bytes.empty())
        ms.Write(bytes.data(), static_cast<int>(bytes.size()));
    ms.SetPosition(0);
    options->Read(&ms);
}

// Reads the root from a file's data-object stream.  The two run-time items
// of group 9 keep their values.
void ReadRootFromFile(const TKaString& path)
{
    TKaDataObject* qz = GetOptionGroup(OG_QUORVIA);
    const bool external = qz->GetBool("External");
    const std::uint32_t brand = qz->GetDword("Brand");
    ReadOptionsFrom(path, Root());
    qz = GetOptionGroup(OG_QUORVIA);
    if (qz) {
        qz->SetBool("External", external);
        qz->SetDword("Brand", brand);
    }
}

void ReadRootFromRegistry()
{
    Root()->ReadFromRegistry(HKEY_LOCAL_MACHINE, TKaString(kLegacyOptionsKey));
}

}  // namespace

const char* OptionGroupKey(unsigned char group)
{
    static const char* const keys[] = {nullptr,  "Adresar", "Program", "Page",    "Print",      "User",
                                       "User2",  "Count",   "Color",   "Quorvia", "Komunikace", "Znalecky denik"};
    return group >= 1 && group <= 11 ? keys[group] : nullptr;
}

TKaDataObject* GetOptionGroup(unsigned char group)
{
    if (group > 11)
        return nullptr;
    TKaDataClassObject* root = Root();
    if (group == 0)
        return root;
    // A stream that failed half-way, or one of another layout, may leave a
    // group out: every reader relies on the eleven groups being there.
    TKaDataObject* g = root->GetDataObject(OptionGroupKey(group));
    if (!g) {
        root->CreateDataObject(OptionGroupKey(group));
        g = root->GetDataObject(OptionGroupKey(group));
    }
    return g;
}

bool LoadOptionsFile(const TKaString& path, TKaString& error)
{
    try {
        if (Exists(path))
            ReadRootFromFile(path);
        else
            ReadRootFromRegistry();
        ApplyLoadFixups();
        return true;
    } catch (const std::exception& e) {
        error = MessageOf(e);
        error += "\r\n";
    } catch (...) {
        error = "Neznámá chyba.\r\n";
    }
    // What a damaged stream left behind is not trusted (it may not even be
    // an options object any more): back to the defaults, keeping the two
    // run-time items.
    ResetRootKeepingRuntimeItems();
    return false;
}

void LoadOptions()
{
    try {
        Root();
        TKaString programDir = GetExeDir();
        TKaString dataDir = GetProgramDataDir();
        const TKaString p = programDir + "Options.dat";
        const TKaString pBak = programDir + "Options.bak";
        const TKaString d = dataDir + "Options.dat";
        const TKaString dBak = dataDir + "Options.bak";
        const TKaString dErr = dataDir + "Options.err";

        // Older versions kept the settings beside the program.
        if (Exists(p)) {
            if (Exists(d)) {
                DeleteIfPresent(p);
                DeleteIfPresent(pBak);
            } else {
                Move(p, d);
                DeleteIfPresent(dBak);
                if (Exists(pBak))
                    Move(pBak, dBak);
            }
        }

        if (Exists(d)) {
            TKaString e1;
            if (!LoadOptionsFile(d, e1)) {
                DeleteIfPresent(dErr);
                Move(d, dErr);
                const bool backup = Exists(dBak);
                if (backup)
                    Move(dBak, d);
                TKaString e2;
                if (LoadOptionsFile(d, e2)) {
                    // Only a loaded backup is called one.
                    ShowMessageBox(AnsiString(e1.c_str()) +
                                       (backup ? "Nastavení programu se podařilo obnovit, ze záložního souboru."
                                               : "Záložní soubor nastavení neexistuje, program použije původní "
                                                 "nastavení."),
                                   "Upozornění", MB_OK | MB_ICONWARNING);
                } else {
                    ShowMessageBox(AnsiString(e1.c_str()) +
                                       "Nastavení programu se nepodařilo obnovit, ze záložního souboru. Chyba:\r\n" +
                                       e2.c_str() + "\r\n" + kContinueText,
                                   "Chyba", MB_OK | MB_ICONERROR);
                }
            }
        } else {
            // A first start: the older versions' registry settings, when any.
            ReadRootFromRegistry();
        }
    } catch (const std::exception& e) {
        ShowMessageBox(AnsiString("Při načítání dat nastavení programu došlo k neočekávané chybě. Chyba:\r\n") +
                           MessageOf(e).c_str() + "\r\n" + kContinueText,
                       "Chyba", MB_OK | MB_ICONERROR);
    } catch (...) {
        ShowMessageBox(AnsiString("Při načítání dat nastavení programu došlo k neočekávané chybě.\r\n") + kContinueText,
                       "Chyba", MB_OK | MB_ICONERROR);
    }
}

namespace {

// Writes the options object over "Options.dat" of the data folder.
// Options that hold these bytes already are not written again, and the
// backup is taken once a run, before its first change: a second save of the
// run (the termination's early one and the shut-down's) never copies this
// run's own settings over the previous ones.  The file is written beside and
// renamed in, so a failed save never leaves a half-written "Options.dat";
// it holds the SMTP password, so only the user may read it or its backup.
// Raises on failure.
void WriteOptionsFile(TKaDataObject* root)
{
    TKaString dataDir = GetProgramDataDir();
    const TKaString d = dataDir + "Options.dat";
    const TKaString b = dataDir + "Options.bak";
    TMemoryStream ms;
    root->Write(&ms);
    // The start makes the data folder; one removed since (or never made, as
    // for a form used on its own) is made again rather than costing the
    // settings just confirmed.
    platform::MakeFolders(Native(dataDir), 0700);
    const bool hadFile = Exists(d);
    storefiles::WriteKeepingRunBackup(d, b, ms.Memory(), static_cast<size_t>(ms.Size()), OptionsBackedUp());
    // The first save of a new installation keeps a backup at once, so that
    // a damaged "Options.dat" can always be recovered.  Another program
    // writing its options at the same moment may have made it in between:
    // that backup is as good and stays.
    if (!hadFile || !Exists(b)) {
        int err = platform::CopyFileTo(Native(d), Native(b), false);
        if (err != EEXIST)
            storefiles::CheckFileStep(err);
    }
    platform::SetMode(Native(b), 0600);
}

void ReportSaveFailure(const std::exception& e)
{
    // A full disk is said as such, with the folder whose disk it is: no
    // restart makes room on it.
    const AnsiString advice =
        storefiles::IsDiskFull(e)
            ? AnsiString("Disk se složkou ") + GetProgramDataDir().c_str() + " je plný: uvolněte na něm místo."
            : AnsiString("Restartujte počítač a postup opakujte. Pokud chyba přetrvává kontaktujte prosím "
                         "firmu TARNEL-KVD.");
    ShowMessageBox(AnsiString("Při ukládání nastavení programu došlo k následující chybě:\r\n") +
                       MessageOf(e).c_str() + "\r\n" + advice,
                   "Upozornění", MB_OK | MB_ICONWARNING);
}

}  // namespace

void SaveOptions()
{
    try {
        WriteOptionsFile(Root());
    } catch (const std::exception& e) {
        ReportSaveFailure(e);
    }
}

void SaveOptionsChange(const std::function<void(TKaDataObject* root)>& change)
{
    try {
        change(Root());
        // The options as the file holds them now: another program of the
        // user may have saved its own since this one read them.
        const TKaString d = GetProgramDataDir() + "Options.dat";
        std::unique_ptr<TKaDataClassObject> stored;
        if (Exists(d)) {
            try {
                stored = std::make_unique<TKaDataClassObject>(&DC_OPTIONS);
                ReadOptionsFrom(d, stored.get());
            } catch (...) {
                stored.reset();
            }
        }
        // No file to change (none yet, or one that cannot be read): this
        // run's options are the best there are.
        if (stored)
            change(stored.get());
        WriteOptionsFile(stored ? stored.get() : Root());
    } catch (const std::exception& e) {
        ReportSaveFailure(e);
    }
}

void FreeOptions()
{
    OptionsHolder().reset();
    OptionsBackedUp() = false;
}

void ResetOptionGroup(TKaDataObject* options, unsigned char group)
{
    if (!options || group > 11)
        return;
    static const unsigned char order[] = {1, 5, 6, 2, 3, 4, 7, 8, 9, 11, 10};
    static TKaDataClass* const classes[] = {nullptr,   &DC_ADRESAR, &DC_PROGRAM,    &DC_PAGE,
                                            &DC_PRINT, &DC_USER,    &DC_USER,       &DC_COUNT,
                                            &DC_COLOR, &DC_QZ_OPTION, &DC_KOMUNIKACE, &DC_ZD_OPTIONS};
    for (unsigned char g : order) {
        if (group != 0 && group != g)
            continue;
        TKaDataObject* target = options->GetDataObject(OptionGroupKey(g));
        if (!target)
            continue;
        TKaDataClassObject defaults(classes[g]);
        target->Assign(&defaults);
    }
}
