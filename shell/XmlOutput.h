// The command "Výstup do XML": the bank estimate of the active review written
// as the bank's XML file. The main window's one exporter (KaXSDExporter1)
// and the answers to its five events (TQZExportEvents of the bank's model)
// live here; the command is wired into the main window with InstallCommand.
//
// What the shell cannot reach itself comes through XmlOutputServices(): the
// consistency and identification checks of the bank estimate and the window
// that shows the outcome. An empty slot skips its step (no check; a plain
// message box for the outcome).
#pragma once

#include <functional>
#include <memory>

#include "Kalix/core/Kastring.h"
#include "bank/model/QZExportEvents.h"
#include "bank/model/XmlExporter.h"

class TFMainWindow;
class TKaReview;
class TReviewView;
class TKaConsistList;
class TObject;

struct TXmlOutputServices {
    // The identification check of the exported estimate, into the list.
    std::function<void(TKaReview* review, TKaDataObject* view, TKaConsistList& list)> CheckIdentification;
    // Shows the outcome of a written export (errors, or warnings with the
    // question whether to keep the file) and deletes the file when it is not
    // kept; answers whether it was kept.
    std::function<bool(TKaXSDExporter& exporter, bool exported, const TKaString& checkText)> Finish;
};
TXmlOutputServices& XmlOutputServices();

class TXmlOutput {
public:
    TXmlOutput();
    ~TXmlOutput();

    // The menu command "Výstup do XML".
    void VstupdoXML1Click(TObject* Sender);
    // The export of a review's estimate into the file, checks and outcome
    // included (steps after the file question); true when the file stays.
    // The export runs on the view (TReviewView::Of), which it lets go
    // before the outcome is shown. An export refused writes no file.
    bool ExportReview(TReviewView&& view, const TKaString& fileName);
    // The output of the estimate built on the view without a file, and its
    // identification check into the list: true when the output is whole.
    bool PrepareReview(TReviewView&& view, TKaConsistList& list);
    // The output prepared last written into the file, then its outcome shown
    // (the warnings' question, the success box); true when the file stays.
    bool WritePrepared(const TKaString& fileName);

    TKaXSDExporter& Exporter() { return *KaXSDExporter1; }
    TQZExportEvents& Events() { return m_events; }

private:
    // What is missing of an output that was not written, with the findings.
    void ShowRefusal(const TKaString& checkText);

    std::unique_ptr<TKaXSDExporter> KaXSDExporter1;
    TQZExportEvents m_events;
};

// The main window's XML output (made on the first call).
TXmlOutput& XmlOutput();
// Wires the command to the main window's menu item "VstupdoXML1".
void InstallXmlOutput(TFMainWindow* main);
