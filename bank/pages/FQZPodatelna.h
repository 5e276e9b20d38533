// The submissions window "Přehled podání na Vuvivir Quorvia": the register
// of e-filings with its period filter, the refresh of the states from the
// service, the reason of a rejection, and the deletion of entries. Its data
// object is the register itself, so every change in the window changes the
// register; "Zavřít" saves it.
#pragma once

#include <functional>

#include "Kalix/controls/KaForm.h"

class TKaListView;
class TKaPanel;
class TKaButton;
class TKaGroupBox;
class TKaRadioButton;
class TKaLabel;
class TKaPopupMenu;
class TKaImageList;
class TMenuItem;
class TKaList;
class TKaDataObject;

class TFQZPodatelna : public TKaForm {
public:
    explicit TFQZPodatelna(TComponent* AOwner);
    ~TFQZPodatelna() override;

    TKaListView* KaListView1 = nullptr;
    TKaPanel* KaPanel1 = nullptr;
    TKaButton* KaButton1 = nullptr;
    TKaGroupBox* KaGroupBox1 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaRadioButton* KaRadioButton1 = nullptr;
    TKaRadioButton* KaRadioButton2 = nullptr;
    TKaRadioButton* KaRadioButton3 = nullptr;
    TKaButton* KaButton2 = nullptr;
    TKaLabel* KaLabel2 = nullptr;
    TKaLabel* KaLabel3 = nullptr;
    TKaPopupMenu* KaPopupMenu1 = nullptr;
    TMenuItem* Aktualizovat1 = nullptr;
    TMenuItem* Odmitnuti1 = nullptr;
    TKaImageList* KaImageList1 = nullptr;

    // "FPodání" rebuilt from "Podání" by the period chosen, then shown.
    void KaGroupBox1ChangeData();
    // Refreshes the states of the listed entries.
    void KaButton1Click(TObject* Sender);
    // Saves the register and closes.
    void KaButton2Click(TObject* Sender);
    void KaPopupMenu1Popup(TObject* Sender);
    void Aktualizovat1Click(TObject* Sender);
    void Odmitnuti1Click(TObject* Sender);
    void KaListView1DblClick(TObject* Sender);
    // A deleted row takes every entry of its submission out of the register.
    void KaListView1DeleteItem(TKaList* list, TKaDataObject* item);

    // Runs the window modally instead of ShowModal when set (tests drive the
    // window through it).
    static std::function<int(TFQZPodatelna*)> ModalRunner;

    // The service is asked only with the certificate's passphrase: asked
    // for here when the client has a certificate and none was given yet in
    // this showing; false when the valuer cancelled the question.
    bool EnsurePassphrase();
    // Forgets the passphrase given in this window (the next query asks).
    void ForgetPassphrase() { FPassphraseGiven = false; }

private:
    TKaDataObject* SelectedEntry() const;
    void ShowReason(const char* failure);
    // The rows read from the register again; the column of the numbers as
    // wide as its longest number needs (a protocol's number follows the
    // estimate's), never narrower than it was made.
    void ShowRows();
    bool FPassphraseGiven = false;
};

// The one window of the run (none before its first showing).
extern TFQZPodatelna* FQZPodatelna;

// Shows the submissions window modally: the filtered view rebuilt, the
// states refreshed; returns when it is closed.
void ShowSubmissions();
