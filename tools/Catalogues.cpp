// Where the catalogue readers come from: the folders of the options, the
// presence files, loading once and reporting the files left out.
#include <memory>
#include <string>

#include "Kalix/core/Kaexception.h"
#include "bank/model/VecnaTHU.h"
#include "platform/win/FileSystem.h"
#include "shell/ShellOptions.h"
#include "tools/CatalogueFile.h"
#include "tools/FURS.h"
#include "tools/ThuTables.h"
#include "Kalix/controls/KaForm.h"
#include "tools/RTS.h"
#include "tools/URS.h"

namespace {

// A catalogue's reader once it loaded, and the folder whose load failed last
// (its files, sizes and times): the same damaged folder is not read and
// reported again, a changed one is.
template <class TReader>
struct THeldCatalogue {
    std::unique_ptr<TReader> reader;
    std::string failed;
};

THeldCatalogue<TURS>& UrsHeld()
{
    static THeldCatalogue<TURS> held;
    return held;
}

THeldCatalogue<TRTS>& RtsHeld()
{
    static THeldCatalogue<TRTS> held;
    return held;
}

}  // namespace

// Shows the errors of the files left out in one box.
void ReportCatalogueErrors(const std::vector<TKaString>& errors)
{
    if (errors.empty())
        return;
    std::string text;
    for (const TKaString& e : errors) {
        if (!text.empty())
            text += "\n";
        text += e.c_str();
    }
    KaMessageBox(text.c_str(), "Chyba", KaBox::IconWarning);
}

TKaString CatalogueOptionFolder(const char* key)
{
    return ShellOptions().GetString("Adresar", key);
}

bool CataloguePresent(const TKaString& folder, const char* file)
{
    std::string path = folder.c_str();
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    path += file;
    return platform::PathExists(platform::NativePath(path));
}


namespace {

// What a load of the folder would read: each data file with its size and
// time of change.
std::string folderState(const TKaString& folder, const char* mask)
{
    std::string state = folder.c_str();
    for (const TKaString& path : CatalogueFiles(folder, mask)) {
        const platform::FileInfo info = platform::Examine(platform::NativePath(path.c_str()));
        state += '\n';
        state += path.c_str();
        state += '|' + std::to_string(info.size) + '|' + std::to_string(info.modifiedNs);
    }
    return state;
}

// The reader of a catalogue: made and loaded by the first call that finds
// the presence file, the same one afterwards. A folder with a file that
// cannot be read gives no reader at all (the database indices stored in the
// estimates count every file); its errors are shown once, and the folder is
// read again once its files change.
template <class TReader>
TReader* catalogue(THeldCatalogue<TReader>& held, const char* option, const char* presenceFile, const char* mask)
{
    if (held.reader)
        return held.reader.get();
    const TKaString folder = CatalogueOptionFolder(option);
    if (!CataloguePresent(folder, presenceFile))
        return nullptr;
    const std::string state = folderState(folder, mask);
    if (!held.failed.empty() && state == held.failed)
        return nullptr;
    auto reader = std::make_unique<TReader>();
    reader->Load(folder);
    if (!reader->Errors().empty() || reader->DatabaseCount() == 0) {
        held.failed = state;
        ReportCatalogueErrors(reader->Errors());
        return nullptr;
    }
    held.failed.clear();
    held.reader = std::move(reader);
    return held.reader.get();
}

}  // namespace

TURS* GetURSDatabase() { return catalogue(UrsHeld(), "Adresar URS", "URS.dat", "urs*.dat"); }
void ResetURSDatabase() { UrsHeld() = THeldCatalogue<TURS>(); }
TRTS* GetRTSDatabase() { return catalogue(RtsHeld(), "Adresar RTS", "RTSBrno.dat", "rts*.dat"); }
void ResetRTSDatabase() { RtsHeld() = THeldCatalogue<TRTS>(); }

