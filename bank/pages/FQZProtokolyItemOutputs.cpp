// The outputs of the inspection protocol editor: the protocol text in a text
// document window, the protocol's PDF, and the sending (PDF and XML written
// beside the estimate, then filed with the bank through the review type's
// slot).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Kalix/controls/KaCommandHold.h"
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
#include "platform/win/Codepage.h"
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

// The protocol's number as the valuer wrote it, without surrounding blanks.
std::string ProtocolNumber(TKaDataObject* protocol)
{
    TKaString number = protocol ? protocol->GetString("Číslo protokolu") : TKaString();
    number.Trim();
    return std::string(number.c_str(), number.Length());
}

// What follows the estimate's name in the names of a protocol's files, taken
// from what identifies the protocol itself, never from its place in the
// list (which changes as lines are deleted or inserted): the number's last
// part "-P<n>" gives "P" for the first protocol and "P<n>" for a later one
// ("…-P2" gives "P2"); a number of another form gives "P_" and the number
// with the characters a file name cannot hold as "_"; only a protocol
// without a number falls back to its place in the list.
TKaString ProtocolFileMark(TKaReview* review, TKaDataObject* protocol)
{
    const std::string number = ProtocolNumber(protocol);
    const size_t dash = number.rfind("-P");
    if (dash != std::string::npos) {
        const std::string digits = number.substr(dash + 2);
        if (!digits.empty() && digits.size() <= 6 && digits.find_first_not_of("0123456789") == std::string::npos) {
            const unsigned long n = std::stoul(digits);
            if (n == 1)
                return "P";
            if (n > 1)
                return TKaString(("P" + std::to_string(n)).c_str());
        }
    }
    if (!number.empty()) {
        std::string safe = "P_";
        for (const char c : number)
            safe += std::strchr("/\\:*?\"<>| ", c) || static_cast<unsigned char>(c) < 32 ? '_' : c;
        return TKaString(safe.c_str());
    }
    TKaDataObject* est = review->GetReviewData();
    TKaList* list = est->TestData("Protokoly") == DT_LIST ? est->GetList("Protokoly") : nullptr;
    const unsigned short index = list && protocol ? list->IndexOf(protocol) : 0xFFFF;
    TKaString mark = "P";
    if (index != 0xFFFF && index > 0)
        mark += std::to_string(index + 1).c_str();
    return mark;
}

// The number of the protocol whose XML the file holds, when it holds one
// (code page 1250); empty when there is no such file or it names none.
std::string ProtocolNumberInXml(const TKaString& xml)
{
    std::vector<unsigned char> bytes;
    // A protocol's XML is a few kilobytes; a larger file is read in part.
    if (platform::ReadWholeFile(platform::NativePath(xml.c_str()), bytes, 16u << 20) != 0)
        return std::string();
    const std::string text(bytes.begin(), bytes.end());
    const std::string open = "<od:CisloProtokolu>", close = "</od:CisloProtokolu>";
    const size_t from = text.find(open);
    if (from == std::string::npos)
        return std::string();
    const size_t to = text.find(close, from + open.size());
    if (to == std::string::npos || to - from > 200)
        return std::string();
    const std::string value = text.substr(from + open.size(), to - from - open.size());
    return text.find("encoding=\"Windows-1250\"") != std::string::npos ? value : Utf8ToCp1250(value);
}

// Whether the protocol may write its files "<base>.pdf" and "<base>.xml":
// when the XML there is another protocol's (another number), the valuer is
// asked first.
bool MayWriteProtocolFiles(TKaDataObject* protocol, const TKaString& base)
{
    const TKaString xml = base + ".xml";
    const std::string other = ProtocolNumberInXml(xml);
    if (other.empty() || other == ProtocolNumber(protocol))
        return true;
    TKaString question;
    question.PrintF("Soubor %s již existuje a patří protokolu číslo %s, chcete jej i soubor %s opravdu přepsat?",
                    xml.c_str(), other.c_str(), (base + ".pdf").c_str());
    return KaMessageBox(question, "Upozornění", KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes;
}

// Another protocol of the estimate that bears the same number (a protocol
// renumbered to one already filed, say); none when the number is empty.
TKaDataObject* ProtocolOfTheSameNumber(TKaReview* review, TKaDataObject* protocol)
{
    const std::string number = ProtocolNumber(protocol);
    TKaDataObject* est = review ? review->GetReviewData() : nullptr;
    if (number.empty() || !est || est->TestData("Protokoly") != DT_LIST)
        return nullptr;
    TKaList* list = est->GetList("Protokoly");
    for (unsigned short i = 0; list && i < list->GetSize(); ++i) {
        auto* other = dynamic_cast<TKaDataObject*>(list->GetItem(i));
        if (other && other != protocol && ProtocolNumber(other) == number)
            return other;
    }
    return nullptr;
}

// A protocol's PDF and XML as they are sent: written beside the files of
// their names (those the bank may hold already), which they replace only
// once the filing was sent; every other end of the sending removes them and
// leaves the former pair as it was.
class ProtocolFilesAside {
public:
    ProtocolFilesAside(TKaXSDExporter& exporter) : m_exporter(exporter) {}
    ~ProtocolFilesAside() { Discard(); }
    ProtocolFilesAside(const ProtocolFilesAside&) = delete;
    ProtocolFilesAside& operator=(const ProtocolFilesAside&) = delete;
    void PdfWritten(const TKaString& written, const TKaString& target)
    {
        m_pdf = written;
        m_pdfTarget = target;
    }
    void XmlWritten() { m_xml = true; }
    // Both files take their places; false (told in a box) when one cannot.
    bool Place()
    {
        bool placed = true;
        if (m_xml) {
            m_xml = false;
            placed = m_exporter.KeepWrittenFileTold();
        }
        if (!m_pdf.IsEmpty()) {
            const TKaString written = m_pdf;
            m_pdf = TKaString();
            if (!placed) {
                RemoveQuietly(written);
                return false;
            }
            try {
                PlaceOutputFile(written, m_pdfTarget);
            } catch (const Exception& e) {
                RemoveQuietly(written);
                KaMessageBox(TKaString(e.Message), "Chyba", KaBox::Ok | KaBox::IconError);
                return false;
            }
        }
        return placed;
    }
    void Discard()
    {
        if (m_xml) {
            m_xml = false;
            m_exporter.DiscardWrittenFileTold();
        }
        if (!m_pdf.IsEmpty()) {
            RemoveQuietly(m_pdf);
            m_pdf = TKaString();
        }
    }

private:
    static void RemoveQuietly(const TKaString& path)
    {
        try {
            RemoveFile(path);
        } catch (...) {
        }
    }
    TKaXSDExporter& m_exporter;
    TKaString m_pdf, m_pdfTarget;
    bool m_xml = false;
};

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
    TKaCommandHold hold;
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

// aside: the PDF is written beside its file (which keeps what it holds),
// *aside naming the new file; written names the file it is for.
bool WritePdf(TFQZProtokolyItem* form, TKaReview* review, bool noQuestion, const TKaString& fileName,
              TKaString* written, TKaString* aside = nullptr)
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
    TKaString file = target;
    if (aside) {
        try {
            // A folder of that name could never take the file's place.
            file = DirExist(target) ? TKaString() : WriteOutputFileAside(target, "", 0);
        } catch (...) {
            file = TKaString();
        }
    }
    TKaString reason;
    if (file.IsEmpty() || !WriteReportPdf(main->KaRichText1, file, &reason)) {
        if (aside && !file.IsEmpty()) {
            try {
                RemoveFile(file);
            } catch (...) {
            }
        }
        KaMessageBox(CannotWriteOutputText(target, reason), "Chyba", KaBox::Ok | KaBox::IconError);
        return false;
    }
    if (aside)
        *aside = file;
    if (written)
        *written = target;
    return true;
}

}  // namespace

