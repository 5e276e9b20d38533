// The pond frame: area and kind, the dam with its drains, the surcharges
// for a very good state and the deductions for a damaged one (by decree
// group), the water-management classification, the ownership share and the
// Kp correction.
#pragma once

#include <vector>

#include "frames/buildings/FStudnaFrame.h"
#include "Kalix/lists/KaCellEnable.h"

class TKaExpEdit;
class TKaGrid;

class TFRybnikFrame : public TFStructureFrameBase {
public:
    explicit TFRybnikFrame(TComponent* AOwner);

    TKaExpEdit* KaExpEdit1 = nullptr;
    TKaSelection* KaSelection2 = nullptr;
    TKaPanel* KaPanel14 = nullptr;
    TKaPanel* KaPanel1 = nullptr;
    TKaIntEdit* KaIntEdit1 = nullptr;
    TKaSelection* KaSelection3 = nullptr;
    TKaGrid* KaGrid1 = nullptr;
    TKaSelection* KaSelection1 = nullptr;
    TKaPanel* KaPanel7 = nullptr;
    TKaPanel* KaPanel2 = nullptr;
    TKaPanel* KaPanel12 = nullptr;
    TKaPanel* KaPanel13 = nullptr;
    TKaPanel* KaPanel11 = nullptr;
    TKaPanel* KaPanel3 = nullptr;
    TKaPanel* KaPanel10 = nullptr;
    TKaPanel* KaPanel9 = nullptr;
    TKaPanel* KaPanel8 = nullptr;
    TKaPanel* KaPanel4 = nullptr;
    TKaPanel* KaPanel5 = nullptr;
    TKaPanel* KaPanel6 = nullptr;
    TKaPanel* WaterPanel = nullptr;
    TKaSelection* KaSelection5 = nullptr;
    // Check boxes by their number (KaCheckBox[22] is KaCheckBox22).
    TKaCheckBox* KaCheckBox[40] = {};
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TFKorekceKPFrame* FKorekceKPFrame1 = nullptr;

    void UpdateFrame(Byte Decree) override;
    void KaSelection2ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaIntEdit1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    // Ticking one box of an exclusive pair by the user clears the other;
    // loading a document changes nothing.
    void PairChangeData(int box, bool Value, bool FromLoaded);
    void KaGrid1GetData(TObject* Sender, bool& Custom);
    void KaGrid1EnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);
    void KaGrid1DataChanged(TObject* Sender, int Col, int Row);
    int FTextEditorFrame1KaRichText1GetContext() const override { return 18; }

private:
    void ShowSurcharges();
    int FKind = 0;
};
