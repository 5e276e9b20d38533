// The editing frame of the bank's market comparison: the areas of the valued
// property, the coefficient definitions, the comparable properties, the
// comparison kind and the resulting unit price and value.
//
// The variant's frame factory creates it (SetPorovTrhFrameCreator is filled
// when this library starts). One comparable is edited in the comparable
// dialog, which the bank's pages supply through ComparableDialogOpener();
// until then the comparables are edited in the sheet.
#pragma once

#include <functional>
#include <string>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kastring.h"

class TFTextEditorFrame;
class TKaButton;
class TKaPageControl;
class TKaScrollBox;
class TTabSheet;
class TKaCheckBox;
class TKaDoubleEdit;
class TKaLabel;
class TKaMethod;
class TKaPanel;
class TKaRichText;
class TKaReview;
class TKaSelection;
class TKaSheet;
class TKaList;
class TKaDataObject;
struct SelItem;

// The text-store context of the frame's rich texts.
constexpr unsigned short kPorovTrhTextContext = 504;


class TFPorovTrhFrame : public TKaMainFrame, public TKaComputedFigures {
public:
    explicit TFPorovTrhFrame(TComponent* AOwner);
    ~TFPorovTrhFrame() override;

    // Layout by property group.
    void UpdateFrame(Byte Decree) override;
    void SetFutureMode(bool future);
    // Shows the areas, the comparables' prices and the results as the
    // estimate computed them (after the frame's edits and the others').
    void ShowComputed() override;
    // Lays the panels out for the comparison kind and re-reads the values.
    void ApplyComparisonKind(unsigned char kind);

    // The method being edited (set by the frame factory before creation).
    TKaMethod* Method() const { return FMethod; }
    unsigned char PropertyGroup() const { return FGroup; }
    unsigned char CoefficientCount() const { return FCoefficientCount; }
    bool FutureMode() const { return FFuture; }
    // The kinds offered: only "na základě užitné plochy" with "External".
    const SelItem* KindChoices() const;

    // Opens the comparable dialog on a comparable (property group, kind,
    // frame); empty: the comparable is edited in the sheet.
    typedef std::function<void(TKaDataObject* comparable, unsigned char group, unsigned char kind,
                               TFPorovTrhFrame* frame)>
        TComparableDialogOpener;
    static TComparableDialogOpener& ComparableDialogOpener();
    // Whether the bank option "External" is set; empty: the shell's option
    // group 9 answers.
    static std::function<bool()>& ExternalOption();
    // The shell's speller: non-zero marks a misspelt word (code page 1250);
    // empty: no spelling check.
    static std::function<int(const std::string& word)>& SpellCheckWord();

    // Controls (names as in the form): the tab "Zatřídění" with its scroll
    // box of panels, and the tab "Popis", which is not shown.
    TKaPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TKaScrollBox* KaScrollBox1 = nullptr;
    TKaPanel* KaPanel9 = nullptr;
    TKaLabel* KaLabel9 = nullptr;
    TKaSelection* KaSelection1 = nullptr;
    TKaPanel* KaPanel2 = nullptr;
    TKaLabel* KaLabel4 = nullptr;
    TKaDoubleEdit* KaDoubleEdit1 = nullptr;  // Plocha
    TKaLabel* KaLabel2 = nullptr;
    TKaDoubleEdit* KaDoubleEdit2 = nullptr;  // Vymera
    TKaLabel* KaLabel3 = nullptr;
    TKaDoubleEdit* KaDoubleEdit3 = nullptr;  // Zastavena plocha
    TKaLabel* KaLabel5 = nullptr;
    TKaDoubleEdit* KaDoubleEdit4 = nullptr;  // OP
    TKaCheckBox* KaCheckBox2 = nullptr;      // Plochy automaticky
    TKaLabel* KaUnit1 = nullptr;             // the units beside the four areas
    TKaLabel* KaUnit2 = nullptr;
    TKaLabel* KaUnit3 = nullptr;
    TKaLabel* KaUnit4 = nullptr;
    TKaPanel* KaPanel4 = nullptr;
    TKaPanel* KaPanel5 = nullptr;
    TKaSheet* KaSheet1 = nullptr;  // Koeficienty
    TKaPanel* KaPanel8 = nullptr;
    TKaPanel* KaPanel6 = nullptr;
    TKaSheet* KaSheet2 = nullptr;  // Seznam
    TKaPanel* KaPanel7 = nullptr;
    TKaButton* AddButton = nullptr;
    TKaButton* AddDBButton = nullptr;
    TKaButton* DelButton = nullptr;
    TKaButton* EditButton = nullptr;
    TKaDoubleEdit* KaDoubleEdit8 = nullptr;  // VK1
    TKaDoubleEdit* KaDoubleEdit9 = nullptr;  // VK2
    TKaPanel* KaPanel1 = nullptr;
    TKaDoubleEdit* KaDoubleEdit10 = nullptr;  // JCena (kind 3)
    TKaDoubleEdit* KaDoubleEdit11 = nullptr;  // value (kind 3)
    TKaPanel* KaPanel12 = nullptr;
    TKaCheckBox* KaCheckBox1 = nullptr;      // IsJCenaManual
    TKaDoubleEdit* KaDoubleEdit6 = nullptr;  // JCena
    TKaDoubleEdit* KaDoubleEdit7 = nullptr;  // value
    TKaPanel* KaPanel10 = nullptr;           // justification
    TKaRichText* KaRichText2 = nullptr;      // Zduvodneni
    TFTextEditorFrame* FTextEditorFrame1 = nullptr;
    TKaRichText* KaRichText1 = nullptr;  // RTFPopis, of FTextEditorFrame1
    TKaPanel* KaPanel11 = nullptr;
    TKaDoubleEdit* KaDoubleEdit5 = nullptr;  // value by word
    TKaPanel* KaPanel13 = nullptr;
    TKaButton* Add2DBButton = nullptr;

    // The commands of the sheets and buttons.
    bool InsertCoefficient();
    bool DeleteCoefficient(int index);
    void AddComparable();
    void EditComparable(int line);
    void DeleteComparable(int line);
    // A comparable's dialog closed: the edit's notification.
    void ComparableEdited();
    // The same after the comparable's dialog was saved: the list takes the
    // focus on the comparable's line, so that the window comes back there.
    void ComparableEdited(TKaDataObject* comparable);

    // The method the next frame edits (the factory sets it).
    static void SetPendingMethod(TKaMethod* method);

private:
    TKaDataObject* Input() const;
    TKaReview* Review() const;
    void AreasAutomatic(bool automatic);
    void Relayout();

    TKaMethod* FMethod = nullptr;
    unsigned char FGroup = 0;
    unsigned char FCoefficientCount = 0;
    bool FFuture = false;

    // The constructor's parts, one panel each, called in the order the
    // controls are made.
    void buildKindPanel(TWinControl* box);
    void buildAreasPanel(TWinControl* box);
    void buildCoefficientsPanel(TWinControl* box);
    void buildComparablesPanel(TWinControl* box);
    void buildComparableButtons(TWinControl* box);
    void buildPricePanels(TWinControl* box);
    void buildJustificationPanel(TWinControl* box);
    void buildResultPanels(TWinControl* box);
};


