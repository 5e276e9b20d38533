// The e-mail composer and the mail entry points.
#include "shell/FMailForm.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaCommandHold.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaMultiLineEdit.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kaappstatut.h"
#include "Kalix/core/Kadataobject.h"
#include "platform/net/MailProgram.h"
#include "platform/net/NetClient.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Loops.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Codepage.h"
#include "platform/win/FileSystem.h"
#include "shell/FMainWindow.h"
#include "shell/ShellOptions.h"
#include "shell/ToolCommands.h"
#include "shell/ShellToolButton.h"
#include "shell/Ending.h"
#include "shell/NativePath.h"

// Composes e-mails in a form and sends them over SMTP, or hands them to the desktop's mail
// program. The menu commands collect attachments and pick the route; OpenMailForm keeps at most
// one composer in WMail, refilling it when it is already up. Sending runs on a worker thread while
// the form's thread waits in a loop, and FState, FTransferring, FCancel and FCloseAfterSend tell
// the buttons and the close handlers what may happen meanwhile. Texts are in code page 1250 in the
// controls and options and become UTF-8 on the way to the network.
TFMail* FMail = nullptr;
TFMail* WMail = nullptr;
// When set, it runs in place of ShowModal in OpenMailForm, and its return value becomes the result
// there.
std::function<int(TFMail*)> TFMail::ModalRunner;

const char* const kSupportMailAddress = "podpora@tarnel-kvd.cz";

namespace {

const char* const kGroup = "Komunikace";
// The maker's mail route, used while the manual SMTP settings are off.
const char* const kDefaultSmtpHost = "smtp.tarnel-kvd.cz";
const unsigned kDefaultSmtpPort = 25;

std::string Utf8(const TKaString& s) { return Cp1250ToUtf8(std::string_view(s.c_str(), s.Length())); }
TKaString FromUtf8(const std::string& s) { return TKaString(Utf8ToCp1250(s).c_str()); }
using shellpath::Native;

// Strips blanks, tabs and line ends from both sides; a text made only of these becomes empty. For
// " abc\r\n", b = 1 and e = 3, so three characters are kept.
TKaString Trim(const TKaString& s)
{
    std::string t(s.c_str(), s.Length());
    const char* ws = " \t\r\n";
    auto b = t.find_first_not_of(ws);
    if (b == std::string::npos)
        return TKaString();
    auto e = t.find_last_not_of(ws);
    return TKaString(t.substr(b, e - b + 1).c_str());
}

// Splits at semicolons and drops empty parts: "a;;b;" gives "a" and "b". Blanks around a part
// stay. A path that itself holds a semicolon is cut in two, so such paths have to go through the
// overloads that take a vector.
std::vector<TKaString> SplitList(const TKaString& list)
{
    std::vector<TKaString> out;
    std::string s(list.c_str(), list.Length());
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t semi = s.find(';', start);
        std::string part = s.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        if (!part.empty())
            out.push_back(TKaString(part.c_str()));
        if (semi == std::string::npos)
            break;
        start = semi + 1;
    }
    return out;
}

// The form is both owner and parent: it frees the control and shows it. T needs a constructor that
// takes the owner.
template <class T>
T* make(TForm* owner, const char* name, int x, int y, int w, int h)
{
    T* c = new T(owner);
    c->SetName(name);
    c->SetParent(owner);
    c->SetBounds(x, y, w, h);
    return c;
}

TKaLabel* label(TForm* owner, const char* text, int x, int y, int w)
{
    auto* l = new TKaLabel(owner);
    l->SetParent(owner);
    l->SetBounds(x, y, w, 17);
    l->SetCaption(text);
    return l;
}

// Accepts either slash, whichever comes last. A path without one is returned whole.
TKaString FileNameOf(const TKaString& path)
{
    std::string s(path.c_str(), path.Length());
    auto slash = s.find_last_of("/\\");
    return TKaString((slash == std::string::npos ? s : s.substr(slash + 1)).c_str());
}

