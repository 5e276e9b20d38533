// TStringGrid: a grid of texts with a current cell, drawn cell by cell
// through the DrawCell virtual. Rows share one height, columns have their
// own widths; the visible part starts at TopRow/LeftCol. There are no fixed
// rows or columns and no in-place editor: controls built on it put their own
// editors over the current cell. When the rows do not fit, a vertical scroll
// bar stands at the right edge (outside the client area) and moves TopRow.
#pragma once

#include <functional>
#include <vector>

#include "platform/vcl/Controls.h"

enum TGridDrawStateElem { gdSelected, gdFocused, gdFixed };
typedef SetOf<TGridDrawStateElem> TGridDrawState;

class TStringGrid;
typedef std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)> TDrawCellEvent;
typedef std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)> TSelectCellEvent;

class TStringGrid : public TCustomControl {
 public:
  explicit TStringGrid(TComponent* AOwner);
  ~TStringGrid() override;

  int ColCount() const { return static_cast<int>(FColWidths.size()); }
  void SetColCount(int v);
  // Never fewer than one row.
  int RowCount() const { return FRowCount; }
  void SetRowCount(int v);
  int DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int v);
  int DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(int v);
  int ColWidths(int c) const;
  void SetColWidths(int c, int w);
  int GridLineWidth() const { return FGridLineWidth; }
  void SetGridLineWidth(int v);
  bool DefaultDrawing() const { return FDefaultDrawing; }
  void SetDefaultDrawing(bool v) { FDefaultDrawing = v; }

  // Cell texts; outside the grid: empty, and writes are ignored.
  AnsiString Cells(int c, int r) const;
  void SetCells(int c, int r, const AnsiString& text);

  // The current cell. Setting it asks SelectCell and scrolls it into view.
  int Col() const { return FCol; }
  int Row() const { return FRow; }
  void SetCol(int v) { FocusCell(v, FRow); }
  void SetRow(int v) { FocusCell(FCol, v); }
  int TopRow() const { return FTopRow; }
  void SetTopRow(int v);
  int LeftCol() const { return FLeftCol; }
  void SetLeftCol(int v);
  // Rows that fit wholly into the client area (at least one).
  int VisibleRowCount();
  // The client area, less the vertical scroll bar while it is shown.
  TRect ClientRect() override;
  // True while the rows do not fit and the vertical scroll bar is shown.
  bool VertScrollBarVisible();

  // The cell's rectangle in client coordinates; empty when it is not in view.
  TRect CellRect(int c, int r);
  // The cell at a client point; -1, -1 outside the cells.
  void MouseToCell(int X, int Y, int& ACol, int& ARow);

  // Moves a row (its texts and the current row with it).
  void MoveRow(int FromIndex, int ToIndex);
  virtual void DeleteRow(int ARow);
  void InvalidateCell(int c, int r);

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;

 protected:
  virtual void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState);
  virtual bool SelectCell(int ACol, int ARow);
  virtual void TopLeftChanged() {}
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  // Arrows and characters are the control's own keys, not the form's.
  void WndProc(TMessage& Message) override;
  void WMMouseWheel(TWMMouseWheel& Message) override;
  void FocusCell(int c, int r);
  void ScrollInView(int c, int r);
  void Resize() override;
  void InitializePeer() override;
  void DestroyWindowHandle() override;

 private:
  void ResizeCells();
  // Shows, places and sets the vertical scroll bar, or hides it.
  void UpdateScrollBar();
  QWidget* FVBar = nullptr;
  bool FUpdatingBar = false;
  std::vector<int> FColWidths;
  std::vector<std::vector<AnsiString>> FCells;  // [row][col]
  int FRowCount = 5;
  int FDefaultRowHeight = 24;
  int FDefaultColWidth = 64;
  int FGridLineWidth = 1;
  bool FDefaultDrawing = true;
  int FCol = 0, FRow = 0, FTopRow = 0, FLeftCol = 0;
};
