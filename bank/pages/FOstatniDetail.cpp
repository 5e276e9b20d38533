#include "bank/pages/FOstatniDetail.h"

#include <cmath>

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "bank/pages/QZPageControls.h"
#include "methods/Rounding.h"

using qzpage::Amount;
using qzpage::Double;
using qzpage::Label;
using qzpage::SetDouble;

std::function<void(TFOstatniDetail*)> TFOstatniDetail::ModalRunner;

TFOstatniDetail::TFOstatniDetail(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FOstatniDetail");
    SetCaption("Detail ocenění ostatní stavby");
    SetBorderStyle(bsDialog);
    Position = poScreenCenter;
    SetClientWidth(360);
    SetClientHeight(190);
    const int x = 170, w = 110;
    Label(this, this, "KaLabel1", "Jednotková cena:", 12, 14, 150);
    KaDoubleEdit1 = Amount(this, this, "KaDoubleEdit1", "Jednotková cena", x, 12, w, 2);
    Label(this, this, "KaLabel2", "Kč/m3", x + w + 6, 14, 60);
    Label(this, this, "KaLabel3", "Obestavěný prostor:", 12, 40, 150);
    KaDoubleEdit2 = Amount(this, this, "KaDoubleEdit2", "Množství", x, 38, w, 2);
    Label(this, this, "KaLabel4", "m3", x + w + 6, 40, 60);
    Label(this, this, "KaLabel5", "Reprodukční hodnota:", 12, 66, 150);
    KaDoubleEdit3 = Amount(this, this, "KaDoubleEdit3", "Reprodukční cena", x, 64, w, 2, true);
    Label(this, this, "KaLabel6", "Kč", x + w + 6, 66, 60);
    Label(this, this, "KaLabel7", "Opotřebení:", 12, 92, 150);
    KaDoubleEdit4 = Amount(this, this, "KaDoubleEdit4", "Opotřebení", x, 90, w, 2);
    KaDoubleEdit4->SetMaxValue(100);
    Label(this, this, "KaLabel8", "%", x + w + 6, 92, 60);
    Label(this, this, "KaLabel9", "Věcná hodnota:", 12, 118, 150);
    KaDoubleEdit5 = Amount(this, this, "KaDoubleEdit5", "Věcná hodnota", x, 116, w, 0, true);
    Label(this, this, "KaLabel10", "Kč", x + w + 6, 118, 60);
    KaButton1 = kacontrols::Make<TKaButton>(this, this, "KaButton1", 140, 152, 80, 26);
    KaButton1->SetCaption("OK");
    KaButton1->OnClick = [this](TObject*) { CloseForm(); };

    KaDoubleEdit1->OnChangeData = [this](TObject* s, double v, bool l) { KaDoubleEdit1ChangeData(s, v, l); };
    KaDoubleEdit2->OnChangeData = [this](TObject* s, double v, bool l) { KaDoubleEdit1ChangeData(s, v, l); };
    KaDoubleEdit4->OnChangeData = [this](TObject* s, double v, bool l) { KaDoubleEdit4ChangeData(s, v, l); };
}

void TFOstatniDetail::Compute(bool showCost)
{
    TKaDataObject* row = DataObject();
    if (!row)
        return;
    const double quantity = Double(row, "Množství"), price = Double(row, "Jednotková cena");
    const double cost = std::isnan(quantity) || std::isnan(price) ? std::nan("") : RoundToStepHundredth(quantity * price);
    SetDouble(row, "Reprodukční cena", cost);
    // A wear not entered yet counts as none.
    const double wear = Double(row, "Opotřebení");
    SetDouble(row, "Věcná hodnota", (100.0 - (std::isnan(wear) ? 0.0 : wear)) * cost * 0.01);
    if (showCost)
        KaDoubleEdit3->GetData();
    KaDoubleEdit5->GetData();
}

void TFOstatniDetail::KaDoubleEdit1ChangeData(TObject*, double, bool FromLoaded)
{
    if (!FromLoaded)
        Compute(true);
}

void TFOstatniDetail::KaDoubleEdit4ChangeData(TObject*, double, bool FromLoaded)
{
    if (!FromLoaded)
        Compute(false);
}

void TFOstatniDetail::Execute(TKaDataObject* Row)
{
    if (!Row)
        return;
    SetPendingFormData(Row, nullptr);
    auto* dialog = CreateComponent<TFOstatniDetail>(static_cast<TComponent*>(nullptr));
    std::weak_ptr<int> alive = dialog->AliveToken();
    if (ModalRunner)
        ModalRunner(dialog);
    else
        dialog->ShowModal();
    if (!alive.expired())
        delete dialog;
}
