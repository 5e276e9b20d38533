// Running import plug-ins.
#include "shell/ImportPlugins.h"

#include <memory>

#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaexception.h"
#include "bank/model/SuperData.h"
#include "model/Posudek.h"
#include "platform/vcl/Classes.h"
#include "platform/win/FileSystem.h"
#include "platform/win/ImportPlugin.h"
#include "shell/FMainWindow.h"
#include "shell/Startup.h"
#include "shell/NativePath.h"

namespace {

struct TImportSink {
    TMemoryStream* Stream = nullptr;
    bool Overflow = false;
};

extern "C" int writeImportBytes(void* context, const void* data, size_t size)
{
    auto* sink = static_cast<TImportSink*>(context);
    if (!sink || sink->Overflow || (!data && size))
        return 1;
    const unsigned long long held = static_cast<unsigned long long>(sink->Stream->Size());
    if (size > kMaxImportRecordBytes || held + size > kMaxImportRecordBytes) {
        sink->Overflow = true;
        return 1;
    }
    if (size)
        sink->Stream->WriteBuffer(data, static_cast<int>(size));
    return 0;
}

void importFailed() { KaMessageBox("Import se nezdařil.", "Zpráva", KaBox::Ok | KaBox::IconInformation); }

}  // namespace

void RunImportPlugin(TFMainWindow* main, int index)
{
    if (!main || index < 0 || static_cast<size_t>(index) >= main->ImportPaths.size())
        return;
    const AnsiString& path = main->ImportPaths[static_cast<size_t>(index)];
    if (path.IsEmpty())
        return;
    VestoraImportSS entry = platform::LoadImportPlugin(shellpath::Native(path));
    if (!entry)
        return;  // a refused plug-in fails silently

    auto stream = std::make_unique<TMemoryStream>();
    TImportSink sink;
    sink.Stream = stream.get();
    VestoraImportStream handed{&sink, &writeImportBytes};
    const std::int32_t result = entry(&handed);
    if (result != 0 || sink.Overflow) {
        importFailed();
        return;
    }
    // The record is outside bytes: every count and length in it is bounded
    // by the engine's reader; whatever fails leaves no estimate behind.
    std::unique_ptr<TKaReview> review;
    TKaString note;
    try {
        std::unique_ptr<TKaDataClassObject> record = ReadSuperData(stream.get());
        stream.reset();
        review = BuildImportedEstimate(record.get(), &note);
        if (review)
            review->Window = review->CreateWindow();
    } catch (const ESuperDataRefused& refused) {
        // A record the estimate cannot take: the valuer is told why.
        KaMessageBox(TKaString(refused.Message.c_str()), "Zpráva", KaBox::Ok | KaBox::IconInformation);
        return;
    } catch (...) {
        review.reset();
    }
    if (!review || !review->Window) {
        importFailed();
        return;
    }
    TKaReview* doc = review.release();
    if (KalixBasedApplication) {
        KalixBasedApplication->InsertDocWnd(doc->Window, doc);
        KalixBasedApplication->ChangeActiveWnd(doc->Window);
    }
    KaSetWindowCaption(doc->Window, doc->GetWindowCaption());
    KaShowWindow(doc->Window);
    // What the record held and the estimate could not take is told over
    // the estimate's window.
    if (!note.IsEmpty())
        KaMessageBox(note, "Upozornění", KaBox::Ok | KaBox::IconInformation);
}

void InstallImportPlugins() { StartupServices().RunImportPlugin = &RunImportPlugin; }
