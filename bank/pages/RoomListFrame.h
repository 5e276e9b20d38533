// What the two room frames share: the sheet of rooms (area type, name with
// its menu of suggestions, area formula and its value, coefficient, counted
// area), the help icon and the totals shown as the estimate computes them
// after every change of the rows.
// TFJednotkyFrame lists the rooms of a flat, TFMistnostiFrame those of one
// floor.
#pragma once

#include <memory>

#include "Kalix/controls/KaForm.h"
#include "Kalix/core/Kadefs.h"

class TKaSheet;
class TKaLabel;
class TImage;
class TPopupMenu;
class TKaDataObject;

// The help on counted areas in the program folder, and the box shown when
// it cannot be opened.
extern const char* const kRoomAreasHelpFile;
extern const char* const kRoomAreasHelpError;

class TFRoomListFrame : public TKaFrame, public TKaComputedFigures {
public:
    explicit TFRoomListFrame(TComponent* AOwner);
    ~TFRoomListFrame() override;

    TKaSheet* JednotkySheet = nullptr;
    TImage* Image1 = nullptr;        // the help icon
    TPopupMenu* PopupMenu1 = nullptr;  // the room names of the row's type

    // The sheet's columns.
    enum { colType, colName, colNames, colArea, colResult, colCoefficient, colCounted };

    // Counted-area mode: coefficients from the area type, not editable.
    bool Counted() const { return FCounted; }
    // Fills the name menu for a row (the suggestions of its type).
    void BuildNameMenu(int Row);
    // The row the name menu writes to.
    int NameMenuRow() const { return FMenuRow; }
    // Opens the help on counted areas.
    void Image1Click(TObject* Sender);
    // A row changed in a column: the row's coefficient and counted area
    // follow its type, area and coefficient (the sheet then tells the edit,
    // and the estimate computes the totals).
    void SheetDataChanged(int Row, int Col);
    // Shows the totals of the list and every row's counted area as the
    // estimate computed them (the allowance for balconies may give a row
    // less than its own area).
    void ShowComputed() override;
    virtual void ShowTotals() = 0;

protected:
    // The sheet on the list of rooms, at its place; maxArea 0 for none.
    void BuildSheet(TWinControl* Parent, const char* Caption, int X, int Y, int W, int H, double MaxArea);
    // The help icon at its place.
    void BuildHelpIcon(TWinControl* Parent, int X, int Y);
    // Sets the counted-area mode and the choice table of the types.
    void SetTypes(bool Counted, SelItem* Types);
    // The names offered for a row before a type is chosen (none: the row's
    // type decides).
    const std::vector<const char*>* FDefaultNames = nullptr;
    TKaDataObject* Row(int Row) const;
    // Repaints the counted area of a row.
    void RepaintCounted(int Row);

private:
    bool FCounted = false;
    SelItem* FTypes = nullptr;
    int FMenuRow = -1;
    bool FTypeChosen = false;
};
