// The status bar of the main window: the summary of the last calculation.
//
// Every variant's price calculation fills the one process-wide record
// StatusRecord (a MethodPriceResult: bit n of Mask is item n); the main
// window then rebuilds its bar from it. Values are laid out by a fixed order
// of priority (what fits) and shown in a fixed order of display. Items 48 to
// 51 are the special panels: page layout and field display (owner-drawn
// pictures acting on the rich text being edited), page number, undo stack.
//
// Numbers are written in the Czech form whatever the system's locale:
// decimal comma, money grouped by blanks and followed by " Kč".
#pragma once

#include <cstdint>

#include "model/MethodPriceResult.h"
#include "platform/vcl/System.h"

class TStatusBar;
class TKaStatusBar;
class TStatusPanel;
class TWinControl;

extern MethodPriceResult StatusRecord;

// The window whose calculation StatusRecord holds (none after a calculation
// of no window). When another object window or a review window becomes
// active, the main window clears the summary: the bar never shows one
// object's figures beside another's window.
void SetStatusRecordWindow(TWinControl* window);
bool IsStatusRecordWindow(const TWinControl* window);

// The operations on the rich text that the status bar's pictures switch.
// The rich-text module fills them; empty slots do nothing (mode 0).
struct TStatusRichTextOps {
    void (*SetLayoutMode)(TWinControl* richText, int mode) = nullptr;
    int (*GetFieldViewMode)(TWinControl* richText) = nullptr;
    void (*SetFieldViewMode)(TWinControl* richText, int mode) = nullptr;
};
TStatusRichTextOps& StatusRichTextOps();

// Czech number texts: money ("1 234 567 Kč", rounded to whole crowns, at
// most `precision` significant digits as the currency format writes them)
// and fixed ("12,35" with `digits` decimals; a number with more than
// `precision` whole digits is written in the exponent form "1,2345E+006").
AnsiString CzechMoneyText(double value, int precision = 12);
// A price of a value panel as the report prints it: with its haléře
// ("2 536,84 Kč"), a whole amount as CzechMoneyText ("608 842 Kč").
AnsiString CzechPriceText(double value, int precision = 12);
AnsiString CzechFixedText(double value, int precision, int digits);

// The text of a value panel: label, formatted value, unit; only the label
// when the value is NaN. Item numbers as in the record's mask; `second`
// asks for the second ("BS") value of items 17, 19, 20 and 21.
AnsiString StatusPanelText(const MethodPriceResult& record, int item, bool second = false);

// Keeps the requested items that fit into `available` pixels in the order of
// priority, stopping at the first that does not fit; sets Count and Shown;
// answers the width used.
std::uint16_t FitStatusPanels(MethodPriceResult& record, std::uint16_t available);
// Rebuilds the panels of the bar (the bar keeps its panels when nothing
// fits).
void ShowStatusPanels(TStatusBar* bar, MethodPriceResult& record);
// Draws the owner-drawn panels "PageLayout" and "DisplayFieds".
void DrawStatusPanel(TStatusBar* bar, TStatusPanel* panel, TWinControl* richText);
// A left click on the bar at (x, y).
void StatusBarClick(TKaStatusBar* bar, TWinControl* richText, int x, int y);
