// The cemetery-structure frame: a grid of the cemetery constructions whose
// unit price comes from the cemetery price table when the kind or material
// of a row changes, the installation surcharge and the price of the
// cemetery equipment, with the adjustment sub-frames.
#pragma once

#include "Kalix/lists/KaCellEnable.h"
#include "frames/buildings/FStudnaFrame.h"

class TKaGrid;
class TKaExpEdit;
class TKaStringEdit;
struct SelItem;

class TFHrbitovFrame : public TFStructureFrameBase {
public:
    explicit TFHrbitovFrame(TComponent* AOwner);

    TKaGrid* KaGrid1 = nullptr;
    TKaSelection* KaSelection1 = nullptr;
    TKaSelection* KaSelection2 = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaExpEdit* KaExpEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;

    TFKPamatkaFrame* FKPamatkaFrame1 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TFKorekceKPFrame* FKorekceKPFrame1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TFRadonFrame* FRadonFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;

    void UpdateFrame(Byte Decree) override;
    int FTextEditorFrame1KaRichText1GetContext() const override { return 13; }

    void KaGrid1GetData(TObject* Sender, bool& Custom);
    void KaGrid1EnableCell(TObject* Sender, int Col, int Row, eEnableCell& Enabled);
    void KaGrid1DataChanged(TObject* Sender, int Col, int Row);
    void KaGrid1GetExprLabelText(TObject* Sender, int Col, int Row, const char*& Result);
    void KaSelection1SetParams(TObject* Sender);
    void KaSelection2SetParams(TObject* Sender);
    void KaCheckBox1ChangeData(TObject* Sender, bool Value, bool FromLoaded);

    // The row index an editor's item path names ("H konstrukce.#3.Material"
    // → 3); -1 without "#" or a number.
    static int RowOfPath(const AnsiString& path);

private:
    TKaDataObject* RowData(int row);
};
