// "Detail ocenění ostatní stavby": the modal dialog in which the valuer
// computes the cost value of one other structure of the land page's
// accessories list from its built-up volume, unit price and wear. The row is
// handed over as the pending form data.
#pragma once

#include <functional>

#include "Kalix/controls/KaForm.h"

class TKaButton;
class TKaDoubleEdit;
class TKaDataObject;

class TFOstatniDetail : public TKaForm {
public:
    explicit TFOstatniDetail(TComponent* AOwner);

    TKaDoubleEdit* KaDoubleEdit1 = nullptr;  // "Jednotková cena"
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;  // "Množství"
    TKaDoubleEdit* KaDoubleEdit3 = nullptr;  // "Reprodukční cena"
    TKaDoubleEdit* KaDoubleEdit4 = nullptr;  // "Opotřebení"
    TKaDoubleEdit* KaDoubleEdit5 = nullptr;  // "Věcná hodnota"
    TKaButton* KaButton1 = nullptr;          // "OK"

    // Price or quantity changed: the reproduction cost and the cost value
    // anew, both shown.
    void KaDoubleEdit1ChangeData(TObject* Sender, double Value, bool FromLoaded);
    // Wear changed: the cost value anew.
    void KaDoubleEdit4ChangeData(TObject* Sender, double Value, bool FromLoaded);

    // Opens the dialog modally on the row; tests answer it through
    // ModalRunner instead of a modal loop.
    static void Execute(TKaDataObject* Row);
    static std::function<void(TFOstatniDetail*)> ModalRunner;

private:
    void Compute(bool showCost);
};
