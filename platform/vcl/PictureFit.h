// Pictures read for a place of a known size (a photo sheet's field): a
// picture larger than the place is reduced while it is read, so that a
// camera's photograph never occupies its full size in memory where only a
// smaller copy is kept.
#pragma once

#include <string>

#include "platform/vcl/Pictures.h"

// The size a width × height picture is reduced to so that it fits within
// boxWidth × boxHeight keeping its proportions: the limiting side takes the
// box's size, the other is computed in integers and truncated (at least 1).
// False (the size unchanged) when the picture already fits or the box is
// below 1 on a side: pictures are never enlarged.
bool FitWithin(int width, int height, int boxWidth, int boxHeight, int& fitWidth, int& fitHeight);

// Reads a picture from bytes into the graphic (as its LoadFromBytes) for a
// place of fitWidth × fitHeight (no bound when either is below 1): a larger
// picture is reduced to FitWithin's size while it is read, a JPEG through
// the decoder's own scaling to the nearest 1/2, 1/4 or 1/8 that still
// covers the bound (so it is never decoded whole), then, as every other
// format, with the Lanczos-3 filter. A picture within the bound is read
// whole. Raises EInvalidGraphic as LoadFromBytes does.
void LoadFittedPicture(TImageGraphic& graphic, const std::string& bytes, int fitWidth, int fitHeight);
// The same for a file into the picture holder (the class by the file's
// extension, as TPicture::LoadFromFile).
void LoadFittedPictureFile(TPicture& picture, const AnsiString& fileName, int fitWidth, int fitHeight);
