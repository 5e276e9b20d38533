// Where the catalogue readers come from: the folders of the options, the
// presence files, loading once and reporting the files left out.
#include <memory>
#include <string>

#include "Kalix/core/Kaexception.h"
#include "bank/model/VecnaTHU.h"
#include "platform/win/FileSystem.h"
#include "shell/ShellOptions.h"
#include "tools/CatalogueFile.h"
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

class TRtsMethodCatalogue : public TVecnaRtsCatalogue {
public:
    explicit TRtsMethodCatalogue(TRTS* rts) : FRts(rts) {}
    std::uint32_t DefaultRecord(unsigned char database) override { return FRts->GetDefaultRecord(database); }
    unsigned char FirstMaterial(unsigned char database, std::uint32_t record) override
    {
        return FRts->GetDefaultKmch(database, record);
    }

private:
    TRTS* FRts;
};

}  // namespace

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
