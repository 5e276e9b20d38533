// What follows an XML export, as the export commands run it: a failed
// export, or one with messages of the program's own checks, shows the errors
// in the evaluation window and removes what the export wrote (an output
// refused before its file is named has written none); a
// successful one shows its warnings with the question whether to keep the
// output (the answer NE deletes the file), and otherwise, when asked to,
// announces the success. Only the file the export wrote is deleted: an
// export written aside (the exporter's WriteAside) leaves the former output
// in place until it is kept.
#pragma once

#include "Kalix/core/Kastring.h"

class TKaXSDExporter;
class TFXSDEval;

struct TXmlExportOutcome {
    bool Kept = false;         // the file stays
    bool ErrorsShown = false;  // the evaluation window listed errors
    bool WarningsShown = false;
};

// exported: the result of ExportToXml; checkMessages: the messages of the
// identification checks (empty when none). The file is the exporter's
// XMLFileName. place false: an accepted export written aside stays aside
// (Kept answers that it was accepted); the caller then keeps or discards it
// through the exporter once it knows whether the output is to stand.
TXmlExportOutcome FinishXmlExport(TKaXSDExporter& exporter, bool exported, const TKaString& checkMessages,
                                  TFXSDEval& window, bool announceSuccess, bool place = true);
