// The small pictures of the tools' trees, drawn by the program itself: a
// list of 16 x 16 pictures, each a coloured square with a letter or mark.
#pragma once

#include <initializer_list>

#include "platform/vcl/Graphics.h"

class TImageList;

// One picture: its colour and its mark ("" leaves the slot empty, so that
// a list can keep the positions the windows use).
struct TToolPicture {
    TColor Color;
    const char* Mark;
};

// Makes a list owned by `owner` with the pictures in order.
TImageList* MakeToolImages(TComponent* owner, std::initializer_list<TToolPicture> pictures);
