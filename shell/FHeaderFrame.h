// The header of the object window and of the multi-building item dialog:
// the object's name, its title deed (review part), the valuation method and
// the method's variant, bound to the object's record.
#pragma once

#include <cstddef>

#include "Kalix/controls/KaForm.h"

class TKaPanel;
class TKaLabel;
class TKaStringEdit;
class TKaSelection;
class TKaCheckBox;
class TKaMethod;
class TKaObject;
class TKaReview;
struct SelItem;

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

// Choice tables of the header's selections (and of other pickers whose texts
// are copies): a copied text, and the eraser that frees such a table.
char* CopyChoiceText(const char* text, std::size_t length);
void EraseCopiedChoices(TObject* Sender, SelItem* table);
// The review's parts: key the part's "Id", then "Pro všechny části" (0xABCD);
// or, by position, key the part's position and no such row. Texts copied.
SelItem* HeaderPartChoices(TKaReview* review, bool byPosition);
// The object's methods by position, captioned by their descriptors (texts
// not copied).
SelItem* HeaderMethodChoices(TKaObject* object);
// The method's variant choices on the selection: the descriptor's own table
// (not the selection's to free), or the variants the review has not
// disabled, by position (a table the selection frees).
void SetHeaderVariantChoices(TKaSelection* selection, TKaMethod* method);
