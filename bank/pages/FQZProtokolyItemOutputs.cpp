// The outputs of the inspection protocol editor: the protocol text in a text
// document window, the protocol's PDF, and the sending (PDF and XML written
// beside the estimate, then filed with the bank through the review type's
// slot).
#include <cstdio>
#include <memory>
#include <string>

#include "Kalix/controls/MessageWindow.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kastream.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/QZExportEvents.h"
#include "bank/model/QZProtocolView.h"
#include "bank/model/QZSchema.h"
#include "bank/model/XmlExporter.h"
#include "bank/pages/FQZProtokolyItem.h"
#include "bank/pages/FXSDEval.h"
#include "bank/pages/XmlExportFlow.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/richedit/WPRichText.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/win/FileSystem.h"
#include "reports/ReportContext.h"
#include "shell/FMainWindow.h"
#include "shell/Options.h"
#include "shell/OutputCommands.h"
#include "shell/ReportBuild.h"
#include "Kalix/lists/KaActiveControl.h"
#include "shell/StartupMainWindow.h"
#include "shell/XmlOutput.h"

namespace {

const char* const kProgramInfo = "Informace programu Vestora";
const char* const kSendWait = "Probíhá odesílání posudku na Vuvivir ...";

// The global wait window for the life of the object; Stage shows a second
// line under the title.
class SendWait {
public:
    explicit SendWait(const TKaString& title) : m_title(title) { Open(title); }
    ~SendWait() { Close(); }
    SendWait(const SendWait&) = delete;
    SendWait& operator=(const SendWait&) = delete;
    void Stage(const char* line)
    {
        Close();
        Open(m_title + "\n" + line);
    }
    void Close()
    {
        if (!m_open)
            return;
        m_open = false;
        try {
            if (KaDocumentUI().EndWait)
                KaDocumentUI().EndWait();
        } catch (...) {
        }
    }

private:
    void Open(const TKaString& text)
    {
        if (KaDocumentUI().BeginWait)
            KaDocumentUI().BeginWait(text);
        m_open = true;
    }
    TKaString m_title;
    bool m_open = false;
};


TKaString BareName(const TKaString& path)
{
    std::string s(path.c_str(), path.Length());
    const size_t slash = s.find_last_of("/\\");
    return TKaString((slash == std::string::npos ? s : s.substr(slash + 1)).c_str());
}

char DecimalSymbol()
{
    TKaDataObject* print = GetOptionGroup(OG_PRINT);
    const unsigned code = print ? print->GetByte("Symbol dec") : 0;
    switch (code) {
    case 1:
        return '.';
    case 2:
        return ' ';
    default:
        return ',';  // 0, the unset 255 and anything unknown
    }
}

// The building object the export of the estimate reads (none for land).
TKaDataObject* BuildingData(TKaReview* review)
{
    TKaDataObject* est = review->GetReviewData();
    const unsigned group = est->GetWord("Typ nemovitosti") / 10;
    if (group == 13 || group == 14)
        return nullptr;
    const std::uint32_t stav = est->GetDword("Typ stavby");
    return review->FindObjectMethodData("SG_OBJEKTY", stav == 4 || stav == 5);
}

bool NeedsBuilding(TKaReview* review)
{
    const unsigned group = review->GetReviewData()->GetWord("Typ nemovitosti") / 10;
    return group != 13 && group != 14;
}

// What follows the estimate's name in the names of a protocol's files: "P"
// for the first protocol of the estimate's list, "P" and its place in the
// list for the later ones, so that a protocol never writes over the files of
// another.
TKaString ProtocolFileMark(TKaReview* review, TKaDataObject* protocol)
{
    TKaDataObject* est = review->GetReviewData();
    TKaList* list = est->TestData("Protokoly") == DT_LIST ? est->GetList("Protokoly") : nullptr;
    const unsigned short index = list && protocol ? list->IndexOf(protocol) : 0xFFFF;
    TKaString mark = "P";
    if (index != 0xFFFF && index > 0)
        mark += std::to_string(index + 1).c_str();
    return mark;
}

}  // namespace

