// TKaSheet: the library's own editor of a list of records, drawn like a
// small spreadsheet.
//
// The sheet is bound by its Reference to a List item of its owner's data
// object. Every element of the list is one line; below the last one a fixed
// extra line invites the user to add an element. Every column names, by its
// own Reference, one item inside the element, so the cell of line 3 in the
// column "Plocha" of a sheet on "Mistnosti" reads "Mistnosti.#3.Plocha".
//
// One line at a time is in edit mode (the active line): its cells borrow the
// column editors, ordinary data-bound controls of the library, which write
// their items themselves. All other lines are only drawn. The sheet moves
// elements in the list (insert, copy, delete, move, cut, paste through the
// object clipboard) and keeps lines and list in step.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Kalix/controls/KaCodeBookProvider.h"
#include "Kalix/controls/KaWinControl.h"
#include "Kalix/core/Kadefs.h"
#include "Kalix/lists/KaCellEnable.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

class TKaSheet;
class TGridLine;
class TGridCell;
class TKaDataObject;
class TKaDataClass;
class TKaDataClassObject;
class TKaList;
class TKaMultiLineEdit;
class TMemoryStream;

enum TGridColumnType {
    gctAuto, gctStatic, gctCheck, gctSelection, gctEdit, gctExprResult, gctExpression, gctImage, gctButton, gctMemo
};
enum TGridLineMode { glmEdit, glmView };
enum TSheetVisualStyle { svsNone, svsTable, svsGrid };
enum TSheetExtraLineStyle { elsTable, elsGrid, elsFirstGrid, elsAutomatic };

// Metrics of the sheet at a number of pixels per inch.
int SheetControlHeight(int PixelsPerInch);  // the standard control height: 20 at 96
int SheetButtonHeight(int PixelsPerInch);   // 22 at 96
// The screen's pixels per inch.
int SheetPixelsPerInch();

// ---------------------------------------------------------------------------
// Columns

class TGridColumns;

class TGridColumn : public TObject {
public:
    explicit TGridColumn(TGridColumns* Collection);
    ~TGridColumn() override;
    TGridColumn(const TGridColumn&) = delete;
    TGridColumn& operator=(const TGridColumn&) = delete;

    TAlignment CaptionAlignment() const { return FCaptionAlignment; }
    void SetCaptionAlignment(TAlignment v);
    TAlignment ContentAlignment() const { return FContentAlignment; }
    void SetContentAlignment(TAlignment v);
    const AnsiString& Caption() const { return FCaption; }
    void SetCaption(const AnsiString& v);
    const AnsiString& Reference() const { return FReference; }
    void SetReference(const AnsiString& v);
    TGridColumnType ColumnType() const { return FColumnType; }
    void SetColumnType(TGridColumnType v) { FColumnType = v; }
    int Width() const { return FWidth; }
    void SetWidth(int w);
    AnsiString Name;
    AnsiString StaticText;
    int ImageIndex = -1;
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    bool VisibleInExtraLine = true;
    bool UseNrSeparator = true;
    int IntFixedDigits = 0;
    int DblDecimalPlaces = 0;
    bool DblDecimalPlacesFixed = false;
    bool SelEraseData = false;
    bool SelAlwaysChange = false;
    bool AllowedNaN = false;
    bool Enabled = true;
    int HeaderColSpan = 0;
    double MinValue() const { return FMinValue; }
    void SetMinValue(double v);
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double v);

    // The column's position in its collection.
    int Index() const;
    TKaSheet* Sheet() const;
    // The edit control the cells of the active line borrow; none until the
    // sheet's first paint at run time and none for display-only columns.
    TKaWinControl* EditControl() const { return FEditControl; }
    // The x from which the column's cells are laid out.
    int Left() const { return FLeft; }
    void SetLeft(int v) { FLeft = v; }
    // The type code of the column's item in the list's element class; 0 when
    // it cannot be found.
    unsigned char DataType() const { return FDataType; }

    void DetermineDataType();
    void CreateEditControl();
    // The handlers the column lends to its selection and button editors.
    void SelSetParams(TObject* Sender);
    void ButtonClick(TObject* Sender);

    void Assign(const TGridColumn* Source);
    void AssignTo(TGridColumn* Dest) const;

