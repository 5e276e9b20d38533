// The added-construction dialog.
#include "frames/buildings/FVlozKonstr.h"

#include "Kalix/controls/KaButton.h"
#include "frames/buildings/FrameControls.h"
#include "methods/BuildingElements.h"
#include "shell/ObjectValuation.h"

using framebuild::CheckBox;
using framebuild::DoubleEdit;
using framebuild::Label;
using framebuild::StringEdit;

// Collects the name, volume share and price of an added construction, each bound to a field of the
// data object. A price edited by the user passes through KaDoubleEdit2ChangeData, which works out
// the share from OwnerMethod and stores it in "ZP". Ticking the check box locks the share edit and
// runs the same calculation on the stored price. The buttons only set the modal result, leaving it
// to the caller to act on it.
TFVlozKonstr::TFVlozKonstr(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FVlozKonstr");
    SetCaption("Další konstrukce");
    SetBorderStyle(bsSingle);
    Position = poMainFormCenter;
    SetClientWidth(470);
    SetClientHeight(170);
    // The labels' column is as wide as its longest caption needs.
    Label(this, this, "KaLabel1", "Název konstrukce:", 10, 14, 195);
    KaStringEdit1 = StringEdit(this, this, "KaStringEdit1", "Název konstrukce", 210, 11, 250);
    Label(this, this, "KaLabel2", "Objemový podíl konstrukce:", 10, 42, 195);
    KaDoubleEdit1 = DoubleEdit(this, this, "KaDoubleEdit1", "ZP", 2, 210, 39, 90);
    Label(this, this, "KaLabel3", "%", 306, 42, 20);
    Label(this, this, "KaLabel4", "Cena konstrukce:", 10, 70, 195);
    KaDoubleEdit2 = DoubleEdit(this, this, "KaDoubleEdit2", "Cena konstrukce", 2, 210, 67, 90);
    Label(this, this, "KaLabel5", "Kč", 306, 70, 20);
    KaCheckBox1 = CheckBox(this, this, "KaCheckBox1", "Vypočítat objemový podíl konstrukce automaticky",
                           "Přepočíst podíl", 10, 98, 380);
    KaButton1 = new TKaButton(this);
    KaButton1->SetName("KaButton1");
    KaButton1->SetParent(this);
    KaButton1->SetCaption("Ok");
    KaButton1->SetBounds(280, 132, 85, 26);
    KaButton2 = new TKaButton(this);
    KaButton2->SetName("KaButton2");
    KaButton2->SetParent(this);
    KaButton2->SetCaption("Zrušit");
    KaButton2->SetBounds(375, 132, 85, 26);
    KaButton1->OnClick = [this](TObject* s) { KaButton1Click(s); };
    KaButton2->OnClick = [this](TObject* s) { KaButton2Click(s); };
    KaDoubleEdit1->OnChangeData = [this](TObject* s, double v, bool l) { KaDoubleEdit1ChangeData(s, v, l); };
    KaDoubleEdit2->OnChangeData = [this](TObject* s, double v, bool l) { KaDoubleEdit2ChangeData(s, v, l); };
    KaCheckBox1->OnChangeData = [this](TObject* s, bool v, bool l) { KaCheckBox1ChangeData(s, v, l); };
    SetActiveControl(KaStringEdit1);
}

void TFVlozKonstr::KaButton1Click(TObject*) { SetModalResult(mrOk); }
void TFVlozKonstr::KaButton2Click(TObject*) { SetModalResult(mrCancel); }
void TFVlozKonstr::KaDoubleEdit1ChangeData(TObject*, double, bool) {}

// Turns the price into a share of the owner method's result and shows it in the share edit.
void TFVlozKonstr::KaDoubleEdit2ChangeData(TObject*, double Value, bool FromLoaded)
{
    // Loaded values stop here, so opening the dialog keeps the stored share. Without a data object
    // there is nowhere to write.
    if (FromLoaded || !DataObject())
        return;
    // The method is calculated on a view of its review: pricing the share
    // leaves the document as it is.
    TViewedMethod seen(OwnerMethod);
    // When the view yields no method, the share is stored as 0. The edit is read again afterwards
    // because the value was written to the data, not to the control.
    DataObject()->SetDouble("ZP", seen.Method() ? MethodResultShare(seen.Method(), Value) : 0.0);
    KaDoubleEdit1->GetData();
}

void TFVlozKonstr::KaCheckBox1ChangeData(TObject*, bool Value, bool FromLoaded)
{
    // Comes before the early return so that a loaded tick also locks the share edit.
    KaDoubleEdit1->SetEnabled(!Value);
    if (FromLoaded || !Value || !DataObject())
        return;
    // Ticking the box does not change the price, so the price handler is called directly with the
    // stored value. The false marks it as a user's edit; with true the handler would return at
    // once.
    KaDoubleEdit2ChangeData(KaDoubleEdit2, DataObject()->GetDouble("Cena konstrukce"), false);
}
