/*
 * Files a bank estimate or an inspection protocol with the e-filing service. The estimate command
 * commits the open edit, checks the document, prints its PDFs, exports its XML and gathers all of
 * it into one request; the protocol path builds the same kind of request from an XML already
 * written. Both open a TFilingSession before PrepareEFilingClient, so that the passphrase and the
 * progress window are let go on whichever return follows, and both end in RunFiling. The client
 * efiling::Podatelna() is shared between them, and its settings are read anew from the options for
 * each filing.
 */
#include "bank/pages/EFilingCommand.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCommandHold.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/controls/MessageWindow.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kaconsistlist.h"
#include "Kalix/core/Kaexception.h"
#include "Kalix/core/Kafile.h"
#include "Kalix/core/Kalist.h"
#include "Kalix/core/Kastream.h"
#include "bank/pages/FQZPodatelna.h"
#include "bank/pages/FQZRangeControl.h"
#include "bank/model/QZRangeCheck.h"
#include "bank/pages/FXSDEval.h"
#include "bank/pages/XmlExportFlow.h"
#include "bank/services/Podatelna.h"
#include "model/Posudek.h"
#include "model/ReviewTypeQuorvia.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/Streams.h"
#include "platform/win/FileSystem.h"
#include "platform/win/MachineConfig.h"
#include "platform/win/Paths.h"
#include "shell/FMainWindow.h"
#include "shell/FPosudek.h"
#include "shell/Options.h"
#include "model/ReviewView.h"
#include "Kalix/lists/KaActiveControl.h"
#include "shell/Startup.h"
#include "shell/ToolCommands.h"
#include "shell/XmlOutput.h"

const char* const kEFilingSection = "Software\\TARNEL-KVD\\Vestora\\Dorvena";

// Empty unless somebody sets it; AskEFilingPassphrase then falls back to ShowModal.
std::function<int(TFEFilingPassphrase*)> TFEFilingPassphrase::ModalRunner;

void TPassphraseEdit::CreateParams(TCreateParams& Params)
{
    // The base class fills the parameters first; the password style is then added to its flags
    // instead of replacing them.
    TKaMainEdit::CreateParams(Params);
    Params.Style |= ES_PASSWORD;
}

