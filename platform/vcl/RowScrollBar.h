// The vertical scroll bar of a control that scrolls by whole rows (the
// string grid, the list view): it stands along the right edge of the
// control's client area while the rows do not fit, its value is the top
// row, and moving it tells the control the row the user chose.
//
// The control keeps the bar's widget and a flag that is set while the bar
// is being set (its own signals then are not the user's); these functions
// do the rest.
#pragma once

#include <functional>

#include "platform/vcl/Windows.h"

class QWidget;

namespace rowscrollbar {

// The width a vertical bar takes.
int Thickness();

// Hides the bar, if there is one.
void Hide(QWidget* Bar);

// Shows the bar in the control's window Peer (made there the first time,
// then OnScroll gets the top row the user moves it to), from row 0 to
// MaxTop with Top as its value and a page of Page rows, along the right
// edge of the client area Full (the control's own coordinates) inside a
// border of Inset.
void Show(QWidget*& Bar, bool& Updating, QWidget* Peer, const std::function<void(int)>& OnScroll, int Top,
          int MaxTop, int Page, int Inset, const TRect& Full);

}  // namespace rowscrollbar
