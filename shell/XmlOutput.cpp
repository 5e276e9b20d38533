#include "shell/XmlOutput.h"

#include <string>
#include <utility>

#include "Kalix/controls/KaCommandHold.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "model/Posudek.h"
#include "model/ReviewView.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/win/FileSystem.h"
#include "shell/FMainWindow.h"
#include "shell/ShellOptions.h"
#include "Kalix/lists/KaActiveControl.h"

TXmlOutputServices& XmlOutputServices()
{
    static TXmlOutputServices services;
    return services;
}

namespace {

class XmlWait {
public:
    explicit XmlWait(const TKaString& text)
    {
        if (KaDocumentUI().BeginWait)
            KaDocumentUI().BeginWait(text);
    }
    ~XmlWait()
    {
        try {
            if (KaDocumentUI().EndWait)
                KaDocumentUI().EndWait();
        } catch (...) {
        }
    }
    XmlWait(const XmlWait&) = delete;
    XmlWait& operator=(const XmlWait&) = delete;
};

}  // namespace

TXmlOutput::TXmlOutput() : KaXSDExporter1(std::make_unique<TKaXSDExporter>(nullptr))
{
    m_events.Install(*KaXSDExporter1);
}

TXmlOutput::~TXmlOutput() = default;

TXmlOutput& XmlOutput()
{
    static TXmlOutput output;
    return output;
}

namespace {

// Every finding of a list, one a line ("Chyba: ", "Upozornění: " or "Info: "
// and the message): the whole list, however long.
TKaString FindingsText(const TKaConsistList& list)
{
    TKaString text;
    for (const TKaConsistItem& i : list.Items) {
        if (!text.IsEmpty())
            text += "\n";
        text += i.Type == ciError ? "Chyba: " : i.Type == ciWarning ? "Upozornění: " : "Info: ";
        text += i.Message;
    }
    return text;
}

}  // namespace

bool TXmlOutput::PrepareReview(TReviewView&& given, TKaConsistList& list)
{
    // The output view completes the estimate's items for the schema, in
    // the view of the review: the document stays as it was stored.
    TReviewView view = std::move(given);
    TKaReview* review = &view.Review();
    XmlWait wait("Probíhá sestavení dokumentu ...");
    // The output view of the estimate: the review's data completed for
    // the bank (the review type's callback owns the object it hands back).
    TKaDataObject* output = nullptr;
    if (const TKaMReview* type = review->GetReviewType();
        type && type == GetReviewTypeQuorvia() && type->ValueCallback)
        type->ValueCallback(review, &output);
    // The schema reads the estimate's own data, which the view completed.
    TKaDataObject* data = output ? review->GetReviewData() : nullptr;
    m_events.ReviewData = data;
    m_events.ObjectMethodData = [review]() { return review->FindObjectMethodData("SG_OBJEKTY", false); };
    // The tree alone: the file is written once it is named and whole.
    const bool exported = data && QZExport::ExportEstimate(*KaXSDExporter1, m_events, data, false);
    if (exported && XmlOutputServices().CheckIdentification)
        XmlOutputServices().CheckIdentification(review, data, list);
    m_events.ReviewData = nullptr;
    m_events.ObjectMethodData = nullptr;
    return exported;
}

bool TXmlOutput::WritePrepared(const TKaString& fileName)
{
    KaXSDExporter1->XMLFileName = fileName;
    // Written beside a former file of that name (an output the bank may
    // hold already), which it replaces only once it is kept.
    KaXSDExporter1->WriteAside = true;
    if (!KaXSDExporter1->WriteTree())
        return false;
    if (XmlOutputServices().Finish) {
        const bool kept = XmlOutputServices().Finish(*KaXSDExporter1, true, TKaString());
        // Whatever the outcome's window did with the file: a kept one is in
        // its place, another one gone, and a former file is touched by
        // neither.
        return kept ? KaXSDExporter1->KeepWrittenFileTold() : (KaXSDExporter1->DiscardWrittenFileTold(), false);
    }
    if (!KaXSDExporter1->KeepWrittenFileTold())
        return false;
    KaMessageBox("Výstup do XML byl úspěšně dokončen", "Upozornění", KaBox::IconInformation);
    return true;
}