namespace {

using kacontrols::Make;

// Copies by length and not up to the first zero byte, so the whole content of the string comes
// over.
std::string Str(const TKaString& s) { return std::string(s.c_str(), s.Length()); }

// The bytes of a file object; empty for none.
std::string FileBytes(const TKaFile* file)
{
    // No file object, a file of size 0 and a missing stream all give the same empty string, so
    // callers need one test for having nothing to send.
    if (!file || file->GetSize() == 0)
        return std::string();
    TMemoryStream* ms = file->GetFile();
    return ms ? std::string(static_cast<const char*>(ms->Memory()), static_cast<std::size_t>(ms->Size()))
              : std::string();
}

// The whole file, or empty when it cannot be read.
std::string ReadFileBytes(const TKaString& path)
{
    std::vector<unsigned char> bytes;
    // A non-zero answer means failure and ends in the empty string.
    if (platform::ReadWholeFile(platform::NativePath(path.c_str()), bytes, 1u << 30) != 0)
        return std::string();
    return std::string(bytes.begin(), bytes.end());
}

// The outcome of the deletion is dropped, so a log file that does not exist does not stop the
// filing.
void DeleteFileQuietly(const TKaString& path) { platform::DeleteFileAt(platform::NativePath(path.c_str())); }

bool IsBankEstimate(TKaReview* review)
{
    // The tests run from the outside in, so a null review, a review without a type and a type
    // without a name all answer false before strcmp reads the name.
    return review && review->GetReviewType() && review->GetReviewType()->Name &&
           std::strcmp(review->GetReviewType()->Name, "REV_QUORVIA") == 0;
}

std::string OrdererOf(TKaDataObject* data)
{
    // The type of the entry is tested before it is fetched as an object; an estimate without an
    // orderer object gives an empty name.
    if (!data || data->TestData("Objednatel") != DT_DATA_OBJECT)
        return std::string();
    return Str(FormatPersonName(data->GetDataObject("Objednatel")));
}

// The report template of the review's window for one print, put back after.
class TTemplateChoice {
public:
    // The review must not be null, but its window may be missing or of another class: window_ is
    // then null and the whole object does nothing.
    TTemplateChoice(TKaReview* review) : window_(dynamic_cast<TFPosudek*>(review->Window))
    {
        if (window_)
            previous_ = window_->SetTemplateOverride(nullptr);
    }
    ~TTemplateChoice()
    {
        if (window_)
            window_->SetTemplateOverride(previous_);
    }
    void Use(const char* name)
    {
        // The answer is dropped on purpose: previous_ already holds the override from before the
        // first print, and a second Use for the supervision PDF must not replace it.
        if (window_)
            window_->SetTemplateOverride(name);
    }

private:
    TFPosudek* window_;
    const char* previous_ = nullptr;
};

// The outcome of the XML export without the success box: the filing goes on
// and tells its own outcome.
class TQuietXmlOutcome {
public:
    // The present handler is copied before it is replaced. Without FXSDEval the slot stays as it
    // is, since the replacement needs that object.
    TQuietXmlOutcome() : saved_(XmlOutputServices().Finish)
    {
        if (FXSDEval)
            XmlOutputServices().Finish = [](TKaXSDExporter& exporter, bool exported, const TKaString& checkText) {
                return FinishXmlExport(exporter, exported, checkText, *FXSDEval, false).Kept;
            };
    }
    // Runs on the early return of a failed export too, so the quiet handler does not remain for
    // later exports.
    ~TQuietXmlOutcome() { XmlOutputServices().Finish = saved_; }

private:
    std::function<bool(TKaXSDExporter&, bool, const TKaString&)> saved_;
};

// The client takes the wait window's progress bar for the time of a filing;
// it and the passphrase are let go at every end. The wait window stands,
// modal, from the start of the filing to its outcome: the exchanges wait in
// it one after another while its second line names the step.
class TFilingSession {
public:
    // Keeps a reference, so the window has to be declared before the session. Locals are destroyed
    // in reverse order, and the client then lets go of the window while it still exists.
    explicit TFilingSession(MessageWindow& wait) : wait_(wait)
    {
        wait_.BeginWaiting();
        efiling::Podatelna().SetWaitWindow(&wait_);
    }
    ~TFilingSession() { ReleaseEFilingClient(); }
    efiling::TFilingEvents Events()
    {
        // The handlers capture this session and must not be used after it. RunFiling passes them
        // straight into FileSubmission, whose call ends before the session does.
        efiling::TFilingEvents events;
        events.Line = [this](const std::string& line) { wait_.ExtendedMessage(AnsiString(line.c_str())); };
        events.Confirm = [](const std::string& text) {
            // Any answer other than Yes, closing the box included, counts as a refusal.
            return ShowMessageBox(AnsiString(text.c_str()), "Dorvena", MB_YESNO | MB_ICONQUESTION) == IDYES;
        };
        events.CheckConnection = [] { return efiling::Podatelna().CheckConnection(); };
        events.BeforeOutcome = [this] {
            // The client gives up the progress bar before the window is hidden, so no progress
            // goes to a window that has left the screen. ReleaseEFilingClient clears it once more
            // at the end of the session.
            efiling::Podatelna().ClearProgressWindow();
            wait_.Hide();
        };
        return events;
    }

private:
    MessageWindow& wait_;
};

// Runs the filing; a failure of the signature library or any other raised
// inside it ends the filing with the box about the signature library.
bool RunFiling(const efiling::TFilingRequest& request, TFilingSession& session)
{
    try {
        // The answer of the filing is passed on unchanged; an exception derived from
        // std::exception becomes false after the box, and others pass through to the caller.
        return efiling::FileSubmission(efiling::Podatelna(), request, session.Events());
    } catch (const std::exception&) {
        efiling::Podatelna().ClearProgressWindow();
        ShowMessageBox(request.Protocol
                           ? "Protokol se nepodařilo odeslat na Vuvivir kvůli problémům s elektronickým podpisem.\n\n"
                           : "Odhad se nepodařilo odeslat na Vuvivir protože nebyl digitálně podepsán.\nNastal problém "
                             "s knihovnou pro elektronický podpis. Pokud se bude problém opakovat proveďte opětovnou "
                             "instalaci programu Vestora.\n",
                       "Dorvena", MB_OK | MB_ICONINFORMATION);
    }
    return false;
}

// The attachments of the estimate that go with it: the files "Soubor1" of
// the documents marked for e-filing and as attachments, of the kinds Word,
// Excel, PDF and HTML.
void AddDocumentFiles(TKaDataObject* data, std::vector<efiling::TFilingDocument>& out)
{
    if (!data || data->TestData("Podklady.Podklady") != DT_LIST)
        return;
    TKaList* entries = data->GetList("Podklady.Podklady");
    for (unsigned short i = 0; entries && i < entries->GetSize(); ++i) {
        auto* entry = dynamic_cast<TKaDataObject*>(entries->GetItem(i));
        // Both marks are needed: an attachment not meant for e-filing stays out, and so does an
        // e-filing document not marked as an attachment.
        if (!entry || !entry->GetBool("Podatelna") || !entry->GetBool("Příloha"))
            continue;
        TKaList* files = entry->GetList("Soubory");
        for (unsigned short k = 0; files && k < files->GetSize(); ++k) {
            auto* file = dynamic_cast<TKaDataObject*>(files->GetItem(k));
            if (!file)
                continue;
            const unsigned char kind = file->GetByte("Druh podkladu");
            // Only these four kinds pass; a file of kind 23, for example, is skipped.
            if (kind != 20 && kind != 21 && kind != 22 && kind != 24)
                continue;
            const TKaFile* f = file->GetFile("Soubor1");
            std::string bytes = FileBytes(f);
            // Empty files are left out. FileBytes also gives an empty string for a null file, so f
            // can be used below without a test of its own.
            if (bytes.empty())
                continue;
            out.push_back({std::string(f->GetFileName().c_str()), std::move(bytes), "Send Prilohy"});
        }
    }
}

// One PDF of the estimate: printed with the template, read back, its name,
// kind and digest noted in the estimate.
std::string PrintPdf(TKaReview* review, TTemplateChoice& choice, const char* templateName, const TKaString& path,
                     const char* prefix)
{
    // The template has to be chosen before the print, because PDFCreate is not told which one to
    // use.
    choice.Use(templateName);
    if (FMainWindow)
        FMainWindow->PDFCreate(review, true, path);
    TKaFile pdf;
    pdf.LoadFile(path);
    TKaDataObject* data = review->GetReviewData();
    const std::string p = prefix;
    // The prefix makes the field names: "Odhad" gives "Odhad filename", "Odhad filetype" and
    // "Odhad hash". These are written to the estimate itself, not to a view.
    data->SetString((p + " filename").c_str(), GetName(path));
    data->SetString((p + " filetype").c_str(), "PDF");
    // A PDF without content gets an empty hash, not the digest of zero bytes.
    data->SetString((p + " hash").c_str(), pdf.GetSize() ? pdf.GetSHA1Hash() : TKaString());
    return FileBytes(&pdf);
}

}  // namespace

