// The cultural-monument sub-frame ("Pamatka"): a check box, the category
// with the restoration costs, and the list of works of art.
#pragma once

#include "Kalix/controls/KaForm.h"
#include "Kalix/lists/KaCellEnable.h"

class TKaPanel;
class TKaCheckBox;
class TKaSelection;
class TKaLabel;
class TKaDoubleEdit;
class TKaStringEdit;
class TKaGrid;

class TFKPamatkaFrame : public TKaFrame {
public:
    explicit TFKPamatkaFrame(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaPanel* NPPanel = nullptr;
    TKaSelection* KaSelection1 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaLabel* KaLabel2 = nullptr;
    // Says that a national monument is valued without wear (178/1994).
    TKaLabel* NoWearLabel = nullptr;
    TKaPanel* KaPanel3 = nullptr;
    TKaLabel* KaLabel3 = nullptr;
    TKaGrid* KaGrid1 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;

    // Stores the mode and re-applies the arrangement (the check box's
    // handler ran while the controls loaded, before the mode was known).
    void UpdateFrame(int Mode, int) override;
    int Mode() const { return FMode; }
    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaSelection1SetParams(TObject* Sender);
    void KaSelection1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaGrid1GetData(TObject* Sender, bool& Custom);
    void KaGrid1EnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);

private:
    int FMode = 0;
};
