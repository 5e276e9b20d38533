// TKaGrid, the library's data-bound grid: a List item of the owner's data
// object shown one element per row (rtSeq, rtSeqEditor with a trailing empty
// row for a new element), or fixed items as rows and columns (rtVector).
// Each column names a pattern control on the same owner (ColControls); the
// grid reads cell texts through hidden copies of the pattern and paints the
// cells as pictures of it (KaGridDraw).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kacomdef.h"
#include "Kalix/core/Kastring.h"
#include "Kalix/lists/KaCellEnable.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/StringList.h"

class TKaDataObject;
class TKaComboBox;
class TKaList;
class TScrollingWinControl;

enum eGridType : Byte { rtSeq = 0, rtVector = 1, rtSeqEditor = 2 };

typedef std::function<void(TObject* Sender, bool& Custom)> TKaGridGetDataEvent;
typedef std::function<void(TObject* Sender, int Col, int Row, eEnableCell& Enabled)> TKaGridEnableCellEvent;
typedef std::function<void(TObject* Sender, int Col, int Row, TKaComboBox* Combo)> TKaGridComboDropDownEvent;
typedef std::function<void(TObject* Sender, int Col, int Row)> TKaGridCellEvent;
typedef std::function<void(TObject* Sender, TKaDataObject* Src, TKaDataObject*& Dest)> TKaGridInsertLineEvent;
typedef std::function<void(TObject* Sender, TKaDataObject* Item, int Row, bool& Result)> TKaGridCanDeleteEvent;
typedef std::function<void(TObject* Sender, TKaDataObject* Item, int Row)> TKaGridDeleteLineEvent;
typedef std::function<void(TObject* Sender, int Col, int Row, const char*& Result)> TKaGridExprLabelEvent;
typedef std::function<void(TObject* Sender, int Col, int Row, Byte& Places)> TKaGridDecimalPlacesEvent;

// The kind of a column's pattern, as its kind code.
int GridPatternKind(TComponent* pattern);

class TKaGrid : public TStringGrid, public TKaNavigable {
public:
    static constexpr int AppendRow = 0x7FFFFFFF;

    explicit TKaGrid(TComponent* AOwner);
    ~TKaGrid() override;

    TKaGridGetDataEvent OnGetData;
    TKaGridEnableCellEvent OnEnableCell;
    TKaGridComboDropDownEvent OnComboDropDown;
    TKaGridCellEvent OnCtrlDelete;
    TKaGridInsertLineEvent OnInsertLine;
    TKaGridCanDeleteEvent OnCanDelete;
    TKaGridDeleteLineEvent OnDeleteLine;
    TKaGridExprLabelEvent OnGetExprLabelText;
    TKaGridDecimalPlacesEvent OnGetDecimalPlaces;
    TKaGridCellEvent OnButtonClicked;
    TKaGridCellEvent OnDataChanged;

    TWinControl* aaLeft = nullptr;
    TWinControl* aaRight = nullptr;
    TWinControl* aaUp = nullptr;
    TWinControl* aaDown = nullptr;
    eSkipOrder SkipOrder = soAlwaysAuto;
    bool AutoHeight = false;
    const AnsiString& Reference() const { return FReference; }
    void SetReference(const AnsiString& v) { FReference = v; }
    eGridType ReferenceType() const { return FReferenceType; }
    void SetReferenceType(eGridType v) { FReferenceType = v; }
    TStringList* ColControls() const { return FColControls.get(); }
    void SetColControls(TStrings* v);

    // The whole fill and the one-cell fill.
    void GetData();
    void FillCell(int col, int row);
    void SetCell(int col, int row, const AnsiString& text);
    void RepaintCell(int col, int row);
    void ComposeCellReference(AnsiString& ref, int col, int row);
    AnsiString GetCellReference(int col, int row);
    void SetColumnObjects();
    // The column's pattern (none before SetColumnObjects or without pattern).
    TComponent* ColumnObject(int col) const;
    virtual Byte AllowedCell(int col, int row);
    bool InsertLine(int row) { return InsertLine(nullptr, row); }
    bool InsertLine(TKaDataObject* data, int row);
    bool DeleteLine(int row);
    void ChangeData();
    void UpdateHeight();
    void DeleteRow(int ARow) override;

    // Moves of the current cell over editable cells.
    bool GoLeft(int col, int row);
    bool GoRight(int col, int row);
    bool GoUp(int col, int row);
    bool GoDown(int col, int row);
    bool GoTab(int col, int row);
    bool GoShiftTab(int col, int row);
    bool GoPageUp(int col, int row);
    bool GoPageDown(int col, int row);
    bool GoHome();
    bool GoEnd();
    bool GetTopActiveCell(TPoint* point);
    bool GetBottomActiveCell(TPoint* point);
    // Picks the editable cell nearest to y (in the parent's coordinates)
    // and puts the editor on it; the container is not used.
    bool SelectCellAtPosY(int y, TScrollingWinControl* container);
    // The same for the focus moves of the core (y in the grid's coordinates).
    void SelectCellAtPosY(int y) override { SelectCellAtPosY(y + Top(), nullptr); }

    // The live cell editor (KaGridEdit).
    bool NewSelection(int col, int row);
    bool ExecuteOldSelection(int col, int row);
    void GetData(int col, int row);
    bool SetData(int col, int row, const char* value = nullptr);
    bool SetData(const char* value, eSetOperation op) { return (void)op, SetData(Col(), Row(), value); }
    TKaWinControl* Editor() const { return FEditor; }

    // Whether row is the trailing empty row of an rtSeqEditor grid.
    bool IsTrailingRow(int row) const { return FReferenceType == rtSeqEditor && row == RowCount() - 1; }

    // The process-wide grid that last handed the focus on by a vertical move.
    static TKaGrid* LastNavigatedGrid();

protected:
    void Loaded() override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void WndProc(TMessage& Message) override;
    void DoExit() override;
    void DoEnter() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void TopLeftChanged() override;

private:
    TKaList* List();
    void SetSeqHeight();
    AnsiString PatternText(TKaWinControl* copy, int kind, const AnsiString& path);
    TKaWinControl* MakeCopy(TKaWinControl* pattern, int kind);
    void SetCurrent(int col, int row);
    int FirstEditableCol(int row);
    bool TakesInput(int col, int row);
    void CellAtOffset(int col, int row, int dy, int& c, int& r);
    void HandOverPress(TMouseButton Button, int X, int Y);
    void SelectRowOfPress(int row);
    void HandleSetFocus(HWND lost);
    void HandleCommand(TMessage& Message);
    void GridCommand(WPARAM command, LPARAM lParam);
    void DestroyEditor();
    TKaWinControl* FEditor = nullptr;
    TKaWinControl* FRetired = nullptr;

    AnsiString FReference;
    eGridType FReferenceType = rtSeq;
    std::unique_ptr<TStringList> FColControls;
    std::unique_ptr<std::vector<TComponent*>> FColumnObjects;
    int FEditorCol = 0, FEditorRow = 0;
    Byte FBusy = 0, FMouseFocus = 0, FScroll = 0;
};
