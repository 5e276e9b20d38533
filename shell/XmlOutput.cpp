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

bool TXmlOutput::ExportReview(TReviewView&& given, const TKaString& fileName)
{
    TKaConsistList list;
    bool exported = false;
    {
        // The output view completes the estimate's items for the schema, in
        // the view of the review: the document stays as it was stored.
        TReviewView view = std::move(given);
        TKaReview* review = &view.Review();
        XmlWait wait("Probíhá sestavení dokumentu ...");
        KaXSDExporter1->XMLFileName = fileName;
        // Written beside a former file of that name (an output the bank may
        // hold already), which it replaces only once it is kept.
        KaXSDExporter1->WriteAside = true;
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
        exported = data && QZExport::ExportEstimate(*KaXSDExporter1, m_events, data, true);
        if (exported && XmlOutputServices().CheckIdentification)
            XmlOutputServices().CheckIdentification(review, data, list);
        m_events.ReviewData = nullptr;
        m_events.ObjectMethodData = nullptr;
    }
    const TKaString checkText = list.IsEmpty() ? TKaString() : list.AsText();
    if (XmlOutputServices().Finish) {
        const bool kept = XmlOutputServices().Finish(*KaXSDExporter1, exported, checkText);
        // Whatever the outcome's window did with the file: a kept one is in
        // its place, another one gone, and a former file is touched by
        // neither.
        return kept ? KaXSDExporter1->KeepWrittenFileTold() : (KaXSDExporter1->DiscardWrittenFileTold(), false);
    }
    if (exported && list.IsEmpty()) {
        if (!KaXSDExporter1->KeepWrittenFileTold())
            return false;
        KaMessageBox("Výstup do XML byl úspěšně dokončen", "Upozornění", KaBox::IconInformation);
        return true;
    }
    TKaString text = KaXSDExporter1->GetErrors();
    if (!checkText.IsEmpty())
        text = text + "\r\n" + checkText;
    KaMessageBox(text, "Upozornění", KaBox::IconWarning);
    KaXSDExporter1->DiscardWrittenFileTold();
    return false;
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
    // The estimate's own consistency check first, on a view of the review
    // gone before the first box: errors or warnings end the command.
    TKaConsistList list;
    {
        TReviewView view = TReviewView::Of(*review);
        view->IsConsistent(list);
    }
    if (list.IsError() || list.IsWarning()) {
        if (list.IsWarning())
            KaMessageBox(TKaString("Soubor XML nelze vytvořit. ") + list.AsText(), "Dotaz programu Vestora",
                         KaBox::IconWarning);
        return;
    }
    // Notes (a statutory table's fall-back, for one) are shown; the output
    // goes on.
    if (!list.IsEmpty())
        KaMessageBox(list.AsText(), "Upozornění", KaBox::Ok | KaBox::IconInformation);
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
    // The export looks at the review as it is once the file is named.
    ExportReview(TReviewView::Of(*review), TKaString(dialog.FileName.c_str()));
}

void InstallXmlOutput(TFMainWindow* main)
{
    if (!main || !main->VstupdoXML1)
        return;
    main->InstallCommand(main->VstupdoXML1, nullptr, [](TObject* sender) { XmlOutput().VstupdoXML1Click(sender); });
}
