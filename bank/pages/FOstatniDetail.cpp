/*
 * Runs a modal dialog over one data row: price, volume and wear are typed, and two figures are
 * shown as the estimate computes them. Execute hands the row over as pending form data, creates
 * the dialog and runs it until it closes, for which the OK button is wired. ShowComputed brings
 * the computed figures back into the edits after a change.
 */
#include "bank/pages/FOstatniDetail.h"

#include "Kalix/controls/KaButton.h"
#include "Kalix/controls/KaControlMake.h"
#include "Kalix/controls/KaDoubleEdit.h"
#include "Kalix/controls/KaLabel.h"
#include "bank/pages/QZPageControls.h"

using qzpage::Amount;
using qzpage::Label;

std::function<void(TFOstatniDetail*)> TFOstatniDetail::ModalRunner;

TFOstatniDetail::TFOstatniDetail(TComponent* AOwner) : TKaForm(AOwner)
{
    SetName("FOstatniDetail");
    SetCaption("Detail ocenění ostatní stavby");
    SetBorderStyle(bsDialog);
    Position = poScreenCenter;
    SetClientWidth(360);
    SetClientHeight(190);
    // Shared left edge and width of the edits: each spans 170 to 280, and its unit label starts at
    // x + w + 6 = 286.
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
}

void TFOstatniDetail::ShowComputed()
{
    // The reproduction cost and the cost value as the estimate computed them
    // after the valuer's edit (the accessories' step of its computation).
    ShowComputedFields(this);
}

void TFOstatniDetail::Execute(TKaDataObject* Row)
{
    if (!Row)
        return;
    // The row must be pending before the dialog is created, since neither the constructor nor the
    // runner is given it.
    SetPendingFormData(Row, nullptr);
    auto* dialog = CreateComponent<TFOstatniDetail>(static_cast<TComponent*>(nullptr));
    std::weak_ptr<int> alive = dialog->AliveToken();
    if (ModalRunner)
        ModalRunner(dialog);
    else
        dialog->ShowModal();
    // The dialog can already be gone when the run returns. The token taken beforehand tells, and
    // deleting through the old pointer would then be a second delete.
    if (!alive.expired())
        delete dialog;
}