bool BuildProtocolText(TFQZProtokolyItem* form, TKaReview* review, bool forPdf)
{
    TFMainWindow* main = StartupMainWindow();
    TKaDataObject* protocol = form ? form->Protocol() : nullptr;
    if (!main || !main->KaReporter1 || !main->KaRichText1 || !review || !protocol)
        return false;
    std::unique_ptr<TKaDataClassObject> view = BuildProtocolOutputView(review, protocol);
    if (!view)
        return false;
    TKaReporter* reporter = main->KaReporter1;
    TKaDataObject* print = GetOptionGroup(OG_PRINT);
    reporter->SetIdProfilu(print ? print->GetInt32("Profil") : 0);
    TFMainWindow::SetReporterSymbols(reporter);
    TDataStack& stack = reporter->DataStack();
    const size_t depth = stack.Depth();
    if (print)
        reporter->InsertDataObj(print);
    reporter->InsertDataObj(review->GetReviewData());
    reporter->InsertDataObj(protocol);
    reporter->InsertDataObj(view.get());
    std::unique_ptr<TMemoryStream> rtf;
    try {
        rtf.reset(RunReport(*reporter, "QZ Protokol"));
    } catch (...) {
        stack.UnwindTo(std::min(depth, stack.Depth()));
        throw;
    }
    stack.UnwindTo(std::min(depth, stack.Depth()));
    if (!rtf)
        return false;

    TKaRichText* text = main->KaRichText1;
    TKaRichText_Internal* ed = text->Editor();
    ed->Clear();
    ed->Header().decimalTabChar = forPdf ? DecimalSymbol() : ',';
    ed->AssignToHeader(nullptr, richedit::hfAllPages);
    ed->AssignToFooter(nullptr, richedit::hfAllPages);
    ApplyReportPageSize(text);
    rtf->SetPosition(0);
    ed->BaseLoadFromStream(rtf.get());
    rtf.reset();
    // The options' page, not the template's.
    ApplyReportPageSize(text);
    if (!forPdf) {
        ApplyReportHeadersFooters(text);
        richedit::TWPViewOptions options = ed->ViewOptions();
        options >> richedit::wpShowCR >> richedit::wpShowFF >> richedit::wpShowNL >> richedit::wpShowSPC;
        ed->SetViewOptions(options);
    } else {
        ed->SetCPPosition(0);
    }
    ed->ReformatAll();
    return true;
}

void TFQZProtokolyItem::KaButton1Click(TObject*)
{
    if (!CommitActiveControl(this))
        return;
    TKaReview* review = OwnerReview();
    bool built = false;
    {
        SendWait wait("Probíhá sestavení protokolu ...");
        built = BuildProtocolText(this, review, false);
    }
    if (!built)
        return;
    if (TFMainWindow* main = StartupMainWindow())
        OpenTextDocumentWindow(main->KaRichText1, false);
}

namespace {

bool WritePdf(TFQZProtokolyItem* form, TKaReview* review, bool noQuestion, const TKaString& fileName,
              TKaString* written)
{
    TFMainWindow* main = StartupMainWindow();
    if (!main || !main->KaRichText1) {
        KaMessageBox("Nelze vytvořit výstup posudku do formátu PDF. ", "Chyba", KaBox::Ok | KaBox::IconError);
        return false;
    }
    if (!BuildProtocolText(form, review, true))
        return false;
    TKaString target;
    if (!review->FileName.IsEmpty()) {
        target = ReportTargetName(fileName.IsEmpty() ? review->FileName : fileName, ".pdf");
        if (!noQuestion && FileExist(target)) {
            TKaString question;
            question.PrintF("Soubor %s již existuje, chcete jej opravdu přepsat?", target.c_str());
            if (KaMessageBox(question, "Upozornění", KaBox::YesNo | KaBox::IconQuestion) != KaBox::IdYes)
                target = TKaString();
        }
    }
    if (target.IsEmpty()) {
        TSaveDialog* d = main->SaveDialog1;
        if (!d)
            return false;
        d->Title = "Otevřít externě";
        TKaDataObject* folders = GetOptionGroup(OG_ADRESAR);
        d->InitialDir = folders ? AnsiString(folders->GetString("Adresar").c_str()) : AnsiString();
        d->DefaultExt = "PDF";
        d->FileName = "";
        d->Options = TOpenOptions() << ofOverwritePrompt;
        d->Filter = "Dokument ve formátu PDF (*.pdf)|*.pdf";
        d->FilterIndex = 1;
        if (!d->Execute())
            return false;
        target = TKaString(d->FileName.c_str());
    }
    richedit::TWPRichText* ed = main->KaRichText1->Editor();
    richedit::TCharacterAttr white;
    white.useBackground = true;
    white.background = 0xFFFFFF;
    ed->SetSpecialTextAttr(richedit::stHidden, white);
    ed->SetSpecialTextAttr(richedit::stAutomatic, white);
    if (!WriteReportPdf(main->KaRichText1, target)) {
        KaMessageBox(TKaString("Do souboru ") + target +
                         " nelze zapsat. Pravděpodobně je soubor používán jiným programem.",
                     "Chyba", KaBox::Ok | KaBox::IconError);
        return false;
    }
    if (written)
        *written = target;
    return true;
}

}  // namespace

bool WriteProtocolPdf(TFQZProtokolyItem* Form, TKaReview* Review, bool NoQuestion, const TKaString& FileName)
{
    return Form && Review && WritePdf(Form, Review, NoQuestion, FileName, nullptr);
}