void TXmlOutput::ShowRefusal(const TKaString& checkText)
{
    if (XmlOutputServices().Finish) {
        // No file was written: the window shows what is missing.
        XmlOutputServices().Finish(*KaXSDExporter1, false, checkText);
        return;
    }
    TKaString text = KaXSDExporter1->GetErrors();
    if (!checkText.IsEmpty())
        text = text + "\r\n" + checkText;
    KaMessageBox(text, "Upozornění", KaBox::IconWarning);
}

bool TXmlOutput::ExportReview(TReviewView&& view, const TKaString& fileName)
{
    TKaConsistList list;
    const bool exported = PrepareReview(std::move(view), list);
    if (!exported || !list.IsEmpty()) {
        ShowRefusal(FindingsText(list));
        return false;
    }
    return WritePrepared(fileName);
}

void TXmlOutput::VstupdoXML1Click(TObject*)
{
    TKaCommandHold hold;
    TKaForm* active = KalixBasedApplication ? KalixBasedApplication->GetActiveWindow() : nullptr;
    if (active && !CommitActiveControl(active))
        return;
    TKaDocument* doc = KalixBasedApplication ? KalixBasedApplication->GetActiveDocument() : nullptr;
    auto* review = dynamic_cast<TKaReview*>(doc);
    if (!review) {
        KaMessageBox("Odhad nelze převést do formátu XML.  Není aktivní žádný odhad.", "Upozornění",
                     KaBox::IconWarning);
        return;
    }
    // The estimate's own consistency check, then the output itself on a view
    // of the review (no file yet) with the identification check: whatever
    // any of them finds is shown at once, before a file is asked for, each
    // finding naming its page.
    TKaConsistList list;
    {
        TReviewView view = TReviewView::Of(*review);
        view->IsConsistent(list);
    }
    TKaConsistList notes, findings;
    for (const TKaConsistItem& i : list.Items)
        (i.Type == ciError || i.Type == ciWarning ? findings : notes).Items.push_back(i);
    const bool exported = PrepareReview(TReviewView::Of(*review), findings);
    if (!exported || !findings.IsEmpty()) {
        ShowRefusal(findings.IsEmpty() ? TKaString()
                                       : TKaString("Soubor XML nelze vytvořit.\n") + FindingsText(findings));
        return;
    }
    // Notes (a statutory table's fall-back, for one) are shown; the output
    // goes on.
    if (!notes.IsEmpty())
        KaMessageBox(notes.AsText(), "Upozornění", KaBox::Ok | KaBox::IconInformation);
    TSaveDialog dialog(nullptr);
    dialog.Title = "Výstup do XML";
    dialog.DefaultExt = ".XML";
    dialog.Filter = "Soubory XML (*.xml)|*.xml|Všechny soubory (*.*)|*.*";
    // The estimate's own name is proposed, in the estimate's folder; an
    // estimate without a file starts where "Uložit" starts, in the folder
    // for estimates of the options.
    if (!review->FileName.IsEmpty()) {
        dialog.InitialDir = AnsiString(GetDir(review->FileName).c_str());
        dialog.FileName = AnsiString(TrimExtension(GetName(review->FileName)).c_str());
    } else {
        const TKaString saveFolder = ShellOptions().GetString("Adresar", "Adresar");
        PrepareDocumentFolder(saveFolder);
        dialog.InitialDir = AnsiString(saveFolder.c_str());
    }
    dialog.Options << ofOverwritePrompt;
    if (!dialog.Execute())
        return;
    // The tree made above goes into the file named.
    WritePrepared(TKaString(dialog.FileName.c_str()));
}

void InstallXmlOutput(TFMainWindow* main)
{
    if (!main || !main->VstupdoXML1)
        return;
    main->InstallCommand(main->VstupdoXML1, nullptr, [](TObject* sender) { XmlOutput().VstupdoXML1Click(sender); });
}