// ---------------------------------------------------------------------------

efiling::TEFilingSettings ReadEFilingSettings()
{
    // Starts from the defaults of the structure. A missing option group or configuration file
    // leaves its part of them in force.
    efiling::TEFilingSettings s;
    if (TKaDataObject* q = GetOptionGroup(OG_QUORVIA)) {
        std::string host = Str(q->GetString("Host"));
        // "host:port" names a port of its own.
        const std::size_t colon = host.rfind(':');
        // The text after the last colon must be one to five digits. For "server:8443" the size is
        // 11 and the colon stands at 6; 11 - 6 = 5 passes, giving port 8443 and host "server".
        // "server:" fails the second test and stays whole.
        if (colon != std::string::npos && colon + 1 < host.size() &&
            host.find_first_not_of("0123456789", colon + 1) == std::string::npos && host.size() - colon <= 6) {
            const long port = std::strtol(host.c_str() + colon + 1, nullptr, 10);
            // Five digits can still exceed the range of a port: "server:70000" gets this far, is
            // refused, and the whole text remains the host.
            if (port > 0 && port < 65536) {
                s.Port = static_cast<unsigned>(port);
                host.resize(colon);
            }
        }
        s.Host = host;
        // An empty option must not wipe out the default service.
        if (!q->GetString("Service").IsEmpty())
            s.Service = Str(q->GetString("Service"));
        s.UsedProxy = q->GetBool("UsedProxy");
        s.ProxyServer = Str(q->GetString("ProxyServer"));
        s.ProxyPort = static_cast<int>(q->GetDword("ProxyPort"));
        s.Certificate = Str(q->GetString("Certificate"));
    }
    if (TKaDataObject* p = GetOptionGroup(OG_PROGRAM)) {
        s.ZLogEnabled = p->GetBool("Enable ZLOG");
        s.ZLogFile = Str(p->GetString("ZLOG file"));
        s.ELogEnabled = p->GetBool("Enable ELOG");
        s.ELogFile = Str(p->GetString("ELOG file"));
    }
    const std::string machine = platform::MachineConfigFile();
    if (!machine.empty()) {
        TMemIniFile ini(AnsiString(platform::AnsiPath(machine)));
        s.CaFile = ini.ReadString(kEFilingSection, "CA", "").c_str();
        const int limit = ini.ReadInteger(kEFilingSection, "Limit odpovedi", 0);
        // A limit under 65536 is ignored and the default stays; it is not raised to the minimum,
        // as the log limit below is.
        if (limit >= 65536)
            s.MaxReply = static_cast<std::size_t>(limit);
        // The whole exchange's deadline, at most an hour.
        const int seconds = ini.ReadInteger(kEFilingSection, "Casovy limit", 0);
        // Zero or a negative number keeps the default, and 7200 becomes 3600.
        if (seconds > 0)
            s.TimeoutSeconds = std::min(seconds, 3600);
        // The request log's size before it is moved aside, from 64 KiB.
        const int logLimit = ini.ReadInteger(kEFilingSection, "Limit ZLOG", 0);
        if (logLimit > 0)
            s.ZLogLimit = static_cast<std::uint64_t>(std::max(logLimit, 65536));
    }
    return s;
}