void TFQZProtokolyItem::KaButton7Click(TObject*)
{
    if (!CommitActiveControl(this))
        return;
    TKaReview* review = OwnerReview();
    TKaDataObject* p = Protocol();
    if (!review || !p)
        return;
    TKaDataObject* est = review->GetReviewData();
    if (est->GetDword("Metodika") == 1025) {
        const bool noWorkflow = p->GetString("ID Workflow").IsEmpty();
        if (p->GetBool("INEX")) {
            if (noWorkflow) {
                KaMessageBox("Musí být vyplněna položka Identifikátor zakázky.", "Upozornění",
                             KaBox::Ok | KaBox::IconWarning);
                return;
            }
        } else {
            const TKaString branch = p->GetBookCode("Pobočka");
            if ((branch.IsEmpty() || branch == TKaString("PXXX")) && noWorkflow) {
                KaMessageBox("Musí být vyplněna pobočka Quorvia.", "Upozornění", KaBox::Ok | KaBox::IconWarning);
                return;
            }
        }
    }
    if (NeedsBuilding(review) && !BuildingData(review)) {
        KaMessageBox("Protokol nelze odeslat, protože musí být vyplněna věcná hodnota v hlavním odhadu.", kProgramInfo,
                     KaBox::Ok | KaBox::IconInformation);
        return;
    }
    std::unique_ptr<TKaDataClassObject> e = BuildProtocolExportData(review, p, true);
    if (!e)
        return;
    if (review->FileName.IsEmpty()) {
        KaMessageBox("Odhad musí být před odesláním na Vuvivir uložen.", kProgramInfo,
                     KaBox::Ok | KaBox::IconInformation);
        return;
    }
    SendWait wait(kSendWait);

    // The PDF: a PDF that cannot be written stops the sending, so nothing
    // goes out with a missing or stale PDF.
    wait.Stage("   vytváří se PDF soubor");
    // The protocol's files are its own beside the estimate's: "…P.pdf" and
    // "…P.xml" for the first protocol, "…P2.pdf" and so on for the later
    // ones; never the estimate's PDF or XML, nor another protocol's.
    const TKaString base = ReportTargetName(review->FileName, "") + ProtocolFileMark(review, p);
    TKaString pdf;
    if (!WritePdf(this, review, true, base + ".pdf", &pdf))
        return;
    TKaFile contents;
    try {
        contents.LoadFile(pdf);
    } catch (...) {
        wait.Close();
        KaMessageBox(TKaString("Do souboru ") + pdf + " nelze zapsat. Pravděpodobně je soubor používán jiným programem.",
                     "Chyba", KaBox::Ok | KaBox::IconError);
        return;
    }
    contents.ChangeName(AnsiString(BareName(pdf).c_str()));
    {
        TKaFile*& held = e->GetFile("PDF Protokol");
        if (!held)
            held = new TKaFile();
        *held = contents;
    }
    e->SetString("Protokol filename", BareName(pdf));
    e->SetString("Protokol filetype", "PDF");
    e->SetString("Protokol hash", contents.GetSHA1Hash());

    // The XML, checked against the bank's schema.
    wait.Stage("  vytváří se XML soubor");
    const TKaString xml = base + ".xml";
    TXmlOutput& output = XmlOutput();
    TKaXSDExporter& exporter = output.Exporter();
    TQZExportEvents& events = output.Events();
    events.ReviewData = e.get();
    events.ObjectMethodData = [review]() { return BuildingData(review); };
    events.Install(exporter);
    exporter.XMLFileName = xml;
    bool exported = false;
    try {
        exported = exporter.ExportToXml(QZSchemaRoot(), e.get(), true);
    } catch (...) {
        events.ReviewData = nullptr;
        events.ObjectMethodData = nullptr;
        throw;
    }
    events.ReviewData = nullptr;
    events.ObjectMethodData = nullptr;
    std::unique_ptr<TFXSDEval> own;
    TFXSDEval* eval = FXSDEval;
    if (!eval) {
        own.reset(CreateComponent<TFXSDEval>(static_cast<TComponent*>(nullptr)));
        eval = own.get();
    }
    wait.Close();
    const TXmlExportOutcome outcome = FinishXmlExport(exporter, exported, TKaString(), *eval, false);
    if (!outcome.Kept)
        return;

    if (QuorviaServices().FileQZProtocol) {
        SendWait filing(kSendWait);
        QuorviaServices().FileQZProtocol(review, e.get(), xml);
        return;
    }
    KaMessageBox(TKaString("Protokol nebyl odeslán: odesílání na Vuvivir není v této instalaci k dispozici.\n\n"
                           "Protokol byl uložen do souborů:\n") +
                     pdf + "\n" + xml,
                 kProgramInfo, KaBox::Ok | KaBox::IconInformation);
}