private:
    friend class TGridColumns;
    friend class TKaSheet;
    void RepaintSheet();
    TGridColumns* FCollection;
    TAlignment FCaptionAlignment = taLeftJustify;
    TAlignment FContentAlignment = taLeftJustify;
    AnsiString FCaption;
    AnsiString FReference;
    TGridColumnType FColumnType = gctAuto;
    int FWidth = 50;
    bool FVisible = true;
    double FMinValue = 0;
    double FMaxValue = 0;
    TKaWinControl* FEditControl = nullptr;
    int FLeft = 0;
    unsigned char FDataType = 0;
    // The data type was determined and the editor made by the sheet.
    bool FTyped = false;
};

// The ordered, owning collection of a sheet's columns.
class TGridColumns : public TObject {
public:
    explicit TGridColumns(TKaSheet* Sheet);
    ~TGridColumns() override;
    TGridColumns(const TGridColumns&) = delete;
    TGridColumns& operator=(const TGridColumns&) = delete;

    TKaSheet* Sheet() const { return FSheet; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // A new column at the end; then the sheet repaints.
    TGridColumn* Add();
    // The column at index, none out of range.
    TGridColumn* GetItem(int index) const;
    // Assigns the column into position index when it is in range.
    void SetItem(int index, const TGridColumn* Column);
    // The columns of the source (its sheet reference is taken over).
    void Assign(const TGridColumns* Source);
    void Clear();
    int IndexOf(const TGridColumn* Column) const;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { if (FUpdateCount > 0) --FUpdateCount; }
    // The lefts of the column at index and all after it, from the widths.
    void RecomputeLefts(int index);

private:
    TKaSheet* FSheet;
    std::vector<std::unique_ptr<TGridColumn>> FItems;
    int FUpdateCount = 0;
};

// ---------------------------------------------------------------------------
// Lines and cells

class TGridCell : public TObject {
public:
    TGridCell(TGridLine* Line, TGridColumn* Column);
    ~TGridCell() override;
    TGridCell(const TGridCell&) = delete;
    TGridCell& operator=(const TGridCell&) = delete;

    // The column's index.
    int Index() const;
    TGridLine* Line() const { return FLine; }
    TGridColumn* Column() const { return FColumn; }

    const AnsiString& Text() const { return FText; }
    // Fires OnCellSetText, then stores the (possibly changed) text.
    void SetText(const AnsiString& text);
    // The item path of the cell on a line: the sheet's Reference, ".#", the
    // line index, "." and the column's Reference; empty for a column
    // without Reference.
    AnsiString FullReference(int LineIndex) const;
    // The borrowed editor's Reference becomes the path for that line.
    void SetFullReference(int LineIndex);

    AnsiString FormatIntValue(long long Value, unsigned char DataType, bool NoValueAllowed) const;
    AnsiString FormatDblValue(double Value) const;
    // Sets the cell's Text from its item and answers the height the cell
    // needs (0: the line's standard height suffices).
    int SetTextComputeMinHeight(TGridLineMode LineMode);
    void Paint(int X, int Y, TGridLineMode LineMode, int Col, bool Enabled);

    TKaWinControl* Editor() const { return FEditor; }
    void SetEditor(TKaWinControl* v) { FEditor = v; }
    bool OwnText() const { return FOwnText; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int v) { FImageIndex = v; }
    unsigned char DataType() const { return FDataType; }
    bool CheckValue() const { return FCheckValue; }
    bool SingleLine() const { return FSingleLine; }
    bool MultiLine() const { return FMultiLine; }
    int TextHeight() const { return FTextHeight; }
    TBitmap* Picture() const { return FPicture.get(); }

private:
    friend class TKaSheet;
    friend class TGridLine;
    friend class TGridColumn;
    TKaSheet* Sheet() const;
    // The choice texts of selection cells.
    AnsiString ChoiceText(TKaDataObject* Data, const char* Path, int Row);
    AnsiString BookCodeText(TKaDataObject* Data, const char* Path, int Row);

    TGridLine* FLine;
    TGridColumn* FColumn;
    AnsiString FText;
    TKaWinControl* FEditor = nullptr;
    bool FOwnText = false;
    int FImageIndex = -1;
    unsigned char FDataType = 0;
    bool FCheckValue = false;
    bool FSingleLine = false;
    bool FMultiLine = false;
    bool FSelectionCell = false;
    std::unique_ptr<TBitmap> FPicture;
    int FTextHeight = 0;
};

class TGridLine : public TObject {
public:
    TGridLine(TKaSheet* Sheet, TGridLineMode Mode);
    ~TGridLine() override;
    TGridLine(const TGridLine&) = delete;
    TGridLine& operator=(const TGridLine&) = delete;

