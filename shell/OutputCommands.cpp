#include "shell/OutputCommands.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Kalix/controls/KaCommandHold.h"
#include "Kalix/controls/MessageWindow.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kastream.h"
#include "Kalix/richtext/KaReporter.h"
#include "Kalix/richtext/KaRichText.h"
#include "bank/model/QZConsistencyCheck.h"
#include "model/Posudek.h"
#include "model/ReviewView.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ShellOpen.h"
#include "platform/win/FileSystem.h"
#include "shell/FMainWindow.h"
#include "shell/FPosudek.h"
#include "shell/FTextEditor.h"
#include "shell/KaTextDocument.h"
#include "shell/MTextEditorFrame.h"
#include "shell/Options.h"
#include "shell/PageFields.h"
#include "shell/ReportBuild.h"
#include "Kalix/lists/KaActiveControl.h"
#include "shell/NativePath.h"

namespace {

const char* const kWarn = "Upozornění";
const char* const kError = "Chyba";

using shellpath::Native;

TKaReview* ActiveReview()
{
    return KalixBasedApplication ? dynamic_cast<TKaReview*>(KalixBasedApplication->GetActiveDocument()) : nullptr;
}

bool Commit()
{
    TKaForm* active = KalixBasedApplication ? KalixBasedApplication->GetActiveWindow() : nullptr;
    return !active || CommitActiveControl(active);
}

// The check of the viewed review: its text, each finding under its
// object's name, when it holds any finding (errors, warnings and notes).
TKaString ConsistencyText(TReviewView& view, bool& any)
{
    TKaConsistList list;
    const TKaString text = ReviewFindingsText(view.Review(), list);
    any = !list.IsEmpty();
    return any ? text : TKaString();
}

// The target of a file output: beside the review's file (asking before
// overwriting) or chosen in the save dialog. Empty: cancelled.
TKaString ChooseTarget(TFMainWindow* main, TKaReview* review, const TKaString& name, bool overwrite,
                       const char* extension, const char* defaultExt, const char* filter, const char* title)
{
    TKaString file = review->FileName;
    if (!file.IsEmpty()) {
        TKaString target = ReportTargetName(name.IsEmpty() ? file : name, extension);
        if (overwrite || !FileExist(target))
            return target;
        TKaString question;
        question.PrintF("Soubor %s již existuje, chcete jej opravdu přepsat?", target.c_str());
        if (KaMessageBox(question, kWarn, KaBox::YesNo | KaBox::IconQuestion) == KaBox::IdYes)
            return target;
    }
    TSaveDialog* d = main->SaveDialog1;
    // The dialog is captioned by the command that asks.
    d->Title = title;
    TKaDataObject* folders = GetOptionGroup(OG_ADRESAR);
    d->InitialDir = folders ? AnsiString(folders->GetString("Adresar").c_str()) : AnsiString();
    d->DefaultExt = defaultExt;
    d->FileName = "";
    d->Options = TOpenOptions() << ofOverwritePrompt;
    d->Filter = filter;
    d->FilterIndex = 1;
    if (!d->Execute())
        return TKaString();
    return TKaString(d->FileName.c_str());
}

// Moves the caret to the start and refreshes before the text is written.
void PrepareForOtherPrograms(TKaRichText* text)
{
    text->Editor()->SetCPPosition(0);
    text->Editor()->ReformatAll();
}

TObjectValuation g_objectValuation;

}  // namespace

TObjectValuation& ObjectValuation() { return g_objectValuation; }

TKaString ReportTargetName(const TKaString& fileName, const char* extension)
{
    std::string s(fileName.c_str(), fileName.Length());
    const size_t slash = s.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = s.rfind('.');
    if (dot != std::string::npos && dot >= nameStart && dot > nameStart)
        s.erase(dot);
    s += extension;
    return TKaString(s.c_str());
}

TKaString CannotWriteOutputText(const TKaString& target, const TKaString& reason)
{
    if (!reason.IsEmpty())
        return TKaString("Do souboru ") + target + " nelze zapsat. " + reason;
    return TKaString("Do souboru ") + target + " nelze zapsat. Pravděpodobně je soubor používán jiným programem.";
}

