// The four windows of the update check: the message window, the window that
// announces a found update, the dial-up connection chooser and the download
// progress.  The check creates, fills and closes them on the main thread;
// their buttons reach the check only through AktualizaceThread.
#pragma once

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/core/Kastring.h"

class TKaLabel;
class TKaButton;
class TKaMemo;
class TKaCheckBox;
class TKaSelection;
class TProgressBar;

class TFAktualizaceMsg : public TKaForm {
public:
    explicit TFAktualizaceMsg(TComponent* AOwner);
    ~TFAktualizaceMsg() override;
    TKaLabel* KaLabel1 = nullptr;
    TKaButton* KaButton1 = nullptr;
    // 0 final message, 1 cancellable step, 2 dialling.
    unsigned char Mode = 0;
    void KaButton1Click(TObject* Sender);
};

class TFAktualizace : public TKaForm {
public:
    explicit TFAktualizace(TComponent* AOwner);
    ~TFAktualizace() override;
    TKaLabel* KaLabel4 = nullptr;
    TKaLabel* KaLabel5 = nullptr;
    TKaLabel* KaLabel6 = nullptr;
    TKaMemo* KaMemo1 = nullptr;
    TKaButton* KaButton1 = nullptr;
    TKaButton* KaButton2 = nullptr;
    void KaButton1Click(TObject* Sender);
    void KaButton2Click(TObject* Sender);
};

class TFAktualizacePripojeni : public TKaForm {
public:
    explicit TFAktualizacePripojeni(TComponent* AOwner);
    ~TFAktualizacePripojeni() override;
    TKaSelection* KaSelection1 = nullptr;
    TKaButton* KaButton1 = nullptr;
    TKaButton* KaButton2 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    // The entry chosen (the first one until the user picks another).
    TKaString Choice;
    void SetTable(SelItem* table);
    void KaButton1Click(TObject* Sender);
    void KaButton2Click(TObject* Sender);

private:
    SelItem* FTable = nullptr;
};

class TFAktualizaceProgress : public TKaForm {
public:
    explicit TFAktualizaceProgress(TComponent* AOwner);
    ~TFAktualizaceProgress() override;
    TProgressBar* ProgressBar1 = nullptr;
    TKaLabel* KaLabel2 = nullptr;
    TKaButton* KaButton1 = nullptr;
    void KaButton1Click(TObject* Sender);
};

extern TFAktualizaceMsg* WAktualizaceMsg;
extern TFAktualizace* WAktualizace;
extern TFAktualizacePripojeni* WAktualizacePripojeni;
extern TFAktualizaceProgress* WAktualizaceProgress;

// Main thread, on behalf of the check.
void ShowUpdateMessage(const TKaString& caption, const TKaString& text, const TKaString& button, unsigned char mode);
void CloseUpdateMessage();
void ShowUpdateFound(const TKaString& running, const TKaString& found, const TKaString& size);
void ShowUpdateConnection(SelItem* table);
TFAktualizaceProgress* OpenUpdateProgress();
void CloseUpdateProgress();
void UpdateProgressCallback(TFAktualizaceProgress* window, int percent);
