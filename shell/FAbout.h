// The about box: product, version, the expert's identity and the maker.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaLabel;
class TKaButton;
class TPaintBox;

class TFAbout : public TKaForm {
public:
    explicit TFAbout(TComponent* AOwner);

    TPaintBox* Image1 = nullptr;
    TPaintBox* Image2 = nullptr;
    TKaLabel* Label4 = nullptr;
    TKaLabel* KaLabel15 = nullptr;
    TKaLabel* KaLabel16 = nullptr;
    TKaLabel* KaLabel17 = nullptr;
    TKaButton* KaButton1 = nullptr;

    void FormCreate(TObject* Sender);
    void KaButton1Click(TObject* Sender);
};
