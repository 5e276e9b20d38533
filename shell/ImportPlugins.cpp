// Running import plug-ins.
#include "shell/ImportPlugins.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "Kalix/controls/KaCommandHold.h"
#include "Kalix/controls/MessageWindow.h"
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

// One call of a plug-in, shared by the thread that makes it and the window
// that waits for it: whoever goes last frees it. A call the valuer stopped
// (or the program's end) is left to return by itself; what it hands over
// then is dropped with it.
struct TImportCall {
    std::mutex Lock;
    std::condition_variable Ended;
    bool Done = false;
    std::int32_t Result = 0;
    std::unique_ptr<TMemoryStream> Stream = std::make_unique<TMemoryStream>();
    TImportSink Sink;
};

// The plug-ins whose call has not returned yet (one stopped by the valuer
// goes on until it returns): a plug-in is never called twice at once. A
// call's thread is never waited for, so it may return while the process
// ends, after the program's static objects are gone: the list lives as long
// as the process and is never destroyed.
struct TRunningPlugins {
    std::mutex Lock;
    std::set<VestoraImportSS> Entries;
};
TRunningPlugins& RunningPlugins()
{
    static auto* running = new TRunningPlugins;
    return *running;
}

// Runs the plug-in off the window, behind the wait window with "Přerušit":
// the record it handed over, or none when it was stopped before it
// returned (its result then counts for nothing).
std::unique_ptr<TMemoryStream> callPlugin(VestoraImportSS entry, std::int32_t& result)
{
    TRunningPlugins& running = RunningPlugins();
    {
        std::lock_guard<std::mutex> guard(running.Lock);
        if (!running.Entries.insert(entry).second) {
            KaMessageBox("Import nelze spustit, předchozí import z tohoto zdroje ještě neskončil.", "Zpráva",
                         KaBox::Ok | KaBox::IconInformation);
            return nullptr;
        }
    }
    auto call = std::make_shared<TImportCall>();
    call->Sink.Stream = call->Stream.get();
    std::thread([call, entry, &running] {
        VestoraImportStream handed{&call->Sink, &writeImportBytes};
        const std::int32_t answer = entry(&handed);
        {
            std::lock_guard<std::mutex> guard(running.Lock);
            running.Entries.erase(entry);
        }
        std::lock_guard<std::mutex> guard(call->Lock);
        call->Result = answer;
        call->Done = true;
        call->Ended.notify_all();
    }).detach();
    MessageWindow wait("Probíhá import dat ...", crHourGlass, false);
    const bool waited = wait.RunWork([&call](TWaitWork& work) {
        std::unique_lock<std::mutex> lock(call->Lock);
        while (!call->Done && !work.Cancelled())
            call->Ended.wait_for(lock, std::chrono::milliseconds(50));
    });
    std::lock_guard<std::mutex> guard(call->Lock);
    if (!waited || !call->Done)
        return nullptr;
    result = call->Sink.Overflow ? 1 : call->Result;
    return std::move(call->Stream);
}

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

    // The import holds the program until its estimate is shown.
    TKaCommandHold hold;
    std::int32_t result = 0;
    std::unique_ptr<TMemoryStream> stream = callPlugin(entry, result);
    if (!stream)
        return;  // stopped by the valuer or the program's end
    if (result != 0) {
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
