// The main window's formatting tool bar: the zoom box, the paragraph-style
// box and the four buttons for cell borders, highlight, font colour and
// paragraph colour, with their picker window TToolWin. A button remembers
// the last choice made in its picker and applies it again on a plain click;
// its drop-down (the button's context menu) opens the picker.
#pragma once

#include <functional>

#include "platform/vcl/Forms.h"

class TFMainWindow;
class TPanel;
class TShellToolButton;

// Colour numbers 0 to 14 of the tool bar as RGB.
unsigned PaletteColor(int number);

class TToolWin : public TForm {
public:
    explicit TToolWin(TComponent* AOwner);
    TPanel* ColorPanel = nullptr;   // fifteen colours
    TPanel* BorderPanel = nullptr;  // six border choices
    // Mode 0 font colour, 1 paragraph colour, 2 highlight, 3 borders; any
    // other mode leaves the window unprepared. Placed under the button.
    void Prepare(int mode, TControl* button);
    // The button of a panel with that tag (colour number or border code).
    TPanel* ChoiceButton(int tag) const;
};

// Runs the picker modally and answers the chosen tag + 7 (6 or less when
// closed without a choice). Tests replace it.
extern std::function<int(TToolWin* picker)> RunToolWin;

// The last choice of each button as its picture number (borders 45..50,
// highlight colour + 30, font colour, paragraph colour + 15).
struct TFormatChoices {
    int Outline = 49;
    int Highlight = 6 + 30;
    int FontColor = 0;
    int ParColor = 7 + 15;
};
TFormatChoices& FormatChoices();

// Wires the zoom box, the style box and the four buttons.
void InstallFormatToolBar(TFMainWindow* main);

// The zoom box's Enter: the number before "%" of the box's text (100 when
// there is none); out of 20 to 500 the user is told, and the value is
// applied all the same.
void ZoomBoxEnter(TFMainWindow* main);
// Opens a button's picker (mode as in TToolWin::Prepare) and applies the
// choice.
void DropDownPicker(TFMainWindow* main, int mode);
