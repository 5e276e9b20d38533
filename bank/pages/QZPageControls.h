// What the bank estimate's pages share when they build their controls in
// code and write derived items: labels, amount fields, panels, and writes
// that leave an item alone when it already holds the value (an unedited,
// consistent estimate stays as it was).
#pragma once

#include <initializer_list>
#include <vector>

#include "Kalix/core/Kadataobject.h"

class TComponent;
class TWinControl;
class TKaLabel;
class TKaPanel;
class TKaDoubleEdit;
class TKaReview;
class TControl;
class TKaSheet;
class TKaGroupBox;
class TKaCheckBox;
class TKaStringEdit;

namespace qzpage {

TKaLabel* Label(TComponent* owner, TWinControl* parent, const char* name, const char* text, int x, int y, int w);
TKaLabel* Heading(TComponent* owner, TWinControl* parent, const char* name, const char* text, int x, int y, int w);
TKaPanel* Panel(TComponent* owner, TWinControl* parent, const char* name, int x, int y, int w, int h);
// A field of a Double item: decimals as given, right-aligned; read-only
// fields are disabled.
TKaDoubleEdit* Amount(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y, int w,
                      int decimals = 0, bool readOnly = false);

// A group of radio buttons side by side on a Byte item, one per key and
// text; the group may be left unchecked.
struct Radio {
    int Key;
    const char* Text;
    int Width;
};
TKaGroupBox* RadioRow(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y,
                      std::initializer_list<Radio> buttons);
TKaCheckBox* Check(TComponent* owner, TWinControl* parent, const char* name, const char* item, const char* text,
                   int x, int y, int w);
TKaStringEdit* StringField(TComponent* owner, TWinControl* parent, const char* name, const char* item, int x, int y, int w);

// The columns of a sheet: caption (also the column's name), item, kind,
// width, alignment of the contents.
struct SheetColumn {
    const char* Caption;
    const char* Item;
    int Type;  // a TGridColumnType
    int Width;
    int Align;  // a TAlignment
};
void AddColumns(TKaSheet* sheet, std::initializer_list<SheetColumn> columns);

// Places the shown panels one below the other from the top and answers the
// height they take.
int StackPanels(const std::vector<TKaPanel*>& order);
// The panels of the order that are shown.
std::vector<TKaPanel*> ShownOf(const std::vector<TKaPanel*>& order);

// Re-reads the cells of a sheet's line (their editors on the active line,
// enabled as the sheet's owner answers) and lets the sheet paint them with
// its next paint: painting the sheet at once for each cell costs more than
// an edit may take.
void RefreshCells(TKaSheet* sheet, int row, std::initializer_list<int> columns);

// Same value: both without a value, or equal numbers.
bool SameValue(double a, double b);
// Writes the Double item only where it holds another value; true when it
// wrote.
bool SetDouble(TKaDataObject* data, const char* path, double value);
// The Double item, or no value (NaN) where the data has no such item.
double Double(TKaDataObject* data, const char* path);

// The review of the window that holds the control (none outside one).
TKaReview* ReviewOf(TControl* control);

}  // namespace qzpage
