// Building the bank pages' controls in code: labels, bound check boxes (on
// a bit of a Dword where asked), year fields, choice fields, radio groups
// laid out in one row, and what a flat type writes into its rooms, kitchens
// and kitchenette fields.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "Kalix/core/Kadefs.h"
#include "bank/pages/QZPageControls.h"

class TComponent;
class TWinControl;
class TKaLabel;
class TKaCheckBox;
class TKaIntEdit;
class TKaGroupBox;
class TKaSelection;
class TKaPanel;
class TKaDataObject;
class TControl;

namespace qzcontrols {

// The choice tables the bank's pages share: orientation of the main rooms
// (0 "J" ... 7 "Z"), the use of a property (1 "ano", 2 "ne", 3 "pouze z"),
// yes or no (1 "ano", 0 "ne") and the kind of house (0 "volně stojící", 1
// "řadová vnitřní", 2 "řadová krajní"). Static, not to be freed.
SelItem* Orientations();
SelItem* UseChoices();
SelItem* YesNo();
SelItem* HouseKinds();

TKaPanel* Panel(TComponent* owner, TWinControl* parent, const char* name, int width, int height);
// The label is the pages' own.
using qzpage::Label;
// A check box with its text on the right; bit >= 0 binds one bit of a Dword.
TKaCheckBox* Check(TComponent* owner, TWinControl* parent, const char* name, const char* text, const char* item,
                   int bit, int x, int y, int w);
// A year field (Dword, no thousands separator) within the bounds.
TKaIntEdit* Year(TComponent* owner, TWinControl* parent, const char* name, const char* item, int min, int max, int x,
                 int y);
// A choice field on a static table (none: the field has no table).
TKaSelection* Choice(TComponent* owner, TWinControl* parent, const char* name, const char* item, SelItem* table, int x,
                     int y, int w);
// A choice field on a code book of the bank (looked up when opened).
TKaSelection* BookChoice(TComponent* owner, TWinControl* parent, const char* name, const char* item, int book, int x,
                         int y, int w);
// A radio group with one button per table entry, in one row.
TKaGroupBox* RadioRow(TComponent* owner, TWinControl* parent, const char* name, const SelItem* table, int x, int y,
                      int itemWidth);

// Writes the rooms, kitchens and kitchenette of a flat type through their
// fields (each an undoable edit).
void WriteFlatLayout(std::uint32_t flatType, TKaIntEdit* rooms, TKaIntEdit* kitchens, TKaCheckBox* kitchenette);

// The complete reconstruction's box changed: unticked by the user, its year
// becomes no value (-1); the year's label and field follow the box.
void CompleteReconstructionChanged(TKaDataObject* data, const char* yearItem, TKaIntEdit* year, TControl* yearLabel,
                                   bool ticked, bool fromLoaded);
// The partial reconstruction's box changed: unticked by the user, the
// reconstruction bits become 0 and the partial year no value; the bit boxes
// and the other controls follow the box.
void PartialReconstructionChanged(TKaDataObject* data, const char* bitsItem, const char* yearItem,
                                  std::initializer_list<TKaCheckBox*> bits, TKaIntEdit* year,
                                  std::initializer_list<TControl*> others, bool ticked, bool fromLoaded);

}  // namespace qzcontrols
