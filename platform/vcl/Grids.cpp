/*
 * Holds a table of texts and paints it, scrolling by whole rows and columns. Painting, CellRect
 * and MouseToCell work from the same geometry: cells start at FTopRow and FLeftCol, and each row
 * or column is followed by a gap of FGridLineWidth. A click or a key goes through FocusCell, which
 * asks SelectCell for permission, stores the new current cell and has ScrollInView bring it into
 * sight. Changes that affect the vertical range or position must call UpdateScrollBar as well as
 * Invalidate, because the bar keeps its own copy of those values.
 */
#include "platform/vcl/Grids.h"

#include <algorithm>

#include "platform/vcl/QtBridge.h"
#include "platform/vcl/RowScrollBar.h"

TStringGrid::TStringGrid(TComponent* AOwner) : TCustomControl(AOwner) {
  // The widths come first because their number is the column count that ResizeCells gives each
  // row.
  FColWidths.assign(5, FDefaultColWidth);
  ResizeCells();
  SetTabStop(true);
  SetBounds(Left(), Top(), 320, 120);
}

TStringGrid::~TStringGrid() = default;

void TStringGrid::ResizeCells() {
  FCells.resize(static_cast<size_t>(FRowCount));
  for (auto& row : FCells) row.resize(FColWidths.size());
}

// Surviving columns keep their widths and texts, and new ones get the default width. Texts in
// removed columns are lost, and growing again brings back empty cells.
void TStringGrid::SetColCount(int v) {
  v = std::max(1, v);
  FColWidths.resize(static_cast<size_t>(v), FDefaultColWidth);
  ResizeCells();
  if (FCol >= v) FCol = v - 1;
  if (FLeftCol >= v) FLeftCol = v - 1;
  Invalidate();
}

void TStringGrid::SetRowCount(int v) {
  v = std::max(1, v);
  if (v == FRowCount) return;
  FRowCount = v;
  ResizeCells();
  if (FRow >= v) FRow = v - 1;
  if (FTopRow >= v) FTopRow = v - 1;
  Invalidate();
  UpdateScrollBar();
}

void TStringGrid::SetDefaultRowHeight(int v) {
  // A height of at least 1 keeps the row step, which VisibleRowCount and MouseToCell divide by,
  // above zero.
  FDefaultRowHeight = std::max(1, v);
  Invalidate();
  UpdateScrollBar();
}

void TStringGrid::SetDefaultColWidth(int v) {
  FDefaultColWidth = std::max(0, v);
  // This overwrites widths set one by one through SetColWidths, so individual widths have to be
  // set afterwards.
  std::fill(FColWidths.begin(), FColWidths.end(), FDefaultColWidth);
  Invalidate();
}

int TStringGrid::ColWidths(int c) const {
  return c >= 0 && c < ColCount() ? FColWidths[static_cast<size_t>(c)] : 0;
}

void TStringGrid::SetColWidths(int c, int w) {
  if (c < 0 || c >= ColCount()) return;
  FColWidths[static_cast<size_t>(c)] = std::max(0, w);
  Invalidate();
}

void TStringGrid::SetGridLineWidth(int v) {
  FGridLineWidth = std::max(0, v);
  Invalidate();
  UpdateScrollBar();
}

AnsiString TStringGrid::Cells(int c, int r) const {
  if (c < 0 || r < 0 || c >= ColCount() || r >= FRowCount) return AnsiString();
  return FCells[static_cast<size_t>(r)][static_cast<size_t>(c)];
}

void TStringGrid::SetCells(int c, int r, const AnsiString& text) {
  if (c < 0 || r < 0 || c >= ColCount() || r >= FRowCount) return;
  FCells[static_cast<size_t>(r)][static_cast<size_t>(c)] = text;
  InvalidateCell(c, r);
}

void TStringGrid::SetTopRow(int v) {
  v = std::clamp(v, 0, FRowCount - 1);
  if (v == FTopRow) return;
  FTopRow = v;
  Invalidate();
  UpdateScrollBar();
  TopLeftChanged();
}