TFEFilingPassphrase::TFEFilingPassphrase(TComponent* AOwner) : TKaForm(AOwner)
{
    SetBorderStyle(bsDialog);
    Position = poMainFormCenter;
    SetCaption("Elektronický podpis");
    SetBounds(0, 0, 420, 150);
    // Read after SetBounds, since the widths and the centred buttons are worked out from it. The
    // buttons end at w / 2 - 8 and begin at w / 2 + 8, a gap of 16 about the middle.
    const int w = ClientWidth();
    KaLabel1 = Make<TKaLabel>(this, this, "KaLabel1", 12, 12, w - 24, 36);
    KaLabel1->SetCaption("Heslo k certifikátu:");
    Heslo = Make<TPassphraseEdit>(this, this, "Heslo", 12, 54, w - 24, 24);
    BOk = Make<TKaButton>(this, this, "BOk", w / 2 - 96, 94, 88, 26);
    BOk->SetCaption("OK");
    // The buttons just set the modal result; the typed text is taken by AskEFilingPassphrase after
    // the window has closed.
    BOk->OnClick = [this](TObject*) { SetModalResult(mrOk); };
    BCancel = Make<TKaButton>(this, this, "BCancel", w / 2 + 8, 94, 88, 26);
    BCancel->SetCaption("Zrušit");
    BCancel->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    AnswerReturnAndEscape(this);
}

bool PrepareEFilingClient()
{
    efiling::TEFilingSettings settings = ReadEFilingSettings();
    // The question is asked only when a certificate is named. A cancelled question returns before
    // SetSettings, so the client keeps the settings it had.
    if (!settings.Certificate.empty() && !AskEFilingPassphrase(settings.Certificate, settings.Passphrase))
        return false;
    efiling::Podatelna().SetSettings(settings);
    return true;
}

void ReleaseEFilingClient()
{
    efiling::Podatelna().ClearProgressWindow();
    // Works on a copy of the settings, so the host, the proxy and the rest go back unchanged and
    // the passphrase alone is emptied.
    efiling::TEFilingSettings settings = efiling::Podatelna().Settings();
    settings.Passphrase.clear();
    efiling::Podatelna().SetSettings(settings);
    efiling::FilingLogStep.clear();
}

