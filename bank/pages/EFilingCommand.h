// Filing with the bank's e-filing service Dorvena from the program: the main
// window's command "Odeslat na Vuvivir" (the active bank estimate checked,
// printed to its PDFs, written as the bank's XML beside its file and filed),
// the filing of an inspection protocol (QuorviaServices().FileQZProtocol),
// the prompt for the certificate's passphrase (asked for each filing, never
// kept) and the client's settings from the options.
#pragma once

#include <functional>
#include <string>

#include "Kalix/controls/KaForm.h"
#include "Kalix/controls/KaMainEdit.h"
#include "Kalix/core/Kastring.h"

class TFMainWindow;
class TKaLabel;
class TKaButton;
class TKaReview;
class TKaDataClassObject;
class TObject;

namespace efiling {
struct TEFilingSettings;
}

// The section of the system configuration with the service's trusted
// certificates ("CA", a PEM file) and the reply limit ("Limit odpovedi").
extern const char* const kEFilingSection;

// The client's settings: "Host" (a port may follow after ":"), "Service",
// the proxy and "Certificate" of the options group "Quorvia"; the two logs of
// the group "Program"; the trusted certificates of the system configuration.
efiling::TEFilingSettings ReadEFilingSettings();

// A one-line edit that shows bullets for what is typed.
class TPassphraseEdit : public TKaMainEdit {
public:
    explicit TPassphraseEdit(TComponent* AOwner) : TKaMainEdit(AOwner) {}
    AnsiString Typed() const { return WindowText(); }
    void Type(const AnsiString& text) { SetWindowText(text); }
    void Wipe() { ClearText(); }

protected:
    void CreateParams(TCreateParams& Params) override;
};

// The passphrase of the certificate file, asked for each filing.
class TFEFilingPassphrase : public TKaForm {
public:
    explicit TFEFilingPassphrase(TComponent* AOwner);

    TKaLabel* KaLabel1 = nullptr;
    TPassphraseEdit* Heslo = nullptr;
    TKaButton* BOk = nullptr;
    TKaButton* BCancel = nullptr;

    // Runs the window modally instead of ShowModal when set (tests drive the
    // window through it); answers the modal result.
    static std::function<int(TFEFilingPassphrase*)> ModalRunner;
};

// Asks the passphrase for the certificate file named; false when cancelled.
bool AskEFilingPassphrase(const std::string& certificate, std::string& passphrase);

// Gives the client the settings of the options and, when a certificate file
// is named, the passphrase asked now (it opens the key for the connection and
// the signature); false when the valuer cancelled the question.
bool PrepareEFilingClient();
// Forgets the passphrase and the progress receiver.
void ReleaseEFilingClient();

// The command "Odeslat na Vuvivir" on the application's active document.
void ExportdoXML1Click(TObject* Sender);

// Files an inspection protocol whose XML is written (into written, to bear
// the name of xmlPath) and whose export object holds its PDF ("PDF
// Protokol"); true when the submission was signed and entered.
bool FileQZProtocol(TKaReview* review, TKaDataClassObject* exportObject, const TKaString& xmlPath,
                    const TKaString& written);

// Wires "Odeslat na Vuvivir" and "&Dorvena" into the main window, the
// protocol filing slot and the start-up's questions about submissions.
void InstallEFiling(TFMainWindow* main);

struct TStartupServices;
// Fills the start-up's and shut-down's register steps: the register is read
// from the data folder at start-up (moving an older version's copy from the
// program folder) and written there at shut-down.
void WireEFilingRegister(TStartupServices& s);