void TStringGrid::SetLeftCol(int v) {
  v = std::clamp(v, 0, ColCount() - 1);
  if (v == FLeftCol) return;
  FLeftCol = v;
  Invalidate();
  TopLeftChanged();
}

int TStringGrid::VisibleRowCount() {
  // The last visible row needs no grid line below it.
  int step = FDefaultRowHeight + FGridLineWidth;
  // Adding one line width makes up for the missing last line: rows of 18 with a line of 1 in a
  // height of 75 give 76 / 19 = 4, where 75 / 19 would give 3. The result is at least 1, so paging
  // moves even in a very low grid.
  return std::max(1, (ClientHeight() + FGridLineWidth) / step);
}

bool TStringGrid::VertScrollBarVisible() {
  int needed = FRowCount * FDefaultRowHeight + (FRowCount - 1) * FGridLineWidth;
  // The inherited rectangle is needed here: this class's ClientRect calls this method to decide
  // whether to take off the bar, so using it would recurse without end.
  return needed > TCustomControl::ClientRect().Height();
}

TRect TStringGrid::ClientRect() {
  TRect r = TCustomControl::ClientRect();
  if (VertScrollBarVisible()) r.right = std::max(r.left, r.right - rowscrollbar::Thickness());
  return r;
}

void TStringGrid::Resize() {
  UpdateScrollBar();
  TCustomControl::Resize();
}

void TStringGrid::InitializePeer() {
  TCustomControl::InitializePeer();
  // A bar pointer from an earlier peer must not be reused, so it is cleared before UpdateScrollBar
  // runs on the new one.
  FVBar = nullptr;
  UpdateScrollBar();
}

void TStringGrid::DestroyWindowHandle() {
  FVBar = nullptr;
  TCustomControl::DestroyWindowHandle();
}

void TStringGrid::UpdateScrollBar() {
  QWidget* peer = Peer();
  // While FUpdatingBar is set, a nested call, such as one from SetTopRow in the bar's callback,
  // ends here and does not enter Show again.
  if (!peer || FUpdatingBar) return;
  if (!VertScrollBarVisible()) {
    rowscrollbar::Hide(FVBar);
    return;
  }
  const int visible = VisibleRowCount();
  TStringGrid* self = this;
  // The largest top row is the one that still fills the view: 20 rows with 6 visible give 14. The
  // bar gets the inherited client rectangle, since this class's own leaves out the strip the bar
  // stands in.
  rowscrollbar::Show(
      FVBar, FUpdatingBar, peer,
      [self](int top) {
        if (top != self->FTopRow) self->SetTopRow(top);
      },
      FTopRow, std::max(0, FRowCount - visible), visible, NonClientInset(), TCustomControl::ClientRect());
}

// Answers an empty rectangle for a cell that is scrolled off or starts beyond the client area. A
// partly visible cell gets its full size, not clipped.
TRect TStringGrid::CellRect(int c, int r) {
  if (c < FLeftCol || r < FTopRow || c >= ColCount() || r >= FRowCount) return TRect(0, 0, 0, 0);
  int x = 0;
  for (int i = FLeftCol; i < c; ++i) x += FColWidths[static_cast<size_t>(i)] + FGridLineWidth;
  int y = (r - FTopRow) * (FDefaultRowHeight + FGridLineWidth);
  TRect client = ClientRect();
  if (x >= client.right || y >= client.bottom) return TRect(0, 0, 0, 0);
  return TRect(x, y, x + FColWidths[static_cast<size_t>(c)], y + FDefaultRowHeight);
}

// Sets both results or leaves both at -1, so a point on a grid line or past the cells belongs to
// no cell.
void TStringGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) {
  ACol = ARow = -1;
  if (X < 0 || Y < 0) return;
  int step = FDefaultRowHeight + FGridLineWidth;
  int r = FTopRow + Y / step;
  // The remainder is the position inside the row step: with rows of 18 and a line of 1, Y = 18
  // lies on the line and Y = 19 starts the next row.
  if (r >= FRowCount || Y % step >= FDefaultRowHeight) return;
  int x = 0;
  for (int c = FLeftCol; c < ColCount(); ++c) {
    int w = FColWidths[static_cast<size_t>(c)];
    if (X >= x && X < x + w) {
      ACol = c;
      ARow = r;
      return;
    }
    x += w + FGridLineWidth;
    if (X < x) return;  // on a grid line
  }
}

