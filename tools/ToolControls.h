// What the tools' windows built in code share: the small pictures of their
// trees (a list of 16 x 16 pictures, each a coloured square with a letter or
// mark), buttons with a hint, captions, pop-up menu items and the length
// limit of texts the stores' files keep in one byte.
#pragma once

#include <functional>
#include <initializer_list>

#include "platform/vcl/Graphics.h"

class TCustomForm;
class TImageList;
class TKaButton;
class TKaLabel;
class TKaPopupMenu;
class TKaStringEdit;
class TMenuItem;
class TWinControl;

// One picture: its colour and its mark ("" leaves the slot empty, so that
// a list can keep the positions the windows use).
struct TToolPicture {
    TColor Color;
    const char* Mark;
};

// Makes a list owned by `owner` with the pictures in order.
TImageList* MakeToolImages(TComponent* owner, std::initializer_list<TToolPicture> pictures);

// A named button 26 pixels high; an empty hint shows none.
TKaButton* MakeToolButton(TComponent* owner, TWinControl* parent, const char* name, const char* caption,
                          const char* hint, int x, int y, int w, std::function<void()> click);
// An item appended to the menu.
TMenuItem* AddToolMenuItem(TComponent* owner, TKaPopupMenu* menu, const char* caption, std::function<void()> click);
// The edit refuses a text longer than 255 bytes with "Text může mít nejvýše
// 255 znaků.".
void LimitToolText(TKaStringEdit* edit);
// A picture of the given size drawn on white by `draw`; white becomes
// see-through.
void MakeToolPicture(TBitmap& picture, int width, int height, const std::function<void(TCanvas*)>& draw);

// Gives the tool window the 16 x 16 picture of the main window's tool-bar
// button that opens it ("textstore", "equipment", ...) as its window icon.
void SetToolWindowIcon(TCustomForm* form, const char* shellIcon);
