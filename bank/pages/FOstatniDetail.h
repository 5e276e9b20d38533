// "Detail ocenění ostatní stavby": the modal dialog in which the valuer
// enters the built-up volume, unit price and wear of one other structure of
// the land page's accessories list; the estimate computes its reproduction
// cost and cost value after every edit, and the dialog shows them. The row
// is handed over as the pending form data.
#pragma once

#include <functional>

#include "Kalix/controls/KaForm.h"

class TKaButton;
class TKaDoubleEdit;
class TKaDataObject;

class TFOstatniDetail : public TKaForm, public TKaComputedFigures {
public:
    explicit TFOstatniDetail(TComponent* AOwner);

    TKaDoubleEdit* KaDoubleEdit1 = nullptr;  // "Jednotková cena"
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;  // "Množství"
    TKaDoubleEdit* KaDoubleEdit3 = nullptr;  // "Reprodukční cena"
    TKaDoubleEdit* KaDoubleEdit4 = nullptr;  // "Opotřebení"
    TKaDoubleEdit* KaDoubleEdit5 = nullptr;  // "Věcná hodnota"
    TKaButton* KaButton1 = nullptr;          // "OK"

    // The reproduction cost and the cost value the estimate computed.
    void ShowComputed() override;

    // Opens the dialog modally on the row; tests answer it through
    // ModalRunner instead of a modal loop.
    static void Execute(TKaDataObject* Row);
    static std::function<void(TFOstatniDetail*)> ModalRunner;
};