    TKaSheet* Sheet() const { return FSheet; }
    int Index() const { return FIndex; }
    bool IsExtraLine() const;
    int Top() const { return FTop; }
    int Height() const { return FHeight; }
    void SetHeight(int v) { FHeight = v; }
    TGridLineMode Mode() const { return FMode; }
    void SetMode(TGridLineMode Mode) { SetMode(Mode, false); }
    // Switches the line between view and edit mode; with KeepUnsaved a
    // pending editor value is not written while the editor is given back.
    void SetMode(TGridLineMode Mode, bool KeepUnsaved);
    int CellCount() const { return static_cast<int>(FCells.size()); }
    TGridCell* Cell(int index) const;
    // The column index stored in the control when it serves this sheet, else -1.
    int IndexOfCellByControl(TKaWinControl* Control) const;
    // The item type of the cell of column col on this line (and its path).
    unsigned char GetDataTypeOfCell(int Col, AnsiString& Path) const;
    void Paint(int Top);
    // Gives the line its top and the columns their lefts without drawing
    // (a line outside the area being painted).
    void Place(int Top);

private:
    friend class TKaSheet;
    friend class TGridColumn;
    void PaintPrototypeRow(int Top);
    // Calls Visit(cell, x) for every cell of a visible column that fits the
    // sheet's width, x its left, and gives the column that left.
    template <class F>
    void EachShownCell(F&& Visit);
    TKaSheet* FSheet;
    int FIndex = 0;
    int FTop = 0;
    int FHeight;
    TGridLineMode FMode = glmView;
    std::vector<std::unique_ptr<TGridCell>> FCells;
};

// ---------------------------------------------------------------------------
// Events

typedef std::function<void(TObject* Sender, int Row, int Col, const AnsiString& ColName, SelItem*& Table)>
    TSheetSelectionParamsEvent;
typedef std::function<void(TObject* Sender, int Row, int Col, const AnsiString& ColName, BookCodeItem*& Table)>
    TSheetSelectionSpecParamsEvent;
typedef std::function<void(TObject* Sender, int Row, int Col, const AnsiString& ColName, AnsiString& Text)>
    TSheetCellTextEvent;
typedef std::function<void(TObject* Sender, int Row, int Col, const AnsiString& ColName, TBitmap* Picture)>
    TSheetCellImageEvent;
typedef std::function<void(TObject* Sender, int Row, int Col, const AnsiString& ColName)> TSheetCellEvent;
// Enabled comes in and goes out as an eEnableCell value.
typedef std::function<void(TObject* Sender, int Row, int Col, const AnsiString& ColName, int& Enabled)>
    TSheetEditControlEnableEvent;
typedef std::function<void(TObject* Sender, int Col, const AnsiString& ColName, bool& Visible)> TSheetColumnShowEvent;
typedef std::function<void(TObject* Sender, TKaDataObject* NewElement, TKaDataObject* Source, int Position)>
    TSheetLineInsertedEvent;
typedef std::function<void(TObject* Sender, int Row, TKaDataObject* Removed)> TSheetLineDeletedEvent;
typedef std::function<void(TObject* Sender, int Col, int Row, void* Value, const AnsiString& Reference,
                           TKaString& Message, bool& Result)>
    TSheetValidateFieldEvent;
typedef std::function<void(TObject* Sender, int Position, bool& Can)> TSheetCanInsertEvent;
typedef std::function<void(TObject* Sender, int Row, bool& Can)> TSheetCanDeleteEvent;
typedef std::function<void(TObject* Sender, int Row, AnsiString& Question)> TSheetQuestionEvent;
typedef std::function<void(TObject* Sender, int Col, int Row, AnsiString& Text)> TSheetButtonTextEvent;
typedef std::function<void(TObject* Sender, int& Count)> TSheetMenuBreakCountEvent;
typedef std::function<void(TObject* Sender, int CurSel)> TSheetMoveLineEvent;

// ---------------------------------------------------------------------------
// The sheet

class TKaSheet : public TKaWinControl, public TKaSheetLink {
public:
    explicit TKaSheet(TComponent* AOwner);
    ~TKaSheet() override;