bool WriteReportRtf(TKaRichText* text, const TKaString& target, TKaString* reason)
{
    if (!text)
        return false;
    richedit::TRtfWriteOptions options;
    options.lineBreaksAsParagraphs = true;
    options.fieldContext.pageCount = text->Editor()->PageCount();
    const std::string rtf = richedit::TRtfWriter::Write(text->Document(), options);
    const int err = platform::WriteFileAtomic(Native(target), rtf.data(), rtf.size());
    if (err != 0 && reason)
        *reason = TKaString(platform::SystemErrorText(err).c_str());
    return err == 0;
}

bool WriteReportPdf(TKaRichText* text, const TKaString& target, TKaString* reason)
{
    if (!text)
        return false;
    // The editor's PDF replaces the file whole or not at all.
    richedit::TPdfInfo info;
    info.author = "Created by Vestora";
    info.producer = "Tarnel-KVD spol. s r. o. ";
    info.title = "Posudek";
    info.jpegQuality = 75;
    std::string error;
    const bool written = text->Editor()->ExportPdf(AnsiString(target.c_str()), info, &error);
    if (!written && reason)
        *reason = TKaString(error.c_str());
    return written;
}

// ---------------------------------------------------------------------------
// Preview and edit

namespace {

// A new unnamed text document with a copy of the text, in its window.
void OpenTextWindow(TKaRichText* text, bool preview)
{
    auto* doc = new TKaTextDocument();
    doc->SetText(text);
    TKaForm* window = doc->CreateWindow();
    if (auto* editor = dynamic_cast<TFTextEditor*>(window))
        editor->SetPreview(preview);
    if (!window) {
        delete doc;
        return;
    }
    doc->Window = window;
    if (KalixBasedApplication) {
        KalixBasedApplication->InsertDocWnd(window, doc);
        KalixBasedApplication->ChangeActiveWnd(window);
    }
    KaSetWindowCaption(window, doc->GetWindowCaption());
    KaShowWindow(window);
    if (window->CanFocus())
        window->SetFocus();
    // A result nobody has edited yet is built again at will: closing it
    // loses nothing and asks nothing. An edit makes it unsaved.
    if (auto* editor = dynamic_cast<TFTextEditor*>(window))
        editor->FTextEditorFrame1->KaRichText1->Editor()->SetModified(false);
    doc->Saved = true;
}

void ShowReport(TFMainWindow* main, bool preview)
{
    TKaCommandHold hold;
    CopyNumberText = "1";
    if (!Commit())
        return;
    TKaReview* review = ActiveReview();
    if (!review) {
        KaMessageBox("Nelze zobrazit výpočet odhadu. Není aktivní žádný odhad.", kWarn,
                     KaBox::Ok | KaBox::IconWarning);
        return;
    }
    // The check and the report run on a view of the review, gone before the
    // first box: the review stays as stored, whatever runs while a box waits.
    bool any = false;
    TKaString check;
    TKaRichText* text = nullptr;
    {
        MessageWindow wait("Probíhá výpočet posudku ...", crHourGlass);
        TReviewView view = TReviewView::Of(*review);
        check = ConsistencyText(view, any);
        text = BuildReportText(main, view);
    }
    if (any)
        KaMessageBox(check, kWarn, KaBox::Ok | KaBox::IconWarning);
    if (!text) {
        KaMessageBox(TKaString("Nelze zobrazit výpočet odhadu. ") + check, kError, KaBox::Ok | KaBox::IconError);
        return;
    }
    OpenTextWindow(text, preview);
}

}  // namespace

void OpenTextDocumentWindow(TKaRichText* text, bool preview) { OpenTextWindow(text, preview); }

void TFMainWindow::BPreviewClick(TObject*) { ShowReport(this, true); }
void TFMainWindow::BEditClick(TObject*) { ShowReport(this, false); }

// ---------------------------------------------------------------------------
// RTF, external program

