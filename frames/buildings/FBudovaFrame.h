// The cost-method frames of a building and a hall, and what they share with
// the flats in them: the classification controls ("Účel užití",
// "Konstrukce"), the adjustment sub-frames set up for the decree in force,
// and the storeys (buildings, halls) or the floor areas (flats).
#pragma once

#include "frames/buildings/FKVAMainFrame.h"

class TKaSelection;
class TKaCheckBox;
class TKaIntEdit;
class TKaPanel;
class TKaLabel;
class TFPristavbyFrame;
class TFKPamatkaFrame;
class TFOpotrebeniFrame;
class TFRadonFrame;
class TFVPodilFrame;
class TFPodlaziFrame;
class TFBytPodlaziFrame;
class TFKorekceKPFrame;
class TFVynosAdminFrame;
class TFTextEditorFrame;
class TKaListView;
class TKaList;
class TKaDataObject;

class TFBudovaKindFrame : public TFKVAMainFrame {
public:
    TFBudovaKindFrame(TComponent* AOwner, unsigned char kind, unsigned char count, bool hall, bool flat);

    TKaPanel* KaPanel4 = nullptr;
    TKaLabel* KaLabel1 = nullptr;
    TKaSelection* KaSelection1 = nullptr;
    TKaLabel* KaLabel2 = nullptr;
    TKaSelection* KaSelection2 = nullptr;
    TKaCheckBox* KaCheckBox2 = nullptr;
    TKaCheckBox* KaCheckBox3 = nullptr;
    TKaPanel* PodilPanel = nullptr;
    TKaIntEdit* KaIntEdit2 = nullptr;
    TKaIntEdit* KaIntEdit3 = nullptr;

    TFPristavbyFrame* FPristavbyFrame1 = nullptr;
    TFKPamatkaFrame* FKPamatkaFrame1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TFVynosAdminFrame* FVynosAdminFrame1 = nullptr;
    TFRadonFrame* FRadonFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    TFPodlaziFrame* FPodlaziFrame1 = nullptr;
    TFBytPodlaziFrame* FBytPodlaziFrame1 = nullptr;
    TFKorekceKPFrame* FKorekceKPFrame1 = nullptr;
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
    // Flats: the tab of the accessory valuations (structures, land, growths,
    // easements), each row a valued object of its own.
    TTabSheet* TabSheet6 = nullptr;
    TKaListView* KaListView[4] = {};

    unsigned char GetBuildingKind() override;
    void UpdateFrame(Byte Decree) override;
    // The decree the frame was last set up for (16: none).
    unsigned char SetUpDecree() const { return FDecree; }
    bool IsFlat() const { return FFlat; }

    void KaSelection1SetParams(TObject* Sender);
    void KaSelection2SetParams(TObject* Sender);
    void KaSelection1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void FOpotrebeniFrame1KaSelection1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaIntEdit2Validate(TObject* Sender, int Value, TKaString& Message, bool& Result);
    void KaIntEdit3Validate(TObject* Sender, int Value, TKaString& Message, bool& Result);
    // A row added to accessory list i (0 structures ... 3 easements) gets
    // its own valued object with the decree's accessory method.
    void KaListViewInsertItem(int i, TKaList* List, TKaDataObject* Item);
    // Opens the row in the item dialog.
    void KaListViewCreateInterface(TObject* Sender, TKaList* List, TKaDataObject* Item);
    // The context of the description editor's texts.
    int FTextEditorFrame1KaRichText1GetContext() const;

private:
    unsigned char FKind;
    unsigned char FStandard;
    bool FHall;
    bool FFlat;
    unsigned char FDecree = 16;
};

class TFBudovaFrame : public TFBudovaKindFrame {
public:
    explicit TFBudovaFrame(TComponent* AOwner) : TFBudovaKindFrame(AOwner, 0, 26, false, false) {}
};

class TFHalaFrame : public TFBudovaKindFrame {
public:
    explicit TFHalaFrame(TComponent* AOwner) : TFBudovaKindFrame(AOwner, 1, 25, true, false) {}
};
