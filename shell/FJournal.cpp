// The expert's journal window and the profile editor's small dialogs.
#include "shell/FJournal.h"

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaLabel.h"
#include "Kalix/controls/KaPageControl.h"
#include "Kalix/controls/KaStringEdit.h"
#include "Kalix/core/Kadataobject.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "shell/ToolCommands.h"

// Builds the journal window and two small dialogs in code, control by control, and holds the
// variables through which they are reached. The journal is created on the first ShowJournalWindow
// and reused afterwards. The profile prompt runs inside Execute, which lends it the caller's
// string for the answer, while the search dialog writes through ProfileEditorSearchText, so that
// pointer has to be set before a search is confirmed if the text is to be kept. Both dialogs
// finish by setting a modal result.
TFZnaleckyDenik* WZnaleckyDenik = nullptr;
TFZnaleckyDenik* FZnaleckyDenik = nullptr;
TFProfilDotaz* WProfilDotaz = nullptr;
TFProfilDotaz* FProfilDotaz = nullptr;
TFVyhledat* FVyhledat = nullptr;
AnsiString* ProfileEditorSearchText = nullptr;

namespace {

// The owner frees the list and the parent shows it. Columns are added in the order given, so a
// column's place in the braces is the index used with Column().
TListView* list(TComponent* owner, TWinControl* parent, std::initializer_list<std::pair<const char*, int>> columns)
{
    auto* l = new TListView(owner);
    l->SetParent(parent);
    l->SetAlign(alClient);
    for (const auto& c : columns) {
        TListColumn* col = l->AddColumn();
        col->Caption = c.first;
        col->Width = c.second;
    }
    return l;
}

TKaButton* button(TComponent* owner, TWinControl* parent, const char* text, int x, int y, int w)
{
    auto* b = new TKaButton(owner);
    b->SetParent(parent);
    b->SetCaption(text);
    b->SetBounds(x, y, w, 25);
    return b;
}

}  // namespace

TFZnaleckyDenik::TFZnaleckyDenik(TComponent* AOwner) : TKaForm(AOwner)
{
    SetCaption("Znalecký deník");
    SetBounds(60, 60, 760, 480);
    Menu = new TMainMenu(this);
    VytisknoutFakturu = new TMenuItem(this);
    VytisknoutFakturu->Caption = "Vytisknout fakturu";
    Menu->Items()->Add(VytisknoutFakturu);

    ToolBar = new TPanel(this);
    ToolBar->SetParent(this);
    ToolBar->SetAlign(alTop);
    ToolBar->SetHeight(32);
    ToolBar->SetBevelOuter(bvNone);
    AddButton = button(this, ToolBar, "+", 4, 3, 28);
    AddButton->SetName("AddButton");
    SubButton = button(this, ToolBar, "-", 34, 3, 28);
    SubButton->SetName("SubButton");
    EditButton = button(this, ToolBar, "Upravit", 64, 3, 70);
    EditButton->SetName("EditButton");

    PageControl1 = new TKaPageControl(this);
    PageControl1->SetParent(this);
    PageControl1->SetAlign(alClient);
    auto sheet = [this](const char* caption) {
        auto* s = new TTabSheet(this);
        s->SetPageControl(PageControl1);
        s->SetCaption(caption);
        return s;
    };
    DenikSheet = sheet("Znalecký deník");
    ObjednateleSheet = sheet("Databáze objednatelů");
    DaneSheet = sheet("Daňová evidence");
    DenikList = list(this, DenikSheet,
                     {{"Číslo posudku", 100}, {"Objednatel", 150}, {"Adresa nemovitosti", 150}, {"Stav", 80},
                      {"Předmět ocenění", 200}});
    // Index 4 is the fifth column, "Předmět ocenění"; a column put in before it shifts the index
    // these two lines need.
    DenikList->Column(4)->MinWidth = 100;
    DenikList->Column(4)->AutoSize = true;
    // The line that invites a new entry, drawn in blue.
    DenikList->Items()->Add()->Caption = "Vložte další položku zanleckého deníku";
    // Only the last row turns blue: with the single row added here, index 0 equals 1 - 1. A row
    // appended after the invitation would take the colour over from it.
    DenikList->OnCustomDrawItem = [this](TObject*, TListItem* item, bool&) {
        if (item && DenikList->Items()->IndexOf(item) == DenikList->Items()->Count() - 1)
            DenikList->Canvas()->Font()->SetColor(clBlue);
    };
    ObjednateleList = list(this, ObjednateleSheet,
                           {{"Příjmení", 120}, {"Jméno", 100}, {"Titul", 60}, {"Společnost", 160}, {"Adresa", 220}});
    DanePanel = new TPanel(this);
    DanePanel->SetParent(DaneSheet);
    DanePanel->SetAlign(alBottom);
    DanePanel->SetHeight(52);
    DanePanel->SetBevelOuter(bvNone);
    static const char* const sums[] = {"Stav pokladny: 999.999.999,00 Kč", "Stav banky: 999.999.999,00 Kč",
                                       "Příjmy: 999.999.999,00 Kč", "Výdaje: 999.999.999,00 Kč"};
    // Fills two rows of two: i = 3 gives x = 8 + 300 = 308 and y = 4 + 22 = 26, ending at 44
    // within the panel's 52.
    for (int i = 0; i < 4; ++i) {
        auto* l = new TKaLabel(this);
        l->SetParent(DanePanel);
        l->SetCaption(sums[i]);
        l->SetBounds(8 + (i % 2) * 300, 4 + (i / 2) * 22, 290, 18);
    }
    DaneList = list(this, DaneSheet, {{"Číslo dokladu", 120}, {"Popis", 360}, {"Částka", 120}});
    PageControl1->SetActivePageIndex(0);
}

