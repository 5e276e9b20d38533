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

std::unique_ptr<TURS>& UrsReader()
{
    static std::unique_ptr<TURS> reader;
    return reader;
}

std::unique_ptr<TRTS>& RtsReader()
{
    static std::unique_ptr<TRTS> reader;
    return reader;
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

// The reader of a catalogue: made and loaded on the first call that finds
// the presence file, the same one afterwards; none when no file loads.
template <class TReader>
TReader* catalogue(std::unique_ptr<TReader>& held, const char* option, const char* presenceFile)
{
    if (held)
        return held.get();
    const TKaString folder = CatalogueOptionFolder(option);
    if (!CataloguePresent(folder, presenceFile))
        return nullptr;
    auto reader = std::make_unique<TReader>();
    reader->Load(folder);
    ReportCatalogueErrors(reader->Errors());
    if (reader->DatabaseCount() == 0)
        return nullptr;
    held = std::move(reader);
    return held.get();
}

}  // namespace

TURS* GetURSDatabase() { return catalogue(UrsReader(), "Adresar URS", "URS.dat"); }
void ResetURSDatabase() { UrsReader().reset(); }
TRTS* GetRTSDatabase() { return catalogue(RtsReader(), "Adresar RTS", "RTSBrno.dat"); }
void ResetRTSDatabase() { RtsReader().reset(); }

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

class TRtsMethodCatalogue : public TVecnaRtsCatalogue {
public:
    explicit TRtsMethodCatalogue(TRTS* rts) : FRts(rts) {}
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

private:
    TRTS* FRts;
};

class TUrsMethodCatalogue : public TVecnaUrsCatalogue {
public:
    explicit TUrsMethodCatalogue(TURS* urs) : FUrs(urs) {}
    std::uint32_t GetDefaultRecord() override { return static_cast<std::uint32_t>(FUrs->GetDefaultRecord()); }
    SelItem* BuildChoiceTable(unsigned char database) override { return ownedTable(FUrs->BuildChoiceTable(database)); }
    TKaString GetRecordName(unsigned char database, std::uint32_t record) override
    {
        return record > 0x7FFFFFFFu ? TKaString() : FUrs->GetRecordName(database, static_cast<int>(record));
    }
    void BrowseComparables(TKaList* target, std::uint32_t preselect) override
    {
        // The browser shows the last record of the catalogue until one is chosen.
        std::unique_ptr<TKaDataClassObject> shown(FUrs->ReadItem(255, -1));
        if (!shown)
            return;
        SetPendingFormData(shown.get(), nullptr);
        std::unique_ptr<TFURS> browser(CreateComponent<TFURS>(static_cast<TComponent*>(nullptr)));
        browser->Open(1, target, preselect > 0x7FFFFFFFu ? -1 : static_cast<int>(preselect));
        browser->ShowModal();
    }

private:
    TURS* FUrs;
};

}  // namespace

void InstallVecnaUrsCatalogue()
{
    static std::unique_ptr<TUrsMethodCatalogue> installed;
    TURS* urs = GetURSDatabase();
    if (!urs) {
        SetVecnaUrsCatalogue(nullptr);
        installed.reset();
        return;
    }
    auto next = std::make_unique<TUrsMethodCatalogue>(urs);
    SetVecnaUrsCatalogue(next.get());
    installed = std::move(next);
}

void InstallVecnaRtsCatalogue()
{
    static std::unique_ptr<TRtsMethodCatalogue> installed;
    TRTS* rts = GetRTSDatabase();
    if (!rts) {
        SetVecnaRtsCatalogue(nullptr);
        installed.reset();
        return;
    }
    auto next = std::make_unique<TRtsMethodCatalogue>(rts);
    SetVecnaRtsCatalogue(next.get());
    installed = std::move(next);
}
