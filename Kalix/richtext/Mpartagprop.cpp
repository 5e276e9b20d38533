/*
 * Asks for one line of text in a small modal form built in code. Execute lends the form a pointer
 * to the caller's string, and the OK button writes through it before closing.
 */
#include "Kalix/richtext/Mpartagprop.h"

TFParTagProp::TFParTagProp(TComponent* AOwner) : TKaForm(AOwner)
{
    SetBorderStyle(bsDialog);
    SetCaption("Nová značka odstavce");
    SetClientWidth(300);
    SetClientHeight(96);
    KaLabel1 = new TKaLabel(this);
    KaLabel1->SetParent(this);
    KaLabel1->SetBounds(12, 12, 276, 20);
    KaLabel1->SetCaption("Jméno značky:");
    KaStringEdit1 = new TKaStringEdit(this);
    KaStringEdit1->SetParent(this);
    KaStringEdit1->SetBounds(12, 34, 276, 20);
    KaButton1 = new TKaButton(this);
    KaButton1->SetParent(this);
    KaButton1->SetBounds(116, 64, 80, 22);
    KaButton1->SetCaption("OK");
    KaButton1->OnClick = [this](TObject*) {
        if (Name) *Name = KaStringEdit1->Text();
        SetModalResult(mrOk);
    };
    KaButton2 = new TKaButton(this);
    KaButton2->SetParent(this);
    KaButton2->SetBounds(208, 64, 80, 22);
    KaButton2->SetCaption("Zrušit");
    KaButton2->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
}

void TFParTagProp::DoShow()
{
    TKaForm::DoShow();
    // Focus is set once the base class has handled the showing, and only if the field can take it.
    if (KaStringEdit1->CanFocus()) KaStringEdit1->SetFocus();
}

// On Cancel the caller's string keeps its old value. Application owns the form, but it is deleted
// here so that forms do not pile up.
bool TFParTagProp::Execute(const AnsiString& Caption, AnsiString& Name)
{
    auto* f = CreateComponent<TFParTagProp>(Application);
    f->SetCaption(Caption);
    f->KaStringEdit1->SetText("");
    f->Name = &Name;
    bool ok = f->ShowModal() == mrOk;
    delete f;
    return ok;
}
