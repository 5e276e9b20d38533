// The outdoor-works frame: the item of the decree's outdoor-works table,
// its quantity and unit price; the unit, price and usual life come from the
// table when the user picks an item.
#pragma once

#include <memory>

#include "frames/buildings/FStudnaFrame.h"

class TKaExpEdit;
class TKaStringEdit;
class TFNedostavbaFrame;
struct SelItem;

class TFUpravaFrame : public TFStructureFrameBase {
public:
    explicit TFUpravaFrame(TComponent* AOwner);
    ~TFUpravaFrame() override;

    TKaSelection* KaSelection1 = nullptr;
    TKaLabel* VymeraLabel = nullptr;
    TKaExpEdit* VymeraExpEdit = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaLabel* JCLabel = nullptr;
    TKaPanel* JednotkaPanel = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaLabel* StariLabel = nullptr;

    TFKPamatkaFrame* FKPamatkaFrame1 = nullptr;
    TFNedostavbaFrame* FNedostavbaFrame1 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TFKorekceKPFrame* FKorekceKPFrame1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TFRadonFrame* FRadonFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;

    void UpdateFrame(Byte Decree) override;
    void KaSelection1SetParams(TObject* Sender);
    // The user's choice takes the table's unit price; a loaded document
    // keeps its stored price.
    void KaSelection1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    int FTextEditorFrame1KaRichText1GetContext() const override { return 15; }

private:
    // The quantity's and the price's unit: the table's, or for the items
    // "other" the unit the valuer typed under "Jednotka:".
    void ShowUnit();

    std::unique_ptr<SelItem[]> FChoices;
    unsigned FUnit = 0;
};
