// The header of the object window and of the multi-building item dialog:
// the object's name, its title deed (review part), the valuation method and
// the method's variant, bound to the object's record.
#pragma once

#include "Kalix/controls/KaForm.h"

class TKaPanel;
class TKaLabel;
class TKaStringEdit;
class TKaSelection;
class TKaCheckBox;
class TKaMethod;

class TFHeaderFrame : public TKaFrame {
public:
    explicit TFHeaderFrame(TComponent* AOwner);

    TKaPanel* KaPanel1 = nullptr;
    TKaPanel* KaPanel2 = nullptr;
    TKaLabel* NameLabel = nullptr;
    TKaStringEdit* KaStringEdit1 = nullptr;
    TKaLabel* LVLabel = nullptr;
    TKaSelection* LVSelection = nullptr;
    TKaLabel* MetLabel = nullptr;
    TKaSelection* MetSelection = nullptr;
    TKaLabel* VarLabel = nullptr;
    TKaSelection* VarSelection = nullptr;
    TKaCheckBox* UsedCheckBox = nullptr;

    // Shows, hides and places the controls for the method (none: no method).
    void SetMethod(TKaMethod* method, bool showName);
    void UpdateFrame(int A, int B) override;
    // Re-asks the variant table, places the variant pair and, when not
    // loading, re-reads the variant choice.
    void MetSelectionChangeData(TObject* Sender, int Value, bool FromLoaded);
    int LastUpdateValue() const { return FUpdateValue; }

private:
    void PlaceVariantPair();
    int FUpdateValue = 0;
};
