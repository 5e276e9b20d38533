// The dialog of one annex: its name, its depreciation and its description.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaPanel;
class TKaLabel;
class TKaStringEdit;
class TKaRichText;
class TFOpotrebeniFrame;

class TFPristavbaItem : public TKaForm {
public:
    explicit TFPristavbaItem(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TKaPanel* KaPanel2 = nullptr;
    TKaLabel* KaLabel2 = nullptr;
    TKaRichText* KaRichText1 = nullptr;

    // Stores the decree and gives the depreciation sub-frame mode 1.
    void SetDecree(unsigned char decree);
    unsigned char Decree() const { return FDecree; }

private:
    unsigned char FDecree = 16;
};