bool WriteProtocolPdf(TFQZProtokolyItem* Form, TKaReview* Review, bool NoQuestion, const TKaString& FileName)
{
    TKaCommandHold hold;
    return Form && Review && WritePdf(Form, Review, NoQuestion, FileName, nullptr);
}

void TFQZProtokolyItem::KaButton7Click(TObject*)
{
    // The filing works on the protocol's page and its estimate throughout:
    // they stay until it has ended.
    TKaCommandHold hold;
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
    // The protocol's files are its own beside the estimate's: "…P.pdf" and
    // "…P.xml" for the first protocol, "…P2.pdf" and so on for the later
    // ones by their numbers; never the estimate's PDF or XML, and another
    // protocol's only when the valuer says so.
    // Two protocols of one number would share their files, and the one
    // filed first would be written over by the other.
    if (ProtocolOfTheSameNumber(review, p)) {
        TKaString text;
        text.PrintF("Protokol nelze odeslat: číslo protokolu %s má v odhadu i jiný protokol. Jeho soubory, které "
                    "banka již může mít, by byly přepsány. Opravte číslo protokolu.",
                    ProtocolNumber(p).c_str());
        KaMessageBox(text, "Upozornění", KaBox::Ok | KaBox::IconWarning);
        return;
    }
    const TKaString base = ReportTargetName(review->FileName, "") + ProtocolFileMark(review, p);
    if (!MayWriteProtocolFiles(p, base))
        return;
    SendWait wait(kSendWait);
    TXmlOutput& output = XmlOutput();
    TKaXSDExporter& exporter = output.Exporter();
    ProtocolFilesAside files(exporter);

    // The PDF: a PDF that cannot be written stops the sending, so nothing
    // goes out with a missing or stale PDF.
    wait.Stage("   vytváří se PDF soubor");
    TKaString pdf, pdfWritten;
    if (!WritePdf(this, review, true, base + ".pdf", &pdf, &pdfWritten))
        return;
    files.PdfWritten(pdfWritten, pdf);
    TKaFile contents;
    try {
        contents.LoadFile(pdfWritten);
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
    TQZExportEvents& events = output.Events();
    events.ReviewData = e.get();
    events.ObjectMethodData = [review]() { return BuildingData(review); };
    events.Install(exporter);
    exporter.XMLFileName = xml;
    // Written beside the protocol's former XML (one the bank may hold
    // already), which it replaces only once it is to be sent.
    exporter.WriteAside = true;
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
    const TXmlExportOutcome outcome = FinishXmlExport(exporter, exported, TKaString(), *eval, false, false);
    if (!outcome.Kept)
        return;
    files.XmlWritten();

    // The pair beside the estimate is the one the bank was sent last: the
    // new files take its place once they are sent.
    if (QuorviaServices().FileQZProtocol) {
        bool sent = false;
        {
            SendWait filing(kSendWait);
            sent = QuorviaServices().FileQZProtocol(review, e.get(), xml, exporter.WrittenFileName());
        }
        if (sent)
            files.Place();
        return;
    }
    if (!files.Place())
        return;
    KaMessageBox(TKaString("Protokol nebyl odeslán: odesílání na Vuvivir není v této instalaci k dispozici.\n\n"
                           "Protokol byl uložen do souborů:\n") +
                     pdf + "\n" + xml,
                 kProgramInfo, KaBox::Ok | KaBox::IconInformation);
}
