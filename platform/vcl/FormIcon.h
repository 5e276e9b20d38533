// The window icon of a form, as the Icon property of a form sets it: the
// picture shows in the window's title bar, and in the frame of an MDI child
// window.
#pragma once

#include "platform/vcl/Graphics.h"

class TCustomForm;

// Gives the form the picture as its window icon (the form's window is made
// when it has none yet); an empty picture takes the icon away.
void SetFormIcon(TCustomForm* form, const TBitmap& picture);
// Copies the form's window icon into the picture at its own size; false
// when the form has no icon.
bool GetFormIcon(const TCustomForm* form, TBitmap* picture);

// The program's icon, read from an icon file (every picture size it holds):
// the title bar of every window without an icon of its own shows it, the
// frames of MDI child windows among them. False when the file holds no
// picture; the windows then keep what they show.
bool SetProgramIcon(const AnsiString& fileName);