    // Properties.
    TGridColumns* Columns() const { return FColumns.get(); }
    void SetGridColumns(const TGridColumns* v);
    TFont* HeaderFont() const { return FHeaderFont.get(); }
    void SetHeaderFont(TFont* v);
    TFont* ExtraLineFont() const { return FExtraLineFont.get(); }
    void SetExtraLineFont(TFont* v);
    AnsiString ExtraLineText;
    bool AutoWidth() const { return FAutoWidth; }
    void SetAutoWitdh(bool v);
    bool AutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool v);
    TCustomImageList* Images = nullptr;
    TWinControl* Surrogate = nullptr;
    TSheetVisualStyle VisualStyle() const { return FVisualStyle; }
    void SetVisualStyle(TSheetVisualStyle v);
    bool ShowHeader() const { return FShowHeader; }
    void SetShowHeader(bool v);
    bool ShowGridLines() const { return FShowGridLines; }
    void SetShowGridLines(bool v);
    TSheetExtraLineStyle ExtraLineStyle() const { return FExtraLineStyle; }
    void SetExtraLineStyle(TSheetExtraLineStyle v);
    bool ShowExtraLine() const { return FShowExtraLine; }
    void SetShowExtraLine(bool v);
    bool ShowBorder() const { return FShowBorder; }
    void SetShowBorder(bool v);
    bool HideActiveLine = true;
    // What a line is, as the question before its removal names it ("řádek",
    // "podlaží", "místnost"), and the column whose text names the line (-1:
    // the first column of a text item that is not empty).
    AnsiString LineName = "řádek";
    int NameColumn = -1;
    void SetInactiveColorUse(bool v) override;
    void SetInactiveColor(TColor v) override;

    // Events.
    TSheetSelectionParamsEvent OnSelectionSetParams;
    TSheetSelectionSpecParamsEvent OnSelectionSetSpecParams;
    TSheetSelectionParamsEvent OnSelectionDelParams;
    TSheetSelectionSpecParamsEvent OnSelectionDelSpecParams;
    TSheetCellTextEvent OnCellSetText;
    TSheetCellTextEvent OnCellSetExprResult;
    TSheetCellImageEvent OnCellSetImage;
    TSheetCellEvent OnButtonClick;
    TSheetEditControlEnableEvent OnEditControlEnable;
    TSheetColumnShowEvent OnColumnShow;
    TSheetLineInsertedEvent OnLineInserted;
    TSheetLineDeletedEvent OnLineDeleted;
    TSheetCellEvent OnDataChanged;
    TSheetValidateFieldEvent OnValidateField;
    TNotifyEvent OnResize;
    TSheetCanInsertEvent OnCanInsertLine;
    TSheetCanDeleteEvent OnCanDeleteLine;
    // The question before a line that holds entries goes, as the sheet words
    // it; the owner may add what else the removal takes.
    TSheetQuestionEvent OnRemovalQuestion;
    TSheetButtonTextEvent OnButtonTextChanged;
    TSheetMenuBreakCountEvent OnSelMenuBreakCount;
    TSheetMoveLineEvent OnMoveLineUp;
    TSheetMoveLineEvent OnMoveLineDown;

    // Queries.
    TGridLine* GetLine(int index) const;
    // n + 1 with the extra line shown, n without.
    int GetLineCnt() const;
    int GetColCnt() const { return FColumns->Count(); }
    TGridLine* ActiveLine() const { return FActiveLine; }
    TKaWinControl* FocusedEditor() const { return FFocusedEditor; }
    int CurrentLineIndex() override { return FCurrentLine; }
    void SetInternalFocused(bool v) { FInternalFocused = v; }
    bool InternalFocused() const { return FInternalFocused; }
    int HeaderHeight() const { return FHeaderHeight; }
    // The element at index of the bound list, or none.
    TKaDataObject* GetRowDataObject(unsigned short index) const;
    TGridCell* FindCellByControl(TKaWinControl* Control) const;
    int GetSelMenuBreakCount();
    // The data object the sheet's cells read, or none.
    TKaDataObject* SheetData() const { return BoundData(); }
    // The bound list, or none.
    TKaList* BoundList() const;
    TKaMultiLineEdit* MeasuringEditor() const { return FMeasuringEditor; }
    bool EditorsBuilt() const { return FEditorsBuilt; }

