// The income sub-frame ("Vynos") with which the building frames and the
// other-building frame add an income valuation under the decrees up to
// 173/2000: the annual rent, the costs, the land rent and either the
// capitalisation rate or the use purpose of the building.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaPanel;
class TKaCheckBox;
class TKaLabel;
class TKaDoubleEdit;
class TKaSelection;

class TFVynosAdminFrame : public TKaFrame {
public:
    explicit TFVynosAdminFrame(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaPanel* KaPanel2 = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;
    TKaDoubleEdit* KaDoubleEdit3 = nullptr;
    TKaDoubleEdit* KaDoubleEdit4 = nullptr;
    TKaDoubleEdit* KaDoubleEdit5 = nullptr;
    TKaDoubleEdit* KaDoubleEdit6 = nullptr;
    TKaDoubleEdit* KaDoubleEdit8 = nullptr;
    TKaLabel* KapLabel = nullptr;
    TKaDoubleEdit* KaDoubleEdit9 = nullptr;
    TKaLabel* KapUnitLabel = nullptr;
    TKaLabel* DruhLabel = nullptr;
    TKaSelection* KaSelection1 = nullptr;

    // 0 hidden; 1 capitalisation rate; 2 use purpose; other values are only
    // stored.
    void UpdateFrame(int Mode, int) override;
    int Mode() const { return FMode; }
    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void KaSelection1SetParams(TObject* Sender);

private:
    void ApplyLayout(int mode);
    int FMode = 0;
};
