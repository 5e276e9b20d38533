// The frames of the simple special structures: the well, another building
// priced in another way and the demolition. Each binds the method's input
// data; the price is the method's calculation.
#pragma once

#include <vector>

#include "Kalix/controls/KaForm.h"

class TKaPageControl;
class TPanel;
class TTabSheet;
class TKaScrollBox;
class TKaGrid;
class TKaPanel;
class TKaLabel;
class TKaSelection;
class TKaDoubleEdit;
class TKaIntEdit;
class TKaCheckBox;
class TKaDataObject;
class TFKPFrame;
class TFKorekceKPFrame;
class TFKPamatkaFrame;
class TFOpotrebeniFrame;
class TFRadonFrame;
class TFVPodilFrame;
class TFTextEditorFrame;
class TFVynosAdminFrame;

// The tabs "Zatřídění" and "Popis" with the scroll box of the first.
class TFStructureFrameBase : public TKaMainFrame {
public:
    explicit TFStructureFrameBase(TComponent* AOwner);
    TKaPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TKaScrollBox* KaScrollBox1 = nullptr;
    TPanel* DescriptionHost = nullptr;
    // The description editor on "Popis" (the object's "Description").
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
    // The text-store context of the description; 0 unless the frame
    // answers its own.
    virtual int FTextEditorFrame1KaRichText1GetContext() const { return 0; }
    unsigned char SetUpDecree() const { return FDecree; }
    void AddRow(TControl* c) { FRows.push_back(c); }

    // Puts the shown rows and sub-frames back under each other in the
    // order they were made (a row shown again goes to its place).
    void Restack();

protected:
    void CreateWindowHandle(const TCreateParams& Params) override;
    TKaPanel* Row(const char* name, int height);
    // The row's panel grows and shrinks with the grid at its bottom (a grid
    // of the rows of a list, which grows by a row as one is added), so that
    // the grid's empty row for a new entry always shows.
    void GrowWithGrid(TKaPanel* panel, TKaGrid* grid);
    // A sub-frame bound by `hint`, placed in the scroll box below the rows
    // made so far.
    template <class T>
    T* SubFrame(const char* name, const char* hint)
    {
        auto* f = new T(this);
        f->SetName(name);
        f->Hint = hint;
        f->SetParent(KaScrollBox1);
        f->SetTop(FTop);
        f->SetAlign(alTop);
        FTop += f->Height();
        AddRow(f);
        return f;
    }
    int FTop = 0;
    std::vector<TControl*> FRows;
    unsigned char FDecree = 16;
};

class TFStudnaFrame : public TFStructureFrameBase {
public:
    explicit TFStudnaFrame(TComponent* AOwner);

    TKaPanel* TypPanel = nullptr;
    TKaSelection* KaSelection1 = nullptr;
    TKaPanel* HloubkaPanel = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaPanel* KombiPanel = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;
    TKaDoubleEdit* KaDoubleEdit3 = nullptr;
    TKaPanel* ProfilPanel = nullptr;
    TKaLabel* ProfilLabel = nullptr;
    TKaIntEdit* KaIntEdit3 = nullptr;
    TKaPanel* PumpyPanel = nullptr;
    TKaIntEdit* KaIntEdit4 = nullptr;
    TKaIntEdit* KaIntEdit5 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    TKaPanel* CerpadlaOpotPanel = nullptr;
    TKaCheckBox* KaCheckBox3 = nullptr;
    TKaPanel* CerpadlaValuePanel = nullptr;
    TKaIntEdit* KaIntEdit1 = nullptr;
    TKaIntEdit* KaIntEdit2 = nullptr;
    TKaIntEdit* KaIntEdit6 = nullptr;
    TKaLabel* OpotrebeniPumpLabel = nullptr;
    TKaPanel* VrtOpotPanel = nullptr;
    TKaCheckBox* KaCheckBox2 = nullptr;
    TKaPanel* VrtValuePanel = nullptr;
    TKaIntEdit* KaIntEdit7 = nullptr;
    TKaIntEdit* KaIntEdit8 = nullptr;
    TKaIntEdit* KaIntEdit9 = nullptr;
    TKaLabel* OpotrebeniKombiLabel = nullptr;

    TFKPamatkaFrame* FKPamatkaFrame1 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TFKorekceKPFrame* FKorekceKPFrame1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TFRadonFrame* FRadonFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;

    void UpdateFrame(Byte Decree) override;
    void KaSelection1ChangeData(TObject* Sender, int Value, bool FromLoaded);
    void KaSelection1SetParams(TObject* Sender);
    // which: 0 age, 1 remaining life, 2 total life edited; pumps or the
    // drilled part. Acts on the user's edits only: a loaded document shows
    // what is stored.
    void TripleChanged(bool pumps, int which, bool FromLoaded);
    int FTextEditorFrame1KaRichText1GetContext() const override { return 16; }

    // The age/life rule on the items of one triple: completes the two
    // items not edited and stores the wear. False when an empty value
    // ends it without writing.
    static bool ApplyTriple(TKaDataObject* data, const char* age, const char* remaining, const char* total,
                            const char* wear, int which);

private:
    void ShowWear(bool pumps);
};

class TFJinaStavbaFrame : public TFStructureFrameBase {
public:
    explicit TFJinaStavbaFrame(TComponent* AOwner);
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;
    TKaDoubleEdit* KaDoubleEdit3 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;
    // Says which entries the decree in force does not apply.
    TKaLabel* UnappliedLabel = nullptr;
    TKaPanel* FKaPanel1 = nullptr;
    TFKPamatkaFrame* FKPamatkaFrame1 = nullptr;
    TFKPFrame* FKPFrame1 = nullptr;
    TFKorekceKPFrame* FKorekceKPFrame1 = nullptr;
    TFOpotrebeniFrame* FOpotrebeniFrame1 = nullptr;
    TFVynosAdminFrame* FVynosAdminFrame1 = nullptr;
    TFRadonFrame* FRadonFrame1 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    void UpdateFrame(Byte Decree) override;
    int FTextEditorFrame1KaRichText1GetContext() const override { return 12; }
};

class TFDemoliceFrame : public TFStructureFrameBase {
public:
    explicit TFDemoliceFrame(TComponent* AOwner);
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;
    TFVPodilFrame* FVPodilFrame1 = nullptr;
    void UpdateFrame(Byte Decree) override;
    int FTextEditorFrame1KaRichText1GetContext() const override { return 11; }
};