TFZnaleckyDenik* ShowJournalWindow()
{
    // CreateForm stores the new form in FZnaleckyDenik; the copy in WZnaleckyDenik is what makes
    // the next call skip creation.
    if (!WZnaleckyDenik) {
        Application->CreateForm(FZnaleckyDenik);
        WZnaleckyDenik = FZnaleckyDenik;
    }
    WZnaleckyDenik->Show();
    WZnaleckyDenik->BringToFront();
    return WZnaleckyDenik;
}

// ---------------------------------------------------------------------------

TFProfilDotaz::TFProfilDotaz(TComponent* AOwner) : TKaForm(AOwner)
{
    SetCaption("Zadání jména profilu");
    SetBorderStyle(bsDialog);
    Position = poMainFormCenter;
    SetClientWidth(320);
    SetClientHeight(100);
    KaLabel1 = new TKaLabel(this);
    KaLabel1->SetParent(this);
    KaLabel1->SetAlignment(almCenter);
    KaLabel1->SetBounds(8, 8, 304, 18);
    KaStringEdit1 = new TKaStringEdit(this);
    KaStringEdit1->SetParent(this);
    KaStringEdit1->SetBounds(8, 32, 304, 21);
    KaButton1 = button(this, this, "OK", 140, 66, 80);
    KaButton2 = button(this, this, "Zrušit", 228, 66, 80);
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    KaButton2->OnClick = [this](TObject* s) { KaButton2Click(s); };
}

// Each variable is cleared only when it points to this dialog, so destroying one instance leaves a
// pointer to another untouched.
TFProfilDotaz::~TFProfilDotaz()
{
    if (WProfilDotaz == this)
        WProfilDotaz = nullptr;
    if (FProfilDotaz == this)
        FProfilDotaz = nullptr;
}

// The string behind name must live until RunToolModal returns, because KaButton1Click writes to it
// from inside the modal loop. FAccept is raised only for that time; outside it both buttons do
// nothing.
int TFProfilDotaz::Execute(AnsiString* name)
{
    FAccept = true;
    FName = name;
    WProfilDotaz = this;
    const int result = RunToolModal(this);
    FAccept = false;
    return result;
}

void TFProfilDotaz::KaButton1Click(TObject*)
{
    if (!FAccept)
        return;
    // The text is stored as typed, even when empty. Without a target the prompt still ends with
    // mrOk; "Zrušit" leaves the caller's string as it was.
    if (FName)
        *FName = KaStringEdit1->Text();
    SetModalResult(mrOk);
}

void TFProfilDotaz::KaButton2Click(TObject*)
{
    if (FAccept)
        SetModalResult(mrCancel);
}

// ---------------------------------------------------------------------------

TFVyhledat::TFVyhledat(TComponent* AOwner) : TKaForm(AOwner)
{
    SetCaption("Vyhledat v šablonách text");
    SetBorderStyle(bsDialog);
    Position = poMainFormCenter;
    SetClientWidth(360);
    SetClientHeight(76);
    KaStringEdit1 = new TKaStringEdit(this);
    KaStringEdit1->SetParent(this);
    KaStringEdit1->SetBounds(8, 10, 344, 21);
    KaButton1 = button(this, this, "Vyhledat", 184, 42, 80);
    KaButton2 = button(this, this, "Zrušit", 272, 42, 80);
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    KaButton2->OnClick = [this](TObject* s) { KaButton2Click(s); };
    // The VCL raises an exception when focus goes to a control that cannot take it, hence the
    // question first.
    OnShow = [this](TObject*) {
        if (KaStringEdit1->CanFocus())
            KaStringEdit1->SetFocus();
    };
}

void TFVyhledat::KaButton1Click(TObject*)
{
    const AnsiString text = KaStringEdit1->Text();
    // A text of blanks alone keeps the dialog open. Trimming serves the test only: " dům " is
    // stored with both spaces.
    if (text.Trim().IsEmpty())
        return;
    if (ProfileEditorSearchText)
        *ProfileEditorSearchText = text;
    SetModalResult(mrOk);
}

void TFVyhledat::KaButton2Click(TObject*) { SetModalResult(mrCancel); }

// A null data object gives null instead of a call through it.
TKaDataObject* GetKorekceObject(TKaDataObject* data) { return data ? data->GetDataObject("Korekce") : nullptr; }
