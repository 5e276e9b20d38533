// The export commands' flow after the file is written.
#include "bank/pages/XmlExportFlow.h"

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "bank/model/XmlExporter.h"
#include "bank/pages/FXSDEval.h"

TXmlExportOutcome FinishXmlExport(TKaXSDExporter& exporter, bool exported, const TKaString& checkMessages,
                                  TFXSDEval& window, bool announceSuccess, bool place)
{
    TXmlExportOutcome outcome;
    if (!exported || !checkMessages.IsEmpty()) {
        TKaString text = exporter.GetErrors();
        text += "\n";
        text += checkMessages;
        outcome.ErrorsShown = true;
        window.ShowErrors(AnsiString(text.c_str()));
        exporter.DiscardWrittenFileTold();
        return outcome;
    }
    const TKaString warnings = exporter.GetWarnings();
    if (!warnings.IsEmpty()) {
        outcome.WarningsShown = true;
        if (window.ShowWarnings(AnsiString(warnings.c_str())) != 1) {
            exporter.DiscardWrittenFileTold();
            return outcome;
        }
    }
    if (place && !exporter.KeepWrittenFileTold())
        return outcome;
    outcome.Kept = true;
    // The box names the file written: the estimate's XML, whichever of its
    // windows (a protocol's among them) was active.
    if (announceSuccess)
        KaMessageBox(TKaString("Výstup do XML byl úspěšně dokončen\n\nXML odhadu byl zapsán do souboru ") +
                         exporter.XMLFileName + ".",
                     "Upozornění", KaBox::Ok | KaBox::IconInformation);
    return outcome;
}