namespace {

const char* const kRtfFilter = "Dokument ve formátu RTF (*.rtf)|*.rtf";
const char* const kPdfFilter = "Dokument ve formátu PDF (*.pdf)|*.pdf";

// Builds on a view of the review with the field flag raised; none: the RTF
// error box. A building whose wear cannot be worked out stops it with the
// box that names it, `refused` before.
TKaRichText* BuildForRtf(TFMainWindow* main, TKaReview* review, const char* refused)
{
    FieldRenderFlag = true;
    TKaRichText* text = nullptr;
    TKaString unknownWear;
    try {
        TReviewView view = TReviewView::Of(*review);
        unknownWear = QZUnknownWearText(&view.Review());
        if (unknownWear.IsEmpty())
            text = BuildReportText(main, view);
    } catch (...) {
        FieldRenderFlag = false;
        throw;
    }
    FieldRenderFlag = false;
    if (!unknownWear.IsEmpty()) {
        KaMessageBox(TKaString(refused) + unknownWear, kWarn, KaBox::Ok | KaBox::IconWarning);
        return nullptr;
    }
    if (!text)
        KaMessageBox("Nelze vytvořit výstup odhadu do formátu RTF. ", kError, KaBox::Ok | KaBox::IconError);
    return text;
}

}  // namespace

void TFMainWindow::BWordClick(TObject*)
{
    TKaCommandHold hold;
    CopyNumberText.clear();
    if (!Commit())
        return;
    TKaReview* review = ActiveReview();
    if (!review) {
        KaMessageBox("Převod do externího editoru nelze dokončit. Není aktivní žádný odhad.", kWarn,
                     KaBox::Ok | KaBox::IconWarning);
        return;
    }
    auto wait = std::make_unique<MessageWindow>("Probíhá sestavení dokumentu ...", crHourGlass);
    TKaRichText* text = BuildForRtf(this, review, "Dokument nelze otevřít v externím editoru. ");
    if (!text)
        return;
    const TKaString target =
        ChooseTarget(this, review, TKaString(), false, ".rtf", "RTF", kRtfFilter, "Otevřít externě");
    if (target.IsEmpty())
        return;
    PrepareForOtherPrograms(text);
    // The page fields are written with their texts while the flag is up.
    FieldRenderFlag = true;
    TKaString reason;
    const bool written = WriteReportRtf(text, target, &reason);
    FieldRenderFlag = false;
    if (!written) {
        wait.reset();
        KaMessageBox(CannotWriteOutputText(target, reason), kError, KaBox::Ok | KaBox::IconError);
        return;
    }
    // Written, yet not shown (no program for RTF, the program failed, also
    // once the wait for it was over): the file lies where it was written.
    const TKaString message = TKaString("Posudek nelze otevřít v externím editoru.\n\nDokument je uložen v: ") + target;
    auto tell = [message] { KaMessageBox(message, kError, KaBox::Ok | KaBox::IconError); };
    if (!ShellOpen(AnsiString(target.c_str()), tell)) {
        wait.reset();
        tell();
    }
}

void TFMainWindow::MRTFClick(TObject*)
{
    TKaCommandHold hold;
    if (!Commit())
        return;
    auto wait = std::make_unique<MessageWindow>("Probíhá sestavení dokumentu ...", crHourGlass);
    CopyNumberText.clear();
    TKaReview* review = ActiveReview();
    if (!review) {
        wait.reset();
        KaMessageBox("Výstup do RTF nelze dokončit. Není aktivní žádný odhad.", kWarn, KaBox::Ok | KaBox::IconWarning);
        return;
    }
    TKaRichText* text = BuildForRtf(this, review, "Soubor RTF nelze vytvořit. ");
    if (!text)
        return;
    const TKaString target =
        ChooseTarget(this, review, TKaString(), false, ".rtf", "RTF", kRtfFilter, "Výstup do RTF");
    if (target.IsEmpty())
        return;
    PrepareForOtherPrograms(text);
    FieldRenderFlag = true;
    TKaString reason;
    const bool written = WriteReportRtf(text, target, &reason);
    FieldRenderFlag = false;
    wait.reset();
    if (!written) {
        KaMessageBox(CannotWriteOutputText(target, reason), kError, KaBox::Ok | KaBox::IconError);
        return;
    }
    KaMessageBox("Výstup do RTF byl úspěšně dokončen.", "Informace", KaBox::Ok | KaBox::IconInformation);
}