bool AskEFilingPassphrase(const std::string& certificate, std::string& passphrase)
{
    // Emptied first, so that every false answer leaves the caller with no passphrase.
    passphrase.clear();
    auto* window = CreateComponent<TFEFilingPassphrase>(static_cast<TComponent*>(nullptr));
    // The window has no owner and is deleted below. The token tells whether something else
    // destroyed it while it was shown.
    std::weak_ptr<int> alive = window->AliveToken();
    window->KaLabel1->SetCaption(AnsiString(("Heslo k certifikátu " + Str(GetName(certificate.c_str())) + ":").c_str()));
    const int result =
        TFEFilingPassphrase::ModalRunner ? TFEFilingPassphrase::ModalRunner(window) : window->ShowModal();
    // With the token expired, the window and its edit are gone and must not be touched or deleted
    // again.
    if (alive.expired())
        return false;
    if (result == mrOk)
        passphrase = window->Heslo->Typed().c_str();
    // The typed text leaves no copy in the edit.
    window->Heslo->Wipe();
    delete window;
    return result == mrOk;
}

// ---------------------------------------------------------------------------

void ExportdoXML1Click(TObject*)
{
    TKaCommandHold hold;
    // The program's own log starts again with each filing, when it is kept.
    if (TKaDataObject* program = GetOptionGroup(OG_PROGRAM))
        if (program->GetBool("Enable LOG") && !program->GetString("LOG file").IsEmpty())
            DeleteFileQuietly(program->GetString("LOG file"));

    auto* review = dynamic_cast<TKaReview*>(KalixBasedApplication ? KalixBasedApplication->GetActiveDocument() : nullptr);
    // Also ends the command when there is no application or no document, as review is then null.
    // Past this point KalixBasedApplication is known to exist.
    if (!IsBankEstimate(review))
        return;
    if (TKaForm* active = KalixBasedApplication->GetActiveWindow())
        if (!CommitActiveControl(active))
            return;
    // The checks run on a view of the estimate, gone before the first box
    // or window: the document stays as it was stored, whatever runs while
    // they wait. What a filing records (the documents sent, their hashes) is
    // written by the filing itself, below; every output it sends builds the
    // estimate's output view on a view of its own.
    TKaConsistList list;
    // Declared outside the block, as the findings are shown after the view they came from is gone.
    std::vector<TKaString> ranges;
    {
        TReviewView view = TReviewView::Of(*review);
        ranges = CollectRangeFindings(&view.Review());
        view->IsConsistent(list);
    }
    // The question appears only when there are findings, and an answer of 0 ends the filing.
    if (!ranges.empty() && AskAboutResultRanges(ranges) == 0)
        return;
    // A warning stops the filing just as an error does. A list with both shows two boxes with the
    // same text.
    if (list.IsWarning() || list.IsError()) {
        const TKaString text = list.AsText();
        if (list.IsWarning())
            KaMessageBox(TKaString("Odhad nelze odeslat na Vuvivir. ") + text, "Upozornění programu Vestora",
                         KaBox::Ok | KaBox::IconWarning);
        if (list.IsError())
            KaMessageBox(TKaString("Odhad nelze na Vuvivir odeslat. ") + text, "Chyba programu Vestora",
                         KaBox::Ok | KaBox::IconWarning);
        return;
    }
    // Notes (a statutory table's fall-back, for one) are shown; the filing
    // goes on.
    if (!list.IsEmpty())
        KaMessageBox(list.AsText(), "Upozornění programu Vestora", KaBox::Ok | KaBox::IconInformation);
    const TKaString path = review->FileName;
    // The PDFs and the XML take their folder and name from the estimate's file, so an estimate
    // without one cannot be sent.
    if (path.IsEmpty()) {
        KaMessageBox("Odhad musí být před odesláním na Vuvivir uložen.", "Informace programu Vestora",
                     KaBox::Ok | KaBox::IconInformation);
        return;
    }

    MessageWindow wait("Probíhá odesílání odhadu na Vuvivir ...", crHourGlass, false);
    TFilingSession session(wait);
    // The connection is tried first, so the passphrase is not asked for when the service cannot be
    // reached.
    if (!efiling::Podatelna().CheckConnection() || !PrepareEFilingClient())
        return;

    TKaDataObject* data = review->GetReviewData();
    const bool supervision = data->GetByte("Typ odhadu") == 0;
    efiling::TFilingRequest request;
    {
        // The block ends before the XML export, and the window's own template is then back in
        // force.
        TTemplateChoice choice(review);
        wait.ExtendedMessage("   vytváří se PDF soubor odhadu");
        const TKaString pdfPath = ReplaceExtension(path, ".pdf");
        request.Attachments.push_back(
            {Str(GetName(pdfPath)), PrintPdf(review, choice, "QZ Odhad", pdfPath, "Odhad"), "Send Odhad"});
        if (supervision) {
            wait.ExtendedMessage("   vytváří se PDF soubor supervize");
            // For an estimate file named Dum the two PDFs are Dum.pdf and DumS.pdf, so the second
            // does not overwrite the first.
            const TKaString supPath = TrimExtension(path) + "S.pdf";
            request.Attachments.push_back({Str(GetName(supPath)),
                                           PrintPdf(review, choice, "QZ Quorvia", supPath, "Supervize"),
                                           "Send Supervize"});
        }
    }

    wait.ExtendedMessage("  vytváří se XML soubor");
    const TKaString xmlPath = ReplaceExtension(path, ".xml");
    {
        TQuietXmlOutcome quiet;
        // The view is taken only now, after PrintPdf has noted the names and digests of the PDFs
        // in the estimate, so it is built from data that hold them. A failed export ends the
        // command, and the session is released on the way out.
        if (!XmlOutput().ExportReview(TReviewView::Of(*review), xmlPath))
            return;
    }
    request.Main = {Str(GetName(xmlPath)), ReadFileBytes(xmlPath), ""};
    // Added after the printed PDFs, which therefore come first among the attachments.
    AddDocumentFiles(data, request.Attachments);
    request.Number = Str(data->GetString("Číslo odhadu"));
    request.Orderer = OrdererOf(data);
    RunFiling(request, session);
}