namespace {

// A choice table the caller frees with delete[], ended by SEL_END.
SelItem* ownedTable(const std::vector<SelItem>& rows)
{
    auto* table = new SelItem[rows.size() + 1]();
    std::size_t n = 0;
    for (const SelItem& row : rows) {
        if (row.key == SEL_END)
            break;
        table[n++] = row;
    }
    table[n].key = SEL_END;
    return table;
}

// The cost method's view of the RTS reader (bound to the reader at each use).
class TRtsMethodCatalogue : public TVecnaRtsCatalogue {
public:
    TRTS* FRts = nullptr;
    std::uint32_t DefaultRecord(unsigned char database) override { return FRts->GetDefaultRecord(database); }
    unsigned char FirstMaterial(unsigned char database, std::uint32_t record) override
    {
        return FRts->GetDefaultKmch(database, record);
    }
    SelItem* BuildChoiceTable(unsigned char database) override { return ownedTable(FRts->BuildChoiceTable(database)); }
    unsigned char GetDefaultKmch(unsigned char database, std::uint32_t record) override
    {
        return FRts->GetDefaultKmch(database, record);
    }
    SelItem* GetKmchChoices(unsigned char database, std::uint32_t record) override
    {
        return ownedTable(FRts->GetKmchChoices(database, record));
    }
    double GetValue(unsigned char database, std::uint32_t record, unsigned char kmch) override
    {
        return FRts->GetValue(database, record, kmch);
    }
    TKaString GetUnitText(unsigned char database, std::uint32_t record) override
    {
        const TRTSRecord* r = FRts->GetRecord(database, record);
        const TRtsUnit* unit = r ? RtsUnit(r->Unit & 0xFF) : nullptr;
        return unit ? TKaString(unit->Unit) : TKaString();
    }
};

// The cost frame's view of the ÚRS reader and its browser.
class TUrsMethodCatalogue : public TVecnaUrsCatalogue {
public:
    TURS* FUrs = nullptr;
    std::uint32_t GetDefaultRecord() override { return static_cast<std::uint32_t>(FUrs->GetDefaultRecord()); }
    SelItem* BuildChoiceTable(unsigned char database) override { return ownedTable(FUrs->BuildChoiceTable(database)); }
    TKaString GetRecordName(unsigned char database, std::uint32_t record) override
    {
        return record > 0x7FFFFFFFu ? TKaString() : FUrs->GetRecordName(database, static_cast<int>(record));
    }
    void BrowseComparables(TKaList* target, std::uint32_t preselect) override
    {
        // The browser shows the first record of the last database until one
        // is chosen; the record belongs to the browser from here on.
        TKaDataClassObject* shown = FUrs->ReadItem(255, -1);
        if (!shown)
            return;
        SetPendingFormData(shown, nullptr);
        std::unique_ptr<TFURS> browser(CreateComponent<TFURS>(static_cast<TComponent*>(nullptr)));
        browser->Open(1, target, preselect > 0x7FFFFFFFu ? -1 : static_cast<int>(preselect));
        browser->ShowModal();
    }
};

TVecnaRtsCatalogue* rtsLookup()
{
    static TRtsMethodCatalogue view;
    view.FRts = GetRTSDatabase();
    return view.FRts ? &view : nullptr;
}

TVecnaUrsCatalogue* ursLookup()
{
    static TUrsMethodCatalogue view;
    view.FUrs = GetURSDatabase();
    return view.FUrs ? &view : nullptr;
}

}  // namespace

// The catalogues are read at their first use, not at start-up.
void InstallVecnaUrsCatalogue()
{
    SetVecnaUrsCatalogue(nullptr);
    SetVecnaCatalogueLookup(&rtsLookup, &ursLookup);
}

void InstallVecnaRtsCatalogue()
{
    SetVecnaRtsCatalogue(nullptr);
    SetVecnaCatalogueLookup(&rtsLookup, &ursLookup);
}
