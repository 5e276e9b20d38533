// The program's own e-mail composer "Elektronická pošta" and the two ways
// the rest of the program sends a message with attachments: the composer
// (OpenMailForm) or the user's own mail program (SendMailMapi, through
// xdg-email).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kastring.h"

class TKaStringEdit;
class TKaMultiLineEdit;
class TKaButton;
class TKaLabel;
class TListView;
class TListItem;
class TProgressBar;
class TFMainWindow;

// The mail account the composer sends through, read from the options
// (group "Komunikace").  The default route (manual settings off) uses the
// maker's server and account; those are options too, with built-in
// defaults.
struct MailAccountSettings {
    TKaString host;
    unsigned port = 25;
    bool authenticate = false;
    TKaString user;
    TKaString password;
};
MailAccountSettings ReadMailAccountSettings();

class TFMail : public TKaForm {
public:
    enum TSendState : unsigned char { ssComposing = 0, ssSending = 1, ssCancelled = 2, ssSent = 3 };

    explicit TFMail(TComponent* AOwner);
    ~TFMail() override;

    // The shape check of one address.
    static bool IsValidMailAddress(const TKaString& text);
    // Size column text: "1023 B", "1,0 kB", "2,50 MB" (always a decimal
    // comma); "?" when the size is unknown (negative).
    static TKaString AttachmentSizeText(std::int64_t bytes);

    void FillMailForm(const TKaString& to, const TKaString& cc, const TKaString& subject,
                      const TKaString& attachments, const TKaString& body);
    // 0 added, 1 already listed.
    int AddAttachment(const TKaString& path);
    void AddAttachmentList(const TKaString& list);
    // The same for paths already apart (a name may hold ";").
    void AddAttachmentList(const std::vector<TKaString>& paths);
    // Full paths of the listed attachments, in order.
    std::vector<TKaString> Attachments() const;

    void SendEmailClick(TObject* Sender);
    void CancelEmailClick(TObject* Sender);
    void AddButtonClick(TObject* Sender);
    void DelButtonClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void KaListView1SelectItem(TObject* Sender, TListItem* Item, bool Selected);

    TSendState State() const { return FState; }

    TKaStringEdit* KaStringEdit1 = nullptr;  // Od:
    TKaStringEdit* KaStringEdit2 = nullptr;  // Komu:
    TKaStringEdit* KaStringEdit3 = nullptr;  // Kopie:
    TListView* KaListView1 = nullptr;        // Přílohy
    TKaStringEdit* KaStringEdit4 = nullptr;  // Předmět:
    TKaMultiLineEdit* KaRichText1 = nullptr; // the message body
    TKaButton* AddButton = nullptr;
    TKaButton* DelButton = nullptr;
    TKaButton* SendButton = nullptr;
    TKaButton* CancelButton = nullptr;
    TKaLabel* Status = nullptr;
    TProgressBar* ProgressBar1 = nullptr;

    // Shows the form modally; tests replace it to drive the form.
    static std::function<int(TFMail*)> ModalRunner;
    bool ShownModal = false;

private:
    TKaString SenderLine() const;
    void RemoveItem(TListItem* item);

    TSendState FState = ssComposing;
    std::atomic<bool> FCancel{false};
    bool FCloseAfterSend = false;
    // A transfer runs (its loop closes the form once it is stopped).
    bool FTransferring = false;
};

extern TFMail* FMail;
extern TFMail* WMail;

// Opens the composer pre-filled and modal; answers its modal result (0 when
// it could not be opened).  attachments: full paths separated by ";".
int OpenMailForm(const TKaString& to, const TKaString& cc, const TKaString& subject, const TKaString& attachments,
                 const TKaString& body);
// Hands the message to the user's mail program ("xdg-email", started with
// an argument vector, never through a shell): 0 when the program took it,
// 2 when it is missing or failed.
int SendMailMapi(const TKaString& to, const TKaString& cc, const TKaString& subject, const TKaString& attachments,
                 const TKaString& body);
// The same two with the attachments apart (file names may hold ";").
int OpenMailForm(const TKaString& to, const TKaString& cc, const TKaString& subject,
                 const std::vector<TKaString>& attachments, const TKaString& body);
int SendMailMapi(const TKaString& to, const TKaString& cc, const TKaString& subject,
                 const std::vector<TKaString>& attachments, const TKaString& body);

// The main window's "Elektronická pošta": the active document's file is
// released, attached and taken again afterwards.
void MailCommand();
// "Odeslání logu e-mailem": the composer with the existing log files.
void SendLogCommand();
// Binds the two commands to the main window's menu items and mail button.
void InstallMailCommands(TFMainWindow* main);

// The maker's support address for "Elektronická pošta" and the log mail.
extern const char* const kSupportMailAddress;
