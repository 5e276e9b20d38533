/*
 * Routes the core's message boxes to the user interface layer and shows exceptions that reach the
 * application's handler, either as a chain or as a single failure report.
 */
#include "Kalix/controls/KaUiServices.h"

#include "Kalix/core/Kaexception.h"
#include "platform/vcl/Dialogs.h"

namespace {

// The core's boxes, shown through the layer's message-box interface.
class TVclMessageSink : public IKaMessageSink {
public:
    int ShowMessageBox(const TKaString& text, const TKaString& caption, unsigned flags) override
    {
        return ::ShowMessageBox(AnsiString(text.c_str()), AnsiString(caption.c_str()), flags);
    }
};

TVclMessageSink g_sink;

}  // namespace

void InstallKalixUiServices()
{
    // Only the default sink is replaced, so one installed earlier stays and repeated calls change
    // nothing.
    if (GetKaMessageSink() == &KaDefaultMessageSink()) SetKaMessageSink(&g_sink);
    if (Application && !Application->OnException) Application->OnException = KaApplicationException;
}

void KaApplicationException(TObject*, Exception* E)
{
    if (!E) return;
    if (auto* chained = dynamic_cast<ENextException*>(E)) {
        ShowExceptionChain(*chained);
        return;
    }
    // An exception in flight is recorded directly; otherwise a copy of E is, with the static type
    // Exception.
    const TKaFailureRecord& record =
        std::current_exception() ? KaRecordCurrentException() : KaRecordException(std::make_exception_ptr(*E));
    ShowExceptionReport(&record);
}
