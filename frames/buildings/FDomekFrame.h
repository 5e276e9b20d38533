// The cost-method frames of a family house, a recreation cottage, a garage,
// a secondary building and a flat in a family house: the classification by
// construction, cellar, attic and roof, the adjustment sub-frames set up for
// the decree in force, and the storeys. Under the decrees up to 173/2000 the
// garage and the secondary building show the standard descriptions of their
// twelve elements instead of the equipment tabs.
#pragma once

#include "frames/buildings/FKVAMainFrame.h"

class TKaSelection;
class TKaCheckBox;
class TKaIntEdit;
class TKaDoubleEdit;
class TKaExpEdit;
class TKaStringEdit;
class TKaPanel;
class TKaLabel;
class TFPristavbyFrame;
class TFKPamatkaFrame;
class TFOpotrebeniFrame;
class TFRadonFrame;
class TFVPodilFrame;
class TFPodlaziFrame;
class TFKorekceKPFrame;
class TFKPFrame;
class TFNedostavbaFrame;
class TFVynosAdminFrame;
class TFTextEditorFrame;

class TFDomekKindFrame : public TFKVAMainFrame {
public:
    // kind 2 house, 3 cottage, 4 garage, 9 secondary building, 103 flat in
    // a house.
    TFDomekKindFrame(TComponent* AOwner, unsigned char kind, unsigned char count);

    TKaPanel* KaPanel4 = nullptr;
    TKaSelection* KaSelection1 = nullptr;
    TKaSelection* KaSelection2 = nullptr;
    TKaSelection* KaSelection3 = nullptr;
    TKaSelection* KaSelection4 = nullptr;
    TKaSelection* KaSelection5 = nullptr;
    TKaSelection* KaSelection6 = nullptr;
    TKaLabel* KaLabel9 = nullptr;
    TKaLabel* KaLabel11 = nullptr;
    TKaCheckBox* KaCheckBox2 = nullptr;
    TKaCheckBox* KaCheckBox3 = nullptr;
    TKaIntEdit* KaIntEdit2 = nullptr;
    TKaIntEdit* KaIntEdit3 = nullptr;
    // Garage and secondary building.
    TKaPanel* VybaveniPanel = nullptr;
    TKaLabel* VybaveniLabel[12] = {};
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;
    TKaPanel* K4ManualPanel = nullptr;
    TKaCheckBox* KaCheckBox4 = nullptr;
    TKaLabel* KaLabel14 = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    // Flat in a family house.
    TKaPanel* VymeryPanel = nullptr;
    TKaGrid* KaGrid1 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaExpEdit* KaExpEdit1 = nullptr;
    TKaDoubleEdit* PlochaCelkemEdit = nullptr;

    TFPristavbyFrame* FPristavbyFrame1 = nullptr;
    TFNedostavbaFrame* FNedostavbaFrame1 = nullptr;
    TFKPamatkaFrame* FKPamatkaFrame1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TFVynosAdminFrame* FVynosAdminFrame1 = nullptr;
    TFRadonFrame* FRadonFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TFPodlaziFrame* FPodlaziFrame1 = nullptr;
    TFKorekceKPFrame* FKorekceKPFrame1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;

    unsigned char GetBuildingKind() override;
    void UpdateFrame(Byte Decree) override;
    unsigned char SetUpDecree() const { return FDecree; }
    unsigned char Kind() const { return FKind; }
    bool IsHouse() const { return FKind == 2 || FKind == 103; }
    bool IsSmall() const { return FKind == 4 || FKind == 9; }

    // Captions of the twelve element labels from the standard descriptions.
    void FillEquipmentLabels();
    void KaSelectionSetParams(TKaSelection* Sender);
    void KaSelection1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaSelectionChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaSelection3ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaCheckBox4ChangeData(TObject* Sender, bool Value, bool FromLoaded);
    void FOpotrebeniFrame1KaSelection1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaIntEdit2Validate(TObject* Sender, int Value, TKaString& Message, bool& Result);
    void KaIntEdit3Validate(TObject* Sender, int Value, TKaString& Message, bool& Result);
    void KaGrid1GetData(TObject* Sender, bool& Custom);
    void KaGrid1EnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);
    int FTextEditorFrame1KaRichText1GetContext() const;

private:
    void UpdateHouseKinds(unsigned char d);
    void UpdateSmallKinds(unsigned char d);
    unsigned char FKind;
    unsigned char FStandard;
    unsigned char FDecree = 16;
};

class TFDomekFrame : public TFDomekKindFrame {
public:
    explicit TFDomekFrame(TComponent* AOwner) : TFDomekKindFrame(AOwner, 2, 26) {}
};
class TFChataFrame : public TFDomekKindFrame {
public:
    explicit TFChataFrame(TComponent* AOwner) : TFDomekKindFrame(AOwner, 3, 22) {}
};
class TFGarazFrame : public TFDomekKindFrame {
public:
    explicit TFGarazFrame(TComponent* AOwner) : TFDomekKindFrame(AOwner, 4, 12) {}
};
class TFVedlejsiFrame : public TFDomekKindFrame {
public:
    explicit TFVedlejsiFrame(TComponent* AOwner) : TFDomekKindFrame(AOwner, 9, 12) {}
};
class TFBytDomekFrame : public TFDomekKindFrame {
public:
    explicit TFBytDomekFrame(TComponent* AOwner) : TFDomekKindFrame(AOwner, 103, 26) {}
};