// A port setting: the options declare "SMTP port" a Word, which is read as
// one (read as a Dword it would be the no-value 0).
unsigned PortOption(IShellOptions& o, const char* item)
{
    if (TKaDataObject* group = o.GetGroupObject(kGroup)) {
        // The stored type picks the getter. With the group present, an item of another type gives
        // 0, which ReadMailAccountSettings takes as "no port" and replaces by a default.
        switch (group->TestData(item)) {
        case DT_WORD: return group->GetWord(item);
        case DT_DWORD: return group->GetDword(item);
        default: return 0;
        }
    }
    return o.GetDword(kGroup, item);
}

const char* const kMailEndedText = "E-mail nebyl odeslán, protože byl program ukončen.";

// Why the message did not leave, in Czech.
TKaString MailFailureText(const net::TransferResult& r, const net::SmtpAccount& account)
{
    // The order of the tests matters: the named errors are told first, then the flags from the
    // failed name lookup to the timeout, then the server's reply code. What none of them explains
    // falls to the last text, which shows the bare error code.
    const std::string server = account.host + ":" + std::to_string(account.port);
    if (r.error == "invalid server")
        return "Adresa nebo port poštovního serveru v nastavení programu (Volby, Komunikace) nejsou platné.";
    if (r.error == "invalid address")
        return "Adresa odesílatele v nastavení programu nebo adresa příjemce není platnou adresou elektronické pošty.";
    // The prefix is 27 characters long with its trailing space, so substr(27) leaves just the
    // file's name. Changing the prefix means changing that number too.
    if (r.error.rfind("attachment cannot be read: ", 0) == 0)
        return TKaString("Přílohu ") + FromUtf8(r.error.substr(27)) + " nelze přečíst.";
    if (r.unresolved)
        return TKaString("Název poštovního serveru ") + FromUtf8(account.host) + " nelze přeložit na adresu.";
    if (r.unreachable)
        return TKaString("K poštovnímu serveru ") + FromUtf8(server) + " se nepodařilo připojit.";
    if (r.notEncrypted)
        return TKaString("Poštovní server ") + FromUtf8(server) +
               " nenabízí šifrované spojení, a proto mu heslo nebylo odesláno.";
    if (r.timedOut)
        return TKaString("Poštovní server ") + FromUtf8(server) + " neodpověděl včas.";
    // SMTP replies from 400 up are refusals: 4xx for temporary ones, 5xx for permanent ones.
    if (r.status >= 400)
        return TKaString("Poštovní server ") + FromUtf8(server) + " zprávu odmítl (kód " + std::to_string(r.status).c_str() + ").";
    return TKaString("Při spojení s poštovním serverem ") + FromUtf8(server) + " nastala chyba (" +
           std::to_string(r.code).c_str() + ").";
}

}  // namespace

// Reads the options afresh on each call, so a changed setting counts from the next send. The
// result has a non-zero port on both branches.
MailAccountSettings ReadMailAccountSettings()
{
    IShellOptions& o = ShellOptions();
    MailAccountSettings s;
    if (o.GetBool(kGroup, "SMTP pouzit manual")) {
        s.host = o.GetString(kGroup, "SMTP server");
        s.port = PortOption(o, "SMTP port");
        s.authenticate = o.GetBool(kGroup, "SMTP pouzit auth");
        // Name and password are fetched only when authentication is on; otherwise both stay empty.
        if (s.authenticate) {
            s.user = o.GetString(kGroup, "SMTP uzivatelske jmeno");
            s.password = o.GetString(kGroup, "SMTP heslo");
        }
    } else {
        // The maker's route: server and account are options of their own
        // (an installation sets them); the account is used only when one is
        // configured.
        s.host = o.GetString(kGroup, "SMTP vychozi server");
        if (s.host.IsEmpty())
            s.host = kDefaultSmtpHost;
        s.port = PortOption(o, "SMTP vychozi port");
        if (s.port == 0)
            s.port = kDefaultSmtpPort;
        s.user = o.GetString(kGroup, "SMTP vychozi uzivatel");
        s.password = o.GetString(kGroup, "SMTP vychozi heslo");
        // There is no switch for this branch: a configured user name alone turns authentication
        // on.
        s.authenticate = !s.user.IsEmpty();
    }
    // Matters for the manual branch, where a port that is unset or of an unexpected type arrives
    // as 0; the other branch has already replaced it.
    if (s.port == 0)
        s.port = 25;
    return s;
}