    // Data.
    void GetData() override;
    void Refresh();
    void RecreateSheet();
    void InsertDataClassObject(TKaDataObject* Element, int Index);

    // Cells from outside.
    void SetCellText(int Col, int Row, const AnsiString& Text);
    void SetCellImageIndex(int Row, int Col, int Image);
    void ClearAndRepaintCell(int Col, int Row);
    // Paints the line at its top at once: within a paint into the paint's
    // context, otherwise by repainting its rectangle before returning.
    void RepaintLine(int Row);
    // Refreshes the other cells of the active line that show the item; they
    // are drawn at once (within a paint directly, otherwise by repainting).
    void UpdateCells(const AnsiString& Path) override;
    void UpdateSelection(const AnsiString& Path);
    bool SelectCell(int Col, int Row);

    // Notifications from the editors.
    void SubComponentFocused(TKaWinControl* Editor) override;
    void ButtonFocused(TWinControl* Button) override;
    void CellSetImage(TKaWinControl* control, TBitmap* icon) override;
    void OnPaste();
    void DataChanged(TKaWinControl* Editor) override;
    void onValidateInt(TObject* Editor, int Value, TKaString& Message, bool& Result);
    void onValidateDouble(TObject* Editor, double Value, TKaString& Message, bool& Result);
    void onValidateString(TObject* Editor, const TKaString& Text, TKaString& Message, bool& Result);

    // Commands.
    TGridLine* InsertLine(int Position);
    TGridLine* AddLine();
    bool InsertCopyOfDataLine(int Position, int Source) { return internalInsertCopyOfDataLine(Position, Source, false); }
    bool AddCopyOfDataLine(int Source);
    void DeleteLine(int Index);
    // The valuer's deletion of a line ("Odstranit objekt", Ctrl+Delete): a
    // line that holds entries goes only after a question naming it.
    void DeleteLineAsked(int Index);
    // Whether the line's element holds anything a new element has not.
    bool LineHoldsEntries(int Index) const;
    // Items of a line that are not the valuer's entries (what the owner
    // gives every new line, its place, what is computed): a line that
    // differs from a new one only in them goes without a question. Empty:
    // the whole element is compared.
    std::vector<AnsiString> NotEntries;
    // While the valuer is asked before a cut (OnRemovalQuestion may word
    // its addition for it).
    bool IsCutting() const { return FCutting; }
    bool MoveUp();
    bool MoveDown();
    bool CopyLine();
    bool CutLine();
    bool PasteLine();
    bool GoUp();
    bool GoDown();
    bool GoLeft();
    bool GoRight();
    void FocusOnColRow(int Col, int Row);
    // Scrolls the boxes that hold the sheet (the innermost first) so that
    // its rows from Top to Bottom (in its own coordinates) are in view.
    void BringIntoView(int Top, int Bottom);

    // Painting and layout.
    virtual void Paint() override;
    void PaintClientArea();
    void PaintHeaderCell(TGridColumn* Column, int X, int W);
    void RecalcSize();
    // The column and line under a point of the sheet; -1 for none.
    void xyToColRow(int X, int Y, int& Col, int& Row) const;
    // The number of pixels per inch the metrics use (the screen's unless set).
    int PixelsPerInch() const { return FPixelsPerInch > 0 ? FPixelsPerInch : SheetPixelsPerInch(); }
    void SetPixelsPerInch(int v) { FPixelsPerInch = v; }
    int ControlHeight() const { return SheetControlHeight(PixelsPerInch()); }
    int ButtonHeight() const { return SheetButtonHeight(PixelsPerInch()); }

    void TypeColumns();
    // Gives every line a cell per column (after columns were added).
    void SyncCells();
    void CheckColVisibility();
    void ChangeScale(int M, int D) override;

    // TKaSheetLink
    TWinControl* SheetControl() override { return this; }
    void EditCurrentLine() override { OnPaste(); }
    int LineCount() override { return GetLineCnt(); }
    bool ExtraLineShown() override { return FShowExtraLine; }

    void WndProc(TMessage& Message) override;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWindowHandle(const TCreateParams& Params) override;
    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool OnPageUp() override;
    bool OnPageDown() override;
    bool OnHome() override;
    bool OnEnd() override;
    bool OnVK_INSERT() override;
    bool OnCtrlDelete() override;

    bool internalInsertCopyOfDataLine(int Position, int Source, bool WithEvent);

private:
    friend class TGridLine;
    friend class TGridCell;
    friend class TGridColumn;
    friend class TGridColumns;