void TStringGrid::MoveRow(int FromIndex, int ToIndex) {
  if (FromIndex < 0 || ToIndex < 0 || FromIndex >= FRowCount || ToIndex >= FRowCount || FromIndex == ToIndex) return;
  auto row = std::move(FCells[static_cast<size_t>(FromIndex)]);
  FCells.erase(FCells.begin() + FromIndex);
  // ToIndex is the row's final position, counted after the removal. Moving row 1 to 3 shifts rows
  // 2 and 3 up by one, so a current row of 2 becomes 1.
  FCells.insert(FCells.begin() + ToIndex, std::move(row));
  // The current row follows its texts.
  if (FRow == FromIndex) FRow = ToIndex;
  else if (FromIndex < ToIndex && FRow > FromIndex && FRow <= ToIndex) --FRow;
  else if (FromIndex > ToIndex && FRow >= ToIndex && FRow < FromIndex) ++FRow;
  Invalidate();
}

void TStringGrid::DeleteRow(int ARow) {
  if (ARow < 0 || ARow >= FRowCount) return;
  // The grid keeps at least one row, as in SetRowCount, so deleting the last one left only empties
  // its texts.
  if (FRowCount == 1) {
    for (auto& t : FCells[0]) t = AnsiString();
    Invalidate();
    return;
  }
  FCells.erase(FCells.begin() + ARow);
  --FRowCount;
  // A current row below the deleted one moves up with its texts. If the current row itself goes,
  // the next row takes its place, or the previous one when it was the last.
  if (FRow > ARow || FRow >= FRowCount) FRow = std::max(0, FRow - 1);
  if (FTopRow >= FRowCount) FTopRow = FRowCount - 1;
  Invalidate();
  UpdateScrollBar();
}

void TStringGrid::InvalidateCell(int, int) {
  // One area for the whole grid: the painting is cheap enough.
  Invalidate();
}

bool TStringGrid::SelectCell(int ACol, int ARow) {
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

void TStringGrid::FocusCell(int c, int r) {
  if (c < 0 || r < 0 || c >= ColCount() || r >= FRowCount) return;
  if (c == FCol && r == FRow) return;
  // The handler can refuse the move, and it runs while FCol and FRow still hold the old cell.
  if (!SelectCell(c, r)) return;
  FCol = c;
  FRow = r;
  ScrollInView(c, r);
  Invalidate();
}

// Sets FTopRow and FLeftCol directly instead of through their setters, so a move in both
// directions calls TopLeftChanged once.
void TStringGrid::ScrollInView(int c, int r) {
  bool moved = false;
  if (r < FTopRow) {
    FTopRow = r;
    moved = true;
  } else {
    int vis = VisibleRowCount();
    if (r >= FTopRow + vis) {
      // Puts the row at the bottom of the view: row 6 with 4 visible rows gives a top row of 3.
      FTopRow = std::max(0, r - vis + 1);
      moved = true;
    }
  }
  if (c < FLeftCol) {
    FLeftCol = c;
    moved = true;
  } else {
    int width = ClientWidth();
    // Drops columns on the left until column c and its grid line fit. With widths of 64, lines of
    // 1 and a client width of 200, columns 0 to 3 need 260 and 1 to 3 need 195, so FLeftCol
    // becomes 1. A column wider than the client ends up leftmost.
    while (FLeftCol < c) {
      int x = 0;
      for (int i = FLeftCol; i <= c; ++i) x += FColWidths[static_cast<size_t>(i)] + FGridLineWidth;
      if (x <= width) break;
      ++FLeftCol;
      moved = true;
    }
  }
  if (moved) {
    Invalidate();
    UpdateScrollBar();
    TopLeftChanged();
  }
}

void TStringGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
  // A handler replaces the default drawing completely, background included, whatever
  // FDefaultDrawing says.
  if (OnDrawCell) {
    OnDrawCell(this, ACol, ARow, ARect, AState);
    return;
  }
  if (!FDefaultDrawing) return;
  TCanvas* cv = Canvas();
  cv->Brush()->SetColor(AState.Contains(gdSelected) ? clHighlight : clWindow);
  cv->FillRect(ARect);
  cv->Font()->SetColor(AState.Contains(gdSelected) ? clHighlightText : clWindowText);
  cv->TextRect(ARect, ARect.left + 2, ARect.top + 2, Cells(ACol, ARow));
}