TFMail::TFMail(TComponent* AOwner) : TKaForm(AOwner)
{
    SetCaption("Elektronická pošta");
    SetBorderStyle(bsSizeable);
    Position = poMainFormCenter;
    SetBounds(0, 0, 560, 520);

    label(this, "Od:", 8, 12, 70);
    KaStringEdit1 = make<TKaStringEdit>(this, "KaStringEdit1", 80, 10, 460, 21);
    KaStringEdit1->SetReadOnly(true);
    label(this, "Komu:", 8, 38, 70);
    KaStringEdit2 = make<TKaStringEdit>(this, "KaStringEdit2", 80, 36, 460, 21);
    label(this, "Kopie:", 8, 64, 70);
    KaStringEdit3 = make<TKaStringEdit>(this, "KaStringEdit3", 80, 62, 460, 21);
    label(this, "Přílohy", 8, 90, 70);
    KaListView1 = make<TListView>(this, "KaListView1", 80, 88, 370, 80);
    TListColumn* c = KaListView1->AddColumn();
    c->Caption = "Soubor";
    c->Width = 260;
    c = KaListView1->AddColumn();
    c->Caption = "Velikost";
    c->Width = 100;
    c->Alignment = taRightJustify;
    // The click passes on the current selection, so "Odebrat" is enabled only while a row is
    // selected. The button starts disabled because the list starts empty.
    KaListView1->OnClick = [this](TObject* s) {
        KaListView1SelectItem(s, KaListView1->Selected(), KaListView1->Selected() != nullptr);
    };
    AddButton = make<TKaButton>(this, "AddButton", 458, 88, 82, 24);
    AddButton->SetCaption("Přidat");
    AddButton->OnClick = [this](TObject* s) { AddButtonClick(s); };
    DelButton = make<TKaButton>(this, "DelButton", 458, 116, 82, 24);
    DelButton->SetCaption("Odebrat");
    DelButton->SetEnabled(false);
    DelButton->OnClick = [this](TObject* s) { DelButtonClick(s); };
    label(this, "Předmět:", 8, 178, 70);
    KaStringEdit4 = make<TKaStringEdit>(this, "KaStringEdit4", 80, 176, 460, 21);
    KaRichText1 = make<TKaMultiLineEdit>(this, "KaRichText1", 8, 204, 532, 210);
    KaRichText1->Font()->SetName("Arial");
    KaRichText1->Font()->SetSize(9);
    SendButton = make<TKaButton>(this, "SendButton", 300, 424, 116, 26);
    SendButton->SetCaption("Odeslat e-mail");
    SendButton->OnClick = [this](TObject* s) { SendEmailClick(s); };
    CancelButton = make<TKaButton>(this, "CancelButton", 424, 424, 116, 26);
    CancelButton->SetCaption("Zrušit e-mail");
    CancelButton->OnClick = [this](TObject* s) { CancelEmailClick(s); };
    Status = make<TKaLabel>(this, "Status", 8, 458, 330, 17);
    Status->SetCaption("");
    ProgressBar1 = make<TProgressBar>(this, "ProgressBar1", 340, 458, 200, 16);
    ProgressBar1->SetMin(0);
    ProgressBar1->SetMax(100);
    ProgressBar1->SetPosition(0);

    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnCloseQuery = [this](TObject* s, bool& b) { FormCloseQuery(s, b); };
    // For display only. SendEmailClick takes the sender from the options again and does not read
    // this field.
    KaStringEdit1->SetText(SenderLine().c_str());
    FMail = this;
}

TFMail::~TFMail()
{
    // Each row owns the heap string with its full path, and the list does not free what Data
    // points to. This must run while the rows still exist.
    for (int i = 0; i < KaListView1->Items()->Count(); ++i)
        delete static_cast<TKaString*>(KaListView1->Items()->Item(i)->Data);
    if (WMail == this)
        WMail = nullptr;
    if (FMail == this)
        FMail = nullptr;
    // Counterpart of InsertPopupWnd in OpenMailForm; without it the application would keep a
    // pointer to a destroyed form.
    if (KalixBasedApplication)
        KalixBasedApplication->DeletePopupWnd(this);
}

