// The export commands' flow after the file is written.
#include "bank/pages/XmlExportFlow.h"

#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "bank/model/XmlExporter.h"
#include "bank/pages/FXSDEval.h"

namespace {

// Only the file this export wrote goes: one written beside a former output
// leaves that output as it was.
void discard(TKaXSDExporter& exporter)
{
    try {
        exporter.DiscardWrittenFile();
    } catch (const Exception& e) {
        KaMessageBox(TKaString(e.Message), "Upozornění", KaBox::Ok | KaBox::IconWarning);
    }
}

// The file this export wrote takes its place (one written aside replaces
// the former output only now); false after the box that says why it could
// not.
bool keep(TKaXSDExporter& exporter)
{
    try {
        exporter.KeepWrittenFile();
        return true;
    } catch (const Exception& e) {
        KaMessageBox(TKaString(e.Message), "Chyba", KaBox::Ok | KaBox::IconError);
        return false;
    }
}

}  // namespace

TXmlExportOutcome FinishXmlExport(TKaXSDExporter& exporter, bool exported, const TKaString& checkMessages,
                                  TFXSDEval& window, bool announceSuccess)
{
    TXmlExportOutcome outcome;
    if (!exported || !checkMessages.IsEmpty()) {
        TKaString text = exporter.GetErrors();
        text += "\n";
        text += checkMessages;
        outcome.ErrorsShown = true;
        window.ShowErrors(AnsiString(text.c_str()));
        discard(exporter);
        return outcome;
    }
    const TKaString warnings = exporter.GetWarnings();
    if (!warnings.IsEmpty()) {
        outcome.WarningsShown = true;
        if (window.ShowWarnings(AnsiString(warnings.c_str())) != 1) {
            discard(exporter);
            return outcome;
        }
    }
    if (!keep(exporter))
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