// ---------------------------------------------------------------------------
// PDF

bool TFMainWindow::PDFCreate(TKaReview* review, bool overwrite, const TKaString& name, TKaString* written)
{
    // The review is read again after the report is built and its file
    // chosen: it stays while the output runs.
    TKaCommandHold hold;
    if (!Commit() || !review)
        return false;
    TKaRichText* text = nullptr;
    // A building whose wear cannot be worked out is not printed as unworn:
    // the PDF is refused before anything is written, naming the building
    // and what to enter.
    TKaString unknownWear;
    {
        TReviewView view = TReviewView::Of(*review);
        unknownWear = QZUnknownWearText(&view.Review());
        if (unknownWear.IsEmpty())
            text = BuildReportText(this, view);
    }
    if (!unknownWear.IsEmpty()) {
        KaMessageBox(TKaString("Soubor PDF nelze vytvořit. ") + unknownWear, kWarn, KaBox::Ok | KaBox::IconWarning);
        return false;
    }
    if (!text) {
        KaMessageBox("Nelze vytvořit výstup odhadu ve formátu PDF. ", kError, KaBox::Ok | KaBox::IconError);
        return false;
    }
    const TKaString target = ChooseTarget(this, review, name, overwrite, ".pdf", "PDF", kPdfFilter, "Výstup do PDF");
    if (target.IsEmpty())
        return false;
    PrepareForOtherPrograms(text);
    if (TKaString reason; !WriteReportPdf(text, target, &reason)) {
        KaMessageBox(CannotWriteOutputText(target, reason), kError, KaBox::Ok | KaBox::IconError);
        return false;
    }
    if (written)
        *written = target;
    return true;
}

void TFMainWindow::MPDFClick(TObject*)
{
    TKaCommandHold hold;
    CopyNumberText.clear();
    TKaReview* review = ActiveReview();
    if (!review) {
        KaMessageBox("Odhad nelze převést do formátu PDF.. Není aktivní žádný odhad.", kWarn,
                     KaBox::Ok | KaBox::IconWarning);
        return;
    }
    auto wait = std::make_unique<MessageWindow>("Probíhá sestavení dokumentu ...", crHourGlass);
    // The supervision (printed while its page is open) goes to its own file
    // beside the estimate's, the one the filing sends, and never over the
    // estimate's report.
    const char* report = ReviewReportTemplate(review);
    const bool supervision = std::strcmp(report, "QZ Quorvia") == 0;
    TKaString name;
    if (!review->FileName.IsEmpty() && supervision)
        name = ReportTargetName(review->FileName, "S.pdf");
    TKaString written;
    const bool done = PDFCreate(review, false, name, &written);
    wait.reset();
    // The box names what was written where: which report the page open
    // chose (the supervision on "Supervize"), and its file.
    if (done)
        KaMessageBox(TKaString("Výstup do PDF byl úspěšně dokončen.\n\n") +
                         (supervision                           ? "Supervize odhadu (otevřená stránka \"Supervize\") byla "
                                                                  "zapsána do souboru "
                          : std::strncmp(report, "QZ ", 3) == 0 ? "Odhad byl zapsán do souboru "
                                                                : "Posudek byl zapsán do souboru ") +
                         written + ".",
                     "Informace", KaBox::Ok | KaBox::IconInformation);
}

// ---------------------------------------------------------------------------
// Value object (F9)