TKaString TFMail::SenderLine() const
{
    IShellOptions& o = ShellOptions();
    TKaString name = o.GetString(kGroup, "Odesilatel jmeno");
    // Name and address are joined as "Name <address>". With no name the space is left out as well,
    // so the line begins with "<".
    TKaString line = name;
    if (!name.IsEmpty())
        line += " ";
    line += "<";
    line += o.GetString(kGroup, "Odesilatel email");
    line += ">";
    return line;
}

// A rough test of shape, not a full check of the address syntax. It wants at least six characters,
// something before the "@", a dot in the domain but not at its start, and at least two characters
// after the last dot: a domain "x.y" fails, "x.yz" passes.
bool TFMail::IsValidMailAddress(const TKaString& text)
{
    std::string s(text.c_str(), text.Length());
    if (s.size() < 6)
        return false;
    auto at = s.find('@');
    if (at == std::string::npos || at == 0)
        return false;
    std::string domain = s.substr(at + 1);
    auto dot = domain.find('.');
    if (dot == std::string::npos || dot == 0)
        return false;
    const std::size_t n = domain.size();
    // The length test comes first because n is unsigned: n - 2 would wrap round for a shorter
    // domain and index far outside it.
    if (n < 2 || domain[n - 1] == '.' || domain[n - 2] == '.')
        return false;
    return true;
}

// Units change at 1024 and 1048576: 1023 gives "1023 B", 1536 gives "1,5 kB" and 1048576 gives
// "1,00 MB". A negative size means unknown and shows as "?".
TKaString TFMail::AttachmentSizeText(std::int64_t bytes)
{
    char buf[64];
    if (bytes < 0)
        return "?";
    if (bytes < 1024)
        std::snprintf(buf, sizeof buf, "%lld B", static_cast<long long>(bytes));
    else if (bytes < 1048576)
        std::snprintf(buf, sizeof buf, "%.1f kB", static_cast<double>(bytes) / 1024.0);
    else
        std::snprintf(buf, sizeof buf, "%.2f MB", static_cast<double>(bytes) / 1048576.0);
    // The decimal comma of the program's texts, whatever the C locale says.
    for (char* p = buf; *p; ++p)
        if (*p == '.')
            *p = ',';
    return buf;
}

// Answers 0 when a row was added and 1 when the same path is already listed. Paths are compared as
// text, so two spellings of one file count as two attachments.
int TFMail::AddAttachment(const TKaString& path)
{
    for (int i = 0; i < KaListView1->Items()->Count(); ++i) {
        auto* p = static_cast<TKaString*>(KaListView1->Items()->Item(i)->Data);
        if (p && *p == path)
            return 1;
    }
    TListItem* item = KaListView1->Items()->Add();
    // The row owns this copy of the full path, while the caption shows the file name only.
    // RemoveItem or the destructor frees it.
    item->Data = new TKaString(path);
    item->Caption = FileNameOf(path).c_str();
    std::error_code ec;
    // The overload with an error code does not throw for a missing or unreadable file; the row is
    // then added with the size "?".
    auto size = std::filesystem::file_size(Native(path), ec);
    item->SubItems()->Add(AttachmentSizeText(ec ? -1 : static_cast<std::int64_t>(size)).c_str());
    KaListView1->Invalidate();
    return 0;
}

void TFMail::AddAttachmentList(const TKaString& list) { AddAttachmentList(SplitList(list)); }

// A single path is added even if the file is missing, so the user sees it with the size "?". From
// two paths up, missing files are left out without a message.
void TFMail::AddAttachmentList(const std::vector<TKaString>& paths)
{
    if (paths.size() == 1) {
        AddAttachment(paths[0]);
        return;
    }
    for (const TKaString& p : paths)
        if (platform::PathExists(Native(p)))
            AddAttachment(p);
}

