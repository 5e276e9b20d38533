// The expert's journal window "Znalecký deník" and the small dialogs of the
// profile editor: the prompt for a profile name and the template search.
// Also GetKorekceObject for the bank edition's report functions.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaButton;
class TKaLabel;
class TKaPageControl;
class TKaStringEdit;
class TListView;
class TPanel;
class TMenuItem;
class TTabSheet;

// The journal window shows its pages and columns; it holds no data of its
// own yet and its commands do nothing.
class TFZnaleckyDenik : public TKaForm {
public:
    explicit TFZnaleckyDenik(TComponent* AOwner);

    TMenuItem* VytisknoutFakturu = nullptr;
    TPanel* ToolBar = nullptr;
    TKaButton* AddButton = nullptr;
    TKaButton* SubButton = nullptr;
    TKaButton* EditButton = nullptr;
    TKaPageControl* PageControl1 = nullptr;
    TTabSheet* DenikSheet = nullptr;
    TTabSheet* ObjednateleSheet = nullptr;
    TTabSheet* DaneSheet = nullptr;
    TListView* DenikList = nullptr;
    TListView* ObjednateleList = nullptr;
    TListView* DaneList = nullptr;
    TPanel* DanePanel = nullptr;
};
// The open journal window (it stays once created) and its form variable.
extern TFZnaleckyDenik* WZnaleckyDenik;
extern TFZnaleckyDenik* FZnaleckyDenik;
// The command "Znalecký deník": creates the window once, then shows it.
TFZnaleckyDenik* ShowJournalWindow();

// "Zadání jména profilu".
class TFProfilDotaz : public TKaForm {
public:
    explicit TFProfilDotaz(TComponent* AOwner);
    ~TFProfilDotaz() override;

    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaButton* KaButton1 = nullptr;
    TKaButton* KaButton2 = nullptr;

    // Shows the prompt modally; on "OK" the typed name goes into *name.
    // Answers the modal result (mrOk or mrCancel).
    int Execute(AnsiString* name);
    void KaButton1Click(TObject* Sender);
    void KaButton2Click(TObject* Sender);

private:
    bool FAccept = false;
    AnsiString* FName = nullptr;
};
extern TFProfilDotaz* WProfilDotaz;
extern TFProfilDotaz* FProfilDotaz;

// "Vyhledat v šablonách text".
class TFVyhledat : public TKaForm {
public:
    explicit TFVyhledat(TComponent* AOwner);

    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaButton* KaButton1 = nullptr;
    TKaButton* KaButton2 = nullptr;

    void KaButton1Click(TObject* Sender);
    void KaButton2Click(TObject* Sender);
};
extern TFVyhledat* FVyhledat;
// The profile editor's search text; the editor installs where a confirmed
// search goes while it is open (none: the text is stored nowhere).
extern AnsiString* ProfileEditorSearchText;

// The nested data object under "Korekce" of the object; none for none.
TKaDataObject* GetKorekceObject(TKaDataObject* data);
