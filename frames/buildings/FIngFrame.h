// The engineering-structure frame: main structure or accessory, the kind,
// object and construction of the decree's engineering table, the unit price
// taken from the table when the user chooses (a stored price stays when the
// document is opened), the quantity and the adjustment sub-frames.
#pragma once

#include <memory>

#include "frames/buildings/FStudnaFrame.h"

class TKaExpEdit;
class TUnitLabel;
struct SelItem;

class TFIngFrame : public TFStructureFrameBase {
public:
    explicit TFIngFrame(TComponent* AOwner);
    ~TFIngFrame() override;

    TKaSelection* IngMainSelection = nullptr;
    TKaSelection* IngSelection1 = nullptr;
    TKaLabel* IngLabel1 = nullptr;
    TKaSelection* IngSelection2 = nullptr;
    TKaLabel* IngLabel2 = nullptr;
    TKaSelection* IngSelection3 = nullptr;
    TKaPanel* HloubkaPanel = nullptr;
    TKaLabel* IngLabel3 = nullptr;
    TKaDoubleEdit* IngDoubleEdit1 = nullptr;
    TKaLabel* IngLabel4 = nullptr;
    TKaCheckBox* KaCheckBox13 = nullptr;
    TKaDoubleEdit* IngCena = nullptr;
    TUnitLabel* IngLabel = nullptr;
    TKaExpEdit* KaExpEdit9 = nullptr;

    TFKPamatkaFrame* FKPamatkaFrame1 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TFKorekceKPFrame* FKorekceKPFrame1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TFRadonFrame* FRadonFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;

    void UpdateFrame(Byte Decree) override;
    int FTextEditorFrame1KaRichText1GetContext() const override { return 10; }

    void IngMainSelectionSetParams(TObject* Sender);
    void IngMainSelectionChangeData(TObject* Sender, int Value, bool FromLoaded);
    void IngSelection1SetParams(TObject* Sender);
    void IngSelection1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void IngSelection2SetParams(TObject* Sender);
    void IngSelection2ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void IngSelection3SetParams(TObject* Sender);
    void IngSelection3ChangeData(TObject* Sender, int Value, bool FromLoaded);
    // A caption's new width moves the selection beside it.
    void IngLabel1AutoWidth(TObject* Sender, DWORD Width);
    void IngLabel2AutoWidth(TObject* Sender, DWORD Width);

private:
    unsigned char Decree() const;
    std::int64_t Stored(const char* item) const;
    // Gives the object and construction selections the lists of the stored
    // kind and object (the replaced lists are freed).
    void SetObjectList();
    void SetConstructionList();
    void TakeUnitPrice();
    void FitCaption(TKaLabel* label, TKaSelection* beside);
    std::unique_ptr<SelItem[]> FKinds;
    std::unique_ptr<SelItem[]> FObjects;
    std::unique_ptr<SelItem[]> FConstructions;
};