namespace {

// The findings the valuer cannot mend in an object window (a gap of a table,
// a value no window of this edition enters) that F9 has shown there: they
// stay as they are from one F9 to the next, so each is told once per
// window. A window that went takes its record along.
struct TToldFindings {
    std::weak_ptr<int> alive;
    std::set<std::string> texts;
};
std::map<TKaForm*, TToldFindings>& toldFindings()
{
    static std::map<TKaForm*, TToldFindings> told;
    return told;
}

// The warnings of the list still to be shown in the window: every one the
// valuer can mend, and those beyond mending not yet told there (which are
// told by this).
TKaConsistList warningsToShow(TKaForm* window, const TKaConsistList& list)
{
    auto& told = toldFindings();
    for (auto it = told.begin(); it != told.end();)
        it = it->second.alive.expired() ? told.erase(it) : std::next(it);
    TToldFindings& mine = told[window];
    if (mine.alive.expired()) {
        mine.alive = window->AliveToken();
        mine.texts.clear();
    }
    TKaConsistList shown;
    for (const TKaConsistItem& item : list.Items) {
        if (item.Type == ciWarning && item.Kind != cikOrdinary &&
            !mine.texts.insert(std::string(item.Message.c_str())).second)
            continue;
        shown.Items.push_back(item);
    }
    return shown;
}

}  // namespace

void ValueObjectWindow(TFMainWindow* main, TKaForm* window)
{
    TObjectValuation& v = ObjectValuation();
    if (!main || !window || !v.IsObjectWindow || !v.ValueObject || !v.IsObjectWindow(window))
        return;
    TKaCommandHold hold;
    // The wait window takes the active window's place while it is shown;
    // when the command opens nothing the object window is the active one
    // again, so that the next F9 finds it.
    struct TKeepActive {
        TKaForm* window;
        std::weak_ptr<int> alive;
        ~TKeepActive()
        {
            if (!alive.expired() && KalixBasedApplication && !KalixBasedApplication->GetActiveWindow())
                KalixBasedApplication->ChangeActiveWnd(window);
        }
    } keepActive{window, window->AliveToken()};
    auto wait = std::make_unique<MessageWindow>("Oceňuje se objekt ...", crHourGlass);
    if (!CommitActiveControl(window))
        return;
    // "Ocenit objekt" looks at the object's valuation; it stores nothing in
    // the document. Its result goes into a result record of its own and its
    // report into a new text document, the outputs write no file of the
    // review, and what the review stores of a calculation is recomputed by
    // every calculation that reads it: the check, the calculation and the
    // report run on a view of the review (as the review's outputs do), and
    // the document stays as it was stored, saved or not, whatever runs
    // while the boxes below wait.
    TKaConsistList list;
    const bool built = v.ValueObject(main, window, list);
    if (list.IsError()) {
        wait.reset();
        KaMessageBox(TKaString("Nelze zobrazit výpočet objektu. ") + list.AsText(), kError,
                     KaBox::Ok | KaBox::IconError);
        return;
    }
    const TKaConsistList shown = warningsToShow(window, list);
    if (shown.IsWarning())
        KaMessageBox(shown.AsText(), kWarn, KaBox::Ok | KaBox::IconInformation);
    if (!built)
        return;
    wait.reset();
    OpenTextWindow(main->KaRichText1, false);
}

void TFMainWindow::MObjectClick(TObject*)
{
    ValueObjectWindow(this, KalixBasedApplication ? KalixBasedApplication->GetActiveWindow() : nullptr);
}

// ---------------------------------------------------------------------------

void InstallOutputCommands(TFMainWindow* main)
{
    if (!main)
        return;
    main->InstallCommand(main->MPreview, main->BPreview, [main](TObject* s) { main->BPreviewClick(s); });
    main->InstallCommand(main->MEdit, main->BEdit, [main](TObject* s) { main->BEditClick(s); });
    main->InstallCommand(main->MWord, main->BWord, [main](TObject* s) { main->BWordClick(s); });
    main->InstallCommand(main->MRTF, nullptr, [main](TObject* s) { main->MRTFClick(s); });
    main->InstallCommand(main->MPDF, nullptr, [main](TObject* s) { main->MPDFClick(s); });
    main->InstallCommand(main->MObject, main->BObject, [main](TObject* s) { main->MObjectClick(s); });
    main->InstallCommand(main->MPrint, main->BPrint, [main](TObject* s) { main->Print(s); });
    main->InstallCommand(main->Tisk1, nullptr, [main](TObject* s) { main->Print(s); });
    // Wired, but enabled only while a document is active.
    UpdateOutputCommands(main);
}