    void reindex_lines(int From);
    void check_visual_style();
    void _determine_header_height();
    // The editor check: false when the focused editor holds a value it could
    // not store (the operation then stops and the user stays in the editor).
    bool EditorCheck(int& Col);
    void LeaveSheet(WPARAM Command);
    void SheetCommand(WPARAM Command, LPARAM Param);
    void HandleSetFocus();
    // The focus come by Tab (Shift+Tab) goes into the first (last) cell of
    // the first (last) line.
    void EnterByTab(bool Forward);
    void HandleKillFocus(HWND To);
    void HandleLButtonDown(TMessage& Message);
    bool HandleKeyDown(Word Key);
    // The colours of the library's configuration.
    TColor InactiveItemColor() const;
    TColor DisabledItemColor() const;
    TColor ButtonItemColor() const;
    int AskEnable(TObject* Sender, int Row, int Col);
    // Reads a clipboard block into an element of the list's class; false
    // (and nothing changed) for a block of another class, a truncated or
    // otherwise unreadable block.
    bool ReadClipboardElement(const std::string& Bytes, TKaDataClassObject& Target);
    // The owner's consent and, for a line that holds entries, the valuer's.
    bool ConfirmLineDeletion(int Index);
    bool FCutting = false;
    void ShowInsertionLineMenu(const TMessage& Message);
    // The question's text for the line.
    AnsiString DeletionQuestion(int Index) const;
    // A copy of the source inserted into the list and as a view line at the
    // position (the end past it); with the event the owner hears of it as
    // of a copied line. Answers the copy's index.
    int InsertCopy(TKaList* List, int Position, TKaDataClassObject* Source, bool WithEvent);
    // Tells the application that the lines changed (an edit of the document).
    void NotifyListEdited();
    // The element class of the bound list, or none.
    TKaDataClass* ElementClass() const;
    bool PaintAllowed() const;
    // True while the window paints (the canvas draws into its context).
    bool InWindowPaint() const;
    // Draws a refreshed cell at once: within a paint into the paint's
    // context (its area filled with Color first), otherwise by repainting
    // the sheet now (only scheduled while a measuring pass runs).
    void DrawCellNow(TGridCell* Cell, int Answer);
    void RepaintNow();
    // Lays the lines out (heights, editor places) and gets them on the
    // screen at once, as RepaintLine does.
    void PaintLinesNow(TGridLine* First, TGridLine* Second = nullptr);
    // Ends every edit mode without storing: the editors are hidden and given
    // back (used when the list changed under the lines, so their paths may
    // name other elements now).
    void GiveBackEditors();
    // Ends edit mode and drops every line's cells (before the columns they
    // refer to are freed).
    void ReleaseCells();
    // True when the keyboard focus is on the sheet's window or one of its
    // editors.
    bool FocusInside() const;
    // Shows or hides a column editor, window included.
    void ShowEditor(TKaWinControl* Editor, bool Visible);

    std::unique_ptr<TGridColumns> FColumns;
    std::unique_ptr<TFont> FHeaderFont;
    std::unique_ptr<TFont> FExtraLineFont;
    bool FAutoWidth = true;
    bool FAutoHeight = true;
    TSheetVisualStyle FVisualStyle = svsTable;
    bool FShowHeader = true;
    bool FShowGridLines = true;
    TSheetExtraLineStyle FExtraLineStyle = elsTable;
    bool FShowExtraLine = true;
    bool FShowBorder = true;

    std::vector<std::unique_ptr<TGridLine>> FLines;
    TGridLine* FActiveLine = nullptr;
    TKaWinControl* FFocusedEditor = nullptr;
    int FCurrentLine = -1;
    bool FInternalFocused = false;
    TGridLine* FPrevEditLine = nullptr;
    bool FModeChangeRepaint = true;
    bool FAutoFocus = true;
    bool FFocusTrackingLock = false;
    bool FLoadedFlag = false;
    bool FEditorsBuilt = false;
    TKaMultiLineEdit* FMeasuringEditor = nullptr;
    int FHeaderHeight = 16;
    int FMenuBreakCount = -1;
    int FPixelsPerInch = 0;
    bool FInPaint = false;
    // True within Paint once every line's cells have their texts and
    // heights: the lines then paint without measuring again.
    bool FLinesMeasured = false;
};