bool FileQZProtocol(TKaReview* review, TKaDataClassObject* exportObject, const TKaString& xmlPath,
                    const TKaString& written)
{
    // Checked before the wait window opens, since both objects are used without further tests.
    if (!review || !exportObject)
        return false;
    TKaCommandHold hold;
    MessageWindow wait("Probíhá odesílání posudku na Vuvivir ...", crHourGlass, false);
    TFilingSession session(wait);
    if (!PrepareEFilingClient())
        return false;
    TKaDataObject* data = review->GetReviewData();
    efiling::TFilingRequest request;
    request.Protocol = true;
    // The content comes from written when it is given, while the name sent is still that of
    // xmlPath.
    request.Main = {Str(GetName(xmlPath)), ReadFileBytes(written.IsEmpty() ? xmlPath : written), ""};
    if (exportObject->TestData("PDF Protokol") == DT_FILE) {
        const TKaFile* pdf = exportObject->GetFile("PDF Protokol");
        if (pdf)
            request.Attachments.push_back({std::string(pdf->GetFileName().c_str()), FileBytes(pdf), "Send Odhad"});
    }
    // Joins both numbers: estimate "125" and protocol "2" give "125 - 2". Without a protocol
    // number the text ends after the dash.
    request.Number = Str(data->GetString("Číslo odhadu")) + " - " +
                     (exportObject->TestData("Číslo protokolu") == DT_STRING
                          ? Str(exportObject->GetString("Číslo protokolu"))
                          : std::string());
    request.Orderer = OrdererOf(data);
    return RunFiling(request, session);
}

void InstallEFiling(TFMainWindow* main)
{
    // The protocol slot and the start-up questions are set before main is tested, so they are in
    // place without a main window too; the two commands need one.
    QuorviaServices().FileQZProtocol = &FileQZProtocol;
    TStartupServices& s = StartupServices();
    s.HasUnfinishedSubmissions = [] { return efiling::Podatelna().HasUnfinishedSubmissions(); };
    s.ShowSubmissions = &ShowSubmissions;
    if (!main)
        return;
    if (main->ExportdoXML1)
        main->InstallCommand(main->ExportdoXML1, nullptr, [](TObject* sender) { ExportdoXML1Click(sender); });
    InstallToolCommand(TToolCommand::EFilingRegister, [](TObject*) { ShowSubmissions(); });
}

void WireEFilingRegister(TStartupServices& s)
{
    s.LoadEFilingRegister = [] {
        // The folders are set before the register is loaded from them. Both steps run when the
        // start-up calls the slot, not while it is being wired.
        efiling::Podatelna().SetFolders(GetProgramDataDir().c_str(), GetExeDir().c_str());
        efiling::Podatelna().LoadRegisterAtStart();
    };
    s.SaveEFilingRegister = [] { efiling::Podatelna().SaveRegister(); };
}