void TStringGrid::Paint() {
  TCanvas* cv = Canvas();
  cv->SetFont(Font());
  TRect client = ClientRect();
  int step = FDefaultRowHeight + FGridLineWidth;
  int y = 0;
  int xEnd = 0;
  for (int r = FTopRow; r < FRowCount && y < client.bottom; ++r, y += step) {
    int x = 0;
    for (int c = FLeftCol; c < ColCount() && x < client.right; ++c) {
      int w = FColWidths[static_cast<size_t>(c)];
      TGridDrawState st;
      if (c == FCol && r == FRow) {
        st << gdSelected;
        if (Focused()) st << gdFocused;
      }
      DrawCell(c, r, TRect(x, y, x + w, y + FDefaultRowHeight), st);
      x += w + FGridLineWidth;
    }
    xEnd = std::max(xEnd, x);
  }
  // Grid lines and the area past the last row and column.
  cv->Brush()->SetColor(Color());
  if (FGridLineWidth > 0) {
    for (int ly = FDefaultRowHeight; ly < std::min(y, client.bottom); ly += step)
      cv->FillRect(TRect(0, ly, xEnd, ly + FGridLineWidth));
    int x = 0;
    for (int c = FLeftCol; c < ColCount() && x < client.right; ++c) {
      x += FColWidths[static_cast<size_t>(c)];
      cv->FillRect(TRect(x, 0, x + FGridLineWidth, std::min(y, client.bottom)));
      x += FGridLineWidth;
    }
  }
  if (xEnd < client.right) cv->FillRect(TRect(xEnd, 0, client.right, client.bottom));
  // Stops at xEnd because the fill above already covered the strip to the right over the full
  // height.
  if (y < client.bottom) cv->FillRect(TRect(0, y, std::min(xEnd, client.right), client.bottom));
}

void TStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // The press of a double click: the first press of the pair gave the
  // focus; a window the double click opened keeps it.
  if (!Shift.Contains(ssDouble) && CanFocus() && !Focused()) SetFocus();
  int c, r;
  MouseToCell(X, Y, c, r);
  // The cell is chosen before the inherited handling, which therefore already finds the new
  // current cell.
  if (c >= 0 && r >= 0) FocusCell(c, r);
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TStringGrid::KeyDown(Word& Key, TShiftState Shift) {
  // Runs first and gets Key by reference, so the switch acts on whatever value the inherited
  // handling leaves.
  TCustomControl::KeyDown(Key, Shift);
  switch (Key) {
    // At an edge this asks for column -1, which FocusCell ignores; the arrow cases rely on its
    // range check.
    case VK_LEFT: FocusCell(FCol - 1, FRow); break;
    case VK_RIGHT: FocusCell(FCol + 1, FRow); break;
    case VK_UP: FocusCell(FCol, FRow - 1); break;
    case VK_DOWN: FocusCell(FCol, FRow + 1); break;
    case VK_PRIOR: FocusCell(FCol, std::max(0, FRow - VisibleRowCount())); break;
    case VK_NEXT: FocusCell(FCol, std::min(FRowCount - 1, FRow + VisibleRowCount())); break;
    default: return;
  }
  Key = 0;
}

void TStringGrid::WMMouseWheel(TWMMouseWheel& Message) {
  int lines = Message.WheelDelta() / 120;
  // A positive delta scrolls up: 240 gives 2 lines, so a top row of 5 becomes 3. SetTopRow limits
  // the result, and the current cell stays where it is.
  SetTopRow(FTopRow - lines);
  Message.Result = 1;
}

void TStringGrid::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    // Claims the arrow keys for the grid, so that they reach KeyDown instead of moving the focus
    // between controls.
    Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
    return;
  }
  TCustomControl::WndProc(Message);
}