std::vector<TKaString> TFMail::Attachments() const
{
    std::vector<TKaString> out;
    // Reads Data without a null test, so each row in the list must own a path. AddAttachment sets
    // it at once, and RemoveItem deletes the row right after clearing it.
    for (int i = 0; i < KaListView1->Items()->Count(); ++i)
        out.push_back(*static_cast<TKaString*>(KaListView1->Items()->Item(i)->Data));
    return out;
}

// The text fields are replaced but attachments are added to those already listed. On a refill of
// an open form the earlier files therefore stay, and AddAttachment drops repeated ones.
void TFMail::FillMailForm(const TKaString& to, const TKaString& cc, const TKaString& subject,
                          const TKaString& attachments, const TKaString& body)
{
    KaStringEdit1->SetText(SenderLine().c_str());
    KaStringEdit2->SetText(to.c_str());
    KaStringEdit3->SetText(cc.c_str());
    KaStringEdit4->SetText(subject.c_str());
    AddAttachmentList(attachments);
    KaRichText1->SetText(body.c_str());
}

void TFMail::SendEmailClick(TObject*)
{
    // The waiting loop below keeps serving the window, so this button can be pressed again during
    // a transfer. Without the test a second worker would start inside the first one's loop.
    if (FState == ssSending)
        return;
    TKaString to = Trim(KaStringEdit2->Text().c_str());
    // Both addresses are checked before FState changes, so a refused one leaves the form ready for
    // correction and another try.
    if (!IsValidMailAddress(to)) {
        ShowMessageBox("Adresa příjemce není platnou adresou elektronické pošty", "Chyba", MB_OK | MB_ICONWARNING);
        if (KaStringEdit2->CanFocus())
            KaStringEdit2->SetFocus();
        return;
    }
    TKaString cc = Trim(KaStringEdit3->Text().c_str());
    // The copy is optional: an empty field passes, and anything else must have the shape of an
    // address.
    if (!cc.IsEmpty() && !IsValidMailAddress(cc)) {
        ShowMessageBox("Adresa příjemce kopie není platnou adresou elektronické pošty", "Chyba",
                       MB_OK | MB_ICONWARNING);
        if (KaStringEdit3->CanFocus())
            KaStringEdit3->SetFocus();
        return;
    }
    FState = ssSending;
    TKaCommandHold hold;
    Status->SetCaption("Probíhá odesílání e-mailu");

    const MailAccountSettings acc = ReadMailAccountSettings();
    net::SmtpAccount account;
    account.host = Utf8(acc.host);
    account.port = acc.port;
    account.authenticate = acc.authenticate;
    account.user = Utf8(acc.user);
    account.password = Utf8(acc.password);

    // The message is filled completely before the worker starts. The worker then reads plain data
    // and touches no control, since VCL controls belong to the form's thread.
    net::MailMessage m;
    m.fromName = Utf8(ShellOptions().GetString(kGroup, "Odesilatel jmeno"));
    m.fromAddress = Utf8(Trim(ShellOptions().GetString(kGroup, "Odesilatel email")));
    m.to = Utf8(to);
    m.cc = Utf8(cc);
    m.subject = Utf8(TKaString(KaStringEdit4->Text().c_str()));
    m.body = Utf8(TKaString(KaRichText1->Text().c_str()));
    for (const TKaString& p : Attachments())
        m.attachments.push_back(Native(p));

    Status->SetCaption("");
    ProgressBar1->SetPosition(0);
    Status->SetCaption("Připojování k poštovnímu serveru...");

    // The transfer runs beside the window, which keeps repainting and lets
    // "Zrušit e-mail" be pressed.
    std::atomic<int> percent{0};
    std::atomic<bool> done{false};
    net::TransferResult result;
    // Cleared before the thread starts, or a cancellation left from an earlier attempt would stop
    // this one at once.
    FCancel = false;
    net::TransferEvents events;
    // The callback only stores the number; the loop below draws it in the form's own thread.
    events.progress = [&percent](int p) { percent = p; };
    events.cancel = &FCancel;
    // The worker uses account, m, events, result and done by reference, so it must be joined
    // before this function is left. It sets done last, when result is already written.
    std::thread worker([&] {
        result = net::SendMail(account, m, events);
        done = true;
    });
    // The form only waits for the transfer: the program's end keeps the
    // work meanwhile and then stops the transfer as "Zrušit e-mail" does.
    vcl::TWaitScope waiting([this] {
        FCancel = true;
        FCloseAfterSend = true;
    });
    // No percentage equals -1, so the first pass draws the bar even at 0. Later passes touch it
    // only when the number has changed.
    int shown = -1;
    FTransferring = true;
    while (!done) {
        waiting.Serve();
        int p = percent;
        if (p != shown) {
            shown = p;
            ProgressBar1->SetPosition(p);
            if (p > 0)
                Status->SetCaption("Odesílání zprávy...");
        }
        // Gives up the processor between passes; the window is still served about every 5 ms or a
        // little less often.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After the join nothing writes to result any more, so it can be read without a lock.
    worker.join();
    // FormCloseQuery relies on this to tell a running transfer from a failed one. FState is
    // ssSending in both cases, but only a running transfer has to be stopped before the form may
    // close.
    FTransferring = false;

    // A wish to close counts even if the message got through before the cancellation took effect:
    // the form still ends with mrCancel. The state is changed first so that Close finds
    // FormCloseQuery in its default branch, where FCloseAfterSend suppresses the question.
    if (FCloseAfterSend || result.cancelled) {
        FState = ssCancelled;
        Status->SetCaption("");
        // The program's end stopped the send (its box goes to the error
        // output): the message may not have left.
        if (!result.ok && waiting.Cancelled() && vcl::WaitsEndedByProgramEnd())
            ShowMessageBox(kMailEndedText, "Chyba", MB_OK | MB_ICONERROR);
        if (FCloseAfterSend) {
            // (It stays set: the close asks nothing more, whenever the
            // form's loop closes it.)
            SetModalResult(mrCancel);
            Close();
        }
        return;
    }
    if (!result.ok) {
        // The form stays open in the sending state; "Zrušit e-mail" ends it.
        Status->SetCaption("Odeslání e-mailu se nezdařilo");
        ShowMessageBox(AnsiString("Odeslání e-mailu se nezdařilo.\n") + MailFailureText(result, account).c_str(),
                       "Chyba", MB_OK | MB_ICONERROR);
        return;
    }
    // The worker may finish between two passes of the loop, so the last percentage drawn can be
    // below 100.
    ProgressBar1->SetPosition(100);
    // From here on the form closes without a question and the renamed cancel button answers mrOk.
    // The disabled send button keeps the same message from going out twice.
    FState = ssSent;
    Status->SetCaption("E-mail byl úspěšně odeslán");
    SendButton->SetEnabled(false);
    CancelButton->SetCaption("Zavřít");
}

void TFMail::CancelEmailClick(TObject*)
{
    if (FState == ssSent) {
        SetModalResult(mrOk);
        Close();
        return;
    }
    if (FState == ssSending && !FCancel) {
        // Interrupts the transfer; the sending loop closes the form.
        FCancel = true;
        FCloseAfterSend = true;
        FState = ssCancelled;
        return;
    }
    FState = ssCancelled;
    SetModalResult(mrCancel);
    Close();
}

void TFMail::AddButtonClick(TObject*)
{
    TOpenDialog dlg(this);
    dlg.Title = "Otevřít soubor";
    // The option gives only the starting folder; the folder chosen here is not written back.
    dlg.InitialDir = ShellOptions().GetString("Adresar", "Adresar open").c_str();
    dlg.FileName = "";
    dlg.DefaultExt = "";
    dlg.Filter = "*.*|*.*";
    if (dlg.Execute())
        AddAttachment(TKaString(dlg.FileName.c_str()));
}

// Frees the path before the row, since only the row knows the pointer. Data is cleared in between
// so that nothing run by the deletion meets a freed string, and item must not be used afterwards.
void TFMail::RemoveItem(TListItem* item)
{
    delete static_cast<TKaString*>(item->Data);
    item->Data = nullptr;
    KaListView1->Items()->Delete(item->Index());
}

void TFMail::DelButtonClick(TObject*)
{
    if (TListItem* item = KaListView1->Selected())
        RemoveItem(item);
    // The selected row has just gone, so the button waits for the next selection.
    DelButton->SetEnabled(false);
    KaListView1->Invalidate();
}

void TFMail::KaListView1SelectItem(TObject*, TListItem* Item, bool Selected)
{
    DelButton->SetEnabled(Item != nullptr && Selected);
}

void TFMail::FormCloseQuery(TObject*, bool& CanClose)
{
    if ((Application && Application->Terminated()) || EndingOnTerminationRequest()) {
        // The program is being ended (by the desktop, or its main window
        // closed): no question can be answered any more, and asking again
        // each pass of the modal loop would keep the program from ending.
        FCancel = true;
        CanClose = true;
        return;
    }
    switch (FState) {
    case ssSending:
        // Never closes while the transfer runs: "Ano" stops it as "Zrušit
        // e-mail" does, and the form closes once it has stopped; after a
        // failed send "Ano" closes the form.
        if (ShowMessageBox("Zrušit odesílání e-mailu?", "Dotaz", MB_YESNO) != IDYES) {
            CanClose = false;
        } else if (FTransferring) {
            // The worker still uses the form's data, so this close is refused. The loop in
            // SendEmailClick sees FCancel take effect, joins the worker and then closes the form
            // itself because of FCloseAfterSend.
            FCancel = true;
            FCloseAfterSend = true;
            FState = ssCancelled;
            CanClose = false;
        } else {
            // No worker is running after a failed send, so the form can go at once.
            FState = ssCancelled;
            CanClose = true;
        }
        break;
    case ssSent:
        CanClose = true;
        break;
    default:
        if (FCloseAfterSend) {
            CanClose = true;
            break;
        }
        // Asked while the message is still being written, or after a cancelled send that was not
        // meant to close the form.
        CanClose = ShowMessageBox("Zrušit psaní e-mailové zprávy?", "Dotaz", MB_YESNO | MB_ICONQUESTION) == IDYES;
        break;
    }
}

void TFMail::FormClose(TObject*, TCloseAction& Action)
{
    // Cleared here already, so a call of OpenMailForm after the close makes a new composer instead
    // of refilling a closed one.
    if (WMail == this)
        WMail = nullptr;
    // A modal form is freed by whoever showed it.
    Action = ShownModal ? caHide : caFree;
}

int OpenMailForm(const TKaString& to, const TKaString& cc, const TKaString& subject, const TKaString& attachments,
                 const TKaString& body)
{
    return OpenMailForm(to, cc, subject, SplitList(attachments), body);
}

// Shows the composer modally and returns its modal result. The callers here treat 0 alone as a
// failure to start, so a cancelled message brings no error box.
int OpenMailForm(const TKaString& to, const TKaString& cc, const TKaString& subject,
                 const std::vector<TKaString>& attachments, const TKaString& body)
{
    if (WMail) {
        // Already open (a crash report while the modal composer is up): it
        // is refilled and brought to the front.
        WMail->FillMailForm(to, cc, subject, "", body);
        // The vector is passed separately, and the text argument above left empty, so that paths
        // are not split at semicolons.
        WMail->AddAttachmentList(attachments);
        WMail->Show();
        WMail->BringToFront();
        return mrCancel;
    }
    // Made as every form is (its construction completed), so that showing
    // it shows it: a form only constructed stays hidden, and its modal loop
    // would then hold the program with nothing on the screen.
    TFMail* form = CreateComponent<TFMail>(static_cast<TComponent*>(Application));
    if (KalixBasedApplication) {
        KalixBasedApplication->InsertPopupWnd(form);
        KalixBasedApplication->ChangeActiveWnd(form);
    }
    // Set before the modal loop starts: a call made from inside it must find this form and refill
    // it.
    WMail = form;
    form->FillMailForm(to, cc, subject, "", body);
    form->AddAttachmentList(attachments);
    // Makes FormClose hide the form instead of freeing it. The delete below would otherwise hit a
    // form already freed.
    form->ShownModal = true;
    int result = TFMail::ModalRunner ? TFMail::ModalRunner(form) : form->ShowModal();
    if (WMail == form)
        WMail = nullptr;
    delete form;
    return result;
}

int SendMailMapi(const TKaString& to, const TKaString& cc, const TKaString& subject, const TKaString& attachments,
                 const TKaString& body)
{
    return SendMailMapi(to, cc, subject, SplitList(attachments), body);
}

int SendMailMapi(const TKaString& to, const TKaString& cc, const TKaString& subject,
                 const std::vector<TKaString>& attachments, const TKaString& body)
{
    std::vector<std::string> files;
    for (const TKaString& p : attachments)
        files.push_back(Native(p));
    // Paths go in their native form and the other texts as UTF-8. Any code but 0 from the mail
    // program is answered as 2.
    int code = net::RunMailProgram(net::MailProgramArguments(Utf8(to), Utf8(cc), Utf8(subject), Utf8(body), files));
    return code == 0 ? 0 : 2;
}

void MailCommand()
{
    // The document whose file goes with the message stays open until the
    // mail form has ended (its lock is taken again then).
    TKaCommandHold hold;
    std::vector<TKaString> attachment;
    TKaDocument* doc = KalixBasedApplication ? KalixBasedApplication->GetActiveDocument() : nullptr;
    bool released = false;
    // Only a document that holds its file open is attached. The stream is closed first so that the
    // file can be read for sending, and released remembers to open it again.
    if (doc && doc->LockStream) {
        doc->CloseStream();
        released = true;
        attachment.push_back(doc->GetFileName());
    }
    if (ShellOptions().GetBool(kGroup, "Pouzit interni e-mail")) {
        // 0 is mrNone, neither sent nor cancelled; only then is the built-in form said to have
        // failed.
        if (OpenMailForm(SupportMailAddress().c_str(), "", "Program Vestora", attachment, "") == 0)
            ShowMessageBox("Odeslání e-mailu se nezdařilo. Došlo k chybě při spouštění vestavěného poštovního klienta.",
                           "Chyba", MB_OK | MB_ICONERROR);
    } else if (SendMailMapi(SupportMailAddress().c_str(), "", "Program Vestora", attachment, "") != 0) {
        ShowMessageBox("Odeslání e-mailu se nezdařilo. Došlo k chybě při spouštění standardního poštovního klienta.",
                       "Chyba", MB_OK | MB_ICONERROR);
    }
    // Both routes and their error boxes come through here, so a stream closed above is opened
    // again whatever the mail's outcome. A document that was not released is left alone.
    if (released)
        doc->OpenStream();
}

// Uses the built-in form whatever the mail option says. Unset paths and missing files are skipped,
// and with none left the form still opens, without attachments.
void SendLogCommand()
{
    std::vector<TKaString> list;
    for (const char* item : {"LOG file", "ZLOG file", "ELOG file"}) {
        TKaString path = ShellOptions().GetString("Program", item);
        if (!path.IsEmpty() && platform::PathExists(Native(path)))
            list.push_back(path);
    }
    if (OpenMailForm(SupportMailAddress().c_str(), "", "Log programu Vestora", list, "Log programu Vestora\r\n") == 0)
        ShowMessageBox("Odeslání e-mailu se nezdařilo. Došlo k chybě při spouštění vestavěného poštovního klienta.",
                       "Chyba", MB_OK | MB_ICONERROR);
}

void InstallMailCommands(TFMainWindow* main)
{
    // Without a main window there is nothing to connect; each control is tested too, so one that
    // is absent does not stop the others. The handlers capture nothing and look up document and
    // options when clicked.
    if (!main)
        return;
    // The three are on from here on: the mail goes through the program's own
    // form or the desktop's mail program, whichever the options choose.
    if (main->Elektronickpota1) {
        main->Elektronickpota1->OnClick = [](TObject*) { MailCommand(); };
        main->Elektronickpota1->Enabled = true;
    }
    if (main->BMail) {
        main->BMail->OnClick = [](TObject*) { MailCommand(); };
        main->BMail->SetEnabled(true);
    }
    if (main->Odeslnloguemailem1) {
        main->Odeslnloguemailem1->OnClick = [](TObject*) { SendLogCommand(); };
        main->Odeslnloguemailem1->Enabled = true;
    }
}
